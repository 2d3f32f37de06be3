#pragma once

// "BPM Delay": a ping-pong echo whose time is a note division of the host
// tempo, up to 131071 samples. Each channel takes the other channel's delayed
// signal with negative sign, so echoes alternate sides and change polarity on
// every crossing. Edit1 picks the division, Edit2 the feedback. Tempo and
// division changes glide the delay time. The lines live in the slot host's
// shared memory.

#include "effects/CadrixFx.h"
#include "effects/CadrixFxMemoryUser.h"
#include "effects/Fx16Glide.h"

#include <atomic>
#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

class CadrixFxBpmSyncDelay : public CadrixFx, public CadrixFxMemoryUser {
public:
    static constexpr int32_t kLineLength = 131072;
    static constexpr int32_t kLineMask = kLineLength - 1;
    // The read interpolates towards the sample one further back, so this is
    // the longest delay whose samples are all still in the line.
    static constexpr int32_t kMaxDelay = kLineLength - 2;

    CadrixFxBpmSyncDelay();
    ~CadrixFxBpmSyncDelay() override;

    void Process(int16_t** io, uint32_t frames) noexcept override;
    int32_t SetParameter(uint64_t id, int32_t value) override;
    // Tenths of a beat per minute; the fraction of a beat per minute is dropped.
    void SetTempo(int32_t tempo) override;
    void Reset() noexcept override;
    void UpdateTimeConstants(bool fast) noexcept override;
    void Trigger(ETriggerType kind) noexcept override;
    uint64_t GetMemorySize() const override;

    // Display name of the division an Edit1 value selects ("1/64" .. "1/1").
    static const char* GetDelayTimeValueExpression(int value) noexcept;

    int32_t GetBpm() const noexcept { return bpm_.load(std::memory_order_relaxed); }
    int32_t GetMaxDivision() const noexcept { return maxDivision_.load(std::memory_order_relaxed); }
    int32_t GetDelayTarget() const noexcept { return delayTarget_.load(std::memory_order_relaxed); }
    int32_t GetInputGainTarget() const noexcept { return inputGainTarget_.load(std::memory_order_relaxed); }
    int32_t GetFeedbackTarget() const noexcept { return feedbackTarget_.load(std::memory_order_relaxed); }

private:
    void updateDelay_() noexcept;
    void updateFeedback_() noexcept;

    int16_t* lineL_ = nullptr;
    int16_t* lineR_ = nullptr;
    int32_t writeIndex_ = 0;
    std::atomic<int32_t> bpm_ = 120;
    std::atomic<int32_t> maxDivision_ = 13;
    std::atomic<int32_t> delayTarget_ = 1378;
    std::atomic<int32_t> inputGainTarget_ = 32767;
    std::atomic<int32_t> feedbackTarget_ = 0;
    std::atomic<int32_t> edit1_ = 0;
    std::atomic<int32_t> edit2_ = 0;
    Fx16Glide inputGain_{};
    Fx16Glide feedback_{};
    int64_t delayState_ = 0; // samples, Q12
    int32_t leftTap_ = 0;
    int32_t rightTap_ = 0;
    bool fast_ = false;
};

} // namespace velmar::sorvik::plugin::cadrix::effects
