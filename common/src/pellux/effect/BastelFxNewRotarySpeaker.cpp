/*
 * Sums the input to mono, drives it, splits it into a horn and a rotor band and picks up both with
 * two virtual microphones as they turn. update_() turns the parameter list into gliding gains,
 * rotor speeds and smoothing factors, and Process() runs the chain frame by frame. The three delay
 * lines live in memory borrowed through Reset(); until that has succeeded, Process() leaves the
 * input as it is.
 */
#include "pellux/effect/BastelFxNewRotarySpeaker.h"

#include <algorithm>
#include <cmath>

namespace velmar::pellux::effect {

// Each row is a name, a maximum and a default. The order has to match the index enum below,
// because params_ is addressed through it.
const BastelFxNewRotarySpeaker::ParameterRow BastelFxNewRotarySpeaker::kParameters[kParameterCount] = {
    {"Input Trim", 127, 127},        {"Dry/Wet", 127, 127},           {"Drive SW", 1, 0},
    {"Drive Gain", 127, 38},         {"Drive Level", 127, 38},        {"Drive Tone", 127, 42},
    {"Speed", 2, 1},                 {"Horn Up Acc.", 100, 53},       {"Horn Dn Acc.", 100, 53},
    {"Horn Start Acc.", 100, 76},    {"Horn Stop Acc.", 100, 72},     {"Horn Slow Speed", 100, 12},
    {"Horn Fast Speed", 100, 94},    {"Rotor Up Acc.", 100, 50},      {"Rotor Dn Acc.", 100, 68},
    {"Rotor Start Acc.", 100, 60},   {"Rotor Stop Acc.", 100, 50},    {"Rotor Slow Speed", 100, 8},
    {"Rotor Fast Speed", 100, 80},   {"Horn/Rotor Balance", 127, 76}, {"Horn Mic Distance", 127, 76},
    {"Horn Mic Spread", 127, 127},   {"Rotor Mic Distance", 127, 108}, {"Rotor Mic Spread", 127, 64},
    {"Horn Stop Phase", 36, 0},      {"Rotor Stop Phase", 36, 0},     {"Speaker Simulator", 1, 1},
    {"Match QV-2S Tone", 2, 0},      {"Fast/Stop Override", 1, 0}};

namespace {
enum {
    kInputTrim, kDryWet, kDriveSW, kDriveGain, kDriveLevel, kDriveTone, kSpeed, kHornUp, kHornDn, kHornStart,
    kHornStop, kHornSlow, kHornFast, kRotorUp, kRotorDn, kRotorStart, kRotorStop, kRotorSlow, kRotorFast,
    kBalance, kHornMicDistance, kHornMicSpread, kRotorMicDistance, kRotorMicSpread, kHornStopPhase,
    kRotorStopPhase, kSpeakerSimulator, kMatchTone, kOverride
};

// Process() runs seven sections whichever table is chosen, so both horn tables need the same
// length.
constexpr dsp::Biquad kHornOff[7] = {{0.54264015f, -4.50011584e-08f, -0.542640686f, -1.37239122f, 0.444843948f},
                                     {0.365546465f, -4.4448683e-08f, -0.365546972f, -1.06101286f, 0.548105776f},
                                     {0.285200745f, -3.67826765e-08f, -0.285201192f, -1.89573741f, 0.909218073f},
                                     {},
                                     {},
                                     {},
                                     {}};
constexpr dsp::Biquad kHornOn[7] = {{0.829131484f, -1.59994018f, 0.772460938f, -1.86719632f, 0.881962895f},
                                    {0.429721385f, -0.699552357f, 0.292509675f, -1.81084192f, 0.869547069f},
                                    {0.871525168f, -0.903559923f, 0.317726433f, -1.36041486f, 0.790556669f},
                                    {1.00338519f, -1.88692856f, 0.887121677f, -1.96327889f, 0.971925974f},
                                    {0.841009676f, -1.44537938f, 0.621015728f, -1.68882298f, 0.783679903f},
                                    {0.410225898f, -0.461730719f, 0.190470889f, -1.60335648f, 0.796463609f},
                                    {0.715015352f, 0.373927414f, 0.0145519497f, 0.0846905485f, 0.00179312006f}};
constexpr dsp::Biquad kRotor[3] = {{0.0156222302f, 0.0312449392f, 0.0156222302f, -1.83908021f, 0.851097643f},
                                   {0.00384511007f, 0.00769022014f, 0.00384511007f, -1.79029334f, 0.801991045f},
                                   {0.00252198009f, 0.00504443981f, 0.00252198009f, -1.93018544f, 0.942798316f}};

// The extra horn share of the slowly swept copy, by horn speed in parameter units.
float SweepCurve(float e) noexcept {
    // Slow horn speeds get no swept copy: unit 12 gives 0, unit 62 gives 16 * 0.041667 = 0.667,
    // and from 78 the share stays at 1.333.
    if (e < 44.0f) return 0.0f;
    if (e < 47.0f) return (e - 44.0f) * 1.3333334f * 0.0078125f;
    if (e < 78.0f) return (e - 46.0f) * 1.3333334f * 0.03125f;
    return 1.3333334f;
}
} // namespace

BastelFxNewRotarySpeaker::BastelFxNewRotarySpeaker(SharedDelayMemory& memory) noexcept : memory_(memory) {
    // Only reserves, and counts in bytes; Reset() acquires the block and counts in floats.
    memory_.Reserve(3 * kLineFrames * sizeof(float));
    for (int i = 0; i < kParameterCount; ++i) {
        params_[i] = kParameters[i].defaultValue % (kParameters[i].maximum + 1);
        update_();
    }
    // Starts the gains and both rotors at their targets, so nothing ramps up from zero.
    std::copy(std::begin(target_), std::end(target_), value_);
    horn_[0] = horn_[1] = hornTarget_;
    rotor_[0] = rotor_[1] = rotor_[2] = rotorTarget_;
}

int BastelFxNewRotarySpeaker::SetParameter(int id, int value) noexcept {
    int index;
    switch (id) {
    case 2: index = kDriveSW; break;
    case 3:
        params_[kDriveGain] = value % 128;
        update_();
        return params_[kDriveGain];
    case 6: index = kSpeakerSimulator; break;
    case 7: index = kSpeed; break;
    default: return value;
    }
    const int max = kParameters[index].maximum;
    // Scales 0..127 to 0..max with rounding. For the speed, 0..31 gives 0 (stop), 32..95 gives 1
    // (slow) and 96..127 gives 2 (fast).
    params_[index] = int(double(value) / 127.0 * max + 0.5) % (max + 1);
    update_();
    return params_[index];
}

void BastelFxNewRotarySpeaker::update_() noexcept {
    const int* p = params_;
    target_[kTrim] = float(p[kInputTrim]) / 127.0f * 0.5f;
    // The added 0.001 keeps c above zero, so the division for kPost is defined even at gain 0.
    const float c = 2.0f * (float(p[kDriveGain]) / 127.0f * 1.274f + 0.001f);
    target_[kPre] = c * c;
    // Gain is squared before the clipper and divided by c after it, so quiet signals gain only c /
    // 2 overall: at 127, c is 2.55 and they gain 1.275.
    target_[kPost] = 0.25f / c;
    target_[kToneA1] = -1.75239837f;
    target_[kToneA2] = 0.826032758f;
    // A peak filter with 0 to 15 dB of boost. At tone 0, d is 1 and the numerator equals the
    // denominator, so the filter passes the signal unchanged.
    const float d = std::pow(10.0f, float(p[kDriveTone]) / 127.0f * 15.0f * 0.05f);
    const float e = 1.0f + 0.095270589f * d;
    target_[kToneB0] = e / 1.09527063f;
    target_[kToneB1] = target_[kToneB0] * -1.9193505f / e;
    target_[kToneB2] = (1.0f - 0.095270589f * d) * target_[kToneB0] / e;
    target_[kSwitch] = float(p[kDriveSW]);
    target_[kHornDist] = float(p[kHornMicDistance]) / 127.0f;
    target_[kRotorDist] = float(p[kRotorMicDistance]) / 127.0f;
    static constexpr float kHornShare[3] = {4, 6, 6}, kRotorShare[3] = {4, 3, 3};
    const float balance = float(p[kBalance]) / 127.0f;
    target_[kHornGain] = balance * kHornShare[p[kMatchTone]];
    target_[kRotorGain] = (1.0f - balance) * kRotorShare[p[kMatchTone]];
    const float g = float(p[kDryWet]) / 127.0f;
    // Both branches meet at 0.75 dry and 0.75 wet in the middle; the ends are fully dry and fully
    // wet.
    target_[kDry] = g < 0.5f ? 1.0f - 0.5f * g : 1.5f - 1.5f * g;
    target_[kWet] = g < 0.5f ? 1.5f * g : 0.5f + 0.5f * g;

    // Phases use the whole 32-bit range for one turn, so the maximum spread of 127 places the
    // microphones half a turn apart.
    hornSpread_ = int32_t(double(p[kHornMicSpread]) / 127.0 * 2147483647.0);
    rotorSpread_ = int32_t(double(p[kRotorMicSpread]) / 127.0 * 2147483647.0);
    speakerSimulator_ = p[kSpeakerSimulator] == 1;
    // Gives turns per frame: horn unit 94 is 93 / 99 * 8.0566, about 7.57 turns a second at 44100
    // frames. Unit 1 stands still.
    auto speed = [](int value) { return float(value - 1) / 99.0f / 44100.0f * 8.056640625f; };
    const int mode = p[kSpeed];
    hornTarget_ = mode == 0 ? 0.0f : speed(mode == 1 ? p[kHornSlow] : p[kHornFast]);
    rotorTarget_ = mode == 0 ? 0.0f : speed(mode == 1 ? p[kRotorSlow] : p[kRotorFast]);
    const int hornAcc = mode == 0 ? p[kHornStop] : mode == 1 ? p[kHornDn] : p[kHornUp];
    const int rotorAcc = mode == 0 ? p[kRotorStop] : mode == 1 ? p[kRotorDn] : p[kRotorUp];
    // A larger acceleration value moves the factor closer to 1 and so makes the speed change
    // slower.
    auto smoothing = [](int acc, float slow) {
        const float a = float(acc) / 100.0f;
        return std::pow(a * 0.999999404f + (1.0f - a) * slow, 1.08843541f);
    };
    kHorn_ = smoothing(hornAcc, 0.999916077f);
    kRotor_ = smoothing(rotorAcc, 0.999959946f);
}

void BastelFxNewRotarySpeaker::Reset() noexcept {
    float* block = memory_.Acquire(3 * kLineFrames);
    // One block holds the three lines end to end. If it cannot be had, all three pointers are
    // null, which Process() tests.
    for (int l = 0; l < 3; ++l) lines_[l] = block ? block + l * kLineFrames : nullptr;
    std::copy(std::begin(target_), std::end(target_), value_);
    slowPhase_ = hornPhase_ = rotorPhase_ = 0;
    tone_ = {};
    for (auto& s : horn7_) s = {};
    for (auto& s : rotor3_) s = {};
    hpX_ = hpY_ = 0.0f;
    horn_[0] = horn_[1] = hornTarget_;
    rotor_[0] = rotor_[1] = rotor_[2] = rotorTarget_;
}

float BastelFxNewRotarySpeaker::read_(const float* line, float delay) const noexcept {
    // The delay must not be negative, since converting a negative float to unsigned is undefined;
    // callers limit theirs to 0. Delay 0 is the sample at write_.
    const unsigned i = unsigned(delay);
    const float f = delay - float(i);
    return line[(write_ - i) & (kLineFrames - 1)] * (1.0f - f) + line[(write_ - i - 1) & (kLineFrames - 1)] * f;
}

// Advances a rotor's phase; below the creep speed it turns on slowly until it reaches its stop
// angle, then holds there.
void BastelFxNewRotarySpeaker::rotate_(int32_t& phase, float speed, int32_t spread) const noexcept {
    const int32_t increment = dsp::SaturatingPhase(double(speed) * 4294967296.0);
    phase = dsp::WrapAdd(phase, std::max(increment, kCreep));
    // Half the spread below zero, so the two microphones end up at equal angles on either side of
    // the stopped rotor.
    const int32_t stop = dsp::WrapSub(0, spread) >> 1;
    // The window is two creep steps wide, so a creeping phase cannot step over it. While held, the
    // phase moves one step and is put back each frame. The 64-bit sums avoid overflow at the end
    // of the range.
    if (increment < kCreep && int64_t(phase) >= stop && int64_t(phase) < int64_t(stop) + 2 * kCreep) phase = stop;
}

void BastelFxNewRotarySpeaker::Process(float** stereo, unsigned frames) noexcept {
    if (!lines_[0]) return; // not switched in yet: no lines
    // Table and gains are picked together once per call, because each pair of gains belongs to its
    // table.
    const dsp::Biquad* hornTable = speakerSimulator_ ? kHornOn : kHornOff;
    const float gIn = speakerSimulator_ ? 1.0f : 0.166666493f;
    const float gOut = speakerSimulator_ ? 1.11009896f : -2.83724999f;
    const float u = dsp::GlideCoefficient(immediate);
    const float* v = value_;
    for (unsigned n = 0; n < frames; ++n) {
        scanEvents(n); // a sequence start takes a fresh block
        // Fetched again each frame, since an event can replace the block and leave older pointers
        // stale.
        float* lineA = lines_[0];
        float* lineB = lines_[1];
        float* lineC = lines_[2];
        if (!lineA) return;
        for (int j = 0; j < kCount; ++j) value_[j] = value_[j] * (1.0f - u) + target_[j] * u;
        const float in0 = stereo[0][n], in1 = stereo[1][n];
        // Trim is at most 0.5, which makes the sum of both channels their average.
        const float m = (in0 + in1) * v[kTrim];

        float y = std::clamp(m * v[kPre], -1.0f, 1.0f);
        // The curve is only monotonic within -1..1, hence the clamp before it; 0.5 becomes 0.75
        // ahead of kPost.
        y = (2.0f * y - y * std::abs(y)) * v[kPost];
        const dsp::Biquad tone{v[kToneB0], v[kToneB1], v[kToneB2], v[kToneA1], v[kToneA2]};
        // Runs with the drive off too, so its memory is current when the switch glides over.
        const float t = tone_.run(y, tone);
        float x = m * (1.0f - v[kSwitch]) + t * v[kSwitch];

        const float h = 0.786096275f * x - 0.786096275f * hpX_ + 0.57219249f * hpY_;
        hpX_ = x;
        hpY_ = h;
        lineA[write_] = h;
        // About 0.24 cycles a second at 44100 frames, moving the read point slowly away from 212
        // frames and back.
        slowPhase_ = dsp::WrapSub(slowPhase_, 23120);
        const float p = std::abs(dsp::PhaseToUnit(slowPhase_));
        // The swept copy goes into x, so it reaches the rotor band as well as the horn. hornUnits_
        // still holds the previous frame's speed here.
        x += read_(lineA, 212.0f + 509.0f * p) * SweepCurve(hornUnits_);

        float b = x * gIn;
        for (int s = 0; s < 7; ++s) b = horn7_[s].run(b, hornTable[s]);
        b *= gOut;
        lineB[write_] = b;
        float c = x * 0.166666493f;
        for (int s = 0; s < 3; ++s) c = rotor3_[s].run(c, kRotor[s]);
        c *= 0.776668072f;
        lineC[write_] = c;

        // Two smoothers in series for the horn, three for the heavier-moving rotor, make a speed
        // change start gently. Each uses the value just updated above it.
        horn_[0] = hornTarget_ * (1.0f - kHorn_) + horn_[0] * kHorn_;
        horn_[1] = horn_[0] * (1.0f - kHorn_) + horn_[1] * kHorn_;
        rotor_[0] = rotorTarget_ * (1.0f - kRotor_) + rotor_[0] * kRotor_;
        rotor_[1] = rotor_[0] * (1.0f - kRotor_) + rotor_[1] * kRotor_;
        rotor_[2] = rotor_[1] * (1.0f - kRotor_) + rotor_[2] * kRotor_;
        // The inverse of the speed formula in update_(): a horn settled at unit 94 reads 94 here.
        hornUnits_ = horn_[1] * 99.0f * 44100.0f * 0.124121211f + 1.0f;
        rotate_(hornPhase_, horn_[1], hornSpread_);
        rotate_(rotorPhase_, rotor_[2], rotorSpread_);

        float mic[2];
        for (int k = 0; k < 2; ++k) {
            const float xh = -dsp::PhaseToUnit(k == 0 ? hornPhase_ : dsp::WrapAdd(hornPhase_, hornSpread_));
            const float xr = -dsp::PhaseToUnit(k == 0 ? rotorPhase_ : dsp::WrapAdd(rotorPhase_, rotorSpread_));
            const float ah = std::abs(xh), ar = std::abs(xr);
            // The two delays move in opposite directions as the horn turns, up to about 44 frames,
            // and the moving read points bend the pitch. The limit at 0 meets the precondition of
            // read_().
            const float d1 = std::max((1.0f - ah) * 43.65139f, 0.0f), d2 = std::max(ah * 43.65139f, 0.0f);
            // The second tap is weighted by the squared angle, so it fades out at angle 0 and adds
            // a loudness swing to the pitch swing.
            const float hornMic = ((b + read_(lineB, d1)) * v[kHornDist] + xh * xh * read_(lineB, d2)) * v[kHornGain];
            const float dr = std::max((1.0f - ar) * 38.382935f, 0.0f);
            const float rc = read_(lineC, dr);
            const float rotorMic = ((c + rc) * v[kRotorDist] + ar * rc) * v[kRotorGain];
            mic[k] = hornMic + rotorMic;
        }
        stereo[0][n] = in0 * v[kDry] + mic[0] * v[kWet];
        stereo[1][n] = in1 * v[kDry] + mic[1] * v[kWet];
        // Advances only after all reads, which count their delays back from the sample written in
        // this frame.
        write_ = (write_ + 1) & (kLineFrames - 1);
    }
}

} // namespace velmar::pellux::effect
