/*
 * Mixes each channel with an inverted copy from a short delay line, whose length follows a
 * smoothed triangle LFO. SetParameter computes a complete set of values and publishes it; Process
 * takes it over at frames divisible by 64, then glides feedback and mix, while a new speed applies
 * at once. Reset jumps to the values in active_, not to a set still pending.
 */
#include "pellux/effect/BastelFxChorusFlanger.h"

#include <algorithm>
#include <cmath>

namespace velmar::pellux::effect {

namespace {
// Phase steps per frame in a cycle of 2^32: speed 0 holds the phase still, and 489708 at speed 64
// is about 5.03 Hz.
constexpr int32_t kSpeed[128] = {
    0, 1, 6, 13, 25, 68, 103, 151, 295, 396, 522, 676, 1083, 1345, 1651, 2007,
    2888, 3423, 4031, 4715, 6342, 7298, 8358, 9530, 12237, 13789, 15484, 17331, 21516, 23872, 26416, 29158,
    35278, 38675, 42313, 46202, 50352, 59485, 64492, 69808, 81419, 87740, 94423, 108924, 116772, 125035, 133730, 152473,
    162550, 173119, 184195, 207933, 220628, 233895, 262215, 277303, 293033, 309422, 344254, 362734, 381947, 422654, 444186, 466531,
    489708, 538642, 564441, 591156, 647418, 677010, 707604, 771892, 805631, 840464, 913507, 951764, 1073768, 1116929, 1254244, 1302712,
    1456568, 1566451, 1682436, 1804747, 1933608, 2069249, 2211905, 2361812, 2519213, 2684354, 2705732, 2769866, 2876757, 3026404, 3218808, 3453968,
    3731884, 4052556, 4415985, 4822171, 5271112, 5762810, 6297264, 6874475, 7494442, 8157165, 8862645, 9610881, 10401873, 11235622, 12112127, 13031388,
    13993406, 14998180, 16045710, 17135997, 18269040, 19444839, 20663395, 21924707, 23228775, 24575600, 25965181, 27397518, 28872612, 30390462, 31951069, 33554432};

// The feedback table rises from 0 at Depth 32 by steps of 32440 / 95, rounded as listed.
constexpr int32_t kFeedback[95] = {
    341, 682, 1024, 1365, 1707, 2048, 2390, 2731, 3073, 3414, 3756, 4097, 4439, 4780, 5122, 5463, 5805, 6146, 6488,
    6829, 7170, 7512, 7853, 8195, 8536, 8878, 9219, 9561, 9902, 10244, 10585, 10927, 11268, 11610, 11951, 12293, 12634,
    12976, 13317, 13658, 14000, 14341, 14683, 15024, 15366, 15707, 16049, 16390, 16732, 17073, 17415, 17756, 18098,
    18439, 18781, 19122, 19464, 19805, 20146, 20488, 20829, 21171, 21512, 21854, 22195, 22537, 22878, 23220, 23561,
    23903, 24244, 24586, 24927, 25269, 25610, 25952, 26293, 26634, 26976, 27317, 27659, 28000, 28342, 28683, 29025,
    29366, 29708, 30049, 30391, 30732, 31074, 31415, 31757, 32098, 32440};
constexpr float kScale = 3.05185094e-05f;
} // namespace

int32_t BastelFxChorusFlanger::SpeedIncrement(int speed) noexcept { return kSpeed[speed & 127]; }

// Depth has two ranges that meet at 32. Up to there the mix rises, 16 giving about 0.5; beyond it
// the mix stays at 1 and the feedback climbs to about 0.99 at 127.
BastelFxChorusFlanger::Values BastelFxChorusFlanger::ValuesFor(int speed, int depth) noexcept {
    Values v;
    v.increment = SpeedIncrement(speed);
    depth &= 127;
    v.mix = float(std::min(1024 * depth, 32767)) * kScale;
    v.feedback = depth <= 32 ? 0.0f : float(kFeedback[depth - 33]) * kScale;
    return v;
}

BastelFxChorusFlanger::BastelFxChorusFlanger() noexcept {
    SetParameter(2, 0);
    SetParameter(3, 0);
}

int BastelFxChorusFlanger::SetParameter(int id, int value) noexcept {
    if (id != 2 && id != 3) return 0;
    params_[id - 2] = value & 127;
    pending_.publish(ValuesFor(params_[0], params_[1]));
    return params_[id - 2];
}

void BastelFxChorusFlanger::Reset() noexcept {
    // With the whole line cleared, write_ can stay where it is.
    for (auto& line : line_) std::fill(std::begin(line), std::end(line), 0.0f);
    lfo_[0] = lfo_[1] = 0.0f;
    feedback_ = active_.feedback;
    mix_ = active_.mix;
    phase_ = 0;
}

void BastelFxChorusFlanger::Process(float** stereo, unsigned frames) noexcept {
    const float u = dsp::GlideCoefficient(immediate);
    for (unsigned n = 0; n < frames; ++n) {
        scanEvents(n);
        // n counts from the start of the block, so a block shorter than 64 frames still tries for
        // new values at its first frame.
        if (n % 64 == 0) pending_.take(active_);
        dsp::Glide(feedback_, active_.feedback, u);
        dsp::Glide(mix_, active_.mix, u);
        phase_ = dsp::WrapAdd(phase_, active_.increment);
        // The second channel runs about 0.049 of a cycle (17.5 degrees) ahead.
        const int32_t phases[2] = {phase_, dsp::WrapAdd(phase_, 208732160)};
        for (int c = 0; c < 2; ++c) {
            // A one-pole filter of 1/256 per frame rounds the triangle's corners and narrows the
            // sweep at high speeds.
            lfo_[c] = std::clamp(dsp::TriangleOf(phases[c]) * 0.00390625f + lfo_[c] * 0.99609375f, -10.0f, 10.0f);
            // The delay spans 3 to 336.5 frames (7.6 ms). It must not reach 0, as the slot at
            // write_ still holds the oldest sample when the line is read.
            const float d = lfo_[c] * 667.0f * 0.5f + 3.0f;
            const unsigned i = unsigned(d);
            const float f = d - float(i);
            const float* line = line_[c];
            const float r = (line[(write_ - i) & (kLineFrames - 1)] * (1.0f - f) +
                             line[(write_ - i - 1) & (kLineFrames - 1)] * f) * -0.9998169f;
            const float x = stereo[c][n];
            // The echo returns to the line at the feedback gain but reaches the output at the mix
            // gain, so once the glides settle at depth 32 or less nothing recirculates.
            line_[c][write_] = std::clamp(x + r * feedback_, -10.0f, 10.0f);
            stereo[c][n] = std::clamp(x + r * mix_, -10.0f, 10.0f);
        }
        write_ = (write_ + 1) & (kLineFrames - 1);
    }
}

} // namespace velmar::pellux::effect
