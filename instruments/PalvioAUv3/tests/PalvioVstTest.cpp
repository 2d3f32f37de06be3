/*
 * Plays the host against PalvioVst: it sends parameter changes, MIDI and audio blocks, then checks
 * the values, state and sound that come back. The fixture builds a new instrument per test around
 * a recording callback, which shares g_calls and g_time with the test bodies. Parameter, program
 * and MIDI calls show in the getters at once, while fades and the host's tempo move on only when a
 * block is rendered. Two tests stand outside the fixture: one replaces the automation report with
 * its own list, the other drives the instrument through the CSR4Synth adapter and passes a saved
 * chunk to a second instance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PalvioAUv3/PalvioVst.h"
#include "plugin/CParameter.h"
#include "plugin/CSR4Synth.h"

namespace {

using velmar::pelk::MidiMessage;
using velmar::sorvik::plugin::palvio::PalvioVst;

// What a host saw of the instrument: (opcode, index, value) per callback.
struct HostCall {
    int opcode;
    int index;
    float value;
};
// Global because the host callback is a plain function with no pointer to the fixture. Tests that
// count calls clear it just before the step they measure.
std::vector<HostCall> g_calls;
VstTimeInfo g_time;

// A time request is answered with the address of g_time and is not recorded, so the checks on
// g_calls see edit traffic without the polling done while rendering. Other opcodes are logged and
// answered with 1.
long long recordingHost(AEffect*, int opcode, int index, long long, void*, float value) {
    if (opcode == audioMasterGetTime)
        return static_cast<long long>(reinterpret_cast<intptr_t>(&g_time));
    g_calls.push_back({opcode, index, value});
    return 1;
}

class PalvioVstTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        // Value initialisation leaves flags at 0, so the tempo is not marked valid until a test
        // sets the flag itself.
        g_time = VstTimeInfo{};
        vst = std::make_unique<PalvioVst>(recordingHost);
        // The second clear drops whatever the constructor sent to the host; without it a test that
        // expects an empty list could fail before it had done anything.
        g_calls.clear();
    }

    void midi(std::vector<MidiMessage> messages) { vst->processMidiEvents(&messages); }
    // 0xB0 is a control change on the first MIDI channel. The last argument is the frame offset
    // within the next block, here its start.
    void cc(int controller, int value) { midi({MidiMessage(0xB0, uint8_t(controller), uint8_t(value), 0)}); }
    // Turns the normalised value from getParameter back into the integer that SetProgParameter
    // takes, so dependent rows can be compared as whole numbers.
    int progInt(int row) { return vst->ConvertFloatToIntValue(0, row, vst->getParameter(row)); }
    // Passes null inputs, as the instrument reports none. The left channel is returned and the
    // right one copied out only on request.
    std::vector<float> render(int frames, std::vector<float>* right = nullptr) {
        std::vector<float> l(static_cast<size_t>(frames)), r(static_cast<size_t>(frames));
        float* outs[2] = {l.data(), r.data()};
        vst->processReplacing(nullptr, outs, frames);
        if (right)
            *right = r;
        return l;
    }
    // With edit true the name comes from the edit buffer, whatever the program number; with false
    // it comes from the stored program. The two differ between a rename and WriteProgram.
    std::string name(int bank, int program, bool edit) {
        char text[128] = {};
        vst->GetProgramNameIndexed(bank, program, text, edit);
        return text;
    }

    std::unique_ptr<PalvioVst> vst;
};

TEST_F(PalvioVstTest, FlatIndexesReachProgramEffectAndInertParameters) {
    struct Case {
        int flat;
        float value;
        float expected; // what getParameter gives back
        bool automatable;
    };
    // Indexes 109 to 112 hold the first effect slot's type, switch and two edit values, and 113
    // starts the same order for the second slot. The rows that expect 0 after writing 1 prove that
    // the write was dropped.
    const Case cases[] = {
        {24, 0.25f, 0.25f, true},             // "VCF Cutoff"
        {93, 1.0f, 1.0f, true},               // "Panpot"
        {57, 1.0f, 0.0f, false},              // "Auto Damp Switch" is not reachable
        {110, 1.0f, 1.0f, true},              // slot 1 "Switch"
        {115, 14.0f / 127.0f, 14.0f / 127.0f, true}, // slot 2 "Edit1"
        {117, 1.0f, 0.0f, false},
        {120, 1.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        vst->setParameter(c.flat, c.value);
        EXPECT_FLOAT_EQ(vst->getParameter(c.flat), c.expected) << c.flat;
        EXPECT_EQ(vst->canParameterBeAutomated(c.flat), c.automatable) << c.flat;
        if (!c.automatable) {
            EXPECT_EQ(vst->GetParameterDisplay(c.flat), "---");
            EXPECT_STREQ(vst->GetParameterDescription(c.flat)->name, "reserved");
        }
    }
    // Stored effect values are integers in the order type, switch, edits. The flat value 14/127
    // written to index 115 therefore arrives as 14 at position 2 of slot 2.
    EXPECT_EQ(vst->Effect(1).getStoredParameter(1), 1);
    EXPECT_EQ(vst->Effect(2).getStoredParameter(2), 14);
    EXPECT_EQ(vst->GetParameterDisplay(0), "+  0.0");

    EXPECT_EQ(vst->getAeffect()->numOutputs, 2);
    EXPECT_EQ(vst->getAeffect()->numInputs, 0);
    EXPECT_EQ(vst->getAeffect()->uniqueID, 0x50414C56); // "PALV"

    const auto* cutoff = vst->GetParameterDescription(24);
    EXPECT_STREQ(cutoff->name, "VCF Cutoff");
    EXPECT_FLOAT_EQ(cutoff->step, 0.001f);
    const auto* longName = vst->GetParameterDescription(39);
    EXPECT_EQ(std::strlen(longName->name), 15u); // cut and terminated
    const auto* type = vst->GetParameterDescription(109);
    // The types are numbered 0 to 29, so type n is set with n/29; 14/29, for example, selects type
    // 14.
    EXPECT_FLOAT_EQ(type->max, 29.0f);
    EXPECT_FLOAT_EQ(type->step, 1.0f / 29.0f);
}

TEST_F(PalvioVstTest, HostChangesAreNotEchoedAndControllerChangesAreReported) {
    // Moves the cutoff off its default of 1.0, so that controller value 127 below is a real change
    // and produces a report.
    vst->setParameter(24, 0.5f);
    EXPECT_TRUE(g_calls.empty());

    // Controller 74 drives "VCF Cutoff"; 0 and 1 both give 0, 127 gives 1.
    const struct {
        int value;
        float expected;
    } moves[] = {{127, 1.0f}, {0, 0.0f}, {64, CParameter::RegulateFromInt(63, 127, 0)}, {1, 0.0f}};
    for (const auto& move : moves) {
        g_calls.clear();
        cc(74, move.value);
        EXPECT_NEAR(vst->getParameter(24), move.expected, 1e-3f) << move.value;
        if (move.value == 1) // no change from the value before: nothing to report
            continue;
        // One controller move gives one full edit gesture, begin, automate and end in that order.
        // The exact count also catches a second report of the same change.
        ASSERT_EQ(g_calls.size(), 3u) << move.value;
        EXPECT_EQ(g_calls[0].opcode, audioMasterBeginEdit);
        EXPECT_EQ(g_calls[1].opcode, audioMasterAutomate);
        EXPECT_EQ(g_calls[1].index, 24);
        EXPECT_EQ(g_calls[2].opcode, audioMasterEndEdit);
    }

    // The next host change after a report is genuine and applied.
    g_calls.clear();
    vst->setParameter(25, 0.3f);
    EXPECT_NEAR(vst->getParameter(25), 0.3f, 1e-3f);
    EXPECT_TRUE(g_calls.empty());

    // The switch silences the report and not the controller: 127 still takes the cutoff to 1.0,
    // while the call list stays empty.
    vst->SetGlobalParameter(6, 0, 0); // "CC To Automation" off
    cc(74, 127);
    EXPECT_FLOAT_EQ(vst->getParameter(24), 1.0f);
    EXPECT_TRUE(g_calls.empty());
}

// A host whose automation call does not come back into setParameter.
class SilentHostVst : public PalvioVst {
public:
    // Built without a host callback, so the reports can be seen only through the override below.
    SilentHostVst() : PalvioVst(nullptr) {}
    // Records the index and does not call the base method, so nothing returns to setParameter. An
    // instrument that waited for such an echo would mistake the next host change for it.
    void setParameterAutomated(int32_t index, float) override { reported.push_back(index); }
    std::vector<int> reported;
};

TEST(PalvioVstEcho, AReportWithoutEchoDoesNotSwallowTheNextHostChange) {
    auto vst = std::make_unique<SilentHostVst>();
    std::vector<MidiMessage> messages{MidiMessage(0xB0, 74, 20, 0)};
    vst->processMidiEvents(&messages);
    EXPECT_EQ(vst->reported, std::vector<int>{24});
    vst->setParameter(25, 0.6f);
    EXPECT_NEAR(vst->getParameter(25), 0.6f, 1e-3f);
    // An unchanged host value makes no report decision and leaves nothing behind either.
    vst->setParameter(25, 0.6f);
    // Parameter 25 must still be reported after the repeated host value above; a leftover
    // suppression mark would leave the list at 24 alone.
    messages = {MidiMessage(0xB0, 71, 90, 0)};
    vst->processMidiEvents(&messages);
    EXPECT_EQ(vst->reported, (std::vector<int>{24, 25}));
}

TEST_F(PalvioVstTest, ProgramsAreWrittenNamedAndSelected) {
    EXPECT_FALSE(vst->WriteProgram(4, 0));
    EXPECT_FALSE(vst->WriteProgram(0, 128));
    // Twenty letters go in and seventeen come back, A to Q. The stored program keeps its old name
    // until WriteProgram.
    vst->SetProgramName("ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(name(0, 0, true), "ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(name(0, 0, false), "Init Program");
    EXPECT_TRUE(vst->IsEdited());

    // Writing stores the edit buffer and also makes the target the current program, which is why
    // the position moves from 0 to 5 and the edited mark goes out.
    ASSERT_TRUE(vst->WriteProgram(0, 5));
    EXPECT_FALSE(vst->IsEdited());
    EXPECT_EQ(vst->GetCurrentProgram(), 5);
    EXPECT_EQ(name(0, 5, false), "ABCDEFGHIJKLMNOPQ");
    char text[128] = {};
    // The neighbouring program must keep its name, which would show a write that landed one place
    // off.
    EXPECT_TRUE(vst->getProgramNameIndexed(0, 4, text));
    EXPECT_STREQ(text, "Init Program");

    // Selecting the current program changes nothing; another one loads it.
    vst->setProgram(5);
    EXPECT_EQ(vst->GetMuteState(), PalvioVst::MuteState::Idle);
    vst->setProgram(1);
    EXPECT_EQ(name(0, 1, true), "Init Program");
    EXPECT_TRUE(vst->copyProgram(9));
    EXPECT_FALSE(vst->copyProgram(128));
}

TEST_F(PalvioVstTest, LaterProgramChangesFadeOutThenInWithPendingValues) {
    vst->setProgram(1); // the first change after construction: no fade
    EXPECT_EQ(vst->GetMuteState(), PalvioVst::MuteState::Idle);
    vst->setParameter(24, 0.25f);
    // Makes program 3 current, so that choosing program 0 below is a real change.
    vst->WriteProgram(0, 3);
    // The tone generator's own target is compared only with itself, before and after the fade, so
    // the test does not depend on how the cutoff is scaled there.
    const float before = vst->TG().ProgParam(24).target;

    vst->setProgram(0); // cutoff back to 1.0, 20 ms = 882 frames each way
    EXPECT_EQ(vst->GetMuteState(), PalvioVst::MuteState::FadingOut);
    // The getter shows the new program at once, although the tone generator keeps the old target
    // until the fade-out ends.
    EXPECT_FLOAT_EQ(vst->getParameter(24), 1.0f);
    render(512);
    EXPECT_EQ(vst->GetMuteState(), PalvioVst::MuteState::FadingOut);
    EXPECT_FLOAT_EQ(vst->TG().ProgParam(24).target, before);
    // 1024 frames have now been rendered, past the 882 of the fade-out, so the pending values have
    // been applied. The fade-in ends at frame 1024 + 882 = 1906 at the latest: still running at
    // 1536, over at 2048.
    render(512);
    EXPECT_EQ(vst->GetMuteState(), PalvioVst::MuteState::FadingIn);
    EXPECT_NE(vst->TG().ProgParam(24).target, before);
    render(512);
    EXPECT_EQ(vst->GetMuteState(), PalvioVst::MuteState::FadingIn);
    render(512);
    EXPECT_EQ(vst->GetMuteState(), PalvioVst::MuteState::Idle);
}

TEST_F(PalvioVstTest, CompareModeShowsTheReferenceAndRestoresEdits) {
    vst->setParameter(24, 0.25f);
    EXPECT_TRUE(vst->IsEdited());
    // Turns compare mode on. The getters now show the stored program, with cutoff 1.0 and no
    // edited mark, while the 0.25 waits in the undo buffer.
    vst->SetGlobalParameter(9, 4, 1);
    EXPECT_FLOAT_EQ(vst->getParameter(24), 1.0f);
    EXPECT_FALSE(vst->IsEdited());
    vst->SetGlobalParameter(9, 4, 0);
    EXPECT_FLOAT_EQ(vst->getParameter(24), 0.25f);
    EXPECT_TRUE(vst->IsEdited());
    // A second "off" does not bring back the emptied undo buffer.
    vst->SetGlobalParameter(9, 4, 0);
    EXPECT_FLOAT_EQ(vst->getParameter(24), 0.25f);

    // An edit while comparing leaves compare mode and keeps the edit.
    vst->SetGlobalParameter(9, 4, 1);
    vst->setParameter(25, 0.5f);
    // Reads the same compare switch that SetGlobalParameter(9, 4, ...) sets, so 0 means the edit
    // itself ended the mode.
    EXPECT_EQ(vst->GetGeneral(4), 0);
    EXPECT_NEAR(vst->getParameter(25), 0.5f, 1e-3f);
    EXPECT_TRUE(vst->IsEdited());
}

// A chord held in the tone generator's memory and nothing else changed: saving either chunk
// takes the chord into the edit buffer and marks the program edited.
TEST_F(PalvioVstTest, SavingAChordCapturedByPlayingMarksTheProgramEdited) {
    for (const bool preset : {false, true}) {
        SCOPED_TRACE(preset);
        // Each pass needs a fresh instrument, because the first save leaves the edited mark set
        // and would hide a failure in the second.
        vst = std::make_unique<PalvioVst>(recordingHost);
        char chord[128] = {};
        chord[57] = chord[60] = chord[64] = 100;
        ASSERT_TRUE(vst->ToneGenerator().SetChordMemory(chord));
        // Setting the chord in the tone generator does not touch the edit buffer; getChunk is the
        // step that copies it over and raises the mark.
        EXPECT_FALSE(vst->IsEdited());
        void* data = nullptr;
        ASSERT_GT(vst->getChunk(&data, preset), 0);
        EXPECT_FALSE(vst->CompareEditBuffer());
        EXPECT_TRUE(vst->IsEdited());
        using velmar::sorvik::plugin::palvio::PalvioChunk;
        EXPECT_EQ(std::memcmp(vst->AllData() + PalvioChunk::kEditBuffer + PalvioChunk::kProgChordMemory,
                              chord, sizeof chord),
                  0);
        // Saving again with the chord unchanged keeps the mark.
        ASSERT_GT(vst->getChunk(&data, preset), 0);
        EXPECT_TRUE(vst->IsEdited());
    }
}

TEST_F(PalvioVstTest, BankSelectAndProgramChangeFollowMidi) {
    vst->setProgram(7);
    // Bank 5 does not exist and is ignored. Bank 2 below takes effect at once, without waiting for
    // a program change, and keeps program 7.
    cc(32, 5);
    EXPECT_EQ(vst->GetCurrentBank(), 0);
    cc(32, 2);
    EXPECT_EQ(vst->GetCurrentBank(), 2);
    EXPECT_EQ(vst->GetCurrentProgram(), 7);
    midi({MidiMessage(0xC0, 11, 0, 0)});
    EXPECT_EQ(vst->GetCurrentProgram(), 11);
    vst->SetGlobalParameter(4, 4, 0); // "Program Change" disabled
    midi({MidiMessage(0xC0, 12, 0, 0)});
    EXPECT_EQ(vst->GetCurrentProgram(), 11);
}

TEST_F(PalvioVstTest, MidiIsFilteredAndBooked) {
    midi({MidiMessage(0x90, 60, 100, 0), MidiMessage(0x90, 64, 90, 0), MidiMessage(0xE0, 0x10, 0x50, 0),
          MidiMessage(0xD0, 33, 0, 0)});
    EXPECT_EQ(vst->NotesDown(), 2);
    EXPECT_EQ(vst->KeyVelocity(64), 90);
    // Pitch bend sends its low seven bits first: 0x10 and 0x50 give 80 * 128 + 16 = 10256.
    EXPECT_EQ(vst->PitchBend(), 0x50 << 7 | 0x10);
    EXPECT_EQ(vst->ChannelPressure(), 33);
    // Key 64 is released by a note-on with velocity 0 and then once more by a note-off. The second
    // release must not be counted, or the number of keys down would fall below 0.
    midi({MidiMessage(0x80, 60, 0, 0), MidiMessage(0x90, 64, 0, 0), MidiMessage(0x80, 64, 0, 0)});
    EXPECT_EQ(vst->NotesDown(), 0);
    EXPECT_EQ(vst->KeyVelocity(60), 0);

    vst->SetGlobalParameter(4, 3, 0); // "Control Change" disabled
    vst->SetGlobalParameter(4, 5, 0); // "After Touch" disabled
    // Would take the cutoff to 0 if it got through. The note sent next still counts, which shows
    // that the filters act per message type.
    cc(74, 0);
    midi({MidiMessage(0xD0, 99, 0, 0), MidiMessage(0x90, 62, 80, 0)});
    EXPECT_FLOAT_EQ(vst->getParameter(24), 1.0f);
    EXPECT_EQ(vst->ControlValue(74), 0);
    EXPECT_EQ(vst->ChannelPressure(), 33);
    EXPECT_EQ(vst->NotesDown(), 1);
}

TEST_F(PalvioVstTest, DependentVoiceAndKeyAssignParametersFollow) {
    // Row 89 may not exceed row 88, and the row set last wins. Setting 89 to 16 lifts 88 from 8 to
    // 16; later, setting 88 to 4 pulls 89 from 8 down to 4.
    vst->SetProgParameter(0, 88, 8, false);
    vst->SetProgParameter(0, 89, 16, false);
    EXPECT_EQ(progInt(88), 16);
    vst->SetProgParameter(0, 89, 8, false);
    vst->SetProgParameter(0, 88, 4, false);
    EXPECT_EQ(progInt(89), 4);

    vst->SetProgParameter(0, 59, 1, false); // "Key Assign Hold" on
    vst->SetProgParameter(0, 58, 2, false);
    EXPECT_EQ(progInt(59), 0);
    // Hold is switched on again so that the arpeggiator switch has something to turn off;
    // otherwise the last check would pass without testing it.
    vst->SetProgParameter(0, 59, 1, false);
    vst->SetProgParameter(0, 62, 1, false); // "Arp Switch"
    EXPECT_EQ(progInt(59), 0);
}

TEST_F(PalvioVstTest, EffectTypeChangeKeepsEditValues) {
    // The edit values are set before the type, since the test is about their surviving the type
    // change that follows.
    vst->setParameter(111, 100.0f / 127.0f);
    vst->setParameter(112, 30.0f / 127.0f);
    vst->setParameter(109, 14.0f / 29.0f);
    EXPECT_EQ(vst->Effect(1).getStoredParameter(0), 14);
    EXPECT_FLOAT_EQ(vst->getParameter(111), 100.0f / 127.0f);
    EXPECT_FLOAT_EQ(vst->getParameter(112), 30.0f / 127.0f);
    EXPECT_EQ(vst->GetParameterDisplay(109), "Room Reverb");
}

TEST_F(PalvioVstTest, MicroTunesFollowTheSelectedScaleType) {
    vst->SetGlobalParameter(4, 1, 2); // "Pure Major"
    const int pureMajor[12] = {0, -30, 4, 15, -14, -2, -32, 2, -28, -16, 17, -12};
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(vst->GetGlobalParameter(5, k), pureMajor[k]) << k;

    vst->SetGlobalParameter(4, 1, 4); // "User Scale 1"
    // User tunes are clamped to -99..99 and reach the tone generator divided by 100, so 150 is
    // stored as 99 and arrives as 0.99. The last entry, -25, is the value the refresh below must
    // bring back.
    const struct {
        int set;
        int stored;
    } tunes[] = {{150, 99}, {-150, -99}, {-25, -25}};
    for (const auto& t : tunes) {
        vst->SetGlobalParameter(5, 1, t.set);
        EXPECT_EQ(vst->GetGlobalParameter(5, 1), t.stored);
        EXPECT_FLOAT_EQ(vst->TG().UserScale(0, 1), t.stored / 100.0f);
    }
    // Overwrites only the tone generator's copy. The stored tune stays at -25, so the refresh has
    // a difference to repair.
    vst->TG().SetUserScale(0, 1, 0);
    vst->setSampleRate(44100.0f); // refresh sends the stored tunes again
    EXPECT_FLOAT_EQ(vst->TG().UserScale(0, 1), -0.25f);
}

TEST_F(PalvioVstTest, HostTempoIsClampedAndReachesToneGeneratorAndSlots) {
    const struct {
        float bpm;
        float expected;
    } cases[] = {{500.0f, 400.0f}, {10.0f, 20.0f}, {133.5f, 133.5f}};
    for (const auto& c : cases) {
        vst->SetHostTempo(c.bpm);
        EXPECT_FLOAT_EQ(vst->HostTempo(), c.expected);
        EXPECT_FLOAT_EQ(vst->TG().Tempo(), c.expected);
        // The effect slots take the tempo as an integer in tenths of a beat per minute: 133.5
        // becomes 1335.
        EXPECT_EQ(vst->Effect(1).GetTempo(), int(c.expected * 10));
        EXPECT_EQ(vst->Effect(2).GetTempo(), int(c.expected * 10));
    }
    // The host's time information is followed only when it marks the tempo valid.
    g_time.tempo = 90.0;
    // The tempo is already 90 here but its flag is still clear, so the block must leave 133.5 in
    // place. The host's time is read during rendering, hence a block before each check.
    render(64);
    EXPECT_FLOAT_EQ(vst->HostTempo(), 133.5f);
    g_time.flags = kVstTempoValid;
    render(64);
    EXPECT_FLOAT_EQ(vst->HostTempo(), 90.0f);
    EXPECT_EQ(vst->Effect(2).GetTempo(), 900);
}

TEST_F(PalvioVstTest, RendersThroughToneGeneratorLimiterAndBothSlots) {
    vst->setParameter(109, 14.0f / 29.0f); // Room Reverb
    vst->setParameter(110, 1.0f);
    vst->setParameter(113, 4.0f / 29.0f); // Chorus/Flanger
    vst->setParameter(114, 1.0f);
    midi({MidiMessage(0x90, 60, 110, 0), MidiMessage(0x90, 67, 110, 0)});
    std::vector<float> right;
    std::vector<float> left = render(4410, &right);
    float peak = 0.0f;
    for (size_t i = 0; i < left.size(); ++i) {
        ASSERT_TRUE(std::isfinite(left[i]) && std::isfinite(right[i])) << i;
        peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
    }
    EXPECT_GT(peak, 0.01f);
    EXPECT_LE(peak, 0.75f);

    // An arbitrary non-zero marker: any write, even of silence, would change it. Zero frames and a
    // null output array must both return without touching the buffers.
    float untouched = 7.0f;
    float* outs[2] = {&untouched, &untouched};
    vst->processReplacing(nullptr, outs, 0);
    vst->processReplacing(nullptr, nullptr, 64);
    EXPECT_EQ(untouched, 7.0f);
}

TEST_F(PalvioVstTest, LongBlocksAreSplitAndPlayLateNotesOnTime) {
    // The offset of 3000 frames falls inside the single 5000-frame call below, so the note must
    // wait for its place in a later part of the split block.
    midi({MidiMessage(0x90, 60, 110, 3000)});
    const std::vector<float> left = render(5000);
    float early = 0.0f;
    float late = 0.0f;
    for (size_t i = 0; i < left.size(); ++i)
        (i < 2990 ? early : late) = std::max(i < 2990 ? early : late, std::fabs(left[i]));
    // Exact silence is expected: a note started at the beginning of the block, or of the part
    // holding it, could sound too soon. The limit of 2990 leaves ten frames of margin before the
    // note.
    EXPECT_EQ(early, 0.0f);
    EXPECT_GT(late, 0.01f);
}

TEST(PalvioVstAdapter, TheRuntimeAdapterDrivesTheInstrument) {
    auto synth = std::make_unique<velmar::sr4::CSR4Synth<PalvioVst>>();
    // Counts the flat indexes 0 to 120, including the reserved ones.
    EXPECT_EQ(synth->numParameters(), 121);
    EXPECT_EQ(synth->numOutputs(), 2);
    velmar::pelk::ParameterDescription description;
    ASSERT_TRUE(synth->getParameterDescription(24, &description));
    EXPECT_STREQ(description.name, "VCF Cutoff");
    synth->getInstrument().SetProgram(2, 9, false);
    synth->setProgramName("Adapter");
    EXPECT_EQ(synth->getProgramName(), "Adapter"); // current bank 2, edit buffer
    void* data = nullptr;
    unsigned long size = 0;
    synth->getChunk(&data, size);
    // Copies the bytes, so the load below does not depend on memory that belongs to the first
    // synth.
    const std::vector<uint8_t> chunk(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    auto other = std::make_unique<velmar::sr4::CSR4Synth<PalvioVst>>();
    other->setChunk(const_cast<uint8_t*>(chunk.data()), chunk.size());
    // The instrument holds the loaded block; the chunk's work buffer is gone again.
    EXPECT_FALSE(other->getInstrument().Chunk().HasWorkBuffer());
    // Bank, program number and the unsaved name all travel in the chunk. The name was never
    // written to a program, so it can have come only from the edit buffer.
    EXPECT_EQ(other->getInstrument().GetCurrentBank(), 2);
    EXPECT_EQ(other->getProgram(), 9);
    EXPECT_EQ(other->getProgramName(), "Adapter");
}

} // namespace
