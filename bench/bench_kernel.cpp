// Cost per host frame of one kernel render call around a silent engine: the engine
// runs at 44.1 kHz and the host at 44.1, 48 or 96 kHz, in blocks of 64, 512 or
// 2048 frames, with no events or with a parameter and a MIDI note event every 8
// frames. The counter allocs_per_call counts heap allocations inside the render
// calls (operator new is replaced in this program); it should stay 0.

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "audiounit/AudioBufferList.h"
#include "audiounit/RenderEvent.h"
#include "plugin/SorvikAUv3DSPKernel.h"
#include "plugin/tests/KernelTestSupport.h"

namespace {

using velmar::pelk::Generator;
using velmar::pelk::ProcessDataStructure;

// Writes zeros and ignores everything it is sent.
class SilentGenerator : public Generator<float> {
public:
    int numOutputs() override { return 2; }
    int numInputs() override { return 0; }
    // Drains the queue of parameter changes, then clears both channels for the block's frames, so
    // nearly all the time measured around it is the kernel's own.
    void process2(ProcessDataStructure<float>& data) override {
        velmar::pelk::ValueChange<float> change;
        // The null test allows a block that carries no queue. Popping until the queue is empty
        // leaves no change behind for the next block.
        while (data.parameterChanges && data.parameterChanges->pop(change)) {
        }
        for (int c = 0; c < 2; ++c)
            for (uint32_t i = 0; i < data.frames; ++i)
                data.outputs[c][i] = 0.0f;
    }
    int getType() const override { return 0; }
    int numParameters() override { return 1; }
    void setParameter(int, float) override {}
    float getParameter(int) override { return 0.0f; }
    bool getParameterDescription(int, velmar::pelk::ParameterDescription*) override { return true; }
    std::string getParameterDisplay(int) override { return {}; }
    void setTempo(float) override {}
    void setSampleRate(float) override {}
    void resume() override {}
    void suspend() override {}
    // There is no state to save: the caller gets a null pointer with size zero.
    void getChunk(void** data, unsigned long& size) override {
        *data = nullptr;
        size = 0;
    }
    void setChunk(void*, unsigned long) override {}
    int getProgram() override { return 0; }
    void setProgram(int) override {}
    int numPrograms() override { return 1; }
};

// Each position carries two events, so a dense block of 64 frames has 8 positions and 16 events,
// and one of 2,048 frames has 512 events.
constexpr uint32_t kEventSpacing = 8;

// args: host rate, host block, dense events (0/1).
void BM_KernelRender(benchmark::State& state) {
    const auto hostRate = float(state.range(0));
    const auto block = uint32_t(state.range(1));
    const bool dense = state.range(2) != 0;

    kernel_test::InstrumentSetup spec;
    spec.parameters = kernel_test::plainParameters(1);
    auto descriptor = kernel_test::makeDescriptor(spec);
    // The factory is set before the kernel is constructed from this descriptor.
    descriptor->createGenerator = [] { return std::make_unique<SilentGenerator>(); };
    kernel_test::sandbox();
    SorvikAUv3DSPKernel kernel(descriptor);
    kernel.initialize();
    kernel.reset(hostRate, 2);
    // Falls back to address 0 when the kernel exposes no parameter, so that index 0 is not looked
    // up in an empty set.
    const uint64_t address = kernel.getNumberOfAUParameters() > 0 ? kernel.getAUParameterAddress(0) : 0;

    au::OwnedAudioBufferList buffers(2, 1, block);
    buffers.reset(block);
    kernel.setBuffers(buffers.list());
    // Accepts outgoing MIDI and drops it, returning 0 as success.
    au::AUMIDIOutputEventBlock midiOut = [](au::AUEventSampleTime, uint8_t, int64_t, const uint8_t*) {
        return au::OSStatus(0);
    };

    // Linked once; each call moves the events to its own frames.
    std::vector<au::AURenderEvent> events;
    std::vector<uint32_t> offsets;
    if (dense) {
        for (uint32_t frame = 0; frame < block; frame += kEventSpacing) {
            au::AURenderEvent parameter;
            parameter.parameter = au::AUParameterEvent{};
            parameter.parameter.parameterAddress = address;
            // Frames are multiples of 8, so the value climbs 0, 8/127, 16/127 up to 120/127 and
            // starts again at frame 128; it never reaches 1.
            parameter.parameter.value = float(frame % 128) / 127.0f;
            events.push_back(parameter);
            offsets.push_back(frame);

            au::AURenderEvent note;
            note.MIDI = au::AUMIDIEvent{};
            note.MIDI.length = 3;
            // Notes alternate: on at frame 0, off at frame 8, on at 16. The registered block sizes
            // all hold an even number of positions, so each block ends with a note-off and no note
            // stays held into the next call.
            const bool on = (frame / kEventSpacing) % 2 == 0;
            note.MIDI.data[0] = on ? 0x90 : 0x80;
            note.MIDI.data[1] = 60;
            note.MIDI.data[2] = on ? 100 : 0;
            events.push_back(note);
            offsets.push_back(frame);
        }
        // Linking waits until the vector has stopped growing, because a reallocation in push_back
        // would leave earlier next pointers dangling. Writing the test as i + 1 < size also keeps
        // an empty list from wrapping around.
        for (size_t i = 0; i + 1 < events.size(); ++i)
            events[i].head.next = &events[i + 1];
    }

    au::AudioTimeStamp stamp;
    stamp.mFlags = au::kAudioTimeStampSampleTimeValid;
    int64_t sampleTime = 0;
    uint64_t allocationsInCalls = 0;
    int64_t calls = 0;
    for (auto _ : state) {
        // Event times are absolute, not relative to the block: in the third call with 64 frames,
        // sampleTime is 128 and the event at offset 8 gets time 136. This loop runs inside the
        // timed region, so the dense figures include it.
        for (size_t i = 0; i < events.size(); ++i)
            events[i].head.eventSampleTime = sampleTime + offsets[i];
        stamp.mSampleTime = double(sampleTime);
        const uint64_t before = benchAllocations();
        // An empty vector's data() need not be null, so the case without events passes null
        // explicitly.
        kernel.processWithEvents(&stamp, block, events.empty() ? nullptr : events.data(), midiOut);
        allocationsInCalls += benchAllocations() - before;
        benchmark::DoNotOptimize(buffers.data(0)[0]);
        // Successive calls form one gapless timeline, which the stamp and the event times both
        // follow.
        sampleTime += block;
        ++calls;
    }
    state.SetItemsProcessed(calls * block);
    // A rate divides the count by the elapsed time and the inversion turns that into seconds per
    // frame.
    state.counters["s_per_frame"] = benchmark::Counter(double(calls * block),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_call"] = calls > 0 ? double(allocationsInCalls) / double(calls) : 0.0;
}

void kernelArguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"rate", "block", "events"});
    for (int64_t rate : {44100, 48000, 96000})
        for (int64_t block : {64, 512, 2048})
            for (int64_t dense : {0, 1})
                b->Args({rate, block, dense});
}

BENCHMARK(BM_KernelRender)->Apply(kernelArguments);

} // namespace
