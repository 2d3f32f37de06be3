// Real-time factor of the Soltra instrument (tone generator, limiter, both effect slots
// on, output stage) at 44.1 kHz with 16 and 128 sustained voices, in 256- and
// 2,048-frame blocks, and the heap allocations made while rendering (which must be 0).

#include "FamilyInstrumentBench.h"

#include "SoltraAUv3/SoltraVst.h"

using velmar::sorvik::plugin::soltra::SoltraVst;

namespace {

void BM_SoltraInstrument(benchmark::State& state) {
    auto vst = benchfamily::runInstrument<SoltraVst>(state);
    state.counters["voices_sounding"] = double(vst->TG().PlayingVoices().count());
}

} // namespace

BENCHMARK(BM_SoltraInstrument)->Apply(benchfamily::familyArgs);
