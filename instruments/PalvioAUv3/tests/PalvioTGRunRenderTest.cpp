#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "PalvioRenderHelpers.h"
#include "TempDir.h"
#include "plugin/ProcessorFeatures.h"

using namespace velmar::sorvik::plugin;
using namespace palvio_render;

namespace {

using Edits = std::vector<std::pair<int, float>>;

// A program on top of VCO 1 saw and VCO 2 at level 0.7 into a resonant filter of the given
// type, and the notes it plays: the first alone, then `more` notes joining.
struct Case {
    const char* name;
    int filterType;
    Edits program;
    int more = 0;
    Edits edit = {}; // applied mid-note
};

// What a musician does within and between blocks: notes on and off at frames inside
// blocks, bend and wheel moves, a program edit and notes after the release.
std::vector<float> play(const Case& c, bool shortcuts, int vectorType) {
    PalvioTG tg;
    tg.SetRenderInRuns(shortcuts);
    tg.SetSkipControlPasses(shortcuts);
    tg.SetVectorType(vectorType);
    programDefaults(tg, 1, c.filterType, 0.55f);
    tg.SetProgParameter(7, 0.7f, false);
    tg.SetProgParameter(25, 0.6f, false);
    tg.SetTempo(120.0f);
    for (const auto& [row, value] : c.program)
        tg.SetProgParameter(row, value, false);
    std::vector<float> out;
    float left[301], right[301];
    float* outs[2] = {left, right};
    auto run = [&](int blocks, int frames = 301) {
        for (int b = 0; b < blocks; ++b) {
            tg.ProcessReplacing(nullptr, outs, frames);
            out.insert(out.end(), left, left + frames);
            out.insert(out.end(), right, right + frames);
        }
    };
    run(1);
    tg.NoteOn(48, 100);
    run(6);
    for (int n = 0; n < c.more; ++n)
        tg.MidiEvents(0x90, uint8_t(52 + 3 * n), uint8_t(80 + n), 17 + 40 * n);
    tg.MidiEvents(0xE0, 0, 80, 150);
    tg.MidiEvents(0xB0, 1, 90, 200);
    run(8, 257);
    for (const auto& [row, value] : c.edit)
        tg.SetProgParameter(row, value, false);
    run(8, 3);
    run(6);
    tg.MidiEvents(0x80, 48, 0, 77);
    for (int n = 0; n < c.more; ++n)
        tg.MidiEvents(0x80, uint8_t(52 + 3 * n), 0, 120 + n);
    run(20);
    tg.MidiEvents(0x90, 60, 100, 5);
    run(10, 64);
    return out;
}

} // namespace

// Rendering the samples between control updates and events in one run, and passing by
// groups with no control update due, sounds exactly as visiting and rendering every group
// sample by sample, whatever plays: a lone voice through every filter type, voices sharing
// a group and in several groups, PCM and modulated oscillators (PCM ones unheard, then
// raised), the arpeggiator's notes, mono and unison key assignment, a voice fallen silent
// and woken, levels moving mid-note.
TEST(PalvioTGRunRender, ShortcutsMatchTheFullComputation) {
    TempDir folder;
    ASSERT_TRUE(bundleGeneratedMultisounds(folder.path()));
    const float saw = 1.0f / 4.0f, pulse = 3.0f / 4.0f, on = 1.0f;
    const Edits kUnheardPcm = {{1, 1.0f},  {97, 0.2f},  {5, 1.0f},  {98, 0.67f}, {7, 0.0f},
                               {9, 1.0f},  {99, 1.0f},  {13, 1.0f}, {100, 0.0f}};
    const Edits kRaisedPcm = {{7, 0.6f}, {11, 0.5f}, {15, 0.4f}};

    const Case cases[] = {
        {"lone voice, LPF 12", 0, {}},
        {"lone voice, LPF 24", 1, {{13, saw}, {15, 0.5f}}},
        {"lone voice, HPF", 2, {{5, 0.0f}}},
        {"lone voice, BPF", 3, {{5, pulse}}},
        {"lone voice, SR4", 4, {}},
        {"lone voice, VQ40", 5, {{23, 0.4f}}},
        {"three voices in one group", 1, {}, 2},
        {"six voices in two groups", 0, {}, 5},
        // Passes in which every group is passed by are counted as a whole, while notes join
        // and end and some groups sleep.
        {"sixteen voices in four groups", 1, {}, 15},
        {"sixteen voices, sustain 0: groups sleep while others are passed by, then the sustain rises", 1,
         {{32, 0.0f}, {33, 0.1f}, {34, 0.0f}}, 15, {{34, 0.6f}}},
        {"lone voice playing PCM", 1, {{1, 1.0f}, {97, 0.2f}}},
        // Unheard PCM VCOs (a held end, loops long and short) move ahead through each run,
        // until the edit brings them in.
        {"lone voice, PCM VCOs unheard, then raised", 1, kUnheardPcm, 0, kRaisedPcm},
        {"six voices, PCM VCOs unheard, then raised", 1, kUnheardPcm, 5, kRaisedPcm},
        {"lone voice, cross-modulation", 1, {{36, on}, {37, 0.0f}, {39, 0.6f}}},
        {"arpeggiator", 1, {{62, on}, {61, 2.0f / 3.0f}, {52, on}, {53, 1.0f}, {54, 1.0f}}, 2},
        {"sustain 0: falls silent and wakes", 1, {{32, 0.0f}, {33, 0.25f}, {34, 0.0f}}},
        {"levels and cutoff moved mid-note", 1, {{11, 0.0f}}, 0, {{3, 0.2f}, {11, 0.9f}, {24, 0.3f}}},
        {"mono with glide", 1, {{58, 1.0f / 3.0f}, {16, 0.4f}}, 2},
        {"unison of four", 4, {{89, 3.0f / 15.0f}}, 1},
    };
    const int native = velmar::ostin::core::math::vector_type();
    for (const Case& c : cases) {
        for (int vectorType : {0, native}) {
            SCOPED_TRACE(testing::Message() << c.name << ", vector type " << vectorType);
            const std::vector<float> runs = play(c, true, vectorType);
            const std::vector<float> samples = play(c, false, vectorType);
            ASSERT_EQ(runs.size(), samples.size());
            const size_t first = firstDifference(runs, samples);
            EXPECT_EQ(first, runs.size()) << "first differing sample " << first;
            expectSoundingAndFinite(runs);
        }
    }
}
