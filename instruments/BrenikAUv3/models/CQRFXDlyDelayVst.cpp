/*
 * Computes a stereo feedback delay one sample at a time. GUI values become targets,
 * ProcessReplacing moves its working values toward them, and the filtered sum of input and
 * fed-back tap goes into an interleaved ring that both taps read. A tempo tap ends in
 * SetParameterFromGui as well, so tapped and dialled times take the same path. ResetDelayState
 * zeroes the working values but not the targets, so after it time, input, feedback, tone and mix
 * move up from zero.
 */
#include "models/CQRFXDlyDelayVst.h"

#include <algorithm>
#include <cmath>

#include "plugin/CParameter.h"

namespace velmar::tallock::delay {

namespace {

// A row's position is its parameter index. The switches below and the gui_[5] read in NotifyDsp
// depend on this order.
const CQRFXParamDesc kStereoDelayParamDesc[CQRFXDlyDelayVst::kParameters] = {
    {4, "TIME", "ms", 4000, 1.0f, 1.0f, 4000.0f, 756.0f, 0, 1, 1},
    {0, "FEEDBACK", "", 101, 1.0f, 0.0f, 100.0f, 44.0f, 1, 0, 0},
    {0, "TONE", "", 91, 1.0f, 0.0f, 90.0f, 69.0f, 1, 0, 0},
    {0, "DUCKING", "", 101, 1.0f, 0.0f, 100.0f, 0.0f, 1, 0, 0},
    {0, "MIX", "", 101, 1.0f, 0.0f, 100.0f, 68.0f, 1, 0, 0},
    {1, "FACTOR", "", 12, 1.0f, 0.0f, 11.0f, 6.0f, 0, 0, 0},
    {0, "INPUT", "", 101, 1.0f, 0.0f, 100.0f, 100.0f, 1, 0, 0},
    {8, "Hpf", "Hz", 991, 1.0f, 10.0f, 1000.0f, 200.0f, 0, 0, 0},
    {4, "EnvInt", "ms", 3991, 1.0f, 10.0f, 4000.0f, 500.0f, 0, 0, 0},
};

} // namespace

CQRFXDlyDelayVst::CQRFXDlyDelayVst(audioMasterCallback audioMaster,
                                   std::span<const CQRFXParamDesc> descriptions)
    : CQRFXGuiVst(audioMaster, descriptions, 6), memory_(2 * (size_t(kMask) + 1)) {
    glide_ = CalculateTimeConstantCoeff(100.0f);
    setNumInputs(3);
    setNumOutputs(2);
    AllocateDspRam(size_t(kHeadWords) + 100);
}

void CQRFXDlyDelayVst::InitializeDelayCommonRam() {
    ResetDelayState();
}

void CQRFXDlyDelayVst::ResetDelayState() noexcept {
    memory_.clear();
    time_ = input_ = feedback_ = tone_ = mix_ = 0.0f;
    toneL_ = toneR_ = lineL_ = lineR_ = tapL_ = tapR_ = 0.0f;
    counter_ = 0;
    indicator_ = BeatIndicator{};
    tap_.Reset();
}

// TONE runs from 0 to 90 but is shown as 1.0 to 10.0, so 69 reads 7.9. The default branch shows
// tenths, so 44 reads 4.4.
std::string CQRFXDlyDelayVst::FormatValue(int index, int v) {
    switch (index) {
    case 0:
    case 7:
    case 8:
        return Format("%d", v);
    case 2:
        return Format("%.1f", double(float(v) / 10.0f + 1.0f));
    case 5:
        return FactorName(v);
    default:
        return Format("%.1f", double(float(v) / 10.0f));
    }
}

std::string CQRFXDlyDelayVst::GetParameterValueString(int index, float value) {
    return InRange(index) ? FormatValue(index, int(value)) : std::string();
}

// The value is cut to an integer and not clamped here, so callers pass one within the
// description's range.
void CQRFXDlyDelayVst::SetParameterFromGui(int index, float value) {
    if (!InRange(index))
        return;
    const int v = int(value);
    gui_[index] = v;
    switch (index) {
    case 0:
        // 756 ms at 48 kHz gives a target of 36288 samples.
        AddEventFloat(0, &timeTarget_, float(v) * 0.001f * DspSampleRate());
        break;
    case 1: {
        const float r = CParameter::RegulateFromInt(v, 101, 0);
        AddEventFloat(0, &feedbackTarget_, r * r);
        break;
    }
    case 2: {
        SEQCoefficients lpf;
        CalculateLpfCoeffs(500.0f, &lpf);
        const float r = float(v) / 90.0f;
        // TONE 90 gives 0, which lets the loop signal through unfiltered. Lower values approach
        // the full 500 Hz coefficient: 69 keeps about 0.41 of it.
        AddEventFloat(0, &toneTarget_, lpf.a1 * (1.0f - r * r));
        break;
    }
    case 3: {
        const float r = float(v) / 100.0f;
        ducking_ = r * r;
        break;
    }
    case 4: {
        const float r = float(v) / 100.0f;
        // The square gives finer steps at the low end; MIX 68 becomes 0.4624.
        AddEventFloat(0, &mixTarget_, r * r);
        break;
    }
    case 6: {
        const float r = float(v) / 100.0f;
        // The factor 0.5 is undone by the 2.0 in ProcessReplacing, so INPUT 100 ends as gain 1 and
        // INPUT 50 as 0.25.
        AddEventFloat(0, &inputTarget_, 0.5f * r * r);
        break;
    }
    case 7:
        CalculateHpfCoeffs(float(v), &hpf_);
        break;
    case 8:
        envelopeCoeff_ = CalculateTimeConstantCoeff(float(v));
        break;
    default:
        break; // FACTOR: read by the tempo tap
    }
}

// Unlike ResetDelayState this keeps the smoothed values, the write counter and the tap, so the
// delay resumes at its current time and mix.
void CQRFXDlyDelayVst::ClearDspRam() {
    toneL_ = toneR_ = lineL_ = lineR_ = tapL_ = tapR_ = 0.0f;
    indicator_.periodCounter = 0;
    memory_.clear();
}

void CQRFXDlyDelayVst::NotifyDsp(int code, void* data) {
    tap_.Notify(code, static_cast<int*>(data), [this](int counted) {
        // Turns counted samples into milliseconds: 24000 at 48 kHz with a multiplier of 1 gives
        // 500. FACTOR is read only here, so changing it has no effect on the time until the next
        // tap.
        const double t = double(counted) * FactorMultiplier(gui_[5]) * 1000.0 / double(getSampleRate());
        const int time = std::clamp(int(t), 1, 4000);
        SetParameterFromGui(0, float(time));
        return time;
    });
}

void CQRFXDlyDelayVst::GetDspValue(int code, float* out) {
    if (code == 0)
        *out = tap_.armed ? 1.0f : 0.0f;
    if (code == 1)
        *out = indicator_.value;
}

void CQRFXDlyDelayVst::ProcessReplacing(float** inputs, float** outputs, int frames) {
    if (frames < 1)
        return;
    const float c = SmoothingCoefficient();
    const float rate = DspSampleRate();
    memory_.markWritten();
    float* mem = memory_.data();
    for (int i = 0; i < frames; ++i) {
        TickBeat(tap_, indicator_, int(4.0f * rate), int(timeTarget_), rate);
        const float inL = GuardInput(inputs[0][i]);
        const float inR = GuardInput(inputs[1][i]);
        // Each step leaves the fraction c of the remaining distance to the target, which avoids
        // jumps in gain.
        input_ = inputTarget_ + (input_ - inputTarget_) * c;
        feedback_ = feedbackTarget_ + (feedback_ - feedbackTarget_) * c;
        tone_ = toneTarget_ + (tone_ - toneTarget_) * c;
        mix_ = mixTarget_ + (mix_ - mixTarget_) * c;
        // Time has its own coefficient. A new TIME therefore slides the read position instead of
        // making it jump.
        time_ = timeTarget_ + (time_ - timeTarget_) * glide_;
        const float time2 = time_ + 220.0f;
        const float g = Limit(2.0f * input_);

        const uint32_t w = counter_ & kMask;
        // This stores the line values computed for the previous sample, so a whole delay of 100
        // reaches back 101 samples.
        mem[2 * w] = lineL_;
        mem[2 * w + 1] = lineR_;
        // The input is limited before the feedback is added and the sum again after it, so the
        // recirculating signal stays bounded.
        const float fL = Limit(Limit(g * inL) + feedback_ * tapL_);
        const float fR = Limit(Limit(g * inR) + feedback_ * tapR_);
        toneL_ = fL + (toneL_ - fL) * tone_;
        toneR_ = fR + (toneR_ - fR) * tone_;
        lineL_ = toneL_;
        lineR_ = toneR_;

        const auto read = [&](float d, int channel) {
            const float whole = std::trunc(d);
            // The unsigned subtraction may wrap while the counter is still smaller than the delay;
            // the mask then still yields a valid frame.
            const uint32_t k = counter_ - uint32_t(int32_t(whole));
            const float older = mem[2 * (k & kMask) + uint32_t(channel)];
            const float newer = mem[2 * ((k + 1) & kMask) + uint32_t(channel)];
            return older + (newer - older) * (d - whole);
        };
        // The taps serve this sample's output and the next sample's feedback.
        tapL_ = read(time_, 0);
        tapR_ = read(time2, 1);
        ++counter_;
        outputs[0][i] = Limit((mix_ - 1.0f) * inL + mix_ * tapL_);
        outputs[1][i] = Limit((mix_ - 1.0f) * inR + mix_ * tapR_);
    }
}

CQRFXDlyDelayStereoVst::CQRFXDlyDelayStereoVst(audioMasterCallback audioMaster)
    : CQRFXDlyDelayVst(audioMaster, kStereoDelayParamDesc) {
    setUniqueID(FourCC("DDSD"));
    SetDisplayName("STEREO DELAY");
    ResetDelayState();
    SetParameterFromGui(0, 756.0f);
    for (int k = 1; k < kParameters; ++k)
        SetParameterFromGui(k, kStereoDelayParamDesc[k].defaultValue);
}

// Only INPUT, Hpf and EnvInt are set again here; the other parameters get no new value.
void CQRFXDlyDelayStereoVst::InitializeDspRam() {
    InitializeCommonRam();
    InitializeDelayCommonRam();
    CopyDescriptions(kStereoDelayParamDesc);
    SetParameterFromGui(6, 100.0f);
    SetParameterFromGui(7, kStereoDelayParamDesc[7].defaultValue);
    SetParameterFromGui(8, kStereoDelayParamDesc[8].defaultValue);
    SetDspRamInitialized(true);
}

} // namespace velmar::tallock::delay
