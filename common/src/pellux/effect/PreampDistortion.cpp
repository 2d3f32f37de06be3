/*
 * Runs the left input through filters, a hard clip and more filters, then mixes that one signal
 * into both channels and shapes the tone of each. SetParameter changes gains and the drive filter
 * at once, but for bass, treble and presence it only sets targets, which Process approaches
 * gradually. The constructor sends no parameters and level_ starts at 0, so the output is silent
 * until DRIVE or the internal level control is set.
 */
#include "pellux/effect/PreampDistortion.h"

#include <algorithm>
#include <cmath>

namespace velmar::pellux::effect {

namespace {
constexpr dsp::Biquad kInput[3] = {{0.997159f, -0.997159f, 0, -0.994317f, 0},
                                   {0.844519f, -1.666928f, 0.822409f, -1.42082f, 0.460035f},
                                   {1.0f, -1.973417f, 0.988841f, -1.976885f, 0.976962f}};
constexpr dsp::Biquad kPost[3] = {{0.316365f, -0.301461f, 0, -0.985096f, 0},
                                  {0.398962f, 0.166483f, -0.020901f, -1.076531f, 0.621074f},
                                  {0.925679f, -1.786601f, 0.864181f, -1.786601f, 0.78986f}};
constexpr dsp::Biquad kTone[3] = {{0.997867f, -0.997867f, 0, -0.995735f, 0},
                                  {0.349998f, -0.160181f, 0, -0.810183f, 0},
                                  {0.959271f, -1.880678f, 0.921598f, -1.880678f, 0.880869f}};
} // namespace

float PreampDistortion::Third::run(float v) noexcept {
    // The feedback terms are added, so c[4]..c[6] hold the negated denominator coefficients.
    const float out = dsp::Quiet(c[0] * v + c[1] * x[0] + c[2] * x[1] + c[3] * x[2] + c[4] * y[0] + c[5] * y[1] + c[6] * y[2]);
    x[2] = x[1], x[1] = x[0], x[0] = v;
    y[2] = y[1], y[1] = y[0], y[0] = out;
    return out;
}

PreampDistortion::PreampDistortion() noexcept { Reset(); }

void PreampDistortion::updatePresence_() noexcept {
    const double s = presence_;
    // The denominator would reach 0 near s = 1.044. For values up to 127 presence_ settles at 0.99
    // at most, which keeps it negative; c[0] grows from about 0.014 at s = 0 to about 0.26 at s =
    // 0.99.
    const double d = 1037411563.0 * s - 1083408180.0;
    float* c = presenceFilter_.c;
    c[0] = float(-14797550.0 / d), c[1] = 0, c[2] = float(14797550.0 / d), c[3] = 0;
    c[4] = float((1794567359.0 * s - 1850610579.0) / d);
    c[5] = float(-(757155796.0 * s - 773557404.0) / d);
    c[6] = 0;
}

void PreampDistortion::updateDrive_() noexcept {
    const double s = drive_;
    // The feedback term c[4] stays at about 0.73 whatever s is, so drive changes only the filter's
    // gain: at low frequencies about 0.06 for s = 0.5 and about 1 for s = 1.
    const double d = 1204432472.0 * s - 1244178744.0;
    float* c = driveFilter_.c;
    c[0] = c[1] = float(-5368709.0 / d);
    c[2] = c[3] = 0;
    c[4] = float((879056162.0 * s - 908065015.0) / d);
    c[5] = c[6] = 0;
}

int PreampDistortion::SetParameter(int id, int value) noexcept {
    const float b = float(value) / 127.0f;
    switch (id) {
    case 2: {
        // DRIVE 0 gives drive 0.5, input gain 0.16 and level 1; DRIVE 127 gives 1, 1 and 0.7, so
        // the level falls as the drive rises.
        drive_ = 0.5f + 0.5f * b;
        updateDrive_();
        const float g = 0.4f + 0.6f * b * b;
        inputGain_ = g * g;
        level_ = 1.0f - 0.3f * b;
        break;
    }
    case 3:
        // Process settles at 99 times a target, hence the factor 0.01: TONE 127 sets a presence
        // target of 0.009, which ends at 0.891.
        bassTarget_ = 0.01f * (1.0f - 0.6f * b);
        trebleTarget_ = 0.01f * (0.4f + 0.6f * b);
        presenceTarget_ = 0.01f * 0.9f * b;
        updatePresence_();
        break;
    // Rounds b, so 63 is off and 64 is on. Switching off leaves the internal values as they are.
    case 4: editInternal_ = int(b + 0.5f) != 0; break;
    default:
        if (!editInternal_ || id < 5 || id > 11) break;
        switch (id) {
        case 5: inputGain_ = b * b; break;
        case 6: blend_ = b; break;
        case 7: trebleTarget_ = 0.01f * b; break;
        case 8: bassTarget_ = 0.01f * b; break;
        case 9:
            drive_ = b;
            updateDrive_();
            break;
        case 10:
            presenceTarget_ = 0.01f * b;
            updatePresence_();
            break;
        default: level_ = b; break;
        }
    }
    return 0;
}

void PreampDistortion::Reset() noexcept {
    for (auto& s : input_) s = {};
    for (auto& s : post_) s = {};
    for (auto& ch : tone_)
        for (auto& s : ch) s = {};
    for (Third* f : {&presenceFilter_, &driveFilter_}) {
        std::fill(std::begin(f->x), std::end(f->x), 0.0f);
        std::fill(std::begin(f->y), std::end(f->y), 0.0f);
    }
    bassAmount_ = 1.0f - 2.0f * bass_;
    trebleAmount_ = 1.0f - 2.0f * treble_;
    updateDrive_();
    updatePresence_();
}

void PreampDistortion::Process(float** stereo, unsigned frames) noexcept {
    for (unsigned n = 0; n < frames; ++n) {
        scanEvents(n);
        // The tone settings move on frames whose index has bit 7 clear, counted across calls.
        if ((frame_++ & 128u) == 0) {
            treble_ = 0.99f * (trebleTarget_ + treble_);
            bass_ = 0.99f * (bassTarget_ + bass_);
            presence_ = 0.99f * (presenceTarget_ + presence_);
            bassAmount_ = 1.0f - 2.0f * bass_;
            trebleAmount_ = 1.0f - 2.0f * treble_;
            updatePresence_();
        }
        const float xl = std::clamp(stereo[0][n] * inputGain_, -0.5f, 0.5f);
        const float xr = std::clamp(stereo[1][n] * inputGain_, -0.5f, 0.5f);
        float z = xl;
        for (int s = 0; s < 3; ++s) z = input_[s].run(z, kInput[s]);
        const float v = 6.0f * z;
        const float p = presenceFilter_.run(v);
        const float w = driveFilter_.run((31.6f * p + v) * 0.4f);
        // The inner clamp saturates once w passes +-0.01; v is added after it, so the sum needs a
        // second clamp.
        float q = std::clamp(std::clamp(100.0f * w, -1.0f, 1.0f) + v, -1.0f, 1.0f);
        for (int s = 0; s < 3; ++s) q = post_[s].run(q, kPost[s]);
        const float in[2] = {xl, xr};
        for (int c = 0; c < 2; ++c) {
            const float m = in[c] * (1.0f - blend_) + blend_ * q;
            const float t1 = tone_[c][0].run(m, kTone[0]);
            const float t2 = tone_[c][1].run(t1, kTone[1]);
            // An amount of 1 gives the stage's output t2, 0 gives its input t1, and a negative
            // amount exaggerates the difference: treble_ at 0.99 makes it -0.98, so a = t1 + 0.98
            // (t1 - t2).
            const float a = trebleAmount_ * t2 + (1.0f - trebleAmount_) * t1;
            const float t3 = tone_[c][2].run(a, kTone[2]);
            stereo[c][n] = (bassAmount_ * t3 + (1.0f - bassAmount_) * a) * level_;
        }
    }
}

} // namespace velmar::pellux::effect
