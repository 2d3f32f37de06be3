// Real-time factor of the Rillet instrument (tone generator with double cross-modulation
// into the "VQ40" filter with the limiter in its feedback loop, output limiter, both effect
// slots on, output stage) at 44.1 kHz with 16 and 128 sustained voices, in 256- and
// 2,048-frame blocks, and the heap allocations made while rendering (which must be 0).

#include "FamilyInstrumentBench.h"

#include "RilletAUv3/RilletVst.h"

using velmar::sorvik::plugin::rillet::RilletVst;

namespace {

void BM_RilletInstrument(benchmark::State& state) {
    auto vst = benchfamily::runInstrument<RilletVst>(state);
    state.counters["voices_sounding"] = double(vst->TG().PlayingVoices().count());
}

} // namespace

// "VQ40" with its limiter, the filter the instrument is made for, and LPF12 beside it.
BENCHMARK(BM_RilletInstrument)
    ->ArgNames({"voices", "block", "vcf"})
    ->Args({16, 256, 5})
    ->Args({16, 2048, 5})
    ->Args({128, 256, 5})
    ->Args({128, 2048, 5})
    ->Args({128, 256, 0})
    ->Unit(benchmark::kMicrosecond);
