// Real-time factor of the Vossel processor at 44.1 kHz with all eight channels sounding,
// detune level 2 (three oscillators a channel) and 8x oversampling, in 64-, 128- and
// 512-frame blocks, with the heap allocations made while rendering (which must be 0).

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "VosselProcessor.h"
#include "plugin/tests/PluginTestFixtures.h"

namespace {

void BM_VosselProcessor(benchmark::State& state) {
    const uint32_t frames = uint32_t(state.range(0));
    VosselProcessor::setTGEnabled();
    VosselProcessor processor;
    plugin_test::Block block(frames);
    block.changes.push({int(Vossel::kDetuneType), 1.0f, 0, 0});
    block.changes.push({int(Vossel::kMasterVolume), 0.25f, 0, 0});
    for (uint8_t key : {48, 52, 55, 60, 64, 67, 72, 76})
        block.midiIn.emplace_back(0x90, key, 100, 0);
    processor.process2(block.data);
    block.midiIn.clear();
    const long before = long(benchAllocations());
    int64_t blocks = 0;
    for (auto _ : state) {
        processor.process2(block.data);
        benchmark::DoNotOptimize(block.left[0]);
        ++blocks;
    }
    state.counters["allocations"] = double(long(benchAllocations()) - before);
    state.counters["realtime_factor"] = benchmark::Counter(
        double(blocks) * frames / VosselProcessor::kSampleRate, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_VosselProcessor)->Arg(64)->Arg(128)->Arg(512)->Unit(benchmark::kMicrosecond);
