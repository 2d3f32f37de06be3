// One Ismer drum voice: main and sub oscillator with their modulation, filtered noise, an
// attack/decay envelope for each path, low boost, punch, amp with velocity, panpot and a
// switch between the dry and the effect bus. Integer fixed point at 44,100 Hz, 16-bit out;
// coefficients move only at a trigger and every 64 samples after it.
#pragma once

#include <array>
#include <cstdint>

#include "IsmerOsc.h"
#include "IsmerSmoother.h"
#include "IsmerVoiceParameters.h"
#include "MMF.h"

namespace velmar::sorvik::plugin::ismer {

// The left and right 16-bit samples of one bus at a segment's start.
struct IsmerBus {
    int16_t* left = nullptr;
    int16_t* right = nullptr;
};
using IsmerBusPair = std::array<IsmerBus, 2>;

class IsmerSnareOscEG {
public:
    IsmerSnareOscEG(float sampleRate, float triggerScale);
    void Reset(int32_t decay, int32_t attack, int32_t peakVelocity) noexcept;
    void Step() noexcept;
    void SetDecay(int32_t decay) noexcept;
    void SetAttack(int32_t attack) noexcept;
    void SetPeak(int32_t velocity) noexcept { peak_ = calcTriggerCoef(velocity); }
    void SetAttackCoefficient(int32_t coefficient) noexcept { attackCoefficient_ = coefficient; }
    int32_t calcTriggerCoef(int32_t velocity) const noexcept { return velocity * velocity * triggerScale_; }

    int32_t Level() const noexcept { return level_; }
    int32_t Peak() const noexcept { return peak_; }
    bool Finished() const noexcept { return finished_; }
    int32_t DecayEntry(int index) const noexcept { return decayTable_[size_t(index)]; }
    int32_t TriggerScale() const noexcept { return triggerScale_; }

private:
    float sampleRate_;
    int32_t triggerScale_;
    int32_t phase_ = 0; // 0 attack, 1 decay
    int32_t decay_ = -1;
    int32_t attackCoefficient_ = 0; // Q24
    int32_t decayMultiplier_ = 0;   // Q23
    int32_t peak_ = 0;
    int32_t level_ = 0;
    bool finished_ = true;
    std::array<int32_t, 128> decayTable_{};
};

class IsmerSnareSynth {
public:
    static constexpr uint64_t kBusCount = 2;
    static constexpr int kControlPeriod = 64;

    IsmerSnareSynth(float sampleRate, int32_t ampScale);

    void InitializeParams() noexcept;
    // Clamps into the parameter's range and returns what it stored; an index outside
    // 0..21 stores nothing and returns 0.
    int SetIntValue(int index, int value) noexcept;
    int GetIntValue(int index) const noexcept;
    void KeyOn(int velocity) noexcept;
    void Reset() noexcept;
    // Adds n samples into the dry (0) and effect (1) bus.
    void Render(const IsmerBusPair& buses, unsigned n) noexcept;

    bool Active() const noexcept { return active_; }
    const sp2& Params() const noexcept { return params_; }
    const IsmerSnareOscEG& OscEG() const noexcept { return oscEG_; }
    const IsmerSnareOscEG& NoiseEG() const noexcept { return noiseEG_; }
    int32_t BusGain(int bus) const noexcept { return currentGain_[size_t(bus)]; }
    int32_t LowBoostCoefficient() const noexcept { return lowBoostK_; }

private:
    void trigger_(int32_t velocity) noexcept;
    void controlUpdate_() noexcept;
    void routeTargets_() noexcept;
    void snapBusGains_() noexcept;
    int32_t ampCoef_() const noexcept;
    static int32_t panValue_(int32_t pan) noexcept;

    bool active_ = false;
    bool oscActive_ = false;
    bool controlOn_ = false;
    bool triggerPending_ = false;
    int32_t pendingVelocity_ = 0;
    sp2 params_{};
    // Samples since the trigger: the control updates keep their distance from it
    // however the host splits its render calls.
    uint32_t controlCount_ = 0;

    // Low boost.
    int32_t lowBoostK_;
    int32_t lowBoost_ = 0;
    int32_t lowBoostState_ = 0;
    int32_t lowBoostG_ = 0, lowBoostGain_ = 0;
    IsmerSmoother lowBoostSmoother_;
    bool lowBoostActive_ = true, lowBoostSilent_ = false;

    IsmerSnareOscEG oscEG_;
    IsmerSnareOscEG noiseEG_;

    // Amp.
    int32_t ampScale_;
    int32_t ampLevel_ = 0, ampVelocity_ = 0;
    bool ampMute_ = false;
    IsmerSmoother ampSmoother_;

    // Panpot.
    int32_t pan_ = 64;
    IsmerSmoother panSmoother_;

    // Punch.
    int32_t punchDecay_ = 32701;
    int32_t punchLevel_ = 0;
    bool punchFinished_ = true;

    IsmerOsc mainOsc_;
    IsmerOsc subOsc_;
    MMF noiseFilter_;
    IsmerNoiseSource noise_;

    std::array<int32_t, kBusCount> targetGain_{}, glideState_{}, currentGain_{};
    bool gliding_ = false;
    int32_t routing_ = 0;
    int32_t velocity_ = 0;
    int32_t balance_ = -1, smoothedBalance_ = 16383, balanceTarget_ = 16383;
};

} // namespace velmar::sorvik::plugin::ismer
