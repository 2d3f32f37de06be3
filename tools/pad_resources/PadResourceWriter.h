// Writes a pad extension's resources into its Resources folder: the factory samples
// ("factory samples/<Name>/..."), the setup manifest "<Name>/readme.json" with the files it
// names (engine chunk, macro chunk, parameter defaults, misc chunk, control-change map),
// whose macro chunk holds the first bank: Init, then the factory programs. Every program is
// set through the macro parameters and
// each engine parameter it drives is checked against its curve; a program the macros do not
// reproduce stops the build.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "FactorySampleSet.h"
#include "PadHeadroom.h"
#include "PadMacroTable.h"
#include "padengine/Corvo.h"
#include "plugin/Generator.h"

namespace velmar::sorvik::tools::pad {

struct PadProgram {
    std::string name;
    std::vector<float> values;                        // one per macro row
    std::vector<std::pair<int, std::string>> samples; // macro row, factory sample path
};

// Where a pad instrument keeps a factory program's values: `parts` pads of `slots` macro
// rows each, then the rows of appendEffectAndMasterRows. Hold and decay run to `timeRange` ms.
struct PadRowLayout {
    int parts = 0;
    int slots = 0;
    float timeRange = 5000.0f;
};
// A factory program's effect slot and master level, in the units of its plan.
struct PadProgramTail {
    int fxType = 0, fxEdit1 = 64, fxEdit2 = 64;
    int master = 110;
};
// Sets a value of the pad being written: its row within the pad, and the macro value.
using PadSlotSetter = std::function<void(int slot, float value)>;

// A factory program on `layout`: each pad's sample, start, hold, decay and pitch (the pad's
// first five rows), the rest of its rows through `setPart`, then the effect slot, the master
// level and the bend at its centre.
PadProgram padProgram(const std::string& name, const PadRowLayout& layout, const std::vector<PartPlan>& parts,
                      const PadProgramTail& tail,
                      const std::function<void(const PartPlan&, const PadSlotSetter&)>& setPart);

// The processor a generator sets programs on, and the kit its levels are measured on (the
// processor's own engine).
struct PadEngine {
    std::unique_ptr<velmar::pelk::Generator<float>> generator;
    std::unique_ptr<KitEngine> kit;
};

struct PadInstrument {
    std::string name;
    velmar::sorvik::plugin::corvo::Corvo::EGTimeSettings times{};
    bool backwardRange = false;
    float maximumSeconds = 5.0f;
    std::vector<MacroRow> table;
    // Engine settings no macro parameter reaches (normalised), kept in the engine chunk.
    std::vector<std::pair<int, float>> fixedEngine;
    nlohmann::json ccMap;       // "cc_map" and "pitch_bend"
    std::vector<int> blacklist; // macro rows a host does not automate (sample identifiers)
    // The engine's part count and master level parameter; an instrument on another engine
    // than the pad engine makes it here, and names its samples' identifiers.
    int parts = kParts;
    int masterLevel = kMasterLevel;
    // Where a part's sample and level sit among its parameters, for an engine whose parts
    // are laid out otherwise; an engine without a chunk of its own writes an empty one.
    int partStride = kPartParameterCount;
    int sampleField = kSample;
    int levelField = kLevel;
    bool engineChunk = true;
    std::function<PadEngine(const PadInstrument&)> makeEngine;
    std::function<uint64_t(const std::string&)> identifier;
    // 0: the programs are balanced in turn on the one engine that writes them. Otherwise each
    // is balanced on an engine of its own from `makeEngine`, in a process of its own, as a
    // host loads a program into a fresh instance, so no balance depends on the program
    // before; that many at a time.
    unsigned balanceThreads = 0;
};

// The controller map every pad instrument has: CC 1 and 2 onto the effect's two edits, CC 74
// onto the second as well, CC 7 and 11 onto `volume`, and the bend onto `pitchBend`.
nlohmann::json padControllerMap(int fxEdit1, int fxEdit2, int volume, int pitchBend);
// The sample rows of `count` parts (or pads) `stride` rows apart, which a host does not automate.
std::vector<int> sampleRows(int count, int stride);

// The factory identifier of a sample of the instrument's factory folder.
uint64_t factoryIdentifier(const std::string& path);

// Writes everything; false (with a message on standard error) on any failure.
bool writePadResources(const std::filesystem::path& resources, const PadInstrument& instrument,
                       const std::vector<pad_samples::FactorySample>& samples, const PadProgram& init,
                       const std::vector<PadProgram>& bank);

// A pad instrument with its name, envelope times and sample table, the rest to be filled in.
PadInstrument padInstrument(std::string name, const velmar::sorvik::plugin::corvo::Corvo::EGTimeSettings& times,
                            bool backwardRange, float maximumSeconds, std::vector<MacroRow> table);

// A drum kit's Init: every pad (the `pads` member of the plan) sent to the effect, the
// high-pass filter (`hpf`) open at its lowest cutoff, so the mod wheel (effect edit 1) sweeps
// the kit thinner.
template <class Plan>
Plan highPassInit(Plan plan, std::vector<PartPlan> Plan::*pads, int hpf) {
    for (PartPlan& part : plan.*pads)
        part.send = true;
    plan.fxType = hpf;
    plan.fxEdit1 = 0;
    plan.fxEdit2 = 0;
    return plan;
}

// The whole of a pad instrument's resource generator once its plans are made: the one argument
// is the Resources folder; the plans in the instrument's own units become programs through
// `convert`. The exit status of the generator.
template <class Plan, class Convert>
int writePadResourcesMain(int argc, char** argv, const PadInstrument& instrument,
                          const std::vector<pad_samples::FactorySample>& samples, const Plan& init,
                          const std::vector<Plan>& plans, Convert convert) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %sResources <Resources folder>\n", instrument.name.c_str());
        return 2;
    }
    std::vector<PadProgram> bank;
    for (const Plan& plan : plans)
        bank.push_back(convert(plan));
    return writePadResources(argv[1], instrument, samples, convert(init), bank) ? 0 : 1;
}

} // namespace velmar::sorvik::tools::pad
