#pragma once

// Fixtures of the kernel tests: an engine that records what reaches it with the
// absolute engine frame, an instrument descriptor that builds its macro
// parameters from a macro chunk, a sandbox for the app's folders and bundle, a
// host that renders the kernel into its own buffers, and an audio unit whose
// parameter tree is built from the kernel's AU parameters.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PluginTestFixtures.h"
#include "audiounit/AudioBufferList.h"
#include "audiounit/AudioUnit.h"
#include "audiounit/ParameterTree.h"
#include "audiounit/RenderEventList.h"
#include "foundation/Bundle.h"
#include "foundation/Containers.h"
#include "plugin/ByteWriter.h"
#include "plugin/DenormalFrame.h"
#include "plugin/ExtensionDescriptor.h"
#include "plugin/SorvikAUv3DSPKernel.h"

namespace kernel_test {

using namespace velmar::pelk;

struct EngineValue {
    uint64_t frame = 0; // engine frames rendered before the change took effect
    int index = 0;
    float value = 0.0f;
    uint64_t idValue = 0;
};

struct EngineMidi {
    uint64_t frame = 0;
    std::array<uint8_t, 4> data{};
    size_t size = 0;

    std::vector<uint8_t> bytes() const { return {data.begin(), data.begin() + std::ptrdiff_t(size)}; }
};

// Fills its outputs with `level` and records changes and MIDI at their engine frame.
// Records go into storage reserved up front, so rendering allocates nothing.
class KernelTestGenerator : public Generator<float> {
public:
    explicit KernelTestGenerator(int parameters, size_t firstIdCarrier = SIZE_MAX)
        : values(size_t(parameters), 0.0f), idValues(size_t(parameters), 0), firstIdCarrier(firstIdCarrier) {
        changes.reserve(8192);
        midi.reserve(1024);
    }

    int numOutputs() override { return 2; }
    int numInputs() override { return 0; }
    void process2(ProcessDataStructure<float>& data) override {
        ++blocks;
        flushedDenormals = velmar::ostin::core::math::DenormalFrame::Get_SSE1_FTZ();
        longestBlock = std::max(longestBlock, data.frames);
        ValueChange<float> change;
        while (data.parameterChanges && data.parameterChanges->pop(change)) {
            setParameter(change.index, change.value);
            if (change.idValue != 0)
                setIdParameter(change.index, change.idValue);
            if (changes.size() < changes.capacity())
                changes.push_back({frames + change.offset, change.index, change.value, change.idValue});
        }
        if (data.midiInEvents) {
            for (const MidiMessage& m : *data.midiInEvents) {
                if (midi.size() < midi.capacity()) {
                    EngineMidi seen{frames + m.getTime(), {}, std::min<size_t>(size_t(m.getSize()), 4)};
                    std::copy(m.getData(), m.getData() + seen.size, seen.data.begin());
                    midi.push_back(seen);
                }
            }
        }
        for (int c = 0; c < 2; ++c)
            for (uint32_t i = 0; i < data.frames; ++i)
                data.outputs[c][i] = c == 0 ? level : rightLevel;
        frames += data.frames;
    }
    int getType() const override { return 0; }
    int numParameters() override { return int(values.size()); }
    void setParameter(int index, float value) override {
        if (index >= 0 && size_t(index) < values.size())
            values[size_t(index)] = value;
    }
    float getParameter(int index) override {
        return index >= 0 && size_t(index) < values.size() ? values[size_t(index)] : 0.0f;
    }
    bool getParameterDescription(int, ParameterDescription*) override { return true; }
    std::string getParameterDisplay(int) override { return {}; }
    void setIdParameter(int index, unsigned long long id) override {
        if (index >= 0 && size_t(index) < idValues.size())
            idValues[size_t(index)] = id;
    }
    uint64_t getIdParameter(int index) override {
        return index >= 0 && size_t(index) < idValues.size() ? idValues[size_t(index)] : 0;
    }
    bool carriesIdValue(int index) const override { return index >= 0 && size_t(index) >= firstIdCarrier; }
    void setTempo(float bpm) override { tempo = bpm; }
    void setSampleRate(float) override {}
    void resume() override {}
    void suspend() override {}
    // The chunk is `chunk` itself; a chunk restored records how many changes had reached
    // the engine before it.
    void getChunk(void** data, unsigned long& size) override {
        *data = chunk.empty() ? nullptr : chunk.data();
        size = chunk.size();
    }
    bool savesChunkWithHostState() const override { return true; }
    void restoreChunk(void* data, unsigned long size) override {
        ++chunksRestored;
        setChunk(data, size);
    }
    void setChunk(void* data, unsigned long size) override {
        const auto* bytes = static_cast<const uint8_t*>(data);
        chunk.assign(bytes, bytes + size);
        ++chunksSet;
        changesBeforeChunk = changes.size();
        if (whileSettingChunk)
            whileSettingChunk();
    }
    int getProgram() override { return 0; }
    void setProgram(int) override {}
    int numPrograms() override { return 1; }

    std::vector<float> values;
    std::vector<uint64_t> idValues;   // the last id value each parameter received
    size_t firstIdCarrier = SIZE_MAX; // parameters from here on keep their state in id values
    std::vector<EngineValue> changes;
    std::vector<EngineMidi> midi;
    uint64_t frames = 0;
    uint32_t longestBlock = 0;
    int blocks = 0;
    float level = 0.25f;
    float rightLevel = 0.25f;
    float tempo = 0.0f;
    bool flushedDenormals = false;
    std::vector<uint8_t> chunk; // empty: the engine keeps no chunk
    int chunksSet = 0;
    int chunksRestored = 0; // of them, through restoreChunk
    size_t changesBeforeChunk = 0;
    std::function<void()> whileSettingChunk; // runs inside setChunk
};

// One sandbox per test program: the app's folders and the main bundle live in a
// fresh temporary folder whose path contains "prog" twice.
inline const std::string& sandbox() {
    static const std::string root = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kernel-prog-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        static std::string created;
        created = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(created, ignored);
        });
        const std::string path = pattern + "/progs";
        std::filesystem::create_directories(path + "/bundle/Resources");
        return path;
    }();
    // Other cases of the program move the containers' root and the main bundle elsewhere.
    if (fnd::Containers::root() != root + "/home")
        fnd::Containers::setRoot(root + "/home");
    if (fnd::Bundle::main().bundlePath() != root + "/bundle")
        fnd::Bundle::setMain(root + "/bundle");
    return root;
}

struct ParameterSetup {
    std::string name;
    float minimum = 0.0f;
    float maximum = 1.0f;
    float steps = 0.0f;
};

struct InstrumentSetup {
    std::string name = "Tester";
    std::vector<ParameterSetup> parameters;
    std::vector<uint64_t> blacklist;
    std::vector<float> values;                                // initial values, 0 when missing
    std::vector<std::vector<plugin_test::ProgramSpec>> banks; // bank 0, 1, ...
    bool retriggerHostNoteOn = false;
    size_t firstIdCarrier = SIZE_MAX; // the engine keeps parameters from here on in id values
};

inline std::vector<ParameterSetup> plainParameters(size_t count) {
    std::vector<ParameterSetup> parameters;
    for (size_t i = 0; i < count; ++i)
        parameters.push_back({"P" + std::to_string(i), 0.0f, 1.0f, 0.0f});
    return parameters;
}

// A control chunk with one linear curve to engine parameter `index` and the given description.
inline std::vector<uint8_t> describedControl(int index, const ParameterSetup& spec) {
    std::vector<uint8_t> chunk = plugin_test::controlChunk({{MacroSetType::Linear, index, 0.0f, 1.0f}});
    char name[16] = {};
    std::strncpy(name, spec.name.c_str(), sizeof name - 1);
    std::memcpy(chunk.data() + 8, name, sizeof name);
    std::memcpy(chunk.data() + 24, &spec.minimum, 4);
    std::memcpy(chunk.data() + 28, &spec.maximum, 4);
    std::memcpy(chunk.data() + 36, &spec.steps, 4);
    return chunk;
}

inline std::shared_ptr<ExtensionDescriptor> makeDescriptor(const InstrumentSetup& spec) {
    auto descriptor = std::make_shared<ExtensionDescriptor>();
    descriptor->name = spec.name;
    const int count = int(spec.parameters.size());
    const size_t firstIdCarrier = spec.firstIdCarrier;
    descriptor->createGenerator = [count, firstIdCarrier] {
        return std::make_unique<KernelTestGenerator>(std::max(count, 1), firstIdCarrier);
    };
    descriptor->retriggerHostNoteOn = spec.retriggerHostNoteOn;
    descriptor->afterWrappingEngine = [spec](ExtensionDescriptor::Processor& processor) {
        if (spec.parameters.empty())
            return;
        std::vector<std::vector<uint8_t>> controls;
        for (size_t i = 0; i < spec.parameters.size(); ++i)
            controls.push_back(describedControl(int(i), spec.parameters[i]));
        std::vector<float> values = spec.values;
        values.resize(spec.parameters.size(), 0.0f);
        const unsigned long n = spec.parameters.size();
        const std::vector<uint8_t> bank0 = plugin_test::programChunk(
            n, spec.banks.empty() ? std::vector<plugin_test::ProgramSpec>{} : spec.banks[0]);
        const std::vector<uint8_t> chunk =
            plugin_test::macroChunk(0x500, controls, bank0, values, "Init Program");
        auto* controller = processor.getController();
        ASSERT_TRUE(controller->loadMacroChunk(chunk.data(), chunk.size(), true));
        for (size_t b = 1; b < spec.banks.size(); ++b) {
            const std::vector<uint8_t> programs = plugin_test::programChunk(n, spec.banks[b]);
            ASSERT_TRUE(controller->loadProgramChunk(b, programs.data(), n, programs.size(), false));
        }
        controller->setExcludedParameters(spec.blacklist);
    };
    return descriptor;
}

inline std::unique_ptr<SorvikAUv3DSPKernel> makeKernel(const InstrumentSetup& spec) {
    sandbox();
    auto kernel = std::make_unique<SorvikAUv3DSPKernel>(makeDescriptor(spec));
    kernel->initialize();
    return kernel;
}

inline KernelTestGenerator& generatorOf(SorvikAUv3DSPKernel& kernel) {
    return *dynamic_cast<KernelTestGenerator*>(kernel.getProcessor()->getGenerator());
}

inline std::string resources() {
    return sandbox() + "/bundle/Resources";
}

// A program block file of version 0x100 around a program database chunk.
inline void writeProgramFile(const std::string& path, unsigned long parameters,
                             const std::vector<plugin_test::ProgramSpec>& programs) {
    const std::vector<uint8_t> chunk = plugin_test::programChunk(parameters, programs);
    ByteWriter w;
    w.writeU32(0x100);
    w.writeI32(int32_t(parameters));
    w.writeU32(uint32_t(chunk.size()));
    w.writeU32(0);
    w.writeBytes(chunk.data(), chunk.size());
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(w.bytes().data()), std::streamsize(w.size()));
}

// Renders the kernel the way the audio unit does, into buffers of its own.
class TestHost {
public:
    explicit TestHost(SorvikAUv3DSPKernel& kernel, uint32_t buffers = 2, uint32_t capacity = 8192)
        : kernel_(kernel), list_(buffers, 1, capacity) {}

    void render(uint32_t frames, au::RenderEventList* events = nullptr) {
        render(frames, events ? events->head() : nullptr);
    }

    void render(uint32_t frames, const au::AURenderEvent* events) {
        list_.reset(frames);
        kernel_.setBuffers(list_.list());
        au::AudioTimeStamp stamp;
        stamp.mSampleTime = double(sampleTime);
        stamp.mFlags = au::kAudioTimeStampSampleTimeValid;
        kernel_.processWithEvents(&stamp, frames, events, midiOut);
        sampleTime += frames;
    }

    float sample(uint32_t buffer, uint32_t frame) const { return list_.data(buffer)[frame]; }
    au::AudioBufferList* list() { return list_.list(); }

    int64_t sampleTime = 0;
    au::AUMIDIOutputEventBlock midiOut;

private:
    SorvikAUv3DSPKernel& kernel_;
    au::OwnedAudioBufferList list_;
};

// An audio unit whose tree holds the kernel's AU parameters and calls the kernel
// directly, as before the first render call; its values come from the kernel.
inline std::shared_ptr<au::AudioUnit> attachAudioUnit(SorvikAUv3DSPKernel& kernel) {
    auto unit = std::make_shared<au::AudioUnit>();
    std::vector<std::shared_ptr<au::Parameter>> parameters;
    for (size_t i = 0; i < kernel.getNumberOfAUParameters(); ++i) {
        const uint64_t address = kernel.getAUParameterAddress(i);
        auto parameter = au::ParameterTree::createParameter(
            "param" + std::to_string(address), kernel.getAUParameterName(address), address,
            kernel.getAUParameterMinimum(address), kernel.getAUParametermaximum(address));
        parameters.push_back(parameter);
    }
    auto tree = au::ParameterTree::createTree(parameters);
    for (const auto& parameter : parameters)
        parameter->setValue(kernel.getAUParameter(parameter->address()));
    SorvikAUv3DSPKernel* k = &kernel;
    tree->setImplementorValueObserver([k](const au::Parameter& parameter, au::AUValue value) {
        k->setAUParameter(parameter.address(), value);
    });
    tree->setImplementorValueProvider(
        [k](const au::Parameter& parameter) { return k->getAUParameter(parameter.address()); });
    unit->setParameterTree(tree);
    kernel.setAudioUnit(unit);
    return unit;
}

} // namespace kernel_test
