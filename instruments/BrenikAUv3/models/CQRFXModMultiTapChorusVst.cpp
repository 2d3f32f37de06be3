/*
 * Mixes three modulated delay taps of the mono input sum into the dry stereo signal. One phase
 * accumulator drives three triangles at different offsets; each is smoothed and sets its tap's
 * distance behind the write position. GUI values become targets or direct settings in
 * SetParameterFromGui, and ProcessReplacing smooths speed, depth and mix. A tempo tap is turned
 * into the nearest speed step at or below the tapped rate and goes through the same setter.
 */
#include "models/CQRFXModMultiTapChorusVst.h"

#include <cmath>

namespace velmar::tallock {

namespace {

const CQRFXParamDesc sm_amModMultiTapChorusParamDesc[CQRFXModMultiTapChorusVst::kParameters] = {
    {8, "SPEED", "Hz", 101, 1.0f, 0.0f, 100.0f, 52.0f, 1, 1, 1},
    {0, "DEPTH", "", 101, 1.0f, 0.0f, 100.0f, 92.0f, 1, 0, 0},
    {0, "TIME", "", 101, 1.0f, 0.0f, 100.0f, 25.0f, 0, 0, 0},
    {0, "MIX", "", 101, 1.0f, 0.0f, 100.0f, 67.0f, 1, 0, 0},
    {1, "FACTOR", "", 12, 1.0f, 0.0f, 11.0f, 6.0f, 0, 0, 0},
    {8, "LfoLpfFc", "Hz", 2001, 1.0f, 0.0f, 2000.0f, 300.0f, 0, 0, 0},
};

// 101 rates: segments of (first index, first rate, step).
struct SpeedTable {
    // Each segment runs up to the first index of the next, and the last one to 100. Index 52 lies
    // in the segment from 50, so it is 1.0 + 2 * 0.05 = 1.1 Hz. The rates must keep rising,
    // because the tempo tap searches for neighbouring steps.
    float hz[101];
    SpeedTable() noexcept {
        struct Segment {
            int first;
            double start, step;
        };
        const Segment segments[] = {{0, 0.1, 0.005}, {11, 0.16, 0.01}, {26, 0.32, 0.02}, {41, 0.64, 0.04},
                                    {50, 1.0, 0.05}, {61, 1.6, 0.1},   {76, 3.2, 0.2},   {91, 6.4, 0.4}};
        for (int s = 0; s < 8; ++s) {
            const int last = s + 1 < 8 ? segments[s + 1].first : 101;
            for (int i = segments[s].first; i < last; ++i)
                hz[i] = float(segments[s].start + segments[s].step * (i - segments[s].first));
        }
    }
};
const SpeedTable kSpeeds;

// Maps the whole int32 range to one cycle: 1 at the lowest value, 0 at phase 0, and back up to 1
// at the top.
float Triangle(int32_t x) noexcept {
    return std::fabs(float(x) / 2147483648.0f);
}

} // namespace

float CQRFXModMultiTapChorusVst::Speed(int index) noexcept {
    return kSpeeds.hz[index < 0 ? 0 : (index > 100 ? 100 : index)];
}

CQRFXModMultiTapChorusVst::CQRFXModMultiTapChorusVst(audioMasterCallback audioMaster)
    : CQRFXGuiVst(audioMaster, sm_amModMultiTapChorusParamDesc, 5), line_(size_t(kMask) + 1) {
    setNumInputs(2);
    setNumOutputs(2);
    AllocateDspRam(size_t(kHeadWords) + 100);
    setUniqueID(FourCC("MMTC"));
    SetDisplayName("MULTI TAP CHORUS");
    ResetState();
    // These repeat the defaults in the description table, so a change has to be made in both
    // places.
    const int defaults[kParameters] = {52, 92, 25, 67, 6, 300};
    for (int i = 0; i < kParameters; ++i)
        SetParameterFromGui(i, float(defaults[i]));
    tap_.Reset();
}

// The targets stay as they are, so speed, depth and mix ramp up from zero afterwards. The tempo
// tap is not reset here; callers do that themselves.
void CQRFXModMultiTapChorusVst::ResetState() noexcept {
    line_.clear();
    for (int k = 0; k < 3; ++k)
        triangle_[k] = older_[k] = newer_[k] = fraction_[k] = 0.0f;
    phase_ = 0;
    counter_ = 0;
    speedInc_ = depth_ = mix_ = 0.0f;
    indicator_ = BeatIndicator{};
}

void CQRFXModMultiTapChorusVst::GetParameterDescription(int index, int field, void* out) {
    if (!InRange(index))
        return;
    // Works on a copy, so the stored description keeps its own scale and minimum.
    CQRFXParamDesc d = desc_[index];
    d.scale = 1.0f;
    d.minimum = 0.0f;
    CopyDescriptionField(d, field, out);
}

std::string CQRFXModMultiTapChorusVst::FormatValue(int index, int v) {
    switch (index) {
    case 0: {
        const float s = Speed(v);
        // The slowest steps are 0.005 Hz apart and need three decimals to be told apart, as in
        // 0.105.
        if (s < 0.15f)
            return Format("%.3f", double(s));
        if (s < 1.5f)
            return Format("%.2f", double(s));
        return Format("%.1f", double(s));
    }
    case 4:
        return FactorName(v);
    case 5:
        return Format("%.2f", double(float(v) / 100.0f));
    default:
        return Format("%.1f", double(float(v) / 10.0f));
    }
}

void CQRFXModMultiTapChorusVst::SetParameterFromGui(int index, float value) {
    if (!InRange(index))
        return;
    const int v = int(value);
    gui_[index] = v;
    const float rate = DspSampleRate();
    const float r = float(v) / 100.0f;
    switch (index) {
    case 0:
        speed_ = Speed(v);
        // Together with the factor 8388608 in ProcessReplacing this makes speed * 2^32 / rate, the
        // phase step per sample. 1 Hz at 48 kHz gives 89478, one cycle in about 48000 samples.
        AddEventFloat(0, &speedTarget_, speed_ * 512.0f / rate);
        lfoPeriod_ = int(rate / speed_);
        break;
    case 1:
        // The target is in seconds and is multiplied by the rate later. DEPTH 92 gives about
        // 0.00496, or 238 samples at 48 kHz.
        AddEventFloat(0, &depthTarget_, r * r * 0.0058593755f);
        break;
    case 2:
        // The base delay is in whole samples: TIME 25 gives 413.
        time_ = int(r * r * 6615.0f);
        break;
    case 3:
        AddEventFloat(0, &mixTarget_, r * r);
        break;
    case 5: {
        SEQCoefficients lpf;
        // The GUI value is in hundredths of a hertz, so 300 means a 3 Hz low-pass on the
        // triangles.
        CalculateLpfCoeffs(float(v) * 0.01f, &lpf);
        lfoCoeff_ = lpf.a1;
        break;
    }
    default:
        break; // FACTOR: read by the tempo tap
    }
}

void CQRFXModMultiTapChorusVst::InitializeDspRam() {
    InitializeCommonRam();
    ResetState();
    SetParameterFromGui(5, 300.0f);
    tap_.Reset();
    SetDspRamInitialized(true);
}

// Speed, depth and mix keep their smoothed values, so there is no new ramp as after ResetState.
void CQRFXModMultiTapChorusVst::ClearDspRam() {
    for (int k = 0; k < 3; ++k)
        triangle_[k] = older_[k] = newer_[k] = fraction_[k] = 0.0f;
    phase_ = 0;
    counter_ = 0;
    indicator_.periodCounter = indicator_.litCounter = 0;
    line_.clear();
}

void CQRFXModMultiTapChorusVst::NotifyDsp(int code, void* data) {
    tap_.Notify(code, static_cast<int*>(data), [this](int counted) {
        // The speed step whose rate the tapped period falls on.
        const double p = double(counted) * FactorMultiplier(gui_[4]);
        // A period of zero would divide by zero, so it counts as an extremely high rate and ends
        // at index 100.
        const double b = p > 0.0 ? double(getSampleRate()) / p : 1e9;
        int index = 100;
        if (b < 0.1) {
            index = 0;
        } else if (b <= 10.0) {
            // Finds the step at or below the rate. 24000 samples at 48 kHz with multiplier 1 are 2
            // Hz, which is index 65.
            for (int i = 0; i < 100; ++i)
                if (double(Speed(i)) <= b && b < double(Speed(i + 1))) {
                    index = i;
                    break;
                }
        }
        SetParameterFromGui(0, float(index));
        return index;
    });
}

void CQRFXModMultiTapChorusVst::GetDspValue(int code, float* out) {
    if (code == 0)
        *out = tap_.armed ? 1.0f : 0.0f;
    if (code == 1)
        *out = indicator_.value;
}

void CQRFXModMultiTapChorusVst::ProcessReplacing(float** inputs, float** outputs, int frames) {
    if (frames < 1)
        return;
    const float c = SmoothingCoefficient();
    const float rate = DspSampleRate();
    line_.markWritten();
    float* line = line_.data();
    for (int i = 0; i < frames; ++i) {
        TickBeat(tap_, indicator_, int(10.0f * rate), lfoPeriod_, rate);
        speedInc_ = speedTarget_ + (speedInc_ - speedTarget_) * c;
        depth_ = depthTarget_ + (depth_ - depthTarget_) * c;
        mix_ = mixTarget_ + (mix_ - mixTarget_) * c;
        const float inL = GuardInput(inputs[0][i]);
        const float inR = GuardInput(inputs[1][i]);
        // The write comes before the reads below, so a delay of 0 finds the current input.
        line[counter_ & kMask] = (inL + inR) / 2.0f;

        // The sum is made unsigned because the phase is meant to wrap once per cycle, and signed
        // overflow would be undefined.
        phase_ = int32_t(uint32_t(phase_) + uint32_t(int32_t(speedInc_ * 8388608.0f)));
        // The second triangle is half a cycle away from the first and the third a quarter. At
        // phase 0 they are 0, 1 and 0.5.
        const float t[3] = {Triangle(phase_),
                            std::min(Triangle(int32_t(uint32_t(phase_) + 0x7FFFFFFFu)), 1.0f),
                            std::min(Triangle(int32_t(uint32_t(phase_) - 0x40000001u)), 1.0f)};
        float tap[3];
        for (int k = 0; k < 3; ++k) {
            triangle_[k] = t[k] + (triangle_[k] - t[k]) * lfoCoeff_;
            // Uses the pair fetched on the previous sample, which adds one sample of delay.
            tap[k] = older_[k] + (newer_[k] - older_[k]) * fraction_[k];
            // The delay swings between time_ and time_ plus the depth, and is shortest when the
            // triangle is at 1.
            const float d = float(time_) + depth_ * (1.0f - triangle_[k]) * rate;
            const float m = std::trunc(std::max(d, 0.0f));
            const uint32_t back = counter_ - uint32_t(m);
            older_[k] = line[back & kMask];
            // Despite its name, newer_ holds the sample one step further back than older_. A
            // larger fraction therefore moves the tap toward the longer delay.
            newer_[k] = line[(back - 1) & kMask];
            fraction_[k] = d - m;
        }
        // The dry signal stays at full level. Taps 0 and 1 go to one side each, and tap 2 goes to
        // both at half the mix.
        outputs[0][i] = inL + mix_ * tap[0] + 0.5f * mix_ * tap[2];
        outputs[1][i] = inR + mix_ * tap[1] + 0.5f * mix_ * tap[2];
        ++counter_;
    }
}

} // namespace velmar::tallock
