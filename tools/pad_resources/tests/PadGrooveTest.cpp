// The drum groove pad kits keep their headroom on: a pattern a drummer plays over the
// General MIDI drum keys, never more pads at once than four limbs strike, with a flam and
// a roll, and note offs that never cut a restruck pad.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "PadGroove.h"

namespace {

using namespace velmar::sorvik::tools::pad;

TEST(PadGroove, PlaysEveryDrumKeyAtMostFourAtOnceUpToFullVelocity) {
    const std::vector<GrooveHit> groove = drumGroove();
    std::set<int> keys;
    std::map<long, int> together; // hits per start, in milliseconds
    int loudest = 0;
    for (size_t i = 0; i < groove.size(); ++i) {
        const GrooveHit& hit = groove[i];
        if (i > 0) {
            EXPECT_GE(hit.seconds, groove[i - 1].seconds);
        }
        EXPECT_GE(hit.velocity, 1);
        EXPECT_LE(hit.velocity, 127);
        EXPECT_LT(hit.seconds, kGrooveSeconds);
        keys.insert(hit.key);
        ++together[std::lround(hit.seconds * 1000.0)];
        loudest = std::max(loudest, hit.velocity);
    }
    EXPECT_EQ(keys.size(), 16u);
    EXPECT_EQ(*keys.begin(), 36);
    EXPECT_EQ(*keys.rbegin(), 51);
    EXPECT_EQ(loudest, 127);
    int most = 0;
    for (const auto& [at, count] : together)
        most = std::max(most, count);
    EXPECT_EQ(most, 4);
}

TEST(PadGroove, HasAFlamAndARollAndNoNoteOffCutsTheNextStrike) {
    const std::vector<GrooveHit> groove = drumGroove();
    int flams = 0, rollStrokes = 0;
    std::map<int, double> lastStrike;
    for (const GrooveHit& hit : groove) {
        EXPECT_GT(hit.hold, 0.0);
        const auto last = lastStrike.find(hit.key);
        if (last != lastStrike.end()) {
            const double gap = hit.seconds - last->second;
            flams += gap > 0.0 && gap < 0.03;
            rollStrokes += gap >= 0.03 && gap <= 0.07;
        }
        lastStrike[hit.key] = hit.seconds;
    }
    EXPECT_GE(flams, 1);
    EXPECT_GE(rollStrokes, 8);
    for (size_t i = 0; i < groove.size(); ++i)
        for (size_t j = i + 1; j < groove.size(); ++j)
            if (groove[j].key == groove[i].key) {
                EXPECT_LE(groove[i].seconds + groove[i].hold, groove[j].seconds + 1e-9);
                break;
            }
}

} // namespace
