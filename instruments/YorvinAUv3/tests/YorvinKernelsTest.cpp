// The Yorvin kernels: the sample player's interpolation, loops and one-shots, the mix
// kernel's ramps, drive and clip, the soft-clip output stage, and the vector kernels
// against the portable ones.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "YorvinAUv3/YorvinKernels.h"
#include "synth/SoftClipOutputStage.h"

namespace {

using velmar::sorvik::plugin::synth::SoftClipOutputStage;
using velmar::sorvik::plugin::yorvin::YorvinKernels;
using Group = YorvinKernels::Group;

// One lane (lane 0) playing `pcm` at amplitude 1 from the given phase.
Group laneOn(const std::vector<int16_t>& pcm, uint64_t phase, uint32_t increment, uint32_t loopStart, uint32_t end) {
    Group g;
    // Bit 0 of the mask stands for lane 0. The other three lanes stay off, so they need no PCM.
    g.activeMask = 1;
    g.pcm[0] = pcm.data();
    g.pcmLength[0] = uint32_t(pcm.size());
    g.phase[0] = phase;
    g.increment[0] = increment;
    g.loopIncrement[0] = int32_t(increment);
    g.loopStart[0] = loopStart;
    g.end[0] = end;
    g.ampCurrent[0] = 1.0f;
    return g;
}

// Runs the oscillator kernel for one sample on one group and returns lane 0 in 16-bit sample
// units, so expectations can be written as PCM values. The group is changed by the call: its phase
// moves on, and a second call continues from there.
float vcoOnce(Group& g) {
    Group* records[1] = {&g};
    YorvinKernels::Vco(1, records);
    return g.oscOut[0] * 32767.0f;
}

TEST(YorvinKernelsTest, SamplePlayerInterpolatesLoopsAndHolds) {
    std::vector<int16_t> pcm(64, 0);
    pcm[10] = 100;
    pcm[11] = 300;

    // Half-way between 100 and 300 gives 200.
    Group between = laneOn(pcm, 0x2000ull * 10 + 4096, 8192, 0, 40);
    // The phase counts 8192 units to a frame, so 0x2000 x 10 + 4096 is frame 10.5. The tolerance
    // of 0.02 is in PCM units, not in full scale.
    EXPECT_NEAR(vcoOnce(between), 200.0f, 0.02f);

    // A loop of 3 samples (loop start 20, end 23) with a step of 10 samples wraps more
    // than once in one sample: 21 + 10 = 31 -> 28 -> 25 -> 22.
    Group wrapping = laneOn(pcm, uint64_t(21) << 13, 10 * 8192, 20, 23);
    // Only the phase left behind matters here, so the returned sample is dropped. A single
    // subtraction of the loop length would leave 28, still past the end of 23.
    vcoOnce(wrapping);
    EXPECT_EQ(wrapping.phase[0], uint64_t(22) << 13);

    // A one-shot (loop start = end) holds its phase and plays its last sample.
    pcm[30] = 1234;
    Group oneShot = laneOn(pcm, uint64_t(29) << 13, 2 * 8192, 30, 30);
    for (int i = 0; i < 5; ++i) {
        // A step of 2 from frame 29 would reach 31, past the end at 30. Frame 29 itself is 0, so
        // 1234 can only come from frame 30, and five calls show that neither the sound nor the
        // phase drifts.
        EXPECT_NEAR(vcoOnce(oneShot), 1234.0f, 0.1f);
        EXPECT_EQ(oneShot.phase[0], uint64_t(29) << 13);
    }

    // No PCM, or a position outside it, is silence.
    Group none = laneOn(pcm, 0, 8192, 0, 40);
    none.pcm[0] = nullptr;
    // The stale 0.5 shows that the kernel writes a zero, not merely that it leaves the lane's
    // output alone.
    none.oscOut[0] = 0.5f;
    EXPECT_EQ(vcoOnce(none), 0.0f);
    // Frame 70 lies beyond the 64 frames of the vector as well as beyond the end at 40.
    Group outside = laneOn(pcm, uint64_t(70) << 13, 8192, 0, 40);
    EXPECT_EQ(vcoOnce(outside), 0.0f);
}

TEST(YorvinKernelsTest, MixRampsDrivesAndClips) {
    Group g;
    g.activeMask = 1;
    g.drive[0] = 4.0f;
    g.oscOut[0] = 0.3f;
    g.gainLeft[0] = g.gainLeftTarget[0] = 0.5f;
    g.gainRight[0] = 0.0f;
    g.gainRightTarget[0] = 1.0f; // step 0 below the target: jumps to it
    g.ampCurrent[0] = 0.0f;
    g.ampTarget[0] = 1.0f;
    g.ampStep[0] = 0.6f; // rising: stops at the target
    Group* records[1] = {&g};
    float left = 0.0f;
    float right = 0.0f;
    YorvinKernels::TGCpp(1, records, &left, &right);
    EXPECT_EQ(g.oscOut[0], 1.0f); // 4 x 0.3 clipped
    // Left is 1.0 x 0.5 and right is 1.0 x 1.0, so a gain is ramped before it is used in the same
    // sample. The amplitude, 0 before the call and 0.6 after it, does not scale this sum.
    EXPECT_FLOAT_EQ(left, 0.5f);
    EXPECT_FLOAT_EQ(right, 1.0f);
    EXPECT_FLOAT_EQ(g.ampCurrent[0], 0.6f);
    YorvinKernels::TGCpp(1, records, &left, &right);
    // 0.6 + 0.6 would be 1.2, so the ramp is held at 1.
    EXPECT_FLOAT_EQ(g.ampCurrent[0], 1.0f);

    // A falling ramp stops at its target.
    g.gainLeftTarget[0] = 0.2f;
    // From 0.5 the first step gives 0.25, still above the target. The second would give 0, past
    // 0.2, and so ends on 0.2.
    g.gainLeftStep[0] = -0.25f;
    YorvinKernels::TGCpp(1, records, &left, &right);
    EXPECT_FLOAT_EQ(g.gainLeft[0], 0.25f);
    YorvinKernels::TGCpp(1, records, &left, &right);
    EXPECT_FLOAT_EQ(g.gainLeft[0], 0.2f);
}

// Gives two equal sets of groups to the two mix kernels and compares the sums after each sample
// and the ramp states at the end. State carries over from sample to sample, so a small difference
// in one ramp has 200 samples in which to show.
TEST(YorvinKernelsTest, VectorMixEqualsPortable) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int groups : {1, 3, 8, 32}) {
        std::vector<Group> a(static_cast<size_t>(groups));
        for (Group& g : a) {
            // Four random bits switch each lane on or off, so partly filled and empty groups occur
            // too.
            g.activeMask = uint32_t(random() % 16);
            for (int lane = 0; lane < 4; ++lane) {
                g.ampCurrent[lane] = unit(random);
                g.ampTarget[lane] = unit(random);
                // The sign of the step is independent of where the target lies, so some ramps
                // point away from it.
                g.ampStep[lane] = 0.01f * unit(random);
                g.gainLeft[lane] = unit(random);
                g.gainLeftTarget[lane] = unit(random);
                g.gainLeftStep[lane] = 0.01f * unit(random);
                g.gainRight[lane] = unit(random);
                g.gainRightTarget[lane] = unit(random);
                // Lane 2 has a zero step, which brings in the jump to the target beside the lanes
                // that ramp.
                g.gainRightStep[lane] = lane == 2 ? 0.0f : 0.01f * unit(random);
                g.drive[lane] = 1.0f + 3.0f * std::abs(unit(random));
                g.oscOut[lane] = unit(random);
            }
        }
        std::vector<Group> b = a;
        std::vector<Group*> pa;
        std::vector<Group*> pb;
        for (int i = 0; i < groups; ++i) {
            pa.push_back(&a[size_t(i)]);
            pb.push_back(&b[size_t(i)]);
        }
        // The mix kernel writes its driven and clipped value back to oscOut, so both sets get
        // fresh, equal outputs after each sample. Without that the drive would be applied again to
        // its own result.
        for (int sample = 0; sample < 200; ++sample) {
            float la = 0, ra = 0, lb = 0, rb = 0;
            YorvinKernels::TGCpp(groups, pa.data(), &la, &ra);
            YorvinKernels::TGVector(groups, pb.data(), &lb, &rb);
            ASSERT_NEAR(la, lb, 1e-6f) << groups << " groups, sample " << sample;
            ASSERT_NEAR(ra, rb, 1e-6f) << groups << " groups, sample " << sample;
            // The next sample's oscillator outputs, the same for both.
            for (int i = 0; i < groups; ++i)
                for (int lane = 0; lane < 4; ++lane)
                    a[size_t(i)].oscOut[lane] = b[size_t(i)].oscOut[lane] = unit(random);
        }
        for (int i = 0; i < groups; ++i)
            for (int lane = 0; lane < 4; ++lane) {
                EXPECT_NEAR(a[size_t(i)].ampCurrent[lane], b[size_t(i)].ampCurrent[lane], 1e-6f);
                EXPECT_NEAR(a[size_t(i)].gainLeft[lane], b[size_t(i)].gainLeft[lane], 1e-6f);
                EXPECT_NEAR(a[size_t(i)].gainRight[lane], b[size_t(i)].gainRight[lane], 1e-6f);
            }
    }
}

// The expected values fit a curve that is straight up to 0.5 and then loses the square of the
// excess: 0.75 - 0.25 x 0.25 = 0.6875 and 1 - 0.5 x 0.5 = 0.75. From 1 upwards it stays at 0.75.
TEST(YorvinKernelsTest, OutputStageSoftClips) {
    const struct {
        float in;
        float out;
    } cases[] = {{0.5f, 0.5f}, {1.0f, 0.75f}, {-1.0f, -0.75f}, {2.0f, 0.75f}, {-0.25f, -0.25f}, {0.75f, 0.6875f}};
    for (SoftClipOutputStage::Kernel kernel :
         {&SoftClipOutputStage::PostProcessReplacingCpp, &SoftClipOutputStage::PostProcessReplacingVector}) {
        for (const auto& c : cases) {
            // Five frames are no multiple of two or four, which leaves a vector loop a remainder
            // to handle.
            float left[5] = {c.in, c.in, c.in, c.in, c.in};
            float right[5] = {-c.in, -c.in, -c.in, -c.in, -c.in};
            // The same buffers serve as input and output, so the kernels must also work in place.
            float* io[2] = {left, right};
            kernel(io, io, 5, 1.0f, 0.0f);
            for (int n = 0; n < 5; ++n) {
                EXPECT_FLOAT_EQ(left[n], c.out) << c.in;
                EXPECT_FLOAT_EQ(right[n], -c.out) << c.in;
            }
        }
    }
}

TEST(YorvinKernelsTest, VectorOutputStageEqualsPortable) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(-1.5f, 1.5f);
    for (int frames : {1, 2, 3, 4, 7, 64, 2048}) {
        for (bool accumulate : {false, true}) {
            std::vector<float> in[2];
            std::vector<float> outA[2];
            std::vector<float> outB[2];
            for (int c = 0; c < 2; ++c) {
                for (int n = 0; n < frames; ++n) {
                    in[c].push_back(unit(random));
                    // The outputs start out random: the accumulating kernels must add to them and
                    // the replacing ones must overwrite them.
                    outA[c].push_back(unit(random));
                }
                outB[c] = outA[c];
            }
            const float* ins[2] = {in[0].data(), in[1].data()};
            float* a[2] = {outA[0].data(), outA[1].data()};
            float* b[2] = {outB[0].data(), outB[1].data()};
            const float gain = 0.3f;
            // The gain climbs from 0.3 to 1.2 whatever the block length. With inputs up to 1.5 the
            // product reaches 1.8, so the straight, curved and flat parts of the clip can all
            // occur.
            const float step = 0.9f / float(frames);
            if (accumulate) {
                SoftClipOutputStage::PostProcessCpp(ins, a, frames, gain, step);
                SoftClipOutputStage::PostProcessVector(ins, b, frames, gain, step);
            } else {
                SoftClipOutputStage::PostProcessReplacingCpp(ins, a, frames, gain, step);
                SoftClipOutputStage::PostProcessReplacingVector(ins, b, frames, gain, step);
            }
            for (int c = 0; c < 2; ++c)
                for (int n = 0; n < frames; ++n)
                    ASSERT_FLOAT_EQ(outA[c][size_t(n)], outB[c][size_t(n)]) << frames << " frames, frame " << n;
            // The last frame used gain + frames x step.
            if (!accumulate) {
                // The gain is stepped before it is used: a block of one frame plays at 1.2, not at
                // 0.3.
                EXPECT_FLOAT_EQ(outA[0].back(), SoftClipOutputStage::Clip(in[0].back() * (gain + float(frames) * step)));
            }
        }
    }
}

} // namespace
