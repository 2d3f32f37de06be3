// Real-time factor of the Jaspin instrument (tone generator with its sync kernels, limiter,
// both effect slots on, output stage) at 44.1 kHz with 16 and 128 sustained voices, in
// 256- and 2,048-frame blocks, and the heap allocations made while rendering (which must
// be 0). Its effect slots are the skeleton's: type and switch at 109/110 and 113/114.

#include "FamilyInstrumentBench.h"

#include "JaspinAUv3/JaspinVst.h"

using velmar::sorvik::plugin::jaspin::JaspinVst;

namespace {

// range(0): voices; range(1): frames per block; range(2): VCF Type.
void BM_JaspinInstrument(benchmark::State& state) {
    const int voices = int(state.range(0));
    const int block = int(state.range(1));
    auto vst = std::make_unique<JaspinVst>(nullptr);
    vst->setParameter(88, float(voices - 1) / 127.0f); // Total Voices
    vst->setParameter(101, float(state.range(2)) / 5.0f);
    vst->setParameter(36, 1.0f);          // VCO Modulation on: sync and cross-modulation
    vst->setParameter(39, 0.4f);          // with some cross-modulation
    vst->setParameter(109, 4.0f / 29.0f); // slot 1: chorus/flanger
    vst->setParameter(110, 1.0f);
    vst->setParameter(113, 15.0f / 29.0f); // slot 2: hall reverb
    vst->setParameter(114, 1.0f);
    benchfamily::measureSustainedVoices(state, *vst, voices, block, 1, 0, 128);
    state.counters["voices_sounding"] = double(vst->TG().PlayingVoices().count());
}

} // namespace

BENCHMARK(BM_JaspinInstrument)->Apply(benchfamily::familyArgs);
