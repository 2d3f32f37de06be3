// Real-time factor of the Palvio tone generator at 44.1 kHz in 512-frame blocks with
// sustained voices in stacks of 16 unison voices, for each oscillator kernel (the PCM
// kernel playing a synthesized multisound) and filter type, and the heap allocations
// made while rendering (which must be 0).

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

#include "MultiSoundGenerator.h"
#include "PalvioAUv3/PalvioKernels.h"
#include "PalvioAUv3/PalvioTG.h"
#include "foundation/Bundle.h"

using velmar::sorvik::plugin::palvio::PalvioKernels;
using velmar::sorvik::plugin::palvio::PalvioTG;

namespace {

// The tone generator reads the main bundle's multisounds once, when the first one is
// made, so the synthesized bank is written and made the main bundle before any benchmark.
const bool gMultisounds = [] {
    const std::filesystem::path bundle = std::filesystem::temp_directory_path() / "sorvik-bench-palvio-tg";
    std::filesystem::create_directories(bundle / "Resources");
    velmar::sorvik::plugin::multisound::MultiSoundWriter writer;
    if (!velmar::sorvik::tools::MultiSoundGenerator::generate(writer) ||
        !writer.writeTo((bundle / "Resources").string(), "Palvio"))
        return false;
    fnd::Bundle::setMain(bundle.string());
    return true;
}();

constexpr int kFrames = 512;
constexpr int kPcmKernel = 9;
constexpr double kRate = 44100.0;

// range(0): voices, range(1): oscillator kernel (0 plain, 1 x-mod, 2 sync & x-mod, 3 sync, 8 VPM,
// 9 PCM),
// range(2): filter type 0..5.
void BM_PalvioTG(benchmark::State& state) {
    const int voices = int(state.range(0));
    const int kernel = int(state.range(1));
    const int filter = int(state.range(2));
    auto tg = std::make_unique<PalvioTG>();
    if (kernel == kPcmKernel && (!gMultisounds || tg->GetMultiSoundCount() < 2)) {
        state.SkipWithError("no multisounds");
        return;
    }
    tg->SetGlobalParameter(0, 0.5f, false);
    tg->SetProgParameter(105, 0.5f, false); // pitch bend centred
    tg->SetProgParameter(55, 2.0f / 24.0f, false);
    tg->SetProgParameter(88, float(voices - 1) / 127.0f, false);
    tg->SetProgParameter(89, 1.0f, false); // unison 16 (limited to the total)
    for (int k = 0; k < 4; ++k)
        tg->SetProgParameter(1 + 4 * k, 1.0f / 4.0f, false); // saw
    tg->SetProgParameter(24, 0.6f, false);
    tg->SetProgParameter(25, 0.5f, false);
    tg->SetProgParameter(101, float(filter) / 5.0f, false);
    if (kernel == kPcmKernel) {
        // Every oscillator plays the "Saw" multisound.
        for (int k = 0; k < 4; ++k) {
            tg->SetProgParameter(1 + 4 * k, 1.0f, false);
            tg->SetProgParameter(97 + k, 1.0f / float(tg->GetMultiSoundCount() - 1), false);
        }
    } else if (kernel != 0) {
        static constexpr int kType[9][2] = {{0, 0}, {0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {3, 0}};
        tg->SetProgParameter(36, 1.0f, false);
        tg->SetProgParameter(37, float(kType[kernel][0]) / 3.0f, false);
        tg->SetProgParameter(38, float(kType[kernel][1]), false);
        tg->SetProgParameter(39, 0.5f, false);
    }
    std::vector<float> left(kFrames), right(kFrames);
    float* outs[2] = {left.data(), right.data()};
    tg->ProcessReplacing(nullptr, outs, kFrames);
    const int notes = voices >= 16 ? voices / 16 : 1;
    for (int n = 0; n < notes; ++n)
        tg->NoteOn(48 + 3 * n, 100);
    tg->ProcessReplacing(nullptr, outs, kFrames);

    const long before = benchAllocations();
    long blocks = 0;
    for (auto _ : state) {
        tg->ProcessReplacing(nullptr, outs, kFrames);
        benchmark::DoNotOptimize(left.data());
        ++blocks;
    }
    const long allocations = benchAllocations() - before;
    const double audioSeconds = double(blocks) * kFrames / kRate;
    state.counters["realtime_factor"] =
        benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate); // audio seconds per CPU second
    state.counters["allocs_per_block"] = blocks > 0 ? double(allocations) / double(blocks) : 0.0;
    state.counters["voices_sounding"] = double(tg->PlayingVoices().count());
}

void Arguments(benchmark::internal::Benchmark* b) {
    for (int voices : {1, 8, 32, 128})
        for (int kernel : {0, 1, 2, 3, 8, kPcmKernel})
            for (int filter = 0; filter < 6; ++filter)
                b->Args({voices, kernel, filter});
}

} // namespace

BENCHMARK(BM_PalvioTG)->Apply(Arguments)->Unit(benchmark::kMicrosecond);

namespace {

// The kernels' run over 64 samples of a group with one lane sounding (two saws, every ramp
// settled, as a held note's are between control updates), per filter type: what a lone
// voice costs besides its control updates. Its filter's recursion bounds it.
void BM_PalvioLoneLaneRun(benchmark::State& state) {
    auto group = std::make_unique<PalvioKernels::Group>();
    PalvioKernels::Group& g = *group;
    PalvioKernels::Context ctx;
    ctx.filterType = int(state.range(0));
    g.activeMask = 1;
    for (int k = 0; k < 4; ++k) {
        ctx.waveform[k] = 1;
        g.vcoIncrement[k][0] = 20000000 + 1000 * k;
        g.vcoEdge[k][0] = 1.0f;
    }
    auto hold = [](PalvioTG::Ramp& ramp, float value) {
        for (int lane = 0; lane < 4; ++lane)
            ramp.value[lane] = ramp.target[lane] = value;
    };
    hold(g.vcoLevel[0], 0.5f);
    hold(g.vcoLevel[1], 0.5f);
    hold(g.cutoff, 0.3f);
    hold(g.resonance, 0.5f);
    hold(g.filterDrive, 1.0f);
    hold(g.gainLeft, 0.5f);
    hold(g.gainRight, 0.5f);
    hold(g.noiseLevel, 1e-5f);
    for (int lane = 0; lane < 4; ++lane) {
        g.mixGain[lane] = 1.0f;
        g.noiseState[lane] = 12345u + uint32_t(lane);
    }
    g.settledRamps = (1u << 10) - 1;
    float left[64], right[64];
    for (auto _ : state) {
        PalvioKernels::LoneGroupRun(ctx, g, 64, left, right);
        benchmark::DoNotOptimize(left[0]);
    }
    state.counters["ns_per_sample"] = benchmark::Counter(
        64.0 * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_PalvioLoneLaneRun)->ArgName("filter")->DenseRange(0, 5);
