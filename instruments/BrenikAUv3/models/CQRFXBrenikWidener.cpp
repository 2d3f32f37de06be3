/*
 * Averages the two inputs to mono, limits the result, and sends it straight to the left output and
 * through a 4096-sample ring to the right. A TIME value passes from SetParameterFromGui through
 * UpdateTargets to a delay target, which ProcessReplacing approaches a little on each sample. The
 * ring, its counter and the pending sample persist between calls, so a delay can span blocks.
 */
#include "models/CQRFXBrenikWidener.h"

#include <cmath>

namespace velmar {

namespace {

const tallock::CQRFXParamDesc sm_amWidenerParamDesc[1] = {
    {0, "TIME", "", 128, 1.0f, 0.0f, 127.0f, 64.0f, 0, 1, 1}};

} // namespace

CQRFXBrenikWidener::CQRFXBrenikWidener(audioMasterCallback audioMaster)
    : CQRFXGuiVst(audioMaster, sm_amWidenerParamDesc, 1), line_(kMask + 1, 0.0f) {
    glide_ = CalculateTimeConstantCoeff(100.0f);
    setUniqueID(tallock::FourCC("BRWD"));
    SetDisplayName("WIDENER");
    setNumInputs(2);
    setNumOutputs(2);
    tallock::SEQCoefficients lpf;
    CalculateLpfCoeffs(500.0f, &lpf);
    a500_ = lpf.a1;
    AllocateDspRam(size_t(kHeadWords) + 100);
    // Comes after a500_ is set, because the UpdateTargets call inside reads it.
    SetParameterFromGui(0, 64.0f);
}

void CQRFXBrenikWidener::UpdateTargets() noexcept {
    // At 44100 Hz the initial value 64 gives 64 / 127 * 2205, about 1111 samples.
    AddEventFloat(0, &delayTarget_, r_ * 0.05f * DspSampleRate());
    AddEventFloat(0, &toneTarget_, a500_ * (1.0f - r_ * r_));
}

void CQRFXBrenikWidener::SetParameterFromGui(int index, float value) {
    if (index != 0)
        return;
    gui_[0] = int(value);
    r_ = float(gui_[0]) / 127.0f;
    UpdateTargets();
}

void CQRFXBrenikWidener::SetSampleRate(float) {
    UpdateTargets();
}

std::string CQRFXBrenikWidener::FormatValue(int, int value) {
    return tallock::Format("%d", value);
}

void CQRFXBrenikWidener::InitializeDspRam() {
    InitializeCommonRam();
    std::fill(line_.begin(), line_.end(), 0.0f);
    delayTarget_ = delay_ = toneTarget_ = tone_ = lastRead_ = pending_ = 0.0f;
    counter_ = 0;
    SetDspRamInitialized(true);
}

void CQRFXBrenikWidener::ClearDspRam() {
    tone_ = toneTarget_ = 0.0f;
    pending_ = lastRead_ = 0.0f;
    std::fill(line_.begin(), line_.end(), 0.0f);
}

// ClearDspRam also zeroes the tone pair, so both values are saved around the call; neither method
// touches the delay or the counter.
void CQRFXBrenikWidener::ClearSignal() {
    const float tone = tone_, target = toneTarget_;
    ClearDspRam();
    tone_ = tone;
    toneTarget_ = target;
}

void CQRFXBrenikWidener::ProcessReplacing(float** inputs, float** outputs, int frames) {
    if (frames < 1)
        return;
    const float c = SmoothingCoefficient();
    float* line = line_.data();
    for (int i = 0; i < frames; ++i) {
        const float l = tallock::GuardInput(inputs[0][i]);
        const float r = tallock::GuardInput(inputs[1][i]);
        const float x = tallock::Limit((l + r) / 2.0f);
        delay_ = delayTarget_ + (delay_ - delayTarget_) * glide_;
        tone_ = toneTarget_ + (tone_ - toneTarget_) * c;
        // pending_ still holds the previous input here, so slot n stores input n - 1; swapping
        // this with the next line would shift the delay by one sample.
        line[counter_ & kMask] = pending_;
        pending_ = x;
        const float whole = std::trunc(delay_);
        // Unsigned wrap still finds the right slot, as 4096 divides 2^32: counter 5 minus 10 masks
        // to 4091.
        const uint32_t k = counter_ - uint32_t(int32_t(whole));
        const float older = line[k & kMask];
        lastRead_ = older + (line[(k + 1) & kMask] - older) * (delay_ - whole);
        ++counter_;
        outputs[0][i] = x;
        outputs[1][i] = lastRead_;
    }
}

} // namespace velmar
