/*
 * Writes each channel into its own circular delay line and reads it back at moving positions, once
 * for kinds 1 and 2 and three times for kind 3. SetParameter() publishes rate and spread settings
 * as a pair, which Process() takes over; depth_ and spread_ then glide, while rate_ changes in one
 * step. Reset() clears lines and phases but keeps the settings, so depth and spread glide up again
 * from their values at zero.
 */
#include "pellux/effect/BastelFxITamslEffects.h"

#include <algorithm>
#include <cmath>

namespace velmar::pellux::effect {

namespace {
constexpr float kChorusBase = 188.15706f, kChorusDepth = 37.63494f;
constexpr float kPhaseBase = 45.1584f, kPhaseDepth = 36.12672f;
constexpr float kDryPole = 0.99315207f, kWetPole = 0.99542950f, kCorner = 0.99951761f;
// A lane cycle is 4 long, so these starts lie a third of a cycle apart.
constexpr float kLaneStart[3] = {0.6666667f, -0.6666667f, -2.0f};
// Steps in lane units a frame: 20.8 / 4 is 5.2 cycles a second at 44100 frames, and 1.08 / 4 is
// 0.27.
constexpr float kFast = 20.8f / 44100.0f, kSlow = 1.08f / 44100.0f;

float Wrap01(float p) noexcept { return p - std::floor(p); }
float WrapLane(float p) noexcept {
    while (p > 2.0f) p -= 4.0f;
    while (p < -2.0f) p += 4.0f;
    return p;
}
// A sine-shaped value between about 0 and 1 of a lane phase in -2..2.
float Shape(float phase) noexcept {
    // Phase 0 gives about 0, phase 1 or -1 gives 0.5, and both ends of the lane give about 1, so
    // the wrap makes no jump.
    const float v = std::abs(phase) - 1.0f;
    const float v2 = v * v;
    return (1.5703204f * v - 0.6421143f * v2 * v + 0.07186159f * v2 * v2 * v + 1.0000676f) * 0.499966f;
}
} // namespace

float BastelFxITamslEffects::Rate(float x) noexcept {
    // The 129-entry table (0.125 + 6.875 k / 128) / 44100, interpolated at 128 x.
    const float k = std::clamp(x, 0.0f, 1.0f) * 128.0f;
    const int i = std::min(int(k), 128);
    auto entry = [](int j) { return (0.125f + 6.875f * float(j) / 128.0f) / 44100.0f; };
    // The last entry has no successor to interpolate with. Halfway, x = 0.5 gives k = 64 and
    // 3.5625 cycles a second.
    if (i >= 128) return entry(128);
    return entry(i) + (entry(i + 1) - entry(i)) * (k - float(i));
}

BastelFxITamslEffects::BastelFxITamslEffects(int kind) noexcept : kind_(std::clamp(kind, 1, 3)) {
    Reset();
    SetParameter(2, 0);
    SetParameter(3, 0);
}

int BastelFxITamslEffects::SetParameter(int id, int value) noexcept {
    if (id != 2 && id != 3) return 0;
    // For kind 3 both sides are false with id 3, which makes that id the rate; for the other kinds
    // id 2 makes both true.
    const bool rate = (id == 2) == (kind_ != 3);
    (rate ? p_ : q_) = value % 128;
    pending_.publish({float(p_) / 127.0f, float(q_) / 127.0f});
    return value % 128;
}

void BastelFxITamslEffects::Reset() noexcept {
    for (auto& line : line_) std::fill(std::begin(line), std::end(line), 0.0f);
    index_ = 0;
    for (int c = 0; c < 2; ++c) phase_[c] = smoothedTriangle_[c] = dry_[c] = dryHp_[c] = wet_[c] = wetHp_[c] = 0.0f;
    for (int l = 0; l < 3; ++l) fast_[l] = slow_[l] = kLaneStart[l];
    // These equal DepthTarget(0) and SpreadTarget(0).
    depth_ = 0.0016f * 44100.0f;
    spread_ = 1.0f;
}

void BastelFxITamslEffects::write_(float* line, unsigned index, float v) noexcept {
    line[index] = v;
    if (index == 0) line[kLineFrames] = v; // the guard sample repeats the first
}

float BastelFxITamslEffects::read_(const float* line, float position) const noexcept {
    // Wraps the position into the line. Rounding can still leave it at exactly kLineFrames, so the
    // index is limited; line[i + 1] may then be the guard sample.
    position -= std::floor(position / float(kLineFrames)) * float(kLineFrames);
    unsigned i = unsigned(position);
    if (i >= kLineFrames) i = kLineFrames - 1;
    const float f = position - float(i);
    return line[i] * (1.0f - f) + line[i + 1] * f;
}

void BastelFxITamslEffects::Process(float** stereo, unsigned frames) noexcept {
    for (unsigned n = 0; n < frames; ++n) {
        scanEvents(n);
        if (n % 64 == 0 && pending_.take(settings_)) rate_ = Rate(settings_.x);
        depth_ = 0.998f * depth_ + 0.002f * DepthTarget(settings_.x);
        spread_ = 0.998f * spread_ + 0.002f * SpreadTarget(settings_.y);
        const float base = kind_ == 1 ? kChorusBase : kPhaseBase, swing = kind_ == 1 ? kChorusDepth : kPhaseDepth;
        if (kind_ != 3) {
            phase_[0] = Wrap01(phase_[0] - rate_);
            // The right channel trails by up to half a cycle: y = 0.5 gives spread 1.25 and an
            // offset of 0.125.
            phase_[1] = Wrap01(phase_[0] - 0.5f * (spread_ - 1.0f));
        } else {
            for (int l = 0; l < 3; ++l) {
                fast_[l] = WrapLane(fast_[l] + kFast);
                slow_[l] = WrapLane(slow_[l] + kSlow);
            }
        }
        for (int c = 0; c < 2; ++c) {
            const float x = stereo[c][n];
            float* line = line_[c];
            // Written before any read, so a delay near 0 returns the current input.
            write_(line, index_, x);
            float out;
            if (kind_ != 3) {
                const float p = phase_[c];
                // The triangle is 1 at phase 0 and 0 at 0.5, so the chorus delay moves between
                // about 188 and 226 frames. The one-pole below rounds its corners.
                const float t = p >= 0.5f ? 2.0f * p - 1.0f : 1.0f - 2.0f * p;
                smoothedTriangle_[c] = t + (smoothedTriangle_[c] - t) * kCorner;
                const float r = read_(line, float(index_) + base + swing * smoothedTriangle_[c]);
                if (kind_ == 1) {
                    // High-pass on the dry path; the factor (1 + pole) / 2 brings its gain to 1 at
                    // the highest frequencies. The wet path gets the same with its own pole.
                    const float d = x * (1.0f + kDryPole) / 2.0f;
                    dryHp_[c] = dsp::Quiet(d - dry_[c] + kDryPole * dryHp_[c]);
                    dry_[c] = d;
                    const float u = r * (1.0f + kWetPole) / 2.0f;
                    wetHp_[c] = dsp::Quiet(u - wet_[c] + kWetPole * wetHp_[c]);
                    wet_[c] = u;
                    out = (0.66666f * wetHp_[c] + dryHp_[c]) * 0.75f;
                } else {
                    out = (x + r) * 0.75f;
                }
            } else {
                const float offset = c == 1 ? (spread_ - 1.0f) * 0.666667f : 0.0f;
                float sum = 0.0f;
                for (int l = 0; l < 3; ++l) {
                    const float s = Shape(WrapLane(slow_[l] + offset)), f = Shape(WrapLane(fast_[l] + offset));
                    // Depth is at most 282.24 frames and the fast part adds a twelfth, so the
                    // longest delay is about 306 frames, well inside the line.
                    sum += read_(line, float(index_) + (s + f / 12.0f) * depth_);
                }
                out = 0.66666f * sum;
            }
            stereo[c][n] = std::clamp(out, -10.0f, 10.0f);
        }
        // The index walks downwards, so index_ + d is the sample d frames old. The mask needs a
        // power-of-two length and takes 0 to 4095.
        index_ = (index_ + kLineFrames - 1) & (kLineFrames - 1);
    }
}

} // namespace velmar::pellux::effect
