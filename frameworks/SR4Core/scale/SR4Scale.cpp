/*
 * Turns a step number into notes and chords of a chosen scale. Constant tables describe most
 * scales, small adapter classes present them through the ScaleConcept interface, and CreateScale
 * maps a type number to an instance. ScaleHost owns one instance per type and caches sorted lists
 * for the current scale and step count, which RefreshScaleNotes must rebuild when either changes.
 * Key and octave are added at query time, so changing them needs no rebuild. Chord queries finish
 * by sorting the notes and dropping duplicates. Setters tell the listener after the new state is
 * in place, and ScaleHostEventListener passes such calls on as notifications.
 */
#include "scale/SR4Scale.h"

#include <algorithm>

#include "foundation/NotificationCenter.h"

namespace SR4::Scale {

namespace {

// Four-note chord qualities: closed (root, third, fifth, seventh) above the chord root.
enum Quality { kMaj7, kMin7, kDom7, kHalfDim, kDim7 };
// Rows are in semitones and follow the order of Quality, which is used as the index; a new quality
// needs a row at the same position.
constexpr int kClosed[5][4] = {{0, 4, 7, 11}, {0, 3, 7, 10}, {0, 4, 7, 10}, {0, 3, 6, 10}, {0, 3, 6, 9}};

// Slots past count are set to 0, so a caller may pass an array with just count elements.
Chord makeChord(const int* notes, int count, int root) {
    Chord c;
    for (int k = 0; k < 4; ++k)
        c.notes[k] = int16_t(k < count ? notes[k] : 0);
    c.count = count;
    c.root = root;
    return c;
}

// The open voicing: third and seventh an octave up.
Chord openConcept(Quality q) {
    // kMaj7 gives 0, 16, 7, 23. The slots keep the order root, third, fifth, seventh rather than
    // rising pitch; ScaleHost::Normalize sorts them later.
    const int* n = kClosed[q];
    const int open[4] = {n[0], n[1] + 12, n[2], n[3] + 12};
    return makeChord(open, 4, 0);
}

Chord closedConcept(Quality q) {
    return makeChord(kClosed[q], 4, 0);
}

// Rounds toward minus infinity for a positive b, where plain division rounds toward zero.
// floorDiv(-1, 4) is -1, which lets invert handle negative inversions with the same formula.
int floorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Inverts the first v notes: note k becomes n[(a+k) mod v] + 12 * floor((a+k) / v).
Chord invert(const Chord& chord, int inversion) {
    // For 0, 4, 7, 11, inversion 1 gives 4, 7, 11, 12 and inversion -1 gives -1, 0, 4, 7. The
    // lower bound of 1 keeps an empty chord from dividing by zero, and the root is left as it was.
    const int v = std::clamp(int(chord.count), 1, 4);
    Chord out = chord;
    for (int k = 0; k < v; ++k) {
        const int q = floorDiv(inversion + k, v);
        const int r = inversion + k - q * v;
        out.notes[k] = int16_t(chord.notes[r] + 12 * q);
    }
    out.count = v;
    return out;
}

// Moves the unused slots as well as the counted ones; the count still decides which notes matter.
Chord addToAll(Chord c, int amount) {
    for (auto& n : c.notes)
        n = int16_t(n + amount);
    c.root += amount;
    return c;
}

int clampVoices(int voices) {
    return std::clamp(voices, 1, 4);
}

// One flag per chord slot; true means the note ignores the octave shift in ScaleHost, though the
// key still moves it.
constexpr bool kNoDrone[4] = {false, false, false, false};
// The first slot is the scale note and moves with the octave; the other three hold their register.
constexpr bool kRagaDrone[4] = {false, true, true, true};
// Rows are chosen by inversion + 4, so -4 is the first row and 0 is {36, 43, 52}, the same notes
// RagaScale::GetSorvikChord uses. The notes are 0, 4 or 7 above a multiple of 12, and each row
// starts one such note higher than the row before.
constexpr int kRagaTamselDrone[9][3] = {{19, 28, 36}, {24, 31, 40}, {28, 36, 43}, {31, 40, 48}, {36, 43, 52},
                                        {40, 48, 55}, {43, 52, 60}, {48, 55, 64}, {52, 60, 67}};

// Just the first size elements of each array count. Intervals are semitones from the key; the two
// priority rows list degrees in the order they are kept when fewer steps than the full scale are
// in use, one for notes and one for chords.
struct ChordTable {
    int size;
    int interval[8];
    int priority[8];
    int chordPriority[8];
    Quality quality[8];
    int roots[8]; // chord roots; all -1 means the degree notes
};

// Adapts a ChordTable to the ChordScale interface. It keeps a reference, so the table must outlive
// it; the tables used here are namespace constants. Degrees index the arrays unchecked and must be
// below size.
class TableChordScale : public ChordScale {
public:
    explicit TableChordScale(const ChordTable& table) : t_(table) {}
    int GetScaleSize() const override { return t_.size; }
    const int* GetInterval() const override { return t_.interval; }
    const int* GetIntervalPriority() const override { return t_.priority; }
    const int* GetChordIntervalPriority() const override { return t_.chordPriority; }
    int GetSorvikChordRoot(int degree) const override {
        // A chord may sit on a note other than its degree. In kMajorBlues degree 2 is the note 3,
        // but its chord is built on 5.
        return t_.roots[0] < 0 ? t_.interval[degree] : t_.roots[degree];
    }
    Chord GetSorvikChordConcept(int degree) const override { return openConcept(t_.quality[degree]); }
    Chord GetTamselChordConcept(int degree) const override { return closedConcept(t_.quality[degree]); }

private:
    const ChordTable& t_;
};

// Scales whose Tamsel chords are picked from the scale's own notes, so quality and fixed matter
// just for the Sorvik chords.
struct DiatonicTable {
    int size;
    int interval[7];
    int priority[7];
    int chordPriority[7];
    Quality quality[7]; // used when `fixed` is empty
    int fixed[4];       // one Sorvik concept for every degree, or all -1
    // Offsets in scale degrees, not semitones, for the up to four Tamsel voices.
    int tamsel[4];
};

// Adapts a DiatonicTable in the same way, by reference and without checking the degree.
class TableDiatonicScale : public DiatonicScale {
public:
    explicit TableDiatonicScale(const DiatonicTable& table) : t_(table) {}
    int GetScaleSize() const override { return t_.size; }
    const int* GetInterval() const override { return t_.interval; }
    const int* GetIntervalPriority() const override { return t_.priority; }
    const int* GetChordIntervalPriority() const override { return t_.chordPriority; }
    Chord GetSorvikChordConcept(int degree) const override {
        // With a fixed shape each degree gets the same intervals: the whole-tone scale uses 0, 16,
        // 20, 12 throughout. The quality row is then left zeroed and isn't read.
        return t_.fixed[0] < 0 ? openConcept(t_.quality[degree]) : makeChord(t_.fixed, 4, 0);
    }
    const int* GetTamselInterval() const override { return t_.tamsel; }

private:
    const DiatonicTable& t_;
};

// Raga chords are one scale note over a drone, so no chord qualities or roots are needed.
struct RagaTable {
    int interval[7];
    int priority[7];
};

class TableRagaScale : public RagaScale {
public:
    explicit TableRagaScale(const RagaTable& table) : t_(table) {}
    const int* GetInterval() const override { return t_.interval; }
    const int* GetIntervalPriority() const override { return t_.priority; }

private:
    const RagaTable& t_;
};

// Marks an absent row. It can't clash with real data, because roots and fixed shapes in these
// tables start at 0.
constexpr int R = -1;
#define NO_ROOTS {R, R, R, R, R, R, R, R}
#define NO_FIXED {R, R, R, R}
// Takes alternate degrees, which builds chords in thirds on a seven-note scale.
#define STACKED {0, 2, 4, 6}
// Takes neighbouring degrees, for scales of four notes or fewer where skipping would pass over
// much of the scale.
#define CONSECUTIVE {0, 1, 2, 3}
using enum Quality;

// Church modes and interval scales.
const DiatonicTable kIonian{7, {0, 2, 4, 5, 7, 9, 11}, {0, 4, 5, 2, 1, 6, 3}, {0, 3, 4, 5, 2, 1, 6},
                            {kMaj7, kMin7, kMin7, kMaj7, kDom7, kMin7, kHalfDim}, NO_FIXED, STACKED};
// With three steps the note priority keeps degrees 0, 4 and 6, giving notes 0, 7 and 10, while the
// chord priority keeps degrees 0, 3 and 4, giving chords on 0, 5 and 7. The priority rows in these
// tables are permutations that begin with 0, so the key note survives even at one step.
const DiatonicTable kDorian{7, {0, 2, 3, 5, 7, 9, 10}, {0, 4, 6, 2, 3, 1, 5}, {0, 3, 4, 6, 2, 1, 5},
                            {kMin7, kMin7, kMaj7, kDom7, kMin7, kHalfDim, kMaj7}, NO_FIXED, STACKED};
const DiatonicTable kPhrygian{7, {0, 1, 3, 5, 7, 8, 10}, {0, 4, 6, 2, 3, 1, 5}, {0, 3, 6, 2, 1, 5, 4},
                              {kMin7, kMaj7, kDom7, kMin7, kHalfDim, kMaj7, kMin7}, NO_FIXED, STACKED};
const DiatonicTable kLydian{7, {0, 2, 4, 6, 7, 9, 11}, {0, 4, 5, 2, 1, 6, 3}, {0, 4, 5, 2, 1, 6, 3},
                            {kMaj7, kDom7, kMin7, kHalfDim, kMaj7, kMin7, kMin7}, NO_FIXED, STACKED};
const DiatonicTable kMixolydian{7, {0, 2, 4, 5, 7, 9, 10}, {0, 4, 6, 2, 1, 5, 3}, {0, 3, 4, 6, 1, 5, 2},
                                {kDom7, kMin7, kHalfDim, kMaj7, kMin7, kMin7, kMaj7}, NO_FIXED, STACKED};
const DiatonicTable kAeolian{7, {0, 2, 3, 5, 7, 8, 10}, {0, 4, 6, 2, 3, 1, 5}, {0, 3, 4, 6, 2, 5, 1},
                             {kMin7, kHalfDim, kMaj7, kMin7, kMin7, kMaj7, kDom7}, NO_FIXED, STACKED};
const DiatonicTable kLocrian{7, {0, 1, 3, 5, 6, 8, 10}, {0, 2, 4, 6, 3, 1, 5}, {0, 3, 2, 4, 6, 1, 5},
                             {kHalfDim, kMaj7, kMin7, kMin7, kMaj7, kDom7, kMin7}, NO_FIXED, STACKED};
// Six notes, so the stacked offset 6 wraps to the first note an octave up: degree 0 gives 0, 4, 8,
// 12.
const DiatonicTable kWholeTone{6, {0, 2, 4, 6, 8, 10}, {0, 2, 4, 5, 1, 3}, {0, 2, 4, 5, 1, 3}, {}, {0, 16, 20, 12},
                               STACKED};
const DiatonicTable kMinor3rd{4, {0, 3, 6, 9}, {0, 1, 2, 3}, {0, 1, 2, 3}, {}, {0, 15, 6, 21}, CONSECUTIVE};
const DiatonicTable kMajor3rd{3, {0, 4, 8}, {0, 1, 2}, {0, 1, 2}, {}, {0, 16, 20, 12}, CONSECUTIVE};
const DiatonicTable kInterval4th{3, {0, 5, 10}, {0, 1, 2}, {0, 1, 2}, {}, {0, 17, 19, 12}, CONSECUTIVE};
// With two notes the consecutive offsets 0 to 3 wrap once, giving 0, 7, 12, 19 for the Tamsel
// chord, unlike the fixed Sorvik shape 0, 7, 14, 21.
const DiatonicTable kInterval5th{2, {0, 7}, {0, 1}, {0, 1}, {}, {0, 7, 14, 21}, CONSECUTIVE};
const DiatonicTable kOctave{1, {0}, {0}, {0}, {}, {0, 12, 24, 36}, CONSECUTIVE};

// Scales with per-degree chord tables.
const ChordTable kHarmonicMinor{7, {0, 2, 3, 5, 7, 8, 11}, {0, 4, 5, 2, 3, 1, 6}, {0, 3, 4, 5, 2, 1, 6},
                                {kMin7, kHalfDim, kMaj7, kMin7, kDom7, kMaj7, kDim7}, NO_ROOTS};
const ChordTable kMelodicMinor{7, {0, 2, 3, 5, 7, 9, 11}, {0, 4, 5, 2, 3, 1, 6}, {0, 3, 4, 5, 2, 1, 6},
                               {kMin7, kMin7, kMaj7, kDom7, kDom7, kHalfDim, kHalfDim}, NO_ROOTS};
// The roots differ from the intervals at degrees 2 and 3: the notes 3 and 4 carry chords built on
// 5 and 6.
const ChordTable kMajorBlues{6, {0, 2, 3, 4, 7, 9}, {0, 4, 5, 3, 1, 2}, {0, 2, 4, 5, 1, 3},
                             {kDom7, kMin7, kDom7, kDim7, kDom7, kDom7}, {0, 2, 5, 6, 7, 9}};
const ChordTable kMinorBlues{6, {0, 3, 5, 6, 7, 10}, {0, 4, 5, 1, 2, 3}, {0, 3, 4, 5, 1, 2},
                             {kMin7, kHalfDim, kDom7, kMin7, kDom7, kDom7}, {0, 2, 3, 5, 7, 8}};
const ChordTable kMajorPentatonic{5, {0, 2, 4, 7, 9}, {0, 3, 4, 2, 1}, {0, 3, 4, 2, 1},
                                  {kMaj7, kMin7, kMin7, kDom7, kMin7}, NO_ROOTS};
const ChordTable kMinorPentatonic{5, {0, 3, 5, 7, 10}, {0, 3, 4, 1, 2}, {0, 3, 4, 1, 2},
                                  {kMin7, kMaj7, kMin7, kMin7, kDom7}, NO_ROOTS};
// Eight notes, the full length of the ChordTable arrays; a longer scale would need larger arrays.
const ChordTable kSpanish{8, {0, 1, 3, 4, 5, 7, 8, 10}, {0, 5, 7, 2, 4, 1, 6, 3}, {0, 4, 5, 7, 2, 1, 6, 3},
                          {kDom7, kMaj7, kDom7, kDim7, kMin7, kHalfDim, kMaj7, kMin7}, NO_ROOTS};
const ChordTable kGypsy{7, {0, 2, 3, 6, 7, 8, 11}, {0, 4, 5, 2, 1, 6, 3}, {0, 3, 4, 5, 1, 2, 6},
                        {kMin7, kHalfDim, kMaj7, kMin7, kDom7, kDom7, kDim7}, {0, 2, 3, 5, 7, 8, 11}};
const ChordTable kEgyptian{5, {0, 2, 5, 7, 10}, {0, 3, 4, 2, 1}, {0, 2, 3, 4, 1},
                           {kMin7, kMin7, kDom7, kMin7, kMaj7}, NO_ROOTS};
const ChordTable kHawaiian{5, {0, 2, 3, 7, 9}, {0, 3, 4, 2, 1}, {0, 3, 4, 2, 1},
                           {kMin7, kMin7, kMaj7, kMin7, kHalfDim}, NO_ROOTS};
const ChordTable kPelog{5, {0, 1, 3, 7, 8}, {0, 3, 4, 2, 1}, {0, 3, 4, 2, 1},
                        {kMin7, kMaj7, kDom7, kHalfDim, kMaj7}, NO_ROOTS};
const ChordTable kJapanese{5, {0, 1, 5, 7, 8}, {0, 3, 4, 2, 1}, {0, 3, 4, 2, 1},
                           {kMin7, kMaj7, kMin7, kHalfDim, kMaj7}, NO_ROOTS};
// The last degree is the note 11, but its chord is rooted on 9.
const ChordTable kRyukyu{5, {0, 4, 5, 7, 11}, {0, 3, 4, 1, 2}, {0, 2, 3, 4, 1},
                         {kMaj7, kMin7, kMaj7, kDom7, kMin7}, {0, 4, 5, 7, 9}};
const ChordTable kChinese{5, {0, 4, 6, 7, 11}, {0, 3, 4, 1, 2}, {0, 3, 4, 1, 2},
                          {kMaj7, kMin7, kHalfDim, kMaj7, kMin7}, NO_ROOTS};
// The notes 0, 7 and 10 carry chords rooted on 0, 5 and 7.
const ChordTable kBassLine{3, {0, 7, 10}, {0, 1, 2}, {0, 1, 2}, {kMin7, kDom7, kMin7}, {0, 5, 7}};

const RagaTable kBhairav{{0, 1, 4, 5, 7, 8, 11}, {0, 4, 5, 2, 1, 6, 3}};
const RagaTable kGamanasrama{{0, 1, 4, 6, 7, 9, 11}, {0, 4, 5, 2, 1, 6, 3}};
const RagaTable kTodi{{0, 1, 3, 6, 7, 8, 11}, {0, 4, 5, 2, 1, 6, 3}};
const RagaTable kArabic{{0, 2, 4, 5, 6, 8, 10}, {0, 4, 6, 2, 1, 5, 3}};

#undef NO_ROOTS
#undef NO_FIXED
#undef STACKED
#undef CONSECUTIVE

// Rises by 2 and 1 semitones in turn; the combination form below starts with 1 instead.
constexpr int kDiminishNotes[8] = {0, 2, 3, 5, 6, 8, 9, 11};
constexpr int kCombinationDiminishNotes[8] = {0, 1, 3, 4, 6, 7, 9, 10};
// Even degrees come first, so four steps of kDiminishNotes leave 0, 3, 6, 9, an evenly spaced
// diminished seventh chord.
constexpr int kDiminishPriority[8] = {0, 2, 4, 6, 1, 3, 5, 7};
// Each entry is 7 semitones above the last, modulo 12, so a reduced step count keeps notes related
// by fifths. Five steps keep 0, 7, 2, 9, 4, which sorts to 0, 2, 4, 7, 9.
constexpr int kChromaticPriority[12] = {0, 7, 2, 9, 4, 11, 6, 1, 8, 3, 10, 5};

// Binds one table to an adapter through a default constructor, so CreateScale can build each class
// without arguments.
#define SR4_SCALE_LEAF(Name, Base, Table)                                                                        \
    class Name : public Base {                                                                                     \
    public:                                                                                                        \
        Name() : Base(Table) {}                                                                                    \
    };
SR4_SCALE_LEAF(IonianScale, TableDiatonicScale, kIonian)
SR4_SCALE_LEAF(DorianScale, TableDiatonicScale, kDorian)
SR4_SCALE_LEAF(PhrygianScale, TableDiatonicScale, kPhrygian)
SR4_SCALE_LEAF(LydianScale, TableDiatonicScale, kLydian)
SR4_SCALE_LEAF(MixolydianScale, TableDiatonicScale, kMixolydian)
SR4_SCALE_LEAF(AeolianScale, TableDiatonicScale, kAeolian)
SR4_SCALE_LEAF(LocrianScale, TableDiatonicScale, kLocrian)
SR4_SCALE_LEAF(WholeToneScale, TableDiatonicScale, kWholeTone)
SR4_SCALE_LEAF(Minor3rdScale, TableDiatonicScale, kMinor3rd)
SR4_SCALE_LEAF(Major3rdScale, TableDiatonicScale, kMajor3rd)
SR4_SCALE_LEAF(Interval4thScale, TableDiatonicScale, kInterval4th)
SR4_SCALE_LEAF(Interval5thScale, TableDiatonicScale, kInterval5th)
SR4_SCALE_LEAF(OctaveScale, TableDiatonicScale, kOctave)
SR4_SCALE_LEAF(HarmonicMinorScale, TableChordScale, kHarmonicMinor)
SR4_SCALE_LEAF(MelodicMinorScale, TableChordScale, kMelodicMinor)
SR4_SCALE_LEAF(MajorBluesScale, TableChordScale, kMajorBlues)
SR4_SCALE_LEAF(MinorBluesScale, TableChordScale, kMinorBlues)
SR4_SCALE_LEAF(MajorPentatonicScale, TableChordScale, kMajorPentatonic)
SR4_SCALE_LEAF(MinorPentatonicScale, TableChordScale, kMinorPentatonic)
SR4_SCALE_LEAF(SpanishScale, TableChordScale, kSpanish)
SR4_SCALE_LEAF(GypsyScale, TableChordScale, kGypsy)
SR4_SCALE_LEAF(EgyptianScale, TableChordScale, kEgyptian)
SR4_SCALE_LEAF(HawaiianScale, TableChordScale, kHawaiian)
SR4_SCALE_LEAF(BaliIslandPelogScale, TableChordScale, kPelog)
SR4_SCALE_LEAF(JapaneseScale, TableChordScale, kJapanese)
SR4_SCALE_LEAF(RyukyuScale, TableChordScale, kRyukyu)
SR4_SCALE_LEAF(ChineseScale, TableChordScale, kChinese)
SR4_SCALE_LEAF(BassLineScale, TableChordScale, kBassLine)
SR4_SCALE_LEAF(RagaBhairavScale, TableRagaScale, kBhairav)
SR4_SCALE_LEAF(RagaGamanasramaScale, TableRagaScale, kGamanasrama)
SR4_SCALE_LEAF(RagaTodiScale, TableRagaScale, kTodi)
SR4_SCALE_LEAF(ArabicScale, TableRagaScale, kArabic)
#undef SR4_SCALE_LEAF

} // namespace

// The default is that no slot is a drone, so the whole chord follows the octave; RagaScale
// overrides this.
const bool* ScaleConcept::GetSorvikDrone() const {
    return kNoDrone;
}

// The concept is relative to 0, so adding the chord root puts both the notes and the root at their
// pitch within the scale.
Chord ChordScale::GetSorvikChord(int degree) const {
    return addToAll(GetSorvikChordConcept(degree), GetSorvikChordRoot(degree));
}

Chord ChordScale::GetTamselChord(int degree, int inversion, int voices) const {
    voices = clampVoices(voices);
    // A single voice plays the scale note itself, not the chord root, and each inversion moves it
    // a whole octave. In kMajorBlues degree 2 therefore sounds 3, though its fuller chords are
    // built on 5.
    if (voices == 1) {
        const int note = GetInterval()[degree] + 12 * inversion;
        return makeChord(&note, 1, note);
    }
    Chord c = addToAll(GetTamselChordConcept(degree), GetSorvikChordRoot(degree));
    // The chord is cut to its first voices before inverting, so inversions cycle through the
    // sounding notes: with three voices, inversion 3 is the same chord an octave up.
    c.count = voices;
    return invert(c, inversion);
}

// A default of stacked thirds; TableDiatonicScale overrides it with the row from its table.
const int* DiatonicScale::GetTamselInterval() const {
    static constexpr int kStacked[4] = {0, 2, 4, 6};
    return kStacked;
}

Chord DiatonicScale::GetSorvikChord(int degree) const {
    return addToAll(GetSorvikChordConcept(degree), GetInterval()[degree]);
}

// Builds the chord from scale notes, so its quality follows from the scale. Dorian degree 1 with
// four voices picks positions 1, 3, 5 and 7, which are 2, 5, 9 and 12: a minor seventh chord on 2.
Chord DiatonicScale::GetTamselChord(int degree, int inversion, int voices) const {
    voices = clampVoices(voices);
    const int size = GetScaleSize();
    int notes[4];
    for (int k = 0; k < voices; ++k) {
        const int s = GetTamselInterval()[k] + degree;
        // Positions past the end wrap to the start of the scale and gain an octave per wrap.
        notes[k] = GetInterval()[s % size] + 12 * (s / size);
    }
    return invert(makeChord(notes, voices, notes[0]), inversion);
}

const bool* RagaScale::GetSorvikDrone() const {
    return kRagaDrone;
}

// The scale note takes slot 0 because kRagaDrone marks slots 1 to 3 as drones; another order would
// shift the wrong notes.
Chord RagaScale::GetSorvikChord(int degree) const {
    const int n = GetNote(degree);
    const int notes[4] = {n, 36, 43, 52};
    return makeChord(notes, 4, n);
}

Chord RagaScale::GetTamselChord(int degree, int inversion, int voices) const {
    voices = clampVoices(voices);
    const int n = GetNote(degree);
    if (voices == 1) {
        const int note = n + 12 * inversion;
        return makeChord(&note, 1, note);
    }
    // The inversion moves the drone notes and leaves the scale note alone. Values outside -4..4
    // use the end rows, so the drone stops moving there.
    const int* row = kRagaTamselDrone[std::clamp(inversion, -4, 4) + 4];
    const int notes[4] = {n, row[0], row[1], row[2]};
    // Fewer voices drop drone notes from the top of the row, while the scale note stays.
    return makeChord(notes, voices, n);
}

// The mask wraps any degree into 0..7 without adding an octave; octaves are added by ScaleHost.
int DiminishScale::GetNote(int degree) const {
    return kDiminishNotes[degree & 7];
}

int CombinationDiminishScale::GetNote(int degree) const {
    return kCombinationDiminishNotes[degree & 7];
}

const int* DiminishScale::GetPriorityOrder() const {
    return kDiminishPriority;
}

// The diminished seventh in its open form, the same offsets openConcept(kDim7) would give.
Chord DiminishScale::GetSorvikChord(int degree) const {
    const int n = GetNote(degree);
    const int notes[4] = {n, n + 15, n + 6, n + 21};
    return makeChord(notes, 4, n);
}

// The closed form stacks minor thirds and is cut to the voice count before inverting, so
// inversions cycle through the notes that sound.
Chord DiminishScale::GetTamselChord(int degree, int inversion, int voices) const {
    const int n = GetNote(degree);
    const int notes[4] = {n, n + 3, n + 6, n + 9};
    return invert(makeChord(notes, clampVoices(voices), n), inversion);
}

const int* ChromaticScale::GetPriorityOrder() const {
    return kChromaticPriority;
}

// A major seventh chord in open form on whichever degree is asked for; in this scale the degree is
// already the semitone.
Chord ChromaticScale::GetSorvikChord(int degree) const {
    const int notes[4] = {degree, degree + 16, degree + 7, degree + 23};
    return makeChord(notes, 4, degree);
}

// Inverted around 0 first and then moved to the degree, which also sets the root to the degree.
Chord ChromaticScale::GetTamselChord(int degree, int inversion, int voices) const {
    return addToAll(invert(makeChord(kClosed[kMaj7], clampVoices(voices), 0), inversion), degree);
}

// The caller owns the result, and an unknown type gives null. The numbers also index ScaleHost's
// instances and both name tables, so a new scale must take the same position in all of them.
ScaleConcept* CreateScale(ScaleType type) {
    switch (type) {
    case 0: return new ChromaticScale;
    case 1: return new IonianScale;
    case 2: return new DorianScale;
    case 3: return new PhrygianScale;
    case 4: return new LydianScale;
    case 5: return new MixolydianScale;
    case 6: return new AeolianScale;
    case 7: return new LocrianScale;
    case 8: return new HarmonicMinorScale;
    case 9: return new MelodicMinorScale;
    case 10: return new MajorBluesScale;
    case 11: return new MinorBluesScale;
    case 12: return new DiminishScale;
    case 13: return new CombinationDiminishScale;
    case 14: return new MajorPentatonicScale;
    case 15: return new MinorPentatonicScale;
    case 16: return new RagaBhairavScale;
    case 17: return new RagaGamanasramaScale;
    case 18: return new RagaTodiScale;
    case 19: return new ArabicScale;
    case 20: return new SpanishScale;
    case 21: return new GypsyScale;
    case 22: return new EgyptianScale;
    case 23: return new HawaiianScale;
    case 24: return new BaliIslandPelogScale;
    case 25: return new JapaneseScale;
    case 26: return new RyukyuScale;
    case 27: return new ChineseScale;
    case 28: return new BassLineScale;
    case 29: return new WholeToneScale;
    case 30: return new Minor3rdScale;
    case 31: return new Major3rdScale;
    case 32: return new Interval4thScale;
    case 33: return new Interval5thScale;
    case 34: return new OctaveScale;
    default: return nullptr;
    }
}

// ---- notifications ----

const char* const ScaleScaleChangedNotification = "ScaleScaleChangedNotification";
const char* const ScaleKeyChangedNotification = "ScaleKeyChangedNotification";
const char* const ScaleScaleStepChangedNotification = "ScaleScaleStepChangedNotification";
const char* const ScaleOctRangeChangedNotification = "ScaleOctRangeChangedNotification";
const char* const ScaleOctPositionChangedNotification = "ScaleOctPositionChangedNotification";
const char* const ScaleChordModeChangedNotification = "ScaleChordModeChangedNotification";

// Posts a name with no values attached, so an observer has to ask the host for the new state. The
// other handlers here work the same way.
void ScaleHostEventListener::OnScaleTypeChanged() {
    fnd::NotificationCenter::defaultCenter().post(ScaleScaleChangedNotification);
}
void ScaleHostEventListener::OnKeyTypeChanged() {
    fnd::NotificationCenter::defaultCenter().post(ScaleKeyChangedNotification);
}
void ScaleHostEventListener::OnOctavePositionChanged() {
    fnd::NotificationCenter::defaultCenter().post(ScaleOctPositionChangedNotification);
}
void ScaleHostEventListener::OnOctaveRangeChanged() {
    fnd::NotificationCenter::defaultCenter().post(ScaleOctRangeChangedNotification);
}
void ScaleHostEventListener::OnScaleStepsChanged() {
    fnd::NotificationCenter::defaultCenter().post(ScaleScaleStepChangedNotification);
}
void ScaleHostEventListener::OnChordModeChanged() {
    fnd::NotificationCenter::defaultCenter().post(ScaleChordModeChangedNotification);
}

// ---- host ----

ScaleHost::ScaleHost(ScaleHostListener* l) : listener(l) {
    // One instance per type is made up front and kept until the destructor, so changing scale
    // creates nothing. The note lists aren't built here; the first query does that.
    for (int t = 0; t < kNumScaleTypes; ++t)
        scales[t] = CreateScale(ScaleType(t));
}

ScaleHost::~ScaleHost() {
    for (auto* s : scales)
        delete s;
}

void ScaleHost::SetScaleType(ScaleType type) {
    // A type past the end selects the chromatic scale. It is stored first because Current() in the
    // next line depends on it.
    scaleType = type < kNumScaleTypes ? type : 0;
    // Starts again from the requested scaleSteps, not the last stepCount, so a small scale doesn't
    // lower the count for good. With 7 requested, a pentatonic scale uses 5 and a return to Dorian
    // uses 7 again.
    stepCount = std::min(Current().GetScaleSize(), scaleSteps);
    RefreshScaleNotes();
    if (listener)
        listener->OnScaleTypeChanged();
}

// The cached lists hold notes relative to the key, so no rebuild is needed.
void ScaleHost::SetKeyType(KeyType key) {
    keyType = key;
    if (listener)
        listener->OnKeyTypeChanged();
}

void ScaleHost::SetOctavePosition(int position) {
    octavePosition = position;
    if (listener)
        listener->OnOctavePositionChanged();
}

void ScaleHost::SetOctaveRange(int range) {
    octaveRange = range;
    if (listener)
        listener->OnOctaveRangeChanged();
}

// Stores the limited value as the request too: asking for 12 in a seven-note scale records 7, and
// a later switch to the chromatic scale stays at 7.
void ScaleHost::SetScaleSteps(int steps) {
    // At least one step: a step count of 0 would divide by zero in every query.
    const int m = std::max(1, std::min(Current().GetScaleSize(), steps));
    stepCount = m;
    scaleSteps = m;
    RefreshScaleNotes();
    if (listener)
        listener->OnScaleStepsChanged();
}

void ScaleHost::SetChordMode(bool on) {
    chordMode = on;
    if (listener)
        listener->OnChordModeChanged();
}

// Limited to 1..4, the number of slots in a chord. Tamsel chords are built at query time, so the
// new count applies from the next query without a rebuild.
void ScaleHost::SetVoiceCount(int voices) {
    voiceCount = clampVoices(voices);
}

int ScaleHost::GetCurrentScaleSize() const {
    return Current().GetScaleSize();
}

// Keeps the first stepCount degrees of each priority order and then sorts them, so that rising
// steps give rising notes. The three lists are sorted separately: the same index need not mean the
// same degree in notes and in chords.
void ScaleHost::RefreshScaleNotes() {
    const ScaleConcept& s = Current();
    stepCount = std::max(1, std::min(stepCount, s.GetScaleSize()));
    chordDegrees.resize(size_t(stepCount));
    notes.resize(size_t(stepCount));
    chords.resize(size_t(stepCount));
    for (int i = 0; i < stepCount; ++i) {
        notes[size_t(i)] = s.GetNote(s.GetPriorityOrder()[i]);
        chordDegrees[size_t(i)] = s.GetChordPriorityOrder()[i];
        // Reads the degree just stored, so the sorting below has to wait until the loop has ended.
        chords[size_t(i)] = s.GetSorvikChord(chordDegrees[size_t(i)]);
    }
    std::sort(chordDegrees.begin(), chordDegrees.end());
    std::sort(notes.begin(), notes.end());
    // Ordered by Chord's own comparison; chords that compare equal keep their priority order.
    std::stable_sort(chords.begin(), chords.end());
}

// A query before the first refresh builds the lists of the current settings first.
void ScaleHost::EnsureRefreshed() {
    // A size that differs from stepCount shows that the lists are missing or out of date.
    if (notes.size() != size_t(stepCount) || stepCount <= 0)
        RefreshScaleNotes();
}

int ScaleHost::GetNote(int step) {
    return GetNote(step, octavePosition);
}

// Steps beyond the last note continue in the next octave, and negative steps count as 0. With
// notes 0, 7, 10, step 4 at octave 3 in key 2 is (1 + 3) * 12 + 7 + 2 = 57.
int ScaleHost::GetNote(int step, int octave) {
    EnsureRefreshed();
    step = std::max(0, step);
    return (step / stepCount + octave) * 12 + notes[size_t(step % stepCount)] + int(keyType);
}

// Expects the octave shift to be done already, since that can change the order. Notes 0, 12, 12, 7
// become 0, 7, 12 with count 3; slots past the count hold leftovers, and the root isn't touched.
Chord ScaleHost::Normalize(Chord c) {
    const int n = std::clamp(int(c.count), 0, 4);
    // Four notes at most: an insertion sort (GCC 12 warns of std::sort's path for long
    // arrays on an array this short).
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && c.notes[j] < c.notes[j - 1]; --j)
            std::swap(c.notes[j], c.notes[j - 1]);
    c.count = int32_t(std::unique(c.notes, c.notes + n) - c.notes);
    return c;
}

// Uses the cached chord, moves it by the key and then by the octave. Steps past the last chord
// wrap to the first one, an octave higher.
Chord ScaleHost::GetSorvikChord(int step, int octave) {
    EnsureRefreshed();
    step = std::max(0, step);
    Chord c = addToAll(chords[size_t(step % stepCount)], int(keyType));
    const int shift = (step / stepCount + octave) * 12;
    // Drone flags refer to slots in their original order, so the shift must come before Normalize
    // sorts them. A raga note 0 at octave 4 becomes 48 while its drones stay at 36, 43 and 52,
    // giving 36, 43, 48, 52.
    const bool* drone = Current().GetSorvikDrone();
    for (int k = 0; k < c.count && k < 4; ++k)
        if (!drone[k])
            c.notes[k] = int16_t(c.notes[k] + shift);
    c.root += shift;
    return Normalize(c);
}

// Built anew on each call, because the inversion and voice count aren't part of the cached chords.
// The degree comes from the sorted chordDegrees, so steps rise through the scale.
Chord ScaleHost::GetTamselChord(int step, int inversion, int octave) {
    EnsureRefreshed();
    step = std::max(0, step);
    const int degree = chordDegrees[size_t(step % stepCount)];
    Chord c = addToAll(Current().GetTamselChord(degree, inversion, voiceCount), int(keyType));
    // One octave above the Sorvik chord for the same arguments: step 0 at octave 3 shifts by 48
    // here and by 36 there.
    const int shift = (step / stepCount + octave + 1) * 12;
    const bool* drone = Current().GetSorvikDrone();
    for (int k = 0; k < c.count && k < 4; ++k)
        if (!drone[k])
            c.notes[k] = int16_t(c.notes[k] + shift);
    c.root += shift;
    return Normalize(c);
}

// ---- names ----

const char* const ScaleName::keyNameTable[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
// Indexed by scale type in the order of CreateScale, as is the long table below.
const char* const ScaleName::scaleNameTable[kNumScaleTypes] = {
    "Chroma", "Ionian", "Dorian", "Phrygi", "Lydian", "Mixlyd", "Aeolia", "Locria", "mHarmo",
    "mMelod", "MBlues", "mBlues", "Dim",    "ComDim", "MPenta", "mPenta", "Raga1",  "Raga2",
    "Raga3",  "Arabic", "Spain",  "Gypsy",  "Egypt",  "Hawaii", "Pelog",  "Japan",  "Ryukyu",
    "China",  "Bass",   "Whole",  "m3rd",   "M3rd",   "4th",    "5th",    "Octave"};
const char* const ScaleName::scaleNameLongTable[kNumScaleTypes] = {
    "Chromatic",   "Ionian",      "Dorian",      "Phrygian",    "Lydian",     "Mixolydian", "Aeolian",
    "Locrian",     "minor Harmo", "minor Melod", "Major Blues", "minor Blues", "Diminish",  "Com.Dim",
    "Major Penta", "minor Penta", "Raga 1",      "Raga 2",      "Raga 3",     "Arabic",     "Spanish",
    "Gypsy",       "Egyptian",    "Hawaiian",    "Bali Pelog",  "Japanese",   "Ryukyu",     "Chinese",
    "Bass Line",   "Wholetone",   "minor 3rd",   "Major 3rd",   "4th",        "5th",        "Octave"};

// Out-of-range keys use the nearest end: -1 gives C and 12 gives B. The scale name lookups limit
// their index in the same way.
const char* ScaleName::GetKeyName(int key) {
    return keyNameTable[std::clamp(key, 0, 11)];
}

const char* ScaleName::GetScaleName(int type) {
    return scaleNameTable[std::clamp(type, 0, kNumScaleTypes - 1)];
}

const char* ScaleName::GetScaleNameLong(int type) {
    return scaleNameLongTable[std::clamp(type, 0, kNumScaleTypes - 1)];
}

} // namespace SR4::Scale
