/*
 * Checks the chord type on its own, then the open and closed voicings of the scales, which are
 * mostly taken from the host's list by type number. For the quality scales a table gives each
 * degree a quality and a root, the quality names a list of offsets, and adding the root gives the
 * expected notes. Scales that move one shape along their notes, and those that hold a fixed drone,
 * have tests of their own. Notes are compared in order, so a voicing such as {0, 16, 7, 23} must
 * not come back sorted.
 */
#include "ChordExpect.h"

#include "scale/ChordScale.h"
#include "scale/ChromaticScale.h"
#include "scale/DiatonicScale.h"
#include "scale/ScaleHost.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace {

// Takes at most five notes, the room in a Chord; more would be copied past the array. The key is
// set apart from the notes and need not be one of them.
scale::Chord makeChord(std::initializer_list<int16_t> notes, int32_t key) {
    scale::Chord chord;
    std::copy(notes.begin(), notes.end(), chord.Notes.begin());
    chord.Count = static_cast<int32_t>(notes.size());
    chord.Key = key;
    return chord;
}

std::vector<int> parseInts(const std::string& text) {
    std::istringstream in(text);
    std::vector<int> values;
    for (int v = 0; in >> v;)
        values.push_back(v);
    return values;
}

std::vector<std::string> parseWords(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

std::vector<int> plus(int root, const std::vector<int>& offsets) {
    std::vector<int> notes;
    for (int offset : offsets)
        notes.push_back(root + offset);
    return notes;
}

TEST(Chord, RotateMovesNotesByWholeOctaves) {
    struct Case {
        int32_t inversion;
        std::vector<int> notes;
    };
    // Each step up raises the first note by an octave and puts it last; each step down does the
    // reverse. From {0, 4, 7}, inversion 1 gives {4, 7, 12} and -1 gives {-5, 0, 4}. Three steps
    // move the whole triad by an octave, and -4 goes on to {-17, -12, -8}.
    const Case cases[] = {
        {0, {0, 4, 7}},   {1, {4, 7, 12}},   {2, {7, 12, 16}},    {3, {12, 16, 19}},
        {-1, {-5, 0, 4}}, {-2, {-8, -5, 0}}, {-3, {-12, -8, -5}}, {-4, {-17, -12, -8}},
    };
    const scale::Chord triad = makeChord({0, 4, 7}, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inversion);
        EXPECT_TRUE(chordIs(triad.Rotate(c.inversion), c.notes, 0));
    }
    const scale::Chord empty = makeChord({}, 3);
    EXPECT_TRUE(chordIs(empty.Rotate(2), {}, 3));
    // A count past the five notes is never read beyond them.
    scale::Chord oversized = makeChord({0, 4, 7, 11, 14}, 0);
    // The result has Count 5 again, and its raised note 12 follows 14, since rotating does not
    // sort.
    oversized.Count = 9;
    EXPECT_TRUE(chordIs(oversized.Rotate(1), {4, 7, 11, 14, 12}, 0));
}

TEST(Chord, OptimizeSortsAndDropsDuplicatesKeepingTheRoot) {
    // Root 9 is not among the notes, which shows that it is carried over rather than worked out
    // from them.
    EXPECT_TRUE(chordIs(makeChord({7, 0, 7, 4}, 9).Optimize(), {0, 4, 7}, 9));
    EXPECT_TRUE(chordIs(makeChord({5, 5, 5, 5, 5}, 5).Optimize(), {5}, 5));
    EXPECT_TRUE(chordIs(makeChord({-13, 14, 3, 9, 6}, 2).Optimize(), {-13, 3, 6, 9, 14}, 2));
    EXPECT_TRUE(chordIs(makeChord({}, 1).Optimize(), {}, 1));
}

TEST(Chord, EqualityIgnoresNotesPastTheCount) {
    scale::Chord a = makeChord({0, 4, 7}, 0);
    scale::Chord b = a;
    // Slot 4 lies past Count 3 and is ignored; slot 2 below is the last counted note, so changing
    // it must break equality.
    b.Notes[4] = 99;
    EXPECT_EQ(a, b);
    b.Notes[2] = 8;
    EXPECT_NE(a, b);
}

// Open voicings of the chord qualities, as offsets from the chord root.
const std::map<std::string, std::vector<int>> kOpenQualities = {
    {"maj7", {0, 16, 7, 23}}, {"7", {0, 16, 7, 22}},    {"m7", {0, 15, 7, 22}},
    {"m7b5", {0, 15, 6, 22}}, {"dim7", {0, 15, 6, 21}},
};
// The open form is the closed one with its second and fourth notes an octave higher: {0, 4, 7, 11}
// becomes {0, 16, 7, 23}.
const std::map<std::string, std::vector<int>> kClosedQualities = {
    {"maj7", {0, 4, 7, 11}}, {"7", {0, 4, 7, 10}},   {"m7", {0, 3, 7, 10}},
    {"m7b5", {0, 3, 6, 10}}, {"dim7", {0, 3, 6, 9}},
};

// Both texts are split at spaces and must have one entry per degree of the scale.
struct QualityRow {
    uint32_t type;
    const char* qualities; // per degree
    const char* roots;     // chord root per degree
};

// Roots are listed apart from the scale's notes because the two can differ: degree 2 of MajorBlues
// has chord root 5, while its own note is 3, as the single-note case further down shows.
const QualityRow kQualityRows[] = {
    {1, "maj7 m7 m7 maj7 7 m7 m7b5", "0 2 4 5 7 9 11"},        // Ionian
    {2, "m7 m7 maj7 7 m7 m7b5 maj7", "0 2 3 5 7 9 10"},        // Dorian
    {3, "m7 maj7 7 m7 m7b5 maj7 m7", "0 1 3 5 7 8 10"},        // Phrygian
    {4, "maj7 7 m7 m7b5 maj7 m7 m7", "0 2 4 6 7 9 11"},        // Lydian
    {5, "7 m7 m7b5 maj7 m7 m7 maj7", "0 2 4 5 7 9 10"},        // Mixolydian
    {6, "m7 m7b5 maj7 m7 m7 maj7 7", "0 2 3 5 7 8 10"},        // Aeolian
    {7, "m7b5 maj7 m7 m7 maj7 7 m7", "0 1 3 5 6 8 10"},        // Locrian
    {8, "m7 m7b5 maj7 m7 7 maj7 dim7", "0 2 3 5 7 8 11"},      // HarmonicMinor
    {9, "m7 m7 maj7 7 7 m7b5 m7b5", "0 2 3 5 7 9 11"},         // MelodicMinor
    {10, "7 m7 7 dim7 7 7", "0 2 5 6 7 9"},                    // MajorBlues
    {11, "m7 m7b5 7 m7 7 7", "0 2 3 5 7 8"},                   // MinorBlues
    {14, "maj7 m7 m7 7 m7", "0 2 4 7 9"},                      // MajorPentatonic
    {15, "m7 maj7 m7 m7 7", "0 3 5 7 10"},                     // MinorPentatonic
    {20, "7 maj7 7 dim7 m7 m7b5 maj7 m7", "0 1 3 4 5 7 8 10"}, // Spanish
    {21, "m7 m7b5 maj7 m7 7 7 dim7", "0 2 3 5 7 8 11"},        // Gypsy
    {22, "m7 m7 7 m7 maj7", "0 2 5 7 10"},                     // Egyptian
    {23, "m7 m7 maj7 m7 m7b5", "0 2 3 7 9"},                   // Hawaiian
    {24, "m7 maj7 7 m7b5 maj7", "0 1 3 7 8"},                  // BaliIslandPelog
    {25, "m7 maj7 m7 m7b5 maj7", "0 1 5 7 8"},                 // Japanese
    {26, "maj7 m7 maj7 7 m7", "0 4 5 7 9"},                    // Ryukyu
    {27, "maj7 m7 m7b5 maj7 m7", "0 4 6 7 11"},                // Chinese
    {28, "m7 7 m7", "0 5 7"},                                  // BassLine
};

TEST(OpenVoicing, QualityScalesVoiceEachDegreeOnItsChordRoot) {
    const scale::ScaleHost host(nullptr);
    for (const QualityRow& row : kQualityRows) {
        const auto qualities = parseWords(row.qualities);
        const auto roots = parseInts(row.roots);
        const scale::ScaleConcept& scaleObject = *host.scales[row.type];
        // A size mismatch must leave the test here, since the loop uses the number of qualities to
        // index the roots and to ask the scale for degrees.
        ASSERT_EQ(qualities.size(), scaleObject.GetScaleSize()) << row.type;
        for (int32_t degree = 0; degree < static_cast<int32_t>(qualities.size()); ++degree) {
            SCOPED_TRACE(testing::Message() << "type " << row.type << " degree " << degree);
            const int root = roots[degree];
            // Ionian degree 4 has quality "7" on root 7: the open chord is {7, 23, 14, 29}, the
            // closed one below {7, 11, 14, 17}.
            EXPECT_TRUE(chordIs(scaleObject.GetSorvikChord(degree),
                                plus(root, kOpenQualities.at(qualities[degree])), root));
            // Four notes, no inversion: the same quality stacked inside one octave.
            EXPECT_TRUE(chordIs(scaleObject.GetTamselChord(degree, 0, 4),
                                plus(root, kClosedQualities.at(qualities[degree])), root));
        }
    }
}

TEST(OpenVoicing, FixedShapeScalesMoveOneShapeAlongTheScale) {
    struct Row {
        uint32_t type;
        std::vector<int> shape;
    };
    const Row rows[] = {
        {scale::ScaleTypeChromatic, {0, 16, 7, 23}},
        {scale::ScaleTypeDiminish, {0, 15, 6, 21}},
        {scale::ScaleTypeCombinationDiminish, {0, 15, 6, 21}},
        {scale::ScaleTypeWholeTone, {0, 16, 20, 12}},
        {scale::ScaleTypeMinor3rd, {0, 15, 6, 21}},
        {scale::ScaleTypeMajor3rd, {0, 16, 20, 12}},
        {scale::ScaleTypeInterval4th, {0, 17, 19, 12}},
        {scale::ScaleTypeInterval5th, {0, 7, 14, 21}},
        {scale::ScaleTypeOctave, {0, 12, 24, 36}},
    };
    const scale::ScaleHost host(nullptr);
    for (const Row& row : rows) {
        const scale::ScaleConcept& scaleObject = *host.scales[row.type];
        for (int32_t degree = 0; degree < static_cast<int32_t>(scaleObject.GetScaleSize()); ++degree) {
            SCOPED_TRACE(testing::Message() << "type " << row.type << " degree " << degree);
            // Here the degree's own note is the root. A degree on note 10 of the whole-tone scale
            // gives {10, 26, 30, 22}, so the order of the shape is kept.
            const int note = scaleObject.GetNote(degree);
            EXPECT_TRUE(chordIs(scaleObject.GetSorvikChord(degree), plus(note, row.shape), note));
        }
    }
}

TEST(OpenVoicing, RagaChordsPutTheDegreeOverAFixedDrone) {
    const scale::ScaleHost host(nullptr);
    for (uint32_t type = scale::ScaleTypeRagaBhairav; type <= scale::ScaleTypeArabic; ++type) {
        const scale::ScaleConcept& scaleObject = *host.scales[type];
        const auto drone = scaleObject.GetSorvikDrone();
        // The first flag belongs to the degree's note, which moves; the other three mark 36, 43
        // and 52, which stay the same for each degree.
        EXPECT_EQ(std::vector<uint8_t>(drone.begin(), drone.begin() + 4), (std::vector<uint8_t>{0, 1, 1, 1}));
        for (int32_t degree = 0; degree < 7; ++degree) {
            const int note = scaleObject.GetNote(degree);
            EXPECT_TRUE(chordIs(scaleObject.GetSorvikChord(degree), {note, 36, 43, 52}, note))
                << type << " " << degree;
        }
    }
    // The remaining scales must mark no note, otherwise notes that move with the degree would be
    // reported as a drone.
    for (uint32_t type = 0; type < scale::kScaleTypeCount; ++type) {
        if (type >= scale::ScaleTypeRagaBhairav && type <= scale::ScaleTypeArabic)
            continue;
        for (uint8_t flag : host.scales[type]->GetSorvikDrone())
            EXPECT_EQ(flag, 0) << type;
    }
}

TEST(ClosedVoicing, InversionsAndNoteCountsPerFamily) {
    struct Case {
        uint32_t type;
        int32_t degree;
        int32_t inversion;
        int32_t count;
        std::vector<int> notes;
        int key;
    };
    // Notes beyond the count are dropped before the inversion is applied: HarmonicMinor degree 6
    // with count 3 starts as {11, 14, 17}, and inversion -1 brings 17 down to 5. In the raga
    // chords of two or more notes the degree's note stays put and just the drone notes move, so
    // RagaBhairav degree 2 keeps its 4 while 36, 43, 52 become 19, 28, 36 at inversion -4.
    const Case cases[] = {
        {scale::ScaleTypeIonian, 4, 0, 4, {7, 11, 14, 17}, 7},
        {scale::ScaleTypeIonian, 4, 1, 4, {11, 14, 17, 19}, 7},
        {scale::ScaleTypeIonian, 6, 0, 3, {11, 14, 17}, 11},
        {scale::ScaleTypeIonian, 0, -1, 4, {-1, 0, 4, 7}, 0},
        {scale::ScaleTypeMajor3rd, 2, 0, 4, {8, 12, 16, 20}, 8},
        {scale::ScaleTypeOctave, 0, 0, 4, {0, 12, 24, 36}, 0},
        {scale::ScaleTypeWholeTone, 5, 0, 4, {10, 14, 18, 22}, 10},
        {scale::ScaleTypeHarmonicMinor, 6, 0, 4, {11, 14, 17, 20}, 11},
        {scale::ScaleTypeHarmonicMinor, 6, -1, 3, {5, 11, 14}, 11},
        // A single note follows the inversion by octaves and sits on the degree, not the chord root.
        {scale::ScaleTypeMajorBlues, 2, 1, 1, {15}, 15},
        {scale::ScaleTypeMajorBlues, 2, 0, 4, {5, 9, 12, 15}, 5},
        {scale::ScaleTypeBassLine, 1, 2, 3, {12, 17, 21}, 5},
        {scale::ScaleTypeChromatic, 2, 1, 4, {6, 9, 13, 14}, 2},
        {scale::ScaleTypeChromatic, 0, 0, 2, {0, 4}, 0},
        {scale::ScaleTypeDiminish, 1, 0, 4, {2, 5, 8, 11}, 2},
        {scale::ScaleTypeCombinationDiminish, 1, 1, 2, {4, 13}, 1},
        {scale::ScaleTypeRagaBhairav, 0, 0, 4, {0, 36, 43, 52}, 0},
        {scale::ScaleTypeRagaBhairav, 0, -1, 3, {0, 31, 40}, 0},
        {scale::ScaleTypeRagaBhairav, 2, -4, 4, {4, 19, 28, 36}, 4},
        {scale::ScaleTypeRagaBhairav, 2, 4, 2, {4, 52}, 4},
        {scale::ScaleTypeRagaTodi, 1, -1, 1, {-11}, -11},
        // Inversions past the drone ladder keep its outermost triple.
        {scale::ScaleTypeRagaBhairav, 2, 7, 4, {4, 52, 60, 67}, 4},
        {scale::ScaleTypeRagaBhairav, 2, -9, 4, {4, 19, 28, 36}, 4},
        {scale::ScaleTypeUlmarMinor1, 0, 0, 4, {0, 3, 7, 10}, 0},
        {scale::ScaleTypeUlmarMajor3, 4, 1, 3, {11, 14, 19}, 7},
        // Note counts outside 1 to 4 take the nearest defined voicing.
        {scale::ScaleTypeIonian, 0, 0, 0, {0}, 0},
        {scale::ScaleTypeIonian, 0, 0, 9, {0, 4, 7, 11}, 0},
        {scale::ScaleTypeHawaiian, 0, 0, -2, {0}, 0},
    };
    const scale::ScaleHost host(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " degree " << c.degree << " inversion "
                                        << c.inversion << " count " << c.count);
        EXPECT_TRUE(
            chordIs(host.scales[c.type]->GetTamselChord(c.degree, c.inversion, c.count), c.notes, c.key));
    }
}

// The concept methods give the shape alone on root 0, and the root comes from a separate call.
// Degree 3 of MajorBlues is listed with root 6 above, yet its open concept is {0, 15, 6, 21} with
// Key 0.
TEST(ClosedVoicing, ChordScaleConceptsKeepRootZero) {
    const scale::MajorBluesScale blues;
    EXPECT_EQ(blues.GetSorvikChordRoot(2), 5);
    EXPECT_TRUE(chordIs(blues.GetSorvikChordConcept(3), {0, 15, 6, 21}, 0));
    EXPECT_TRUE(chordIs(blues.GetTamselChordConcept(3), {0, 3, 6, 9}, 0));
    // Ionian degree 4 likewise stays at 0 instead of moving to its root 7.
    const scale::IonianScale ionian;
    EXPECT_TRUE(chordIs(ionian.GetSorvikChordConcept(4), {0, 16, 7, 22}, 0));
}

} // namespace
