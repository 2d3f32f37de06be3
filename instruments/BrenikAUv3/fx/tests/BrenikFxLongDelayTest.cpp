// Every delay time an effect type offers is heard at that time: at the top of each type's
// range the first echo of an impulse comes no earlier than the delay, with nothing wrapped
// around a line too short for it.
#include "BrenikFxTestDsp.h"
#include "fx/BrenikFx024Dsp.h"
#include "fx/BrenikFx045Dsp.h"
#include "fx/BrenikFx046Dsp.h"
#include "fx/BrenikFx047Dsp.h"
#include "fx/BrenikFxDLYDsp.h"
#include "fx/BrenikFxDSTDLYDsp.h"
#include "fx/BrenikFxFIXDLY1Dsp.h"
#include "fx/BrenikFxMODDLYDsp.h"
#include "fx/BrenikFxMTDDsp.h"
#include "fx/BrenikFxREVDsp.h"
#include "fx/BrenikFxRVBDLYDsp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Maker = std::function<std::unique_ptr<BrenikFxDsp>()>;

template <class T> Maker maker() {
    return [] { return std::unique_ptr<BrenikFxDsp>(brenikfxtest::Make<T>()); };
}

struct Case {
    int type;
    Maker make;
    std::vector<int> times;                 // the delay-time parameters, each set to its top
    std::vector<std::pair<int, int>> steps; // other settings (index, step)
};

TEST(BrenikFxLongDelay, EveryTypeEchoesAtTheTopOfItsDelayRange) {
    const Case cases[] = {
        {1, maker<BrenikFx001Dsp>(), {20}, {}},
        {2, maker<BrenikFx002Dsp>(), {20}, {}},
        {15, maker<BrenikFx015Dsp>(), {23}, {{25, 0}}},
        {16, maker<BrenikFx016Dsp>(), {23}, {{25, 0}}},
        {17, maker<BrenikFx017Dsp>(), {23, 24}, {}},
        {18, maker<BrenikFx018Dsp>(), {21, 22}, {}},
        {19, maker<BrenikFx019Dsp>(), {21, 22}, {}},
        {20, maker<BrenikFx020Dsp>(), {21, 22}, {}},
        {21, maker<BrenikFx021Dsp>(), {22, 24}, {}},
        {24, maker<BrenikFx024Dsp>(), {21, 22}, {{24, 0}, {8, 0}, {12, 0}}},
        // The delay section alone, after the chorus or flanger.
        {37, maker<BrenikFx037Dsp>(), {25}, {{24, 100}}},
        {38, maker<BrenikFx038Dsp>(), {25}, {{24, 100}}},
        // The delay beside a muted reverb.
        {39, maker<BrenikFx039Dsp>(), {21}, {{23, 0}}},
        {40, maker<BrenikFx040Dsp>(), {21}, {{23, 0}}},
        {41, maker<BrenikFx041Dsp>(), {22, 24}, {}},
        {42, maker<BrenikFx042Dsp>(), {22, 24}, {}},
        {43, maker<BrenikFx043Dsp>(), {21}, {}},
        {44, maker<BrenikFx044Dsp>(), {21}, {}},
        {45, maker<BrenikFx045Dsp>(), {21}, {}},
        {46, maker<BrenikFx046Dsp>(), {21}, {}},
        {47, maker<BrenikFx047Dsp>(), {20, 21}, {}},
    };
    constexpr int kGuard = 600; // the dry impulse and the filters' own short tails
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::unique_ptr<BrenikFxDsp> fx = c.make();
        for (const auto& [index, step] : c.steps)
            brenikfxtest::SetStep(*fx, index, step);
        int shortest = 1 << 30;
        for (int index : c.times) {
            const int top = fx->QuantizeParameter(index, 1.0f);
            brenikfxtest::SetStep(*fx, index, top);
            shortest = std::min(shortest, int(float(top) * 44.1f));
        }
        ASSERT_GT(shortest, 16384) << "the range reaches past the old line";
        brenikfxtest::Settle(*fx, 4096);
        brenikfxtest::Frames f(shortest + 6000);
        f.in[0][0] = 0.5f;
        f.Replacing(*fx);
        float peak = 0.0f;
        for (int n = kGuard; n < f.frames; ++n)
            peak = std::max({peak, std::fabs(f.Out(0, n)), std::fabs(f.Out(1, n))});
        ASSERT_GT(peak, 1e-3f) << "no echo";
        int first = -1;
        for (int n = kGuard; n < f.frames && first < 0; ++n)
            if (std::max(std::fabs(f.Out(0, n)), std::fabs(f.Out(1, n))) > 0.1f * peak)
                first = n;
        EXPECT_GE(first, shortest - 50) << "the echo of a " << shortest << "-sample delay came early";
    }
}

} // namespace
