/*
 * Drives the shared notifier and its message queue on a virtual clock and checks which
 * notifications come out, in what order, when and with what user info. A test appends messages to
 * the queue, advances the main run loop by a number of ticks, and then reads the list that the
 * fixture's observer has filled. Nothing is posted at the moment of appending, so an assertion
 * made before the run loop moves sees an empty list. The notifier, run loop and notification
 * centre outlive a single test, which is why the fixture resets them on both sides.
 */
#include "plugin/SVEventNotifier.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Clock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"

using fnd::Value;
using velmar::ostin::core::boxed;
using velmar::pelk::MessageQueue;

namespace {

// The division is done in float and then widened, giving about 0.0333333351 instead of
// 0.0333333333. The interval is compared with EXPECT_DOUBLE_EQ, so writing 1.0 / 30.0 here would
// no longer match.
constexpr double kTick = static_cast<double>(1.0f / 30.0f);

// A record of one delivered notification. The time is the virtual clock's reading inside the
// observer callback, so it shows which tick made the delivery.
struct Posted {
    std::string name;
    Value userInfo;
    double time = 0.0;
};

// GoogleTest builds a new fixture for each test, so the list and the hook start empty, while the
// notifier they watch is the same object throughout.
class EventNotifierTest : public ::testing::Test {
protected:
    // The run loop receives the virtual clock before the notifier is reset. The tests count on a
    // notifier that is already running when they start, with its first tick due one interval after
    // the clock's zero.
    void SetUp() override {
        fnd::RunLoop::main().reset();
        fnd::RunLoop::main().setClock(clock);
        notifier.resetForTesting();
        // The callback captures this, and the notification centre lives longer than the fixture,
        // so the returned id has to be kept for TearDown to remove the observer.
        observer = fnd::NotificationCenter::defaultCenter().addObserver(
            "", nullptr, [this](const fnd::Notification& n) {
                // The record is stored before the hook runs, so a hook that looks at posted.size()
                // already counts the notification it is handling.
                posted.push_back({n.name, n.userInfo, clock->now()});
                if (onPost)
                    onPost(n);
            });
    }

    // The observer goes first, so a notification raised during the two resets could not reach a
    // fixture that is being taken down.
    void TearDown() override {
        fnd::NotificationCenter::defaultCenter().removeObserver(observer);
        notifier.resetForTesting();
        fnd::RunLoop::main().reset();
    }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& p : posted)
            out.push_back(p.name);
        return out;
    }

    std::shared_ptr<fnd::VirtualClock> clock = std::make_shared<fnd::VirtualClock>();
    SVEventNotifier& notifier = SVEventNotifier::sharedInstance();
    // Members are initialised in declaration order, and this one dereferences what the notifier
    // returns, so it has to stay below the notifier.
    MessageQueue& queue = *notifier.notificator();
    fnd::NotificationCenter::ObserverId observer = 0;
    std::vector<Posted> posted;
    // Lets a test act in the middle of a delivery. It is empty by default, and calling an empty
    // std::function throws, hence the check in the observer.
    std::function<void(const fnd::Notification&)> onPost;
};

// dict({}) yields an empty dictionary, which is a different expectation from a null Value: the
// argumentless pluginReordered carries the former, sequencerRunChanged the latter.
Value dict(Value::Dictionary d) {
    return Value(std::move(d));
}

} // namespace

TEST_F(EventNotifierTest, PostsQueuedMessagesOnEachThirtiethOfASecond) {
    EXPECT_EQ(&SVEventNotifier::sharedInstance(), &notifier);
    EXPECT_EQ(notifier.getEventQueue(), notifier.notificator());
    ASSERT_TRUE(notifier.isRunning());
    EXPECT_DOUBLE_EQ(notifier.eventTimer()->interval(), kTick);

    notifier.getEventQueue()->macroParameterUpdated(1, 2);
    // Stops at 0.9 of a tick, then moves on to 1.1, so the first tick falls inside the second run.
    // The recorded time is exactly one tick and not 1.1, because the clock stands at the timer's
    // due time while the timer fires. The next run goes from 1.1 to 2.1 and catches tick 2 in the
    // same way.
    fnd::RunLoop::main().runFor(kTick * 0.9);
    EXPECT_TRUE(posted.empty());
    fnd::RunLoop::main().runFor(kTick * 0.2);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_DOUBLE_EQ(posted[0].time, kTick);

    queue.macroProgramChanged(1, 4);
    fnd::RunLoop::main().runFor(kTick);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_DOUBLE_EQ(posted[1].time, 2 * kTick);
    EXPECT_EQ(posted[1].name, SVEventMacroProgramChanged);
}

TEST_F(EventNotifierTest, SuspendedTimerKeepsMessagesUntilResumed) {
    // Two suspensions are followed by a resume that has to be enough on its own, so suspending
    // must not be counted.
    notifier.suspendTimer();
    notifier.suspendTimer();
    EXPECT_FALSE(notifier.isRunning());
    queue.pluginParameterUpdated(9);
    // One virtual second spans about thirty tick intervals, so a timer that was still alive would
    // have delivered the message.
    fnd::RunLoop::main().runFor(1.0);
    EXPECT_TRUE(posted.empty());

    notifier.resumeTimer();
    const auto timer = notifier.eventTimer();
    // A second resume has to keep the same timer object; replacing it would restart the interval.
    notifier.resumeTimer();
    EXPECT_EQ(notifier.eventTimer(), timer);

    const double resumedAt = clock->now();
    // Three ticks fit into this run but one post is expected, since the first tick consumes the
    // message. The due time counts from the resume: about 1.0333 s. A timer that had kept its old
    // rhythm would have fired almost at once, near 1.00000005 s, its thirtieth tick.
    fnd::RunLoop::main().runFor(kTick * 3.5);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_DOUBLE_EQ(posted[0].time, resumedAt + kTick);
    EXPECT_EQ(posted[0].name, SVEventPluginParameterUpdated);
}

TEST_F(EventNotifierTest, MessageBufferIsPostedBeforeRealtimeBufferAndLateAppendsInTheSameTick) {
    // Appended first but expected second: the macro update and the run change wait in different
    // buffers, and the buffers are emptied in a fixed order whatever the order of appending.
    queue.macroParameterUpdated(1, 7);
    queue.sequencerRunChanged();
    // Appends one more message while the second notification is still being delivered. The run
    // covers a single tick, so the third name can only appear if the drain also picks up messages
    // that arrive during it. The added message has another name, so the hook does not trigger
    // itself again.
    onPost = [this](const fnd::Notification& n) {
        if (n.name == SVEventMacroParameterUpdated && posted.size() == 2)
            queue.pluginParameterUpdated(1);
    };
    fnd::RunLoop::main().runFor(kTick);
    EXPECT_EQ(names(), (std::vector<std::string>{"seqRun", SVEventMacroParameterUpdated,
                                                 SVEventPluginParameterUpdated}));
}

TEST_F(EventNotifierTest, EveryPublisherEventPostsItsNameAndUserInfo) {
    // The lambdas in the table hold this string by reference, so it has to live until the loop
    // over the rows has finished.
    const std::string key = "track-7";
    struct Row {
        std::function<void(MessageQueue&)> publish;
        std::string name;
        Value userInfo; // null: no user-info dictionary
    };
    const Value trackKey = dict({{"SVEventInfoTrackKey", key}});
    // Sequencer events use other dictionary keys than track events: "trackKey" with a region
    // number here, "SVEventInfoTrackKey" above. Observers look entries up by this text, so the two
    // shapes must not be merged.
    auto seqKey = [&](unsigned region) { return dict({{"trackKey", key}, {"regionNumber", region}}); };
    // Names and keys written as literals fix the exact text that is posted. In the two MIDI rows
    // one integer carries note and velocity as note * 256 + velocity: 60 * 256 + 100 = 15460 comes
    // back as note 60 and velocity 100, and 60 * 256 as note 60 and velocity 0. Their status
    // values are 144 for note on and 128 for note off.
    const std::vector<Row> rows{
        {[&](MessageQueue& q) { q.trackAdded(key); }, "SVEventTrackAdded", trackKey},
        {[&](MessageQueue& q) { q.trackDeleted(key); }, "SVEventTrackDeleted", trackKey},
        {[&](MessageQueue& q) { q.trackReordered(key); }, "SVEventTrackReordered",
         dict({{"SVEventInfoTrackKeyFrom", key}})},
        {[&](MessageQueue& q) { q.trackReordered("a", "b"); }, "SVEventTrackReordered",
         dict({{"SVEventInfoTrackKeyFrom", "a"}, {"SVEventInfoTrackKeyTo", "b"}})},
        {[&](MessageQueue& q) { q.trackDuplicated(key); }, "SVEventTrackDuplicated",
         dict({{"SVEventInfoTrackKeyTo", key}})},
        {[&](MessageQueue& q) { q.trackDuplicated("to", "from"); }, "SVEventTrackDuplicated",
         dict({{"SVEventInfoTrackKeyTo", "to"}, {"SVEventInfoTrackKeyFrom", "from"}})},
        {[&](MessageQueue& q) { q.trackFrozen(key); }, "DidFreeze", trackKey},
        {[&](MessageQueue& q) { q.trackUnfrozen(key); }, "DidUnFreeze", trackKey},
        {[&](MessageQueue& q) { q.trackTypeSwapped(key); }, "SVEventTrackTypeSwapped", trackKey},
        {[&](MessageQueue& q) { q.trackColorChanged(key); }, "SVEvenTrackColorChanged", trackKey},
        {[&](MessageQueue& q) { q.pluginAdded(key, 2); }, "SVEventPluginAdded",
         dict({{"SVEventInfoTrackKey", key}, {"SVEventInfoPluginID", 2}})},
        {[&](MessageQueue& q) { q.pluginDeleted(key, 3); }, "SVEventPluginDeleted",
         dict({{"SVEventInfoTrackKey", key}, {"SVEventInfoPluginID", 3}})},
        {[&](MessageQueue& q) { q.pluginReordered(); }, "SVEventPluginReordered", dict({})},
        {[&](MessageQueue& q) { q.pluginReordered(key, 3, 5); }, "SVEventPluginReordered",
         dict({{"SVEventInfoTrackKey", key}, {"SVEventInfoPluginIDFrom", 3}, {"SVEventInfoPluginIDTo", 5}})},
        {[&](MessageQueue& q) { q.pluginReplaced(key, 4); }, "SVEventPluginReplaced",
         dict({{"SVEventInfoTrackKey", key}, {"SVEventInfoPluginID", 4}})},
        {[&](MessageQueue& q) { q.pluginDuplicated(key, 6, 8); }, "SVEventPluginDuplicated",
         dict({{"SVEventInfoTrackKey", key}, {"SVEventInfoPluginIDFrom", 6}, {"SVEventInfoPluginIDTo", 8}})},
        {[&](MessageQueue& q) { q.pluginConnectionAdded(); }, "SVEventPluginConnectionAdded", {}},
        {[&](MessageQueue& q) { q.pluginConnectionRemoved(); }, "SVEventPluginConnectionRemoved", {}},
        {[&](MessageQueue& q) { q.trackAudioInConnectionChanged(key); },
         "SVEventTrackAudioInConnectionChanged", trackKey},
        {[&](MessageQueue& q) { q.sequencerRunChanged(); }, "seqRun", {}},
        {[&](MessageQueue& q) { q.sequencerRecordChanged(); }, "seqRec", {}},
        {[&](MessageQueue& q) { q.sequencerRewound(); }, "seqRewinded", {}},
        {[&](MessageQueue& q) { q.regionNoteChanged(key, 1); }, "seqRegionNote", seqKey(1)},
        {[&](MessageQueue& q) { q.regionAutomationChanged(key, 2); }, "seqRegionAutomation", seqKey(2)},
        {[&](MessageQueue& q) { q.automationCountChanged(key, 3); }, "seqNumAutomationChanged", seqKey(3)},
        {[&](MessageQueue& q) { q.sequencerTrackDuplicated(key); }, "seqTrackDuplicated",
         dict({{"trackKey", key}})},
        {[&](MessageQueue& q) { q.regionAdded(); }, "seqRegionAdded", {}},
        {[&](MessageQueue& q) { q.regionParameterChanged(4u); }, "seqRegionParamChanged",
         dict({{"regionNumber", 4u}})},
        {[&](MessageQueue& q) { q.clipParameterChanged(key, 5); }, "seqClipParamChanged", seqKey(5)},
        {[&](MessageQueue& q) { q.clipMuteChanged(key, 6); }, "seqClipMuteChanged", seqKey(6)},
        {[&](MessageQueue& q) { q.sequenceDataLoaded(); }, "seqDataLoaded", {}},
        {[&](MessageQueue& q) { q.sequenceDataCleared(); }, "seqDataCleared", {}},
        {[&](MessageQueue& q) { q.sequencerTempoChanged(); }, "seqTempoChanged", {}},
        {[&](MessageQueue& q) { q.sequencerLoopChanged(); }, "seqLoop", {}},
        {[&](MessageQueue& q) { q.sequencerQuantizeChanged(); }, "seqQuantize", {}},
        {[&](MessageQueue& q) { q.metronomeSwitchChanged(); }, "SVEventSeqMetronomeSwitchChanged", {}},
        {[&](MessageQueue& q) { q.arpeggioSwitchChanged(key); }, "SVEventSeqArpeggioSwitchChanged", trackKey},
        {[&](MessageQueue& q) { q.syncModeChanged(); }, "SVEventSeqSyncModeChanged", {}},
        {[&](MessageQueue& q) { q.precountLinkSync(2, 4); }, "SVEventSeqPrecountAbletonLinkSync",
         dict({{"beat", 2}, {"count", 4}})},
        {[&](MessageQueue& q) { q.linkConnectionChanged(); },
         "SVEventSeqAbletonLinkSyncConnectedChanged",
         {}},
        {[&](MessageQueue& q) { q.linkTempoChanged(120.5f); }, "SVEventSeqAbletonLinkSyncTempoChanged",
         dict({{"tempo", 120.5f}})},
        {[&](MessageQueue& q) { q.precountProgressChanged(0.25f, 3); }, "SVEventSeqPrecountProgressChanged",
         dict({{"progress", 0.25f}, {"count", 3}})},
        {[&](MessageQueue& q) { q.midiInputSettingChanged(key); }, "SVEventSeqMidiInputSettingChanged",
         trackKey},
        {[&](MessageQueue& q) { q.subSequenceChanged(key); }, "SVEventSeqSubSequenceChanged", trackKey},
        {[&](MessageQueue& q) { q.projectLoaded(); }, "SVEventProjectDidLoaded", {}},
        {[&](MessageQueue& q) { q.undoChanged(); }, "UndoChanged", {}},
        {[&](MessageQueue& q) { q.audioInputDeviceChanged(); }, "SVEventAudioInputDeviceChanged", {}},
        {[&](MessageQueue& q) { q.pluginParameterUpdated(); }, SVEventPluginParameterUpdated,
         dict({{"PluginID", 0}})},
        {[&](MessageQueue& q) { q.pluginParameterUpdated(11); }, SVEventPluginParameterUpdated,
         dict({{"PluginID", 11}})},
        {[&](MessageQueue& q) { q.macroParameterUpdated(11, 42); }, SVEventMacroParameterUpdated,
         dict({{"PluginID", 11}, {"Parameter", 42}})},
        {[&](MessageQueue& q) { q.macroProgramChanged(11, 5); }, SVEventMacroProgramChanged,
         dict({{"PluginID", 11}, {"Program", 5}})},
        {[&](MessageQueue& q) { q.midiNoteOnProceeded(11, 60 * 256 + 100); }, "SVEventMidiEventProceeded",
         dict({{"SVEventInfoMidi", 144},
               {"SVEventInfoPluginID", 11},
               {"SVEventInfoMidiNoteNumber", 60},
               {"SVEventInfoMidiNoteVelocity", 100}})},
        {[&](MessageQueue& q) { q.midiNoteOffProceeded(11, 60 * 256); }, "SVEventMidiEventProceeded",
         dict({{"SVEventInfoMidi", 128},
               {"SVEventInfoPluginID", 11},
               {"SVEventInfoMidiNoteNumber", 60},
               {"SVEventInfoMidiNoteVelocity", 0}})},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Only the record is cleared between rows, not the queue, so a message left over or posted
        // twice would show up as a wrong count. The count is asserted fatally because the next
        // lines index the first element.
        posted.clear();
        row.publish(queue);
        fnd::RunLoop::main().runFor(kTick);
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].name, row.name);
        EXPECT_EQ(posted[0].userInfo, row.userInfo);
    }
}

// Goes around the typed publisher methods and appends raw ids and payloads, so that the kind held
// by a payload can disagree with the kind its id calls for.
TEST_F(EventNotifierTest, MalformedMessagesNeverReadAKindTheyDoNotHold) {
    struct Row {
        const char* what;
        int id;
        // A boxed value holds a number or a text depending on what it was built from. A guarded
        // message with the wrong kind is dropped whole. The unguarded one is still posted, but
        // without the entry that has the wrong kind: a text in place of the plugin id leaves only
        // "Parameter" = 3.
        boxed first, second;
        bool realtime;
        std::vector<std::string> names;
        Value userInfo;
    };
    // The key row passes a length of 9 so that the string keeps its NUL and the tail behind it.
    // Its literal is split because "\xFFc" would be read as one longer hex escape. Expected are
    // "ab", the UTF-8 replacement character and "c". In the note row 0xFFFF splits into 0xFF and
    // 0xFF, and seven bits of each leave 0x7F.
    const std::vector<Row> rows{
        {"unknown id", 0x77, 1, 2, false, {}, {}},
        {"guarded region with an int region", 0x400, std::string("k"), 3, false, {}, {}},
        {"guarded freeze without a key", 0x5, 0, 0, false, {}, {}},
        {"unguarded with a text id",
         0x20000,
         std::string("x"),
         3,
         true,
         {SVEventMacroParameterUpdated},
         dict({{"Parameter", 3}})},
        {"key cut at NUL, invalid bytes replaced",
         0x1,
         std::string("ab\xFF"
                     "c\0tail",
                     9),
         0,
         false,
         {"SVEventTrackAdded"},
         dict({{"SVEventInfoTrackKey", "ab\xEF\xBF\xBD"
                                       "c"}})},
        {"note value masked to seven bits",
         0x40000,
         2,
         0xFFFF,
         true,
         {"SVEventMidiEventProceeded"},
         dict({{"SVEventInfoMidi", 144},
               {"SVEventInfoPluginID", 2},
               {"SVEventInfoMidiNoteNumber", 0x7F},
               {"SVEventInfoMidiNoteVelocity", 0x7F}})},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        posted.clear();
        if (row.realtime)
            MessageQueue::appendRealtimeMessage(row.id, row.first, row.second);
        else
            MessageQueue::appendMessage(row.id, row.first, row.second);
        fnd::RunLoop::main().runFor(kTick);
        EXPECT_EQ(names(), row.names);
        // Rows that expect no notification have no user info to compare. The names check above
        // does not stop the test, so this also prevents indexing an empty list when a post fails
        // to arrive.
        if (!posted.empty()) {
            EXPECT_EQ(posted[0].userInfo, row.userInfo);
        }
    }
}
