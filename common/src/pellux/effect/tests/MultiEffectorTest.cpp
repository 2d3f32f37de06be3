/*
 * Drives a MultiEffector slot, which holds an effect object for each type id, through switching,
 * crossfading, bypass and sequence starts. SetParameter and SetTempo leave requests that the next
 * ProcessReplacing call carries out, so the tests set values first and then run a block. A type
 * change crossfades for 352.8 frames, while the on/off switch moves a separate wet gain. Probe
 * effects write calls they receive into a log, and the order of the entries is part of what is
 * checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "EffectTestSupport.h"
#include "pellux/effect/BastelFxBypass.h"
#include "pellux/effect/MultiEffector.h"
#include "pellux/effect/MultiEffectorParam.h"

using velmar::pellux::effect::MultiEffector;
using namespace effect_test;

namespace {

// Crossfade gain lost per frame: 8 ms at 44.1 kHz are 352.8 frames.
constexpr float kStep = 1.0f / (44100.0f * 0.008f);

// A slot settled on `type` (the first switch done, wet share at 1).
std::unique_ptr<MultiEffector> Settled(unsigned mask, int type) {
    auto slot = std::make_unique<MultiEffector>(mask);
    slot->SetParameter(0, type);
    slot->Reset();
    // 1024 frames are more than the 352.8 that the fade and the immediate flag last, so neither is
    // still running when the slot is returned.
    Stereo s(1024);
    slot->ProcessReplacing(s.io(), 1024);
    return slot;
}

} // namespace

TEST(MultiEffector, BuildsTheTypesOfItsGroupsAndPlaceholdersElsewhere) {
    MultiEffector full(63), amp(16);
    // Reserved ids are never built; id 0 is always available.
    for (int type = 37; type <= 44; ++type) EXPECT_FALSE(full.IsAvailable(unsigned(type))) << type;
    EXPECT_TRUE(full.IsAvailable(0));
    EXPECT_TRUE(amp.IsAvailable(0));
    for (int type : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 45}) {
        EXPECT_TRUE(full.IsAvailable(unsigned(type))) << type;
        EXPECT_FALSE(amp.IsAvailable(unsigned(type))) << type;
    }
    // The amp group: the amp model and the preamp in both slots; the bass-amp group alone has
    // the amp model (its second model set) but not the preamp.
    for (int type : {17, 36}) {
        EXPECT_TRUE(amp.IsAvailable(unsigned(type)));
        EXPECT_TRUE(full.IsAvailable(unsigned(type)));
    }
    MultiEffector bass(32);
    EXPECT_TRUE(bass.IsAvailable(17));
    EXPECT_FALSE(bass.IsAvailable(36));
    // An id that was not built still has an object behind it, so looking one up gives no null.
    for (int type = 0; type < MultiEffector::kTypeCount; ++type) EXPECT_NE(full.effect(type), nullptr);
}

TEST(MultiEffector, ANewSlotPassesItsInputUntilItsFirstReset) {
    MultiEffector slot(63);
    slot.SetParameter(0, 16); // the valve drive is silent until its level is set
    Stereo s(512, 0.25f, -0.5f);
    slot.ProcessReplacing(s.io(), 512);
    // The wet gain stays at 0 although a type was requested and a block has run; it is Reset that
    // brings it to 1.
    EXPECT_EQ(slot.wetGain(), 0.0f);
    EXPECT_EQ(s.left.back(), 0.25f);
    EXPECT_EQ(s.right.back(), -0.5f);

    slot.Reset();
    EXPECT_EQ(slot.wetGain(), 1.0f);
    Stereo t(512, 0.25f, -0.5f);
    slot.ProcessReplacing(t.io(), 512);
    EXPECT_EQ(t.left.back(), 0.0f) << "the effect output alone: the drive at level 0";
}

TEST(MultiEffector, ASwitchCrossfadesOver8msWithTheOutgoingFadedOutAndTheIncomingFadedIn) {
    // The log is declared before the slot because the probes are given a pointer to it; locals are
    // destroyed in reverse order, so the log outlives them.
    std::vector<std::string> log;
    auto slot = std::make_unique<MultiEffector>(63);
    slot->ReplaceEffect(1, std::make_unique<ProbeEffect>(&log, 0.5f));
    slot->ReplaceEffect(2, std::make_unique<ProbeEffect>(&log, 2.0f));
    slot->SetParameter(0, 1);
    slot->Reset();
    Stereo warm(1024);
    slot->ProcessReplacing(warm.io(), 1024);
    ASSERT_FALSE(slot->crossfading());

    slot->SetParameter(0, 2);
    Stereo s(400, 1.0f, 1.0f);
    slot->ProcessReplacing(s.io(), 400);
    // The gain is used first and lowered afterwards, so frame 0 still has g = 1 and gives 0.5.
    // Where g is 0.5 the sum is 0.125 + 1 = 1.125.
    float g = 1.0f;
    for (size_t i = 0; i < 400; ++i) {
        // Outgoing: input x g through the effect (x 0.5), x g again; incoming: input x (1 - g), x 2.
        const float expected = 0.5f * g * g + 2.0f * (1.0f - g);
        ASSERT_NEAR(s.left[i], expected, 1e-5f) << i;
        g = std::clamp(g - kStep, 0.0f, 1.0f);
    }
    EXPECT_NEAR(kStep * 352.8f, 1.0f, 1e-6f);
    // At frame 352 g is 1 - 352 / 352.8 = 0.002, so the output is just under 2; one step later g
    // is clamped to 0 and the incoming effect stands alone.
    EXPECT_LT(s.left[352], 2.0f);
    EXPECT_EQ(s.left[353], 2.0f);
    EXPECT_FALSE(slot->crossfading());
}

TEST(MultiEffector, TheCrossfadeSpreadsOverAsManyBlocksAsItNeeds) {
    auto slot = Settled(63, 25);
    slot->SetParameter(0, 7);
    // Five blocks are 320 frames, short of 352.8: the gain is 0.819 after the first and 0.093
    // after the fifth.
    for (int block = 0; block < 5; ++block) {
        Stereo s(64);
        slot->ProcessReplacing(s.io(), 64);
        EXPECT_TRUE(slot->crossfading()) << block;
        EXPECT_NEAR(slot->crossfadeGain(), 1.0f - kStep * 64.0f * float(block + 1), 1e-5f);
    }
    Stereo s(64);
    slot->ProcessReplacing(s.io(), 64); // 384 frames > 352.8
    EXPECT_FALSE(slot->crossfading());
    EXPECT_EQ(slot->crossfadeGain(), 0.0f);
}

TEST(MultiEffector, TheIncomingEffectGetsEveryEditValueInOrderThenTheTempoThenTheImmediateFlag) {
    std::vector<std::string> log;
    auto slot = Settled(63, 0);
    slot->ReplaceEffect(4, std::make_unique<ProbeEffect>(&log));
    slot->SetTempo(1400);
    slot->SetParameter(0, 4);
    // Values set while the switch is pending reach the effect once, at the switch.
    slot->SetParameter(2, 5);
    slot->SetParameter(2, 6);
    slot->SetParameter(11, 9);
    Stereo s(100);
    slot->ProcessReplacing(s.io(), 100);
    std::vector<std::string> expected = {"reset"};
    // The last value wins, so id 2 arrives as 6 and the 5 is not seen; ids left alone arrive as 0.
    for (int id = 2; id <= 11; ++id) expected.push_back("set " + std::to_string(id) + "=" + (id == 2 ? "6" : id == 11 ? "9" : "0"));
    expected.push_back("tempo 1400");
    expected.push_back("immediate on");
    EXPECT_EQ(log, expected);

    // The flag is released at the end of the first block in which 8 ms have been counted.
    log.clear();
    // The switching block already counted 100 frames. These two bring the count to 300, and the
    // next one reaches 400, which passes 352.8.
    slot->ProcessReplacing(s.io(), 100);
    slot->ProcessReplacing(s.io(), 100);
    EXPECT_TRUE(log.empty());
    slot->ProcessReplacing(s.io(), 100);
    EXPECT_EQ(log, std::vector<std::string>{"immediate off"});
    EXPECT_EQ(slot->immediateCounter(), -1);

    // A settled slot hands a new value (and the tempo) to the effect at its next block.
    log.clear();
    slot->SetParameter(3, 77);
    slot->SetTempo(900);
    EXPECT_TRUE(log.empty());
    slot->ProcessReplacing(s.io(), 100);
    EXPECT_EQ(log, (std::vector<std::string>{"set 3=77", "tempo 900"}));
}

TEST(MultiEffector, RequestingTheRequestedTypeDoesNotRestartButAToAndFroSwitchesOnce) {
    std::vector<std::string> log;
    auto slot = Settled(63, 0);
    slot->ReplaceEffect(4, std::make_unique<ProbeEffect>(&log));
    slot->SetParameter(0, 4);
    Stereo s(400);
    // 400 frames are enough for the immediate flag to be released, so that entry is in the log
    // before it is cleared and cannot turn up in the next check.
    slot->ProcessReplacing(s.io(), 400);
    log.clear();
    slot->SetParameter(0, 4);
    slot->ProcessReplacing(s.io(), 400);
    EXPECT_TRUE(log.empty());
    // No block runs between the two requests, so type 5 is not switched to, yet type 4 restarts
    // because the request changed on the way.
    slot->SetParameter(0, 5);
    slot->SetParameter(0, 4);
    slot->ProcessReplacing(s.io(), 100);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "reset");
    EXPECT_EQ(std::count(log.begin(), log.end(), "reset"), 1);
    EXPECT_TRUE(slot->crossfading()) << "a crossfade from the effect to itself";
}

TEST(MultiEffector, SwitchingOffGlidesToTheDrySignalWithTheWetCoefficient) {
    std::vector<std::string> log;
    auto slot = std::make_unique<MultiEffector>(63);
    // The probe's gain of 0 silences the wet path, so the output is the dry share 1 - wet and
    // shows the glide directly.
    slot->ReplaceEffect(1, std::make_unique<ProbeEffect>(&log, 0.0f));
    slot->SetParameter(0, 1);
    slot->Reset();
    Stereo warm(1024);
    slot->ProcessReplacing(warm.io(), 1024);

    slot->SetParameter(1, 0);
    Stereo s(2000, 1.0f, 1.0f);
    slot->ProcessReplacing(s.io(), 2000);
    double wet = 1.0;
    for (size_t i = 0; i < 2000; ++i) {
        // One-pole step towards the target 0, which is the second term: wet is 0.99689 after the
        // first frame and about 0.002 after 2000.
        wet = wet - wet * 0.0031128880 + 0.0 * 0.0031128880;
        ASSERT_NEAR(s.left[i], 1.0 - wet, 1e-5) << i;
    }
    EXPECT_EQ(slot->wetTarget(), 0.0f);

    slot->SetParameter(1, 1);
    Stereo on(4000, 1.0f, 1.0f);
    slot->ProcessReplacing(on.io(), 4000);
    EXPECT_LT(on.left.back(), 0.01f) << "the effect's (silent) output returns";
}

TEST(MultiEffector, ASequenceStartEndsACrossfadeAndEachEffectResetsAtItsFrame) {
    std::vector<std::string> outgoing, incoming;
    auto slot = std::make_unique<MultiEffector>(63);
    slot->ReplaceEffect(1, std::make_unique<ProbeEffect>(&outgoing));
    // The slot takes ownership; the plain pointer is kept to read the event list and is valid
    // while the slot holds the probe.
    auto* in = new ProbeEffect(&incoming);
    slot->ReplaceEffect(2, std::unique_ptr<ProbeEffect>(in));
    slot->SetParameter(0, 1);
    slot->Reset();
    Stereo warm(1024);
    slot->ProcessReplacing(warm.io(), 1024);
    slot->SetParameter(0, 2);
    Stereo s(100);
    slot->ProcessReplacing(s.io(), 100);
    ASSERT_TRUE(slot->crossfading());

    std::vector<velmar::pelk::MidiMessage> events = {velmar::pelk::MidiMessage(0x90, 60, 100, 3), SequenceStart(10)};
    slot->processEvents(&events);
    // The fade ends in processEvents, before another frame is processed. The logs are cleared
    // after that call, so they show the next block alone.
    EXPECT_FALSE(slot->crossfading());
    EXPECT_EQ(slot->wetGain(), 1.0f);
    incoming.clear();
    outgoing.clear();
    slot->ProcessReplacing(s.io(), 100);
    EXPECT_TRUE(outgoing.empty()) << "the outgoing effect is no longer processed";
    EXPECT_EQ(incoming, (std::vector<std::string>{"notify 5", "reset"}));

    // A block without messages leaves every list as it was (here: consumed).
    EXPECT_EQ(in->eventList().size(), 0u);
    std::vector<velmar::pelk::MidiMessage> none;
    std::vector<velmar::pelk::MidiMessage> later = {SequenceStart(50)};
    slot->processEvents(&later);
    slot->processEvents(&none);
    EXPECT_EQ(in->eventList().size(), 1u);
}

TEST(MultiEffector, ABlockOfNoFramesAppliesPendingSwitchesAndProcessesNothing) {
    auto slot = Settled(63, 0);
    slot->SetParameter(0, 25);
    slot->SetParameter(1, 0);
    // With zero frames there is no sample to touch, so null channel pointers will do. The requests
    // are taken over, but the gains move per frame and so still stand at 1.
    float* none[2] = {nullptr, nullptr};
    slot->ProcessReplacing(none, 0);
    EXPECT_TRUE(slot->crossfading());
    EXPECT_EQ(slot->currentEffect(), slot->effect(25));
    EXPECT_EQ(slot->wetTarget(), 0.0f);
    EXPECT_EQ(slot->wetGain(), 1.0f);
    EXPECT_EQ(slot->crossfadeGain(), 1.0f);
}

TEST(MultiEffector, SharesTwoDelayBlocksOfTheLargestNeedAndAnAmpSlotHoldsNone) {
    MultiEffector full(63), amp(16);
    EXPECT_FALSE(amp.delayMemory().allocated());
    EXPECT_EQ(amp.delayMemory().totalBytes(), 0u);
    EXPECT_TRUE(full.delayMemory().allocated());
    // The tape echo's two 262,144-frame lines are the largest need: 4,194,304 bytes in all.
    EXPECT_EQ(full.delayMemory().blockBytes(), 2097152u);
    EXPECT_EQ(full.delayMemory().totalBytes(), 4194304u);
    EXPECT_EQ(full.delayMemory().totalBytes(), 2 * full.delayMemory().blockBytes());
}

TEST(MultiEffector, ALongBlockIsProcessedInPartsWithTheSameOutputAsShortCalls) {
    for (int type : {3, 19, 25}) {
        auto a = Settled(63, type), b = Settled(63, type);
        Stereo one = Sine(10000, 330.0), parts = Sine(10000, 330.0);
        std::vector<velmar::pelk::MidiMessage> events = {SequenceStart(6000)};
        a->processEvents(&events);
        a->ProcessReplacing(one.io(), 10000);
        size_t done = 0;
        for (unsigned n : {4096u, 1904u, 4000u}) {
            float* io[2] = {parts.left.data() + done, parts.right.data() + done};
            std::vector<velmar::pelk::MidiMessage> ev;
            // Event frames count from the start of the call. Frame 6000 of the long block is 4096
            // + 1904, so in the split run the same start falls on frame 0 of the third call.
            if (done == 4096 + 1904) ev.push_back(SequenceStart(0));
            b->processEvents(&ev);
            b->ProcessReplacing(io, n);
            done += n;
        }
        EXPECT_EQ(one.left, parts.left) << type;
        EXPECT_EQ(one.right, parts.right) << type;
    }
}
