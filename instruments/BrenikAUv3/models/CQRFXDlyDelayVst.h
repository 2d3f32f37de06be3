/*
 * Declares the delay engine and its one concrete model. The engine keeps targets, set from GUI
 * values, apart from the working values that processing moves toward them. The model supplies the
 * description table and the start values, and its constructor can set parameters because the base
 * constructor has already copied that table.
 */
#pragma once

// The stereo delay: a feedback delay with a tone filter in the loop, a gliding delay time
// (the right line reads 220 samples further back), a tempo tap with note factors and a
// beat indicator. CQRFXDlyDelayStereoVst is its one model.

#include <vector>

#include "models/CQRFXGuiVst.h"
#include "models/TempoTap.h"
#include "plugin/ZeroedLine.h"

namespace velmar::tallock::delay {

class CQRFXDlyDelayVst : public CQRFXGuiVst {
public:
    // Must stay a power of two minus one, because it is used as a bit mask on the counter. memory_
    // holds two floats for each of the 262144 frames.
    static constexpr uint32_t kMask = 262143;
    static constexpr int kParameters = 9;

    void Process(float**, float**, int) override {}
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    std::string GetParameterString(int index) override { return GetParameterDisplay(index); }
    std::string GetParameterValueString(int index, float value) override;
    void ClearDspRam() override;
    // ProcessReplacing advances the tempo tap sample by sample, so processing may not be skipped
    // while a tap is armed.
    bool MaySkipWhileOff() const noexcept override { return !tap_.armed; }
    void NotifyDsp(int code, void* out) override;
    void GetNumDspValues(int, int* out) override { *out = 2; }
    void GetDspValue(int code, float* out) override;
    virtual int32_t GetModelType() { return 0; }
    virtual void InitializeDelayCommonRam();

    // The target jumps with TIME, while DelayTime follows it gradually.
    float DelayTimeTarget() const noexcept { return timeTarget_; }
    float DelayTime() const noexcept { return time_; }
    float FeedbackTarget() const noexcept { return feedbackTarget_; }
    float MixTarget() const noexcept { return mixTarget_; }

protected:
    CQRFXDlyDelayVst(audioMasterCallback audioMaster, std::span<const CQRFXParamDesc> descriptions);
    std::string FormatValue(int index, int value) override;
    void ResetDelayState() noexcept;

    ostin::core::ZeroedLine memory_; // interleaved left, right
    float glide_ = 0.0f;
    TempoTap tap_;
    BeatIndicator indicator_;
    float inputTarget_ = 0.0f, feedbackTarget_ = 0.0f, toneTarget_ = 0.0f, mixTarget_ = 0.0f,
          timeTarget_ = 0.0f;
    float time_ = 0.0f, input_ = 0.0f, feedback_ = 0.0f, tone_ = 0.0f, mix_ = 0.0f;
    float toneL_ = 0.0f, toneR_ = 0.0f, lineL_ = 0.0f, lineR_ = 0.0f, tapL_ = 0.0f, tapR_ = 0.0f;
    // Runs on without being reduced; users mask it when they index memory_.
    uint32_t counter_ = 0;
    float ducking_ = 0.0f, envelopeCoeff_ = 0.0f;
    SEQCoefficients hpf_;
};

class CQRFXDlyDelayStereoVst final : public CQRFXDlyDelayVst {
public:
    explicit CQRFXDlyDelayStereoVst(audioMasterCallback audioMaster);
    void InitializeDspRam() override;
};

} // namespace velmar::tallock::delay
