/*
 * A slow reference resampler and CFsCwInterpolation are fed the same blocks, and their output
 * counts and values are compared. Both are built once per conversion and keep their history and
 * read position from block to block, so the sequence of blocks matters as much as each block's
 * content. A second case needs no reference: it compares a stereo instance with two mono ones, and
 * with a stereo instance whose right input is null.
 */
#include "plugin/CFsCwInterpolation.h"
#include "plugin/COversamplingFilterCoeffs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace SorvikiOS::AUv3;

namespace {

// The interpolation written plainly, one sample at a time: a circular history of 1,024
// samples, the two branches' dot products and the linear interpolation between them.
class PlainInterpolation {
public:
    PlainInterpolation(unsigned int length, int rate, int cutoff, unsigned int os, int outputRate) : os_(os) {
        COversamplingFilterCoeffs coeffs;
        coeffs.SetSideLobeAttenuation(100.0);
        coeffs.SetBesselFunctionLength(15);
        coeffs.SetSampleRate(rate);
        coeffs.SetOversamplingRate(int(os));
        coeffs.SetFilterLength(length);
        coeffs.SetCutoffFreq(cutoff);
        coeffs.SetGain(0.0);
        // Taps per branch are the length divided by the oversampling rate, rounded up, then
        // rounded up to a multiple of four. For 384 and 16 this gives 24.
        taps_ = ((length + os - 1) / os + 3) & ~3u;
        // There is one branch more than the oversampling rate because process also reads branch p
        // + 1, and p can reach os - 1. The extra branch starts at coefficient os, so it is branch
        // 0 moved on by one tap. Entries past the filter length stay zero.
        tables_.assign(os + 1, std::vector<float>(taps_, 0.0f));
        for (unsigned int p = 0; p <= os; ++p)
            for (unsigned int j = 0; j < taps_ && p + j * os < length; ++j)
                tables_[p][j] = float(coeffs.GetFilterCoeff(int(p + j * os)));
        // Positions count 1/16384 of an oversampled sample. From 44100 to 48000 with 16 branches,
        // one output advances 705600 * 16384 / 48000 = 240844.8 units: step_ holds 240844 and
        // stepFraction_ about 0.8.
        const double g = double(int64_t(os) * rate) * 16384.0 / outputRate;
        step_ = uint64_t(g);
        stepFraction_ = float(g - std::trunc(g));
    }

    // Returns the outputs whose position falls inside this block, possibly none when a short block
    // is down-converted. Position, fraction and history carry over to the next call.
    std::vector<float> process(const std::vector<float>& in) {
        const uint64_t inputStep = uint64_t(os_) * 16384;
        const uint64_t end = in.size() * inputStep;
        std::vector<float> out;
        uint64_t consumed = 0;
        size_t index = 0;
        while (pos_ < end) {
            // Takes in samples until the newest one covers pos_, so that consumed - inputStep <=
            // pos_ < consumed. Since pos_ is below end, index cannot pass the end of the input.
            while (consumed <= pos_) {
                history_[++write_ & 1023] = in[index++];
                consumed += inputStep;
            }
            // The distance from the newest sample gives the branch in its upper bits and the
            // weight in its lower 14. At position 240844 with one sample taken in, p is 14 and the
            // weight is 11468 / 16384, about 0.7.
            const uint64_t d = pos_ - (consumed - inputStep);
            const unsigned int p = unsigned(d >> 14);
            const float weight = float(d & 0x3FFF) / 16384.0f;
            double a = 0.0, b = 0.0;
            for (unsigned int k = 0; k < taps_; ++k) {
                // Tap 0 meets the newest sample and later taps go back in time. The unsigned
                // subtraction may wrap, but the mask still finds the right slot because 1024 is a
                // power of two.
                a += double(tables_[p][k]) * history_[(write_ - k) & 1023];
                b += double(tables_[p + 1][k]) * history_[(write_ - k) & 1023];
            }
            out.push_back(float(a + weight * (b - a)));
            pos_ += step_;
            fraction_ += stepFraction_;
            // Both terms are below 1, so a single carry is enough. With a fraction of 0.8 the
            // second output is the first to carry.
            if (fraction_ >= 1.0f) {
                pos_ += 1;
                fraction_ -= 1.0f;
            }
        }
        // A down-conversion can finish before it has used the last inputs. They must still enter
        // the history, since the next call starts counting consumed from zero at its own first
        // sample.
        while (index < in.size())
            history_[++write_ & 1023] = in[index++];
        // The loop has ended with pos_ at or past end, so the subtraction cannot wrap; what
        // remains is the position relative to the next block.
        pos_ -= end;
        return out;
    }

private:
    unsigned int os_;
    unsigned int taps_ = 0;
    std::vector<std::vector<float>> tables_;
    uint64_t step_ = 0;
    float stepFraction_ = 0.0f;
    uint64_t pos_ = 0;
    float fraction_ = 0.0f;
    unsigned int write_ = 0;
    float history_[1024] = {};
};

} // namespace

// Blocks of every size (one frame, several thousand, stretches of silence, loud noise)
// give the plain algorithm's output counts exactly and its values within float rounding,
// for an up- and a down-conversion, mono and stereo.
TEST(FsInterpolation, FollowsThePlainAlgorithmOverAnyBlocks) {
    struct Case {
        unsigned int length;
        int rate;
        int cutoff;
        unsigned int os;
        int outputRate;
        unsigned int channels;
    };
    for (const Case& c : {Case{384, 44100, 22000, 16, 48000, 2}, Case{384, 96000, 22000, 8, 44100, 1},
                          Case{96, 192000, 40000, 4, 176400, 2}}) {
        SCOPED_TRACE(testing::Message() << c.rate << " -> " << c.outputRate);
        CFsCwInterpolation fast(c.channels);
        fast.SetFilterCoeffsWithOutputSampleRate(c.length, c.rate, c.cutoff, int(c.os), 1, 0.0, c.outputRate);
        PlainInterpolation plain(c.length, c.rate, c.cutoff, c.os, c.outputRate);

        std::mt19937 rng(7);
        std::uniform_real_distribution<float> signal(-1.0f, 1.0f);
        const unsigned int sizes[] = {1, 3, 512, 2500, 700, 1, 4096, 64, 2, 1500};
        for (int round = 0; round < 3; ++round) {
            for (unsigned int n : sizes) {
                // Only the middle round has silent blocks. Both are longer than the filter's 24 or
                // 48 taps, so the output passes through the decaying tail into real silence, and
                // noise follows again.
                const bool quiet = (n == 700 || n == 4096) && round == 1;
                std::vector<float> in(n);
                for (float& v : in)
                    v = quiet ? 0.0f : signal(rng);
                std::vector<std::vector<float>> ins(c.channels, in);
                // None of the conversions makes more than about 1.09 outputs per input, so 2 * n +
                // 8 leaves ample room even for a block of one frame.
                std::vector<std::vector<float>> outs(c.channels, std::vector<float>(2 * n + 8, 7.0f));
                std::vector<float*> inPointers, outPointers;
                for (unsigned int ch = 0; ch < c.channels; ++ch) {
                    inPointers.push_back(ins[ch].data());
                    outPointers.push_back(outs[ch].data());
                }
                const unsigned int produced = fast.Process(inPointers.data(), outPointers.data(), n);
                const std::vector<float> expected = plain.process(in);
                ASSERT_EQ(produced, expected.size()) << "block of " << n;
                for (unsigned int ch = 0; ch < c.channels; ++ch)
                    for (size_t i = 0; i < expected.size(); ++i)
                        ASSERT_NEAR(outs[ch][i], expected[i], 2e-6f) << "block of " << n << ", frame " << i;
            }
        }
    }
}

// The stereo path (interleaved history, paired taps, the processor's kernel) gives each
// channel exactly what the one-channel path gives it, and a missing channel is silence.
TEST(FsInterpolation, StereoChannelsEqualMonoRunsAndAMissingChannelIsSilent) {
    auto design = [](CFsCwInterpolation& f) {
        f.SetFilterCoeffsWithOutputSampleRate(384, 44100, 22000, 16, 1, 0.0, 48000);
    };
    CFsCwInterpolation stereo(2), left(1), right(1), halfMissing(2);
    for (CFsCwInterpolation* f : {&stereo, &left, &right, &halfMissing})
        design(*f);

    std::mt19937 rng(3);
    std::uniform_real_distribution<float> signal(-1.0f, 1.0f);
    for (unsigned int n : {700u, 1u, 2048u, 13u, 900u}) {
        std::vector<float> inL(n), inR(n);
        for (unsigned int i = 0; i < n; ++i) {
            inL[i] = signal(rng);
            inR[i] = signal(rng);
        }
        // The zero-filled buffers are compared over their whole length, including the part after
        // the produced frames. hR starts at 7 instead, so silence has to be written there, and
        // only its first count frames are compared.
        std::vector<float> sL(2 * n + 8), sR(sL.size()), mL(sL.size()), mR(sL.size()), hL(sL.size()),
            hR(sL.size(), 7.0f);
        float* stereoIn[2] = {inL.data(), inR.data()};
        float* stereoOut[2] = {sL.data(), sR.data()};
        float* leftIn[1] = {inL.data()};
        float* leftOut[1] = {mL.data()};
        float* rightIn[1] = {inR.data()};
        float* rightOut[1] = {mR.data()};
        float* halfIn[2] = {inL.data(), nullptr};
        float* halfOut[2] = {hL.data(), hR.data()};
        const unsigned int count = stereo.Process(stereoIn, stereoOut, n);
        ASSERT_EQ(left.Process(leftIn, leftOut, n), count);
        ASSERT_EQ(right.Process(rightIn, rightOut, n), count);
        ASSERT_EQ(halfMissing.Process(halfIn, halfOut, n), count);
        EXPECT_EQ(sL, mL) << n;
        EXPECT_EQ(sR, mR) << n;
        EXPECT_EQ(hL, mL) << n;
        EXPECT_EQ(std::vector<float>(hR.begin(), hR.begin() + count), std::vector<float>(count, 0.0f)) << n;
    }
}
