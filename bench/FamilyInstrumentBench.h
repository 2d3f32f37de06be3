// Shared body of the family instruments' real-time benchmarks: the tone generator,
// limiter, both effect slots on and the output stage at 44.1 kHz, with the heap
// allocations made while rendering (which must be 0).
#pragma once

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "vst/AudioEffectX.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace benchfamily {

constexpr double kRate = 44100.0;

template <class Vst> void noteOn(Vst& vst, int note) {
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

// Warms the instrument up with `warmBlocks` silent blocks, starts `voices` notes from
// `firstNote` (wrapping over `noteSpan` keys), renders past the attack, then measures the
// block renders: the real-time factor and the heap allocations made while rendering.
template <class Vst>
void measureSustainedVoices(benchmark::State& state, Vst& vst, int voices, int block, int warmBlocks,
                            int firstNote, int noteSpan) {
    std::vector<float> left(static_cast<size_t>(block));
    std::vector<float> right(static_cast<size_t>(block));
    float* outs[2] = {left.data(), right.data()};
    for (int i = 0; i < warmBlocks; ++i)
        vst.processReplacing(nullptr, outs, block);
    for (int v = 0; v < voices; ++v)
        noteOn(vst, firstNote + v % noteSpan);
    for (int i = 0; i < int(0.5 * kRate) / block + 1; ++i) // past the attack
        vst.processReplacing(nullptr, outs, block);

    const long before = benchAllocations();
    int64_t blocks = 0;
    for (auto _ : state) {
        vst.processReplacing(nullptr, outs, block);
        benchmark::DoNotOptimize(left[0]);
        ++blocks;
    }
    state.counters["allocations"] = double(benchAllocations() - before);
    state.counters["realtime_factor"] =
        benchmark::Counter(double(blocks) * block / kRate, benchmark::Counter::kIsRate);
}

// range(0): voices; range(1): frames per block; range(2): VCF Type. `setup` (optional)
// sets the instrument's sound before the notes start.
// Returns the instrument so the caller can add its own counters.
template <class Vst>
std::unique_ptr<Vst> runInstrument(benchmark::State& state, void (*setup)(Vst&) = nullptr) {
    const int voices = int(state.range(0));
    const int block = int(state.range(1));
    auto vst = std::make_unique<Vst>(nullptr);
    if (setup != nullptr)
        setup(*vst);
    vst->setParameter(88, float(voices - 1) / 127.0f); // Total Voices
    vst->setParameter(101, float(state.range(2)) / 5.0f);
    vst->setParameter(109, 10.0f / 22.0f); // slot 1: chorus
    vst->setParameter(126, 1.0f / 22.0f);  // slot 2: reverb
    vst->SetGlobalParameter(6, 1, 1);      // both slots switched on
    vst->SetGlobalParameter(6, 2, 1);
    measureSustainedVoices(state, *vst, voices, block, 1, 0, 128);
    return vst;
}

// The skeleton-class PCM instruments (121 flat parameters, 16-bit effect slots):
// range(0): voices; range(1): frames per block; range(2): the multisound source of VCO 1,
// held at full sustain with chorus and hall on. The multisounds are the built extension's.
template <class Vst> void runPcmInstrument(benchmark::State& state) {
    const int voices = int(state.range(0));
    const int block = int(state.range(1));
    auto vst = std::make_unique<Vst>(nullptr);
    const int sources = vst->TG().GetMultiSoundCount();
    if (sources < 2) {
        state.SkipWithError("the extension's multisounds were not found");
        return;
    }
    vst->setParameter(88, float(voices - 1) / 127.0f);                 // Total Voices
    vst->setParameter(97, float(state.range(2)) / float(sources - 1)); // VCO 1 PCM
    vst->setParameter(34, 1.0f);                                       // VCA EG Sustain
    vst->setParameter(109, 4.0f / 29.0f);                              // slot 1: chorus
    vst->setParameter(110, 1.0f);
    vst->setParameter(113, 15.0f / 29.0f); // slot 2: hall
    vst->setParameter(114, 1.0f);
    measureSustainedVoices(state, *vst, voices, block, 8, 24, 96);
    state.counters["voices_sounding"] = double(vst->TG().PlayingVoices().count());
}

inline void pcmArgs(benchmark::internal::Benchmark* b, int sustainedSource) {
    b->ArgNames({"voices", "block", "source"})
        ->Args({16, 256, sustainedSource})
        ->Args({16, 2048, sustainedSource})
        ->Args({128, 256, sustainedSource})
        ->Args({128, 2048, sustainedSource})
        ->Args({128, 256, 0})
        ->Unit(benchmark::kMicrosecond);
}

// The cases both instruments are measured at.
inline void familyArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"voices", "block", "vcf"})
        ->Args({16, 256, 4})
        ->Args({16, 2048, 4})
        ->Args({128, 256, 4})
        ->Args({128, 2048, 4})
        ->Args({128, 256, 0})
        ->Args({128, 256, 5})
        ->Unit(benchmark::kMicrosecond);
}

} // namespace benchfamily
