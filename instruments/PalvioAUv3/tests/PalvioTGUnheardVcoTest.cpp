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

// Rows: VCO k waveform 1 + 4k (0..4, PCM 4), level 3 + 4k; VCO modulation on 36, type 37
// (X-mod, sync & X-mod, sync, VPM), X-mod intensity 39; portamento 16.
struct VcoCase {
    const char* name;
    Edits before; // the program, on top of VCO 1 saw and VCOs 2-4 at level 0
    Edits edit;   // applied mid-note
};

std::vector<float> play(PalvioTG& tg, const VcoCase& c, bool skip, int vectorType) {
    tg.SetSkipUnheardVcos(skip);
    tg.SetVectorType(vectorType);
    programDefaults(tg, 1, 0, 0.8f);
    tg.SetProgParameter(16, 0.4f, false); // a glide still under way at the edit
    for (int row = 97; row <= 100; ++row)    // every VCO's multisound: "Saw"
        tg.SetProgParameter(row, 1.0f / float(tg.GetMultiSoundCount() - 1), false);
    for (const auto& [row, value] : c.before)
        tg.SetProgParameter(row, value, false);
    std::vector<float> out;
    float left[300], right[300];
    float* outs[2] = {left, right};
    // Odd block lengths so that edits land between control updates.
    auto run = [&](int blocks) {
        for (int b = 0; b < blocks; ++b) {
            tg.ProcessReplacing(nullptr, outs, 300);
            out.insert(out.end(), left, left + 300);
            out.insert(out.end(), right, right + 300);
        }
    };
    run(1);
    tg.NoteOn(48, 100);
    tg.NoteOn(55, 90);
    run(20);
    tg.NoteOn(67, 110); // glides up from 55
    run(7);
    for (const auto& [row, value] : c.edit)
        tg.SetProgParameter(row, value, false);
    run(40);
    return out;
}

} // namespace

// An oscillator that is neither heard nor modulating anything skips part of its control
// work; bringing it in mid-note must sound exactly as if it had been computed throughout.
TEST(PalvioTGUnheardVco, BringingAnOscillatorInMatchesTheFullComputation) {
    TempDir folder;
    ASSERT_TRUE(bundleGeneratedMultisounds(folder.path()));

    const float pcm = 1.0f, saw = 0.25f, pw = 0.75f, on = 1.0f;
    const VcoCase cases[] = {
        {"level up", {}, {{11, 0.8f}}},
        {"pulse at level 0 turned up", {{9, pw}}, {{11, 0.6f}}},
        {"waveform to PCM", {{9, saw}, {11, 0.8f}}, {{9, pcm}}},
        {"PCM at level 0 turned up", {{9, pcm}}, {{11, 0.7f}}},
        // A held PCM pitch keeps its steps: a new multisound (other zones and roots) or a
        // retune must make them again.
        {"heard PCM given another multisound", {{1, pcm}}, {{97, 0.0f}}},
        {"heard PCM retuned", {{1, pcm}}, {{2, 0.6f}}},
        {"becomes an X-mod source", {{3, 0.0f}, {7, 0.8f}, {39, 0.7f}}, {{36, on}, {37, 0.0f}}},
        {"becomes a sync source", {{3, 0.0f}, {7, 0.8f}}, {{36, on}, {37, 2.0f / 3.0f}}},
        {"sync & X-mod, master PCM", {{1, pcm}, {3, 0.0f}, {7, 0.8f}, {39, 0.5f}}, {{36, on}, {37, 1.0f / 3.0f}}},
        {"VPM modulator turned up", {{36, on}, {37, 1.0f}}, {{7, 0.6f}}},
    };
    const int native = velmar::ostin::core::math::vector_type();
    for (const VcoCase& c : cases) {
        for (int vectorType : {0, native}) {
            SCOPED_TRACE(testing::Message() << c.name << ", vector type " << vectorType);
            PalvioTG skipping, full, unedited;
            const std::vector<float> a = play(skipping, c, true, vectorType);
            const std::vector<float> b = play(full, c, false, vectorType);
            ASSERT_EQ(a.size(), b.size());
            const size_t first = firstDifference(a, b);
            EXPECT_EQ(first, a.size()) << "first differing sample " << first;
            // The edit is heard: the case tests something.
            const std::vector<float> u = play(unedited, VcoCase{c.name, c.before, {}}, true, vectorType);
            EXPECT_NE(a, u);
            expectSoundingAndFinite(a);
        }
    }
}
