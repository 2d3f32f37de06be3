// Real-time factor of the whole wave-sequence instrument (the processor over the engine,
// the multi-effect rack and the guitar effect board) at 16, 32 and 64 sounding voices:
// four-oscillator patches whose oscillators play looping multi-step sequences over the
// fixture bank's waves, both rack effects and the board's amp, chorus, delay and reverb on,
// in 512-frame host blocks at 44.1 kHz.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>
#include <vector>

#include "AllocationCounter.h"
#include "BrenikTGFixtures.h"
#include "SorvikBrenikWrapper.h"
#include "host/BrenikHost.h"
#include "plugin/RingBuffer.h"

namespace {

using namespace brenik_tg_fixtures;
using velmar::brenik::SorvikBrenikWrapper;

constexpr int kBlock = 512;

void BM_BrenikInstrument(benchmark::State& state) {
    const int voices = int(state.range(0));
    LoadFixtureBank();
    SorvikBrenikWrapper::ActivateDsp();
    SorvikBrenikWrapper wrapper;
    BrenikHost& host = wrapper.core()->Host();
    auto perf = MakePerformance(2, {{32, 6, 4}, {33, 6, 4}, {34, 6, 4}, {35, 6, 4}});
    perf->Patch[0].OscFlags = 0xFF;
    for (INDIV_BRENIK& osc : perf->Patch[0].Osc) {
        osc.WaveBank = 10;
        tagmvblockbrenik& seq = osc.WaveSeq;
        seq.Steps[1].LoopLink.set(0xFFFE);
        seq.Steps[4].LoopLink.set(1);
        seq.Header.LoopStart = 0, seq.Header.LoopEnd = 3, seq.Header.LoopDirRepeats = 127;
    }
    // Both rack slots play an effect into the outputs.
    perf->FxBlock[0] = 5;
    perf->FxBlock[1] = 12;
    perf->FxBlock[2] = 0xFF;
    if (!host.StorePerformance(0, 0, *perf)) {
        state.SkipWithError("the bench performance was refused");
        return;
    }
    host.Commit();

    velmar::pelk::RingBuffer<velmar::pelk::ValueChange<float>> changes(128);
    std::vector<velmar::pelk::MidiMessage> midi;
    std::vector<float> left(kBlock), right(kBlock);
    float* outs[2] = {left.data(), right.data()};
    velmar::pelk::ProcessDataStructure<float> data;
    data.outputs = outs;
    data.parameterChanges = &changes;
    data.midiInEvents = &midi;
    data.renderingOffline = true;
    // Pattern 0, amp type 7 with gain, chorus, delay and reverb on.
    const std::pair<int, float> settings[] = {{0, 0.0f},  {8, 7.0f / 20}, {72, 6.0f / 26}, {73, 10.0f / 19}, {9, 0.6f},
                                              {29, 1.0f}, {36, 1.0f},     {47, 1.0f},      {6, 0.8f}};
    for (const auto& [index, value] : settings)
        changes.push({index, value, 0, 0});
    data.frames = 0;
    wrapper.process2(data);
    // The voice count changes at the start of the next rendered block (which drops the MIDI
    // queued for it), so one block renders before the notes.
    host.SetVoiceNum(64);
    data.frames = kBlock;
    wrapper.process2(data);
    for (int k = 0; k < voices / 4; ++k) {
        const uint8_t on[3] = {0x90, uint8_t(48 + k), 100};
        midi.emplace_back(on, 3, 0);
    }
    data.frames = kBlock;
    for (int k = 0; k < 16; ++k) {
        wrapper.process2(data);
        midi.clear();
    }
    data.renderingOffline = false;

    double worst = 0.0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = benchAllocations();
        const auto start = std::chrono::steady_clock::now();
        wrapper.process2(data);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += benchAllocations() - before;
        worst = std::max(worst, seconds);
        benchmark::DoNotOptimize(left[0]);
    }
    const double frames = double(state.iterations()) * kBlock;
    state.counters["realtime_factor"] = benchmark::Counter(frames / 44100.0, benchmark::Counter::kIsRate);
    state.counters["worst_block_rtf"] = worst > 0.0 ? (kBlock / 44100.0) / worst : 0.0;
    state.counters["voices"] = host.getNumberOfCurrentVoices(0);
    state.counters["allocs_per_block"] = double(allocations) / double(std::max<int64_t>(state.iterations(), 1));
}

} // namespace

BENCHMARK(BM_BrenikInstrument)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);
