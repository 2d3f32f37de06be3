// The timed loop the sample players' benchmarks share: the engine renders 512-frame
// blocks at 44.1 kHz (or blocks of another size), the notes from 36 up to `lastNote` (or
// notes of the caller's) are struck on the blocks `strikes(block, blocksPerSecond)` picks,
// and the real-time factor is reported with the worst block's time (a block that takes
// longer than its duration is heard as a drop-out, whatever the average), in wall-clock time
// and in the thread's CPU time (which a shared machine's preemptions leave out).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <vector>

#include "AllocationCounter.h"
#include "plugin/MidiMessage.h"
#include "plugin/ProcessDataStructure.h"

namespace pad_bench {

inline double threadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return 1e3 * double(t.tv_sec) + 1e-6 * double(t.tv_nsec);
}

constexpr uint32_t kBlock = 512;
constexpr float kRate = 44100.0f;

// The same with the notes `notes` (note-ons, struck together) and blocks of `frames`.
template <class Engine, class Strikes>
void renderBlocks(benchmark::State& state, Engine& engine,
                  const std::vector<velmar::pelk::MidiMessage>& notes, Strikes strikes, uint32_t frames) {
    std::vector<float> left(frames), right(frames);
    float* outputs[2] = {left.data(), right.data()};
    // Handed over as a copy each time: an engine may take messages out of the block's list.
    std::vector<velmar::pelk::MidiMessage> struck, none;
    struck.reserve(notes.size() + 64);
    none.reserve(64);
    velmar::pelk::ProcessDataStructure<float> data;
    data.outputs = outputs;
    data.frames = frames;
    const uint32_t blocksPerSecond = uint32_t(kRate) / frames;
    uint64_t block = 0;
    double worst = 0.0, worstCpu = 0.0;
    // Counted from inside the loop: starting the loop allocates in the framework.
    uint64_t allocations = 0;
    for (auto _ : state) {
        if (block == 0)
            allocations = benchThreadAllocations();
        const bool strike = strikes(block, blocksPerSecond);
        if (strike)
            struck.assign(notes.begin(), notes.end());
        none.clear();
        data.midiInEvents = strike ? &struck : &none;
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadMilliseconds();
        engine.process(data);
        worstCpu = std::max(worstCpu, threadMilliseconds() - cpuStart);
        worst = std::max(
            worst,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(left.data());
        ++block;
    }
    // Heap allocations of the rendering thread (the first blocks included); 0 is the goal.
    // An engine's other threads may allocate meanwhile (a loader making work memory).
    const uint64_t rendering = benchThreadAllocations() - allocations;
    state.counters["worst_block_ms"] = worst;
    state.counters["worst_block_cpu_ms"] = worstCpu;
    state.counters["render_allocations"] = double(rendering);
    state.SetItemsProcessed(int64_t(state.iterations()) * frames);
    // Seconds of audio per second of computing.
    state.counters["realtime_factor"] =
        benchmark::Counter(double(state.iterations()) * frames / kRate, benchmark::Counter::kIsRate);
}

template <class Engine, class Strikes>
void renderBlocks(benchmark::State& state, Engine& engine, uint8_t lastNote, Strikes strikes) {
    std::vector<velmar::pelk::MidiMessage> notes;
    for (uint8_t n = 36; n <= lastNote; ++n)
        notes.emplace_back(uint8_t(0x90), n, uint8_t(100), 0);
    renderBlocks(state, engine, notes, strikes, kBlock);
}

} // namespace pad_bench
