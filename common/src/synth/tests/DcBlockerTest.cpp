// The output high-pass: it removes a constant offset, settles a constant input to exactly
// zero, passes the audio band and gives the same result however the signal is cut.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "synth/DcBlocker.h"

namespace {

using velmar::sorvik::plugin::synth::DcBlocker;

constexpr float kRate = 44100.0f;

std::vector<float> filtered(std::vector<float> x, int block) {
    DcBlocker blocker(kRate);
    std::vector<float> right = x;
    for (size_t at = 0; at < x.size(); at += size_t(block)) {
        const int n = int(std::min(x.size() - at, size_t(block)));
        float* channels[2] = {x.data() + at, right.data() + at};
        blocker.Process(channels, n);
    }
    return x;
}

TEST(DcBlocker, RemovesAnOffsetAndSettlesToExactZero) {
    // A 110 Hz tone riding on +0.3, then the offset alone.
    std::vector<float> x(size_t(3 * kRate));
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = 0.3f + (i < size_t(kRate)
                           ? 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * 110.0f * float(i) / kRate)
                           : 0.0f);
    const std::vector<float> y = filtered(x, 512);
    double mean = 0.0, power = 0.0;
    const size_t from = size_t(0.5f * kRate), to = size_t(kRate);
    for (size_t i = from; i < to; ++i) {
        mean += y[i];
        power += double(y[i]) * y[i];
    }
    mean /= double(to - from);
    EXPECT_LT(std::fabs(mean), 0.002);
    EXPECT_NEAR(std::sqrt(power / double(to - from)), 0.5 / std::sqrt(2.0), 0.01) << "the tone passes";
    for (size_t i = size_t(2.5f * kRate); i < y.size(); ++i)
        ASSERT_EQ(y[i], 0.0f) << i;
}

TEST(DcBlocker, SameResultForEveryBlockSize) {
    std::vector<float> x(20000);
    uint32_t state = 1;
    for (float& v : x) {
        state = state * 1664525u + 1013904223u;
        v = 0.1f + float(state >> 8) / float(1u << 24) - 0.5f;
    }
    const std::vector<float> reference = filtered(x, 20000);
    for (int block : {1, 3, 64, 4096})
        EXPECT_EQ(filtered(x, block), reference) << block;
}

} // namespace

namespace {

// The recursion sample by sample, as the filter defines it.
std::vector<float> recursion(const std::vector<float>& x) {
    const float pole = std::exp(-2.0f * std::numbers::pi_v<float> * DcBlocker::kCutoffHz / kRate);
    std::vector<float> y(x.size());
    float input = 0.0f, output = 0.0f;
    for (size_t i = 0; i < x.size(); ++i) {
        float out = x[i] - input + pole * output;
        if (x[i] == input && std::fabs(out) < 1.0e-5f)
            out = 0.0f;
        input = x[i];
        output = out;
        y[i] = out;
    }
    return y;
}

} // namespace

// Settled stretches of a constant input take a short way; a change inside a block, an
// offset that has not settled yet and a return to zero still follow the recursion.
TEST(DcBlocker, SettledStretchesGiveWhatTheRecursionGives) {
    std::vector<float> x(size_t(4 * kRate), 0.0f);
    for (size_t i = 0; i < x.size(); ++i) {
        if (i < size_t(kRate))
            x[i] = 0.25f;
        else if (i < size_t(2.5f * kRate))
            x[i] = i == size_t(2 * kRate) + 300 ? 0.5f : 0.25f;
        else if (i < size_t(3 * kRate))
            x[i] = -0.125f;
    }
    EXPECT_EQ(filtered(x, 512), recursion(x));
    EXPECT_EQ(filtered(x, 7), recursion(x));
}

// Two channels run side by side: each follows the recursion of its own input, through its
// own settled stretches; one buffer given for both is filtered by the first channel and then
// by the second.
TEST(DcBlocker, EachChannelFollowsItsOwnRecursionAndOneBufferForBothIsFilteredTwice) {
    std::vector<float> left(6000), right(6000);
    uint32_t state = 7;
    for (size_t i = 0; i < left.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        left[i] = i < 2000 ? 0.2f + float(state >> 8) / float(1u << 24) - 0.5f : 0.3f;
        right[i] = i < 4000 ? -0.1f : float(state >> 9) / float(1u << 23) - 0.5f;
    }
    for (int block : {1, 64, 4096}) {
        DcBlocker blocker(kRate);
        std::vector<float> l = left, r = right, shared = left;
        DcBlocker twice(kRate);
        for (size_t at = 0; at < l.size(); at += size_t(block)) {
            const int n = int(std::min(l.size() - at, size_t(block)));
            float* apart[2] = {l.data() + at, r.data() + at};
            blocker.Process(apart, n);
            float* same[2] = {shared.data() + at, shared.data() + at};
            twice.Process(same, n);
        }
        EXPECT_EQ(l, recursion(left)) << block;
        EXPECT_EQ(r, recursion(right)) << block;
        EXPECT_EQ(shared, recursion(recursion(left))) << block;
    }
}
