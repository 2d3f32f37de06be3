// Writes the Hespa extension's resources into a Resources folder: the setup manifest
// "Hespa/readme.json" with the files it names (engine chunk, macro chunk, parameter
// defaults, misc chunk) and the factory bank "Factory2.prog". Programs are set on the
// instrument itself, then carried into the macro parameters through the inverse of their
// response curves and stored with the macro controller's writers; a program the macro
// parameters cannot reproduce stops the build.
//
// Usage: HespaResources <Resources folder>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "ExtensionResources.h"
#include "HespaAUv3/HespaParameterTables.h"
#include "HespaAUv3/HespaVst.h"
#include "HespaDescriptor.h"
#include "HespaFactoryPrograms.h"
#include "HespaMacroTable.h"
#include "foundation/JsonWriter.h"
#include "plugin/ByteWriter.h"
#include "plugin/CSR4Synth.h"
#include "plugin/ControlChangeMap.h"
#include "plugin/MacroSetLinear.h"
#include "plugin/MacroSetLogCurved.h"
#include "plugin/MacroSetQuantized.h"
#include "plugin/ParameterDescription.h"
#include "plugin/PluginMacroControllable.h"

namespace {

using namespace hespa_resources;
using Processor = velmar::pelk::PluginMacroControllable<velmar::pelk::Generator<float>>;
using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::hespa::HespaVst>;
using velmar::sorvik::plugin::hespa::HespaParameterTables;
using velmar::sorvik::tools::ExtensionResources;

constexpr int kFlatParameters = 147;
constexpr int kFirstFx = 109;
constexpr int kFx2 = 126;
constexpr float kTolerance = 1.0e-3f;
const char* const kInitName = "Init Program";

std::vector<float> instrumentValues(velmar::pelk::Generator<float>& generator) {
    std::vector<float> values(kFlatParameters);
    for (int i = 0; i < kFlatParameters; ++i)
        values[size_t(i)] = generator.getParameter(i);
    return values;
}

std::vector<float> macroValues(const std::vector<MacroRow>& table, const std::vector<float>& values) {
    std::vector<float> macros;
    for (const MacroRow& row : table)
        macros.push_back(macroValueFor(row, values));
    return macros;
}

std::unique_ptr<velmar::pelk::MacroSetBase> makeCurve(const MacroTarget& target) {
    switch (target.curve) {
    case Curve::Linear:
        return std::make_unique<velmar::pelk::MacroSetLinear>(target.flat, 0.0f, 1.0f);
    case Curve::Log:
        return std::make_unique<velmar::pelk::MacroSetLogCurved>(target.flat, 0.0f, 1.0f);
    case Curve::Quantized:
        break;
    }
    velmar::pelk::ByteWriter payload;
    payload.writeI32(target.flat);
    for (float v : target.table)
        payload.writeF32(v);
    return std::make_unique<velmar::pelk::MacroSetQuantized>(payload.bytes().data(), payload.size());
}

std::vector<uint8_t> controlChunk(const MacroRow& row) {
    velmar::pelk::ParameterDescription description;
    std::snprintf(description.name, sizeof description.name, "%s", row.name.c_str());
    description.minimum = 0.0f;
    description.maximum = 1.0f;
    description.steps = float(row.steps);
    std::vector<std::unique_ptr<velmar::pelk::MacroSetBase>> curves;
    for (const MacroTarget& target : row.targets)
        curves.push_back(makeCurve(target));
    return ExtensionResources::controlChunk(description, std::move(curves));
}

std::vector<uint8_t> seedMacroChunk(const std::vector<MacroRow>& table,
                                    const std::vector<float>& initValues) {
    std::vector<std::vector<uint8_t>> controls;
    for (const MacroRow& row : table)
        controls.push_back(controlChunk(row));
    return ExtensionResources::seedMacroChunk(controls, initValues, kInitName);
}

// The instrument's normalised value of a setting in its own units.
float normalised(const Setting& setting, int effectTypes) {
    if (setting.flat < kFirstFx) {
        const auto row = HespaParameterTables::ProgRow(setting.flat);
        return row.max > row.min ? (setting.value - row.min) / (row.max - row.min) : 0.0f;
    }
    if (setting.flat == kFirstFx || setting.flat == kFx2)
        return setting.value / float(effectTypes - 1);
    return setting.value;
}

void applySettings(velmar::pelk::Generator<float>& generator, const std::vector<Setting>& settings,
                   int effectTypes) {
    for (const Setting& setting : settings)
        generator.setParameter(setting.flat, normalised(setting, effectTypes));
}

// Carries the instrument's current values into the macro parameters and checks that the
// macro parameters give them back.
bool applyToMacros(Processor& processor, const std::vector<MacroRow>& table, const std::string& name) {
    auto* generator = processor.getGenerator();
    auto* controller = processor.getController();
    const std::vector<float> wanted = instrumentValues(*generator);
    const std::vector<float> macros = macroValues(table, wanted);
    for (size_t i = 0; i < table.size(); ++i) {
        controller->getControl(i)->setParameter(macros[i]);
        controller->getControl(i)->setFutureParameter(macros[i]);
    }
    bool ok = true;
    for (size_t i = 0; i < table.size(); ++i) {
        const int flat = table[i].targets.front().flat;
        const float got = generator->getParameter(flat);
        if (std::fabs(got - wanted[size_t(flat)]) > kTolerance) {
            std::fprintf(
                stderr, "HespaResources: program \"%s\": macro %zu (%s) gives %f for parameter %d, not %f\n",
                name.c_str(), i, table[i].name.c_str(), double(got), flat, double(wanted[size_t(flat)]));
            ok = false;
        }
    }
    controller->setProgramName(name);
    return ok;
}

// The slot's effect names in menu order.
std::vector<std::string> effectNames(velmar::pelk::Generator<float>& generator) {
    std::vector<std::string> names;
    auto* synth = dynamic_cast<Synth*>(&generator);
    if (synth == nullptr)
        return names;
    auto& slot = synth->getInstrument().Effect(1);
    for (int i = 0; i < slot.getEffectCount(); ++i)
        names.push_back(slot.getValueExpression(0, i));
    return names;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: HespaResources <Resources folder>\n");
        return 2;
    }
    const std::filesystem::path resources = argv[1];
    const std::filesystem::path folder = resources / hespa_extension::kInstrumentName;
    const ExtensionResources files("HespaResources");
    if (!files.createFolder(folder))
        return 1;

    const velmar::pelk::ExtensionDescriptor descriptor = hespa_extension::makeDescriptor();
    std::unique_ptr<velmar::pelk::Generator<float>> first = descriptor.createGenerator();
    const std::vector<std::string> effects = effectNames(*first);
    if (effects.size() < 2) {
        std::fprintf(stderr, "HespaResources: the effect slot offers %zu types\n", effects.size());
        return 1;
    }
    const int effectTypes = int(effects.size());
    const std::vector<MacroRow> table = hespaMacroTable(effects);
    first->initializeEditBuffer();
    applySettings(*first, hespaProgramBase(), effectTypes);
    const std::vector<float> initMacros = macroValues(table, instrumentValues(*first));
    first.reset();

    Processor processor(hespa_extension::kInstrumentName, descriptor.createGenerator());
    auto* generator = processor.getGenerator();
    auto* controller = processor.getController();
    const std::vector<uint8_t> seed = seedMacroChunk(table, initMacros);
    if (!controller->loadMacroChunk(seed.data(), seed.size(), true) ||
        controller->numParameters() != table.size()) {
        std::fprintf(stderr, "HespaResources: the macro chunk did not load\n");
        return 1;
    }

    // Bank 1, the factory file; the instrument's own bank 0 keeps them too, so its chunk
    // carries them.
    bool ok = true;
    const auto& programs = hespaFactoryPrograms();
    for (size_t p = 0; p < programs.size(); ++p) {
        generator->initializeEditBuffer();
        applySettings(*generator, hespaProgramBase(), effectTypes);
        applySettings(*generator, programs[p].settings, effectTypes);
        ok = applyToMacros(processor, table, programs[p].name) && ok;
        generator->setProgramName(programs[p].name);
        generator->writeProgram(int(p));
        controller->addProgramWithCurrentState(1);
    }
    ok = files.write(resources / "Factory2.prog", ExtensionResources::programBlock(*controller, 1)) && ok;

    // Bank 0 holds Init, which is also the state the macro chunk starts in.
    generator->initializeEditBuffer();
    applySettings(*generator, hespaProgramBase(), effectTypes);
    ok = applyToMacros(processor, table, kInitName) && ok;
    controller->addProgramWithCurrentState(0);
    controller->setProgramIndex({0, 0});
    const std::string stem = hespa_extension::kInstrumentName;
    ok = files.write(folder / (stem + ".macro"), controller->getMacroChunk()) && ok;

    void* chunk = nullptr;
    unsigned long chunkSize = 0;
    generator->getChunk(&chunk, chunkSize);
    const auto* chunkBytes = static_cast<const uint8_t*>(chunk);
    ok = chunkSize > 0 &&
         files.write(folder / (stem + ".chunk"), std::vector<uint8_t>(chunkBytes, chunkBytes + chunkSize)) &&
         ok;

    ok = files.write(folder / (stem + ".misc"), ExtensionResources::miscChunk()) && ok;
    const nlohmann::json defaults = ExtensionResources::parameterDefaults(initMacros);
    ok = files.writeText(folder / "parameters.json", fnd::writeJson(defaults)) && ok;

    // Controllers and the bender as the macro layer maps them: bend, the wheel (CC 1) and
    // the damper (CC 64) onto the instrument's performance rows, the volumes (CC 7, 11) and
    // the sound controllers (70-75, 79) onto the panel's controls.
    velmar::pelk::ControlChangeMap ccMap;
    const std::pair<int, const char*> controllers[] = {
        {velmar::pelk::ControlChangeMap::kPitchBendKey, "Pitch Bend"},
        {1, "Mod Wheel"},
        {64, "Damper"},
        {7, "Volume"},
        {11, "Master Volume"},
        {70, "Sustain"},
        {71, "Peak"},
        {72, "Release"},
        {73, "Attack"},
        {74, "Cutoff"},
        {75, "Decay"},
        {79, "Filter EG Int"},
    };
    for (const auto& [cc, name] : controllers) {
        const auto row =
            std::find_if(table.begin(), table.end(), [&](const MacroRow& r) { return r.name == name; });
        if (row == table.end()) {
            std::fprintf(stderr, "HespaResources: no macro parameter \"%s\" for CC %d\n", name, cc);
            ok = false;
            continue;
        }
        ccMap.set(uint8_t(cc), uint64_t(row - table.begin()));
    }
    nlohmann::json ccState = nlohmann::json::object();
    ccMap.store(ccState);
    ok = files.writeText(folder / (stem + ".ccmap"), fnd::writeJson(ccState)) && ok;

    nlohmann::json indice = nlohmann::json::array();
    nlohmann::json texts = nlohmann::json::array();
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].texts.empty())
            continue;
        indice.push_back(i);
        texts.push_back(table[i].texts);
    }
    const nlohmann::json manifest = {
        {"processor",
         {{"plugin_chunk", stem + ".chunk"},
          {"macro_chunk", stem + ".macro"},
          {"parameter_expressions", {{"indice", indice}, {"parameters", texts}}},
          {"automation", {{"blacklist", nlohmann::json::array()}}},
          {"cc_map", stem + ".ccmap"},
          {"parameter_description", "parameters.json"},
          {"misc_chunk", stem + ".misc"}}},
        {"controller",
         {{"oct_position", "3"}, {"oct_range", "2"}, {"scale_mode", "0"}, {"scale_steps", "12"}}},
    };
    ok = files.writeText(folder / "readme.json", fnd::writeJson(manifest)) && ok;
    return ok ? 0 : 1;
}
