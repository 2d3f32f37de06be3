// Writes the Palvio extension's resources into a Resources folder: the synthesized
// multisound bank ("Palvio_*.bin.mod"), the setup manifest "Palvio/readme.json" with
// the files it names (engine chunk, macro chunk, parameter defaults, misc chunk) and
// the factory bank "Factory2.prog". Programs are set on the instrument itself, then
// carried into the macro parameters through the inverse of their response curves
// and stored with the macro controller's writers; a program the macro parameters
// cannot reproduce stops the build.
//
// Usage: PalvioResources <Resources folder>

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
#include "MultiSoundGenerator.h"
#include "PalvioAUv3/PalvioParameterTables.h"
#include "PalvioAUv3/PalvioVst.h"
#include "PalvioDescriptor.h"
#include "PalvioFactoryPrograms.h"
#include "PalvioMacroTable.h"
#include "PalvioProgramLevels.h"
#include "foundation/Bundle.h"
#include "foundation/JsonWriter.h"
#include "plugin/ByteWriter.h"
#include "plugin/CSR4Synth.h"
#include "plugin/MacroSetLinear.h"
#include "plugin/MacroSetLogCurved.h"
#include "plugin/MacroSetQuantized.h"
#include "plugin/MultiSoundWriter.h"
#include "plugin/ParameterDescription.h"
#include "plugin/PluginMacroControllable.h"

namespace {

using namespace palvio_resources;
using Processor = velmar::pelk::PluginMacroControllable<velmar::pelk::Generator<float>>;
using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::palvio::PalvioVst>;
using velmar::sorvik::plugin::palvio::PalvioParameterTables;
using velmar::sorvik::tools::ExtensionResources;

constexpr int kFlatParameters = 121;
constexpr int kFirstFx = 109;
constexpr int kSlotTypes = 30;
constexpr float kTolerance = 1.0e-3f;
const char* const kInitName = "Init Program";
constexpr int kLevelRow = 94, kOutputRow = 96;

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

// A control chunk of the row's description, with its curves.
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

// The first macro chunk: the controls, an empty bank 0 and the Init values.
std::vector<uint8_t> seedMacroChunk(const std::vector<MacroRow>& table,
                                    const std::vector<float>& initValues) {
    std::vector<std::vector<uint8_t>> controls;
    for (const MacroRow& row : table)
        controls.push_back(controlChunk(row));
    return ExtensionResources::seedMacroChunk(controls, initValues, kInitName);
}

// The instrument's normalised value of a setting in its own units.
float normalised(const Setting& setting, int multisounds) {
    if (setting.flat < kFirstFx) {
        const auto row = PalvioParameterTables::ProgRow(setting.flat, multisounds);
        return row.max > row.min ? (setting.value - row.min) / (row.max - row.min) : 0.0f;
    }
    switch ((setting.flat - kFirstFx) % 4) {
    case 0:
        return setting.value / float(kSlotTypes - 1);
    case 1:
        return setting.value;
    default:
        return setting.value / 127.0f;
    }
}

// Carries the instrument's current values into the macro parameters and checks that
// the macro parameters give them back.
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
        for (const MacroTarget& target : table[i].targets) {
            // The first target is what the program stores; the effect switches follow the types.
            const int flat = target.flat;
            if (&target != &table[i].targets.front() && (flat - kFirstFx) % 4 != 1)
                continue;
            const float got = generator->getParameter(flat);
            if (std::fabs(got - wanted[size_t(flat)]) > kTolerance) {
                std::fprintf(
                    stderr,
                    "PalvioResources: program \"%s\": macro %zu (%s) gives %f for parameter %d, not %f\n",
                    name.c_str(), i, table[i].name.c_str(), double(got), flat, double(wanted[size_t(flat)]));
                ok = false;
            }
        }
    }
    controller->setProgramName(name);
    return ok;
}

int multisoundCount(velmar::pelk::Generator<float>& generator) {
    auto* synth = dynamic_cast<Synth*>(&generator);
    return synth ? synth->getInstrument().TG().GetMultiSoundCount() : 0;
}

// Adds a program's level trim to the level its settings left; what lies beyond the level's
// range goes to the program's output gain.
void applyLevel(velmar::pelk::Generator<float>& generator, float trim, int multisounds) {
    if (trim == 0.0f)
        return;
    const float step =
        normalised({kLevelRow, trim}, multisounds) - normalised({kLevelRow, 0.0f}, multisounds);
    const float level = generator.getParameter(kLevelRow) + step;
    const float clamped = std::clamp(level, 0.0f, 1.0f);
    generator.setParameter(kLevelRow, clamped);
    if (level != clamped)
        generator.setParameter(kOutputRow,
                               std::clamp(generator.getParameter(kOutputRow) + level - clamped, 0.0f, 1.0f));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: PalvioResources <Resources folder>\n");
        return 2;
    }
    const std::filesystem::path resources = argv[1];
    const std::filesystem::path folder = resources / palvio_extension::kInstrumentName;
    const ExtensionResources files("PalvioResources");
    if (!files.createFolder(folder))
        return 1;

    // The multisounds come first: the tone generator reads them once, when the first is made.
    velmar::sorvik::plugin::multisound::MultiSoundWriter writer;
    if (!velmar::sorvik::tools::MultiSoundGenerator::generate(writer) ||
        !writer.writeTo(resources.string(), palvio_extension::kInstrumentName)) {
        std::fprintf(stderr, "PalvioResources: cannot write the multisound bank\n");
        return 1;
    }
    fnd::Bundle::setMain(resources.parent_path().string());

    const velmar::pelk::ExtensionDescriptor descriptor = palvio_extension::makeDescriptor();
    std::unique_ptr<velmar::pelk::Generator<float>> first = descriptor.createGenerator();
    const int multisounds = multisoundCount(*first);
    if (multisounds < 4) {
        std::fprintf(stderr, "PalvioResources: the instrument found %d multisounds\n", multisounds);
        return 1;
    }
    const std::vector<MacroRow> table = palvioMacroTable(multisounds);
    for (const Setting& setting : palvioInitSettings())
        first->setParameter(setting.flat, normalised(setting, multisounds));
    applyLevel(*first, velmar::sorvik::tools::levelTrim(palvioProgramLevels(), kInitName), multisounds);
    const std::vector<float> initMacros = macroValues(table, instrumentValues(*first));
    first.reset();

    Processor processor(palvio_extension::kInstrumentName, descriptor.createGenerator());
    auto* generator = processor.getGenerator();
    auto* controller = processor.getController();
    const std::vector<uint8_t> seed = seedMacroChunk(table, initMacros);
    if (!controller->loadMacroChunk(seed.data(), seed.size(), true) ||
        controller->numParameters() != table.size()) {
        std::fprintf(stderr, "PalvioResources: the macro chunk did not load\n");
        return 1;
    }

    // Init, then every factory program built on it. Bank 0 holds Init (the state the
    // macro chunk starts in) and the programs of the first bank; bank 1 is the factory
    // file. The instrument's own bank 0 keeps them all too, so its chunk carries them.
    // The program's level trim is added to the level its settings leave.
    auto setUp = [&](const std::vector<Setting>& settings, const char* name) {
        generator->initializeEditBuffer();
        for (const Setting& setting : palvioInitSettings())
            generator->setParameter(setting.flat, normalised(setting, multisounds));
        for (const Setting& setting : settings)
            generator->setParameter(setting.flat, normalised(setting, multisounds));
        applyLevel(*generator, velmar::sorvik::tools::levelTrim(palvioProgramLevels(), name), multisounds);
    };
    bool ok = true;
    int instrumentProgram = 0;
    auto store = [&](const char* name, int bank) {
        ok = applyToMacros(processor, table, name) && ok;
        generator->setProgramName(name);
        generator->writeProgram(instrumentProgram++);
        controller->addProgramWithCurrentState(bank);
    };
    const auto& programs = palvioFactoryPrograms();
    for (int bank : {1, 0}) {
        if (bank == 0) {
            setUp({}, kInitName);
            store(kInitName, 0);
        }
        for (const FactoryProgram& program : programs) {
            if (program.bank != bank)
                continue;
            setUp(program.settings, program.name);
            store(program.name, bank);
        }
        if (bank == 1)
            ok = files.write(resources / "Factory2.prog", ExtensionResources::programBlock(*controller, 1)) &&
                 ok;
    }

    // The macro chunk starts in Init.
    setUp({}, kInitName);
    ok = applyToMacros(processor, table, kInitName) && ok;
    controller->setProgramIndex({0, 0});
    const std::string stem = palvio_extension::kInstrumentName;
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

    nlohmann::json indice = nlohmann::json::array();
    nlohmann::json texts = nlohmann::json::array();
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].texts.empty())
            continue;
        indice.push_back(i);
        texts.push_back(table[i].texts);
    }
    // The controllers a MIDI file plays with: the performance controls, volume and
    // expression, cutoff and resonance.
    auto macroIndex = [&](const char* name) {
        for (size_t i = 0; i < table.size(); ++i)
            if (table[i].name == name)
                return nlohmann::json(i);
        std::fprintf(stderr, "PalvioResources: no macro parameter \"%s\"\n", name);
        ok = false;
        return nlohmann::json();
    };
    const nlohmann::json ccMap = {
        {"cc_map",
         {{"1", macroIndex("Mod Wheel")},
          {"7", macroIndex("Volume")},
          {"11", macroIndex("Master Volume")},
          {"64", macroIndex("Sustain")},
          {"71", macroIndex("Resonance")},
          {"74", macroIndex("Cutoff")}}},
        {"pitch_bend", macroIndex("Pitch Bend")},
    };
    ok = files.writeText(folder / (stem + ".ccmap"), fnd::writeJson(ccMap)) && ok;

    const nlohmann::json manifest = {
        {"processor",
         {{"plugin_chunk", stem + ".chunk"},
          {"macro_chunk", stem + ".macro"},
          {"cc_map", stem + ".ccmap"},
          {"parameter_expressions", {{"indice", indice}, {"parameters", texts}}},
          {"automation", {{"blacklist", nlohmann::json::array()}}},
          {"parameter_description", "parameters.json"},
          {"misc_chunk", stem + ".misc"}}},
        {"controller",
         {{"oct_position", "3"}, {"oct_range", "2"}, {"scale_mode", "0"}, {"scale_steps", "12"}}},
    };
    ok = files.writeText(folder / "readme.json", fnd::writeJson(manifest)) && ok;
    return ok ? 0 : 1;
}
