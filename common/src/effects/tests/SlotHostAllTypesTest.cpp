// Every slot type inside a real slot host: a musical signal and a full-scale
// square stay within -32767..32767, the effect is heard at the parameter
// defaults, its tail dies away to digital silence, and switching between any
// two types neither clips nor brings back audio from an earlier use.

#include "FxTestSignal.h"

#include "effects/CadrixFxSlotTable.h"
#include "effects/CadrixMultiEffector.h"
#include "effects/MultiEffectorParam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>

using namespace velmar::sorvik::plugin::cadrix::effects;
using fxtest::Stereo;

namespace {

constexpr uint32_t kBlock = 512;
constexpr int32_t kDefaultEdit = 100; // default of Edit1 and Edit2 in the parameter interface
constexpr int32_t kTempo = 1200;
constexpr size_t kSettled = 8192; // the switch's glide from dry to wet is over by then
constexpr size_t kSilenceProof = 22050;
constexpr size_t kCrossfadeFrames = 45;

struct TypeCase {
    int32_t type;
    bool transparent;                  // at the defaults the output is the input
    double tailSeconds;                // time to digital silence after full-scale input, with margin
    bool keepsAudioAfterReset = false; // its reset leaves filter or delay states sounding
};

// Bypass is the only type that leaves the signal alone at the defaults. The
// delays and reverbs ring on with Edit2 at 100; the BPM Delay repeats every
// half note with about 0.7 feedback, so its echoes take half a minute to die.
// The EQ keeps its filter states, the Master Compressor its high-pass outputs
// and the Comb Filter its delay lines through a reset, so switching back to
// them lets what they last held ring out once more; the comb's recirculation
// then settles on a last bit that never clears, so there silence means within
// one step of zero.
constexpr TypeCase kCases[] = {
    {0, true, 0.5},    {1, false, 0.5},  {2, false, 0.5},   {3, false, 0.5},        {4, false, 0.5},
    {5, false, 0.5},   {6, false, 0.5},  {7, false, 0.5},   {8, false, 0.5},        {9, false, 0.5},
    {10, false, 0.5},  {11, false, 0.5}, {12, false, 17.0}, {13, false, 36.0},      {14, false, 8.0},
    {15, false, 13.0}, {16, false, 1.5}, {17, false, 0.5},  {18, false, 0.5, true}, {19, false, 0.5},
    {20, false, 0.5},  {21, false, 0.5}, {22, false, 0.5},  {23, false, 0.5, true}, {24, false, 0.5},
    {25, false, 0.5},  {26, false, 0.5}, {27, false, 0.5},  {28, false, 1.5, true}, {29, false, 1.0},
};

constexpr bool inSlotOrder() {
    for (size_t i = 0; i < std::size(kCases); ++i)
        if (kCases[i].type != static_cast<int32_t>(i))
            return false;
    return std::size(kCases) == CadrixFxSlotTable::kSlotCount;
}
static_assert(inSlotOrder(), "kCases is indexed by slot id");

// Two sines a fifth apart, one per channel, with independent noise on each.
Stereo sineAndNoise(size_t frames, unsigned seed) {
    Stereo s = fxtest::noise(frames, 1024, seed);
    const Stereo low = fxtest::sine(frames, 220.0, 12000.0);
    const Stereo high = fxtest::sine(frames, 330.0, 12000.0);
    for (size_t i = 0; i < frames; ++i) {
        s.left[i] = static_cast<int16_t>(s.left[i] + low.left[i]);
        s.right[i] = static_cast<int16_t>(s.right[i] + high.right[i]);
    }
    return s;
}

Stereo fullScaleSquare(size_t frames) {
    Stereo s(frames);
    for (size_t i = 0; i < frames; ++i)
        s.left[i] = s.right[i] = (i / 200) % 2 ? int16_t{-32767} : int16_t{32767};
    return s;
}

void setParameter(CadrixMultiEffector& host, int32_t id, int32_t value) {
    host.getParameterIF()->setParameter(id, value);
}

void configure(CadrixMultiEffector& host, int32_t type) {
    setParameter(host, 0, type);
    setParameter(host, 2, kDefaultEdit);
    setParameter(host, 3, kDefaultEdit);
    host.SetTempo(kTempo);
}

void process(CadrixMultiEffector& host, Stereo& s, uint32_t block = kBlock) {
    for (size_t start = 0; start < s.size(); start += block) {
        const auto n = static_cast<uint32_t>(std::min<size_t>(block, s.size() - start));
        host.ProcessReplacing(s.left.data() + start, s.right.data() + start, n);
    }
}

double meanMagnitude(const Stereo& s) {
    double sum = 0.0;
    for (size_t i = 0; i < s.size(); ++i)
        sum += std::abs(s.left[i]) + std::abs(s.right[i]);
    return sum / static_cast<double>(2 * s.size());
}

// Index of the first frame at or after `from` that is not silent, or size().
size_t firstSound(const Stereo& s, size_t from) {
    for (size_t i = from; i < s.size(); ++i)
        if (s.left[i] != 0 || s.right[i] != 0)
            return i;
    return s.size();
}

// Feeds silence until `proof` frames in a row come out no louder than
// `tolerance`, for at most `seconds` plus the proof; false if the slot still
// sounds or leaves the range.
bool fallsSilent(CadrixMultiEffector& host, double seconds, size_t proof, int tolerance = 0) {
    const size_t budget = static_cast<size_t>(seconds * 44100.0) + proof;
    size_t silentRun = 0;
    for (size_t elapsed = 0; silentRun < proof && elapsed < budget;
         elapsed += CadrixMultiEffector::kMaxBlock) {
        Stereo tail(CadrixMultiEffector::kMaxBlock);
        process(host, tail, CadrixMultiEffector::kMaxBlock);
        if (!fxtest::inRange(tail))
            return false;
        for (size_t i = 0; i < tail.size(); ++i)
            silentRun = std::abs(tail.left[i]) <= tolerance && std::abs(tail.right[i]) <= tolerance
                            ? silentRun + 1
                            : 0;
    }
    return silentRun >= proof;
}

std::string nameOf(int32_t type) {
    return CadrixFxSlotTable::slot(type)->name;
}

} // namespace

TEST(SlotHostAllTypes, EveryTypeIsHeardStaysInRangeAndFallsSilent) {
    for (const TypeCase& c : kCases) {
        SCOPED_TRACE(nameOf(c.type));
        CadrixMultiEffector host;
        configure(host, c.type);

        const Stereo dry = sineAndNoise(32768, 3);
        Stereo wet = dry;
        process(host, wet);
        EXPECT_TRUE(fxtest::inRange(wet));
        double difference = 0.0, power = 0.0;
        int largestDifference = 0;
        for (size_t i = kSettled; i < dry.size(); ++i) {
            for (const auto& [in, out] :
                 {std::pair{dry.left[i], wet.left[i]}, std::pair{dry.right[i], wet.right[i]}}) {
                const int d = out - in;
                difference += double(d) * d;
                power += double(in) * in;
                largestDifference = std::max(largestDifference, std::abs(d));
            }
        }
        if (c.transparent)
            EXPECT_LE(largestDifference, 1); // full wet scales by 32767/32768
        else
            EXPECT_GT(std::sqrt(difference / power), 0.02);

        Stereo square = fullScaleSquare(22050);
        process(host, square);
        EXPECT_TRUE(fxtest::inRange(square));

        EXPECT_TRUE(fallsSilent(host, c.tailSeconds, kSilenceProof))
            << "still sounding " << c.tailSeconds << " s after the input stopped";

        // Full scale and a long silence leave the effect working: no overflow
        // or non-number stuck in its state.
        const Stereo input = sineAndNoise(11025, 9);
        Stereo again = input;
        process(host, again);
        EXPECT_TRUE(fxtest::inRange(again));
        EXPECT_GT(meanMagnitude(again), 0.05 * meanMagnitude(input));
    }
}

TEST(SlotHostAllTypes, SwitchingBetweenAnyTwoTypesCrossfadesWithoutStaleAudio) {
    CadrixMultiEffector host;
    configure(host, 0);
    const Stereo music = sineAndNoise(2 * kBlock, 5);

    // Every ordered pair: the first type plays music, then the slot switches
    // to the second while the input is silent. The outgoing tail is gone after
    // the crossfade, and the incoming effect, reset by the switch, must not
    // sound from silence: nothing from its last use and nothing left in the
    // delay memory it shares with the other delays and reverbs. The types that
    // keep audio through a reset must at least fall silent again.
    for (int32_t from = 0; from < CadrixFxSlotTable::kSlotCount; ++from) {
        for (int32_t to = 0; to < CadrixFxSlotTable::kSlotCount; ++to) {
            if (to == from)
                continue;
            setParameter(host, 0, from);
            Stereo played = music;
            process(host, played);
            ASSERT_TRUE(fxtest::inRange(played)) << nameOf(from);

            setParameter(host, 0, to);
            Stereo silence(kBlock);
            process(host, silence);
            ASSERT_TRUE(fxtest::inRange(silence)) << nameOf(from) << " to " << nameOf(to);
            if (kCases[to].keepsAudioAfterReset)
                ASSERT_TRUE(fallsSilent(host, kCases[to].tailSeconds, kBlock, 1))
                    << nameOf(from) << " to " << nameOf(to);
            else
                ASSERT_EQ(firstSound(silence, kCrossfadeFrames), silence.size())
                    << nameOf(from) << " to " << nameOf(to);

            Stereo next = music;
            process(host, next);
            ASSERT_TRUE(fxtest::inRange(next)) << nameOf(from) << " to " << nameOf(to);
            ASSERT_NE(firstSound(next, 0), next.size()) << nameOf(to) << " after " << nameOf(from);
        }
    }

    // A new type every 32 frames cuts each crossfade short; the effect that
    // was fading in leaves at full weight. The signal stays in range and the
    // last type, the EQ, plays on normally.
    Stereo rapid = sineAndNoise(60 * 32, 11);
    for (size_t k = 0; k < 60; ++k) {
        setParameter(host, 0, static_cast<int32_t>((k * 7) % 30));
        host.ProcessReplacing(rapid.left.data() + 32 * k, rapid.right.data() + 32 * k, 32);
    }
    EXPECT_TRUE(fxtest::inRange(rapid));
    EXPECT_EQ(host.GetCurrentEffect(), host.GetEffect(23));
    const Stereo input = sineAndNoise(8192, 13);
    Stereo settled = input;
    process(host, settled);
    EXPECT_TRUE(fxtest::inRange(settled));
    EXPECT_GT(meanMagnitude(settled), 0.05 * meanMagnitude(input));
}
