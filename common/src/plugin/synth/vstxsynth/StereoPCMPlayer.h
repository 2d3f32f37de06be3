#pragma once

// The voices' sample player: reads a lane's interleaved 16-bit frames at a 20.12 fixed-point
// position with linear interpolation, forwards or in reverse, and parks on the last frame
// it reaches.

#include "plugin/synth/vstxsynth/DrumUnitProcessor4.h"

#include <array>
#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::StereoPCMPlayer {

class Processor4 : public DrumUnitProcessor4 {
public:
    Processor4(StereoDrumSynth::VoiceParameterSOA* block, Q53710DrumSorvikDomainData* domainData,
               float rate) noexcept
        : DrumUnitProcessor4(block, domainData, "StereoPCMPlayer"), rate_(rate) {}

    // Points entry e at its lane's PCM data for drum sample `wave`.
    void SetPCMAddressInfo(int e, int wave, bool reverse) noexcept;
    // The step of the pitch ("Pitch" * 100 + "PitchFine"), in 20.12 units shifted up by 4.
    uint32_t StepFor(int e, int32_t pitch, int32_t pitchFine) const noexcept;
    // Takes the cached step as the step of entry e, signed by its direction.
    void ApplyStep(int e) noexcept;
    void Process(int32_t (&x)[2][4]) noexcept;

    static const std::array<float, 51>& coarseTable() noexcept;
    static const std::array<float, 100>& fineTable() noexcept;

private:
    float rate_;
};

} // namespace velmar::sorvik::plugin::cadrix::StereoPCMPlayer
