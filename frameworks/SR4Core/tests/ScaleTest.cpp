/*
 * Checks scale data on two levels and the notifications sent on changes. Concepts from CreateScale
 * answer in semitones from the root, while ScaleHost adds key and octave, so the same chords
 * appear in both tests, once raw and once shifted. The last test follows the setters of a host
 * through its listener into the process-wide notification center.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/NotificationCenter.h"
#include "scale/SR4Scale.h"

using namespace SR4::Scale;

namespace {

std::vector<int> notesOf(const Chord& c) {
    return std::vector<int>(c.notes, c.notes + c.count);
}

std::unique_ptr<ScaleConcept> scaleOf(ScaleType type) {
    return std::unique_ptr<ScaleConcept>(CreateScale(type));
}

} // namespace

TEST(SR4Scales, ConceptChordsAndInversions) {
    auto ionian = scaleOf(1);
    const Chord g7 = ionian->GetSorvikChord(4);
    // The voicing is spread and unsorted: G at 7, B at 23, D at 14 and F at 29.
    EXPECT_EQ(notesOf(g7), (std::vector<int>{7, 23, 14, 29}));
    EXPECT_EQ(g7.root, 7);
    // Inversion 1 lifts the lowest note of {0, 4, 7, 11} by an octave, and -1 drops the highest,
    // 11, to -1. The root stays 0 as the notes move.
    EXPECT_EQ(notesOf(ionian->GetTamselChord(0, 1, 4)), (std::vector<int>{4, 7, 11, 12}));
    EXPECT_EQ(ionian->GetTamselChord(0, 1, 4).root, 0);
    EXPECT_EQ(notesOf(ionian->GetTamselChord(0, -1, 4)), (std::vector<int>{-1, 0, 4, 7}));
    EXPECT_EQ(notesOf(ionian->GetTamselChord(0, 0, 3)), (std::vector<int>{0, 4, 7}));
    EXPECT_EQ(notesOf(ionian->GetTamselChord(0, 3, 3)), (std::vector<int>{12, 16, 19}));

    auto blues = scaleOf(10);
    EXPECT_EQ(blues->GetSorvikChord(2).root, 5);
    EXPECT_EQ(notesOf(blues->GetTamselChord(2, 0, 1)), (std::vector<int>{3}));
    EXPECT_EQ(notesOf(scaleOf(34)->GetTamselChord(0, 0, 4)), (std::vector<int>{0, 12, 24, 36}));
    EXPECT_EQ(notesOf(scaleOf(33)->GetTamselChord(1, 0, 4)), (std::vector<int>{7, 12, 19, 24}));

    auto chromatic = scaleOf(0);
    std::vector<int> first;
    for (int i = 0; i < 7; ++i)
        first.push_back(chromatic->GetPriorityOrder()[i]);
    EXPECT_EQ(first, (std::vector<int>{0, 7, 2, 9, 4, 11, 6}));

    auto raga = scaleOf(16);
    const Chord drone = raga->GetSorvikChord(3);
    // The first note follows the degree; the three flagged below are drones at fixed pitches,
    // which is why the host test finds 36, 43 and 52 unchanged in octaves 4 and 5.
    EXPECT_EQ(notesOf(drone), (std::vector<int>{5, 36, 43, 52}));
    const bool* flags = raga->GetSorvikDrone();
    EXPECT_FALSE(flags[0]);
    EXPECT_TRUE(flags[1] && flags[2] && flags[3]);

    // Every scale answers sizes and in-range notes for each of its degrees.
    for (ScaleType t = 0; t < ScaleType(kNumScaleTypes); ++t) {
        auto s = scaleOf(t);
        ASSERT_TRUE(s) << t;
        for (int d = 0; d < s->GetScaleSize(); ++d) {
            EXPECT_GE(s->GetNote(d), 0) << t;
            EXPECT_LE(s->GetNote(d), 11) << t;
            EXPECT_EQ(s->GetSorvikChord(d).count, 4) << t;
        }
    }
    EXPECT_EQ(CreateScale(35), nullptr);
}

TEST(SR4Scales, HostNotesChordsAndSteps) {
    ScaleHost host(nullptr);
    // A query before the first refresh is answered from the current settings.
    EXPECT_EQ(host.GetNote(0), 48);
    host.SetScaleType(1);
    EXPECT_EQ(host.GetNote(0), 48);
    EXPECT_EQ(host.GetNote(7), 60);
    // An octave adds 12 semitones and the default octave is 4: step 0 is 48, step 7 wraps to 60,
    // and octave 0 leaves the bare 11.
    EXPECT_EQ(host.GetNote(6, 0), 11);

    const Chord g7 = host.GetSorvikChord(4, 4);
    // The host adds 48 to {7, 23, 14, 29} and sorts the result.
    EXPECT_EQ(notesOf(g7), (std::vector<int>{55, 62, 71, 77}));
    EXPECT_EQ(g7.root, 55);
    host.SetVoiceCount(4);
    const Chord c = host.GetTamselChord(0, 0, 4);
    EXPECT_EQ(notesOf(c), (std::vector<int>{60, 64, 67, 71}));
    EXPECT_EQ(c.root, 60);
    host.SetVoiceCount(1);
    EXPECT_EQ(host.GetTamselChord(0, 0, 4).count, 1);

    host.SetScaleSteps(5);
    // Steps thin the scale to five notes while its size remains 7, so index 5 is already the next
    // octave.
    EXPECT_EQ(host.GetNotes(), (std::vector<int>{0, 2, 4, 7, 9}));
    EXPECT_EQ(host.GetNote(5), 60);
    EXPECT_EQ(host.GetCurrentScaleSize(), 7);
    host.SetScaleSteps(20);
    EXPECT_EQ(host.GetScaleSteps(), 7);
    host.SetScaleType(0);
    EXPECT_EQ(host.GetStepCount(), 7);
    host.SetScaleSteps(0);
    EXPECT_EQ(host.GetStepCount(), 1);
    EXPECT_EQ(host.GetNote(3), 84);

    host.SetScaleType(16);
    host.SetScaleSteps(7);
    EXPECT_EQ(notesOf(host.GetSorvikChord(0, 4)), (std::vector<int>{36, 43, 48, 52}));
    EXPECT_EQ(notesOf(host.GetSorvikChord(0, 5)), (std::vector<int>{36, 43, 52, 60}));

    host.SetScaleType(34);
    host.SetVoiceCount(4);
    const Chord octave = host.GetTamselChord(0, 1, 4);
    // Inverting {0, 12, 24, 36} moves 0 onto the existing 12; the duplicate is dropped, leaving
    // three notes above the root 60, which no longer sounds.
    EXPECT_EQ(notesOf(octave), (std::vector<int>{72, 84, 96}));
    EXPECT_EQ(octave.root, 60);
}

TEST(SR4Scales, ListenerPostsOneNotificationPerChange) {
    auto& center = fnd::NotificationCenter::defaultCenter();
    std::vector<std::string> posted;
    int owner = 0;
    center.addObserver("", nullptr, [&](const fnd::Notification& n) { posted.push_back(n.name); }, &owner);
    ScaleHostEventListener listener;
    ScaleHost host(&listener);
    host.SetScaleType(1);
    host.SetKeyType(2);
    EXPECT_EQ(host.GetNote(0), 50);
    host.SetOctavePosition(3);
    host.SetOctaveRange(1);
    host.SetScaleSteps(3);
    host.SetChordMode(true);
    host.SetVoiceCount(2);
    // The center outlives the test and the observer refers to the local vector, so it has to be
    // removed before the test ends.
    center.removeObserversOf(&owner);
    // Seven setters were called but six names are expected: changing the voice count posts nothing
    // here.
    EXPECT_EQ(posted, (std::vector<std::string>{
                          "ScaleScaleChangedNotification", "ScaleKeyChangedNotification",
                          "ScaleOctPositionChangedNotification", "ScaleOctRangeChangedNotification",
                          "ScaleScaleStepChangedNotification", "ScaleChordModeChangedNotification"}));
    // Indexes out of range take the first or last name.
    EXPECT_STREQ(ScaleName::GetKeyName(12), "B");
    EXPECT_STREQ(ScaleName::GetKeyName(-1), "C");
    EXPECT_STREQ(ScaleName::GetScaleNameLong(40), "Octave");
    EXPECT_STREQ(ScaleName::GetScaleName(5), "Mixlyd");
}
