// Real-time factor of the Saltrim engine framework (tone generator, both effect slots and
// the output stage) at 44.1 kHz in 512-frame blocks with 16 and 128 sustained voices, and
// the heap allocations made while rendering (which must be 0); and its cost in silence.

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

#include "engine/SR4Vst.h"

namespace {

constexpr int kFrames = 512;
constexpr float kRate = 44100.0f;

long long benchHost(AEffect*, int opcode, int, long long, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

// range(0): sustained voices; range(1): 1 with cross-modulation and sync on all four oscillators.
void BM_SR4Core(benchmark::State& state) {
    const int voices = int(state.range(0));
    AEffect* effect = CreateSR4Instance(&benchHost);
    std::unique_ptr<SR4::CSR4Vst> instrument(
        static_cast<SR4::CSR4Vst*>(static_cast<AudioEffect*>(effect->object)));
    instrument->setSampleRate(kRate);
    instrument->setBlockSize(kFrames);
    instrument->resume();
    instrument->SetProgParameter(0, kTotalVoices, voices, false);
    instrument->SetProgParameter(0, 25, 600, false); // some resonance
    if (state.range(1)) {
        instrument->SetProgParameter(0, kVcoModulation, 1, false);
        instrument->SetProgParameter(0, kVcoModType, 1, false);
        instrument->SetProgParameter(0, kXModIntensity, 300, false);
    }
    std::vector<float> left(kFrames), right(kFrames);
    float* out[2] = {left.data(), right.data()};
    instrument->processReplacing(nullptr, out, kFrames);
    for (int v = 0; v < voices; ++v)
        instrument->MidiProc(0x90, uint8_t(v % 128), 100, 0);
    for (int i = 0; i < 20; ++i)
        instrument->processReplacing(nullptr, out, kFrames);
    const long before = benchAllocations();
    for (auto _ : state) {
        instrument->processReplacing(nullptr, out, kFrames);
        benchmark::DoNotOptimize(left.data());
    }
    state.counters["allocations"] = double(benchAllocations() - before);
    state.counters["voices"] = double(instrument->TG()->AllocatedCount());
    // Seconds of audio per second of processing.
    state.counters["realtime_factor"] =
        benchmark::Counter(double(kFrames) / kRate, benchmark::Counter::kIsIterationInvariantRate);
}

// Nothing playing: the engine as loaded, rendering silence.
void BM_SR4CoreSilent(benchmark::State& state) {
    AEffect* effect = CreateSR4Instance(&benchHost);
    std::unique_ptr<SR4::CSR4Vst> instrument(
        static_cast<SR4::CSR4Vst*>(static_cast<AudioEffect*>(effect->object)));
    instrument->setSampleRate(kRate);
    instrument->setBlockSize(kFrames);
    instrument->resume();
    std::vector<float> left(kFrames), right(kFrames);
    float* out[2] = {left.data(), right.data()};
    for (int i = 0; i < 20; ++i)
        instrument->processReplacing(nullptr, out, kFrames);
    timespec start{}, end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    for (auto _ : state) {
        instrument->processReplacing(nullptr, out, kFrames);
        benchmark::DoNotOptimize(left.data());
    }
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    // Milliseconds of CPU per second of audio.
    const double cpu = double(end.tv_sec - start.tv_sec) + 1e-9 * double(end.tv_nsec - start.tv_nsec);
    state.counters["ms_per_second"] = 1000.0 * cpu / (double(state.iterations()) * kFrames / kRate);
}

} // namespace

BENCHMARK(BM_SR4CoreSilent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SR4Core)
    ->Args({16, 0})
    ->Args({128, 0})
    ->Args({16, 1})
    ->Args({128, 1})
    ->Unit(benchmark::kMicrosecond);
