// Real-time factor of the Wenlo instrument (tone generator with its VPM pairs, limiter,
// both effect slots on, output stage) at 44.1 kHz with 16 and 128 sustained voices, in
// 256- and 2,048-frame blocks, and the heap allocations made while rendering (which must
// be 0).

#include "FamilyInstrumentBench.h"

#include "WenloAUv3/WenloVst.h"

using velmar::sorvik::plugin::wenlo::WenloVst;

namespace {

// The Init sound of the extension: one VPM pair (sine on sine at harmonic 1) playing.
void BM_WenloInstrument(benchmark::State& state) {
    auto vst = benchfamily::runInstrument<WenloVst>(state, [](WenloVst& v) {
        v.setParameter(36, 1.0f);         // VCO Modulation
        v.setParameter(37, 1.0f);         // VPM
        v.setParameter(1, 1.0f);          // sine carrier
        v.setParameter(5, 1.0f);          // sine modulator
        v.setParameter(6, 25.0f / 48.0f); // harmonic 1
        v.setParameter(7, 0.2f);          // depth
    });
    state.counters["voices_sounding"] = double(vst->TG().PlayingVoices().count());
}

} // namespace

BENCHMARK(BM_WenloInstrument)->Apply(benchfamily::familyArgs);
