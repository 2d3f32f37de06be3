/*
 * Checks macro curves and the draw-buffer history against exact values. For a macro, entries are
 * first registered under a source, process then takes that source's control value, and getValue
 * returns the chosen entry's curve result times its last argument. The buffer tests copy ramps in
 * and read them back by lane and age, where age 0 is the block still being filled and higher ages
 * are older blocks of 512 samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/BrenikBufferManager.h"
#include "engine/BrenikMacro.h"

TEST(BrenikMacro, CurvesLimitToTheirRanges) {
    // The expected values follow these rules: type 0 adds x to a and holds the sum between a and b
    // (0.2 + 0.9 gives 1.0, not 1.1), type 1 subtracts x from a with b as the floor (1 - 2 gives
    // 0), type 2 is a + b * x, type 3 with a = 1 and b = 0 is (1 - x) squared, and type 7 passes x
    // through.
    struct Case {
        int type;
        float a, b, x, expected;
    } cases[] = {
        {1, 1.0f, 0.0f, 0.25f, 0.75f}, {1, 1.0f, 0.0f, 2.0f, 0.0f},  {3, 1.0f, 0.0f, 0.0f, 1.0f},
        {3, 1.0f, 0.0f, 1.0f, 0.0f},   {3, 1.0f, 0.0f, 0.5f, 0.25f}, {0, 0.2f, 1.0f, 0.5f, 0.7f},
        {0, 0.2f, 1.0f, 0.9f, 1.0f},   {0, 0.2f, 1.0f, -1.0f, 0.2f}, {2, 0.0f, 0.5f, 0.5f, 0.25f},
        {2, 0.0f, 0.5f, 1.0f, 0.5f},   {2, 1.0f, 0.0f, 0.5f, 1.0f},  {7, 3.0f, 4.0f, 0.4f, 0.4f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(BrenikMacro::Curve(c.type, c.a, c.b, c.x), c.expected) << c.type << " " << c.x;
}

TEST(BrenikMacro, ProcessesOnlyRegisteredSources) {
    BrenikMacro macro;
    macro.process(0.5f, 3); // nothing registered: nothing happens
    EXPECT_EQ(macro.getValue(3, 0, 1.0f), 0.0f);
    BrenikMacro::Entry falling;
    falling.type = 1, falling.a = 1.0f, falling.b = 0.0f;
    BrenikMacro::Entry square;
    square.type = 3, square.a = 1.0f, square.b = 0.0f;
    macro.AddEntry(3, falling);
    macro.AddEntry(3, square);
    macro.process(0.25f, 3);
    // Entries are numbered in the order they were added: entry 0 gives (1 - 0.25) * 2 = 1.5, entry
    // 1 gives 0.75 squared.
    EXPECT_FLOAT_EQ(macro.getValue(3, 0, 2.0f), 1.5f);
    EXPECT_FLOAT_EQ(macro.getValue(3, 1, 1.0f), 0.5625f);
    EXPECT_EQ(macro.getValue(3, -1, 1.0f), 0.0f);
    EXPECT_EQ(macro.getValue(3, 2, 1.0f), 0.0f); // past the source's entries
    EXPECT_EQ(macro.getValue(4, 0, 1.0f), 0.0f);
    macro.process(0.9f, 4); // another source leaves source 3 alone
    EXPECT_FLOAT_EQ(macro.getValue(3, 0, 1.0f), 0.75f);
}

TEST(BrenikBufferManager, SixHundredSamplesLeave512AndThen88) {
    BrenikBufferManager buffers(8); // always 32 lanes
    std::vector<std::vector<float>> lanes(32, std::vector<float>(600));
    std::vector<float*> pointers;
    for (int c = 0; c < 32; ++c) {
        // The value encodes lane and position, so a swapped lane or a shifted sample shows up as a
        // wrong number.
        for (int i = 0; i < 600; ++i) lanes[size_t(c)][size_t(i)] = float(c * 1000 + i);
        pointers.push_back(lanes[size_t(c)].data());
    }
    buffers.CopyAudioDataToDrawBuffer(pointers.data(), 600);
    for (int c : {0, 17, 31}) {
        const float* older = buffers.GetDrawBuffer(c, 1);
        const float* newest = buffers.GetDrawBuffer(c, 0);
        EXPECT_EQ(older[0], float(c * 1000));
        EXPECT_EQ(older[511], float(c * 1000 + 511));
        EXPECT_EQ(newest[0], float(c * 1000 + 512));
        EXPECT_EQ(newest[87], float(c * 1000 + 599));
        EXPECT_EQ(buffers.GetDrawBuffer(c, 2)[0], 0.0f);
    }
    EXPECT_EQ(buffers.GetWritePosition(), 88);
    EXPECT_EQ(buffers.GetDrawBuffer(32, 0), nullptr);
    EXPECT_EQ(buffers.GetDrawBuffer(0, 4), nullptr);
}

TEST(BrenikBufferManager, BlocksOfAnySizeGiveTheSameHistory) {
    std::vector<float> signal(2100);
    for (size_t i = 0; i < signal.size(); ++i) signal[i] = float(i);
    auto run = [&](unsigned block) {
        auto buffers = std::make_unique<BrenikBufferManager>(32);
        for (unsigned done = 0; done < signal.size(); done += block) {
            float* lanes[32];
            for (auto& lane : lanes) lane = signal.data() + done;
            lanes[5] = nullptr; // a missing lane is skipped
            // The last block is shortened so that the copy stays inside the signal: with 511, four
            // full blocks leave 56 samples.
            buffers->CopyAudioDataToDrawBuffer(lanes, std::min<unsigned>(block, unsigned(signal.size()) - done));
        }
        return buffers;
    };
    const auto whole = run(2100);
    for (unsigned block : {1u, 32u, 511u}) {
        const auto cut = run(block);
        for (int g = 0; g < 4; ++g)
            for (int i = 0; i < 512; ++i) ASSERT_EQ(cut->GetDrawBuffer(0, g)[i], whole->GetDrawBuffer(0, g)[i]);
    }
    // Four shifts: the first 512 samples were dropped.
    EXPECT_EQ(whole->GetDrawBuffer(0, 3)[0], 512.0f);
    // 2100 is 4 * 512 + 52, so age 0 starts at sample 2048 and ends at index 51, and age 2 starts
    // 1024 samples earlier.
    EXPECT_EQ(whole->GetDrawBuffer(0, 2)[0], 1024.0f);
    EXPECT_EQ(whole->GetDrawBuffer(0, 0)[51], 2099.0f);
    EXPECT_EQ(whole->GetDrawBuffer(5, 0)[0], 0.0f);
}
