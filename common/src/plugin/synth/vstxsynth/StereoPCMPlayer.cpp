/*
 * Turns a lane's sample data into one stereo frame per call for four voices. SetPCMAddressInfo
 * sets source, direction and rate, StepFor derives a step from that rate and the pitch, and
 * ApplyStep gives it a sign; Process then reads and advances, so the three must have run in this
 * order.
 */
#include "plugin/synth/vstxsynth/StereoPCMPlayer.h"

#include "plugin/synth/vstxsynth/DrumFixedPoint.h"
#include "plugin/synth/vstxsynth/Q53710DrumSorvikDomainData.h"

#include <algorithm>
#include <cmath>

namespace velmar::sorvik::plugin::cadrix::StereoPCMPlayer {

// Entry i is the ratio for i - 25 semitones, so entry 25 is 1 and entry 37 is 2.
const std::array<float, 51>& Processor4::coarseTable() noexcept {
    static const std::array<float, 51> table = [] {
        std::array<float, 51> t{};
        for (int i = 0; i < 51; ++i)
            t[size_t(i)] = float(std::pow(2.0, double(i - 25) / 12.0));
        return t;
    }();
    return table;
}

const std::array<float, 100>& Processor4::fineTable() noexcept {
    static const std::array<float, 100> table = [] {
        std::array<float, 100> t{};
        for (int k = 0; k < 100; ++k)
            t[size_t(k)] = float(std::pow(2.0, double(k) / 1200.0));
        return t;
    }();
    return table;
}

void Processor4::SetPCMAddressInfo(int e, int wave, bool reverse) noexcept {
    StereoDrumSynth::VoiceParameterSOA& b = *block_;
    b.pcmRate[e] = sorvikDomainData_ ? sorvikDomainData_->drumSampleRate(wave) : 44100.0f;
    const int32_t lane = b.pcmPartId[e];
    if (sorvikDomainData_ && lane >= 0 && lane < sorvikDomainData_->pcmLaneCount()) {
        const int64_t length = sorvikDomainData_->laneLength(lane);
        b.pcmSample[e] = sorvikDomainData_->laneSample(lane);
        b.pcmLength[e] = int32_t(length);
        b.pcmRemaining[e] = length * 4096;
        // An empty lane starts (and stays) on its first frame in either direction.
        b.pcmPosition[e] = reverse ? std::max<int64_t>(length - 1, 0) * 4096 : 0;
        b.pcmReverse[e] = reverse ? 1 : 0;
    } else {
        b.pcmSample[e] = StereoDrumSynth::VoiceParameterSOA::dummySample_;
        b.pcmLength[e] = 0;
        b.pcmRemaining[e] = 0;
        b.pcmPosition[e] = 0;
        b.pcmReverse[e] = 1;
    }
}

uint32_t Processor4::StepFor(int e, int32_t pitch, int32_t pitchFine) const noexcept {
    const float rate = block_->pcmRate[e];
    // The logarithms work out the plain ratio pcmRate / rate_.
    const float r = std::pow(2.0f, (std::log(rate) - std::log(rate_)) / std::log(2.0f));
    // The limits keep both table indices in range. At equal rates, pitch 37 with fine 0 gives 3700
    // cents, ratio 2 and 131072, which ApplyStep shifts to 8192, two frames per output frame.
    const int32_t cents = std::max(pitch * 100 + pitchFine, 0);
    const int32_t i = std::min(cents / 100, 50);
    const int32_t k = cents - (cents / 100) * 100;
    return uint32_t(r * (65536.0f * coarseTable()[size_t(i)]) * fineTable()[size_t(k)]);
}

void Processor4::ApplyStep(int e) noexcept {
    const int32_t magnitude = int32_t(block_->cachedStep[e] >> 4);
    block_->pcmStep[e] = magnitude;
    block_->pcmSignedStep[e] = block_->pcmReverse[e] ? -magnitude : magnitude;
}

void Processor4::Process(int32_t (&x)[2][4]) noexcept {
    StereoDrumSynth::VoiceParameterSOA& b = *block_;
    for (int e = 0; e < 4; ++e) {
        const int64_t position = b.pcmPosition[e];
        const int16_t* s = b.pcmSample[e] + 2 * (position >> 12);
        const int32_t fraction = int32_t(position & 4095);
        for (int c = 0; c < 2; ++c) {
            const int32_t a = s[c];
            // Interpolation reads one frame ahead, so the frame after the last must be readable
            // too, even while parked. The final shift by 2 leaves headroom for the gains that
            // follow.
            const int32_t next = s[2 + c];
            x[c][e] = Clamp16((a + (((next - a) * fraction) >> 12)) >> 2);
        }
        if (b.pcmRemaining[e] >= 1) {
            b.pcmPosition[e] += b.pcmSignedStep[e];
            b.pcmRemaining[e] -= b.pcmStep[e];
            // Forwards the remaining length runs out; in reverse the position can drop below 0
            // first. Either way the step becomes 0 and the position goes back onto a valid frame,
            // 999 * 4096 for 1000 frames played forwards.
            if (b.pcmRemaining[e] < 1 || b.pcmPosition[e] < 0) {
                b.pcmRemaining[e] = 0;
                b.pcmPosition[e] =
                    b.pcmReverse[e] ? 0 : (b.pcmLength[e] > 0 ? int64_t(b.pcmLength[e] - 1) * 4096 : 0);
                b.pcmStep[e] = 0;
                b.pcmSignedStep[e] = 0;
            }
        }
    }
}

} // namespace velmar::sorvik::plugin::cadrix::StereoPCMPlayer
