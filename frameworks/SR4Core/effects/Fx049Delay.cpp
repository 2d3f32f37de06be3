/*
 * Sums both inputs to mono, writes them to one circular line, reads that line at three
 * tempo-derived distances and recirculates the filtered centre tap. Handlers for tempo, notes,
 * feedback, damping and trim keep their value in a member, so SetSampleRate and SetHostBpm can
 * rebuild what depends on it. Coefficients travel as timed events or own targets, while delay
 * lengths go straight to targetDelay and are smoothed in Run. OnFxChanged wipes the state block,
 * so targets, levels and coefficients have to be supplied again after it.
 */
#include "effects/Fx049Delay.h"

#include <cmath>
#include <cstring>

using namespace Q7240;

namespace {

// Row i belongs to parameter 32 + i, so row order is tied to the case labels below: row 11, the
// feedback, is case 43.
const SQ7240FxParamSetting kParams[16] = {
    {"", "", 19.0f, 400.0f, 19.0f, 0},
    {"", "", 0.0f, 1.0f, 0.0f, 0},
    {"L Delay Base Note", "", 2.0f, 9.0f, 2.0f, 8},
    {"L Times", "", 1.0f, 16.0f, 3.0f, 16},
    {"L Level", "", 0.0f, 50.0f, 20.0f, 0},
    {"C Delay Base Note", "", 2.0f, 9.0f, 8.0f, 8},
    {"C Times", "", 1.0f, 16.0f, 1.0f, 16},
    {"C Level", "", 0.0f, 50.0f, 20.0f, 0},
    {"R Delay Base Note", "", 2.0f, 9.0f, 4.0f, 8},
    {"R Times", "", 1.0f, 16.0f, 1.0f, 16},
    {"R Level", "", 0.0f, 50.0f, 20.0f, 0},
    {"Feedback (C Delay)", "", -100.0f, 100.0f, 10.0f, 0},
    {"High Damp", "Hz", 20.0f, 20001.0f, 20001.0f, 0},
    {"Low Damp", "Hz", 1.0f, 5300.0f, 1.0f, 0},
    {"Input Trim", "", 0.0f, 100.0f, 100.0f, 0},
    {"Spread", "", 0.0f, 50.0f, 50.0f, 0},
};
const SQ7240FxDModTarget kDMods[2] = {{0, "DMod:Feedback"}, {1, "DMod:Input Level"}};
// Equals 1 - 1/32768, which keeps the loop gain just under one even at full feedback.
constexpr float kFeedbackCeiling = 0.999969482421875f;
// The line length is a power of two, so this value is both the longest delay and the all-ones
// index mask.
constexpr uint32_t kMaxDelay = CFx049Dsp::kLineFrames - 1;

} // namespace

// Member initialisers run after the base constructor, so m_pState can only be bound here in the
// body.
CFx049Dsp::CFx049Dsp(void* ram, int capacity) : CQ7240FxAlgo(ram, capacity, kParams, 16, 0.5f, kDMods, 2) {
    BindState();
    InitParameters();
}

void CFx049Dsp::BindState() {
    m_pState = StateArea<State>();
    m_pState->line = Lines();
}

// Mirrors the defaults in kParams, with the arrays in left, centre, right order; change both
// together. A tempo of 19 lies below the threshold of 20 and so selects the host tempo.
void CFx049Dsp::InitParameters() {
    m_fFeedback = 0.1f;
    m_fTrim = 1.0f;
    m_fBpm = 19.0f;
    const int notes[3] = {2, 8, 4}, times[3] = {3, 1, 1};
    for (int t = 0; t < 3; ++t) {
        m_aiBaseNote[t] = notes[t];
        m_aiTimes[t] = times[t];
        m_abOver[t] = false;
    }
    m_fHighDampHz = 20001.0f;
    m_fLowDampHz = 1.0f;
}

void CFx049Dsp::OnFxChanged() {
    CQ7240FxDsp::OnFxChanged();
    State& s = *m_pState;
    // This also clears the line pointer and the masks, which is why both are restored before
    // Reset. A zero mask would pin each access to frame 0.
    std::memset(&s, 0, sizeof s);
    for (auto& m : s.masks)
        m = kMaxDelay;
    s.line = Lines();
    Reset();
}

// Silences the line and the two feedback filter memories but leaves coefficients, glide positions
// and the counter as they are.
void CFx049Dsp::Reset() {
    CQ7240FxDsp::Reset();
    std::memset(Lines(), 0, sizeof(float) * kLineFrames);
    m_pState->lowPass = 0.0f;
    m_pState->feedback = 0.0f;
}

void CFx049Dsp::SetSampleRate(float rate) {
    CQ7240FxDsp::SetSampleRate(rate);
    UpdateInputLevel(0);
    UpdateFeedback(0);
    UpdateLowDamp(0);
    UpdateHighDamp(0);
    for (int t = 0; t < 3; ++t)
        UpdateTapDelay(t);
}

void CFx049Dsp::SetHostBpm(float bpm, int time) {
    CQ7240FxDsp::SetHostBpm(bpm, time);
    for (int t = 0; t < 3; ++t)
        UpdateTapDelay(t);
}

// Whole samples, capped at the line length. A 0.5 s note times 3 at 48000 Hz gives 72000; 6 s
// would give 288000, so the target becomes 262143 and the tap is flagged for the display.
void CFx049Dsp::UpdateTapDelay(int tap) {
    const float tempo = m_fBpm < 20.0f ? Word(kRamHostBpm) : m_fBpm;
    const float seconds = CTempo::ConvertBPMToTime(tempo, m_aiBaseNote[tap], 1.0f) * float(m_aiTimes[tap]);
    const double samples = std::floor(double(seconds) * double(Word(kRamSampleRate)));
    m_abOver[tap] = samples > double(kMaxDelay);
    m_pState->targetDelay[1 + tap] = float(std::min(samples, double(kMaxDelay)));
}

// Modulation is added before the clamp: 0.9 plus an offset of 0.3 is held at 1, then scaled by the
// ceiling.
void CFx049Dsp::UpdateFeedback(int time) {
    const float f = std::clamp(m_fFeedback + DModOffset(0), -1.0f, 1.0f);
    SetOwnTarget(2, f * kFeedbackCeiling, time, false);
}

void CFx049Dsp::UpdateInputLevel(int time) {
    SetOwnTarget(0, std::clamp(m_fTrim + DModOffset(1), 0.0f, 1.0f), time, false);
}

void CFx049Dsp::UpdateHighDamp(int time) {
    // One-pole low-pass coefficient, about 0.123 for 1000 Hz at 48000 Hz. Above 20000 Hz it is 1,
    // so the filter follows its input exactly.
    const float c =
        m_fHighDampHz > 20000.0f ? 1.0f : 1.0f - std::exp(-6.2831855f * m_fHighDampHz / Word(kRamSampleRate));
    AddEventFloat(time, &m_pState->highDamp, c);
}

void CFx049Dsp::UpdateLowDamp(int time) {
    // Stored negated; the high-pass in Run subtracts the product, which makes the pole positive
    // again.
    AddEventFloat(time, &m_pState->lowDamp, -std::exp(-6.2831855f * m_fLowDampHz / Word(kRamSampleRate)));
}

void CFx049Dsp::OnCommonParameter(int index, int time) {
    if (index >= 16 && index <= 18)
        UpdateFeedback(time);
    else if (index >= 20 && index <= 22)
        UpdateInputLevel(time);
}

float CFx049Dsp::OnOwnParameter(int index, float x, int time) {
    const float v = Value(index);
    switch (index) {
    case 32:
        m_fBpm = v;
        for (int t = 0; t < 3; ++t)
            UpdateTapDelay(t);
        break;
    case 34:
    case 37:
    case 40:
        // Left, centre and right parameters lie three apart, so index 37 gives (37 - 34) / 3 = 1,
        // the centre tap.
        m_aiBaseNote[(index - 34) / 3] = Step(index);
        UpdateTapDelay((index - 34) / 3);
        break;
    case 35:
    case 38:
    case 41:
        m_aiTimes[(index - 35) / 3] = Step(index);
        UpdateTapDelay((index - 35) / 3);
        break;
    case 36:
        AddEventFloat(time, &m_pState->tapLevel[0], v * 0.02f);
        break;
    case 39:
        // Levels are stored left, right, centre, unlike the tap arrays, so the centre level goes
        // to slot 2 and the right one to slot 1.
        AddEventFloat(time, &m_pState->tapLevel[2], v * 0.02f);
        break;
    case 42:
        AddEventFloat(time, &m_pState->tapLevel[1], v * 0.02f);
        break;
    case 43:
        m_fFeedback = v / 100.0f;
        UpdateFeedback(time);
        break;
    case 44:
        m_fHighDampHz = v;
        UpdateHighDamp(time);
        break;
    case 45:
        m_fLowDampHz = v;
        UpdateLowDamp(time);
        break;
    case 46:
        m_fTrim = v / 100.0f;
        UpdateInputLevel(time);
        break;
    case 47:
        // Maps 0..50 to 0.5..1: at 0.5 both outputs get the same equal mix, at 1 the sides stay
        // separate.
        AddEventFloat(time, &m_pState->spread[0], v / 100.0f + 0.5f);
        AddEventFloat(time, &m_pState->spread[1], v / 100.0f + 0.5f);
        break;
    default:
        break;
    }
    return x;
}

std::string CFx049Dsp::OwnDisplay(int index, float x) {
    const SQ7240FxParamSetting& p = m_pSettings[index - 32];
    const float v = p.min + x * (p.max - p.min);
    switch (index) {
    case 32:
        return TempoToString(v);
    case 33:
        // Shows the state of the taps; the parameter's own value is ignored.
        return OverRange() ? "OVER!!" : "----";
    case 34:
    case 37:
    case 40:
        return BaseNoteToString(x);
    case 35:
    case 38:
    case 41:
        return LongToString(1 + CParameter::Quantize(x, 16, 0));
    case 43:
        return FloatToString3_1S(v);
    case 44:
        return HzToStringCutoffThru(v);
    case 45:
        return HzToStringCutoff(v);
    case 46:
        return FloatToString3_1U(v);
    default:
        return FloatToString2_2U(v);
    }
}

template <bool Accumulate> void CFx049Dsp::Run(float** in, float** out, int frames) {
    State& s = *m_pState;
    float* line = s.line;
    auto mix = [&](const float* h, float s1, float* o) {
        // Each frame closes 0.3 % of the remaining distance, so a new delay time glides in over
        // some hundreds of frames instead of jumping.
        for (int t = 1; t < 4; ++t)
            s.currentDelay[t] += (s.targetDelay[t] - s.currentDelay[t]) * 0.003f;
        const float level = AdvanceOwn(0, false);
        const float dry = AdvanceOwn(1, false);
        const float fb = AdvanceOwn(2, false);
        // s.feedback still holds the previous frame's filter output here, as it is updated further
        // down.
        const float input =
            Flush((std::clamp(h[0], -1.0f, 1.0f) + std::clamp(h[1], -1.0f, 1.0f)) * level + fb * s.feedback);
        const uint32_t w = s.counter & s.masks[0];
        line[w] = std::clamp(input, -1.0f, 1.0f);
        ++s.counter;
        float tap[3];
        for (int t = 0; t < 3; ++t) {
            const float d = s.currentDelay[1 + t];
            // Linear interpolation: a delay of 100.25 takes 0.75 of the frame 100 back and 0.25 of
            // the one 101 back. Unsigned subtraction may wrap below zero, and the mask brings it
            // back into the line.
            const uint32_t n = uint32_t(d);
            const float f = d - float(n);
            tap[t] = (1.0f - f) * line[(w - n) & s.masks[1 + t]] + f * line[(w - n - 1u) & s.masks[1 + t]];
        }
        // delta is the change of the low-pass output in this frame. The high-pass needs just that
        // difference, so the next two lines reuse it: with pole p = -lowDamp the result is (1 + p)
        // / 2 * delta + p * previous output, which blocks a constant level.
        const float delta = s.highDamp * (tap[1] - s.lowPass);
        s.lowPass = Flush(s.lowPass + delta);
        s.feedback = Flush(0.5f * delta - s.lowDamp * (0.5f * delta + s.feedback));
        const float l = tap[0] * s.tapLevel[0] + tap[1] * s.tapLevel[2];
        const float r = tap[2] * s.tapLevel[1] + tap[1] * s.tapLevel[2];
        const float wl = s.spread[0] * l + (1.0f - s.spread[0]) * r;
        const float wr = s.spread[1] * r + (1.0f - s.spread[1]) * l;
        o[0] = h[0] * dry + wl * s1;
        o[1] = h[1] * dry + wr * s1;
    };
    RunMixFrame<Accumulate>(in, out, frames, mix);
}

// Run is defined only here, so both variants are instantiated for code that sees just the
// declaration in the header.
template void CFx049Dsp::Run<true>(float**, float**, int);
template void CFx049Dsp::Run<false>(float**, float**, int);
