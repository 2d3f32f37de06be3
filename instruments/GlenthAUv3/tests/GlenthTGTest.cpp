// The Glenth tone generator: its multisounds played at their pitches, the selection
// limited to the multisounds there are, the zone search kept within a multisound, and
// what it keeps of the skeleton (three arpeggiator ranges).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "GlenthAUv3/GlenthTG.h"
#include "GlenthTestFiles.h"
#include "synth/SynthParameterTables.h"

namespace {

using velmar::sorvik::plugin::glenth::GlenthTG;
using velmar::sorvik::plugin::synth::SynthParameterTables;
using glenth_test::Files;

constexpr double kRate = 44100.0;
constexpr int kPcmRow = 97;

// The default program, whole level and volume, a linear level curve, `source` selected.
std::unique_ptr<GlenthTG> makeTG(const Files& files, int source = 0) {
    auto tg = std::make_unique<GlenthTG>(files.paths);
    const int count = std::max(1, tg->GetMultiSoundCount());
    for (int i = 0; i < GlenthTG::kProgParams; ++i) {
        const auto row = SynthParameterTables::ProgRow(i, count);
        tg->SetProgParameter(i, row.max > row.min ? (row.def - row.min) / (row.max - row.min) : 0.0f, false);
    }
    for (int i = 0; i < GlenthTG::kGlobalParams; ++i) {
        const auto& row = SynthParameterTables::sm_amGlobalParamDesc[i];
        tg->SetGlobalParameter(i, row.max > row.min ? (row.def - row.min) / (row.max - row.min) : 0.0f, false);
    }
    tg->SetProgParameter(94, 1.0f, false);  // "Output Volume"
    tg->SetProgParameter(3, 1.0f, false);   // "VCO 1 Level"
    tg->SetProgParameter(103, 0.5f, false); // "VCO Level Curve" linear
    tg->SetProgParameter(kPcmRow, count > 1 ? float(source) / float(count - 1) : 0.0f, false);
    tg->Resume();
    float scratch[2][16];
    float* outs[2] = {scratch[0], scratch[1]};
    tg->ProcessReplacing(nullptr, outs, 16);
    return tg;
}

std::vector<float> render(GlenthTG& tg, int frames) {
    std::vector<float> left(static_cast<size_t>(frames));
    std::vector<float> right(static_cast<size_t>(frames));
    for (int at = 0; at < frames; at += 256) {
        const int n = std::min(256, frames - at);
        float* outs[2] = {left.data() + at, right.data() + at};
        tg.ProcessReplacing(nullptr, outs, n);
    }
    return left;
}

// Frequency from the upward zero crossings of x[from, to), interpolated between samples.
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

double peak(const std::vector<float>& x, size_t from, size_t to) {
    float p = 0.0f;
    for (size_t i = from; i < to; ++i)
        p = std::max(p, std::fabs(x[i]));
    return p;
}

TEST(GlenthTGTest, PlaysItsMultisoundsAtTheirPitches) {
    const Files files;
    // "Sine": 441 Hz recorded up to key 71, 1764 Hz above, each zone's root and fine tune
    // saying so; every key sounds at its equal-tempered pitch from A = 440 Hz.
    const struct {
        const char* what;
        int note;
        int transpose;
        int semitone;
        double hz;
    } cases[] = {
        {"low zone", 69, 0, 0, 440.0},
        {"low zone an octave down", 57, 0, 0, 220.0},
        {"high zone", 93, 0, 0, 1760.0},
        {"transpose chooses the zone", 69, 12, 0, 880.0},
        {"semitone adds to the key", 69, 0, -12, 220.0},
        {"key 127 plays as 120", 127, 0, 0, 440.0 * std::exp2(51.0 / 12.0)},
    };
    for (const auto& c : cases) {
        auto tg = makeTG(files, 0);
        tg->SetProgParameter(18, float(c.transpose + 24) / 48.0f, false);
        tg->SetProgParameter(2, float(c.semitone + 24) / 48.0f, false);
        tg->MidiEvents(0x90, uint8_t(c.note), 127, 0);
        const std::vector<float> out = render(*tg, 8820);
        EXPECT_NEAR(frequency(out, 2000, 8820), c.hz, c.hz * 0.002) << c.what;
        EXPECT_GT(peak(out, 2000, 8820), 0.01) << c.what;
    }
}

TEST(GlenthTGTest, SelectionIsClampedToTheMultisoundsThereAre) {
    const Files files(3);
    auto tg = makeTG(files, 0);
    ASSERT_EQ(tg->GetMultiSoundCount(), 5);
    const struct {
        float value;
        int source;
    } cases[] = {{0.0f, 0}, {0.25f, 1}, {1.0f, 4}, {7.0f, 4}, {-3.0f, 0}};
    for (const auto& c : cases) {
        tg->SetProgParameter(kPcmRow, c.value, false);
        EXPECT_EQ(tg->CurrentSource(), c.source) << c.value;
        EXPECT_EQ(tg->ProgParam(kPcmRow).intValue, c.source) << c.value;
    }
    tg->LoadMultiSound(99, 0);
    EXPECT_EQ(tg->CurrentSource(), 4);

    // The extra sines: 100, 110, 120 Hz x 10 at their roots (4410-frame loops).
    tg->SetProgParameter(kPcmRow, 1.0f, false);
    tg->MidiEvents(0x90, 60, 127, 0);
    const std::vector<float> out = render(*tg, 8820);
    const auto* sounds = tg->Sounds();
    ASSERT_NE(sounds, nullptr);
    const double root = sounds->Buffer(4)->records[0].rootKey + sounds->Buffer(4)->records[0].rootFine / 256.0;
    EXPECT_NEAR(frequency(out, 2000, 8820), 1200.0 * std::exp2((60.0 - root) / 12.0), 2.0);
}

TEST(GlenthTGTest, PcmChangesStopTheSoundAndOnlyTheFirstSelectsWhatIsHeard) {
    const Files files(1);
    auto tg = makeTG(files, 0);
    tg->MidiEvents(0x90, 69, 127, 0);
    const std::vector<float> before = render(*tg, 4410);
    ASSERT_GT(peak(before, 2000, 4410), 0.01);

    tg->SetProgParameter(98, 1.0f, false); // "VCO 2 PCM": all sound stops
    const std::vector<float> cut = render(*tg, 2205);
    EXPECT_LT(peak(cut, 1000, 2205), 1e-6);
    EXPECT_EQ(tg->CurrentSource(), 0);
    tg->MidiEvents(0x90, 69, 127, 0);
    EXPECT_NEAR(frequency(render(*tg, 8820), 2000, 8820), 440.0, 1.0);

    tg->SetProgParameter(kPcmRow, 0.5f, false); // "VCO 1 PCM" to "Click": a one-shot
    EXPECT_LT(peak(render(*tg, 2205), 1000, 2205), 1e-6);
    tg->MidiEvents(0x90, 60, 127, 0);
    const std::vector<float> click = render(*tg, 4410);
    // The one-shot holds its last sample (0) after its 300 loud frames.
    EXPECT_GT(peak(click, 0, 400), 0.05);
    EXPECT_LT(peak(click, 1000, 4410), 1e-6);
}

TEST(GlenthTGTest, KeepsTheSkeletonsThreeArpeggiatorRangesAndHasNoSoundWithoutFiles) {
    const Files files;
    auto tg = makeTG(files);
    EXPECT_EQ(tg->getArpeggiatorRange(0.0f), 1.0f);
    EXPECT_EQ(tg->getArpeggiatorRange(0.5f), 2.0f);
    EXPECT_EQ(tg->getArpeggiatorRange(1.0f), 6.0f);

    glenth_test::MultiSoundPaths none;
    GlenthTG silent(none);
    EXPECT_EQ(silent.GetMultiSoundCount(), 0);
    silent.SetProgParameter(kPcmRow, 1.0f, false);
    silent.SetProgParameter(94, 1.0f, false);
    silent.Resume();
    silent.MidiEvents(0x90, 60, 127, 0);
    EXPECT_EQ(peak(render(silent, 4410), 0, 4410), 0.0);
}

} // namespace
