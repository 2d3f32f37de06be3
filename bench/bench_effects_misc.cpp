// Cost per stereo frame of the grain shifter, talking modulator, phaser,
// tremolo, auto-pan, ring modulator, distortion, drive, valve drive and
// decimator slot effects, on 512-frame blocks of a busy signal.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "effects/CadrixFxDecimator.h"
#include "effects/CadrixFxGrainShifter.h"
#include "effects/CadrixFxMemoryManager.h"
#include "effects/CadrixFxTalkingModulator.h"
#include "effects/CadrixFxVellox.h"
#include "effects/EffectAdapter.h"
#include "effects/Q52600Autopan.h"
#include "effects/Q52600Distortion.h"
#include "effects/Q52600Drive.h"
#include "effects/Q52600Phaser.h"
#include "effects/Q52600Tremolo.h"
#include "effects/Ringmod.h"

namespace {

using namespace velmar::sorvik::plugin::cadrix::effects;

// Processed per call and per benchmark iteration, so one iteration is a single effect call on 512
// stereo frames.
constexpr uint32_t kFrames = 512;

// Every benchmark here ends in this function. The edits and tempo are applied once before the
// loop, so the timed part holds no parameter changes.
void runEffect(benchmark::State& state, CadrixFx& fx) {
    fx.Resume();
    fx.Reset();
    fx.SetParameter(2, 90);
    fx.SetParameter(3, 100);
    fx.SetTempo(1200);
    std::vector<int16_t> source(kFrames), left(kFrames), right(kFrames);
    // The two sines peak at 20000 + 4000 = 24000, which stays inside the int16_t range.
    for (uint32_t i = 0; i < kFrames; ++i)
        source[i] = static_cast<int16_t>(20000 * std::sin(0.05 * i) + 4000 * std::sin(1.3 * i));
    int16_t* io[] = {left.data(), right.data()};
    for (auto _ : state) {
        // Process overwrites its input, so both channels are refilled each time; otherwise the
        // effect would be fed its own output. The copy is timed along with the effect.
        left = source;
        right = source;
        fx.Process(io, kFrames);
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

template <class Fx> void BM_Effect(benchmark::State& state) {
    Fx fx;
    runEffect(state, fx);
}

void BM_GrainShifter(benchmark::State& state) {
    // Declared before fx, so it is destroyed after the effect registered with it. Registration
    // comes before runEffect calls Resume and Reset.
    CadrixFxMemoryManager memory;
    CadrixFxGrainShifter fx;
    memory.addMemoryUser(&fx);
    runEffect(state, fx);
}

BENCHMARK(BM_GrainShifter);
// Name replaces the template spelling in reports and in benchmark filters.
BENCHMARK(BM_Effect<CadrixFxTalkingModulator>)->Name("BM_TalkingModulator");
BENCHMARK(BM_Effect<EffectAdapter<Q52600Phaser>>)->Name("BM_Phaser");
BENCHMARK(BM_Effect<EffectAdapter<Q52600Tremolo>>)->Name("BM_Tremolo");
BENCHMARK(BM_Effect<EffectAdapter<Q52600Autopan>>)->Name("BM_AutoPan");
BENCHMARK(BM_Effect<EffectAdapter<Ringmod>>)->Name("BM_RingMod");
BENCHMARK(BM_Effect<EffectAdapter<Q52600Distortion>>)->Name("BM_Distortion");
BENCHMARK(BM_Effect<EffectAdapter<Q52600Drive>>)->Name("BM_Drive");
BENCHMARK(BM_Effect<CadrixFxVellox>)->Name("BM_VelloxDrive");
BENCHMARK(BM_Effect<EffectAdapter<CadrixFxDecimator>>)->Name("BM_Decimator");

} // namespace
