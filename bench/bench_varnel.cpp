// Real-time factor of the Varnel instrument (tone generator, limiter, both effect slots
// on, output stage) at 44.1 kHz with 16 and 128 sustained voices, in 256- and
// 2,048-frame blocks, and the heap allocations made while rendering (which must be 0).

#include "FamilyInstrumentBench.h"

#include "VarnelAUv3/VASmoothPitchVst.h"

using velmar::quenrel::VASmoothPitchVst;

namespace {

void BM_VarnelInstrument(benchmark::State& state) {
    benchfamily::runInstrument<VASmoothPitchVst>(state);
}

} // namespace

BENCHMARK(BM_VarnelInstrument)->Apply(benchfamily::familyArgs);
