// Real-time factor of the Pendro instrument (tone generator with four free oscillators,
// limiter, both effect slots on, output stage) at 44.1 kHz with 16 and 128 sustained
// voices, in 256- and 2,048-frame blocks, and the heap allocations made while rendering
// (which must be 0).

#include "FamilyInstrumentBench.h"

#include "PendroAUv3/PendroVst.h"

using velmar::sorvik::plugin::pendro::PendroVst;

namespace {

void BM_PendroInstrument(benchmark::State& state) {
    auto vst = benchfamily::runInstrument<PendroVst>(state);
    state.counters["voices_sounding"] = double(vst->TG().PlayingVoices().count());
}

} // namespace

BENCHMARK(BM_PendroInstrument)->Apply(benchfamily::familyArgs);
