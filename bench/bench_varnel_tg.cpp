// Real-time factor of the Varnel tone generator at 44.1 kHz in 512-frame blocks with
// sustained notes (16 voices: one unison stack of 16; 128 voices: eight stacks; or one voice
// per note, each note a semitone above the last, so every voice reads its own table rows),
// for the table oscillators with and without sync and each filter type; and the time to
// build one sample rate's wavetables and filter tables.

#include <benchmark/benchmark.h>

#include <vector>

#include "VarnelAUv3/VASmoothPitchTG.h"

using velmar::quenrel::VarnelRateTables;
using velmar::quenrel::VASmoothPitchTG;

namespace {

constexpr int kFrames = 512;
constexpr double kRate = 44100.0;

float steps(int value, int count, int from = 0) { return float(value - from) / float(count - 1); }

// range(0): voices, range(1): oscillator mode (0 free, 6 sync single, 8 VPM), range(2): filter,
// range(3): 1 for one voice per note (notes 30 and up), 0 for unison stacks of 16.
void BM_VarnelTG(benchmark::State& state)
{
    const int voices = int(state.range(0));
    const bool spread = state.range(3) != 0;
    VASmoothPitchTG tg;
    for (int i = 0; i < VASmoothPitchTG::kProgParams; ++i)
        tg.SetProgParameter(i, 0.0f, true);
    tg.SetProgParameter(88, steps(voices, 128, 1));
    if (!spread)
        tg.SetProgParameter(89, 1.0f); // 16 voices per note
    tg.SetProgParameter(24, 0.7f);
    tg.SetProgParameter(101, steps(int(state.range(2)), 6));
    if (state.range(1) == 6 || state.range(1) == 8) {
        tg.SetProgParameter(36, 1.0f);
        tg.SetProgParameter(37, steps(state.range(1) == 6 ? 2 : 3, 4));
        tg.SetProgParameter(38, state.range(1) == 6 ? 1.0f : 0.0f);
        tg.SetProgParameter(7, 0.5f); // VCO 2 level: the VPM modulator's depth
    }
    tg.Resume();
    std::vector<float> left(kFrames), right(kFrames);
    float* out[2] = {left.data(), right.data()};
    if (spread)
        for (int k = 0; k < voices; ++k)
            tg.MidiEvents(0x90, uint8_t(30 + k), 100, 0);
    else
        for (int k = 0; k < voices / 16; ++k)
            tg.MidiEvents(0x90, uint8_t(48 + 3 * k), 100, 0);
    for (int i = 0; i < 20; ++i)
        tg.ProcessReplacing(nullptr, out, kFrames);
    for (auto _ : state) {
        tg.ProcessReplacing(nullptr, out, kFrames);
        tg.PostProcessReplacing(out, out, kFrames);
        benchmark::DoNotOptimize(left.data());
    }
    state.counters["realtime_x"] = benchmark::Counter(double(kFrames) / kRate * double(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VarnelTG)
    ->ArgNames({"voices", "mode", "vcf", "spread"})
    ->Args({16, 0, 0, 0})
    ->Args({128, 0, 0, 0})
    ->Args({128, 6, 0, 0})
    ->Args({128, 0, 1, 0})
    ->Args({128, 0, 4, 0})
    ->Args({128, 0, 5, 0})
    ->Args({64, 0, 0, 1})
    ->Args({64, 0, 5, 1})
    ->Args({64, 8, 5, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_VarnelTableBuild(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(VarnelRateTables::Build(48000.0));
}
BENCHMARK(BM_VarnelTableBuild)->Unit(benchmark::kMillisecond);

} // namespace
