// The program rows' normalised steps and flag bytes, row by row.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "synth/SynthParameterTables.h"

namespace {

using velmar::sorvik::plugin::synth::PARAM_DESC;
using velmar::sorvik::plugin::synth::SynthParameterTables;

// The step each row must carry, by what the row is.
float expectedStep(int row) {
    // The checks run from the most specific to the most general and the first match wins, so a new
    // rule must stand above any broader one that would also match its row.
    const PARAM_DESC& d = SynthParameterTables::sm_amProgParamDesc[row];
    const std::string name = d.name;
    const std::set<int> unstepped = {101, 102, 103, 104, 108};
    if (unstepped.count(row))
        return 0.0f;
    if (name == "Master VCO Tune" || name == "VCO 2 Tune" || name == "VCO 3 Tune" || name == "VCO 4 Tune")
        return 0.005f;
    if (name.find("Semitone") != std::string::npos || name == "Transpose")
        return 1.0f / 48.0f;
    if (row >= 80 && row <= 87)
        return 0.0005f;
    if (name == "Bend Range")
        return 1.0f / 240.0f;
    if (name == "Total Voices")
        return 1.0f / 127.0f;
    if (name == "Unison Voices")
        return 1.0f / 15.0f;
    if (name == "Panpot" || name == "Master Panpot" || (row >= 97 && row <= 100))
        return 0.01f;
    if (name == "VCO Mod Type" || name == "Arp Range")
        return 0.5f;
    // N texts have N - 1 gaps between them, so three texts give 0.5. Listed rows caught by a name
    // or index above never get here.
    if (d.texts != nullptr)
        return 1.0f / float(d.count - 1);
    return 0.001f; // the continuous rows of 0..10, -5..5 and -2..2
}

TEST(SynthParameterTables, ProgramRowsCarryTheirStepsAndFlags) {
    for (int row = 0; row < SynthParameterTables::kProgParamCount; ++row) {
        const PARAM_DESC& d = SynthParameterTables::sm_amProgParamDesc[row];
        SCOPED_TRACE(testing::Message() << row << " " << d.name);
        EXPECT_FLOAT_EQ(d.step, expectedStep(row));
        // Rows that fell through to the default step must span 10 or 4. A new row with another
        // range fails here instead of quietly passing with 0.001.
        if (d.texts == nullptr && expectedStep(row) == 0.001f) {
            const float range = d.max - d.min;
            EXPECT_TRUE(range == 10.0f || range == 4.0f) << range;
        }
        // Row 57 is the one row with all three flags off. From row 93 on only flag2 is off.
        const bool autoDamp = row == 57;
        EXPECT_EQ(d.automatable, autoDamp ? 0 : 1);
        EXPECT_EQ(d.flag2, autoDamp || row >= 93 ? 0 : 1);
        EXPECT_EQ(d.compare, autoDamp ? 0 : 1);
    }
}

} // namespace
