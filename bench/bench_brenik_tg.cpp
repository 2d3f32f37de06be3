// Real-time factor of the wave-sequence tone generator per 32-frame sub-block at 16, 32 and
// 64 sounding voices: four-oscillator patches whose oscillators play looping multi-step
// sequences with cross-fades over the fixture bank's waves, at 44.1 kHz.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <chrono>

#include "BrenikTGFixtures.h"

namespace {

using namespace brenik_tg_fixtures;

void BM_BrenikTGFourOscillatorSequences(benchmark::State& state) {
    const int voices = int(state.range(0));
    LoadFixtureBank();
    auto perf = MakePerformance(2, {{32, 6, 4}, {33, 6, 4}, {34, 6, 4}, {35, 6, 4}});
    for (INDIV_BRENIK& osc : perf->Patch[0].Osc) {
        tagmvblockbrenik& seq = osc.WaveSeq;
        seq.Steps[1].LoopLink.set(0xFFFE);
        seq.Steps[4].LoopLink.set(1);
        seq.Header.LoopStart = 0, seq.Header.LoopEnd = 3, seq.Header.LoopDirRepeats = 127;
        osc.FilterExciter = 0x80 | 40; // the resonant filter
        osc.FilterCutoff = 70;
    }
    BrenikTG tg;
    tg.SetDataPtr(perf.get());
    tg.SetVoiceNumImmediately(64);
    PinFixtureWaves(tg);
    for (int k = 0; k < voices / 4; ++k) tg.MidiEvents(0x90, uint8_t(48 + k), 100, 0, 0);
    Render(tg, 4096);

    float bus[4][32];
    float* outs[4] = {bus[0], bus[1], bus[2], bus[3]};
    double worst = 0.0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = benchAllocations();
        const auto start = std::chrono::steady_clock::now();
        tg.ProcessReplacing(nullptr, outs, 32);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += benchAllocations() - before;
        worst = std::max(worst, seconds);
        benchmark::DoNotOptimize(bus[0][0]);
    }
    const double frames = double(state.iterations()) * 32.0;
    state.counters["realtime_factor"] = benchmark::Counter(frames / 44100.0, benchmark::Counter::kIsRate);
    state.counters["worst_block_rtf"] = worst > 0.0 ? (32.0 / 44100.0) / worst : 0.0;
    state.counters["voices"] = tg.numberOfVoices(0);
    state.counters["allocs_per_block"] = double(allocations) / double(std::max<int64_t>(state.iterations(), 1));
}

} // namespace

BENCHMARK(BM_BrenikTGFourOscillatorSequences)->Arg(16)->Arg(32)->Arg(64);
