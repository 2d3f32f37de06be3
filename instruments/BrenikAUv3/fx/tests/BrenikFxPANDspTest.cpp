#include "fx/BrenikFxPANDsp.h"
#include "BrenikFxTestDsp.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace brenikfxtest;

TEST(BrenikFxPANDspTest, LfoRatesAndQuadraturePhase) {
    auto fx = Make<BrenikFx034Dsp>();
    auto quad = Make<BrenikFx035Dsp>();
    EXPECT_EQ(fx->State().rightOffset, 0);
    EXPECT_EQ(quad->State().rightOffset, 32); // a quarter of the 128-step wave ahead
    for (const auto& [rate, increment] : {std::pair{1, 1}, std::pair{100, 1007}}) {
        SetStep(*fx, 21, rate);
        const uint32_t before = fx->State().phase;
        Settle(*fx, 1000);
        EXPECT_EQ(fx->State().phase - before, uint32_t(1000 * increment));
    }
    EXPECT_EQ(Display(*fx, 20, 1), "DRY");
    EXPECT_EQ(Display(*fx, 20, 11), "WET");
    EXPECT_EQ(Name(*fx, 12), "Depth Src");
}

// Dry/Wet Mix 1 leaves the equalised input without cross-fading; 11 sways each channel
// toward the other.
TEST(BrenikFxPANDspTest, CrossFadesTowardTheOtherChannel) {
    const auto leak = [](BrenikFxDsp& fx, int mix) {
        SetStep(fx, 20, mix);
        SetStep(fx, 21, 60);
        Settle(fx);
        float most = 0.0f;
        long n = 0;
        for (int b = 0; b < 40; ++b) {
            std::vector<float> l(1024, 0.0f), r(1024);
            for (size_t i = 0; i < r.size(); ++i)
                r[i] = 0.5f * std::sin(0.05f * float(n + long(i)));
            Render(fx, l, r);
            for (size_t i = 0; i < l.size(); ++i, ++n)
                most = std::max(most, std::fabs(l[i]));
        }
        return most;
    };
    auto fx = Make<BrenikFx034Dsp>();
    EXPECT_LT(leak(*fx, 1), 1e-4f);
    EXPECT_GT(leak(*fx, 11), 0.4f); // near the LFO peak the left carries the right signal
}
