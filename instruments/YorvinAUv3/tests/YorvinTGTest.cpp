// The Yorvin tone generator: pitch from the multisound's root keys, note handling it
// shares with the skeleton, envelopes, curves, clocks and the multisound choice.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "YorvinAUv3/YorvinTG.h"
#include "YorvinTestFiles.h"
#include "plugin/CParameter.h"
#include "synth/SynthParameterTables.h"

namespace {

using velmar::sorvik::plugin::yorvin::YorvinTG;
using velmar::sorvik::plugin::synth::SynthParameterTables;
using yorvin_test::Files;

constexpr double kRate = 44100.0;

// The instrument's default program (the description rows), whole level and volume, a
// linear level curve.
std::unique_ptr<YorvinTG> makeTG(const Files& files) {
    auto tg = std::make_unique<YorvinTG>(files.paths);
    for (int i = 0; i < YorvinTG::kProgParams; ++i) {
        const auto row = SynthParameterTables::ProgRow(i, std::max(1, tg->GetMultiSoundCount()));
        tg->SetProgParameter(i, row.max > row.min ? (row.def - row.min) / (row.max - row.min) : 0.0f, false);
    }
    for (int i = 0; i < YorvinTG::kGlobalParams; ++i) {
        const auto& row = SynthParameterTables::sm_amGlobalParamDesc[i];
        tg->SetGlobalParameter(i, row.max > row.min ? (row.def - row.min) / (row.max - row.min) : 0.0f, false);
    }
    tg->SetProgParameter(94, 1.0f, false); // "Output Volume"
    tg->SetProgParameter(3, 1.0f, false);  // "VCO 1 Level"
    tg->SetProgParameter(103, 0.5f, false); // "VCO Level Curve" linear
    tg->Resume();
    // The voice configuration of the program takes effect with the first block.
    float scratch[2][16];
    float* outs[2] = {scratch[0], scratch[1]};
    tg->ProcessReplacing(nullptr, outs, 16);
    return tg;
}

std::vector<float> render(YorvinTG& tg, int frames) {
    std::vector<float> left(static_cast<size_t>(frames));
    std::vector<float> right(static_cast<size_t>(frames));
    for (int at = 0; at < frames; at += 256) {
        const int n = std::min(256, frames - at);
        float* outs[2] = {left.data() + at, right.data() + at};
        tg.ProcessReplacing(nullptr, outs, n);
    }
    return left;
}

// Frequency from the upward zero crossings of a stretch, interpolated between samples.
double frequency(const std::vector<float>& x, size_t from, size_t to) {
    double first = -1.0;
    double last = -1.0;
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i) {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f) {
            const double at = double(i - 1) + double(-x[i - 1]) / double(x[i] - x[i - 1]);
            if (first < 0.0)
                first = at;
            else
                ++crossings;
            last = at;
        }
    }
    return crossings > 0 ? crossings * kRate / (last - first) : 0.0;
}

double cents(double f, double reference) {
    return 1200.0 * std::log2(f / reference);
}

TEST(YorvinTGTest, KeysPlayAtThePitchOfTheirZone) {
    const Files files;
    // Both zones were recorded a hair above key 69 and 93 (441 and 1764 Hz), with root
    // keys and fine tunes that say so: every key plays its equal-tempered pitch.
    const struct {
        int key;
        double hz;
    } cases[] = {{33, 55.0}, {60, 261.6256}, {69, 440.0}, {84, 1046.502}, {108, 4186.009}};
    for (const auto& c : cases) {
        auto tg = makeTG(files);
        tg->NoteOn(c.key, 100);
        const std::vector<float> out = render(*tg, 22050);
        const double f = frequency(out, 4410, out.size());
        EXPECT_NEAR(cents(f, c.hz), 0.0, 3.0) << "key " << c.key << ": " << f << " Hz";
    }
    // Pitch bend moves the pitch by "Bend Range" semitones.
    auto tg = makeTG(files);
    tg->SetProgParameter(55, 2.0f / 24.0f, false); // 2 semitones
    tg->SetProgParameter(105, 1.0f, false);        // full bend up
    tg->NoteOn(57, 100);
    const std::vector<float> out = render(*tg, 22050);
    EXPECT_NEAR(cents(frequency(out, 4410, out.size()), 440.0 * std::exp2(-10.0 / 12.0)), 0.0, 3.0);
}

TEST(YorvinTGTest, VelocityZeroReleasesAndStartsNothing) {
    const Files files;
    auto tg = makeTG(files);
    tg->NoteOn(60, 100);
    render(*tg, 512);
    ASSERT_EQ(tg->PlayingVoices().count(), 1u);
    tg->NoteOn(60, 0);
    EXPECT_EQ(tg->PlayingVoices().count(), 0u);
    EXPECT_EQ(tg->Group(0).vcaEgState[0], YorvinTG::kEgRelease);
    tg->NoteOn(64, 0); // a key never pressed: nothing starts
    EXPECT_EQ(tg->PlayingVoices().count(), 0u);
    EXPECT_EQ(tg->Group(0).activeMask, 1u);
}

TEST(YorvinTGTest, EventsApplyAtTheirOffsets) {
    const Files files;
    auto one = makeTG(files);
    auto two = makeTG(files);
    one->MidiEvents(0x90, 60, 100, 0);
    two->MidiEvents(0x90, 60, 100, 0);
    two->MidiEvents(0x90, 84, 127, 5);
    const std::vector<float> a = render(*one, 12);
    const std::vector<float> b = render(*two, 12);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a[size_t(i)], b[size_t(i)]) << i;
    // The second note starts at its sample's first value (0) and is heard from the next.
    EXPECT_NE(a[6], b[6]);
}

TEST(YorvinTGTest, VoiceConfiguration) {
    const Files files;
    const struct {
        int total;
        int unison;
        int keyAssign; // 3 POLY, 1 UNISON
        int voices;
        int groups;
    } cases[] = {{5, 2, 3, 4, 1}, {8, 16, 3, 8, 2}, {8, 16, 1, 8, 2}, {128, 1, 3, 128, 32}, {12, 3, 1, 3, 1}};
    for (const auto& c : cases) {
        auto tg = makeTG(files);
        tg->SetProgParameter(58, float(c.keyAssign) / 3.0f, false);
        tg->SetProgParameter(88, float(c.total - 1) / 127.0f, false);
        tg->SetProgParameter(89, float(c.unison - 1) / 15.0f, false);
        render(*tg, 16);
        EXPECT_EQ(tg->VoicesInUse(), c.voices) << c.total << "/" << c.unison;
        EXPECT_EQ(tg->VoiceGroupsInUse(), c.groups) << c.total << "/" << c.unison;
    }
}

TEST(YorvinTGTest, LevelCurvesAndGateMode) {
    const Files files;
    const struct {
        float curve;
        float amplitude;
    } curves[] = {{0.0f, 0.25f}, {0.5f, 0.5f}, {1.0f, 0.75f}};
    for (const auto& c : curves) {
        auto tg = makeTG(files);
        tg->SetProgParameter(3, 0.5f, false);
        tg->SetProgParameter(103, c.curve, false);
        tg->NoteOn(60, 100);
        EXPECT_FLOAT_EQ(tg->Group(0).ampTarget[0], c.amplitude) << c.curve;
    }

    // GATE: the four VCA EG parameters change nothing.
    auto renderGate = [&](float time) {
        auto tg = makeTG(files);
        tg->SetProgParameter(107, 1.0f, false);
        for (int row : {32, 33, 35})
            tg->SetProgParameter(row, time, false);
        tg->SetProgParameter(34, 1.0f - time, false);
        tg->NoteOn(60, 100);
        std::vector<float> out = render(*tg, 4096);
        tg->NoteOff(60);
        const std::vector<float> tail = render(*tg, 4096);
        out.insert(out.end(), tail.begin(), tail.end());
        return out;
    };
    EXPECT_EQ(renderGate(0.0f), renderGate(0.9f));
}

TEST(YorvinTGTest, TempoClockAndSequencerCommands) {
    const Files files;
    auto tg = makeTG(files);
    auto reference = makeTG(files);
    for (YorvinTG* t : {tg.get(), reference.get()}) {
        t->SetProgParameter(47, 3.0f / 9.0f, false); // base note 1/4 (24)
        t->SetProgParameter(48, 1.0f, false);        // times 01
        t->SetProgParameter(44, 0.6f, false);
        t->NoteOn(60, 100);
        render(*t, 3000);
    }
    EXPECT_DOUBLE_EQ(tg->Clock(0).period, 2646000.0);

    // A restart at offset 100 of a 100-frame block leaves the block as it was and resets
    // both common MG phases and voice 0's.
    const unsigned char restart = 3;
    tg->CustomEvents(0xF4, &restart, 1, 100);
    const std::vector<float> a = render(*tg, 100);
    const std::vector<float> b = render(*reference, 100);
    EXPECT_EQ(a, b);
    EXPECT_EQ(tg->CommonMgPhase(0), -1.0f);
    EXPECT_EQ(tg->CommonMgPhase(1), -1.0f);
    EXPECT_EQ(tg->Group(0).mg1Phase[0], -1.0f);
    EXPECT_EQ(tg->Group(0).mg2Phase[0], -1.0f);
    EXPECT_NE(reference->CommonMgPhase(0), -1.0f);

    // Info 2 changes nothing.
    const unsigned char other = 2;
    auto x = makeTG(files);
    auto y = makeTG(files);
    x->NoteOn(60, 100);
    y->NoteOn(60, 100);
    x->CustomEvents(0xF4, &other, 1, 10);
    EXPECT_EQ(render(*x, 2000), render(*y, 2000));
}

TEST(YorvinTGTest, LegatoRestartsTheSampleNotTheEnvelope) {
    const Files files;
    auto tg = makeTG(files);
    tg->SetProgParameter(58, 1.0f / 3.0f, false); // UNISON
    tg->SetProgParameter(56, 1.0f, false);        // SINGLE
    tg->SetProgParameter(33, 0.8f, false);        // a slow decay
    tg->SetProgParameter(34, 0.5f, false);
    render(*tg, 16); // the key assign mode takes effect at the next block
    tg->NoteOn(60, 100);
    render(*tg, 8000);
    const auto& g = tg->Group(0);
    const float level = g.vcaEgValue[0];
    ASSERT_EQ(g.vcaEgState[0], YorvinTG::kEgDecay);
    tg->NoteOn(67, 100);
    EXPECT_EQ(g.phase[0], uint64_t(g.loopStart[0]) << 13); // the sample's start (its loop starts there)
    EXPECT_EQ(g.vcaEgState[0], YorvinTG::kEgDecay);
    EXPECT_NEAR(g.vcaEgValue[0], level, 0.02f);
    EXPECT_EQ(g.note[0], 67);
}

TEST(YorvinTGTest, MultisoundChoiceIsClampedAndSwitchesSafely) {
    const Files files(3); // five sources
    auto tg = makeTG(files);
    ASSERT_EQ(tg->GetMultiSoundCount(), 5);
    const struct {
        float value;
        int source;
    } cases[] = {{0.0f, 0}, {0.5f, 2}, {1.0f, 4}, {2.0f, 4}, {-1.0f, 0}};
    for (const auto& c : cases) {
        tg->SetProgParameter(97, c.value, false);
        EXPECT_EQ(tg->CurrentSource(), c.source) << c.value;
        EXPECT_EQ(tg->ProgParam(97).intValue, c.source) << c.value;
    }
    // Switching while notes sound: the fading voices keep reading their own sample.
    tg->SetProgParameter(97, 0.0f, false);
    for (int note = 40; note < 100; note += 3)
        tg->NoteOn(note, 100);
    render(*tg, 300);
    tg->SetProgParameter(97, 0.25f, false); // the one-shot "Click"
    for (int note = 40; note < 100; note += 5)
        tg->NoteOn(note, 90);
    const std::vector<float> out = render(*tg, 4000);
    for (float v : out)
        ASSERT_TRUE(std::isfinite(v) && std::abs(v) < 4.0f);
}

TEST(YorvinTGTest, WithoutMultisoundsEveryVoiceIsSilent) {
    auto tg = std::make_unique<YorvinTG>(velmar::sorvik::plugin::yorvin::MultiSoundPaths{});
    tg->SetProgParameter(94, 1.0f, false);
    tg->SetProgParameter(97, 0.7f, false);
    EXPECT_EQ(tg->GetMultiSoundCount(), 0);
    EXPECT_EQ(tg->ProgParam(97).intValue, 0);
    tg->NoteOn(60, 127);
    for (float v : render(*tg, 2048))
        ASSERT_EQ(v, 0.0f);
}

TEST(YorvinTGTest, ReleaseEndsTheVoiceAndFreesIt) {
    const Files files;
    auto tg = makeTG(files);
    tg->SetProgParameter(35, 0.3f, false);
    tg->NoteOn(60, 100);
    render(*tg, 2000);
    tg->NoteOff(60);
    const std::vector<float> out = render(*tg, 44100);
    EXPECT_EQ(tg->Group(0).activeMask, 0u);
    EXPECT_EQ(tg->FreeVoices().count(), size_t(tg->VoicesInUse()));
    // The release fades without a jump: no step between samples beyond the waveform's own.
    float biggest = 0.0f;
    for (size_t i = 1; i < out.size(); ++i)
        biggest = std::max(biggest, std::abs(out[i] - out[i - 1]));
    EXPECT_LT(biggest, 0.05f);
    EXPECT_EQ(out.back(), 0.0f);
}

} // namespace
