// Writes the TestSynth extension's resources into a Resources folder: the setup
// manifest "readme.json" with the files it names (engine chunk, macro chunk with
// one linear response curve per macro parameter, parameter defaults, misc chunk,
// control-change map) and the factory bank "Factory2.prog". The files are made
// through the runtime's own writers: the engine's getChunk, the macro
// controller's getMacroChunk and writeProgramBlock, the control's getChunk and
// the control-change map's store.
//
// Usage: TestSynthResources <Resources folder>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "ExtensionResources.h"
#include "TestSynthDescriptor.h"
#include "TestSynthGenerator.h"
#include "foundation/JsonWriter.h"
#include "plugin/ControlChangeMap.h"
#include "plugin/MacroSetLinear.h"
#include "plugin/ParameterDescription.h"
#include "plugin/PluginMacroControllable.h"

namespace {

using testsynth::TestSynthGenerator;
using velmar::sorvik::tools::ExtensionResources;
using Processor = velmar::pelk::PluginMacroControllable<velmar::pelk::Generator<float>>;
using Values = std::array<float, TestSynthGenerator::kNumParameters>;

struct Program {
    const char* name;
    Values values; // volume, attack, release, detune, octave
};

constexpr Program kInitProgram = {"Init", {0.7f, 0.05f, 0.3f, 0.2f, 0.5f}};
constexpr Program kFactoryPrograms[] = {
    {"Soft Pad", {0.6f, 0.6f, 0.7f, 0.35f, 0.5f}},
    {"Pluck", {0.8f, 0.0f, 0.15f, 0.05f, 0.75f}},
    {"Wide Detune", {0.65f, 0.1f, 0.4f, 1.0f, 0.5f}},
    {"Sub Octave", {0.75f, 0.02f, 0.25f, 0.1f, 0.0f}},
};

// A control chunk of the generator's own description, with one linear curve.
std::vector<uint8_t> controlChunk(int index) {
    TestSynthGenerator generator;
    velmar::pelk::ParameterDescription description;
    generator.getParameterDescription(index, &description);
    std::vector<std::unique_ptr<velmar::pelk::MacroSetBase>> curves;
    curves.push_back(std::make_unique<velmar::pelk::MacroSetLinear>(index, 0.0f, 1.0f));
    return ExtensionResources::controlChunk(description, std::move(curves));
}

// The first macro chunk: the controls, an empty bank 0 and the Init values.
std::vector<uint8_t> seedMacroChunk() {
    std::vector<std::vector<uint8_t>> controls;
    for (int i = 0; i < TestSynthGenerator::kNumParameters; ++i)
        controls.push_back(controlChunk(i));
    return ExtensionResources::seedMacroChunk(
        controls, std::vector<float>(kInitProgram.values.begin(), kInitProgram.values.end()),
        kInitProgram.name);
}

void applyProgram(Processor& processor, const Program& program) {
    auto* controller = processor.getController();
    for (unsigned long i = 0; i < controller->numParameters(); ++i) {
        controller->getControl(i)->setParameter(program.values[i]);
        controller->getControl(i)->setFutureParameter(program.values[i]);
    }
    controller->setProgramName(program.name);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: TestSynthResources <Resources folder>\n");
        return 2;
    }
    const ExtensionResources files("TestSynthResources");
    const std::filesystem::path resources = argv[1];
    const std::filesystem::path folder = resources / testsynth::kInstrumentName;
    if (!files.createFolder(folder))
        return 1;

    Processor processor(testsynth::kInstrumentName, std::make_unique<TestSynthGenerator>());
    auto* controller = processor.getController();
    const std::vector<uint8_t> seed = seedMacroChunk();
    if (!controller->loadMacroChunk(seed.data(), seed.size(), true) ||
        controller->numParameters() != TestSynthGenerator::kNumParameters) {
        std::fprintf(stderr, "TestSynthResources: the macro chunk did not load\n");
        return 1;
    }

    // Bank 1, the factory file.
    for (const Program& program : kFactoryPrograms) {
        applyProgram(processor, program);
        controller->addProgramWithCurrentState(1);
    }
    bool ok = files.write(resources / "Factory2.prog", ExtensionResources::programBlock(*controller, 1));

    // Bank 0 holds Init, which is also the state the macro chunk starts in.
    applyProgram(processor, kInitProgram);
    controller->addProgramWithCurrentState(0);
    controller->setProgramIndex({0, 0});
    ok = files.write(folder / "TestSynth.macro", controller->getMacroChunk()) && ok;

    void* chunk = nullptr;
    unsigned long chunkSize = 0;
    processor.getGenerator()->getChunk(&chunk, chunkSize);
    const auto* chunkBytes = static_cast<const uint8_t*>(chunk);
    ok = files.write(folder / "TestSynth.chunk", std::vector<uint8_t>(chunkBytes, chunkBytes + chunkSize)) &&
         ok;

    ok = files.write(folder / "TestSynth.misc", ExtensionResources::miscChunk()) && ok;

    const nlohmann::json defaults = ExtensionResources::parameterDefaults(
        std::vector<float>(kInitProgram.values.begin(), kInitProgram.values.end()));
    ok = files.writeText(folder / "parameters.json", fnd::writeJson(defaults)) && ok;

    // Volume on the channel volume controller, the envelope on the sound controllers,
    // detune on the modulation wheel and on pitch bend.
    velmar::pelk::ControlChangeMap map;
    map.set(7, TestSynthGenerator::kVolume);
    map.set(73, TestSynthGenerator::kAttack);
    map.set(72, TestSynthGenerator::kRelease);
    map.set(1, TestSynthGenerator::kDetune);
    map.set(velmar::pelk::ControlChangeMap::kPitchBendKey, TestSynthGenerator::kDetune);
    nlohmann::json ccMap = nlohmann::json::object();
    map.store(ccMap);
    ok = files.writeText(folder / (std::string(testsynth::kInstrumentName) + ".ccmap"),
                         fnd::writeJson(ccMap)) &&
         ok;

    const nlohmann::json manifest = {
        {"processor",
         {{"plugin_chunk", "TestSynth.chunk"},
          {"macro_chunk", "TestSynth.macro"},
          {"parameter_expressions",
           {{"indice", {TestSynthGenerator::kOctave}}, {"parameters", {{"-2", "-1", "0", "+1", "+2"}}}}},
          {"automation", {{"blacklist", nlohmann::json::array()}}},
          {"cc_map", "TestSynth.ccmap"},
          {"parameter_description", "parameters.json"},
          {"misc_chunk", "TestSynth.misc"}}},
        {"controller",
         {{"oct_position", "3"}, {"oct_range", "2"}, {"scale_mode", "0"}, {"scale_steps", "12"}}},
    };
    ok = files.writeText(folder / "readme.json", fnd::writeJson(manifest)) && ok;
    return ok ? 0 : 1;
}
