#include "DrumKitTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace drumtest;
using Lane = velmar::sorvik::plugin::cadrix::Q53710DrumParameterInfo;
using velmar::sorvik::plugin::cadrix::effects::CadrixFx;
using velmar::sorvik::plugin::cadrix::effects::CadrixFxMemoryAssigner;

namespace {

// Largest absolute sample. An empty vector gives 0, and a result of exactly 0 means that every
// sample was zero.
float Peak(const std::vector<float>& v) {
    float p = 0.0f;
    for (float x : v)
        p = std::max(p, std::fabs(x));
    return p;
}

// An effect that passes its input and counts the reset triggers it receives.
class TriggerSpy : public CadrixFx {
public:
    // The counter is borrowed, so it has to outlive the kit that uses the effect; the tests
    // declare it before the kit.
    explicit TriggerSpy(int* resets) : resets_(resets) {}
    void Process(int16_t**, uint32_t) noexcept override {}
    int32_t SetParameter(uint64_t, int32_t value) override { return value; }
    void Reset() noexcept override {}
    void UpdateTimeConstants(bool) noexcept override {}
    void Trigger(ETriggerType kind) noexcept override {
        if (kind == ETriggerType::kReset)
            ++*resets_;
    }

private:
    int* resets_;
};

} // namespace

TEST(SorvikDrumKit, MasterTableAndGlide) {
    using Master = velmar::sorvik::plugin::cadrix::GlobalSaveParameterDispatcher;
    const auto& table = Master::masterTable();
    // The gains have 14 fractional bits, so the 16384 at index 101 is a gain of one and 32690 at
    // index 127 is nearly two.
    const std::pair<int, int> entries[] = {{0, 0}, {1, 4}, {100, 16011}, {101, 16384}, {127, 32690}};
    for (auto [index, gain] : entries)
        EXPECT_EQ(table[size_t(index)], gain) << index;

    Master master(4);
    int32_t value = 101;
    master.setParameter(0, value);
    EXPECT_EQ(master.target(), 16384);
    value = 300;
    master.setParameter(0, value);
    EXPECT_EQ(master.getParameter(0), 300) << "stored as given";
    // The index is masked, not clamped: 300 & 127 is 44.
    EXPECT_EQ(master.target(), table[300 & 127]);
    value = 101;
    master.setParameter(0, value);
    std::vector<int32_t> frames(4 * 2048, 0);
    // The buffer holds four samples for each frame, and the two pointers start at the third and
    // fourth sample of the first one.
    int32_t* channels[2] = {frames.data() + 2, frames.data() + 3};
    for (int i = 0; i < 20; ++i)
        master.process(channels, 2048);
    EXPECT_EQ(master.current(), 15907) << "the glide stops short of the target";

    EXPECT_EQ((15907 * 10000) >> 14, 9708);
    // The make-up gain lifts 9708 to 12021. For -10000 the first shift already gives -9709, one
    // further from zero, which is why the two results are not mirror images.
    EXPECT_EQ(Master::Shape(15907, 10000), 12021);
    EXPECT_EQ(Master::Shape(15907, -10000), -12023) << "the shifts round towards minus infinity";
    // A full-scale sample at the settled gain of "Master OUT" 101: the limiter's formula
    // gives 31,813 into the knee, less 5,399, plus the make-up: 32,707.
    EXPECT_EQ(Master::Shape(15907, 32767), 32707);
    EXPECT_EQ(Master::Shape(16384, 32767), 32766) << "full scale stays near full scale";
    // Before limiting, this product is (32690 * 32767) >> 14 = 65378, about twice what 16 bits can
    // hold.
    EXPECT_EQ(Master::Shape(32690, 32767), 32766);
    EXPECT_EQ(Master::Shape(15907, 0), 0);
}

// A fresh stage starts where its glide from silence would stop, so a hit at the very first
// frame after a program sets "Master OUT" plays at the kit's level, not faded in; later
// changes glide.
TEST(SorvikDrumKit, AFreshMasterStageStartsAtItsSettledGain) {
    using Master = velmar::sorvik::plugin::cadrix::GlobalSaveParameterDispatcher;
    for (int index = 0; index < 128; ++index) {
        int32_t target = Master::masterTable()[size_t(index)], glided = 0;
        for (int i = 0; i < 20000; ++i)
            glided = (target * 102 + glided * 32665) >> 15;
        // This holds for a glide that starts at zero. Coming down from above, the same formula
        // would stall elsewhere, at 16224 for a target of 16384.
        EXPECT_EQ(Master::settledFromSilence(target), glided) << index;
    }
    Master master(4);
    int32_t value = 101;
    master.setParameter(0, value);
    std::vector<int32_t> frames(4 * 64, 0);
    int32_t* channels[2] = {frames.data() + 2, frames.data() + 3};
    // A single frame is enough, since the first call jumps to the settled gain.
    master.process(channels, 1);
    EXPECT_EQ(master.current(), 15907);
    value = 127;
    master.setParameter(0, value);
    master.process(channels, 1);
    // One frame moves the gain from 15907 to 15958, far from its new target of 32690.
    EXPECT_EQ(master.current(), (32690 * 102 + 15907 * 32665) >> 15) << "a later change glides";
}

TEST(SorvikDrumKit, SilentWithoutNotesAndUntilMasterOutIsSet) {
    DrumBundle bundle(EightDrums());
    SorvikDrumKit kit(44100.0f, bundle.rom(), 8, 264600);
    std::vector<float> l, r;
    kit.keyOn(36, 127);
    Render(kit, l, r, 2048);
    EXPECT_EQ(Peak(l) + Peak(r), 0.0f) << "a fresh master stage is closed";

    SetMaster(kit, 100);
    // This block is thrown away: it lets the first hit and its tails run out, so that the next one
    // can be compared with exact zero.
    Render(kit, l, r, 20000);
    Render(kit, l, r, 4096);
    EXPECT_EQ(Peak(l) + Peak(r), 0.0f) << "exact silence once the tails have ended";
    // A new hit on the same kit is heard, so the silence before it came from having no notes and
    // not from a closed master.
    kit.keyOn(36, 127);
    Render(kit, l, r, 2048);
    EXPECT_GT(Peak(l), 0.01f);
}

TEST(SorvikDrumKit, EffectRoutingDecidesWhatPassesTheSlot) {
    int resets = 0;
    auto silentSlot = [&resets](int32_t, CadrixFxMemoryAssigner*) -> CadrixFx* {
        // Mute takes over the constructor and the counter of TriggerSpy and changes just the
        // processing: it overwrites both channels in place with zeros, so whatever goes through
        // the slot is lost.
        struct Mute : TriggerSpy {
            using TriggerSpy::TriggerSpy;
            void Process(int16_t** io, uint32_t frames) noexcept override {
                std::fill(io[0], io[0] + frames, int16_t(0));
                std::fill(io[1], io[1] + frames, int16_t(0));
            }
        };
        return new Mute(&resets);
    };
    for (int send = 0; send < 2; ++send) {
        DrumBundle bundle(EightDrums());
        SorvikDrumKit kit(44100.0f, bundle.rom(), 8, 264600, silentSlot);
        SetMaster(kit, 101);
        // Note 36 plays lane 0, the lane whose send is set here: 0 goes past the effect, 1 goes
        // through it.
        SetLane(kit, 0, Lane::kFXSend, send);
        std::vector<float> l, r;
        Render(kit, l, r, 8192); // the slot's switch has glided fully to the effect
        kit.keyOn(36, 127);
        Render(kit, l, r, 1024);
        if (send == 0)
            EXPECT_GT(Peak(l), 0.01f) << "dry voices bypass the effect";
        else
            EXPECT_EQ(Peak(l), 0.0f) << "effect voices are heard only through the effect";
    }
}

TEST(SorvikDrumKit, RegionChangesTriggerOnlyTheSequencedEffects) {
    int resets = 0;
    auto spies = [&resets](int32_t, CadrixFxMemoryAssigner*) -> CadrixFx* { return new TriggerSpy(&resets); };
    DrumBundle bundle(EightDrums());
    SorvikDrumKit kit(44100.0f, bundle.rom(), 8, 264600, spies);
    std::vector<float> l, r;
    struct Case {
        int32_t type;
        int resets;
    };
    // A region change has to reset types 8, 9 and 11 and leave 10, 12 and 0 alone.
    const Case cases[] = {{8, 1}, {9, 1}, {10, 0}, {11, 1}, {12, 0}, {0, 0}};
    for (const Case& c : cases) {
        int32_t type = c.type;
        kit.parameterTable(SorvikDrumKit::kEffectSlot)->setParameter(0, type);
        // Rendering comes before the counter is cleared, so a reset caused by the change of type
        // itself is not counted.
        Render(kit, l, r, 64);
        resets = 0;
        kit.seqRegionChanged();
        EXPECT_EQ(resets, c.resets) << c.type;
        resets = 0;
        kit.seqStarted();
        EXPECT_EQ(resets, 1) << "every effect hears a start";
    }
}

TEST(SorvikDrumKit, ParameterTableOfFourLanesLeavesTheRestEmpty) {
    DrumBundle bundle(EightDrums());
    SorvikDrumKit kit(44100.0f, bundle.rom(), 4, 352800);
    for (int slot = 0; slot < SorvikDrumKit::kTableSlots; ++slot) {
        // Slots 0 to 3 hold the lanes and 16 to 22 the shared tables. With four lanes, slots 4 to
        // 15 stay empty, and callers get a null pointer for them.
        const bool filled = slot < 4 || (slot >= 16 && slot <= 22);
        EXPECT_EQ(kit.parameterTable(slot) != nullptr, filled) << slot;
    }
    EXPECT_EQ(kit.parameterTable(35), nullptr);
    EXPECT_STREQ(kit.parameterTable(SorvikDrumKit::kMasterSlot)->getParameterDescription(0)->name,
                 "Master OUT");
    IParameter* global = kit.parameterTable(SorvikDrumKit::kGlobalSlot);
    EXPECT_STREQ(global->getParameterDescription(0)->name, "BPMx10");
    EXPECT_STREQ(global->getParameterDescription(1)->name, "Trigger");
    EXPECT_STREQ(global->getParameterDescription(2)->name, "---");
    // The unit is a tenth of a beat per minute, so 1405 means 140.5. The value goes through to the
    // effector and cannot be read back here, where the table answers -1.
    int32_t bpm = 1405;
    global->setParameter(0, bpm);
    EXPECT_EQ(kit.effector().GetTempo(), 1405);
    EXPECT_EQ(global->getParameter(0), -1);
    EXPECT_STREQ(kit.parameterTable(19)->getParameterDescription(1)->name, "R Level");
    // A new kit gives each lane its own number, both as its wave and as its ExAssign value.
    for (int lane = 0; lane < 4; ++lane) {
        EXPECT_EQ(kit.parameterTable(lane)->getParameter(Lane::kWave), lane);
        EXPECT_EQ(kit.parameterTable(lane)->getParameter(Lane::kExAssign), lane);
    }
}

TEST(SorvikDrumKit, OutputDoesNotDependOnCallSizes) {
    std::vector<Drum> drums = EightDrums();
    // A right channel of its own makes this drum stereo, so the comparison covers both kinds.
    drums[3].right = Tone(2900, 13.0);
    DrumBundle bundle(drums);
    // Notes, a level change and a finished voice followed by a new start, at fixed frames.
    struct Event {
        // A lane of -1 marks a note; otherwise the event sets that lane's level and the note is
        // unused.
        int frame, note, lane, level;
    };
    // Events must be sorted by frame, because the loop below looks only at the next one. Several
    // lie a frame apart, and the run from 5000 to 5007 starts eight notes on eight successive
    // frames.
    const Event events[] = {{0, 36, -1, 0},    {5, 38, -1, 0},    {700, 37, -1, 0},  {701, 39, -1, 0},
                            {1000, 0, 0, 40},  {2222, 36, -1, 0}, {2223, 43, -1, 0}, {5000, 40, -1, 0},
                            {5001, 41, -1, 0}, {5002, 42, -1, 0}, {5003, 43, -1, 0}, {5004, 36, -1, 0},
                            {5005, 37, -1, 0}, {5006, 38, -1, 0}, {5007, 39, -1, 0}, {9000, 42, -1, 0}};
    const int total = 12000;
    auto phrase = [&](int call) {
        SorvikDrumKit kit(44100.0f, bundle.rom(), 8, 264600);
        SetMaster(kit, 101);
        SetLane(kit, 2, Lane::kFXSend, 0);
        SetLane(kit, 5, Lane::kEGTime, 30);
        std::vector<float> left(total), right(total);
        size_t next = 0;
        for (int at = 0; at < total;) {
            while (next < std::size(events) && events[next].frame == at) {
                const Event& e = events[next++];
                if (e.lane >= 0)
                    SetLane(kit, e.lane, Lane::kLevel, e.level);
                else
                    kit.keyOn(e.note, 100);
            }
            int n = std::min(call, total - at);
            // A call is cut short where the next event falls, so the event takes effect on its
            // exact frame at any call size. From frame 5, a 4096-frame call shrinks to 700 - 5 =
            // 695. The events due now have been consumed, so n is at least 1 and the loop moves
            // on.
            if (next < std::size(events))
                n = std::min(n, events[next].frame - at);
            float* out[2] = {left.data() + at, right.data() + at};
            kit.processReplacing(nullptr, out, n);
            at += n;
        }
        // Both channels go into one vector, so a single comparison covers them.
        left.insert(left.end(), right.begin(), right.end());
        return left;
    };
    const std::vector<float> reference = phrase(4096);
    // Without this check, phrases that were all silent would match too.
    EXPECT_GT(Peak(reference), 0.05f);
    // The comparison is exact: state carried from call to call may not depend on where the calls
    // are cut.
    for (int call : {1, 3, 64, 512})
        EXPECT_EQ(phrase(call), reference) << call;
}

TEST(SorvikDrumKit, AWaveChangeFadesTheSoundingVoiceOnItsOwnData) {
    std::vector<Drum> drums = EightDrums();
    // Opposite signs show which sample is being read: any negative output during the fade would
    // come from the new one.
    drums[0].left = Constant(20000, 16000);
    drums[1].left = Constant(20000, -16000);
    KitHarness h(drums);
    SorvikDrumKit& kit = h.kit;
    const std::vector<float>& l = h.left;
    kit.keyOn(36, 127);
    h.frames(1000);
    ASSERT_GT(l.back(), 0.1f);
    // The change arrives while the voice is sounding. The buffer h.left then holds just the latest
    // block, so l[0] is the first frame after the change.
    SetLane(kit, 0, Lane::kWave, 1);
    h.frames(4000);
    EXPECT_GE(*std::min_element(l.begin(), l.end()), 0.0f) << "never the new sample's data";
    EXPECT_LT(l[300], l[0] * 0.6f) << "a short fade";
    EXPECT_EQ(l.back(), 0.0f);
    kit.keyOn(36, 127);
    h.frames(1000);
    EXPECT_LT(l.back(), -0.1f) << "the next note plays the new sample";
}

TEST(SorvikDrumKit, AVoiceOnTheBufferAboutToBeRewrittenStopsAtOnce) {
    std::vector<Drum> drums = EightDrums();
    drums[0].left = Constant(20000, 16000);
    // The three levels tell the samples apart: a voice still reading the rewritten buffer would
    // turn to a steady negative output.
    drums[1].left = Constant(20000, 4000);
    drums[2].left = Constant(20000, -8000);
    KitHarness h(drums);
    const std::vector<float>& l = h.left;
    h.kit.keyOn(36, 127);
    h.frames(1000);
    SetLane(h.kit, 0, Lane::kWave, 1); // the voice fades on the buffer it started with
    h.frames(50);
    // The voice must still be fading here, otherwise the second change would meet no reader and
    // the test would prove nothing.
    ASSERT_GT(l.back(), 0.05f);
    SetLane(h.kit, 0, Lane::kWave, 2); // which now receives the next sample
    h.frames(4000);
    // Only the low boost's ringing after the cut, never the new sample's steady -8000.
    EXPECT_TRUE(std::all_of(l.begin() + 64, l.end(), [](float x) { return x == 0.0f; }))
        << "the rewritten buffer is never heard";
}

TEST(SorvikDrumKit, LongCallsAreCutIntoWorkBufferPieces) {
    DrumBundle bundle(EightDrums());
    auto render = [&](int call) {
        SorvikDrumKit kit(44100.0f, bundle.rom(), 8, 264600);
        SetMaster(kit, 101);
        SetLane(kit, 0, Lane::kFXSend, 0);
        kit.keyOn(36, 127);
        std::vector<float> l(10000), r(10000);
        // Calls of 5000 frames are longer than a work buffer and have to be split inside the kit,
        // while 2048 fits as it is. The last 2048 call covers the remaining 10000 - 8192 = 1808
        // frames.
        for (int at = 0; at < 10000; at += call) {
            float* out[2] = {l.data() + at, r.data() + at};
            kit.processReplacing(nullptr, out, std::min(call, 10000 - at));
        }
        return l;
    };
    EXPECT_EQ(render(5000), render(2048));
}
