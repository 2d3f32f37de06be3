/*
 * Holds the settings and running state of a stereo delay on 16-bit audio. Parameter values and
 * tempo are kept apart from the targets derived from them, and each delay and offset pairs a
 * 32-bit target with a 64-bit state. The inline getters report targets and coefficients, so they
 * show what has been asked for, not the running state.
 */
#pragma once

// Two delay lines with tempo-synced times, a short left/right offset before
// them, and high- and low-frequency damping in the feedback path; "Cross"
// routing crosses the feedback (ping-pong). The dry signal passes at full level.

#include "effects/Fx16Glide.h"
#include "effects32/Q53710FxEffector.h"
#include "effects32/Q53710FxParameterStore.h"

#include <array>
#include <atomic>

namespace velmar::VstXEffect {

class Q53710FxBpmSyncDelay : public Q53710FxEffector {
public:
    static constexpr uint64_t kLineLength = 131072;
    // ANDing an index with this wraps it into the line, negative ones too: -1 becomes 131071. That
    // holds only while the length is a power of two and the mask is one less, so change both
    // together; the same goes for the offset pair.
    static constexpr int32_t kLineMask = 131071;
    static constexpr uint64_t kOffsetLength = 4096;
    static constexpr int32_t kOffsetMask = 4095;

    Q53710FxBpmSyncDelay();

    int32_t getNumParameter() override;
    int32_t getParameter(int32_t id) override;
    std::string getValueExpression(int32_t id, int32_t value) override;
    const ParameterDescription* getParameterDescription(int32_t id) override;

    void Process(int16_t** io, uint32_t frames) noexcept override;
    // Values clamped to the table's ranges.
    int32_t SetParameter(int32_t id, int32_t value) override;
    // Tempo in BPM x 10, kept within 20..400 BPM.
    void SetTempo(int32_t tempo) override;
    void UpdateTimeConstants(bool immediate) override;
    const char* getName() override;
    void Reset() override;
    uint64_t getMemorySize() override;

    int32_t getLeftDelay() const noexcept { return leftDelayTarget_; }
    int32_t getRightDelay() const noexcept { return rightDelayTarget_; }
    int32_t getLeftOffset() const noexcept { return leftOffsetTarget_; }
    int32_t getRightOffset() const noexcept { return rightOffsetTarget_; }
    int32_t getLongestNote() const noexcept { return longestNote_; }
    int64_t getHighDampCoefficient() const noexcept { return highDamp_; }
    int64_t getLowDampCoefficient() const noexcept { return lowDamp_; }

private:
    using Glide = velmar::sorvik::plugin::cadrix::effects::Fx16Glide;
    void applyParameters_() noexcept;

    Q53710FxParameterStore<11> parameters_{{0, 64, 48, 0, 30, 45, 64, 127, 0, 20001, 1}};
    // In tenths of a BPM, so 1200 is 120.0 BPM. Being atomic, it can be written on one thread and
    // read on another without a data race.
    std::atomic<int32_t> tempo_ = 1200;
    int32_t longestNote_ = 0;
    int32_t delayType_ = 0;
    Glide input_{};
    Glide feedbackLeft_{};
    Glide feedbackRight_{};
    int32_t wetGain_ = 0;
    int32_t leftDelayTarget_ = 0;
    int32_t rightDelayTarget_ = 0;
    int64_t leftDelayState_ = 0;
    int64_t rightDelayState_ = 0;
    int32_t leftOffsetTarget_ = 0;
    int32_t rightOffsetTarget_ = 0;
    int64_t leftOffsetState_ = 0;
    int64_t rightOffsetState_ = 0;
    int32_t mainWrite_ = 0;
    int32_t offsetWrite_ = 0;
    int64_t feedbackValueLeft_ = 0;
    int64_t feedbackValueRight_ = 0;
    int16_t* mainLeft_ = nullptr;
    int16_t* mainRight_ = nullptr;
    int16_t* offsetLeft_ = nullptr;
    int16_t* offsetRight_ = nullptr;
    // 1 << 31 is one more than int32_t can hold, hence the 64-bit field and the 64-bit literal.
    int64_t highDamp_ = int64_t{1} << 31;
    int64_t lowDamp_ = 0;
    std::array<int64_t, 2> lowPass_{};
    std::array<int64_t, 2> highPass_{};
    bool immediate_ = false;
};

} // namespace velmar::VstXEffect
