/*
 * Lets tests write EXPECT_TRUE(chordIs(...)) and still see the notes, count and root when it
 * fails.
 */
#pragma once
// Compares a chord with the expected notes (in order) and root, printing both on failure.

#include "scale/Chord.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

inline std::string describeChord(const std::vector<int>& notes, int key) {
    std::ostringstream text;
    text << "notes {";
    for (size_t i = 0; i < notes.size(); ++i)
        text << (i ? ", " : "") << notes[i];
    text << "} root " << key;
    return text.str();
}

inline testing::AssertionResult chordIs(const scale::Chord& chord, const std::vector<int>& notes, int key) {
    std::vector<int> actual;
    // The count may exceed the array, so the second bound keeps the read inside Notes.
    for (int k = 0; k < chord.Count && k < scale::kMaxChordNotes; ++k)
        actual.push_back(chord.Notes[k]);
    // Comparing Count separately matters for such a chord: with Count 9 and five matching notes,
    // the vectors alone would be equal.
    if (chord.Count == static_cast<int>(notes.size()) && actual == notes && chord.Key == key)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got " << describeChord(actual, chord.Key) << " (count "
                                       << chord.Count << "), expected " << describeChord(notes, key);
}
