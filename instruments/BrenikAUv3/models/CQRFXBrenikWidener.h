#pragma once

// The stereo widener: the left output is the mono sum, the right output the same signal
// delayed by up to 50 ms, the delay gliding when TIME changes.

#include <vector>

#include "models/CQRFXGuiVst.h"

namespace velmar {

class CQRFXBrenikWidener final : public tallock::CQRFXGuiVst {
public:
    static constexpr uint32_t kMask = 4095;

    explicit CQRFXBrenikWidener(audioMasterCallback audioMaster);

    void Process(float**, float**, int) override {}
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void InitializeDspRam() override;
    void ClearDspRam() override;
    bool MaySkipWhileOff() const noexcept override { return true; }
    // The line and its read, keeping the tone and its target.
    void ClearSignal() override;
    void SetSampleRate(float rate) override;

    float DelayTarget() const noexcept { return delayTarget_; }
    float Delay() const noexcept { return delay_; }

private:
    std::string FormatValue(int index, int value) override;
    void UpdateTargets() noexcept;

    std::vector<float> line_;
    float r_ = 0.0f;
    float glide_ = 0.0f;
    float a500_ = 0.0f;
    float delayTarget_ = 0.0f, delay_ = 0.0f;
    float toneTarget_ = 0.0f, tone_ = 0.0f;
    float lastRead_ = 0.0f, pending_ = 0.0f;
    uint32_t counter_ = 0;
};

} // namespace velmar
