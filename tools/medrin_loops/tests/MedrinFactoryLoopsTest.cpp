/*
 * Checks the generated factory loops in two passes: their names and categories, then their encoded
 * form after a round trip through the container decoder. Both passes walk the shared list from
 * factoryLoops, so a new recipe is covered without changes here.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include "MedrinFactoryLoops.h"
#include "rex/LoopContainer.h"

using medrin_loops::FactoryLoop;

TEST(MedrinFactoryLoops, EveryCategoryHasLoopsNamedByItsCode) {
    std::map<std::string, int> perCategory;
    std::set<std::string> files;
    for (const FactoryLoop& loop : medrin_loops::factoryLoops()) {
        SCOPED_TRACE(loop.file);
        // "<code>_<digit> <Name> <bpm>.rx2"
        ASSERT_GT(loop.file.size(), 6u);
        EXPECT_EQ(loop.file.substr(0, 3), loop.category);
        EXPECT_EQ(loop.file[3], '_');
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(loop.file[4])));
        EXPECT_EQ(loop.file[5], ' ');
        const std::string tail = " " + std::to_string(std::lround(loop.cut.bpm)) + ".rx2";
        EXPECT_TRUE(loop.file.ends_with(tail));
        // insert reports false for a name already seen, so two loops that would overwrite each
        // other's file fail.
        EXPECT_TRUE(files.insert(loop.file).second);
        ++perCategory[loop.category];
    }
    // Looking up a missing category yields 0, so it fails the check instead of being skipped.
    for (const char* code : {"brk", "drm", "top", "prc", "syn", "key", "bas", "mus", "vox"})
        EXPECT_GE(perCategory[code], 3) << code;
}

TEST(MedrinFactoryLoops, LoopsDecodeWithTheirCutsTempiAndMetres) {
    std::set<int> metres, depths;
    double slowest = 1e9, fastest = 0;
    for (const FactoryLoop& loop : medrin_loops::factoryLoops()) {
        SCOPED_TRACE(loop.file);
        const std::vector<uint8_t> bytes = medrin_loops::encode(loop);
        std::string error;
        const auto decoded = rex::LoopContainer::decode(bytes.data(), bytes.size(), error);
        ASSERT_TRUE(decoded) << error;
        const int slices = int(decoded->slices.size());
        // 32 is two bars of 4/4 with a hit on every sixteenth; a longer dense pattern would break
        // the upper limit.
        EXPECT_GE(slices, 8);
        EXPECT_LE(slices, 32);
        // Slices start where the generated notes start, on the sixteenth grid.
        for (size_t s = 0; s < decoded->slices.size(); ++s)
            EXPECT_EQ(decoded->slices[s].ppqPosition % 3840, 0);
        float peak = 0, sum = 0;
        for (float v : loop.audio) {
            peak = std::max(peak, std::fabs(v));
            sum += v;
        }
        // render scales the peak to 0.89, which lies between these bounds.
        EXPECT_GT(peak, 0.5f);
        EXPECT_LT(peak, 1.0f);
        EXPECT_LT(std::fabs(sum / float(loop.audio.size())), 0.01f);
        // Packs the metre into one number: 6/8 becomes 68.
        metres.insert(loop.cut.timeSignNumerator * 10 + loop.cut.timeSignDenominator);
        depths.insert(loop.cut.bitDepth);
        slowest = std::min(slowest, loop.cut.bpm);
        fastest = std::max(fastest, loop.cut.bpm);
    }
    EXPECT_EQ(metres, (std::set<int>{44, 34, 68}));
    EXPECT_EQ(depths, (std::set<int>{16, 24}));
    EXPECT_GE(slowest, 70);
    EXPECT_LE(fastest, 174);
}
