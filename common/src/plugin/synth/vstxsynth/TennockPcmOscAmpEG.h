#pragma once

// The voices' amplitude envelope: a level falling linearly from 127 to 0 over a time set
// by "EGTime" and the sample's length, its square as the gain. One-shot envelopes fall
// from the start ("EGTime" 127 holds), gate envelopes from the key-off.

#include "plugin/synth/vstxsynth/DrumUnitProcessor4.h"

#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::TennockPcmOscAmpEG {

class Processor4 : public DrumUnitProcessor4 {
public:
    Processor4(StereoDrumSynth::VoiceParameterSOA* block, Q53710DrumSorvikDomainData* domainData,
               float rate) noexcept
        : DrumUnitProcessor4(block, domainData, "TennockPcmOscAmpEG"), rate_(rate) {}

    void registerModulePools(Q53710DrumSorvikDomainData* domainData, int e) noexcept;
    void updateModulePools(Q53710DrumSorvikDomainData* domainData, int e) noexcept;

    // A start over a sample of `length` frames recorded at `sampleRate`.
    void Start(int e, int32_t egTime, int32_t length, float sampleRate, bool gate) noexcept;
    void Refresh(int e, int32_t egTime) noexcept;
    void KeyOff(int e) noexcept;
    // Applies the gain, then steps every envelope that runs.
    void Process(int32_t (&x)[2][4]) noexcept;
    // The step alone (after the gain was applied elsewhere).
    void Step() noexcept;

    // The gain of a level: (level * level * 65) >> 5, 32,762 for 127.
    static int32_t GainOfLevel(int32_t level) noexcept { return (level * level * 65) >> 5; }

private:
    float rate_;
};

} // namespace velmar::sorvik::plugin::cadrix::TennockPcmOscAmpEG
