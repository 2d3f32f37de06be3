#include "SoltraAUv3/SoltraTG.h"

#include <algorithm>
#include <cmath>

#include "SoltraAUv3/SoltraKernels.h"

namespace velmar::sorvik::plugin::soltra {

namespace {

constexpr int kVcoModulationRow = 36;
constexpr int kVcoModTypeRow = 37;
constexpr int kUnisonSpreadRow = 91;
constexpr int kVpm = 3;
constexpr float kPhaseScale = 4.656612873077393e-10f;   // 2^-31
constexpr float kCarrierScale = 2.9802322387695312e-8f; // 2^-25

inline int ceilDiv(int a, int b) noexcept {
    return std::max(1, (a + b - 1) / b);
}

inline void aim(hespa::HespaTG::Ramp& ramp, int lane, float target, float perSample) noexcept {
    ramp.target[lane] = target;
    ramp.step[lane] = (target - ramp.value[lane]) * perSample;
}

} // namespace

SoltraTG::SoltraTG() {
    for (int slot = 0; slot < kVcoModeSlots; ++slot)
        vcoKernels_[slot] = SoltraKernels::OscillatorKernelFor(vectorType_, slot);
    voiceKernel_ = SoltraKernels::VoiceKernelFor(vectorType_);
}

void SoltraTG::UnisonWeights(int side, float spread, float& left, float& right) noexcept {
    const float half = 0.5f * spread;
    switch (side) {
    case 0:
        left = 0.5f - half;
        right = 0.5f + half;
        break;
    case 2:
        left = 0.5f + half;
        right = 0.5f - half;
        break;
    default:
        left = right = 0.5f;
        break;
    }
}

// Every voice in use of the groups in play, or the one voice; then the common MGs, in
// both forms.
void SoltraTG::UpdateVoice(int voice, int noteStart) noexcept {
    if (voice >= 0) {
        if (voice < kVoices)
            UpdateOneVoice_(voice, noteStart);
    } else {
        const int count = std::min(voicesInUse_, int(kVoices));
        for (int gi = NextGroupInPlay_(0); gi * kLanes < count; gi = NextGroupInPlay_(gi + 1))
            for (int v = gi * kLanes; v < gi * kLanes + kLanes && v < count; ++v)
                UpdateOneVoice_(v, noteStart);
    }
    UpdateCommonMGs_();
}

// The voice's two clocks count on; each fires when it reaches the sample rate, with the
// number of samples until it fires again.
void SoltraTG::UpdateOneVoice_(int v, int noteStart) noexcept {
    VOICE_PARAM& g = voiceGroups_[v / kLanes];
    const int lane = v % kLanes;
    if ((g.activeMask & (1u << lane)) == 0 || g.ampEgState[lane] == kEgFinished)
        return;
    int& mod = g.modCounter[lane];
    mod += kModRate;
    if (mod >= sampleRate_) {
        mod -= sampleRate_;
        ModulationTick_(v, ceilDiv(sampleRate_ - mod, kModRate));
    }
    int& eg = g.egCounter[lane];
    eg += kEgRate;
    if (eg >= sampleRate_) {
        eg -= sampleRate_;
        SoltraEnvelopeTick_(v, ceilDiv(sampleRate_ - eg, kEgRate), noteStart);
    }
}

// The family's envelope tick, then Soltra's points on the targets it aimed at.
void SoltraTG::SoltraEnvelopeTick_(int v, int ticks, int noteStart) noexcept {
    VOICE_PARAM& g = voiceGroups_[v / kLanes];
    const int lane = v % kLanes;
    const unsigned restarts = restarts_;
    EnvelopeTick_(v, ticks, noteStart);
    // A voice that ended has no targets; one that restarted was updated by its restart.
    if (restarts != restarts_ || (g.activeMask & (1u << lane)) == 0 || g.ampEgState[lane] == kEgFinished)
        return;
    const float perSample = 1.0f / float(ticks);

    // VPM: the modulators' saw and triangle shaping follow their own increments, and their
    // levels fall with the carrier's frequency below a 256th of the rate.
    const bool vpm = ProgSwitch_(kVcoModulationRow) && progParams_[kVcoModTypeRow].intValue == kVpm;
    float depth[kVcos] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (vpm) {
        for (int k : {1, 3}) {
            const int32_t increment = g.vcoIncrement[k][lane];
            g.vcoSlope[k][lane] = increment < (1 << 24)
                                      ? 1.0f
                                      : float(std::trunc(2147483647.0 * 16777216.0 / double(increment)) *
                                              4.656612873077393e-10);
            const float over = std::max(float(increment) * kPhaseScale - 0.024f, 0.0f);
            g.vcoTriShape[k][lane] = 8.0f * over > 1.0f ? -0.344f : -2.752f * over;
            depth[k] = std::min(float(g.vcoIncrement[k - 1][lane]) * kCarrierScale, 0.5f);
        }
    }
    // Oscillator levels at half (the family's target is the shaped level, or 0 when gated off).
    for (int k = 0; k < kVcos; ++k)
        aim(g.vcoLevel[k], lane, g.vcoLevel[k].target[lane] * depth[k] * 0.5f, perSample);

    // Unison spread: each side leans to its own channel.
    float left = 0.5f;
    float right = 0.5f;
    UnisonWeights(g.panSlot[lane], std::clamp(progParams_[kUnisonSpreadRow].value, 0.0f, 1.0f), left, right);
    aim(g.gainLeft, lane, left * g.gainLeft.target[lane], perSample);
    aim(g.gainRight, lane, right * g.gainRight.target[lane], perSample);
}

// The family's start of a voice, keeping the oscillator phases (the family's start sets
// them to 0 in VPM mode). Soltra calls it to restart a voice that was cut to silence for a
// new note.
void SoltraTG::SetVoice(int voice, int note, int velocity, int unisonSide, float unisonOffset, int start,
                        int vcoMask) noexcept {
    if (voice < 0 || voice >= kVoices)
        return;
    VOICE_PARAM& g = voiceGroups_[voice / kLanes];
    const int lane = voice % kLanes;
    int32_t phases[kVcos];
    for (int k = 0; k < kVcos; ++k)
        phases[k] = g.vcoPhase[k][lane];
    HespaTG::SetVoice(voice, note, velocity, unisonSide, unisonOffset, start, vcoMask);
    for (int k = 0; k < kVcos; ++k)
        g.vcoPhase[k][lane] = phases[k];
    ++restarts_;
}

} // namespace velmar::sorvik::plugin::soltra
