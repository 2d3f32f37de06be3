/*
 * Gives each of four voices a falling gain and multiplies it into its two channels of samples.
 * Start sets the slope and level 127, KeyOff releases a gate envelope, and Step counts calls and
 * passes each changed level to the pool as a new target. All state sits in the arrays of block_,
 * so a voice needs Start before its other calls mean anything.
 */
#include "plugin/synth/vstxsynth/TennockPcmOscAmpEG.h"

#include "plugin/synth/vstxsynth/DrumFixedPoint.h"

#include <algorithm>

namespace velmar::sorvik::plugin::cadrix::TennockPcmOscAmpEG {

void Processor4::registerModulePools(Q53710DrumSorvikDomainData* domainData, int e) noexcept {
    registerSlot_(domainData, e, block_->egSlot, block_->egGain, -32511);
}

void Processor4::updateModulePools(Q53710DrumSorvikDomainData* domainData, int e) noexcept {
    updateSlot_(domainData, e, block_->egSlot, block_->egGain);
}

void Processor4::Start(int e, int32_t egTime, int32_t length, float sampleRate, bool gate) noexcept {
    block_->egTime[e] = egTime;
    block_->egLevel[e] = 127;
    getIPPool()->setValue(block_->egSlot[e], GainOfLevel(127));
    // q is the sample's length in output frames. With both rates 44100, length 44100 and egTime
    // 63, n is 64 * 64 / 8192 * 44100 = 22050, then three quarters of that: 11025 + 5512 = 16537
    // steps.
    const float q = float(int64_t(rate_ * float(length) / sampleRate));
    const float t = float(egTime + 1);
    // Limited to what the frame count holds (a very low sample rate in the tables).
    uint32_t n = uint32_t(std::min(t * t * (1.0f / 8192.0f) * q, 4294967040.0f));
    n = (n >> 1) + (n >> 2);
    // Keeps the divisor below from being 0 for a very short sample.
    n = std::max<uint32_t>(n, 1);
    block_->egDecrement[e] = 127.0f / float(n);
    block_->egCounter[e] = 0;
    block_->egFinished[e] = 0;
    block_->egGate[e] = gate ? 1 : 0;
    block_->egState[e] = 1;
}

void Processor4::Refresh(int e, int32_t egTime) noexcept {
    // egDecrement keeps the slope Start gave it, so a new time only affects the 127 hold test in
    // Step.
    if (block_->egFinished[e] == 0)
        block_->egTime[e] = egTime;
}

void Processor4::KeyOff(int e) noexcept {
    if (block_->egGate[e] != 0 && block_->egState[e] == 1)
        block_->egState[e] = 3;
}

void Processor4::Process(int32_t (&x)[2][4]) noexcept {
    for (int c = 0; c < 2; ++c)
        for (int e = 0; e < 4; ++e)
            x[c][e] = Clamp16(MulShift(x[c][e], block_->egGain[e], 15));
    Step();
}

void Processor4::Step() noexcept {
    for (int e = 0; e < 4; ++e) {
        const bool gate = block_->egGate[e] != 0;
        const bool runs = gate ? block_->egState[e] == 3 : block_->egTime[e] != 127;
        if (runs) {
            block_->egCounter[e] += 1;
            // Worked out from the count, not by repeated subtraction, so rounding errors do not
            // add up.
            const int32_t level =
                std::max(127 - int32_t(block_->egDecrement[e] * float(block_->egCounter[e])), 0);
            if (level != block_->egLevel[e]) {
                block_->egLevel[e] = level;
                getIPPool()->setTarget(block_->egSlot[e], GainOfLevel(level));
            }
        }
        // The gain moves to its target separately from the level, so both must reach 0 before the
        // voice counts as finished.
        if (block_->egFinished[e] == 0 && block_->egLevel[e] == 0 && block_->egGain[e] <= 0)
            block_->egFinished[e] = 1;
    }
}

} // namespace velmar::sorvik::plugin::cadrix::TennockPcmOscAmpEG
