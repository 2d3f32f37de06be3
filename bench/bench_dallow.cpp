// Real-time factor of the Dallow instrument (tone generator, limiter, both effect slots on,
// output stage) at 44.1 kHz in 256-frame blocks with 16 and 128 sustained voices: four
// PCM oscillators per voice playing the built extension's multisounds high on the
// keyboard (several samples per output sample), and four analog saws for comparison;
// with the heap allocations made while rendering (which must be 0).

#include "FamilyInstrumentBench.h"

#include "DallowAUv3/DallowVst.h"
#include "foundation/Bundle.h"

using velmar::sorvik::plugin::dallow::DallowVst;

namespace {

constexpr int kBlock = 256;

// range(0): voices; range(1): 1 for four PCM oscillators, 0 for four analog saws.
void BM_DallowInstrument(benchmark::State& state) {
    const int voices = int(state.range(0));
    const bool pcm = state.range(1) != 0;
    fnd::Bundle::setMain(DALLOW_BUNDLE_DIR);
    auto vst = std::make_unique<DallowVst>(nullptr);
    const int sources = vst->TG().GetMultiSoundCount();
    if (pcm && sources < 4) {
        state.SkipWithError("the Dallow multisounds were not found");
        return;
    }
    vst->setParameter(88, float(voices - 1) / 127.0f); // Total Voices
    vst->setParameter(101, 1.0f / 5.0f);                // LPF24
    vst->setParameter(34, 1.0f);                        // VCA sustain
    for (int k = 0; k < 4; ++k) {
        vst->setParameter(1 + 4 * k, pcm ? 1.0f : 0.25f); // PCM or saw
        vst->setParameter(3 + 4 * k, 0.8f);
        // Piano, strings, choir and the saw waveform.
        const int source[4] = {0, 3, 4, 14};
        if (pcm)
            vst->setParameter(97 + k, float(source[k]) / float(sources - 1));
    }
    vst->setParameter(109, 4.0f / 29.0f); // slot 1: chorus
    vst->setParameter(110, 1.0f);
    vst->setParameter(113, 15.0f / 29.0f); // slot 2: hall reverb
    vst->setParameter(114, 1.0f);
    // Past the program-change fade; then high notes, where the PCM oscillators step
    // through several samples per output sample.
    benchfamily::measureSustainedVoices(state, *vst, voices, kBlock, 8, 84, 40);
}

} // namespace

BENCHMARK(BM_DallowInstrument)
    ->ArgNames({"voices", "pcm"})
    ->Args({16, 1})
    ->Args({128, 1})
    ->Args({16, 0})
    ->Args({128, 0})
    ->Unit(benchmark::kMicrosecond);
