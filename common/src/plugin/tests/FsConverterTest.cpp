#include "plugin/CFsConverterWrapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

using namespace SorvikiOS::AUv3;

namespace {

// The listener computes its phase with this rate whatever the converter is told. Frequency checks
// therefore need setInputSampleRate(44100); the equal-rate test can use 48000 because it compares
// two listeners with each other.
constexpr double kEngineRate = 44100.0;

// Engine stand-in: renders a sine (or a constant when the frequency is 0) by its own frame counter,
// and records what the converter handed it.
class ToneListener : public CFsConvListener {
public:
    explicit ToneListener(double frequency = 0.0, float level = 0.5f)
        : frequency_(frequency), level_(level) {}

    // The right channel is the negated left one, so swapped or mixed channels would show. An input
    // list may be absent, in which case only the frame count and pointers are logged; when there
    // is one, just its first channel is recorded.
    void OnFsConvProcessReplacing(float** inputs, float** outputs, unsigned int frames) noexcept override {
        frameCounts.push_back(frames);
        lastInputs = inputs;
        lastOutputs = outputs;
        for (unsigned int i = 0; i < frames; ++i) {
            if (inputs)
                inputSeen.push_back(inputs[0][i]);
            // Time comes from the frames rendered in earlier calls plus the index, so the sine
            // runs on without a phase jump however the calls are cut.
            const double t = static_cast<double>(rendered_ + i) / kEngineRate;
            const float v =
                frequency_ > 0.0
                    ? static_cast<float>(level_ * std::sin(2.0 * std::numbers::pi * frequency_ * t))
                    : level_;
            outputs[0][i] = v;
            outputs[1][i] = -v;
        }
        rendered_ += frames;
    }

    std::vector<unsigned int> frameCounts;
    std::vector<float> inputSeen;
    // Kept to compare addresses with the host's own lists. The arrays behind them belong to the
    // caller.
    float** lastInputs = nullptr;
    float** lastOutputs = nullptr;

private:
    double frequency_ = 0.0;
    float level_ = 0.5f;
    uint64_t rendered_ = 0;
};

struct Stereo {
    std::vector<float> left;
    std::vector<float> right;
};

// Runs `total` host frames through the converter in blocks of `block` frames.
Stereo render(CFsConverterWrapper& conv, size_t total, unsigned int block) {
    Stereo out{std::vector<float>(total), std::vector<float>(total)};
    for (size_t offset = 0; offset < total; offset += block) {
        // The last block takes what is left: 48000 frames in blocks of 512 are 93 full blocks and
        // one of 384.
        const unsigned int n = static_cast<unsigned int>(std::min<size_t>(block, total - offset));
        float* outs[2] = {out.left.data() + offset, out.right.data() + offset};
        // Passes no input list, so a converting engine is fed silence.
        conv.processReplacing(nullptr, outs, n);
    }
    return out;
}

// The ratio compares energies, so 80 dB means a residual 10,000 times smaller in amplitude than
// the fitted signal.
struct SineFit {
    double amplitude = 0.0;
    double snrDb = 0.0;
};

// Least-squares fit of a sine of known frequency (plus offset); the residual is noise and distortion.
SineFit fitSine(const std::vector<float>& x, size_t begin, size_t end, double frequency, double rate) {
    // Sums of products between the three basis functions (sine, cosine, constant) and of each with
    // the samples. The sine and cosine pair absorbs an unknown phase, so the converter's delay
    // does not disturb the fit.
    double ss = 0, sc = 0, cc = 0, s1 = 0, c1 = 0, xs = 0, xc = 0, x1 = 0;
    const double n = static_cast<double>(end - begin);
    for (size_t i = begin; i < end; ++i) {
        const double w = 2.0 * std::numbers::pi * frequency * static_cast<double>(i) / rate;
        const double s = std::sin(w), c = std::cos(w);
        ss += s * s, sc += s * c, cc += c * c, s1 += s, c1 += c;
        xs += x[i] * s, xc += x[i] * c, x1 += x[i];
    }
    // Solve the 3×3 normal equations by Cramer's rule.
    const double m[3][3] = {{ss, sc, s1}, {sc, cc, c1}, {s1, c1, n}};
    const double r[3] = {xs, xc, x1};
    auto det = [](const double a[3][3]) {
        return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
               a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
               a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    };
    // The range has to hold enough samples to tell the three functions apart. With an empty range
    // the sums are 0 and the results become NaN.
    const double d = det(m);
    double coef[3];
    for (int k = 0; k < 3; ++k) {
        // Unknown k is the determinant with column k replaced by the right-hand side, divided by
        // the determinant of the untouched matrix.
        double mk[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                mk[i][j] = j == k ? r[i] : m[i][j];
        coef[k] = det(mk) / d;
    }
    double signal = 0, noise = 0;
    for (size_t i = begin; i < end; ++i) {
        const double w = 2.0 * std::numbers::pi * frequency * static_cast<double>(i) / rate;
        const double fit = coef[0] * std::sin(w) + coef[1] * std::cos(w) + coef[2];
        signal += fit * fit;
        noise += (x[i] - fit) * (x[i] - fit);
    }
    // The amplitude is the length of the sine and cosine pair, whatever the phase: 0.3 and 0.4
    // give 0.5. The offset is left out of it but does count as signal in the ratio.
    return {std::hypot(coef[0], coef[1]), 10.0 * std::log10(signal / noise)};
}

// Frequency from the first and last rising zero crossings, interpolated between samples.
double measureFrequency(const std::vector<float>& x, size_t begin, size_t end, double rate) {
    double first = -1, last = -1;
    // Starts at -1 because the first crossing only opens a period: three crossings make two
    // periods.
    int periods = -1;
    for (size_t i = begin; i + 1 < end; ++i) {
        // One strict and one inclusive comparison make a sample of exactly 0 count once, as the
        // end of a rise.
        if (x[i] < 0.0f && x[i + 1] >= 0.0f) {
            // Straight line between the two samples: -0.2 followed by 0.6 crosses at i + 0.25.
            const double t = static_cast<double>(i) + x[i] / (x[i] - x[i + 1]);
            if (first < 0)
                first = t;
            last = t;
            ++periods;
        }
    }
    // With fewer than two crossings there is no full period to measure, and the result is 0.
    return periods > 0 ? periods * rate / (last - first) : 0.0;
}

} // namespace

TEST(FsConverterTest, StageDesignFollowsTheSourceAndDestinationRates) {
    struct Case {
        int source, destination, oversampling, cutoff;
        unsigned int length;
    };
    // The pairs sit on both sides of each switch. Oversampling follows the source: 48000 still
    // gets 16, 48001 gets 8, 96000 still 8, 96001 gets 4. The destination then picks the filter:
    // at 8 times, going above 48000 moves to the 30000 Hz cut-off with 192 taps; at 4 times, going
    // above 96000 moves to 40000 Hz with 96 taps.
    const Case cases[] = {
        {8000, 44100, 16, 22000, 384}, {44100, 48000, 16, 22000, 384}, {48000, 192000, 16, 22000, 384},
        {48001, 44100, 8, 22000, 384}, {96000, 48000, 8, 22000, 384},  {96000, 48001, 8, 30000, 192},
        {88200, 96000, 8, 30000, 192}, {96001, 96000, 4, 22000, 384},  {192000, 44100, 4, 22000, 384},
        {192000, 96001, 4, 40000, 96}, {384000, 176400, 4, 40000, 96},
    };
    for (const Case& c : cases) {
        const CFsStageDesign d = CFsConverterWrapper::stageDesign(c.source, c.destination);
        EXPECT_EQ(d.oversamplingRate, c.oversampling) << c.source << " -> " << c.destination;
        EXPECT_EQ(d.cutoffFreq, c.cutoff) << c.source << " -> " << c.destination;
        EXPECT_EQ(d.filterLength, c.length) << c.source << " -> " << c.destination;
    }
}

TEST(FsConverterTest, EngineBlocksCarryTheExactShareOfEachHostBlock) {
    struct Case {
        float hostRate;
        unsigned int fewest, most;
    };
    // At 48000 Hz a block of 512 needs 512 * 44100 / 48000 = 470.4 engine frames, so calls
    // alternate between 470 and 471. At 96000 Hz the share is 235.2.
    const Case cases[] = {
        {48000.0f, 470, 471}, {96000.0f, 235, 236}, {22050.0f, 1024, 1024}, {44100.0f, 512, 512}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hostRate));
        ToneListener listener;
        CFsConverterWrapper conv(&listener);
        conv.reset();
        conv.setInputSampleRate(44100.0f);
        conv.setOutputSampleRate(c.hostRate);
        const unsigned int blocks = 300;
        render(conv, size_t{blocks} * 512, 512);

        ASSERT_EQ(listener.frameCounts.size(), blocks);
        uint64_t total = 0;
        for (unsigned int n : listener.frameCounts) {
            EXPECT_GE(n, c.fewest);
            EXPECT_LE(n, c.most);
            total += n;
        }
        // Bounds on single blocks would let a small error add up unseen. Over 300 blocks at 48000
        // Hz the sum has to be within one frame of 141120, so the fraction must be carried from
        // block to block.
        const double exact = blocks * 512.0 * kEngineRate / c.hostRate;
        EXPECT_NEAR(static_cast<double>(total), exact, 1.0);
    }
}

TEST(FsConverterTest, EqualRatesHandTheCallersBuffersThroughUnchanged) {
    ToneListener listener(440.0);
    CFsConverterWrapper conv(&listener);
    conv.setInputSampleRate(48000.0f);
    conv.setOutputSampleRate(48000.0f);

    std::vector<float> left(256), right(256), inLeft(256), inRight(256);
    float* outs[2] = {left.data(), right.data()};
    float* ins[2] = {inLeft.data(), inRight.data()};
    conv.processReplacing(ins, outs, 256);
    EXPECT_EQ(listener.frameCounts, std::vector<unsigned int>{256});
    // The very same pointer lists arrive at the engine, so it writes directly into the host's
    // buffers and reads the host's input without a copy.
    EXPECT_EQ(listener.lastOutputs, outs);
    EXPECT_EQ(listener.lastInputs, ins);

    // Bit for bit what an engine run on its own renders, without delay.
    ToneListener reference(440.0);
    std::vector<float> refLeft(256), refRight(256);
    float* refOuts[2] = {refLeft.data(), refRight.data()};
    reference.OnFsConvProcessReplacing(nullptr, refOuts, 256);
    EXPECT_EQ(left, refLeft);
    EXPECT_EQ(right, refRight);
}

TEST(FsConverterTest, OneKilohertzSineConvertsTo48kHzAtTheSameFrequencyAndClean) {
    ToneListener listener(1000.0, 0.5f);
    CFsConverterWrapper conv(&listener);
    conv.setInputSampleRate(44100.0f);
    conv.setOutputSampleRate(48000.0f);
    const Stereo out = render(conv, 48000, 512);

    // The first 2000 frames are left out because they contain the start-up delay and the filters
    // filling up, which the fit would count as noise.
    const SineFit fit = fitSine(out.left, 2000, out.left.size(), 1000.0, 48000.0);
    EXPECT_NEAR(fit.amplitude, 0.5, 0.5 * 0.001);
    EXPECT_GT(fit.snrDb, 80.0);
    EXPECT_NEAR(measureFrequency(out.left, 2000, out.left.size(), 48000.0), 1000.0, 0.01);
    EXPECT_GT(fitSine(out.right, 2000, out.right.size(), 1000.0, 48000.0).snrDb, 80.0);
}

TEST(FsConverterTest, OutputDoesNotDependOnHostBlockSize) {
    // Blocks of one frame (often no engine frame at all), of 4096 frames, and longer than the
    // scratch buffers and the output ring.
    for (float hostRate : {48000.0f, 22050.0f, 96000.0f, 8000.0f, 768000.0f}) {
        SCOPED_TRACE(std::to_string(hostRate));
        const size_t total = 120000;
        // Each run gets its own listener and converter, as both carry state from call to call.
        auto run = [&](unsigned int block) {
            ToneListener listener(1000.0);
            CFsConverterWrapper conv(&listener);
            conv.setInputSampleRate(44100.0f);
            conv.setOutputSampleRate(hostRate);
            return render(conv, total, block);
        };
        const Stereo reference = run(512);
        for (unsigned int block : {1u, 4096u, 50000u}) {
            const Stereo other = run(block);
            // Compared for equality and not within a tolerance, so the cutting into blocks may not
            // even change rounding. A 50000-frame call at 8000 Hz asks for 275625 engine frames
            // and has to be worked off in pieces.
            EXPECT_EQ(other.left, reference.left) << block;
            EXPECT_EQ(other.right, reference.right) << block;
        }
    }
}

// The buffers follow the maximum call the owner names: such a call reaches the engine in
// one piece at every rate, the ring holds little more than one piece, and the output is
// the same whatever maximum was named (longer calls are converted in pieces).
TEST(FsConverterTest, BuffersSizedToTheMaximumCallLeaveTheOutputUnchanged) {
    struct Case {
        float hostRate;
        unsigned int maximumFrames;
    };
    const Case cases[] = {{48000.0f, 2048}, {8000.0f, 2048}, {768000.0f, 2048}, {22050.0f, 64}, {96000.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hostRate) + " " + std::to_string(c.maximumFrames));
        auto run = [&](unsigned int maximumFrames, unsigned int block, ToneListener& listener) {
            CFsConverterWrapper conv(&listener, maximumFrames);
            conv.setInputSampleRate(44100.0f);
            conv.setOutputSampleRate(c.hostRate);
            EXPECT_GE(conv.maxChunkFrames(), maximumFrames);
            // Twice the piece plus a margin, but at least 64: a piece of 2048 allows 4128, a piece
            // of 1 would give only 34 and falls back to 64. The widening comes before the addition
            // so the sum cannot wrap in 32 bits.
            EXPECT_LE(conv.ringLength(), std::max<uint64_t>(64, 2 * (uint64_t{conv.maxChunkFrames()} + 16)));
            return render(conv, 30000, block);
        };
        ToneListener large(1000.0), sized(1000.0), longer(1000.0);
        // Same call size as the next run but a much larger named maximum. Equal frame counts then
        // show that the exactly sized converter did not split its calls.
        const Stereo reference = run(16384, c.maximumFrames, large);
        const Stereo out = run(c.maximumFrames, c.maximumFrames, sized);
        EXPECT_EQ(out.left, reference.left);
        EXPECT_EQ(out.right, reference.right);
        EXPECT_EQ(sized.frameCounts, large.frameCounts) << "a maximum call is one engine call";
        // Calls of 5000 frames exceed each named maximum in the table. Here only the sound has to
        // match, since the engine calls are cut differently.
        const Stereo pieces = run(c.maximumFrames, 5000, longer);
        EXPECT_EQ(pieces.left, reference.left);
    }
}

TEST(FsConverterTest, MonoOutputListGetsTheFirstChannelWithoutOverrun) {
    for (float hostRate : {48000.0f, 44100.0f}) {
        SCOPED_TRACE(std::to_string(hostRate));
        const unsigned int frames = 20000; // longer than the scratch buffers
        // Two listeners, because a shared one would advance its frame counter for both converters
        // and the sines would differ.
        ToneListener stereoListener(1000.0), monoListener(1000.0);
        CFsConverterWrapper stereo(&stereoListener), mono(&monoListener);
        for (CFsConverterWrapper* conv : {&stereo, &mono}) {
            conv->setInputSampleRate(44100.0f);
            conv->setOutputSampleRate(hostRate);
        }
        const Stereo expected = render(stereo, frames, frames);

        // Exactly one channel pointer and one buffer, so any access past them is caught.
        std::vector<float> channel(frames);
        std::vector<float*> list{channel.data()};
        // The last argument says that the list has one channel. The listener writes to outputs[1]
        // regardless, so even at equal rates, where buffers are otherwise handed straight through,
        // the one-entry list must not reach it.
        mono.processReplacing(nullptr, list.data(), frames, 1);
        EXPECT_EQ(channel, expected.left);
    }
}

TEST(FsConverterTest, WithoutRatesTheOutputIsLeftAlone) {
    ToneListener listener;
    CFsConverterWrapper conv(&listener);
    // Filled with 7, which is neither silence nor the listener's level of 0.5, so both a clearing
    // and a rendering would be noticed.
    std::vector<float> left(64, 7.0f), right(64, 7.0f);
    float* outs[2] = {left.data(), right.data()};
    // Three separate reasons to do nothing: no rates set yet, zero frames, and no output list.
    conv.processReplacing(nullptr, outs, 64);
    conv.setInputSampleRate(44100.0f);
    conv.setOutputSampleRate(48000.0f);
    conv.processReplacing(nullptr, outs, 0);
    conv.processReplacing(nullptr, nullptr, 64);
    EXPECT_TRUE(listener.frameCounts.empty());
    EXPECT_EQ(left, std::vector<float>(64, 7.0f));
    EXPECT_EQ(right, std::vector<float>(64, 7.0f));
}

// A rate that was set but cannot be used is treated differently from one never set: the output is
// overwritten with zeros and the engine is not called.
TEST(FsConverterTest, UnusableRatesGiveSilence) {
    struct Case {
        float engine, host;
    };
    const Case cases[] = {
        {44100.0f, 0.0f},
        {0.0f, 48000.0f},
        {44100.0f, -48000.0f},
        {44100.0f, 100.0f},
        {44100.0f, 1.0e9f},
        {44100.0f, std::numeric_limits<float>::quiet_NaN()},
        {44100.0f, std::numeric_limits<float>::infinity()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.engine) + " -> " + std::to_string(c.host));
        ToneListener listener;
        CFsConverterWrapper conv(&listener);
        conv.setInputSampleRate(c.engine);
        conv.setOutputSampleRate(c.host);
        std::vector<float> left(64, 7.0f), right(64, 7.0f);
        float* outs[2] = {left.data(), right.data()};
        conv.processReplacing(nullptr, outs, 64);
        EXPECT_TRUE(listener.frameCounts.empty());
        EXPECT_EQ(left, std::vector<float>(64, 0.0f));
        EXPECT_EQ(right, std::vector<float>(64, 0.0f));
    }
}

TEST(FsConverterTest, ClearedRingDelaysEightFramesAfterARateChangeOrReset) {
    // A constant of 1 makes the delay visible, because a zero in the output can only come from the
    // cleared ring.
    ToneListener listener(0.0, 1.0f);
    CFsConverterWrapper conv(&listener);
    conv.setInputSampleRate(44100.0f);
    conv.setOutputSampleRate(48000.0f);
    Stereo out = render(conv, 2048, 512);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(out.left[i], 0.0f) << i;
    EXPECT_NE(out.left[8], 0.0f);
    EXPECT_NEAR(out.left[2047], 1.0f, 1e-3f);

    // The same rate again changes nothing: the stream continues.
    conv.setOutputSampleRate(48000.0f);
    // Had the ring been cleared again, this first frame would be 0.
    EXPECT_NEAR(render(conv, 512, 512).left[0], 1.0f, 1e-3f);

    // A new rate rebuilds and clears; reset clears the ring only, the filters keep their state.
    conv.setOutputSampleRate(96000.0f);
    out = render(conv, 4096, 512);
    EXPECT_EQ(out.left[7], 0.0f);
    EXPECT_NEAR(out.left[4095], 1.0f, 1e-3f);
    conv.reset();
    out = render(conv, 512, 512);
    EXPECT_EQ(out.left[7], 0.0f);
    // The frame right after the delay is already at full level, because the filter history is
    // still full of ones. After a rebuild it has to settle first, which is why the checks above
    // look at the last frame of a long run.
    EXPECT_NEAR(out.left[8], 1.0f, 1e-3f);
}

TEST(FsConverterTest, EngineInputIsTheResampledHostInput) {
    ToneListener silent;
    CFsConverterWrapper conv(&silent);
    conv.setInputSampleRate(44100.0f);
    conv.setOutputSampleRate(48000.0f);
    render(conv, 4096, 512);
    // Without a host input list the engine still receives a buffer, and it has to hold exact
    // zeros.
    for (float v : silent.inputSeen)
        ASSERT_EQ(v, 0.0f);

    ToneListener fed;
    CFsConverterWrapper withInput(&fed);
    withInput.setInputSampleRate(44100.0f);
    withInput.setOutputSampleRate(48000.0f);
    std::vector<float> in(512, 0.25f), left(512), right(512);
    float* ins[2] = {in.data(), in.data()};
    float* outs[2] = {left.data(), right.data()};
    for (int b = 0; b < 8; ++b)
        withInput.processReplacing(ins, outs, 512);
    // Only the latest sample is compared, since the first ones pass through a filter that is still
    // filling. Eight blocks of 512 give the engine about 3763 frames to settle.
    EXPECT_NEAR(fed.inputSeen.back(), 0.25f, 1e-3f);
}
