#pragma once

// The voices' routing: "FX Send" 0 sends a voice to the dry pair, 1 to the insert-effect
// pair; the two gains glide within three frames.

#include "plugin/synth/vstxsynth/DrumUnitProcessor4.h"

#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::IfxSender {

class Processor4 : public DrumUnitProcessor4 {
public:
    Processor4(StereoDrumSynth::VoiceParameterSOA* block, Q53710DrumSorvikDomainData* domainData) noexcept
        : DrumUnitProcessor4(block, domainData, "Q53710DrumIfxSender") {}

    void registerModulePools(Q53710DrumSorvikDomainData* domainData, int e) noexcept;
    void updateModulePools(Q53710DrumSorvikDomainData* domainData, int e) noexcept;

    void Route(int e, int32_t fxSend) noexcept;
    // Adds each entry's dry left, dry right, send left and send right into sums.
    void Process(const int32_t (&x)[2][4], int32_t (&sums)[4]) const noexcept;
};

} // namespace velmar::sorvik::plugin::cadrix::IfxSender
