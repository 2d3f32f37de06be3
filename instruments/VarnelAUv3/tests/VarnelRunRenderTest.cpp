#include "VarnelAUv3/VASmoothPitchTG.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

using namespace velmar::quenrel;

namespace {

using Edits = std::vector<std::pair<int, float>>;

float intValue(int value, int steps, int from = 0) {
    return float(value - from) / float(steps - 1);
}
// A patch's source entry (0..159) and destination (0..35).
float patchSource(int entry) { return intValue(entry, 160); }
float patchDest(int dest) { return intValue(dest, 36); }

// A program on top of VCO 1 saw and VCO 2 pulse at level 0.7 into a resonant low-pass, and
// the notes it plays: the first alone, then `more` notes joining.
struct Case {
    const char* name;
    Edits program;
    int more = 0;
    Edits edit = {}; // applied mid-note
};

// Notes on and off at frames inside blocks of several lengths, bend and wheel moves, a
// program edit mid-note and notes after the release; the dry sum of every frame.
// `kernels`: 0 portable, 1 four lanes, 2 pairs of groups on AVX2.
std::vector<float> play(const Case& c, bool shortcuts, int kernels) {
    VASmoothPitchTG tg;
    tg.SetRenderInRuns(shortcuts);
    tg.SetSkipControlPasses(shortcuts);
    tg.SetControlShortcuts(shortcuts);
    tg.SetVectorKernels(kernels > 0);
    tg.SetAvx2Kernels(kernels > 1);
    for (int i = 0; i < VASmoothPitchTG::kProgParams; ++i)
        tg.SetProgParameter(i, 0.0f, true);
    tg.SetProgParameter(5, intValue(2, 5));
    tg.SetProgParameter(7, 0.7f);
    tg.SetProgParameter(11, 0.0f);
    tg.SetProgParameter(15, 0.0f);
    tg.SetProgParameter(24, 0.55f);
    tg.SetProgParameter(25, 0.6f);
    tg.SetTempo(120.0f);
    for (const auto& [row, value] : c.program)
        tg.SetProgParameter(row, value);
    tg.Resume();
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
    tg.MidiEvents(0x90, 48, 100, 33);
    run(6);
    for (int n = 0; n < c.more; ++n)
        tg.MidiEvents(0x90, uint8_t(52 + 3 * n), uint8_t(80 + n), 17 + 40 * n);
    tg.MidiEvents(0xE0, 0, 80, 150);
    tg.MidiEvents(0xB0, 1, 90, 200);
    run(8, 257);
    for (const auto& [row, value] : c.edit)
        tg.SetProgParameter(row, value);
    run(8, 3);
    run(6);
    tg.MidiEvents(0x80, 48, 0, 77);
    for (int n = 0; n < c.more; ++n)
        tg.MidiEvents(0x80, uint8_t(52 + 3 * n), 0, 120 + n);
    run(30);
    tg.MidiEvents(0x90, 60, 100, 5);
    run(10, 64);
    return out;
}

} // namespace

// Rendering the samples between control updates and events in one run, and passing by
// groups with no control update due, sounds exactly as rendering sample by sample and
// visiting every group every sample, with the paired AVX2, four-lane and portable kernels,
// whatever plays: a lone voice and voices in several groups through every filter type and
// oscillator mode, unison stacks, glide, the arpeggiator's notes, voices stolen from a small
// pool, levels and the cutoff edited mid-note, a sustain of 0. The control update's own
// shortcuts (terms made once per program, a held pitch's increment kept) go with them, so
// mid-note edits and patches to those terms' destinations are compared too.
TEST(VarnelRunRender, ShortcutsMatchSampleBySampleRendering) {
    std::vector<Case> cases = {
        {"lone voice", {}},
        {"six voices", {}, 5},
        {"unison stack", {{89, 1.0f}}, 2},
        {"glide in unison key assign", {{58, intValue(1, 4)}, {16, 0.4f}}, 3},
        {"arpeggiator", {{62, 1.0f}, {50, 0.8f}}, 3},
        {"stolen voices", {{88, intValue(4, 128, 1)}}, 6},
        {"sustain 0", {{34, 0.0f}, {33, 0.2f}}, 2},
        {"mid-note edits", {}, 3, {{7, 0.0f}, {3, 0.3f}, {24, 0.8f}, {11, 0.5f}}},
        {"envelope, speed, glide and noise edits",
         {{16, 0.2f}},
         3,
         {{33, 0.6f}, {29, 0.1f}, {44, 0.9f}, {50, 0.2f}, {16, 0.7f}, {23, 0.4f}, {103, intValue(2, 3)}}},
        {"gate mode", {{107, 1.0f}, {34, 0.3f}}, 2, {{107, 0.0f}}},
        // MG 1 and the VCF EG patched to what the control update otherwise takes from the
        // program alone; mid-note one patch moves to another destination and one is cut.
        {"patched envelope, speed, level and glide",
         {{64, patchSource(70)}, {72, patchDest(27)}, {80, 0.8f},
          {65, patchSource(70)}, {73, patchDest(31)}, {81, 0.3f},
          {66, patchSource(14)}, {74, patchDest(9)}, {82, 0.9f},
          {67, patchSource(70)}, {75, patchDest(12)}, {83, 0.7f},
          {68, patchSource(14)}, {76, patchDest(15)}, {84, 0.6f},
          {69, patchSource(70)}, {77, patchDest(22)}, {85, 0.2f},
          {70, patchSource(88)}, {78, patchDest(30)}, {86, 0.9f}},
         3,
         {{72, patchDest(25)}, {73, patchDest(0)}, {74, patchDest(8)}}},
    };
    for (int type = 1; type < 6; ++type)
        cases.push_back({"filter type", {{101, intValue(type, 6)}}, 4});
    for (int mode = 0; mode < 4; ++mode)
        for (int single = 0; single < 2; ++single)
            cases.push_back(
                {"oscillator mode",
                 {{36, 1.0f}, {37, intValue(mode, 4)}, {38, float(single)}, {39, 0.6f}, {6, 0.4f}},
                 4});
    for (int kernels : {2, 1, 0})
        for (const Case& c : cases) {
            const std::vector<float> runs = play(c, true, kernels);
            const std::vector<float> samples = play(c, false, kernels);
            ASSERT_EQ(runs.size(), samples.size());
            float peak = 0.0f;
            for (size_t i = 0; i < runs.size(); ++i) {
                ASSERT_EQ(std::bit_cast<uint32_t>(runs[i]), std::bit_cast<uint32_t>(samples[i]))
                    << c.name << " kernels " << kernels << " value " << i;
                peak = std::max(peak, std::abs(samples[i]));
            }
            EXPECT_GT(peak, 0.01f) << c.name;
        }
}
