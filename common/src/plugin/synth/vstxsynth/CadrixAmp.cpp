/*
 * Folds level, velocity and mute into one gain per voice and scales both channels by it. Start
 * hands the gain to the voice's pool slot as a value and Refresh hands it over as a target, while
 * Process reads the gain column bound to that slot at registration.
 */
#include "plugin/synth/vstxsynth/CadrixAmp.h"

#include "plugin/synth/vstxsynth/DrumFixedPoint.h"

#include <cmath>

namespace velmar::sorvik::plugin::cadrix::CadrixAmp {

const std::array<int32_t, 128>& Processor4::velocityTable() noexcept {
    static const std::array<int32_t, 128> table = [] {
        std::array<int32_t, 128> t{};
        for (int v = 1; v < 128; ++v)
            t[size_t(v)] = int32_t(8388607.0 * std::pow(10.0, double(v - 127) / 100.0));
        return t;
    }();
    return table;
}

void Processor4::registerModulePools(Q53710DrumSorvikDomainData* domainData, int e) noexcept {
    registerSlot_(domainData, e, block_->ampSlot, block_->ampGain, 0);
}

void Processor4::updateModulePools(Q53710DrumSorvikDomainData* domainData, int e) noexcept {
    updateSlot_(domainData, e, block_->ampSlot, block_->ampGain);
}

int32_t Processor4::CalculateCoef(int e) const noexcept {
    const int32_t velocity = block_->ampVelocity[e];
    if (block_->ampMute[e] != 0 || velocity > 127 || velocity < 0)
        return 0;
    const int64_t level = block_->ampLevel[e];
    // The product needs 64 bits. Level and velocity 127 give 127 * 127 * 511 = 8241919, which the
    // table factor and shift turn into 8241918; the callers' >> 8 makes that 32194.
    return int32_t((int64_t(velocityTable()[size_t(velocity)]) * (level * level * 511)) >> 23);
}

void Processor4::Start(int e, int32_t level, int32_t velocity, int32_t mute) noexcept {
    block_->ampLevel[e] = level;
    block_->ampVelocity[e] = velocity;
    block_->ampMute[e] = mute;
    getIPPool()->setValue(block_->ampSlot[e], CalculateCoef(e) >> 8);
}

void Processor4::Refresh(int e, int32_t level) noexcept {
    // An unchanged level leaves the slot alone, so a glide under way is not restarted.
    if (block_->ampLevel[e] == level)
        return;
    block_->ampLevel[e] = level;
    Q53710DrumCoefInterpolator16Pool* pool = getIPPool();
    pool->setRetention(block_->ampSlot[e], -32511);
    pool->setTarget(block_->ampSlot[e], CalculateCoef(e) >> 8);
}

void Processor4::Process(int32_t (&x)[2][4]) noexcept {
    for (int c = 0; c < 2; ++c)
        for (int e = 0; e < 4; ++e)
            x[c][e] = Clamp16(MulShift(x[c][e], block_->ampGain[e], 13));
}

} // namespace velmar::sorvik::plugin::cadrix::CadrixAmp
