/*
 * Builds the complete plug-in object for each test and drives its host directly with MIDI messages
 * and 32-frame blocks. The host reports back through a listener that turns callbacks into one
 * ordered list of named records, which tests compare or count. Preset images have to be in the
 * container before the plug-in object exists, and the listener has to be detached before it is
 * destroyed; the fixture's member order, constructor and destructor see to both.
 */
#pragma once

// A host behind its plug-in object (with preset images of the right sizes in the test's
// own container, so that loads run), with a listener that records the notices the tests
// look at, and a helper that renders one engine block.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CQ9Vst.h"
#include "tests/ZoltryFixtures.h"

namespace zoltry_test {

struct Notice {
    std::string name;
    // Callbacks with fewer than two values leave the rest at 0, so records of the same kind still
    // compare equal.
    int a = 0, b = 0;
    bool operator==(const Notice&) const = default;
};

// Lets GoogleTest print a record as, for example, noteOn(60, 100) when a comparison fails.
inline std::ostream& operator<<(std::ostream& os, const Notice& n) {
    return os << n.name << "(" << n.a << ", " << n.b << ")";
}

struct NoticeLog : CQHSHostListener {
    std::vector<Notice> notices;
    void Add(const char* name, int a = 0, int b = 0) { notices.push_back({name, a, b}); }
    // Matches the name alone, so notices with different values count together.
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& x : notices)
            n += x.name == name;
        return n;
    }
    void OnNoteOn(int note, int velocity) override { Add("noteOn", note, velocity); }
    void OnNoteOff(int note, int velocity) override { Add("noteOff", note, velocity); }
    void OnPitchBend(int a, int b) override { Add("bend", a, b); }
    void OnModulationWheel(int a, int b) override { Add("wheel", a, b); }
    void OnAllSoundOff() override { Add("allSoundOff"); }
    void OnAllNotesOff() override { Add("allNotesOff"); }
    void OnModeChanged(int a, int b) override { Add("mode", a, b); }
    void OnAllDataLoaded() override { Add("allData"); }
    void OnKeyZoneNoteOn(int part, int note) override { Add("keyOn", part, note); }
    void OnKeyZoneNoteOff(int part, int note) override { Add("keyOff", part, note); }
    void OnVelocityZoneNoteOn(int part, int v) override { Add("velOn", part, v); }
    void OnVelocityZoneNoteOff(int part, int v) override { Add("velOff", part, v); }
    void OnMidiMessageReceived(unsigned part) override { Add("midi", int(part)); }
    void OnTrackParameterChanged(int part, int id) override { Add("track", part, id); }
    void OnProgramParameterChanged(int part, int id) override { Add("prog", part, id); }
    void OnCurrentInsertEffect(int n) override { Add("ifx", n); }
    void OnCombinationLoaded(int bank, int number) override { Add("combi", bank, number); }
    // Only the part and the bank are kept; the program number is dropped, so loads of two numbers
    // from one bank look the same.
    void OnProgramLoaded(int part, int bank, int) override { Add("program", part, bank); }
};

class ZoltryHostTest : public ::testing::Test {
protected:
    // The comma expression installs the images and then yields true, which makes the installation
    // part of member initialisation and so runs it before vst is constructed.
    ZoltryHostTest() : images((InstallPresetImages(), true)), vst(nullptr) {
        EXPECT_TRUE(vst.Initialize());
        host().AddListener(&log);
    }
    // Members are destroyed in reverse order, log before vst, so the host would be left holding a
    // dead listener without this.
    ~ZoltryHostTest() override { host().RemoveListener(&log); }
    velmar::q9app::CQ9Host& host() { return *vst.GetHost(); }
    void Block() {
        // The frame count passed below must not exceed the 32 samples each buffer holds.
        float* out[2] = {left.data(), right.data()};
        host().VstProcessReplacing(nullptr, out, 32);
    }
    void Midi(int status, int a, int b) { host().MidiInProc(uint8_t(status), uint8_t(a), uint8_t(b), 0); }

    // Must stay declared ahead of vst, because members are initialised in declaration order
    // whatever the constructor's list says.
    bool images;
    velmar::q9app::CQ9Vst vst;
    NoticeLog log;
    std::vector<float> left = std::vector<float>(32), right = std::vector<float>(32);
};

} // namespace zoltry_test
