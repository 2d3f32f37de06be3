/*
 * Fades out four voices at a time: Release starts a glide in the pool, and Process scales the
 * flagged voices by the square of the gliding gain.
 */
#include "plugin/synth/vstxsynth/Q53710DrumReleaser.h"

#include "plugin/synth/vstxsynth/DrumFixedPoint.h"

namespace velmar::sorvik::plugin::cadrix::TennockReleaser {

void Processor4::registerModulePools(Q53710DrumSorvikDomainData* domainData, int e) noexcept {
    block_->releaseGain[e] = 32767;
    registerSlot_(domainData, e, block_->releaseSlot, block_->releaseGain, kRetention);
}

void Processor4::updateModulePools(Q53710DrumSorvikDomainData* domainData, int e) noexcept {
    if (!checkDomainData_(domainData, "updateModulePools"))
        return;
    // The target is left alone so that a fade under way still heads for 0.
    getIPPool()->repointValueOnly(block_->releaseSlot[e], &block_->releaseGain[e]);
}

void Processor4::Release(int e) noexcept {
    block_->releaseFlag[e] = 1;
    Q53710DrumCoefInterpolator16Pool* pool = getIPPool();
    // Starts again from full gain, even if an earlier release had already brought it down.
    pool->setValue(block_->releaseSlot[e], 32767);
    pool->setTarget(block_->releaseSlot[e], 0);
}

void Processor4::Process(int32_t (&x)[2][4]) noexcept {
    for (int e = 0; e < 4; ++e) {
        if (block_->releaseFlag[e] == 0)
            continue;
        const int32_t g = block_->releaseGain[e];
        // Squaring makes the fade steeper at first: a half gain of 16384 gives 8192, a quarter.
        const int32_t g2 = MulShift(g, g, 15);
        x[0][e] = Clamp16(MulShift(x[0][e], g2, 15));
        x[1][e] = Clamp16(MulShift(x[1][e], g2, 15));
    }
}

} // namespace velmar::sorvik::plugin::cadrix::TennockReleaser
