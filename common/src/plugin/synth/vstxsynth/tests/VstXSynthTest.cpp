// The instrument class: the flat parameter ids, MIDI, programs and the informational queries.

#include "plugin/synth/vstxsynth/VstXSynth.h"
#include "DrumKitTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace drumtest {
namespace {

using P = Q53710DrumParameterInfo;

// An instrument together with the drum folder it reads. The bundle is declared first, so it exists
// before the instrument's constructor looks for "TestPCM" and is removed after the instrument is
// gone.
struct Synth {
    explicit Synth(const std::vector<Drum>& drums = EightDrums(), int lanes = 8)
        : bundle(drums), synth(nullptr, 1, lanes, "TestPCM", 44100) {}
    int32_t lane(int l, int index) { return synth.kit()->parameterTable(l)->getParameter(index); }
    // Sends one message as a list of one event. The event and the list live on the stack, so they
    // are valid just for the length of the call.
    void midi(uint8_t status, uint8_t d1, uint8_t d2) {
        VstMidiEvent e;
        e.midiData[0] = status;
        e.midiData[1] = d1;
        e.midiData[2] = d2;
        VstEvent* list[1] = {&e};
        VstEvents events;
        events.numEvents = 1;
        events.events = list;
        synth.processEvents(&events);
    }
    // Peak of n frames.
    float peak(int n) {
        std::vector<float> l(static_cast<size_t>(n)), r(static_cast<size_t>(n));
        float* out[2] = {l.data(), r.data()};
        synth.processReplacing(nullptr, out, n);
        float p = 0.0f;
        for (int i = 0; i < n; ++i)
            p = std::max({p, std::fabs(l[size_t(i)]), std::fabs(r[size_t(i)])});
        return p;
    }
    DrumBundle bundle;
    VstXSynth synth;
};

TEST(VstXSynth, IdsNamesAndValues) {
    Synth s;
    VstXSynth& x = s.synth;
    // An id is 16 * slot + index, and 35 slots of 16 make 560, the first id outside the range.
    EXPECT_EQ(x.GetNumProgParamStatic(), 560);
    struct Name {
        int id;
        const char* name;
    };
    // Names begin with the slot number in three digits. Id 261 lies in a filled slot but has no
    // parameter, so the prefix stands alone; id 192 is slot 12, which is empty with eight lanes,
    // and gives no text at all.
    for (const Name n :
         {Name{8, "000: Level"}, Name{16 * 16, "000: Type"} /* the slot's own description */,
          Name{16 * 17, "017: Master OUT"}, Name{16 * 4 + 1, "004: ExAssign"}, Name{16 * 17 + 5, "017: "},
          Name{16 * 18, "018: BPMx10"}, Name{16 * 19 + 1, "019: R Level"}, Name{192, ""}, Name{560, ""}}) {
        char text[64];
        x.getParameterName(n.id, text);
        EXPECT_STREQ(text, n.name) << n.id;
    }
    x.setParameter(8, 1.0f);
    EXPECT_EQ(s.lane(0, P::kLevel), 127);
    // Values are scaled by the maximum and rounded: 0.5 * 127 = 63.5 is stored as 64, so reading
    // back gives 64/127 and not 0.5.
    x.setParameter(8, 0.5f);
    EXPECT_EQ(s.lane(0, P::kLevel), 64);
    EXPECT_FLOAT_EQ(x.getParameter(8), 64.0f / 127.0f);
    EXPECT_EQ(x.GetParameterDisplay(16 + P::kEGMode), "One Shot");

    std::vector<uint8_t> before(158964);
    void* data = nullptr;
    x.getChunk(&data, false);
    // The state is copied, because the pointer from getChunk belongs to the instrument and the
    // next call may reuse that memory.
    std::memcpy(before.data(), data, before.size());
    x.setParameter(560, 1.0f);
    x.setParameter(192, 1.0f);
    x.getChunk(&data, false);
    EXPECT_EQ(0, std::memcmp(before.data(), data, before.size())) << "ids 560 and 192 change nothing";
    EXPECT_EQ(x.getParameter(192), -1.0f);
    EXPECT_EQ(x.getParameter(560), -1.0f);
    EXPECT_EQ(x.GetParameterDisplay(192), "");

    // Global index 0 is BPMx10 (0..3000); the effects start at 1200, so 1500 comes first.
    x.setGlobalParameter(0, 0.5f);
    EXPECT_EQ(x.kit()->effector().GetTempo(), 1500);
    x.setGlobalParameter(0, 0.4f);
    EXPECT_EQ(x.kit()->effector().GetTempo(), 1200);
}

TEST(VstXSynth, DescriptionsNeverDivideByZero) {
    Synth s;
    struct Case {
        int id;
        float defaultValue, step;
    };
    // Ids 192 and 600 have no parameter, yet the query succeeds with the range 0..1 and zeros for
    // default and step. A division of zero by zero would give NaN, which fails the float
    // comparisons.
    for (const Case c : {Case{8, 100.0f / 127.0f, 1.0f / 127.0f}, Case{16 * 18 + 1, 0.0f, 1.0f} /* Trigger */,
                         Case{192, 0.0f, 0.0f}, Case{600, 0.0f, 0.0f}}) {
        VstXSynth::paramDesc d;
        EXPECT_TRUE(s.synth.GetParameterDescription(c.id, d));
        EXPECT_EQ(d.minimum, 0.0f);
        EXPECT_EQ(d.maximum, 1.0f);
        EXPECT_FLOAT_EQ(d.defaultValue, c.defaultValue) << c.id;
        EXPECT_FLOAT_EQ(d.step, c.step) << c.id;
    }
    EXPECT_EQ(s.synth.getParameter(16 * 18 + 1), 0.0f);
}

// Lane 0 holds a long steady drum in gate mode, so a release is heard as the tail ending.
TEST(VstXSynth, MidiReleasesAndSelectsTheKitsPrograms) {
    std::vector<Drum> drums = EightDrums();
    // The drum has 40000 frames and the longest run below renders 10752, so silence cannot come
    // from the sample running out.
    drums[0] = {"Long", 0, 44100, Constant(40000, 12000), {}};
    struct Release {
        uint8_t status, d1, d2;
    };
    // A note-on with velocity 0, a note-off, and controllers 123 (all notes off) and 126 (mono
    // mode) must each end the note.
    for (const Release r :
         {Release{0x90, 36, 0}, Release{0x80, 36, 64}, Release{0xB0, 123, 0}, Release{0xB0, 126, 0}}) {
        Synth s(drums);
        s.synth.setParameter(P::kEGMode, 1.0f);
        s.synth.setParameter(P::kEGTime, 0.1f);
        // The note starts on channel index 9 and the releases arrive on index 0, so the channel is
        // not taken into account.
        s.midi(0x99, 36, 100);
        EXPECT_GT(s.peak(2048), 0.05f);
        s.midi(r.status, r.d1, r.d2);
        // Gives the release time to finish before the check for exact silence.
        s.peak(8192);
        EXPECT_EQ(s.peak(512), 0.0f) << int(r.status) << " " << int(r.d1);
    }
    Synth held(drums);
    held.synth.setParameter(P::kEGMode, 1.0f);
    held.synth.setParameter(P::kEGTime, 0.1f);
    held.midi(0x90, 36, 100);
    held.peak(2048 + 8192);
    EXPECT_GT(held.peak(512), 0.05f) << "without a release the gate holds";

    // A program change selects the kit's stored program.
    Synth p;
    // 0.25 * 127 = 31.75 is stored as 32. The level is raised after the program is written, so 32
    // can only return by loading program 12.
    p.synth.setParameter(8, 0.25f);
    p.synth.writeProgram(12);
    p.synth.setParameter(8, 1.0f);
    p.midi(0xC3, 12, 0);
    EXPECT_EQ(p.synth.getProgram(), 12);
    EXPECT_EQ(p.lane(0, P::kLevel), 32);
}

TEST(VstXSynth, NewInstrumentSoundsAtOnce) {
    // No master level is set here, unlike with a bare kit, whose master stays closed until then.
    Synth s;
    s.midi(0x90, 36, 127);
    EXPECT_GT(s.peak(1024), 0.05f);
}

TEST(VstXSynth, InformationalQueries) {
    Synth s;
    VstXSynth& x = s.synth;
    char text[80];
    ASSERT_TRUE(x.getEffectName(text));
    EXPECT_STREQ(text, "VstXSynth");
    EXPECT_EQ(x.getVendorVersion(), 1000);
    char events[] = "receiveVstEvents", other[] = "sendVstEvents";
    EXPECT_EQ(x.canDo(events), 1);
    EXPECT_EQ(x.canDo(other), -1);
    VstPinProperties pin;
    ASSERT_TRUE(x.getOutputProperties(1, &pin));
    // Labels count from 1 while the index counts from 0, so index 1 is the last of the two
    // outputs.
    EXPECT_STREQ(pin.label, "Vstx 2");
    EXPECT_FALSE(x.getOutputProperties(2, &pin));

    ASSERT_EQ(VstXSynth::kCategoryNames.size(), 17u);
    EXPECT_STREQ(VstXSynth::kCategoryNames[0], "Piano");
    EXPECT_STREQ(VstXSynth::kCategoryNames[16], "DrumSets");
    EXPECT_EQ(VstXSynth::kCategoryStarts[1], 7);
    EXPECT_EQ(VstXSynth::kCategoryStarts[15], 120);
    struct Program {
        int channel, program;
        int32_t answer, category;
        const char* name;
    };
    // The answer is the number of programs on the channel: 128, or just 1 on channel index 9,
    // where program 5 still gives "Standard". Program 7 opens category 1 because that category
    // starts at 7.
    for (const Program c : {Program{0, 0, 128, 0, "Acoustic Grand Piano"}, Program{0, 7, 128, 1, "Clavi"},
                            Program{0, 127, 128, 15, "Gunshot"}, Program{9, 5, 1, 0, "Standard"}}) {
        VstXSynth::MidiProgramName record;
        record.thisProgramIndex = c.program;
        EXPECT_EQ(x.getMidiProgramName(c.channel, &record), c.answer);
        EXPECT_STREQ(record.name, c.name);
        EXPECT_EQ(record.parentCategoryIndex, c.category);
    }
    VstXSynth::MidiProgramName current;
    EXPECT_EQ(x.getCurrentMidiProgram(3, &current), 3);
    // Channel indexes end at 15.
    EXPECT_EQ(x.getCurrentMidiProgram(16, &current), -1);
    VstXSynth::MidiProgramCategory category;
    category.thisCategoryIndex = 10;
    EXPECT_EQ(x.getMidiProgramCategory(0, &category), 17);
    EXPECT_STREQ(category.name, "Synth Lead");
    EXPECT_EQ(x.getMidiProgramCategory(9, &category), 1);
    EXPECT_STREQ(category.name, "Drums");
}

} // namespace
} // namespace drumtest
