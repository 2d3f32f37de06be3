#include "BrenikFxTestRack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Types whose delay lines, reverbs or rotor ring on after the input stops. The others may
// stop at once: the enhancer, drive, stereo modulation, equalizer, compressor and small
// vocoders have no memory to ring from.
bool rings(int type) {
    return (type >= 1 && type <= 27) || (type >= 31 && type <= 33) || (type >= 37 && type <= 48) ||
           type >= 54;
}

// The clipper of the drive and Delay/Distortion types answers silence with a small constant
// (about -0.0000381 of its level, near -88 dB): silence from these types is near, not
// exactly, zero.
float silenceLimit(int type) {
    return type == 29 || type == 30 || type == 43 || type == 44 ? 1e-5f : 0.0f;
}

bool playsAsNoEffect(int type, int slot) {
    tagBrenikFxDspRam* ram = BrenikFxDsp::AllocDspRam();
    BrenikFxDsp* fx = CreateBrenikFxDsp(type, slot, ram, 16);
    const bool none = typeid(*fx) == typeid(BrenikFx000Dsp);
    delete fx;
    BrenikFxDsp::FreeDspRam(ram);
    return none;
}

// Every type but "No Effect" itself.
const std::vector<int>& testedTypes() {
    static const std::vector<int> types = [] {
        std::vector<int> all;
        for (int type = 1; type < BrenikFx::kNumTypes; ++type)
            all.push_back(type);
        return all;
    }();
    return types;
}

int nextTestedType(int type) {
    const std::vector<int>& types = testedTypes();
    const auto it = std::find(types.begin(), types.end(), type);
    return it == types.end() || it + 1 == types.end() ? types.front() : *(it + 1);
}

float typesNoise(uint32_t& seed) {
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

// The input channels that feed the slot.
bool feeds(const Case& c, int channel) {
    return c.routing == 1 ? channel < 2 || c.slot == 1 : channel / 2 == c.slot;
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
    // The vocoders take modulator and carrier from the two raw buses that carry the input.
    if (c.type >= 50 && c.slot == 1 && c.routing == 0) {
        rack.fx->SetParameter(c.slot, 20, 2, 0);
        rack.fx->SetParameter(c.slot, 22, 3, 0);
    }
}

} // namespace

// Every type is its own algorithm; only the vocoder-delay types 54 and 55, which run in
// FX1 alone, are "No Effect" in FX2.
TEST(BrenikFxTypesTest, NoTypePlaysAsNoEffectButTheVocoderDelaysInSlot1) {
    for (int type = 1; type < BrenikFx::kNumTypes; ++type) {
        EXPECT_FALSE(playsAsNoEffect(type, 0)) << type;
        EXPECT_EQ(playsAsNoEffect(type, 1), type >= 54) << type;
    }
}

TEST(BrenikFxTypesTest, EveryTypeInBothSlotsAndRoutingsChangesTheSoundStaysBoundedAndFallsSilent) {
    for (int type : testedTypes())
        for (int slot : {0, 1})
            for (int routing : {0, 1}) {
                const Case c{type, slot, routing};
                SCOPED_TRACE(caseName(c));
                BrenikFxTestRack rack, dry;
                prepare(rack, c);
                prepare(dry, Case{0, slot, routing});
                const bool none = slot == 1 && type >= 54;
                uint32_t seed = 7, drySeed = 7;
                float tail = 0.0f, end = 0.0f;
                // 0.44 s of loud noise on the slot's inputs, then five seconds of silence.
                // Reverbs at their shortest decay, so that the tail is over within five seconds.
                if (c.type <= 9)
                    rack.fx->SetParameter(c.slot, 21, 0, 0);
                if (c.type == 39 || c.type == 40)
                    rack.fx->SetParameter(c.slot, 25, 0, 0);
                // The sound against "No Effect" in the same place, frame by frame.
                std::vector<float> reference;
                dry.Run(
                    600, [&](int ch, long) { return feeds(c, ch) ? 0.9f * typesNoise(drySeed) : 0.0f; },
                    [&](long, const float* o) { reference.insert(reference.end(), o, o + 4); });
                double difference = 0.0, level = 0.0;
                rack.Run(
                    600, [&](int ch, long) { return feeds(c, ch) ? 0.9f * typesNoise(seed) : 0.0f; },
                    [&](long f, const float* o) {
                        for (int i = 0; i < 4; ++i) {
                            ASSERT_FALSE(std::isnan(o[i]));
                            ASSERT_LE(std::fabs(o[i]), 1.0f);
                            const float r = reference[size_t(4 * (f - 200 * 32) + i)];
                            difference += double(o[i] - r) * double(o[i] - r);
                            level += double(r) * double(r);
                        }
                    });
                if (none)
                    EXPECT_EQ(difference, 0.0);
                else
                    EXPECT_GT(difference, 0.01 * level); // the type is heard
                const long stop = rack.frame;
                // The multi-tap delays and the flanger into delay repeat 400 ms echoes at
                // half their level or more: their tails take twice as long to fall away.
                const int silence = (c.type >= 18 && c.type <= 20) || c.type == 38 ? 14000 : 7000;
                rack.Run(silence, {}, [&](long f, const float* o) {
                    for (int i = 0; i < 4; ++i) {
                        ASSERT_FALSE(std::isnan(o[i]));
                        ASSERT_LE(std::fabs(o[i]), 1.0f);
                        if (f < stop + 4410)
                            tail = std::max(tail, std::fabs(o[i]));
                        if (f >= stop + (silence - 200L) * 32)
                            end = std::max(end, std::fabs(o[i]));
                    }
                });
                if (rings(c.type) && !none) {
                    EXPECT_GT(tail, 1e-3f); // the effect rings on after the input stops
                }
                EXPECT_LT(end, 1e-4f); // and dies away
            }
}

TEST(BrenikFxTypesTest, TypeChangesStartCleanWithoutClicksOrStaleAudio) {
    for (int type : testedTypes())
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
                const int next = nextTestedType(type);
                BrenikFxDsp* old = rack.fx->CurrentFx(slot);
                rack.fx->setParameter(slot, BrenikFxTestRack::Master(slot, next));
                int blocks = 0;
                while (rack.fx->CurrentFx(slot) == old && blocks < 200) {
                    rack.Run(1, sine, steps(during));
                    ++blocks;
                }
                ASSERT_LT(blocks, 200);
                // While the slot fades its input and its effect, some of the dry sine comes
                // through, so a quiet type may step as fast as the sine itself, never faster.
                const float sineStep = 0.5f * 2.0f * 3.14159265f * 110.0f / 44100.0f;
                EXPECT_LE(during, std::max(before, sineStep) * 1.5f + 1e-3f);
                // The new type starts from silence: silent input gives silence.
                const float limit = silenceLimit(next);
                rack.Run(100, {}, [&](long, const float* o) {
                    for (int i = 0; i < 4; ++i)
                        ASSERT_LE(std::fabs(o[i]), limit);
                });
            }
}
