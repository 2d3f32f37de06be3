// The host's MIDI intake: the event queue decoded at the start of each block, the note
// information of the editor's keyboard, program and bank changes, the sound controllers,
// the rotary-speaker switch and the editor keyboard's path.

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/ZoltryHostFixture.h"

namespace {

using zoltry_test::Notice;
using zoltry_test::ZoltryHostTest;

using HostMidi = ZoltryHostTest;

// Both messages wait in the queue as they came; the block start decodes them in order, turning the
// second into a note-off. The pair therefore leaves the counts of note 60 at zero while both
// notices are still sent.
TEST_F(HostMidi, NoteOnWithVelocityZeroDecodesAsNoteOffAtTheNextBlock) {
    Midi(0x90, 60, 100);
    Midi(0x90, 60, 0);
    EXPECT_EQ(host().GetEventQueue().count, 2);
    EXPECT_EQ(log.Count("noteOn"), 0); // nothing decoded before the block
    Block();
    EXPECT_EQ(host().GetEventQueue().count, 0);
    EXPECT_EQ(log.Count("noteOn"), 1);
    EXPECT_EQ(log.Count("noteOff"), 1);
    EXPECT_EQ(log.Count("keyOff"), 8); // every part listens on channel 1
    const auto& info = host().GetNoteInfo(0);
    EXPECT_EQ(info.noteCount[60], 0);
    EXPECT_EQ(info.heldCount, 0);
    EXPECT_EQ(info.notes[60].velocity, 0);
}

// Three strikes give a held count of 3, two of them on note 60, whose velocity is that of the
// later strike. The single note-off takes both strikes of note 60 away, so the held count drops
// from 3 to 1 and note 64 stays.
TEST_F(HostMidi, TheSameNoteStruckTwiceIsClearedByOneNoteOff) {
    Midi(0x90, 60, 100);
    Midi(0x90, 60, 90);
    Midi(0x90, 64, 50);
    Block();
    // This is a reference into the host, so the checks after the second block read the updated
    // counts without fetching it again.
    const auto& info = host().GetNoteInfo(0);
    EXPECT_EQ(info.noteCount[60], 2);
    EXPECT_EQ(info.heldCount, 3);
    EXPECT_EQ(info.notes[60].count, 2);
    EXPECT_EQ(info.notes[60].velocity, 90);
    // The second strike takes the first velocity off the zone display of every part.
    int offs = 0;
    // Using the notice's own first value in the comparison makes it match for whichever part sent
    // it; the name and velocity 100 alone decide.
    for (const auto& n : log.notices)
        offs += n == Notice{"velOff", n.a, 100};
    EXPECT_EQ(offs, 8);
    Midi(0x80, 60, 0);
    Block();
    EXPECT_EQ(info.noteCount[60], 0);
    EXPECT_EQ(info.heldCount, 1);
    EXPECT_EQ(info.velocityCount[90], 0);
    EXPECT_EQ(info.noteCount[64], 1);
}

TEST_F(HostMidi, BankSelectThenProgramChangeLoadsAtTheNextBlockUsingTheBankOnce) {
    // The bank select waits as a pending bank until a program change uses it. Controller 32 with
    // value 5 and then program 7 load combination 7 of bank 5, and the pending mark is gone
    // afterwards.
    Midi(0xB0, 32, 5);
    Midi(0xC0, 7, 0);
    EXPECT_EQ(host().GetCurrentCombiBank(), 0);
    Block();
    EXPECT_EQ(host().GetCurrentCombiBank(), 5);
    EXPECT_EQ(host().GetCurrentCombiNumber(), 7);
    EXPECT_FALSE(host().IsPendingBankSet(0));

    // In multi mode every part on the channel that receives program changes loads.
    host().SetMode(1, false);
    Midi(0xB0, 32, 3);
    Midi(0xC0, 10, 0);
    Block();
    for (int part = 0; part < 8; ++part) {
        EXPECT_EQ(host().GetCurrentBank(part), 3) << part;
        EXPECT_EQ(host().GetCurrentProgram(part), 10) << part;
    }
    EXPECT_FALSE(host().IsPendingBankSet(0));
}

TEST_F(HostMidi, ProgramChangesAreNotQueuedWhileTheirReceiveBitIsOff) {
    // The call flips the bit whatever value is passed, so the assertion below confirms that
    // reception really ended up off.
    host().SetGlobalParameter(3, 0, 0, nullptr); // toggles program-change reception off
    ASSERT_EQ(host().GetGlobalParameter(3, 0, nullptr), 0);
    Midi(0xB0, 32, 5);
    Midi(0xC0, 7, 0);
    // The bank select is held out of the queue as well, not just the program change.
    EXPECT_EQ(host().GetEventQueue().count, 0);
    Block();
    EXPECT_EQ(host().GetCurrentCombiNumber(), 0);
    EXPECT_EQ(log.Count("combi"), 0);
}

TEST_F(HostMidi, TheQueueIsDecodedBeforeThe1025thEventSoNoneIsLost) {
    // Velocities run from 1 to 100 and so are never 0, which would be decoded as a note-off and
    // upset the count of note-ons.
    for (int i = 0; i < 1024; ++i)
        Midi(0x90, i % 128, 1 + i % 100);
    EXPECT_EQ(host().GetEventQueue().count, 1024);
    EXPECT_EQ(log.Count("noteOn"), 0);
    // The queue holds 1024 events. The next one makes the host decode all of them first and then
    // takes the first place itself: the count reads 1 and 1024 note-ons have been reported before
    // any block ran.
    Midi(0x90, 5, 9);
    EXPECT_EQ(host().GetEventQueue().count, 1);
    EXPECT_EQ(log.Count("noteOn"), 1024);
    Block();
    EXPECT_EQ(log.Count("noteOn"), 1025);
    EXPECT_EQ(log.notices.back(), (Notice{"noteOn", 5, 9}));
}

TEST_F(HostMidi, SoundControllersMoveTheTrackParametersOfTheirChannel) {
    ASSERT_EQ(host().GetTrackParameter(0, 14), 1); // control changes received
    // Controller 74 acts at once, without a block. The range 0 to 127 becomes 0.0 to 1.0 for the
    // plug-in parameter and -50 to 50 for the track offset. The middle is exact: 64 gives 0.5 and
    // offset 0, where 64/127 would give about 0.504.
    for (const auto& [value, normalised, offset] :
         {std::tuple{127, 1.0f, 50}, {0, 0.0f, -50}, {64, 0.5f, 0}}) {
        Midi(0xB0, 74, value);
        EXPECT_FLOAT_EQ(host().GetParameter(7), normalised) << value;
        EXPECT_EQ(host().GetTrackParameter(0, 19), offset) << value;
    }
    // A track that stops receiving control changes keeps its value.
    host().SetTrackParameter(1, 14, 0, 1, nullptr);
    ASSERT_EQ(host().GetTrackParameter(1, 14), 0);
    Midi(0xB0, 91, 127);
    // Parameter 13 belongs to track 0 and parameter 28 to track 1, 15 places further on. The
    // message reaches both tracks on the channel, but the second one ignores it and stays at 0.5.
    EXPECT_FLOAT_EQ(host().GetParameter(13), 1.0f);
    EXPECT_FLOAT_EQ(host().GetParameter(28), 0.5f);
    // Controllers outside the eight change no parameter.
    Midi(0xB0, 75, 0);
    Midi(0xB0, 76, 127);
    EXPECT_FLOAT_EQ(host().GetParameter(11), 0.0f);
}

TEST_F(HostMidi, ControlChange92SwitchesTheRotarySpeakersOfItsChannel) {
    // In IsRotarySpeakerFast the first index 0 stands for the master effects and part p is p + 1,
    // so part 2 is asked for as 3. The second index is the effect slot. Slots that were not given
    // type 25 must stay slow.
    host().GetTgData().mfx.slots.type[0] = 25;
    host().SetIFxRoutingParameter(2, 1, 0, 25, nullptr); // part 2, effect 2
    Midi(0xB0, 92, 64);
    EXPECT_FALSE(host().IsRotarySpeakerFast(0, 0)); // read when the block starts
    Block();
    EXPECT_TRUE(host().IsRotarySpeakerFast(0, 0));
    EXPECT_FALSE(host().IsRotarySpeakerFast(0, 1));
    EXPECT_TRUE(host().IsRotarySpeakerFast(3, 1));
    EXPECT_FALSE(host().IsRotarySpeakerFast(3, 0));
    // The switch point lies between 63 and 64: 64 turned the speakers fast, 63 turns them slow
    // again.
    Midi(0xB0, 92, 63);
    Block();
    EXPECT_FALSE(host().IsRotarySpeakerFast(0, 0));
    EXPECT_FALSE(host().IsRotarySpeakerFast(3, 1));
}

TEST_F(HostMidi, SystemMessagesAndRunningDataChangeNothing) {
    for (int status : {0xF0, 0xF8, 0xFE, 0xFF})
        Midi(status, 60, 100);
    Midi(0x40, 60, 100); // a data byte alone reports the channel but queues nothing
    EXPECT_EQ(host().GetEventQueue().count, 0);
    // The eight notices come from the data byte alone, one for each part on channel 1; the four
    // system messages add none.
    EXPECT_EQ(log.Count("midi"), 8);
    Block();
    EXPECT_EQ(log.Count("noteOn"), 0);
}

TEST_F(HostMidi, ControllerEventsNoticesAndRegisteredDataEntry) {
    Midi(0xB0, 1, 70);
    Midi(0xB0, 120, 0);
    Midi(0xB0, 123, 0);
    Midi(0xE0, 0, 80);
    Midi(0xB0, 101, 0);
    Midi(0xB0, 100, 0);
    Midi(0xB0, 6, 2); // pitch-bend range data entry
    Midi(0xB0, 99, 9);
    Midi(0xB0, 98, 0);
    Midi(0xB0, 6, 2); // a non-registered number outside 0..5 / 0..7 queues nothing
    // The five are the wheel, controllers 120 and 123, the pitch bend and the first data entry.
    // Controllers 98 to 101 merely select a number and take no place in the queue. The second data
    // entry follows the selection with 9, which is out of range, so it is dropped.
    EXPECT_EQ(host().GetEventQueue().count, 5);
    Block();
    EXPECT_EQ(log.Count("wheel"), 1);
    EXPECT_EQ(log.Count("allSoundOff"), 1);
    EXPECT_EQ(log.Count("allNotesOff"), 1);
    EXPECT_EQ(log.Count("bend"), 1);
}

TEST_F(HostMidi, TheEditorKeyboardPlaysOnTheCurrentTrackChannelFromTheNextBlock) {
    host().SetTrackParameter(0, 11, 2, 0, nullptr); // track 1 on MIDI channel 3
    ASSERT_EQ(host().GetTrackParameter(0, 11), 2);
    // The status byte names channel 1, yet the note sounds on the current track's channel. The
    // note does not show up in the event queue while it waits for the block. Joining the thread
    // first makes the order certain.
    std::thread editor([&] { host().MidiInFromGUI(0x90, 60, 100, 0); });
    editor.join();
    EXPECT_EQ(host().GetEventQueue().count, 0);
    EXPECT_EQ(host().GetNoteInfo(2).noteCount[60], 0);
    Block();
    EXPECT_EQ(host().GetNoteInfo(2).noteCount[60], 1);
    EXPECT_EQ(host().GetNoteInfo(0).noteCount[60], 0);
    EXPECT_EQ(log.Count("noteOn"), 1);
}

} // namespace

namespace {

// Records, for every notice, whether another thread could take the host's locks then.
struct LockProbe : CQHSHostListener {
    velmar::q9app::CQ9Host* host = nullptr;
    int notices = 0, underLock = 0;
    // The attempt must come from another thread: the mutexes are recursive, so the notifying
    // thread could lock them again even while holding them. Joining before `free` is read ends the
    // thread, and its guards release both locks on the way out.
    void Probe() {
        ++notices;
        bool free = false;
        std::thread([&] {
            std::unique_lock<std::recursive_mutex> tg(host->ToneGeneratorLock(), std::try_to_lock);
            std::unique_lock<std::recursive_mutex> fx(host->EffectLock(), std::try_to_lock);
            free = tg.owns_lock() && fx.owns_lock();
        }).join();
        underLock += free ? 0 : 1;
    }
    void OnNoteOn(int, int) override { Probe(); }
    void OnNoteOff(int, int) override { Probe(); }
    void OnModulationWheel(int, int) override { Probe(); }
    void OnPitchBend(int, int) override { Probe(); }
    void OnAllSoundOff() override { Probe(); }
    void OnMidiMessageReceived(unsigned) override { Probe(); }
    void OnKeyZoneNoteOn(int, int) override { Probe(); }
    void OnVelocityZoneNoteOff(int, int) override { Probe(); }
    void OnKeyWindowTopNote(int, int) override { Probe(); }
    void OnAmp2KeyTrackCentre(int, int) override { Probe(); }
    void OnCombinationLoaded(int, int) override { Probe(); }
};

} // namespace

TEST_F(HostMidi, NoticesOfTheMidiPathReachListenersUnderNoLock) {
    LockProbe probe;
    probe.host = &host();
    host().AddListener(&probe);
    // These two requests come before the notes so that the notices for the key window and the
    // amplifier key centre are among those probed.
    host().ReceiveNoteOnInKeyWindowTop(true);
    host().ReceiveNoteOnInVda2KbdTrackCenter(true);
    Midi(0x90, 60, 100);
    Midi(0x90, 60, 90);
    Midi(0x80, 60, 0);
    Midi(0xB0, 1, 64);
    Midi(0xE0, 0, 80);
    Midi(0xB0, 120, 0);
    Midi(0xC0, 3, 0);
    Block();
    // The probe is local to the test while the host outlives it, so it must leave the listener
    // list before it is destroyed.
    host().RemoveListener(&probe);
    // A minimum is required because the check for zero notices under a lock would also pass if no
    // notice arrived.
    EXPECT_GT(probe.notices, 40);
    EXPECT_EQ(probe.underLock, 0);
    EXPECT_EQ(host().GetCurrentCombiNumber(), 3);
}

// The senders are called directly with a different part and value each, so a notice delivered to
// the wrong listener method or with swapped arguments changes the text. For example "f24:48" is
// f2, part 4, value 48.
TEST_F(HostMidi, NoteWindowNoticeSendersReachTheirListenerPositions) {
    struct Windows : CQHSHostListener {
        std::vector<std::string> seen;
        void OnKeyWindowTopNote(int p, int v) override {
            seen.push_back("kt" + std::to_string(p) + ":" + std::to_string(v));
        }
        void OnVelocityWindowBottom(int p, int v) override {
            seen.push_back("vb" + std::to_string(p) + ":" + std::to_string(v));
        }
        void OnFilter2KeyTrackCentre(int p, int v) override {
            seen.push_back("f2" + std::to_string(p) + ":" + std::to_string(v));
        }
        void OnAmp2KeyTrackCentre(int p, int v) override {
            seen.push_back("a2" + std::to_string(p) + ":" + std::to_string(v));
        }
    } windows;
    host().AddListener(&windows);
    host().NoteOnReceivedInKeyWindowTop(2, 60);
    host().NoteOnReceivedInVelWindowBottom(3, 90);
    host().NoteOnReceivedInVdf2CenterKey(4, 48);
    host().NoteOnReceivedInVda2CenterKey(5, 72);
    host().RemoveListener(&windows);
    EXPECT_EQ(windows.seen, (std::vector<std::string>{"kt2:60", "vb3:90", "f24:48", "a25:72"}));
}

TEST_F(HostMidi, UnqueuedNoteInfoWorksAsTheDecoderAtOnce) {
    // UpdateNoteInfo does the decoder's work within the call: counts and notices are there without
    // a block, and the queue stays empty throughout.
    host().UpdateNoteInfo(0x90, 60, 100, 0);
    EXPECT_EQ(host().GetEventQueue().count, 0);
    EXPECT_EQ(host().GetNoteInfo(0).noteCount[60], 1);
    EXPECT_EQ(log.Count("noteOn"), 1);
    EXPECT_EQ(log.Count("keyOn"), 8);
    EXPECT_EQ(log.Count("midi"), 8);
    host().UpdateNoteInfo(0x90, 60, 0, 0);
    EXPECT_EQ(host().GetNoteInfo(0).heldCount, 0);
    EXPECT_EQ(log.Count("noteOff"), 1);
    host().UpdateNoteInfo(0xB0, 120, 0, 0);
    EXPECT_EQ(log.Count("allSoundOff"), 1);
    // A program change without a bank select loads from bank 0, at once.
    host().UpdateNoteInfo(0xC0, 4, 0, 0);
    EXPECT_EQ(host().GetCurrentCombiNumber(), 4);
    EXPECT_EQ(host().GetCurrentCombiBank(), 0);
    EXPECT_EQ(host().GetEventQueue().count, 0);
}
