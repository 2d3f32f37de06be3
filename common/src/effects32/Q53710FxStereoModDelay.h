#pragma once

// Two delay lines with tempo-synced times, LFO modulation of the read
// position and separate feedback; "Cross" routing reads the opposite lines
// (ping-pong). The dry signal passes at full level.

#include "effects/Fx16Glide.h"
#include "effects32/Q53710FxEffector.h"
#include "effects32/Q53710FxParameterStore.h"

#include <atomic>

namespace velmar::VstXEffect {

class Q53710FxStereoModDelay : public Q53710FxEffector {
public:
    static constexpr uint64_t kLineLength = 131072;
    static constexpr int32_t kLineMask = 131071;
    static constexpr int32_t kUsableLength = 130405;

    Q53710FxStereoModDelay();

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

    // Delay targets in samples, as the render thread last derived them.
    int32_t getLeftDelay() const noexcept { return leftDelayTarget_; }
    int32_t getRightDelay() const noexcept { return rightDelayTarget_; }
    int32_t getLongestNote() const noexcept { return longestNote_; }

private:
    using Glide = velmar::sorvik::plugin::cadrix::effects::Fx16Glide;
    void applyParameters_() noexcept;

    Q53710FxParameterStore<10> parameters_{};
    std::atomic<int32_t> tempo_ = 1200;
    int32_t longestNote_ = 0;
    int32_t delayType_ = 0;
    uint32_t lfoIncrement_ = 0;
    uint32_t lfoPhase_ = 0;
    Glide input_{};
    Glide wet_{};
    Glide depth_{};
    Glide feedbackLeft_{};
    Glide feedbackRight_{};
    int32_t leftDelayTarget_ = 0;
    int32_t rightDelayTarget_ = 0;
    int64_t leftDelayState_ = 0;  // samples x 4096
    int64_t rightDelayState_ = 0; // samples x 4096
    int32_t writeIndex_ = 0;
    int16_t* lineA_ = nullptr;
    int16_t* lineB_ = nullptr;
    bool immediate_ = false;
};

} // namespace velmar::VstXEffect
