/*
 * Checks the plug-in's listener list and the VST shell against a fake plug-in that writes down
 * what it is given. Tests of the shell call it as a host would, then compare the fake's records,
 * while the listener tests compare one log shared by several listeners, so that the order between
 * them shows.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "nqt/BrenikNqtAudioPlugin.h"
#include "nqt/BrenikNqtVstPlugin.h"

namespace {

// A plug-in that records what the shell hands it.
class RecordingPlugin : public BrenikNqtAudioPlugin {
public:
    // The base destructor is protected, so a plug-in can only be created and destroyed as a
    // derived type, as the tests do on the stack.
    ~RecordingPlugin() override = default;
    std::vector<std::string> calls;
    std::vector<std::vector<int>> midi;

    void MidiIn(int status, int data1, int data2, int delta) override { midi.push_back({status, data1, data2, delta}); }
    void SetSampleRate(float rate) override { calls.push_back("rate " + std::to_string(int(rate))); }
    void SetBlockSize(int frames) override { calls.push_back("block " + std::to_string(frames)); }
    void StartAudio() override { calls.push_back("start"); }
    void StopAudio() override { calls.push_back("stop"); }
    void Open() override { calls.push_back("open"); }
    // Records the group as well as the index, which shows that the shell fills in group 0; the
    // value is not recorded.
    void SetParameterFloat(int group, int index, float, int) override {
        calls.push_back("set " + std::to_string(group) + " " + std::to_string(index));
    }
    int GetNumPrograms() override { return 50; }
    int GetNumParameters(int) override { return 78; }
    // Reports back at once, as the shell expects of a plug-in. The index is not stored, so
    // GetProgramIndex keeps its default answer of 0.
    void SetProgramIndex(int index, int) override { PostSetProgramIndex(index); }
    void GetProgramName(int index, char* text, int length) override {
        std::snprintf(text, size_t(length), "Program %d", index);
    }
    // Gives out the address of its own array, so a test can compare pointers and see that the
    // shell passes the block through without copying it. The sizes 3 and 5 differ to tell a
    // program from a bank.
    int GetProgramData(void** data) override {
        *data = program;
        return 3;
    }
    int GetBankData(void** data) override {
        *data = bank;
        return 5;
    }
    void SetBankData(void*, int size) override { calls.push_back("bank " + std::to_string(size)); }
    char program[3] = {};
    char bank[5] = {};
};

// A listener that writes its name into a shared log for each notification.
class NamedListener : public BrenikNqtAudioPluginListener {
public:
    // The log is held by reference and has to outlive the listener.
    NamedListener(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void OnNqtAudioPluginSetParameterAutoFloat(BrenikNqtAudioPlugin*, int, int index, float, int) override {
        log_.push_back(name_ + " auto " + std::to_string(index));
    }
    void OnNqtAudioPluginProgramIndexChanged(BrenikNqtAudioPlugin*, int index) override {
        log_.push_back(name_ + " program " + std::to_string(index));
    }
    void OnNqtAudioPluginIdle(BrenikNqtAudioPlugin*) override { log_.push_back(name_ + " idle"); }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

} // namespace

TEST(BrenikNqtAudioPlugin, NotifiesTheLatestListenerFirstAndDuplicatesTwice) {
    RecordingPlugin plugin;
    std::vector<std::string> log;
    NamedListener a("A", log), b("B", log);
    EXPECT_FALSE(plugin.RemoveListener(&a)); // empty list
    EXPECT_TRUE(plugin.AddListener(&a));
    EXPECT_TRUE(plugin.AddListener(&b));
    plugin.SetParameterAutoFloat(0, 7, 0.5f, 0);
    plugin.Idle();
    EXPECT_EQ(log, (std::vector<std::string>{"B auto 7", "A auto 7", "B idle", "A idle"}));

    // A listener added twice hears twice; removing it takes out the first entry only.
    log.clear();
    plugin.AddListener(&a); // list: A B A
    plugin.PostSetProgramIndex(4);
    EXPECT_EQ(log, (std::vector<std::string>{"A program 4", "B program 4", "A program 4"}));
    log.clear();
    // Which entry goes is visible in the order: taking out the last A instead would leave A B and
    // log B before A.
    EXPECT_TRUE(plugin.RemoveListener(&a)); // list: B A
    plugin.Idle();
    EXPECT_EQ(log, (std::vector<std::string>{"A idle", "B idle"}));
}

// The operations called here are ones that RecordingPlugin does not override, so the answers come
// from the base class.
TEST(BrenikNqtAudioPlugin, DefaultsAnswerAsAPluginThatProvidesNothing) {
    RecordingPlugin plugin;
    BrenikNqtAudioPlugin& base = plugin;
    char text[8] = "keep";
    base.GetParameterText(0, 0, text, 8);
    // The default writes nothing, not even a terminator, so a caller has to fill the buffer
    // beforehand.
    EXPECT_STREQ(text, "keep");
    EXPECT_FALSE(base.StringToParameter(0, 0, "1", 0));
    EXPECT_FALSE(base.CanParameterBeAutomated(0, 0));
    EXPECT_EQ(base.GetParameterPtr(0, 0), nullptr);
    EXPECT_EQ(base.GetNumBanks(), 1);
    EXPECT_EQ(base.GetNumInputs(), 1);
    EXPECT_EQ(base.GetNumOutputs(), 1);
    EXPECT_EQ(base.GetSampleRate(), 44100.0f);
    EXPECT_FALSE(base.CopyProgram(1));
    EXPECT_FALSE(base.GetVendorName(text, 8));
    EXPECT_EQ(base.GetVersion(), 0);
}

TEST(BrenikNqtVstPlugin, ProcessEventsPassesOnlyMidiEventsInOrder) {
    RecordingPlugin plugin;
    // Declared after the plug-in and so destroyed before it, which keeps the rule that the plug-in
    // outlives the shell. No host callback is needed for these calls.
    BrenikNqtVstPlugin shell(nullptr, &plugin);
    VstMidiEvent on, off;
    on.midiData[0] = 0x90, on.midiData[1] = 60, on.midiData[2] = 100, on.deltaFrames = 3;
    off.midiData[0] = 0x80, off.midiData[1] = 60, off.midiData[2] = 0, off.deltaFrames = 17;
    VstEvent other;
    other.type = 6; // not MIDI
    // The foreign event and the null entry stand between the two MIDI events, so the second note
    // message arrives only if the loop skips them and goes on.
    VstEvent* list[] = {&on, &other, nullptr, &off};
    VstEvents events;
    events.numEvents = 4;
    events.events = list;
    EXPECT_EQ(shell.processEvents(&events), 1);
    // The delta frames 3 and 17 must arrive unchanged with their own messages.
    EXPECT_EQ(plugin.midi, (std::vector<std::vector<int>>{{0x90, 60, 100, 3}, {0x80, 60, 0, 17}}));
    EXPECT_EQ(shell.processEvents(nullptr), 1);
}

TEST(BrenikNqtVstPlugin, ForwardsVstOperationsToThePlugin) {
    RecordingPlugin plugin;
    BrenikNqtVstPlugin shell(nullptr, &plugin);
    // Both counts come from the fake's overrides, read while the shell was constructed.
    EXPECT_EQ(shell.getAeffect()->numPrograms, 50);
    EXPECT_EQ(shell.getAeffect()->numParams, 78);
    shell.setSampleRate(48000.0f);
    shell.setBlockSize(256);
    shell.resume();
    shell.suspend();
    // Opens through the dispatcher, as a host does, to check that the opcode ends in the shell's
    // open().
    shell.dispatcher(effOpen, 0, 0, nullptr, 0.0f);
    shell.setParameter(9, 0.25f);
    EXPECT_EQ(plugin.calls,
              (std::vector<std::string>{"rate 48000", "block 256", "start", "stop", "open", "set 0 9"}));
    // These values come from the shell's base class: the fake only logs the rate, and its own
    // GetSampleRate would still answer 44100.
    EXPECT_EQ(shell.getSampleRate(), 48000.0f);
    EXPECT_EQ(shell.getBlockSize(), 256);

    void* data = nullptr;
    EXPECT_EQ(shell.getChunk(&data, true), 3);
    EXPECT_EQ(data, plugin.program);
    EXPECT_EQ(shell.getChunk(&data, false), 5);
    EXPECT_EQ(data, plugin.bank);
    // The false flag must lead to SetBankData, the only one of the two setters that the fake
    // records.
    EXPECT_EQ(shell.setChunk(plugin.bank, 5, false), 1);
    EXPECT_EQ(plugin.calls.back(), "bank 5");
}

TEST(BrenikNqtVstPlugin, FollowsProgramChangesAndRefusesNamesOutOfRange) {
    RecordingPlugin plugin;
    BrenikNqtVstPlugin shell(nullptr, &plugin);
    EXPECT_FALSE(shell.programChangedFlag());
    shell.setProgram(12); // the plug-in reports the change back to its listener, the shell
    EXPECT_TRUE(shell.programChangedFlag());
    // The qualified call reads the base class's curProgram. The shell's own getProgram would ask
    // the plug-in, which answers 0 here.
    EXPECT_EQ(shell.AudioEffect::getProgram(), 12);

    char text[32] = "untouched";
    EXPECT_FALSE(shell.getProgramNameIndexed(0, -1, text));
    // 50 is the first index past the end and 49 below is the last valid one, so the two calls pin
    // the upper bound. The text is compared in between to show that a refusal writes nothing.
    EXPECT_FALSE(shell.getProgramNameIndexed(0, 50, text));
    EXPECT_STREQ(text, "untouched");
    EXPECT_TRUE(shell.getProgramNameIndexed(0, 49, text));
    EXPECT_STREQ(text, "Program 49");
}
