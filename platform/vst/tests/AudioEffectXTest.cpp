/*
 * Checks the effect base classes through a small instrument, both without a host and with a
 * recording callback that logs each call. The instrument stores its parameters and swallows one
 * setParameter call after reporting a change of its own. The recording host keeps its log and its
 * time record in globals, which the host test resets before use. The other tests cover the effect
 * record, the tempo flag, program limits and the layout of MIDI events.
 */
#include <gtest/gtest.h>

#include <vector>

#include "vst/AudioEffectX.h"

namespace {

// An instrument that, like the engines, reports its own changes through
// setParameterAutomated and recognises the echo of such a report.
class EchoingEffect : public AudioEffectX {
public:
    explicit EchoingEffect(audioMasterCallback callback) : AudioEffectX(callback, 4, 3) {}

    void setParameter(int32_t index, float value) override {
        // Counted before the echo test, so a swallowed call still shows up in calls.
        ++calls;
        if (echoExpected) {
            echoExpected = false;
            return;
        }
        values[index] = value;
    }
    void reportOwnChange(int32_t index, float value) {
        // The value is stored here because the echoed setParameter returns before writing. The
        // flag must be raised before setParameterAutomated, which calls setParameter before it
        // returns.
        values[index] = value;
        echoExpected = true;
        setParameterAutomated(index, value);
    }

    float values[3] = {};
    bool echoExpected = false;
    int calls = 0;
};

struct HostCall {
    int opcode;
    int index;
    long long value;
    float option;
};
// Global because the host callback is a plain function pointer and cannot capture a test's local
// state.
std::vector<HostCall> gHostCalls;
VstTimeInfo gHostTime;

long long recordingHost(AEffect*, int opcode, int index, long long value, void*, float option) {
    gHostCalls.push_back({opcode, index, value, option});
    // getTimeInfo turns this integer back into a pointer. Other opcodes get 1, which makes
    // beginEdit and endEdit return true.
    if (opcode == audioMasterGetTime)
        return reinterpret_cast<long long>(&gHostTime);
    return 1;
}

TEST(AudioEffectXTest, ConstructionFillsTheEffectRecord) {
    EchoingEffect effect(nullptr);
    // The four characters are packed with the first in the highest byte: 'P' is 0x50 and 'V' is
    // 0x56, giving 0x50414C56.
    effect.setUniqueID(('P' << 24) | ('A' << 16) | ('L' << 8) | 'V');
    // Replaces the 2 inputs the constructor sets.
    effect.setNumInputs(0);
    effect.setNumOutputs(2);
    effect.isSynth();
    effect.programsAreChunks();
    effect.canProcessReplacing();
    const AEffect* record = effect.getAeffect();
    EXPECT_EQ(record->numPrograms, 4);
    EXPECT_EQ(record->numParams, 3);
    EXPECT_EQ(record->numInputs, 0);
    EXPECT_EQ(record->numOutputs, 2);
    EXPECT_EQ(record->uniqueID, 0x50414C56);
    EXPECT_EQ(record->flags, effFlagsIsSynth | effFlagsProgramChunks | effFlagsCanReplacing);
    // Compared as AudioEffect*, the type under which the constructor stored the address.
    EXPECT_EQ(record->object, static_cast<AudioEffect*>(&effect));
    effect.isSynth(false);
    EXPECT_EQ(record->flags & effFlagsIsSynth, 0);
}

TEST(AudioEffectXTest, WithoutAHostAutomationCallsStraightBackAndEchoIsSwallowed) {
    EchoingEffect effect(nullptr);
    effect.reportOwnChange(1, 0.25f);
    // One call proves that setParameterAutomated reached setParameter, and the lowered flag proves
    // that it was taken as the echo.
    EXPECT_EQ(effect.calls, 1);
    EXPECT_FALSE(effect.echoExpected);
    EXPECT_FLOAT_EQ(effect.values[1], 0.25f);
    EXPECT_FALSE(effect.beginEdit(1));
    EXPECT_FALSE(effect.endEdit(1));
    VstEvents none;
    EXPECT_FALSE(effect.sendVstEventsToHost(&none));
}

TEST(AudioEffectXTest, AHostHearsAutomationEditsAndAnswersTimeInfo) {
    gHostCalls.clear();
    gHostTime.tempo = 97.0;
    gHostTime.flags = kVstTempoValid;
    EchoingEffect effect(recordingHost);
    EXPECT_TRUE(effect.beginEdit(2));
    // No echo is expected here, so setParameter stores 0.5 before the host hears of it.
    effect.setParameterAutomated(2, 0.5f);
    EXPECT_TRUE(effect.endEdit(2));
    EXPECT_EQ(effect.getTimeInfo(kVstTempoValid | kVstTransportChanged), &gHostTime);
    // Begin, automate, end and the time query make four calls. ASSERT stops the test here, as the
    // lines below index the log.
    ASSERT_EQ(gHostCalls.size(), 4u);
    EXPECT_EQ(gHostCalls[0].opcode, audioMasterBeginEdit);
    EXPECT_EQ(gHostCalls[1].opcode, audioMasterAutomate);
    EXPECT_EQ(gHostCalls[1].index, 2);
    EXPECT_FLOAT_EQ(gHostCalls[1].option, 0.5f);
    EXPECT_EQ(gHostCalls[2].opcode, audioMasterEndEdit);
    EXPECT_EQ(gHostCalls[3].opcode, audioMasterGetTime);
    // The filter arrives unchanged in value: 1024 for kVstTempoValid plus 1 for
    // kVstTransportChanged.
    EXPECT_EQ(gHostCalls[3].value, 1025);
    EXPECT_FLOAT_EQ(effect.values[2], 0.5f);
}

TEST(AudioEffectXTest, TimeInfoMarksTheTempoValidOnceGiven) {
    EchoingEffect effect(nullptr);
    effect.setSampleRate(48000.0f);
    VstTimeInfo* info = effect.getTimeInfo(kVstTempoValid);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->flags & kVstTempoValid, 0);
    EXPECT_DOUBLE_EQ(info->sampleRate, 48000.0);
    effect.setTimeInfoTempo(140.0);
    // Asked for again because getTimeInfo is what recomputes the flags; setTimeInfoTempo changes
    // the tempo alone.
    info = effect.getTimeInfo(kVstTempoValid);
    EXPECT_NE(info->flags & kVstTempoValid, 0);
    EXPECT_DOUBLE_EQ(info->tempo, 140.0);
}

TEST(AudioEffectXTest, ProgramsOutsideTheBankAreIgnored) {
    EchoingEffect effect(nullptr);
    effect.setProgram(3);
    EXPECT_EQ(effect.getProgram(), 3);
    // The bank has 4 programs, numbered 0 to 3, so both calls fall just outside it and program 3
    // stays selected.
    effect.setProgram(4);
    effect.setProgram(-1);
    EXPECT_EQ(effect.getProgram(), 3);
}

TEST(AudioEffectXTest, MidiEventsAreReadThroughTheSharedHeader) {
    VstMidiEvent note;
    note.midiData[0] = 0x90;
    note.midiData[1] = 60;
    note.midiData[2] = 100;
    note.deltaFrames = 17;
    VstEvent* list[] = {&note};
    VstEvents events;
    events.numEvents = 1;
    events.events = list;
    // The type in the shared header is what justifies the downcast below, so it is asserted first.
    ASSERT_EQ(events.events[0]->type, kVstMidiType);
    const auto* midi = static_cast<const VstMidiEvent*>(events.events[0]);
    EXPECT_EQ(midi->midiData[0], 0x90);
    EXPECT_EQ(midi->deltaFrames, 17);
    EXPECT_EQ(midi->byteSize, int32_t(sizeof(VstMidiEvent)));
}

} // namespace
