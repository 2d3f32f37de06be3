/*
 * Mixes four voices at a time into a dry and an effect pair: Route only sets glide targets in the
 * pool, and Process multiplies by whatever the gain columns hold at that moment, so the slots must
 * be registered before Route uses them.
 */
#include "plugin/synth/vstxsynth/Q53710DrumIfxSender.h"

#include "plugin/synth/vstxsynth/DrumFixedPoint.h"

namespace velmar::sorvik::plugin::cadrix::IfxSender {

void Processor4::registerModulePools(Q53710DrumSorvikDomainData* domainData, int e) noexcept {
    registerSlot_(domainData, e, block_->ifxDrySlot, block_->ifxDry, -256);
    registerSlot_(domainData, e, block_->ifxSendSlot, block_->ifxSend, -256);
}

void Processor4::updateModulePools(Q53710DrumSorvikDomainData* domainData, int e) noexcept {
    updateSlot_(domainData, e, block_->ifxDrySlot, block_->ifxDry);
    updateSlot_(domainData, e, block_->ifxSendSlot, block_->ifxSend);
}

void Processor4::Route(int e, int32_t fxSend) noexcept {
    Q53710DrumCoefInterpolator16Pool* pool = getIPPool();
    // A change between 0 and 1 crossfades the voice from one pair to the other; another value
    // sends both gains to 0.
    pool->setTarget(block_->ifxDrySlot[e], fxSend == 0 ? 32767 : 0);
    pool->setTarget(block_->ifxSendSlot[e], fxSend == 1 ? 32767 : 0);
}

void Processor4::Process(const int32_t (&x)[2][4], int32_t (&sums)[4]) const noexcept {
    for (int e = 0; e < 4; ++e) {
        // Adds to what sums already holds and does not clamp.
        sums[0] += MulShift(x[0][e], block_->ifxDry[e], 15);
        sums[1] += MulShift(x[1][e], block_->ifxDry[e], 15);
        sums[2] += MulShift(x[0][e], block_->ifxSend[e], 15);
        sums[3] += MulShift(x[1][e], block_->ifxSend[e], 15);
    }
}

} // namespace velmar::sorvik::plugin::cadrix::IfxSender
