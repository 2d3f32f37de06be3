#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "pcm/tests/StorageFixture.h"
#include "tg/KrevisParameters.h"
#include "tg/KrevisTG.h"

using namespace velmar::pellux::plugin;
using namespace velmar::pellux::PCM;
namespace kp = velmar::sorvik::plugin::krevis;

namespace {

constexpr int kLoop = 2205; // 44.1 kHz samples holding a whole number of periods of each tone

// A looped sine multisample, one zone rooted at key 69, recorded at 44.1 kHz.
MultisampleSpec sine(const char* name, double hz) {
    ZoneSpec zone;
    zone.topKey = 127;
    zone.rootKey = 69;
    zone.samples.resize(kLoop + 1);
    for (int i = 0; i <= kLoop; ++i)
        zone.samples[size_t(i)] = int16_t(std::lround(16000.0 * std::sin(2.0 * M_PI * hz * (i % kLoop) / 44100.0)));
    zone.loopOffset = 0;
    return MultisampleSpec{name, {zone}};
}

// Bank 8 (the default PCM file): 440, 220, 660, 880 Hz at key 69, and a quiet 330 Hz.
KrevisBankWriter toneBank() {
    KrevisBankWriter writer;
    writer.addMultisample(sine("A440", 440.0));
    writer.addMultisample(sine("A220", 220.0));
    writer.addMultisample(sine("E660", 660.0));
    writer.addMultisample(sine("A880", 880.0));
    writer.addMultisample(sine("E330", 330.0));
    return writer;
}

// Frequency from rising zero crossings over a buffer.
double frequency(const std::vector<float>& x, double rate) {
    int first = -1, last = -1, crossings = 0;
    for (size_t i = 1; i < x.size(); ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f) {
            if (first < 0)
                first = int(i);
            last = int(i);
            ++crossings;
        }
    return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0.0;
}

double rms(const std::vector<float>& x) {
    double sum = 0;
    for (float v : x)
        sum += double(v) * v;
    return x.empty() ? 0.0 : std::sqrt(sum / double(x.size()));
}

class KrevisTGTest : public StorageFixture {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        writeBank(8, toneBank());
    }
    std::unique_ptr<KrevisTG> make(float rate = 44100.0f) {
        auto tg = std::make_unique<KrevisTG>();
        // As the processor starts it: the globals at their defaults.
        for (int i = 0; i < kp::kGlobalParamCount; ++i)
            tg->SetGlobalParameter(i, true, 0.0f);
        tg->SetSampleRate(rate);
        return tg;
    }
    // Layer l of a timbre plays multisample ms (-1 = off).
    static void select(KrevisTG& tg, int timbre, int layer, int ms) {
        tg.SetTimbreParameter(timbre, kp::WaveSelectIndex(layer), false, float(ms + 1) / 5.0f);
    }
    static void set(KrevisTG& tg, int timbre, int index, float value) { tg.SetTimbreParameter(timbre, index, false, value); }
    struct Stereo {
        std::vector<float> left, right;
    };
    static Stereo render(KrevisTG& tg, int frames, int block = 256) {
        Stereo out{std::vector<float>(size_t(frames)), std::vector<float>(size_t(frames))};
        for (int at = 0; at < frames; at += block) {
            const int n = std::min(block, frames - at);
            tg.ProcessReplacing(out.left.data() + at, out.right.data() + at, n);
        }
        return out;
    }
    static std::vector<float> tail(const std::vector<float>& x, size_t skip) {
        return std::vector<float>(x.begin() + long(skip), x.end());
    }
};

} // namespace

TEST_F(KrevisTGTest, Note69PlaysA440FromARoot69ZoneAtEveryRate) {
    for (float rate : {44100.0f, 48000.0f, 96000.0f}) {
        auto tg = make(rate);
        select(*tg, 0, 0, 0);
        tg->WaitForWaves();
        tg->MidiEvent(0x90, 69, 100, 0);
        const auto out = render(*tg, int(rate));
        const auto steady = tail(out.left, size_t(rate / 10));
        EXPECT_NEAR(frequency(steady, rate), 440.0, 0.5) << rate;
        EXPECT_GT(rms(steady), 0.05) << rate;
        EXPECT_EQ(out.left, out.right) << "a mono layer sits in the middle";
        // An octave up from the same zone.
        tg->MidiEvent(0x80, 69, 0, 0);
        render(*tg, int(rate) / 2);
        tg->MidiEvent(0x90, 81, 100, 0);
        EXPECT_NEAR(frequency(tail(render(*tg, int(rate)).left, size_t(rate / 10)), rate), 880.0, 1.0) << rate;
    }
}

TEST_F(KrevisTGTest, VelocityPicksOneOfFourLayersAndBothTimbresSound) {
    auto tg = make();
    for (int l = 0; l < 4; ++l)
        select(*tg, 0, l, l); // 440, 220, 660, 880
    set(*tg, 0, 7, 99.0f / 126.0f);  // MS1 from 100
    set(*tg, 0, 10, 69.0f / 126.0f); // MS2 from 70
    set(*tg, 0, 13, 39.0f / 126.0f); // MS3 from 40
    tg->WaitForWaves();
    struct Case {
        int velocity;
        double hz;
    } cases[] = {{110, 440.0}, {80, 220.0}, {50, 660.0}, {10, 880.0}};
    for (const auto& c : cases) {
        tg->MidiEvent(0x90, 69, uint8_t(c.velocity), 0);
        const auto out = render(*tg, 22050);
        EXPECT_NEAR(frequency(tail(out.left, 4410), 44100), c.hz, 1.0) << c.velocity;
        tg->MidiEvent(0x80, 69, 0, 0);
        render(*tg, 22050);
    }
    EXPECT_EQ(tg->LastVelocity(), 28); // velocity 10 plays as 28

    // Timbre 2 on its own layer adds its own voice.
    select(*tg, 1, 0, 4);
    tg->WaitForWaves();
    tg->MidiEvent(0x90, 69, 127, 0);
    render(*tg, 4410);
    EXPECT_EQ(tg->ActiveVoiceCount(), 2);
}

TEST_F(KrevisTGTest, StereoLayerPlaysItsPairLeftAndRight) {
    auto tg = make();
    set(*tg, 0, kp::kMonoStereo, 1.0f);
    select(*tg, 0, 0, 0); // left 440 (multisample 0), right 880... multisample 1 is 220
    tg->WaitForWaves();
    tg->MidiEvent(0x90, 69, 127, 0);
    const auto out = render(*tg, 44100);
    EXPECT_EQ(tg->ActiveVoiceCount(), 2);
    EXPECT_NEAR(frequency(tail(out.left, 4410), 44100), 440.0, 0.5);
    EXPECT_NEAR(frequency(tail(out.right, 4410), 44100), 220.0, 0.5);
}

TEST_F(KrevisTGTest, MonoAndPolyAssignAndStealingBeyond80Voices) {
    auto tg = make();
    select(*tg, 0, 0, 0);
    tg->WaitForWaves();
    for (int key : {60, 64, 67})
        tg->MidiEvent(0x90, uint8_t(key), 100, 0);
    render(*tg, 1024);
    EXPECT_EQ(tg->ActiveVoiceCount(), 3);
    tg->AllSoundOff();

    // MONO: one voice slot; the newest note takes the voice once the old one is silent.
    set(*tg, 0, kp::kKeyAssignMode, 0.0f);
    render(*tg, 64);
    EXPECT_EQ(tg->VoiceSlotCount(), 1);
    tg->MidiEvent(0x90, 57, 100, 0);
    render(*tg, 4410);
    tg->MidiEvent(0x90, 69, 100, 0);
    const auto mono = render(*tg, 22050);
    EXPECT_EQ(tg->ActiveVoiceCount(), 1);
    EXPECT_NEAR(frequency(tail(mono.left, 4410), 44100), 440.0, 0.5);
    tg->AllSoundOff();

    // POLY beyond 80 notes: never more than 80 voices, and the last note sounds.
    set(*tg, 0, kp::kKeyAssignMode, 1.0f);
    render(*tg, 64);
    for (int i = 0; i < 100; ++i) {
        tg->MidiEvent(0x90, uint8_t(20 + i), 100, 0);
        render(*tg, 128);
        ASSERT_LE(tg->ActiveVoiceCount(), 80);
    }
    render(*tg, 4410);
    EXPECT_EQ(tg->ActiveVoiceCount(), 80);
    EXPECT_GE(tg->SharedVoiceCount(), 80u);
}

TEST_F(KrevisTGTest, ControllersEventsAndIdleStop) {
    auto tg = make();
    select(*tg, 0, 0, 0);
    tg->WaitForWaves();
    // RPN 0 data entry 24: bend range 12.
    tg->MidiEvent(0xB0, 101, 0, 0);
    tg->MidiEvent(0xB0, 100, 0, 0);
    tg->MidiEvent(0xB0, 6, 24, 0);
    render(*tg, 64);
    EXPECT_EQ(tg->BendRange(), 12.0f);

    // 1,025 events in one block: the ring runs the first 1,024 before taking the last.
    for (int i = 0; i < 1024; ++i)
        tg->MidiEvent(0x90, 69, 100, 10);
    EXPECT_EQ(tg->ActiveVoiceCount(), 0);
    tg->MidiEvent(0x90, 70, 100, 10);
    EXPECT_GT(tg->ActiveVoiceCount(), 0);
    render(*tg, 64); // the 1,025th
    tg->AllSoundOff();
    EXPECT_EQ(tg->ActiveVoiceCount(), 0);

    // Silence for 10 s: the engine goes idle and adds nothing; a note wakes it.
    render(*tg, 44100 * 10 + 1024);
    EXPECT_TRUE(tg->IsIdle());
    std::vector<float> l(256, 0.25f), r(256, 0.25f);
    tg->ProcessReplacing(l.data(), r.data(), 256);
    EXPECT_EQ(l, std::vector<float>(256, 0.25f));
    tg->MidiEvent(0x90, 69, 100, 0);
    const auto woke = render(*tg, 4410);
    EXPECT_FALSE(tg->IsIdle());
    EXPECT_GT(rms(woke.left), 0.01);
}

TEST_F(KrevisTGTest, ScalesAndTheRandomRegister) {
    auto tg = make();
    EXPECT_EQ(tg->RandomRegister(), 0x6D70);
    tg->SetGlobalParameter(kp::kScaleType, false, 1.0f / 15.0f); // "Equal Temp Random"
    // b = bits 8..14 of 0x6D70 = 0x6D as a signed 7-bit number (-19); r = floor(-19 x 19 / 256) = -2.
    EXPECT_FLOAT_EQ(tg->ScaleOffset(60), -2.0f / 99.0f);
    const uint16_t x = 0x6D70;
    const uint16_t next = uint16_t(((x << 1) | (((x >> 15) ^ (x >> 11) ^ (x >> 2) ^ x) & 1)) & 0xFFFF);
    EXPECT_EQ(tg->RandomRegister(), next);
    // A second engine has its own register.
    auto other = make();
    EXPECT_EQ(other->RandomRegister(), 0x6D70);

    tg->SetGlobalParameter(kp::kScaleType, false, 2.0f / 15.0f); // "Pure Major" on C
    EXPECT_FLOAT_EQ(tg->ScaleOffset(61), -30.0f / 99.0f);
    tg->SetGlobalParameter(kp::kScaleKey, false, 1.0f / 11.0f); // on C#
    EXPECT_FLOAT_EQ(tg->ScaleOffset(61), 0.0f);
    EXPECT_TRUE(tg->SetUserScaleTune(0, 4, -50));
    EXPECT_FALSE(tg->SetUserScaleTune(12, 0, 0));
    EXPECT_FALSE(tg->SetUserScaleTune(0, 0, 100));
    tg->SetGlobalParameter(kp::kScaleType, false, 4.0f / 15.0f); // "User Scale 1"
    EXPECT_FLOAT_EQ(tg->ScaleOffset(64), -0.5f);
}
