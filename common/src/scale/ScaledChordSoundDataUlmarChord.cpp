/*
 * Stores the chord sets as one constant array with the chord as first index and the set as second,
 * and serves it through a single shared object that holds no data of its own. A caller takes a
 * whole row, one chord across all sets, and then picks its set from it; the same set number
 * indexes the names. Row and name lookups answer an index past the end with an empty result, so a
 * caller must test for that or stay in range before it picks an entry.
 */
#include "scale/ScaledChordSoundDataUlmarChord.h"

namespace chord {

namespace {

using Table =
    ChordSound[ScaledChordSoundDataUlmarChord::kNumChords][ScaledChordSoundDataUlmarChord::kNumSets];

// The position is the set number, and it must agree with the columns of the sound table and with
// the numbers the scale classes pass in: 0 to 7 are major, 8 to 15 minor. Set 10 is "Minor 3", for
// example. Moving a name without its column would label the wrong chords, and nothing at compile
// time would notice.
constexpr const char* kSetNames[ScaledChordSoundDataUlmarChord::kNumSets] = {
    "Major 1", "Major 2", "Major 3", "Major 4", "Major 5", "Major 6", "Major 7", "Major 8",
    "Minor 1", "Minor 2", "Minor 3", "Minor 4", "Minor 5", "Minor 6", "Minor 7", "Minor 8",
};

// Row i is chord i (the pad of degree i), column s is set s.
constexpr Table kChordSounds = {
    {
        {"CMaj9", 5, {-12, 4, 7, 11, 14}},   // Major 1
        {"CMaj9", 5, {-12, 11, 14, 16, 7}},  // Major 2
        {"CMaj9", 5, {-12, 4, 7, 11, 14}},   // Major 3
        {"CMaj9", 5, {-12, 11, 14, 16, 19}}, // Major 4
        {"Am7", 4, {-3, 7, 12, 16, 0}},      // Major 5
        {"C", 4, {-12, 7, 12, 16, 0}},       // Major 6
        {"C", 4, {-12, 0, 7, 16, 0}},        // Major 7
        {"C", 2, {-12, 4, 0, 0, 0}},         // Major 8
        {"Cm9", 5, {-12, 2, 3, 7, 10}},      // Minor 1
        {"Cm7", 5, {-12, 3, 7, 10, 12}},     // Minor 2
        {"Cm7", 5, {-12, 7, 10, 12, 15}},    // Minor 3
        {"Cm9", 5, {-12, 3, 7, 10, 14}},     // Minor 4
        {"Fm7", 5, {-7, 0, 3, 5, 8}},        // Minor 5
        {"Cm7", 4, {-12, 7, 10, 15, 0}},     // Minor 6
        {"Cm7", 4, {-12, 7, 10, 15, 0}},     // Minor 7
        {"Cm", 2, {-12, 3, 0, 0, 0}},        // Minor 8
    },
    {
        {"B7#9", 5, {-13, 3, 6, 9, 14}},    // Major 1
        {"Bm7", 4, {-13, 11, 14, 9, 0}},    // Major 2
        {"Dadd9", 5, {-10, 4, 6, 9, 14}},   // Major 3
        {"Cm7/F", 5, {-7, 10, 12, 15, 19}}, // Major 4
        {"C7/G", 4, {-5, 10, 12, 16, 0}},   // Major 5
        {"D", 4, {-10, 6, 9, 14, 0}},       // Major 6
        {"G", 4, {-5, 7, 11, 14, 0}},       // Major 7
        {"D", 2, {-10, 6, 0, 0, 0}},        // Major 8
        {"BbMaj9", 5, {-2, 0, 2, 5, 9}},    // Minor 1
        {"D7", 5, {-10, 2, 6, 9, 12}},      // Minor 2
        {"D7", 5, {-10, 6, 9, 12, 14}},     // Minor 3
        {"F913", 5, {-7, 3, 7, 9, 14}},     // Minor 4
        {"Bb7", 5, {-14, 2, 5, 8, 10}},     // Minor 5
        {"Eb", 4, {-9, 7, 10, 15, 0}},      // Minor 6
        {"Fm7", 4, {-7, 8, 12, 15, 0}},     // Minor 7
        {"Dm", 2, {-10, 5, 0, 0, 0}},       // Minor 8
    },
    {
        {"EMaj9", 5, {-8, 3, 6, 8, 11}},     // Major 1
        {"Am9", 5, {-15, 12, 16, 7, 11}},    // Major 2
        {"Bm7/E", 5, {-8, 6, 9, 11, 14}},    // Major 3
        {"BbMaj9", 5, {-14, 9, 12, 14, 17}}, // Major 4
        {"FMaj7", 4, {-7, 9, 12, 16, 0}},    // Major 5
        {"G", 4, {-5, 7, 11, 14, 0}},        // Major 6
        {"Am", 4, {-3, 9, 12, 16, 0}},       // Major 7
        {"Em", 2, {-8, 7, 0, 0, 0}},         // Major 8
        {"AbMaj9", 5, {-4, 0, 3, 7, 10}},    // Minor 1
        {"Gm7", 5, {-17, 5, 7, 10, 14}},     // Minor 2
        {"EbMaj9", 5, {-9, 5, 7, 10, 14}},   // Minor 3
        {"BbMaj9", 5, {-14, 2, 5, 9, 12}},   // Minor 4
        {"EbMaj7", 5, {-9, -2, 2, 7, 10}},   // Minor 5
        {"AbMaj7", 4, {-4, 7, 12, 15, 0}},   // Minor 6
        {"Bbm7", 4, {-2, 5, 8, 13, 0}},      // Minor 7
        {"Em", 2, {-8, 7, 0, 0, 0}},         // Minor 8
    },
    {
        {"DMaj9", 5, {-10, 6, 9, 13, 16}},   // Major 1
        {"GMaj9", 5, {-17, 11, 14, 18, 9}},  // Major 2
        {"E7/Ab", 5, {-16, 4, 8, 11, 14}},   // Major 3
        {"Bbm7/Eb", 5, {-9, 8, 10, 13, 17}}, // Major 4
        {"C/E", 4, {-8, 4, 7, 12, 0}},       // Major 5
        {"E7b9", 4, {-8, 8, 11, 17, 0}},     // Major 6
        {"Em", 4, {-8, 7, 11, 16, 0}},       // Major 7
        {"Gbdim", 2, {-6, 9, 0, 0, 0}},      // Major 8
        {"Cm7/F", 5, {-7, 0, 3, 7, 10}},     // Minor 1
        {"Gb7", 5, {-18, 4, 6, 10, 13}},     // Minor 2
        {"F6", 5, {-7, 5, 9, 12, 14}},       // Minor 3
        {"Gm7", 5, {-5, 2, 5, 7, 10}},       // Minor 4
        {"AbMaj7", 5, {-4, 3, 7, 8, 12}},    // Minor 5
        {"F7", 4, {-7, 9, 12, 15, 0}},       // Minor 6
        {"Ebm7", 4, {-9, 6, 10, 13, 0}},     // Minor 7
        {"F", 2, {-7, 9, 0, 0, 0}},          // Minor 8
    },
    {
        {"CMaj9", 5, {-12, 7, 11, 14, 16}},  // Major 1
        {"CMaj9", 5, {-12, 14, 16, 19, 11}}, // Major 2
        {"A7sus4", 5, {-15, 4, 7, 9, 14}},   // Major 3
        {"AbMaj9", 5, {-4, 10, 12, 15, 19}}, // Major 4
        {"D7", 4, {-10, 6, 9, 12, 0}},       // Major 5
        {"Am7", 4, {-3, 7, 12, 16, 0}},      // Major 6
        {"F", 4, {-7, 9, 12, 17, 0}},        // Major 7
        {"G", 2, {-5, 11, 0, 0, 0}},         // Major 8
        {"G7#9", 5, {-5, -1, 2, 5, 10}},     // Minor 1
        {"Fm7", 5, {-19, 3, 5, 8, 12}},      // Minor 2
        {"Gsus47", 5, {-5, 5, 7, 12, 14}},   // Minor 3
        {"Dm7", 5, {-10, 2, 5, 9, 12}},      // Minor 4
        {"D7b9", 5, {-10, 6, 0, 3, 12}},     // Minor 5
        {"Ab/Bb", 4, {-2, 8, 12, 15, 0}},    // Minor 6
        {"Ab7", 4, {-4, 3, 6, 12, 0}},       // Minor 7
        {"Gm", 2, {-5, 10, 0, 0, 0}},        // Minor 8
    },
    {
        {"F9b5", 5, {-7, 9, 11, 15, 19}},    // Major 1
        {"Baug7", 5, {-13, 15, 18, 21, 11}}, // Major 2
        {"Bm711", 5, {-13, 4, 6, 9, 14}},    // Major 3
        {"Dm7/G", 5, {-5, 12, 14, 17, 21}},  // Major 4
        {"F/G", 4, {-5, 5, 9, 12, 0}},       // Major 5
        {"C7sus4", 4, {-12, 7, 10, 17, 0}},  // Major 6
        {"Am/E", 4, {-8, 9, 12, 16, 0}},     // Major 7
        {"A", 2, {-3, 13, 0, 0, 0}},         // Major 8
        {"G7b9", 5, {-5, -1, 3, 5, 8}},      // Minor 1
        {"Bb7", 5, {-14, 5, 8, 10, 14}},     // Minor 2
        {"Gm7", 5, {-5, 5, 7, 10, 14}},      // Minor 3
        {"Fm9", 5, {-7, 3, 7, 8, 12}},       // Minor 4
        {"G7", 5, {-5, -1, 2, 11, 5}},       // Minor 5
        {"Baug", 4, {-1, 7, 11, 15, 0}},     // Minor 6
        {"DbMaj7", 4, {-11, 5, 8, 12, 0}},   // Minor 7
        {"Am", 2, {-3, 12, 0, 0, 0}},        // Minor 8
    },
    {
        {"Bm7/E", 5, {-8, 11, 9, 14, 18}},   // Major 1
        {"Bm7/E", 5, {-8, 11, 14, 6, 21}},   // Major 2
        {"EMaj9", 5, {-8, 6, 8, 11, 15}},    // Major 3
        {"GbMaj9", 5, {-6, 13, 17, 20, 22}}, // Major 4
        {"C", 4, {-12, 4, 7, 12, 0}},        // Major 5
        {"F", 4, {-7, 9, 12, 17, 0}},        // Major 6
        {"Dm7", 4, {-10, 9, 12, 17, 0}},     // Major 7
        {"Bm", 2, {-1, 14, 0, 0, 0}},        // Major 8
        {"CMaj9", 5, {-12, -1, 2, 4, 7}},    // Minor 1
        {"EbMaj7", 5, {-9, 3, 7, 10, 14}},   // Minor 2
        {"Gaug7/B", 5, {-13, 5, 8, 11, 15}}, // Minor 3
        {"EbMaj9", 5, {-9, 5, 7, 10, 14}},   // Minor 4
        {"Cm7", 5, {-12, -5, 3, 10, 12}},    // Minor 5
        {"Bb/C", 4, {-12, 5, 10, 14, 0}},    // Minor 6
        {"GbMaj7", 4, {-6, 1, 5, 10, 0}},    // Minor 7
        {"B", 2, {-2, 14, 0, 0, 0}},         // Minor 8
    },
};

} // namespace

// The object is built on the first call, and the language makes other threads that arrive
// meanwhile wait for it. It has no data members, so all calls read the same constant arrays.
const ScaledChordSoundDataUlmarChord& ScaledChordSoundDataUlmarChord::Shared() {
    static const ScaledChordSoundDataUlmarChord table;
    return table;
}

uint64_t ScaledChordSoundDataUlmarChord::GetNumChords() const {
    return kNumChords;
}

// This is also the length of each row that GetChordRow gives for a valid chord.
uint64_t ScaledChordSoundDataUlmarChord::GetNumSets() const {
    return kNumSets;
}

// Builds a new string per call, so the caller owns the result. The two branches have different
// types, a char pointer and a string, and the language converts the first to a string. The index
// is unsigned, so a negative number passed in arrives as a huge value and also takes the empty
// branch.
std::string ScaledChordSoundDataUlmarChord::GetSetName(uint64_t set) const {
    return set < kNumSets ? kSetNames[set] : std::string();
}

std::span<const ChordSound> ScaledChordSoundDataUlmarChord::GetChordRow(uint64_t chord) const {
    // Without this test the array would be read past its last row. A negative degree cast to the
    // unsigned type lands here as well, and the caller gets a span of size zero that must not be
    // indexed.
    if (chord >= kNumChords)
        return {};
    // The row converts to a span of sixteen entries over static storage, with no copy made. In an
    // entry just the first offsetCount offsets are notes and the rest are filler: chord 0 of
    // "Major 7" is {-12, 0, 7, 16, 0} with count 4, so its first 0 is a note and its last is not.
    return kChordSounds[chord];
}

} // namespace chord
