#pragma once

// The hall: a pre-delay, four all-pass diffusers and a four-lane feedback
// delay network with damping, on 16-bit samples. Parameter 0 picks the decay
// time (0.1 s to 10 s to -60 dB), parameter 1 the wet level; both 0.0..1.0.
// The wet stereo signal is added to the untouched dry input. The hall owns its
// buffer, kept until it is destroyed: made on the first Resume, or, on demand,
// taken from the process's reserve when AcquireBuffer is first called (a slot
// does so when it applies the hall). Without its buffer the hall passes its
// input through.

#include "effects/BasicEffect.h"
#include "effects/Fx16Glide.h"
#include "effects/EffectMemoryReserve.h"
#include "effects/Fx16PendingBlock.h"

#include <array>
#include <cstdint>
#include <vector>

namespace velmar::sorvik::plugin::cadrix::effects {

class CadrixFxReverbSmoothHall : public velmar::pelk::BasicEffect {
public:
    static constexpr int32_t kLanes = 4;
    static constexpr int32_t kRows = 128;
    static constexpr uint32_t kPreDelayLength = 65536;
    static constexpr uint32_t kNetworkLength = 32768;
    static constexpr uint32_t kDiffuserLength = 16384;
    static constexpr uint32_t kBufferLength = kPreDelayLength + kLanes * (kNetworkLength + kDiffuserLength);
    static constexpr int32_t kInputGain = 9830;  // 0.3
    static constexpr int32_t kDirectGain = 3932; // 0.12
    static constexpr std::array<int32_t, kLanes> kDiffuserCoefficient = {-18251, -16940, -17595, -17661};

    using Lanes = std::array<int32_t, kLanes>;

    struct Settings {
        int32_t row = 0;   // of the feedback table
        int32_t level = 0; // Q15 wet level
    };

    // Feedback gains (Q15) per decay-time row, T = 0.1 + row * 0.07795275 s.
    static const std::array<Lanes, kRows> kFeedbackTable;

    enum class Buffer { OnResume, OnDemand };

    explicit CadrixFxReverbSmoothHall(Buffer buffer = Buffer::OnResume);
    ~CadrixFxReverbSmoothHall() override;
    CadrixFxReverbSmoothHall(const CadrixFxReverbSmoothHall&) = delete;
    CadrixFxReverbSmoothHall& operator=(const CadrixFxReverbSmoothHall&) = delete;

    // On demand: true once the buffer is there, taking the prepared one or a spare of the
    // reserve when it is not yet; false while there is neither. Lock-free, never allocates.
    bool AcquireBuffer() noexcept;
    // On demand, off the render thread: makes the buffer for the next AcquireBuffer.
    void PrepareBuffer() { claim_.prepare(); }

    void Reset() override;
    void Resume() override;
    void Suspend() override;
    unsigned long GetParameterCount() const override;
    void SetParameter(unsigned long index, float value) override;
    bool IsFloatProcessor() const override;
    void ProcessReplacingInteger(short** inputs, short** outputs, unsigned long frames) noexcept override;

    // Row of the table (and level curve index) a parameter value selects.
    static int32_t RowOf(float value) noexcept;

    const Lanes& GetDiffuserDelays() const noexcept { return diffuserDelay_; }
    const Lanes& GetNetworkDelays() const noexcept { return networkDelay_; }
    const Lanes& GetLeftTaps() const noexcept { return leftTap_; }
    const Lanes& GetRightTaps() const noexcept { return rightTap_; }
    const Lanes& GetDamping() const noexcept { return damping_; }
    const Lanes& GetFeedback() const noexcept { return feedback_; }
    int32_t GetPreDelay() const noexcept { return preDelay_; }
    const Settings& GetLiveSettings() const noexcept { return live_; }
    bool HasBuffer() const noexcept { return buffer_ != nullptr; }

private:
    void applyLive_() noexcept;

    float rate_ = 44100.0f;
    Lanes diffuserDelay_{};
    Lanes networkDelay_{};
    Lanes leftTap_{};
    Lanes rightTap_{};
    Lanes damping_{};
    int32_t preDelay_ = 0;

    Buffer bufferMode_;
    EffectMemoryClaim claim_;
    int16_t* buffer_ = nullptr; // kBufferLength samples
    uint32_t writeIndex_ = 0;

    Lanes feedback_{};
    Lanes dampState_{};   // damping-filter outputs
    Lanes diffuserOut_{}; // diffuser outputs
    Lanes nextInput_{};   // diffuser inputs 1..3 for the next frame (0 unused)
    Fx16Glide level_{};
    Settings requested_{};
    Settings live_{};
    Fx16PendingBlock<Settings> pending_{};
    bool fast_ = false;
};

} // namespace velmar::sorvik::plugin::cadrix::effects
