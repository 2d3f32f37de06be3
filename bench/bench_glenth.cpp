// Real-time factor of the Glenth instrument (tone generator, both effect slots on,
// output stage) at 44.1 kHz with 16 and 128 sustained voices playing a looped multisound,
// in 256- and 2,048-frame blocks, and the heap allocations made while rendering (which
// must be 0). The multisounds are the built extension's.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "GlenthAUv3/GlenthVst.h"
#include "foundation/Bundle.h"

using velmar::sorvik::plugin::glenth::GlenthVst;

namespace {

constexpr double kRate = 44100.0;

void noteOn(GlenthVst& vst, int note) {
    VstMidiEvent event;
    event.midiData[0] = 0x90;
    event.midiData[1] = uint8_t(note);
    event.midiData[2] = 100;
    VstEvent* list[1] = {&event};
    VstEvents events;
    events.numEvents = 1;
    events.events = list;
    vst.processEvents(&events);
}

// range(0): voices; range(1): frames per block; range(2): multisound source.
void BM_GlenthInstrument(benchmark::State& state) {
    fnd::Bundle::setMain(GLENTH_BUNDLE_DIR);
    const int voices = int(state.range(0));
    const int block = int(state.range(1));
    auto vst = std::make_unique<GlenthVst>(nullptr);
    const int sources = vst->TG().GetMultiSoundCount();
    if (sources < 2) {
        state.SkipWithError("the extension's multisounds were not found");
        return;
    }
    vst->setParameter(88, float(voices - 1) / 127.0f);                          // Total Voices
    vst->setParameter(97, float(state.range(2)) / float(sources - 1));         // VCO 1 PCM
    vst->setParameter(34, 1.0f);                                               // VCA EG Sustain
    vst->setParameter(109, 4.0f / 29.0f);                                      // slot 1: chorus
    vst->setParameter(110, 1.0f);
    vst->setParameter(113, 15.0f / 29.0f);                                     // slot 2: hall
    vst->setParameter(114, 1.0f);
    std::vector<float> left(static_cast<size_t>(block));
    std::vector<float> right(static_cast<size_t>(block));
    float* outs[2] = {left.data(), right.data()};
    for (int i = 0; i < 8; ++i)
        vst->processReplacing(nullptr, outs, block);
    for (int v = 0; v < voices; ++v)
        noteOn(*vst, 24 + v % 96);
    for (int i = 0; i < int(0.5 * kRate) / block + 1; ++i) // past the attack
        vst->processReplacing(nullptr, outs, block);

    const long before = benchAllocations();
    int64_t blocks = 0;
    for (auto _ : state) {
        vst->processReplacing(nullptr, outs, block);
        benchmark::DoNotOptimize(left[0]);
        ++blocks;
    }
    state.counters["allocations"] = double(benchAllocations() - before);
    state.counters["voices_sounding"] = double(vst->TG().PlayingVoices().count());
    state.counters["realtime_factor"] =
        benchmark::Counter(double(blocks) * block / kRate, benchmark::Counter::kIsRate);
}

} // namespace

// Source 9 is "Strings" (three detuned voices in a long loop), source 0 "Piano".
BENCHMARK(BM_GlenthInstrument)
    ->ArgNames({"voices", "block", "source"})
    ->Args({16, 256, 9})
    ->Args({16, 2048, 9})
    ->Args({128, 256, 9})
    ->Args({128, 2048, 9})
    ->Args({128, 256, 0})
    ->Unit(benchmark::kMicrosecond);
