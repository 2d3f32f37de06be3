// The timed loop the sample players' benchmarks share: the engine renders 512-frame
// blocks at 44.1 kHz, the notes from 36 up to `lastNote` are struck on the blocks
// `strikes(block, blocksPerSecond)` picks, and the real-time factor is reported with the
// worst block's time (a block that takes longer than its 11.6 ms is heard as a drop-out,
// whatever the average).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "AllocationCounter.h"
#include "plugin/MidiMessage.h"
#include "plugin/ProcessDataStructure.h"

namespace pad_bench {

constexpr uint32_t kBlock = 512;
constexpr float kRate = 44100.0f;

template <class Engine, class Strikes>
void renderBlocks(benchmark::State& state, Engine& engine, uint8_t lastNote, Strikes strikes) {
    std::vector<float> left(kBlock), right(kBlock);
    float* outputs[2] = {left.data(), right.data()};
    std::vector<velmar::pelk::MidiMessage> notes, none;
    for (uint8_t n = 36; n <= lastNote; ++n)
        notes.emplace_back(uint8_t(0x90), n, uint8_t(100), 0);
    notes.reserve(64);
    none.reserve(64);
    velmar::pelk::ProcessDataStructure<float> data;
    data.outputs = outputs;
    data.frames = kBlock;
    const uint32_t blocksPerSecond = uint32_t(kRate) / kBlock;
    uint64_t block = 0;
    double worst = 0.0;
    // Counted from inside the loop: starting the loop allocates in the framework.
    uint64_t allocations = 0;
    for (auto _ : state) {
        if (block == 0)
            allocations = benchAllocations();
        data.midiInEvents = strikes(block, blocksPerSecond) ? &notes : &none;
        const auto start = std::chrono::steady_clock::now();
        engine.process(data);
        worst = std::max(
            worst,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(left.data());
        ++block;
    }
    // Heap allocations while rendering (the first blocks included); 0 is the goal.
    const uint64_t rendering = benchAllocations() - allocations;
    state.counters["worst_block_ms"] = worst;
    state.counters["render_allocations"] = double(rendering);
    state.SetItemsProcessed(int64_t(state.iterations()) * kBlock);
    // Seconds of audio per second of computing.
    state.counters["realtime_factor"] =
        benchmark::Counter(double(state.iterations()) * kBlock / kRate, benchmark::Counter::kIsRate);
}

} // namespace pad_bench
