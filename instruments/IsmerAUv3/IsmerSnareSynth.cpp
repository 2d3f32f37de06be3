/*
 * Renders one drum voice sample by sample in fixed point and adds it to two stereo buses. KeyOn
 * only stores a request, which Render turns into a restart of oscillators, envelopes and smoothers
 * at its next sample. Two oscillators are mixed and shaped by one envelope, the noise by another,
 * and their sum runs through low boost, punch, amp and pan. Parameters from SetIntValue reach the
 * sound at a trigger or control update, while mute and velocity are read only at the trigger. Once
 * both envelopes finish, the low boost rings out before the voice goes idle.
 */
#include "IsmerSnareSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "IsmerFixed.h"
#include "IsmerTables.h"

namespace velmar::sorvik::plugin::ismer {

namespace {

// Per-sample multipliers at 39,062.5 Hz, from the shortest (0) to the longest decay.
int32_t decayBase(int i) {
    // Two curves meet between 31 and 32 without a jump: 0 gives 8136949 (about 0.97 in Q23), 31
    // gives 8384398, 32 gives 8384434 and 127 gives 8388439, just under 1.0.
    if (i <= 31) {
        const int64_t c = 127 - 4 * i;
        return int32_t(8136949 + (((2048383 - c * c * c) * 7917) >> 16));
    }
    const int64_t u = 65024 - 512 * i;
    return int32_t(8384413 + (((36290 - ((u * u) >> 16)) * 476541784) >> 32));
}

// Feedback coefficient of the low boost in Q23: 0 gives -4194303 (about -0.5) and 127 gives
// 8380221, still below 1.0 so that the filter's state dies away.
int32_t lowBoostEntry(int32_t value) {
    return 99012 * std::clamp(value, 0, 127) - 4194303;
}

} // namespace

// A peak is velocity squared times the integer scale: 1.0 becomes 520, so 127 peaks at 8387080,
// just inside 24 bits; 0.7 becomes 364 and peaks at 5870956.
IsmerSnareOscEG::IsmerSnareOscEG(float sampleRate, float triggerScale)
    : sampleRate_(sampleRate), triggerScale_(int32_t(triggerScale * 520.09467f)) {
    // Raising each multiplier to 39062.5 / sampleRate_ keeps the decay time in seconds the same at
    // any rate.
    for (int i = 0; i < 128; ++i)
        decayTable_[size_t(i)] =
            int32_t(double(powf(float(decayBase(i) * 1.192093e-7), 39062.5f / sampleRate_)) * 8388607.0);
}

void IsmerSnareOscEG::Reset(int32_t decay, int32_t attack, int32_t peakVelocity) noexcept {
    phase_ = 0;
    SetAttack(attack);
    SetPeak(peakVelocity);
    level_ = 0;
    finished_ = false;
    // No parameter value equals -1, so SetDecay cannot return early here and loads the multiplier.
    decay_ = -1;
    SetDecay(decay);
}

void IsmerSnareOscEG::SetDecay(int32_t decay) noexcept {
    if (decay == decay_)
        return;
    decay_ = decay;
    decayMultiplier_ = decayTable_[size_t(std::clamp(decay, 0, 127))];
}

void IsmerSnareOscEG::SetAttack(int32_t attack) noexcept {
    attackCoefficient_ = IsmerAttackTable()[size_t(std::clamp(attack, 0, 127))];
}

void IsmerSnareOscEG::Step() noexcept {
    if (finished_)
        return;
    if (phase_ == 0) {
        // The attack heads for about 2.6 times full scale, so it crosses the peak while still
        // rising instead of creeping towards it. Only this phase reads peak_; a change during the
        // decay does nothing to the running note.
        level_ += mulShift(attackCoefficient_, 21810381 - int64_t(level_), 24);
        if (level_ > peak_) {
            level_ = peak_;
            phase_ = 1;
        }
    } else {
        level_ = mulShift(decayMultiplier_, level_, 23);
        // A peak of 0 also ends here, on the second step after Reset.
        if (level_ < 1)
            finished_ = true;
    }
}

IsmerSnareSynth::IsmerSnareSynth(float sampleRate, int32_t ampScale)
    : lowBoostK_(int32_t(std::pow(2.0, -12575.319 / sampleRate) * 8388607.0)),
      oscEG_(sampleRate, 1.0f),
      noiseEG_(sampleRate, 0.7f),
      ampScale_(ampScale),
      mainOsc_(sampleRate, nullptr),
      subOsc_(sampleRate, &mainOsc_) {
    InitializeParams();
    snapBusGains_();
}

void IsmerSnareSynth::InitializeParams() noexcept {
    params_ = kIsmerVoiceDefaults;
}

int IsmerSnareSynth::SetIntValue(int index, int value) noexcept {
    if (index < 0 || index >= kVoiceParameterCount)
        return 0;
    params_[index] = std::clamp(value, 0, kIsmerVoiceDescriptions[size_t(index)].maximum);
    return params_[index];
}

int IsmerSnareSynth::GetIntValue(int index) const noexcept {
    return index >= 0 && index < kVoiceParameterCount ? params_[index] : 0;
}

void IsmerSnareSynth::KeyOn(int velocity) noexcept {
    if (velocity < 1)
        return;
    // Of several calls before the next rendered sample, only the last velocity counts.
    triggerPending_ = true;
    pendingVelocity_ = velocity;
}

void IsmerSnareSynth::Reset() noexcept {
    triggerPending_ = false;
    active_ = oscActive_ = controlOn_ = false;
    snapBusGains_();
}

void IsmerSnareSynth::routeTargets_() noexcept {
    routing_ = params_[kFxSend];
    const std::array<int32_t, kBusCount> targets = routing_ == 0   ? std::array<int32_t, kBusCount>{32767, 0}
                                                   : routing_ == 1 ? std::array<int32_t, kBusCount>{0, 32767}
                                                                   : std::array<int32_t, kBusCount>{0, 0};
    // An unchanged route leaves a running glide alone; a changed one starts a crossfade in Render.
    if (targets != targetGain_) {
        targetGain_ = targets;
        gliding_ = true;
    }
}

// Puts the gains on their targets without a glide, for a voice that is not sounding. The glide
// state is the gain times 32768, and 32767 * 32768 still fits 32 bits.
void IsmerSnareSynth::snapBusGains_() noexcept {
    routeTargets_();
    for (size_t k = 0; k < kBusCount; ++k) {
        currentGain_[k] = targetGain_[k];
        glideState_[k] = targetGain_[k] * 32768;
    }
    gliding_ = false;
}

// The product of level and velocity is squared, so halving either one quarters the gain.
int32_t IsmerSnareSynth::ampCoef_() const noexcept {
    if (ampMute_)
        return 0;
    const int64_t lv = int64_t(ampLevel_) * ampVelocity_;
    return int32_t((lv * lv * ampScale_) >> 32);
}

// Share of the right channel in Q23. Pan 64 gives exactly 4194304, one half; 127 would give
// 8388655 and is cut to 8388607, and 1 would give -47, hence the early 0.
int32_t IsmerSnareSynth::panValue_(int32_t pan) noexcept {
    if (pan <= 1)
        return 0;
    return std::min(pan * 66577 - 66624, 8388607);
}

void IsmerSnareSynth::trigger_(int32_t velocity) noexcept {
    velocity_ = velocity;
    routeTargets_();
    mainOsc_.Setup(params_[kPitch], params_);
    subOsc_.Setup(params_[kSubPitch], params_);

    lowBoost_ = params_[kLowBoost];
    lowBoostState_ = 0;
    lowBoostSmoother_.Jump(lowBoostEntry(lowBoost_));
    lowBoostG_ = lowBoostSmoother_.Value();
    // Render recomputes this gain only when the smoother moves, so the trigger has to work it out
    // once.
    lowBoostGain_ = 8388607 - mulShift(lowBoostG_, lowBoostK_, 23);
    lowBoostActive_ = true;
    lowBoostSilent_ = false;

    // The oscillator envelope gets the full peak whatever the velocity, which acts in the amp
    // alone.
    oscEG_.Reset(params_[kDecay], params_[kAttack], 127);
    noiseEG_.Reset(params_[kNoiseDecay], 0, params_[kNoiseLevel]);
    // Punch 127 gives 32766, which the shift by 12 in Render turns into about eight times the
    // signal added on top.
    punchLevel_ = params_[kPunch] * 258;
    punchFinished_ = false;

    ampLevel_ = params_[kLevel];
    ampVelocity_ = velocity;
    ampMute_ = params_[kMute] == 1;
    ampSmoother_.Jump(ampCoef_());

    pan_ = params_[kPan];
    panSmoother_.Jump(panValue_(pan_));

    active_ = oscActive_ = controlOn_ = true;
    // Zero makes Render run a control update in this same sample, which sets the balance target
    // and the noise filter.
    controlCount_ = 0;
}

void IsmerSnareSynth::controlUpdate_() noexcept {
    if (params_[kBalance] != balance_) {
        balance_ = params_[kBalance];
        // Balance 127 gives 22860, so the sub oscillator takes at most about 70 percent of the
        // mix.
        balanceTarget_ = balance_ * 180;
    }
    mainOsc_.ControlUpdate(params_[kPitch], params_);
    subOsc_.ControlUpdate(params_[kSubPitch], params_);
    if (params_[kFxSend] != routing_)
        routeTargets_();
    if (params_[kLowBoost] != lowBoost_) {
        lowBoost_ = params_[kLowBoost];
        lowBoostSmoother_.SetTarget(lowBoostEntry(lowBoost_));
    }
    if (params_[kLevel] != ampLevel_) {
        ampLevel_ = params_[kLevel];
        ampSmoother_.SetTarget(ampCoef_());
    }
    oscEG_.SetDecay(params_[kDecay]);
    oscEG_.SetAttack(params_[kAttack]);
    oscEG_.SetPeak(127);
    noiseEG_.SetDecay(params_[kNoiseDecay]);
    noiseEG_.SetAttackCoefficient(16777215);
    noiseEG_.SetPeak(params_[kNoiseLevel]);
    if (params_[kPan] != pan_) {
        pan_ = params_[kPan];
        panSmoother_.SetTarget(panValue_(pan_));
    }
    noiseFilter_.Update(params_[kNoiseType], params_[kNoiseColor]);
}

void IsmerSnareSynth::Render(const IsmerBusPair& buses, unsigned n) noexcept {
    for (unsigned i = 0; i < n; ++i) {
        if (triggerPending_) {
            trigger_(pendingVelocity_);
            triggerPending_ = false;
        }
        if (!active_)
            continue;
        if (controlOn_ && controlCount_ % kControlPeriod == 0)
            controlUpdate_();
        ++controlCount_;

        int32_t a = 0, b = 0, noise = 0;
        if (oscActive_) {
            a = mainOsc_.Process();
            b = subOsc_.Process();
            noise = noiseFilter_.Process(noise_.Process());
        }
        // Each sample closes about 0.8 percent of the distance. A trigger does not reset the
        // smoothed value, so a new hit goes on from the last mix.
        smoothedBalance_ = int32_t((int64_t(balanceTarget_) * 254 + int64_t(smoothedBalance_) * 32513) >> 15);
        const int32_t m = int32_t(((int64_t(32767) - smoothedBalance_) * a + int64_t(smoothedBalance_) * b) >> 15);
        const int32_t o = clamp24(mulShift(m, oscEG_.Level(), 23));
        oscEG_.Step();
        const int32_t z = clamp24(mulShift(noiseEG_.Level(), noise, 23));
        noiseEG_.Step();

        int64_t y;
        if (lowBoostActive_) {
            const int32_t before = lowBoostSmoother_.Value();
            lowBoostSmoother_.Step();
            if (lowBoostSmoother_.Value() != before) {
                lowBoostG_ = lowBoostSmoother_.Value();
                lowBoostGain_ = 8388607 - mulShift(lowBoostG_, lowBoostK_, 23);
            }
            y = int64_t(mulShift(lowBoostG_, lowBoostState_, 23)) + mulShift(lowBoostGain_, int64_t(o) + z, 23);
        } else {
            y = mulShift(lowBoostG_, lowBoostState_, 23);
            // With no input the filter rings from its state alone; a magnitude under 8192, about
            // 60 dB below full scale, counts as silence.
            if ((std::abs(y) >> 13) == 0)
                lowBoostSilent_ = true;
        }
        lowBoostState_ = clamp24(y);
        int32_t out = lowBoostState_;

        if (!punchFinished_) {
            // Each sample keeps 32701 / 32768 of the punch, so 32766 becomes 32699. At 1 the
            // product falls below 32768 and the punch ends.
            const int32_t v = punchDecay_ * punchLevel_;
            punchLevel_ = v >> 15;
            if (v < 32768) {
                punchLevel_ = 0;
                punchFinished_ = true;
            }
        }
        out = clamp24(int64_t(out) + mulShift(punchLevel_, out, 12));

        out = clamp24(mulShift(ampSmoother_.Value(), out, 23));
        ampSmoother_.Step();

        const int32_t p = panSmoother_.Value();
        const int32_t left = clamp24(mulShift(out, 8388607 - int64_t(p), 23));
        const int32_t right = clamp24(mulShift(out, p, 23));
        panSmoother_.Step();

        if (gliding_) {
            bool done = true;
            for (size_t k = 0; k < kBusCount; ++k) {
                if (currentGain_[k] != targetGain_[k]) {
                    // A step covers 32511 / 32768 of the distance. From a state of 0 towards 32767
                    // the gain runs 32510, 32764, 32767, and the glide ends on the third sample.
                    glideState_[k] += (targetGain_[k] - (glideState_[k] >> 15)) * 32511;
                    currentGain_[k] = glideState_[k] >> 15;
                }
                done = done && currentGain_[k] == targetGain_[k];
            }
            gliding_ = !done;
        }
        for (size_t k = 0; k < kBusCount; ++k) {
            const int32_t g = currentGain_[k];
            if (g == 0)
                continue;
            buses[k].left[i] = sat16(buses[k].left[i] + mulShift(left >> 8, g, 15));
            buses[k].right[i] = sat16(buses[k].right[i] + mulShift(right >> 8, g, 15));
        }

        // The first branch cuts the input and leaves only the low boost's tail; the second needs a
        // later sample, once that tail is silent.
        if (oscActive_ && oscEG_.Finished() && noiseEG_.Finished()) {
            lowBoostActive_ = false;
            oscActive_ = false;
        } else if (!oscActive_ && lowBoostSilent_) {
            active_ = false;
        }
    }
}

} // namespace velmar::sorvik::plugin::ismer
