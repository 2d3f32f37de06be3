#include "plugin/PitchTable.h"

#include <gtest/gtest.h>

#include <limits>

using velmar::sorvik::plugin::components::PitchTable;

namespace {

struct PitchCase {
    float semitones;
    int expected;
};

TEST(PitchTableTest, CalculateMatchesStoredTables) {
    const PitchCase cases[] = {
        {0.0f, 8192},       // unity
        {12.0f, 16384},     // an octave up
        {-12.0f, 4096},     // an octave down
        {0.5f, 8430},       // positive fraction
        {-0.5f, 7960},      // negative fraction, arithmetic shift
        {-100.0f, 50},      // below the table: first entry
        {200.0f, 12568710}, // above the table: last entry
        {90.5f, 1525992},
        // Products that do not fit in 32 bits.
        {100.75f, 2758601},
        {127.99f, 13304007},
        // Fraction entries stored one closer to zero than the exact value.
        {-9.884313583374023f, 4629},
        {-64.8803939819336f, 193},
        {-21.798038482666016f, 2326},
        {-41.74313735961914f, 735},
        {-44.63333511352539f, 622},
        {-41.57843017578125f, 742},
        {-41.507843017578125f, 745},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PitchTable::Calculate(c.semitones), c.expected) << "semitones " << c.semitones;
}

TEST(PitchTableTest, OutOfRangeInputSaturates) {
    EXPECT_EQ(PitchTable::Calculate(1.0e30f), 12568710);
    EXPECT_EQ(PitchTable::Calculate(-1.0e30f), 50);
    EXPECT_EQ(PitchTable::Calculate(std::numeric_limits<float>::quiet_NaN()), 8192);
}

} // namespace
