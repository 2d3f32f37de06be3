// The level measure plays a kit as the host does: the host tempo reaches the engine before
// it renders, so loops that follow the tempo are measured at the tempo the sweep plays.

#include <gtest/gtest.h>

#include <vector>

#include "PadHeadroom.h"
#include "plugin/ProcessDataStructure.h"

namespace {

using namespace velmar::sorvik::tools::pad;

// Sounds only once it has a tempo, as a tempo-synced loop whose speed follows it.
class TempoKit final : public KitEngine {
public:
    std::vector<float> tempi;
    int blocksWithoutTempo = 0;

    int pads() const override { return 2; }
    void setTempo(float bpm) override { tempi.push_back(bpm); }
    void resume() override {}
    void process(velmar::pelk::ProcessDataStructure<float>& data) override {
        if (tempi.empty())
            ++blocksWithoutTempo;
        const float level = tempi.empty() ? 0.0f : 0.1f;
        for (int c = 0; c < 2; ++c)
            for (uint32_t i = 0; i < data.frames; ++i)
                data.outputs[c][i] = level;
    }
};

TEST(PadHeadroom, TheMeasureGivesTheHostTempoBeforeEveryRender) {
    TempoKit kit;
    const KitLevels first = measureKit(kit);
    const KitLevels second = measureKit(kit);
    EXPECT_EQ(kit.blocksWithoutTempo, 0);
    EXPECT_EQ(kit.tempi, (std::vector<float>{kHostTempo, kHostTempo}));
    EXPECT_FLOAT_EQ(kHostTempo, 120.0f);
    EXPECT_NEAR(first.loudnessDb, -20.0f, 0.1f);
    EXPECT_FLOAT_EQ(second.loudnessDb, first.loudnessDb);
}

} // namespace
