// Real-time factor of the Lurvik instrument (tone generator with single cross-modulation,
// limiter, both effect slots on, output stage) at 44.1 kHz with 16 and 128 sustained
// voices, in 256- and 2,048-frame blocks, and the heap allocations made while rendering
// (which must be 0).

#include "FamilyInstrumentBench.h"

#include "LurvikAUv3/LurvikVst.h"

using velmar::sorvik::plugin::lurvik::LurvikVst;

namespace {

void BM_LurvikInstrument(benchmark::State& state) {
    auto vst = benchfamily::runInstrument<LurvikVst>(state);
    state.counters["voices_sounding"] = double(vst->TG().PlayingVoices().count());
}

} // namespace

BENCHMARK(BM_LurvikInstrument)->Apply(benchfamily::familyArgs);
