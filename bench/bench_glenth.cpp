// Real-time factor of the Glenth instrument (tone generator, both effect slots on,
// output stage) at 44.1 kHz with 16 and 128 sustained voices playing a looped multisound,
// in 256- and 2,048-frame blocks, and the heap allocations made while rendering (which
// must be 0). The multisounds are the built extension's.

#include "FamilyInstrumentBench.h"
#include "GlenthAUv3/GlenthVst.h"
#include "foundation/Bundle.h"

namespace {

void BM_GlenthInstrument(benchmark::State& state) {
    fnd::Bundle::setMain(GLENTH_BUNDLE_DIR);
    benchfamily::runPcmInstrument<velmar::sorvik::plugin::glenth::GlenthVst>(state);
}

} // namespace

// Source 9 is "Strings" (three detuned voices in a long loop), source 0 "Piano".
BENCHMARK(BM_GlenthInstrument)->Apply([](benchmark::internal::Benchmark* b) { benchfamily::pcmArgs(b, 9); });
