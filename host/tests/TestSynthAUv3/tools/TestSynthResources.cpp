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
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TestSynthDescriptor.h"
#include "TestSynthGenerator.h"
#include "foundation/Data.h"
#include "foundation/JsonWriter.h"
#include "plugin/ByteWriter.h"
#include "plugin/ControlChangeMap.h"
#include "plugin/MacroParameterControl.h"
#include "plugin/MacroProgramDatabase.h"
#include "plugin/MacroSetLinear.h"
#include "plugin/ParameterDescription.h"
#include "plugin/PluginMacroControllable.h"

namespace {

using testsynth::TestSynthGenerator;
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

constexpr uint32_t kProgramBlockVersion = 0x400;
constexpr uint32_t kMacroChunkVersion = 0x500;
constexpr uint32_t kMiscChunkVersion = 0x100;

bool write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    if (!fnd::Data(bytes).writeToFile(path.string())) {
        std::fprintf(stderr, "TestSynthResources : cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

bool writeText(const std::filesystem::path& path, const std::string& text) {
    return write(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// A control chunk holding only the description, completed by the control itself.
std::vector<uint8_t> controlChunk(int index) {
    TestSynthGenerator generator;
    velmar::pelk::ParameterDescription description;
    generator.getParameterDescription(index, &description);

    velmar::pelk::ByteWriter bare;
    bare.writeBytes(".rev", 4);
    bare.writeU32(velmar::pelk::MacroParameterControl::kChunkVersion);
    bare.writeBytes(&description, sizeof description);
    bare.writeI32(0);

    velmar::pelk::MacroParameterControl control(nullptr, nullptr);
    if (!control.setChunk(bare.bytes().data(), bare.size()))
        return {};
    control.addConnection(std::make_unique<velmar::pelk::MacroSetLinear>(index, 0.0f, 1.0f));
    return control.getChunk();
}

// The first macro chunk: the controls, an empty bank 0 and the Init values.
std::vector<uint8_t> seedMacroChunk() {
    const uint32_t count = TestSynthGenerator::kNumParameters;
    velmar::pelk::ByteWriter controls;
    std::vector<std::vector<uint8_t>> chunks;
    controls.writeU32(count);
    for (uint32_t i = 0; i < count; ++i) {
        chunks.push_back(controlChunk(int(i)));
        controls.writeU32(uint32_t(chunks.back().size()));
    }
    for (const auto& chunk : chunks)
        controls.writeBytes(chunk.data(), chunk.size());

    velmar::pelk::MacroProgramDatabase empty(nullptr);
    empty.resetParameterCount(count);
    std::vector<uint8_t> programs(empty.getProgramChunkSize());
    empty.writeBlock(programs.data());

    const std::string name = kInitProgram.name;
    velmar::pelk::ByteWriter out;
    out.writeU32(kMacroChunkVersion);
    out.writeI32(int32_t(count));
    out.writeU32(uint32_t(controls.size()));
    out.writeU32(uint32_t(programs.size()));
    out.writeU32(0);
    out.writeU32(count * 12);
    out.writeU32(0);
    out.writeU32(uint32_t(name.size()));
    out.writeU32(0); // creator
    out.writeI32(0); // modification time
    out.writeI32(0); // current program
    out.writeI32(0); // current bank
    out.writeBytes(controls.bytes().data(), controls.size());
    out.writeBytes(programs.data(), programs.size());
    for (float value : kInitProgram.values) {
        out.writeF32(value);
        out.writeU64(0);
    }
    out.writeBytes(name.data(), name.size());
    return out.take();
}

void applyProgram(Processor& processor, const Program& program) {
    auto* controller = processor.getController();
    for (unsigned long i = 0; i < controller->numParameters(); ++i) {
        controller->getControl(i)->setParameter(program.values[i]);
        controller->getControl(i)->setFutureParameter(program.values[i]);
    }
    controller->setProgramName(program.name);
}

std::vector<uint8_t> programBlock(Processor& processor, unsigned long bank) {
    auto* controller = processor.getController();
    const unsigned long size = controller->getProgramChunkSize(bank);
    velmar::pelk::ByteWriter header;
    header.writeU32(kProgramBlockVersion);
    header.writeU32(uint32_t(controller->numParameters()));
    header.writeU32(uint32_t(size));
    header.writeU32(4);
    header.writeU32(0);
    std::vector<uint8_t> block = header.take();
    block.resize(block.size() + size, 0);
    controller->writeProgramBlock(bank, block.data() + 20);
    return block;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: TestSynthResources <Resources folder>\n");
        return 2;
    }
    const std::filesystem::path resources = argv[1];
    const std::filesystem::path folder = resources / testsynth::kInstrumentName;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "TestSynthResources : cannot create %s: %s\n", folder.string().c_str(),
                     error.message().c_str());
        return 1;
    }

    Processor processor(testsynth::kInstrumentName, std::make_unique<TestSynthGenerator>());
    auto* controller = processor.getController();
    const std::vector<uint8_t> seed = seedMacroChunk();
    if (!controller->loadMacroChunk(seed.data(), seed.size(), true) ||
        controller->numParameters() != TestSynthGenerator::kNumParameters) {
        std::fprintf(stderr, "TestSynthResources : the macro chunk did not load\n");
        return 1;
    }

    // Bank 1, the factory file.
    for (const Program& program : kFactoryPrograms) {
        applyProgram(processor, program);
        controller->addProgramWithCurrentState(1);
    }
    bool ok = write(resources / "Factory2.prog", programBlock(processor, 1));

    // Bank 0 holds Init, which is also the state the macro chunk starts in.
    applyProgram(processor, kInitProgram);
    controller->addProgramWithCurrentState(0);
    controller->setProgramIndex({0, 0});
    ok = write(folder / "TestSynth.macro", controller->getMacroChunk()) && ok;

    void* chunk = nullptr;
    unsigned long chunkSize = 0;
    processor.getGenerator()->getChunk(&chunk, chunkSize);
    const auto* chunkBytes = static_cast<const uint8_t*>(chunk);
    ok = write(folder / "TestSynth.chunk", std::vector<uint8_t>(chunkBytes, chunkBytes + chunkSize)) && ok;

    velmar::pelk::ByteWriter misc;
    misc.writeU32(kMiscChunkVersion);
    misc.writeBytes("csim", 4);
    misc.writeU32(1); // render
    misc.writeU32(0);
    ok = write(folder / "TestSynth.misc", misc.take()) && ok;

    nlohmann::json defaults = {{"parameters", nlohmann::json::array()}};
    for (int i = 0; i < TestSynthGenerator::kNumParameters; ++i)
        defaults["parameters"].push_back({i, 0, kInitProgram.values[size_t(i)]});
    ok = writeText(folder / "parameters.json", fnd::writeJson(defaults)) && ok;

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
    ok =
        writeText(folder / (std::string(testsynth::kInstrumentName) + ".ccmap"), fnd::writeJson(ccMap)) && ok;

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
    ok = writeText(folder / "readme.json", fnd::writeJson(manifest)) && ok;
    return ok ? 0 : 1;
}
