// Every type of a full slot, played through the slot as the processor plays it.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "EffectTestSupport.h"
#include "pellux/effect/MultiEffector.h"
#include "pellux/effect/MultiEffectorParam.h"

using velmar::pellux::effect::MultiEffector;
using namespace effect_test;

namespace {

// Edit values per type where the defaults (100 for every edit) leave nothing to hear.
const std::map<int, std::vector<int>> kEdits = {
    {4, {100, 100, 100, 0, 0}}, // all four clav switches on would pass the input through
    {5, {127, 64}},             // the compressor's threshold at -40 dB
    {28, {100, 64}},            // delay feedback whose repeats end within the ten seconds
    {29, {100, 64}},
    {30, {100, 64}},
    {31, {100, 40}},
    {32, {64, 100}},            // reverb times whose tails end within the ten seconds of silence
    {33, {64, 100}},
    {34, {20, 100}},
    {35, {36, 20}},
};

// The types that pass audio through: the plain pass and the reserved ids.
const std::set<int> kPassThrough = {0, 37, 38, 39, 40, 41, 42, 43, 44};

// A chord of three partials with an attack, as a keyboard would play into the slot.
Stereo Phrase(size_t frames) {
    Stereo s(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / 44100.0;
        const double env = std::min(1.0, t * 50.0) * std::exp(-t * 1.5);
        const double v = env * (0.3 * std::sin(2 * M_PI * 220 * t) + 0.2 * std::sin(2 * M_PI * 277.2 * t) +
                                0.15 * std::sin(2 * M_PI * 1318.5 * t));
        s.left[i] = float(v);
        s.right[i] = float(v * 0.9);
    }
    return s;
}

void Render(MultiEffector& slot, Stereo& s, unsigned block = 256) {
    for (size_t done = 0; done < s.size(); done += block) {
        const unsigned n = unsigned(std::min<size_t>(block, s.size() - done));
        float* io[2] = {s.left.data() + done, s.right.data() + done};
        slot.ProcessReplacing(io, n);
    }
}

std::unique_ptr<MultiEffector> SlotPlaying(int type) {
    auto slot = std::make_unique<MultiEffector>(63);
    auto* p = slot->getParameterIF();
    for (int id = 2; id < 12; ++id) {
        int v = 100;
        if (auto it = kEdits.find(type); it != kEdits.end() && size_t(id - 2) < it->second.size()) v = it->second[size_t(id - 2)];
        p->setParameter(id, v);
    }
    int t = type;
    p->setParameter(0, t);
    slot->Reset();
    return slot;
}

} // namespace

TEST(KeyboardEffectSlot, EveryTypePlaysWithinRangeAndSilenceReturnsToSilence) {
    for (int type = 0; type < MultiEffector::kTypeCount; ++type) {
        SCOPED_TRACE(type);
        auto slot = SlotPlaying(type);
        Stereo dry = Phrase(44100), wet = Phrase(44100);
        Render(*slot, wet);
        double difference = 0.0;
        float peak = 0.0f;
        for (size_t i = 0; i < wet.size(); ++i) {
            ASSERT_TRUE(std::isfinite(wet.left[i]) && std::isfinite(wet.right[i])) << i;
            peak = std::max({peak, std::abs(wet.left[i]), std::abs(wet.right[i])});
            // The first switch crossfades the slot from its initial pass to the type.
            if (i >= 512) difference += std::abs(double(wet.left[i]) - dry.left[i]) + std::abs(double(wet.right[i]) - dry.right[i]);
        }
        EXPECT_LE(peak, 10.0f);
        if (kPassThrough.count(type)) {
            EXPECT_EQ(difference, 0.0) << "a placeholder passes the signal unchanged";
        } else {
            EXPECT_GT(difference / double(wet.size()), 1e-3) << "the wet path is heard";
            EXPECT_GT(Rms(wet.left), 1e-3);
        }

        // Ten seconds of silence end in exact silence; the test tone replaces its input.
        if (type == 45) continue;
        const size_t frames = 441000;
        Stereo quiet(frames);
        Render(*slot, quiet, 2048);
        EXPECT_EQ(Rms(quiet.left, frames - 4096), 0.0);
        EXPECT_EQ(Rms(quiet.right, frames - 4096), 0.0);
    }
}

TEST(KeyboardEffectSlot, ATypeSwitchCrossfadesWithoutStaleAudio) {
    for (int type = 1; type < MultiEffector::kTypeCount; ++type) {
        if (kPassThrough.count(type) || type == 45) continue; // the test tone ignores its input
        SCOPED_TRACE(type);
        auto slot = SlotPlaying(type);
        Stereo loud = Phrase(22050);
        Render(*slot, loud);
        // Away to the plain pass and back again while silence comes in: nothing of the earlier
        // playing comes back out of the lines the effect takes again at its switch.
        int bypass = 0;
        slot->getParameterIF()->setParameter(0, bypass);
        Stereo away(4096);
        Render(*slot, away);
        int again = type;
        slot->getParameterIF()->setParameter(0, again);
        Stereo back(4096);
        Render(*slot, back);
        EXPECT_LT(Rms(away.left, 512), 1e-6) << "after its crossfade the outgoing effect is gone";
        EXPECT_EQ(Rms(back.left), 0.0);
        EXPECT_EQ(Rms(back.right), 0.0);
    }
}

TEST(KeyboardEffectSlot, OutputDoesNotDependOnTheBlockSize) {
    for (int type = 0; type < MultiEffector::kTypeCount; ++type) {
        if (kPassThrough.count(type)) continue;
        SCOPED_TRACE(type);
        auto a = SlotPlaying(type), b = SlotPlaying(type);
        Stereo sa = Phrase(8192), sb = Phrase(8192);
        Render(*a, sa, 4096);
        Render(*b, sb, 64);
        size_t first = 0;
        while (first < sa.size() && sa.left[first] == sb.left[first] && sa.right[first] == sb.right[first]) ++first;
        EXPECT_EQ(first, sa.size()) << "first difference";
    }
}
