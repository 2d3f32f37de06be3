#pragma once

// The resources of an extension whose instrument is a VST-style class with flat
// parameters behind the macro layer: the setup manifest "<Name>/readme.json" with the
// files it names (engine chunk, macro chunk, parameter defaults, misc chunk, controller
// map), whose macro chunk holds the first bank: Init, then the factory programs (or Init
// alone, with the factory programs in the bundle's "Factory2.prog", bank 1). Programs
// are set on the instrument itself, then carried into the macro parameters through the
// inverse of their response curves; a program the macro parameters cannot reproduce
// fails the generator.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "MacroTable.h"
#include "ProgramLevels.h"
#include "plugin/ExtensionDescriptor.h"
#include "plugin/PluginMacroControllable.h"

namespace velmar::sorvik::tools {

// A value in the instrument's own units (see FamilyResourceSpec::normalised).
struct Setting {
    int flat = 0;
    float value = 0.0f;
};

// A 64-bit id value of an id parameter (a loop file's catalogue id, packed per-slot bytes).
struct IdSetting {
    int flat = 0;
    uint64_t value = 0;
};

struct FactoryProgram {
    const char* name = "";
    std::vector<Setting> settings;
};

// Controller (or ControlChangeMap::kPitchBendKey) to the name of the macro row it moves.
using Controllers = std::vector<std::pair<int, std::string>>;

// What every family instrument maps first: bend, the wheel (CC 1) and the damper (CC 64)
// onto the performance rows, then the volumes (CC 7 onto `volume`, CC 11 the master).
Controllers performanceControllers(const std::string& volume = "Volume",
                                   const std::string& damper = "Damper");
// The sound controllers 70 to 75 onto the panel's sustain, resonance (or the row that
// stands in for it), release, attack, cutoff and decay.
Controllers soundControllers(const std::string& resonance = "Resonance");
// The parts one after the other.
Controllers joinControllers(std::initializer_list<Controllers> parts);

struct FamilyResourceSpec {
    std::string generatorName; // names the generator in diagnostics
    std::string instrumentName;
    velmar::pelk::ExtensionDescriptor descriptor;
    std::vector<MacroRow> table;
    // What every program (Init included) starts from, and the factory programs.
    std::vector<Setting> base;
    std::vector<IdSetting> baseIds;
    std::vector<FactoryProgram> programs;
    // Id values of program p (when listed), set after its values, over the base's.
    std::vector<std::vector<IdSetting>> programIds;
    // Macro rows a host does not automate (id parameters).
    std::vector<int> blacklist;
    // The instrument's normalised value of a setting.
    std::function<float(const Setting&)> normalised;
    Controllers controllers;
    // Entries of the manifest's "controller" section (the pads' key range).
    std::vector<std::pair<std::string, std::string>> controllerSettings;
    // Each program's level trim (Init's under "Init Program"), added to the level row; what
    // lies beyond the level's range goes to the output gain row.
    ProgramLevels levels;
    int levelRow = 94;
    int outputRow = 96;
    // When not 0, a trim counts in steps of 1/levelSteps of the level row's normalised range
    // (an instrument whose settings are normalised values already).
    float levelSteps = 0.0f;
    // An instrument whose programs live only in the macro layer keeps an empty chunk.
    bool emptyChunk = false;
    // When set, the factory programs form bank 1, written as "Factory2.prog", and bank 0
    // holds Init alone.
    bool factoryFile = false;
    // When set, balances each program (Init too) on the macro parameters once they hold it,
    // before it is stored.
    std::function<void(velmar::pelk::PluginMacroControllable<velmar::pelk::Generator<float>>& processor,
                       const std::string& program)>
        balance;
};

// Writes every file into `resources`; false after reporting a failure on standard error.
bool writeFamilyResources(const std::filesystem::path& resources, const FamilyResourceSpec& spec);

} // namespace velmar::sorvik::tools
