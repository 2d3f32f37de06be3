// Every effect type of the factory inside a real slot: the wet path is heard,
// full scale stays within range, silence returns to digital silence, and a
// switch between any two types crossfades without bringing back audio from
// an earlier use or from the shared delay memory.

#include "Fx32TestSignal.h"

#include "effects32/Q53710FxMultiEffector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using namespace velmar::VstXEffect;

namespace {

constexpr int32_t kTypeCount = 28;
constexpr uint32_t kBlock = 512;
constexpr size_t kCrossfadeFrames = 45;

// Every type number the factory knows, in type order, so the FxType index is the type.
const std::array<int32_t, kTypeCount> kAllTypes = [] {
    std::array<int32_t, kTypeCount> types{};
    for (int32_t i = 0; i < kTypeCount; ++i)
        types[static_cast<size_t>(i)] = i;
    return types;
}();

struct TypeCase {
    int32_t type;
    bool transparent;                                     // the plain base type
    double tailSeconds;                                   // time to silence after full scale, with margin
    std::vector<std::pair<int32_t, int32_t>> overrides{}; // where the defaults leave the sound flat
};

// Reverbs and the synced delays ring longest; the equalisers are flat at
// their defaults and the stereo filter is open, so they are heard with a boost
// and a lower cutoff.
const std::vector<TypeCase> kCases = {
    {0, true, 0.1},        {1, false, 0.5},        {2, false, 0.5},  {3, false, 0.5},  {4, false, 0.5},
    {5, false, 0.5, {{2, 32}}}, {6, false, 0.5},    {7, false, 0.5},  {8, false, 0.5},  {9, false, 0.5},
    {10, false, 0.5},      {11, false, 0.5},       {12, false, 0.5}, {13, false, 0.5}, {14, false, 0.5},
    {15, false, 0.5},      {16, false, 0.5},       {17, false, 6.0}, {18, false, 6.0}, {19, false, 8.0},
    {20, false, 8.0},      {21, false, 0.5, {{2, 32}}}, {22, false, 0.5, {{3, 64}}}, {23, false, 20.0}, {24, false, 0.5},
    {25, true, 0.1},       {26, true, 0.1},        {27, true, 0.1},
};

fx32test::Stereo32 music(size_t frames, unsigned seed) {
    fx32test::Stereo s = fx32test::noise(frames, 1024, seed);
    const fx32test::Stereo tones = fx32test::sine(frames, 220.0, 12000.0, 330.0);
    for (size_t i = 0; i < frames; ++i) {
        s.left[i] = static_cast<int16_t>(s.left[i] + tones.left[i]);
        s.right[i] = static_cast<int16_t>(s.right[i] + tones.right[i]);
    }
    return fx32test::widen(s);
}

fx32test::Stereo32 fullScaleSquare(size_t frames) {
    fx32test::Stereo32 s(frames);
    for (size_t i = 0; i < frames; ++i)
        s.left[i] = s.right[i] = (i / 200) % 2 ? -32767 : 32767;
    return s;
}

void select(Q53710FxMultiEffector& slot, const TypeCase& c) {
    slot.SetParameter(0, c.type);
    for (const auto& [id, value] : c.overrides)
        slot.SetParameter(id, value);
}

// Feeds silence until `proof` frames in a row are within tolerance, for at most
// `seconds` plus the proof; false if the slot still sounds or leaves the range.
bool fallsSilent(Q53710FxMultiEffector& slot, double seconds, size_t proof, int tolerance) {
    const size_t budget = static_cast<size_t>(seconds * 44100.0) + proof;
    size_t silentRun = 0;
    for (size_t elapsed = 0; silentRun < proof && elapsed < budget; elapsed += 2048) {
        fx32test::Stereo32 tail(2048);
        fx32test::run(slot, tail, 2048);
        if (!fx32test::inRange(tail))
            return false;
        for (size_t i = 0; i < tail.size(); ++i)
            silentRun = std::abs(tail.left[i]) <= tolerance && std::abs(tail.right[i]) <= tolerance ? silentRun + 1 : 0;
    }
    return silentRun >= proof;
}

size_t firstSound(const fx32test::Stereo32& s, size_t from) {
    for (size_t i = from; i < s.size(); ++i)
        if (s.left[i] != 0 || s.right[i] != 0)
            return i;
    return s.size();
}

} // namespace

TEST(Fx32SlotAllTypes, EveryTypeIsHeardStaysInRangeAndFallsSilent) {
    const Q53710FxMultiEffector::TypeSetManager everyType(kAllTypes.data(), kAllTypes.size());
    for (const TypeCase& c : kCases) {
        Q53710FxMultiEffector slot(&everyType);
        SCOPED_TRACE(slot.getValueExpression(0, c.type));
        slot.SetTempo(1200);
        slot.Reset();
        select(slot, c);

        const fx32test::Stereo32 dry = music(32768, 3);
        fx32test::Stereo32 wet = dry;
        fx32test::run(slot, wet);
        EXPECT_TRUE(fx32test::inRange(wet));
        double difference = 0.0, power = 0.0;
        for (size_t i = 8192; i < dry.size(); ++i) {
            for (const auto& [in, out] : {std::pair{dry.left[i], wet.left[i]}, std::pair{dry.right[i], wet.right[i]}}) {
                difference += double(out - in) * (out - in);
                power += double(in) * in;
            }
        }
        if (c.transparent)
            EXPECT_LT(std::sqrt(difference / power), 1e-3);
        else
            EXPECT_GT(std::sqrt(difference / power), 0.02);

        fx32test::Stereo32 square = fullScaleSquare(22050);
        fx32test::run(slot, square);
        EXPECT_TRUE(fx32test::inRange(square));
        EXPECT_TRUE(fallsSilent(slot, c.tailSeconds, 22050, 1)) << "still sounding after " << c.tailSeconds << " s";

        // Full scale and a long silence leave the effect working.
        const fx32test::Stereo32 input = music(11025, 9);
        fx32test::Stereo32 again = input;
        fx32test::run(slot, again);
        EXPECT_TRUE(fx32test::inRange(again));
        EXPECT_GT(fx32test::peak(again), fx32test::peak(input) / 20);
    }
}

TEST(Fx32SlotAllTypes, SwitchingBetweenAnyTwoTypesCrossfadesWithoutStaleAudio) {
    const Q53710FxMultiEffector::TypeSetManager everyType(kAllTypes.data(), kAllTypes.size());
    Q53710FxMultiEffector slot(&everyType);
    slot.SetTempo(1200);
    slot.Reset();
    const fx32test::Stereo32 played = music(2 * kBlock, 5);

    // The first type plays music, then the slot switches to the second while the
    // input is silent: the outgoing tail is gone after the crossfade, and the
    // incoming effect, reset by the switch, sounds nothing from its last use or
    // from the delay memory it shares with the other delays and reverbs.
    for (int32_t from = 0; from < kTypeCount; ++from) {
        for (int32_t to = 0; to < kTypeCount; ++to) {
            if (to == from)
                continue;
            const std::string pair = slot.getValueExpression(0, from) + " to " + slot.getValueExpression(0, to);
            select(slot, kCases[static_cast<size_t>(from)]);
            fx32test::Stereo32 s = played;
            fx32test::run(slot, s);
            ASSERT_TRUE(fx32test::inRange(s)) << pair;

            select(slot, kCases[static_cast<size_t>(to)]);
            fx32test::Stereo32 silence(kBlock);
            fx32test::run(slot, silence);
            ASSERT_TRUE(fx32test::inRange(silence)) << pair;
            ASSERT_EQ(firstSound(silence, kCrossfadeFrames), silence.size()) << pair;

            fx32test::Stereo32 next = played;
            fx32test::run(slot, next);
            ASSERT_TRUE(fx32test::inRange(next)) << pair;
            ASSERT_NE(firstSound(next, 0), next.size()) << pair;
        }
    }

    // A new type every 32 frames cuts each crossfade short; the signal stays
    // in range and the last type plays on normally.
    fx32test::Stereo32 rapid = music(60 * 32, 11);
    for (size_t k = 0; k < 60; ++k) {
        slot.SetParameter(0, static_cast<int32_t>((k * 11) % kTypeCount));
        int32_t* io[2] = {rapid.left.data() + 32 * k, rapid.right.data() + 32 * k};
        slot.Process(io, 32);
    }
    EXPECT_TRUE(fx32test::inRange(rapid));
    const fx32test::Stereo32 input = music(8192, 13);
    fx32test::Stereo32 settled = input;
    fx32test::run(slot, settled);
    EXPECT_TRUE(fx32test::inRange(settled));
    EXPECT_GT(fx32test::peak(settled), fx32test::peak(input) / 20);
}

TEST(Fx32SlotAllTypes, TheDefaultSetRunsEveryEntry) {
    Q53710FxMultiEffector slot;
    slot.SetTempo(1200);
    slot.Reset();
    for (int32_t index = 0; index < slot.getEffectCount(); ++index) {
        SCOPED_TRACE(slot.getValueExpression(0, index));
        slot.SetParameter(0, index);
        fx32test::Stereo32 s = music(4096, 17);
        fx32test::run(slot, s, 256);
        EXPECT_TRUE(fx32test::inRange(s));
        EXPECT_STREQ(slot.getCurrentEffect()->getName(), slot.getValueExpression(0, index).c_str());
    }
}

TEST(Fx32SlotAllTypes, ASequencerResetEventSilencesEveryTypeFromItsFrame) {
    const Q53710FxMultiEffector::TypeSetManager everyType(kAllTypes.data(), kAllTypes.size());
    Q53710FxMultiEffector slot(&everyType);
    slot.SetTempo(1200);
    for (const TypeCase& c : kCases) {
        select(slot, c);
        // An empty block applies the type, and with it the slot takes its delay memory.
        int32_t* none[2] = {nullptr, nullptr};
        slot.Process(none, 0);
        Q53710FxEffector* fx = slot.getEffect(c.type);
        SCOPED_TRACE(fx->getName());
        fx->SetTempo(1200);
        fx->Reset();
        fx32test::Stereo s = fx32test::sine(8192, 220.0, 12000.0, 330.0);
        fx32test::run(*fx, s);
        // Info 3 resets every type at frame 100 (the grain shifters also on info 2):
        // from then on silence in gives silence out.
        const bool grain = c.type == kFxGrainShifter || c.type == kFxGrainShifter2;
        ASSERT_TRUE(fx->pushEvent({100, Q53710FxEffector::kSequencerEventStatus, static_cast<uint8_t>(grain ? 2 : 3)}));
        fx32test::Stereo silence(2048);
        fx32test::run(*fx, silence, 2048);
        EXPECT_EQ(fx->getEventCount(), 0u);
        for (size_t i = 100; i < silence.size(); ++i)
            ASSERT_TRUE(silence.left[i] == 0 && silence.right[i] == 0) << i;
    }
}

// Every type renders the same samples whatever the lengths of the Process calls,
// through an edit, a type change with its crossfade and its fast time constants:
// coefficient steps and the end of the fast time constants are counted in frames.
TEST(Fx32SlotAllTypes, EveryTypeSoundsTheSameWhateverTheCallLengths) {
    const Q53710FxMultiEffector::TypeSetManager everyType(kAllTypes.data(), kAllTypes.size());
    const fx32test::Stereo32 input = music(4000, 5);
    for (const TypeCase& c : kCases) {
        const auto render = [&](const std::vector<uint32_t>& calls) {
            Q53710FxMultiEffector slot(&everyType);
            slot.SetTempo(1200);
            slot.Reset();
            select(slot, c);
            fx32test::Stereo32 out = input;
            // Changes arrive between calls at frames 700 (an edit) and 1500 (a type change).
            const std::pair<uint32_t, int32_t> stretches[] = {{700, 0}, {1500, 1}, {4000, 2}};
            uint32_t frame = 0;
            size_t next = 0;
            for (const auto& [end, change] : stretches) {
                while (frame < end) {
                    const uint32_t n = std::min(calls[next++ % calls.size()], end - frame);
                    int32_t* io[2] = {out.left.data() + frame, out.right.data() + frame};
                    slot.Process(io, n);
                    frame += n;
                }
                if (change == 0)
                    slot.SetParameter(2, 90);
                else if (change == 1)
                    slot.SetParameter(0, (c.type + 1) % kTypeCount);
            }
            return out;
        };
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        const fx32test::Stereo32 reference = render({512});
        for (const std::vector<uint32_t>& calls :
             {std::vector<uint32_t>{1}, {3}, {64}, {7, 50, 200}, {2048}}) {
            const fx32test::Stereo32 out = render(calls);
            EXPECT_EQ(out.left, reference.left) << "calls of " << calls.front() << " frames first";
            EXPECT_EQ(out.right, reference.right) << "calls of " << calls.front() << " frames first";
        }
    }
}
