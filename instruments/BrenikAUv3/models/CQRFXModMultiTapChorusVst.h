#pragma once

// The three-tap chorus: one LFO phase drives three triangles a half and a quarter cycle
// apart, each low-passed into a modulated tap of a mono line; tap 1 goes left, tap 2 right
// and tap 3 to both. A speed table of 101 rates and a tempo tap with note factors.

#include <vector>

#include "models/CQRFXGuiVst.h"
#include "models/TempoTap.h"
#include "plugin/ZeroedLine.h"

namespace velmar::tallock {

class CQRFXModMultiTapChorusVst final : public CQRFXGuiVst {
public:
    static constexpr uint32_t kMask = 131071;
    static constexpr int kParameters = 6;

    explicit CQRFXModMultiTapChorusVst(audioMasterCallback audioMaster);

    void Process(float**, float**, int) override {}
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void GetParameterDescription(int index, int field, void* out) override;
    void InitializeDspRam() override;
    void ClearDspRam() override;
    bool MaySkipWhileOff() const noexcept override { return !tap_.armed; }
    void NotifyDsp(int code, void* out) override;
    void GetNumDspValues(int, int* out) override { *out = 2; }
    void GetDspValue(int code, float* out) override;
    virtual int32_t GetModelType() { return 0; }

    static float Speed(int index) noexcept;
    float SpeedHz() const noexcept { return speed_; }
    int TimeSamples() const noexcept { return time_; }
    float DepthTarget() const noexcept { return depthTarget_; }

private:
    std::string FormatValue(int index, int value) override;
    void ResetState() noexcept;

    ostin::core::ZeroedLine line_;
    float speed_ = 0.0f;
    int lfoPeriod_ = 1;
    TempoTap tap_;
    BeatIndicator indicator_;
    float lfoCoeff_ = 0.0f;
    float speedTarget_ = 0.0f, depthTarget_ = 0.0f, mixTarget_ = 0.0f;
    int time_ = 0;
    float speedInc_ = 0.0f, depth_ = 0.0f, mix_ = 0.0f;
    float triangle_[3] = {};
    int32_t phase_ = 0;
    float older_[3] = {}, newer_[3] = {}, fraction_[3] = {};
    uint32_t counter_ = 0;
};

} // namespace velmar::tallock
