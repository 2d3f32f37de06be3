// The rate converter between the engine (31,250 Hz, blocks of 32) and the host rate:
// its filter table, limiter, MIDI re-timing, channel switching and block splitting.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "lib/CFsConvListener.h"
#include "lib/CFsConverter.h"
#include "vst/AudioEffectX.h"

using velmar::q9lib::CFsConverter;

namespace {

// Engine stand-in: writes a constant (or a ramp) into every channel and records calls.
struct Recorder : velmar::q9lib::CFsConvListener {
    float level = 0.0f;
    int blocks = 0;
    std::vector<std::pair<int, unsigned>> midi; // (engine block, message)
    std::vector<int> blockSizes;
    int delay = 0;
    void OnFsConvProcess(float**, float**, int) override {}
    void OnFsConvProcessReplacing(float**, float** out, int n) override {
        for (int ch = 0; ch < CFsConverter::kChannels; ++ch)
            for (int i = 0; i < n; ++i)
                out[ch][i] = level;
        ++blocks;
    }
    int OnFsConvProcessEvents(VstEvents*) override { return 1; }
    void OnFsConvSetSampleRate(float) override {}
    void OnFsConvSetBlockSize(int n) override { blockSizes.push_back(n); }
    void OnFsConvMidiEvent(unsigned message, int) override { midi.emplace_back(blocks + 1, message); }
    void OnFsConvBeginProcess(float**) override {}
    void OnFsConvInitialDelayChanged(int d) override { delay = d; }
};

void SendNote(CFsConverter& converter, int deltaFrames, uint8_t note) {
    VstMidiEvent event;
    event.deltaFrames = deltaFrames;
    event.midiData[0] = 0x90;
    event.midiData[1] = note;
    event.midiData[2] = 100;
    VstEvent* list[1] = {&event};
    VstEvents events;
    events.numEvents = 1;
    events.events = list;
    converter.processEvents(&events);
}

} // namespace

TEST(ZoltryConverter, FilterTableHas17PhasesOf24TapsAroundTheWindowCentre) {
    Recorder recorder;
    CFsConverter converter(&recorder);
    ASSERT_TRUE(converter.IsValid());
    const auto& table = converter.GetState()->phaseTable;
    EXPECT_NEAR(table[0][11], 0.99985015f, 1e-7f);
    // Row 16 is row 0 moved by one sample.
    for (int t = 0; t + 1 < 24; ++t)
        EXPECT_FLOAT_EQ(table[16][t + 1], table[0][t]);
    // Zero crossings every 16 points: the integral taps of row 0 other than the centre vanish.
    for (int t = 0; t < 24; ++t) {
        if (t != 11) {
            EXPECT_NEAR(table[0][t], 0.0f, 1e-6f) << t;
        }
    }
    // Each row sums to about one (unity gain at DC).
    for (int phi = 0; phi <= 16; ++phi) {
        float sum = 0.0f;
        for (float c : table[phi])
            sum += c;
        EXPECT_NEAR(sum, 1.0f, 2e-3f) << phi;
    }
    EXPECT_FLOAT_EQ(converter.GetState()->constants[2][0], -0.4226497f);
}

TEST(ZoltryConverter, SoftLimiterReachesOneWithZeroSlopeAndIsLinearBelowTheKnee) {
    EXPECT_NEAR(CFsConverter::SoftLimit(1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(CFsConverter::SoftLimit(-1.0f), -1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(CFsConverter::SoftLimit(0.3f), 1.2383128f * 0.3f);
    const float h = 1e-3f;
    EXPECT_NEAR((CFsConverter::SoftLimit(1.0f + h) - CFsConverter::SoftLimit(1.0f - h)) / (2 * h), 0.0f,
                1e-2f);
    // Above full scale the cubic bends back.
    EXPECT_LT(CFsConverter::SoftLimit(1.5f), 1.0f);
    // The block form limits every sample as the sample form does, bit for bit: zeros of
    // both signs, the knee, overloads, infinities and NaN.
    const float special[] = {0.0f,  -0.0f,  0.4226497f, -0.4226497f, 0.42265f, 0.9f,      -0.99f, 1.0f,
                             -1.5f, 3.0e8f, 1.0e-40f,   -1.0e-40f,   INFINITY, -INFINITY, NAN,    -NAN};
    float block[32];
    for (int i = 0; i < 32; ++i)
        block[i] = i < 16 ? special[i] : std::sin(0.7f * float(i)) * 1.3f;
    float expected[32];
    for (int i = 0; i < 32; ++i)
        expected[i] = CFsConverter::SoftLimit(block[i]);
    CFsConverter::SoftLimitBlock(block);
    EXPECT_EQ(std::memcmp(block, expected, sizeof block), 0);
}

TEST(ZoltryConverter, VectorDotProductMatchesTheScalarReference) {
    float row[24], samples[24];
    for (int i = 0; i < 24; ++i) {
        row[i] = std::sin(0.37f * float(i)) * 0.5f;
        samples[i] = std::cos(1.3f * float(i));
    }
    EXPECT_NEAR(CFsConverter::DotLane4(row, samples), CFsConverter::DotScalar(row, samples), 1e-5f);
}

TEST(ZoltryConverter, MidiIsRetimedIntoTheEngineBlockItFallsIn) {
    Recorder recorder;
    CFsConverter converter(&recorder);
    converter.setSampleRate(44100.0f);
    SendNote(converter, 40, 60); // int(0.7086 * 40) = 28: the first block
    SendNote(converter, 60, 62); // 42: the second block
    std::vector<float> left(256), right(256);
    float* outs[2] = {left.data(), right.data()};
    converter.SetNumProcessedChannels(2);
    converter.processReplacing(nullptr, outs, 256);
    ASSERT_EQ(recorder.midi.size(), 2u);
    EXPECT_EQ(recorder.midi[0], std::make_pair(1, 0x903C6400u));
    EXPECT_EQ(recorder.midi[1], std::make_pair(2, 0x903E6400u));
}

TEST(ZoltryConverter, FullMidiRingIsFlushedInsteadOfDroppingAnEvent) {
    Recorder recorder;
    CFsConverter converter(&recorder);
    converter.setSampleRate(44100.0f);
    for (int i = 0; i < 1025; ++i)
        SendNote(converter, 0, uint8_t(i & 0x7F));
    EXPECT_EQ(recorder.midi.size(), 1024u);
    EXPECT_EQ(converter.GetMidiCount(), 1);
}

TEST(ZoltryConverter, AtTheEngineRateTheOutputIsTheLimitedInputAfterThePreRoll) {
    Recorder recorder;
    recorder.level = 0.25f;
    CFsConverter converter(&recorder);
    converter.SetNumProcessedChannels(2);
    converter.setSampleRate(31250.0f);
    std::vector<float> left(256), right(256);
    float* outs[2] = {left.data(), right.data()};
    converter.processReplacing(nullptr, outs, 256);
    // 56 samples of pre-roll less the window's half: zero first, the limited level later.
    EXPECT_NEAR(left[0], 0.0f, 1e-6f);
    EXPECT_NEAR(left[200], 1.2383128f * 0.25f, 2e-3f);
    EXPECT_NEAR(right[255], left[255], 0.0f);
}

TEST(ZoltryConverter, OutputStaysWithinFullScaleForOverdrivenInput) {
    Recorder recorder;
    recorder.level = 3.0f;
    CFsConverter converter(&recorder);
    converter.SetNumProcessedChannels(2);
    converter.setSampleRate(48000.0f);
    std::vector<float> left(512), right(512);
    float* outs[2] = {left.data(), right.data()};
    converter.processReplacing(nullptr, outs, 512);
    for (float v : left)
        EXPECT_LE(std::fabs(v), 1.0f);
}

TEST(ZoltryConverter, DisabledChannelIsZeroAndReEnablingClearsStaleHistory) {
    Recorder recorder;
    recorder.level = 0.5f;
    CFsConverter converter(&recorder);
    converter.SetNumProcessedChannels(2);
    converter.setSampleRate(44100.0f);
    std::vector<float> left(128), right(128);
    float* outs[2] = {left.data(), right.data()};
    converter.processReplacing(nullptr, outs, 128);
    converter.EnableChannel(1, false);
    EXPECT_FALSE(converter.IsChannelEnabled(1));
    converter.processReplacing(nullptr, outs, 128);
    for (float v : right)
        EXPECT_EQ(v, 0.0f);
    EXPECT_FALSE(converter.IsChannelEnabled(5)); // beyond the processed count
    recorder.level = 0.0f;
    converter.EnableChannel(1, true);
    converter.processReplacing(nullptr, outs, 8);
    EXPECT_NEAR(right[0], 0.0f, 1e-6f);
}

// Engine stand-in that plays a different tone on every channel and keeps what it wrote.
struct Tones : velmar::q9lib::CFsConvListener {
    std::vector<float> written[CFsConverter::kChannels];
    void OnFsConvProcess(float**, float**, int) override {}
    void OnFsConvProcessReplacing(float**, float** out, int n) override {
        for (int ch = 0; ch < CFsConverter::kChannels; ++ch)
            for (int i = 0; i < n; ++i) {
                const size_t k = written[ch].size();
                out[ch][i] = 1.2f * float(std::sin(0.07 * double(k) * (ch + 1) + ch));
                written[ch].push_back(out[ch][i]);
            }
    }
    int OnFsConvProcessEvents(VstEvents*) override { return 1; }
    void OnFsConvSetSampleRate(float) override {}
    void OnFsConvSetBlockSize(int) override {}
    void OnFsConvMidiEvent(unsigned, int) override {}
    void OnFsConvBeginProcess(float**) override {}
    void OnFsConvInitialDelayChanged(int) override {}
};

// Every frame of every channel, converted alone or beside another channel, written or
// added, in every kernel form, is the one a frame-by-frame conversion gives: the two kernel
// rows' sums as DotLane4 forms them, interpolated by the phase's fraction and clamped to
// full scale.
TEST(ZoltryConverter, EveryFrameIsTheInterpolationOfItsTwoKernelRows) {
    constexpr int kFrames = 203;
    for (const bool add : {false, true})
        for (const int kernels : {0, 1, 2}) { // four-lane, AVX2, AVX-512 (where the processor has them)
            const bool avx2 = kernels > 0;
            Tones tones;
            CFsConverter converter(&tones);
            converter.UseAvx2Kernels(avx2);
            converter.UseAvx512Kernels(kernels == 2);
            converter.SetNumProcessedChannels(3); // channels 0 and 1 side by side, 2 alone
            converter.setSampleRate(48000.0f);
            std::vector<std::vector<float>> out(3, std::vector<float>(kFrames, 0.25f));
            float* outs[3] = {out[0].data(), out[1].data(), out[2].data()};
            if (add)
                converter.process(nullptr, outs, kFrames);
            else
                converter.processReplacing(nullptr, outs, kFrames);
            const CFsConverter::State& s = *converter.GetState();
            int clamped = 0;
            for (int ch = 0; ch < 3; ++ch) {
                std::vector<float> history(CFsConverter::kPreRoll, 0.0f);
                for (const float x : tones.written[ch])
                    history.push_back(CFsConverter::SoftLimit(x));
                history.resize(history.size() + CFsConverter::kTaps, 0.0f);
                float position = 1.0f;
                for (int f = 0; f < kFrames; ++f, position += s.ratio) {
                    const int i = int(position);
                    const float phase = float(CFsConverter::kPhases) * (position - float(i));
                    const int phi = int(phase);
                    const float a = CFsConverter::DotLane4(s.phaseTable[phi], history.data() + i);
                    const float b = CFsConverter::DotLane4(s.phaseTable[phi + 1], history.data() + i);
                    const float y = a + (phase - float(phi)) * (b - a);
                    clamped += std::fabs(y) > 1.0f;
                    const float expected = std::fmin(1.0f, std::fmax(-1.0f, y));
                    ASSERT_EQ(out[ch][f], add ? 0.25f + expected : expected)
                        << "channel " << ch << ", frame " << f << ", kernels " << kernels;
                }
            }
            EXPECT_GT(clamped, 0);
        }
}

TEST(ZoltryConverter, LargerHostBlockRaisesTheBlockSizeAndHugeBlocksAreSplit) {
    Recorder recorder;
    recorder.level = 0.1f;
    CFsConverter converter(&recorder);
    converter.SetNumProcessedChannels(2);
    converter.setSampleRate(8000.0f); // about 3.9 engine samples per host frame
    EXPECT_EQ(converter.getBlockSize(), 32);
    EXPECT_EQ(recorder.delay, 32);
    const int frames = 20000; // needs about 78,000 engine samples: more than one history
    std::vector<float> left(frames), right(frames);
    float* outs[2] = {left.data(), right.data()};
    converter.processReplacing(nullptr, outs, frames);
    EXPECT_EQ(converter.getBlockSize(), frames);
    EXPECT_EQ(recorder.blockSizes.back(), 32);
    EXPECT_NEAR(left[frames - 1], 1.2383128f * 0.1f, 2e-3f);
    EXPECT_GE(recorder.blocks, 78125 * frames / 8000 / 32 / 10); // engine blocks ran throughout
}
