/*
 * Drives the multi-effect host with probe effects in place of real ones and checks what it sends
 * them and how it mixes them. The fixture's factory makes a probe for each slot; every probe
 * writes a constant level and appends its calls to one shared log, so samples show the mixing
 * weights and log entries show the order of calls. A test usually calls settle first, which ends
 * the opening fades and empties the log, then changes parameters or sends MIDI, and renders blocks
 * with run. Parameter 0 chooses the type, parameter 1 is the on/off switch, and 2 and 3 go to the
 * effect.
 */
#include "effects/CadrixFxMemoryAssigner.h"
#include "effects/CadrixFxMemoryUser.h"
#include "effects/CadrixFxSlotTable.h"
#include "effects/CadrixMultiEffector.h"
#include "effects/MultiEffectorParam.h"
#include "plugin/MidiMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace velmar::sorvik::plugin::cadrix::effects;
using velmar::pelk::MidiMessage;
using velmar::pelk::SorvikDspEvent;
using Kind = CadrixFx::ETriggerType;

namespace {

// Every call a probe effect receives, as "slot Call[ args]".
using CallLog = std::vector<std::string>;

// Output level of each probe: slots 5 and 6 far apart so crossfade weights show.
int16_t levelOf(int32_t slot) {
    if (slot == 5)
        return -20000;
    if (slot == 6)
        return 20000;
    // Slot 12, the one the host starts on, gives 6000.
    return static_cast<int16_t>(slot * 500);
}

// Writes its slot's constant level, consumes its timed events at their frames
// and logs every call it gets.
class ProbeFx : public CadrixFx {
public:
    ProbeFx(int32_t slot, CallLog& log) : slot_(slot), log_(log) {}

    void Process(int16_t** io, uint32_t frames) noexcept override {
        for (uint32_t i = 0; i < frames; ++i) {
            // Counts frames over all blocks this probe has processed, so a logged trigger frame is
            // not relative to the block. A trigger sent between blocks logs the last frame
            // processed: 15 after a first block of 16.
            now_ = processed_ + i;
            DecodeEvents(i);
            io[0][i] = io[1][i] = levelOf(slot_);
        }
        // Advances only when the host processes this probe; a slot that is not in the mix stands
        // still.
        processed_ += frames;
    }
    int32_t SetParameter(uint64_t id, int32_t value) override {
        note("SetParameter " + std::to_string(id) + "=" + std::to_string(value));
        return value;
    }
    void SetTempo(int32_t tempo) override { note("SetTempo " + std::to_string(tempo)); }
    // Logged so that a test can show that the host doesn't call it.
    void ResetSequenceRelatedLFO() noexcept override { note("ResetSequenceRelatedLFO"); }
    void Reset() noexcept override { note("Reset"); }
    void Resume() noexcept override {
        active_ = true;
        note("Resume");
    }
    void Suspend() noexcept override {
        active_ = false;
        note("Suspend");
    }
    bool IsActive() const noexcept override { return active_; }
    void UpdateTimeConstants(bool fast) noexcept override {
        note(std::string("UpdateTimeConstants ") + (fast ? "true" : "false"));
    }
    void Trigger(Kind kind) noexcept override {
        note("Trigger " + std::to_string(static_cast<int>(kind)) + " at " + std::to_string(now_));
    }

protected:
    // The slot number and the space after it are what callsOf matches on, so the two must keep the
    // same form.
    void note(const std::string& call) { log_.push_back(std::to_string(slot_) + " " + call); }

    int32_t slot_;
    CallLog& log_;
    bool active_ = false;
    uint64_t processed_ = 0;
    uint64_t now_ = 0;
};

// A probe that also asks for memory. Its size query is logged, which shows when, and how often,
// the host or the factory registers it.
class ProbeMemoryFx : public ProbeFx, public CadrixFxMemoryUser {
public:
    using ProbeFx::ProbeFx;
    uint64_t GetMemorySize() const override {
        // The query is const in the interface but logging is not; the probes are created
        // non-const, so casting the const away is well defined.
        const_cast<ProbeMemoryFx*>(this)->note("GetMemorySize");
        return 100;
    }
};

class SlotHostTest : public ::testing::Test {
protected:
    // The host calls this factory while it is being constructed, so the lambda may use log, which
    // is declared earlier, but not left or right, which don't exist yet.
    SlotHostTest()
        : host([this](int32_t slot, CadrixFxMemoryAssigner* assigner) -> CadrixFx* {
              log.push_back("create " + std::to_string(slot));
              // This slot registers itself through the assigner inside the factory, while 11 to 14
              // are only returned and left for the host to register. The host must not register 16
              // a second time.
              if (slot == 16) {
                  auto* gate = new ProbeMemoryFx(slot, log);
                  assigner->addMemoryUser(gate);
                  return gate;
              }
              if (slot >= 11 && slot <= 14)
                  return new ProbeMemoryFx(slot, log);
              return new ProbeFx(slot, log);
          }) {}

    // Calls of one slot made since the log was last cleared.
    std::vector<std::string> callsOf(int32_t slot) const {
        // The trailing space keeps slot 1 from matching the entries of slot 12. Creation entries
        // start with a word and are left out for every slot.
        const std::string prefix = std::to_string(slot) + " ";
        std::vector<std::string> calls;
        for (const auto& entry : log)
            if (entry.rfind(prefix, 0) == 0)
                calls.push_back(entry.substr(prefix.size()));
        return calls;
    }

    // Processes a block of a constant input; returns the left output.
    std::vector<int16_t> run(uint32_t frames, int16_t input = 0) {
        // Processing works in place, so both channels are refilled with the input before each
        // block.
        left.assign(frames, input);
        right.assign(frames, input);
        host.ProcessReplacing(left.data(), right.data(), frames);
        return left;
    }

    // Lets the first crossfade and the switch glide finish.
    void settle() {
        // 4096 frames outlast both the 45-frame crossfade and the 3521-frame switch glide, and a
        // type chosen beforehand is applied on the way.
        run(4096);
        log.clear();
    }

    // Full wet gain is 32767/32768, not exactly one, and the shift rounds down: 20000 becomes
    // 19999 while -20000 stays -20000.
    static int16_t fullWet(int32_t effectSignal) { return static_cast<int16_t>((32767 * effectSignal) >> 15); }

    // Must be declared before host, whose construction already logs through the probes' references
    // to it.
    CallLog log;
    CadrixMultiEffector host;
    std::vector<int16_t> left;
    std::vector<int16_t> right;
};

// Builds messages with status 0xF4 and the kind in the first data byte: 2 is a restart and 3 a
// reset. The time becomes the event's frame offset.
std::vector<MidiMessage> sequencerMessages(std::initializer_list<std::pair<int, uint64_t>> infoAndTime) {
    std::vector<MidiMessage> messages;
    for (const auto& [info, time] : infoAndTime)
        messages.emplace_back(0xF4, static_cast<uint8_t>(info), 0, time);
    return messages;
}

} // namespace

TEST_F(SlotHostTest, ConstructionCreatesInOrderRegistersMemoryAndStartsOnTheShortDelay) {
    std::vector<std::string> creationAndMemory;
    for (const auto& entry : log)
        if (entry.rfind("create", 0) == 0 || entry.find("GetMemorySize") != std::string::npos)
            creationAndMemory.push_back(entry);
    const std::vector<std::string> expectedStart = {
        "create 0",  "create 1",          "create 2",  "create 3",          "create 12", "12 GetMemorySize",
        "create 13", "13 GetMemorySize",  "create 11", "11 GetMemorySize",  "create 14", "14 GetMemorySize",
    };
    // std::equal with three iterators reads as many entries as the expected list has, so a shorter
    // log must stop the test here.
    ASSERT_GE(creationAndMemory.size(), expectedStart.size());
    EXPECT_TRUE(std::equal(expectedStart.begin(), expectedStart.end(), creationAndMemory.begin()));
    EXPECT_EQ(std::count(creationAndMemory.begin(), creationAndMemory.end(), "16 GetMemorySize"), 1);

    std::vector<int32_t> created;
    for (const auto& entry : creationAndMemory)
        if (entry.rfind("create ", 0) == 0)
            created.push_back(std::stoi(entry.substr(7)));
    EXPECT_TRUE(std::equal(created.begin(), created.end(), CadrixFxSlotTable::kCreationOrder.begin(),
                           CadrixFxSlotTable::kCreationOrder.end()));

    // Each effect is reset once while resumed and then left suspended; only the starting slot is
    // resumed again and given the stored edits.
    EXPECT_EQ(callsOf(5), (std::vector<std::string>{"Resume", "Reset", "Suspend"}));
    EXPECT_EQ(callsOf(12), (std::vector<std::string>{"GetMemorySize", "Resume", "Reset", "Suspend", "Resume",
                                                     "SetParameter 2=0", "SetParameter 3=0"}));
    EXPECT_EQ(host.GetCurrentEffect(), host.GetEffect(12));
    EXPECT_EQ(host.getParameterIF()->getParameter(0), 12);
    EXPECT_EQ(host.getParameterIF()->getParameter(1), 1);

    // The first block crossfades the Short Delay into itself, processing it once
    // and leaving it resumed, and fades in from dry.
    log.clear();
    const auto out = run(64, 10000);
    EXPECT_EQ(callsOf(12), (std::vector<std::string>{
                               "Resume", "Reset", "SetParameter 2=0", "SetParameter 3=0", "SetTempo 1200",
                               "UpdateTimeConstants true", "UpdateTimeConstants false"}));
    EXPECT_GT(out[0], 9900); // still nearly dry
}

TEST_F(SlotHostTest, TypeSwitchCrossfadesWithSquaredWeightsOver45Frames) {
    host.SetParameter(0, 6);
    settle();
    host.SetParameter(0, 5);
    const int32_t a = levelOf(6), b = levelOf(5);
    // u is the outgoing effect's weight. The products are shifted one by one before the sum, so
    // the rounding must be repeated here: at u = 32766 the terms are -1 and 19998, and 19997
    // becomes 19996 at full wet gain.
    auto expected = [&](int32_t u) {
        return fullWet((((32767 - u) * b) >> 15) + ((u * a) >> 15));
    };

    const auto first = run(32);
    // The fade gain starts at 32767 and drops by 743 a frame, and its square is the weight: frame
    // 1 has 32024, and 32024 * 32024 >> 15 is 31296.
    const int32_t weights[] = {32766, 31296, 29861, 28459};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(first[i], expected(weights[i])) << "frame " << i;
    EXPECT_TRUE(host.IsCrossfading());
    EXPECT_TRUE(callsOf(6).empty());

    // Second block continues from 32767 - 32 * 743 = 8991.
    const auto second = run(32);
    const int32_t g11 = 8991 - 11 * 743;
    EXPECT_EQ(second[0], expected((8991 * 8991) >> 15));
    EXPECT_EQ(second[11], expected((g11 * g11) >> 15));
    EXPECT_NE(second[11], fullWet(b));
    // Frame 12 here is frame 44 of the fade. Its gain is 75, whose square shifts down to 0, so the
    // outgoing effect is already silent in the fade's last frame.
    for (int i = 12; i < 32; ++i)
        EXPECT_EQ(second[i], fullWet(b)) << "frame " << i;
    EXPECT_FALSE(host.IsCrossfading());
    EXPECT_EQ(callsOf(6), (std::vector<std::string>{"Suspend"}));
}

TEST_F(SlotHostTest, SwitchCallsReachTheIncomingEffectInOrderWithTempoAndEdits) {
    settle();
    host.SetTempo(1400);
    // The host keeps these values besides passing them on, and replays them to the next effect it
    // switches to.
    host.SetParameter(2, 40);
    host.SetParameter(3, 90);
    // Edits and tempo reach only the current effect, at once.
    EXPECT_EQ(callsOf(12), (std::vector<std::string>{"SetTempo 1400", "SetParameter 2=40", "SetParameter 3=90"}));
    EXPECT_TRUE(callsOf(7).empty());
    EXPECT_EQ(host.GetTempo(), 1400);

    host.SetParameter(0, 7);
    // 64 frames are enough for the fast time constants to be both set and released within this one
    // block.
    run(64);
    EXPECT_EQ(callsOf(7), (std::vector<std::string>{"Resume", "Reset", "SetParameter 2=40", "SetParameter 3=90",
                                                    "SetTempo 1400", "UpdateTimeConstants true",
                                                    "UpdateTimeConstants false"}));
    log.clear();
    host.SetTempo(900);
    EXPECT_EQ(callsOf(7), (std::vector<std::string>{"SetTempo 900"}));
    EXPECT_TRUE(callsOf(12).empty());
}

TEST_F(SlotHostTest, FastTimeConstantsEndOnceFortyFourFramesHavePassed) {
    struct Case {
        std::vector<uint32_t> blocks;
        size_t releasedAfter; // index of the block at whose end smoothing returns
    };
    // The last case finds the boundary: 43 frames are too few and one more releases. In the third,
    // 32 frames are too few and 48 are enough.
    const Case cases[] = {{{64}, 0}, {{32, 32}, 1}, {{16, 16, 16}, 2}, {{43, 1}, 1}};
    // Each case takes a new type, since choosing the current one again would start no switch.
    int32_t type = 1;
    for (const auto& c : cases) {
        host.SetParameter(0, type);
        for (size_t block = 0; block < c.blocks.size(); ++block) {
            // Cleared for each block, so a release is counted in the block that caused it.
            log.clear();
            run(c.blocks[block]);
            const auto calls = callsOf(type);
            const bool released =
                std::find(calls.begin(), calls.end(), "UpdateTimeConstants false") != calls.end();
            EXPECT_EQ(released, block == c.releasedAfter) << "type " << type << " block " << block;
        }
        ++type;
    }
}

TEST_F(SlotHostTest, RepeatedOrAlreadyPendingTypeMakesOneSwitch) {
    settle();
    host.SetParameter(0, 12); // already pending and current: nothing happens
    run(16);
    EXPECT_FALSE(host.IsCrossfading());
    EXPECT_TRUE(callsOf(12).empty());

    host.SetParameter(0, 9);
    host.SetParameter(0, 9);
    run(16);
    // A second switch left waiting would start in this block and resume slot 9 again. The 80
    // frames also finish the fade, which gives the one Suspend.
    run(64);
    const auto calls = callsOf(9);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Resume"), 1);
    const auto outgoing = callsOf(12);
    EXPECT_EQ(std::count(outgoing.begin(), outgoing.end(), "Suspend"), 1);
}

TEST_F(SlotHostTest, SwitchDuringCrossfadeMakesTheIncomingEffectOutgoingAtFullWeight) {
    settle();
    host.SetParameter(0, 6);
    run(16); // 12 fading out, 6 fading in
    log.clear();
    host.SetParameter(0, 5);
    // The new fade starts from the beginning, so slot 6 jumps from its partial weight to nearly
    // full, and 64 frames are enough to complete it.
    const auto out = run(64);
    // Frame 0 carries the effect that was fading in at weight 32766.
    EXPECT_EQ(out[0], fullWet((((32767 - 32766) * levelOf(5)) >> 15) + ((32766 * levelOf(6)) >> 15)));
    EXPECT_EQ(out[63], fullWet(levelOf(5)));
    EXPECT_TRUE(callsOf(12).empty()); // left the mix without Suspend
    const auto calls = callsOf(6);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Suspend"), 1);
    EXPECT_EQ(calls.back(), "Suspend");
}

TEST_F(SlotHostTest, SwitchOffGlidesToDryAndAResetMessageMakesItImmediate) {
    host.SetParameter(0, 5);
    settle();
    const int16_t input = 16000;
    // The dry path has the same gain just below one, so 16000 comes out as 15999.
    const int16_t effect = levelOf(5);
    // While any wet gain is left, the negative effect signal still pulls the sum down.
    const int16_t dry = static_cast<int16_t>((32767 * input) >> 15);
    EXPECT_EQ(run(16, input)[15], fullWet(effect));

    // A reset message sets the wet gain to exactly full, where the glide starts.
    auto reset = sequencerMessages({{3, 0}});
    host.processEvents(&reset);
    host.SetParameter(1, 0);
    const auto out = run(4096, input);
    // The middle between -20000 and 16000 is -2000. Half the way takes 223 frames but all of it
    // 3521, so the glide slows down as it nears dry.
    EXPECT_NEAR(out[222], (effect + input) / 2, 330); // half-way after 223 frames
    EXPECT_LT(out[3519], dry);
    EXPECT_EQ(out[3520], dry); // exactly dry after 3521 frames
    EXPECT_EQ(host.getParameterIF()->getValueExpression(1, 0), "Off");

    host.SetParameter(1, 1);
    // Without this message the switch would glide back from dry; the reset puts the wet gain at
    // full before the block starts.
    auto messages = sequencerMessages({{3, 0}});
    host.processEvents(&messages);
    const auto on = run(16, input);
    EXPECT_EQ(on[0], fullWet(effect)); // fully wet from the first frame
}

TEST_F(SlotHostTest, ResetMessageEndsACrossfadeAtOnce) {
    settle();
    host.SetParameter(0, 6);
    run(16);
    auto messages = sequencerMessages({{3, 5}});
    host.processEvents(&messages);
    // The fade ends when the message is handed over, before any frame is rendered, although the
    // event itself is timed for frame 5.
    EXPECT_FALSE(host.IsCrossfading());
    EXPECT_TRUE(callsOf(12).empty());
    const auto out = run(16);
    EXPECT_EQ(out[0], fullWet(levelOf(6)));
    // The reset event reaches the current effect at its frame.
    const auto calls = callsOf(6);
    // Slot 6 had processed 16 frames before this block, so offset 5 is its frame 21.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Trigger 5 at 21"), calls.end());
}

TEST_F(SlotHostTest, EventListsFollowTheBlocksMidi) {
    settle();
    auto pending = [&](int32_t slot) { return host.GetEffect(slot)->PendingEventCount(); };
    // Restart (2) and reset (3) become events; other messages do not.
    std::vector<MidiMessage> messages = sequencerMessages({{2, 100}, {3, 5000}, {1, 10}});
    messages.emplace_back(0x90, 60, 100, 0);
    host.processEvents(&messages);
    // Every slot gets the list, not only the current effect.
    for (int32_t slot = 0; slot < CadrixFxSlotTable::kSlotCount; ++slot)
        ASSERT_EQ(pending(slot), 2u) << "slot " << slot;
    const SorvikDspEvent* first = host.GetEffect(3)->PendingEvents();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->type, SorvikDspEvent::kTypeRestart);
    EXPECT_EQ(first->frameOffset, 100);
    ASSERT_NE(first->next, nullptr);
    EXPECT_EQ(first->next->type, SorvikDspEvent::kTypeReset);

    // An empty vector leaves the queues alone; MIDI without sequencer messages clears them.
    std::vector<MidiMessage> none;
    host.processEvents(&none);
    host.processEvents(nullptr);
    EXPECT_EQ(pending(3), 2u);
    // A note makes no event, but it makes the vector non-empty, so the new and empty event list
    // replaces the two that were waiting.
    std::vector<MidiMessage> notes = {MidiMessage(0x90, 60, 100, 0)};
    host.processEvents(&notes);
    EXPECT_EQ(pending(3), 0u);

    // More events than the effects hold are capped, never written over pending ones.
    std::vector<MidiMessage> flood;
    for (int i = 0; i < 300; ++i)
        flood.emplace_back(0xF4, 2, 0, static_cast<uint64_t>(i));
    host.processEvents(&flood);
    EXPECT_EQ(pending(3), CadrixMultiEffector::kMaxEvents);
    const SorvikDspEvent* event = host.GetEffect(3)->PendingEvents();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->frameOffset, 0);
    // Walks to the last kept event. Its offset of 255 shows that the first 256 were kept in order
    // and the last 44 dropped.
    for (uint64_t n = 1; n < pending(3); ++n)
        event = event->next;
    EXPECT_EQ(event->frameOffset, 255);
}

TEST_F(SlotHostTest, LongBlocksAreProcessedInPiecesWithEventsAtTheirFrames) {
    settle();
    auto messages = sequencerMessages({{3, 100}, {3, 4500}});
    host.processEvents(&messages);
    log.clear();
    // The probe has counted 4096 frames so far.
    const auto out = run(5000, 1234);
    // Looks at both sides of frame 4096 as well as both ends of the block.
    for (uint32_t i : {0u, 4095u, 4096u, 4999u})
        EXPECT_EQ(out[i], fullWet(levelOf(12))) << "frame " << i;
    const auto calls = callsOf(12);
    // Offsets count from the start of the whole block, not of a piece: 4096 + 100 and 4096 + 4500.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Trigger 5 at 4196"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Trigger 5 at 8596"), calls.end());
    // Exactly two triggers show that no event fires again in a later piece.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("Trigger", 0) == 0; }),
              2);

    // Pending changes are applied in a long block too.
    host.SetParameter(0, 6);
    EXPECT_EQ(run(4097)[4096], fullWet(levelOf(6)));
}

TEST_F(SlotHostTest, UnknownTypeLeavesNoEffectAndPassesTheInput) {
    settle();
    host.SetParameter(0, 99);
    run(64, 1000);
    EXPECT_EQ(host.GetCurrentEffect(), nullptr);
    // With no current effect the trigger must be dropped without a call to any probe.
    host.Trigger(Kind::kReset);
    const auto out = run(16, 1000);
    // The input takes the effect's place in the wet path and gets its gain, so 1000 comes out as
    // 999.
    EXPECT_EQ(out[0], fullWet(1000));
    EXPECT_EQ(host.getParameterIF()->getValueExpression(0, 99), "");
    for (const auto& entry : log)
        EXPECT_EQ(entry.find("Trigger"), std::string::npos) << entry;
}

TEST_F(SlotHostTest, HostResetRestartsEveryEffectAndNeverUsesTheSequenceRestartReset) {
    settle();
    host.SetParameter(0, 6);
    // 16 frames leave the crossfade running and the fast time constants set, so no release shows
    // in the calls below.
    run(16);
    host.Trigger(Kind::kSequenceRestart);
    host.Reset();
    EXPECT_FALSE(host.IsCrossfading());
    EXPECT_EQ(callsOf(6), (std::vector<std::string>{"Resume", "Reset", "SetParameter 2=0", "SetParameter 3=0",
                                                    "SetTempo 1200", "UpdateTimeConstants true", "Trigger 6 at 15",
                                                    "Reset"}));
    // A suspended effect is resumed for its reset and suspended again, while slot 6, already
    // active, gets the Reset alone.
    EXPECT_EQ(callsOf(20), (std::vector<std::string>{"Resume", "Reset", "Suspend"}));
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& entry) {
        return entry.find("ResetSequenceRelatedLFO") != std::string::npos;
    }));
}
