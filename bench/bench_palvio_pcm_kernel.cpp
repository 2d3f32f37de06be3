// The one-pass plain kernels of the Palvio tone generator on 16 full voice groups, two of
// their four oscillators heard and two at level 0 (as Dallow's programs leave them on the
// XY pad), playing saws or looped PCM, or PCM with all four at level 0 (the positions
// alone): what the oscillators cost beside the filter, for the four-lane (vector type 3)
// and the AVX2 pair kernels (4), sample by sample and (AVX2) in runs of 64 samples as the
// tone generator renders them between control updates (unheard PCM moved ahead over each
// run, the groups two pairs at a time).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "PalvioAUv3/PalvioKernels.h"

using velmar::sorvik::plugin::palvio::PalvioKernels;
using velmar::sorvik::plugin::palvio::PalvioTG;

namespace {

constexpr int kGroups = 16;
constexpr int kSamples = 64;
constexpr int kFrames = 65536;

// range(0): 0 saws, 1 PCM, 2 PCM unheard; range(1): vector type (3 four lanes, 4 AVX2 pairs);
// range(2): 1 for runs of kSamples (AVX2 only).
void BM_PalvioOnePassKernel(benchmark::State& state) {
    const int kind = int(state.range(0));
    const int waveform = kind == 0 ? 1 : PalvioKernels::kWavePCM;
    const int vectorType = int(state.range(1));
    const bool runs = state.range(2) != 0;
    if (vectorType == 4 && !__builtin_cpu_supports("avx2")) {
        state.SkipWithError("no AVX2");
        return;
    }
    std::vector<int16_t> pcm(kFrames);
    for (int i = 0; i < kFrames; ++i)
        pcm[size_t(i)] = int16_t(20000.0 * std::sin(double(i) * 0.031));
    PalvioTG::KERNEL_CONTEXT ctx;
    ctx.filterType = 1;
    for (int k = 0; k < 4; ++k) {
        ctx.waveform[k] = waveform;
        ctx.pcm[k] = pcm.data();
        ctx.pcmFrames[k] = kFrames;
    }
    auto groups = std::make_unique<PalvioTG::VOICE_PARAM[]>(kGroups);
    PalvioTG::VOICE_PARAM* pointers[kGroups];
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto hold = [](PalvioTG::Ramp& ramp, float value) {
        for (int lane = 0; lane < 4; ++lane)
            ramp.value[lane] = ramp.target[lane] = value;
    };
    for (int gi = 0; gi < kGroups; ++gi) {
        PalvioTG::VOICE_PARAM& g = groups[gi];
        pointers[gi] = &g;
        g.activeMask = 15;
        g.settledRamps = (1u << 10) - 1;
        for (int k = 0; k < 4; ++k) {
            hold(g.vcoLevel[k], k % 2 == 0 && kind != 2 ? 0.5f : 0.0f);
            for (int lane = 0; lane < 4; ++lane) {
                g.vcoIncrement[k][lane] = int32_t(1.0e7f + 4.0e7f * unit(rng));
                g.vcoEdge[k][lane] = 1.0f;
                g.pcmPosition[k][lane] = int64_t(1000 + 40000 * unit(rng)) * 8192;
                g.pcmStep[k][lane] = g.pcmLoopStep[k][lane] = int32_t(4096 + 12288 * unit(rng));
                g.pcmLoopStart[k][lane] = 1000;
                g.pcmEnd[k][lane] = kFrames - 100;
            }
        }
        hold(g.cutoff, 0.3f);
        hold(g.resonance, 0.3f);
        hold(g.filterDrive, 1.0f);
        hold(g.gainLeft, 0.5f);
        hold(g.gainRight, 0.5f);
        hold(g.noiseLevel, 1e-5f);
        for (int lane = 0; lane < 4; ++lane) {
            g.mixGain[lane] = 1.0f;
            g.noiseState[lane] = 12345u + uint32_t(gi * 4 + lane);
        }
    }
    const PalvioKernels::VoiceKernel kernel = PalvioKernels::OnePassKernelFor(vectorType);
    float left[kSamples] = {}, right[kSamples] = {};
    for (auto _ : state) {
        if (runs) {
            const bool ahead = PalvioKernels::MovePcmAhead(ctx, kGroups, pointers, kSamples);
            PalvioKernels::PairedGroupsRun(ctx, kGroups, pointers, kSamples, left, right);
            if (ahead)
                PalvioKernels::ClearPcmAhead(kGroups, pointers);
        } else {
            for (int i = 0; i < kSamples; ++i)
                kernel(ctx, kGroups, pointers, &left[i], &right[i]);
        }
        benchmark::DoNotOptimize(left);
        benchmark::DoNotOptimize(right);
    }
    state.counters["ns_per_group_sample"] =
        benchmark::Counter(double(kGroups * kSamples) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_PalvioOnePassKernel)
    ->ArgNames({"oscillators", "vector", "runs"})
    ->ArgsProduct({{0, 1, 2}, {3, 4}, {0}})
    ->ArgsProduct({{0, 1, 2}, {4}, {1}});
