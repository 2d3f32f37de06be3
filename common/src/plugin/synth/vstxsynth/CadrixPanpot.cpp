/*
 * Turns a pan value into a right-channel weight, delivers it through the voice's pool slot, and
 * gives the left channel the remainder.
 */
#include "plugin/synth/vstxsynth/CadrixPanpot.h"

#include "plugin/synth/vstxsynth/DrumFixedPoint.h"

#include <algorithm>

namespace velmar::sorvik::plugin::cadrix::CadrixPanpot {

int32_t Processor4::Coefficient(int32_t pan) noexcept {
    if ((pan & 126) == 0)
        return 0;
    // Values 0 and 1 have already returned 0. Here 2 gives 259 and 64 gives 4194304 >> 8 = 16384;
    // at 127 the minimum trims 8455279 to 8455231, so the result is exactly 32767.
    return (std::min((pan & 127) * 66577, 8455231) - 66624) >> 8;
}

void Processor4::registerModulePools(Q53710DrumSorvikDomainData* domainData, int e) noexcept {
    registerSlot_(domainData, e, block_->panSlot, block_->panCoef, -32511);
}

void Processor4::updateModulePools(Q53710DrumSorvikDomainData* domainData, int e) noexcept {
    updateSlot_(domainData, e, block_->panSlot, block_->panCoef);
}

void Processor4::Start(int e, int32_t pan) noexcept {
    startValue_(block_->panValue, block_->panSlot, e, pan, Coefficient(pan));
}

void Processor4::Refresh(int e, int32_t pan) noexcept {
    refreshValue_(block_->panValue, block_->panSlot, e, pan, Coefficient(pan));
}

void Processor4::Process(int32_t (&x)[2][4]) noexcept {
    for (int e = 0; e < 4; ++e) {
        const int32_t p = block_->panCoef[e];
        // The two weights add up to 32767: at the centre, left gets 16383 and right 16384.
        x[0][e] = Clamp16(MulShift(x[0][e], 32767 - p, 15));
        x[1][e] = Clamp16(MulShift(x[1][e], p, 15));
    }
}

} // namespace velmar::sorvik::plugin::cadrix::CadrixPanpot
