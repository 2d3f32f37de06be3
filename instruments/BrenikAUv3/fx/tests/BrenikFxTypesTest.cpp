#include "BrenikFxTestRack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

namespace {

// The types whose families are built; every other type still plays as "No Effect".
constexpr int kBuiltTypes[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                               16, 17, 18, 19, 20, 21, 22, 23, 25, 26, 27, 29, 30, 31, 32,
                               33, 34, 35, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46};

// Types without memory, which stop with their input.
bool ringsOn(int type) {
    return type != 29 && type != 30 && type != 34 && type != 35;
}

// The distortion clipper answers silence with a small constant (about -0.0000381 of its
// level): silence from these types is near, not exactly, zero.
float silenceFloor(int type) {
    return type == 29 || type == 30 || type == 43 || type == 44 ? 1e-5f : 0.0f;
}

int nextBuiltType(int type) {
    const int count = int(std::size(kBuiltTypes));
    for (int i = 0; i < count; ++i)
        if (kBuiltTypes[i] == type)
            return kBuiltTypes[(i + 1) % count];
    return kBuiltTypes[0];
}

float noise(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return float(int32_t(seed)) / 2147483648.0f;
}

struct Case {
    int type, slot, routing;
};

std::string caseName(const Case& c) {
    return "type " + std::to_string(c.type) + " slot " + std::to_string(c.slot) +
           (c.routing ? " series" : " parallel");
}

// The rack with one slot switched to the type and the routing chosen, settled.
void prepare(BrenikFxTestRack& rack, const Case& c) {
    rack.fx->setParameter(2, BrenikFxTestRack::Master(2, c.routing));
    rack.Run(100, {});
    rack.fx->setParameter(c.slot, BrenikFxTestRack::Master(c.slot, c.type));
    rack.Run(100, {});
    ASSERT_EQ(rack.fx->Routing(), c.routing);
    rack.fx->SetParameter(c.slot, 3, 100, 0); // fully wet, so the wet path alone is heard
    rack.fx->SetDModValue(6, 1.0f, 0);        // a key held: the gated reverbs' gate opens
}

// The input channels that feed the slot.
bool feeds(const Case& c, int channel) {
    return c.routing == 1 ? channel < 2 || c.slot == 1 : channel / 2 == c.slot;
}

} // namespace

TEST(BrenikFxTypesTest, EveryBuiltTypeInBothSlotsAndRoutingsIsAudibleBoundedAndFallsSilent) {
    for (int type : kBuiltTypes)
        for (int slot : {0, 1})
            for (int routing : {0, 1}) {
                const Case c{type, slot, routing};
                SCOPED_TRACE(caseName(c));
                BrenikFxTestRack rack;
                prepare(rack, c);
                uint32_t seed = 7;
                float peak = 0.0f, tail = 0.0f, end = 0.0f;
                // 0.44 s of loud noise on the slot's inputs, then five seconds of silence.
                // Reverbs at their shortest decay, so that the tail is over within five seconds.
                if (c.type <= 9)
                    rack.fx->SetParameter(c.slot, 21, 0, 0);
                if (c.type == 39 || c.type == 40)
                    rack.fx->SetParameter(c.slot, 25, 0, 0);
                rack.Run(600, [&](int ch, long) { return feeds(c, ch) ? 0.9f * noise(seed) : 0.0f; });
                const long stop = rack.frame;
                rack.Run(7000, {}, [&](long f, const float* o) {
                    for (int i = 0; i < 4; ++i) {
                        ASSERT_FALSE(std::isnan(o[i]));
                        ASSERT_LE(std::fabs(o[i]), 1.0f);
                        peak = std::max(peak, std::fabs(o[i]));
                        if (f < stop + 4410)
                            tail = std::max(tail, std::fabs(o[i]));
                        if (f >= stop + 6800L * 32)
                            end = std::max(end, std::fabs(o[i]));
                    }
                });
                if (ringsOn(c.type)) {
                    EXPECT_GT(tail, 1e-3f); // the effect rings on after the input stops
                }
                EXPECT_LT(end, 1e-4f); // and dies away
            }
}

TEST(BrenikFxTypesTest, TypeChangesStartCleanWithoutClicksOrStaleAudio) {
    for (int type : kBuiltTypes)
        for (int slot : {0, 1})
            for (int routing : {0, 1}) {
                const Case c{type, slot, routing};
                SCOPED_TRACE(caseName(c));
                BrenikFxTestRack rack;
                prepare(rack, c);
                // A low sine through the type; the largest step between samples before the change.
                const auto sine = [&](int ch, long f) {
                    return feeds(c, ch) ? 0.5f * std::sin(2.0f * 3.14159265f * 110.0f * float(f) / 44100.0f)
                                        : 0.0f;
                };
                float before = 0.0f, during = 0.0f;
                float prev[4] = {};
                const auto steps = [&](float& worst) {
                    return [&](long, const float* o) {
                        for (int i = 0; i < 4; ++i) {
                            worst = std::max(worst, std::fabs(o[i] - prev[i]));
                            prev[i] = o[i];
                        }
                    };
                };
                rack.Run(300, sine, steps(before));
                const int next = nextBuiltType(type);
                BrenikFxDsp* old = rack.fx->CurrentFx(slot);
                rack.fx->setParameter(slot, BrenikFxTestRack::Master(slot, next));
                int blocks = 0;
                while (rack.fx->CurrentFx(slot) == old && blocks < 200) {
                    rack.Run(1, sine, steps(during));
                    ++blocks;
                }
                ASSERT_LT(blocks, 200);
                EXPECT_LE(during, before * 1.5f + 1e-3f);
                // The new type starts from silence: silent input gives exact silence.
                const float floor = silenceFloor(next);
                rack.Run(100, {}, [&](long, const float* o) {
                    for (int i = 0; i < 4; ++i)
                        ASSERT_LE(std::fabs(o[i]), floor);
                });
            }
}
