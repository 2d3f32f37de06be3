// Real-time factor of the Vossel processor at 44.1 kHz with all eight channels sounding,
// detune level 2 (three oscillators a channel) and 8x oversampling, in 64-, 128- and
// 512-frame blocks, with the heap allocations made while rendering (which must be 0).

#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "VosselProcessor.h"

namespace {

void BM_VosselProcessor(benchmark::State& state) {
    const uint32_t block = uint32_t(state.range(0));
    VosselProcessor::setTGEnabled();
    VosselProcessor processor;
    velmar::pelk::RingBuffer<velmar::pelk::ValueChange<float>> ring(128);
    std::vector<velmar::pelk::MidiMessage> midi;
    ring.push({int(Vossel::kDetuneType), 1.0f, 0, 0});
    ring.push({int(Vossel::kMasterVolume), 0.25f, 0, 0});
    for (uint8_t key : {48, 52, 55, 60, 64, 67, 72, 76})
        midi.emplace_back(0x90, key, 100, 0);
    std::vector<float> left(block), right(block);
    float* outs[2] = {left.data(), right.data()};
    velmar::pelk::ProcessDataStructure<float> data;
    data.outputs = outs;
    data.frames = block;
    data.parameterChanges = &ring;
    data.midiInEvents = &midi;
    processor.process2(data);
    midi.clear();
    const long before = long(benchAllocations());
    int64_t blocks = 0;
    for (auto _ : state) {
        processor.process2(data);
        benchmark::DoNotOptimize(left[0]);
        ++blocks;
    }
    state.counters["allocations"] = double(long(benchAllocations()) - before);
    state.counters["realtime_factor"] = benchmark::Counter(double(blocks) * block / VosselProcessor::kSampleRate,
                                                           benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_VosselProcessor)->Arg(64)->Arg(128)->Arg(512)->Unit(benchmark::kMicrosecond);
