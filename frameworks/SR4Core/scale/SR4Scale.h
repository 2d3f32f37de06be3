// The scale engine for note and chord pads: 35 stateless scale objects that give the
// notes, priority orders and chords of their degrees, a host that keeps the current
// scale, key, octave and steps ready, a listener that posts notifications, and names.
#pragma once

#include <cstdint>
#include <vector>

namespace SR4::Scale {

// A default Chord is empty: count 0 and four zeroed slots. Zero is also a valid note number for
// the table-driven scales, so a reader has to go by count and not look for a zero to find the end.
struct Chord {
    int16_t notes[4] = {0, 0, 0, 0};
    int32_t count = 0;
    int32_t root = 0;
    // Compares the root alone. Two chords with equal roots but different notes are equivalent
    // here, so std::sort may leave them in either order and a std::set would keep just one.
    bool operator<(const Chord& other) const { return root < other.root; }
};

using ScaleType = uint32_t;
using KeyType = uint32_t;
// Sizes the host's scale array and both scale name tables, so a new scale has to be added to the
// factory and the names together with this number.
constexpr int kNumScaleTypes = 35;

// Common interface of the scales. Degrees count from zero, and every query is const and takes what
// it needs as arguments, so one object can answer for any key or octave.
class ScaleConcept {
public:
    // CreateScale() hands scales out as base pointers, so deleting one through that pointer needs
    // a virtual destructor to be defined behaviour.
    virtual ~ScaleConcept() = default;
    virtual int GetScaleSize() const = 0;
    virtual int GetChordSize() const { return 4; }
    virtual int GetNote(int degree) const = 0;
    virtual Chord GetSorvikChord(int degree) const = 0;
    virtual Chord GetTamselChord(int degree, int inversion, int voices) const = 0;
    // The one query besides GetChordSize() that has a base implementation. Of the classes here
    // only RagaScale replaces it.
    virtual const bool* GetSorvikDrone() const;
    virtual const int* GetPriorityOrder() const = 0;
    virtual const int* GetChordPriorityOrder() const = 0;
};

// Scales whose chords come from per-degree concept tables.
class ChordScale : public ScaleConcept {
public:
    // Reads the table without a range check, so degree has to lie in 0..GetScaleSize()-1.
    int GetNote(int degree) const override { return GetInterval()[degree]; }
    Chord GetSorvikChord(int degree) const override;
    Chord GetTamselChord(int degree, int inversion, int voices) const override;
    const int* GetPriorityOrder() const override { return GetIntervalPriority(); }
    const int* GetChordPriorityOrder() const override { return GetChordIntervalPriority(); }
    virtual const int* GetInterval() const = 0;
    virtual const int* GetIntervalPriority() const = 0;
    virtual const int* GetChordIntervalPriority() const = 0;
    // The chord root defaults to the note of the degree. Being a separate virtual, it lets a scale
    // root a chord elsewhere without changing what GetNote() returns.
    virtual int GetSorvikChordRoot(int degree) const { return GetInterval()[degree]; }
    virtual Chord GetSorvikChordConcept(int degree) const = 0;
    virtual Chord GetTamselChordConcept(int degree) const = 0;
};

// Modes and interval scales whose close chords are stacked from the scale itself.
class DiatonicScale : public ScaleConcept {
public:
    // Fixes the length of the table behind GetInterval(): GetNote() may read entries 0 to 6, so a
    // derived scale has to supply at least seven.
    int GetScaleSize() const override { return 7; }
    int GetNote(int degree) const override { return GetInterval()[degree]; }
    Chord GetSorvikChord(int degree) const override;
    Chord GetTamselChord(int degree, int inversion, int voices) const override;
    const int* GetPriorityOrder() const override { return GetIntervalPriority(); }
    const int* GetChordPriorityOrder() const override { return GetChordIntervalPriority(); }
    virtual const int* GetInterval() const = 0;
    virtual const int* GetIntervalPriority() const = 0;
    virtual const int* GetChordIntervalPriority() const = 0;
    virtual Chord GetSorvikChordConcept(int degree) const = 0;
    virtual const int* GetTamselInterval() const;
};

// Scales over a fixed drone of the key's root, fifth and tenth.
class RagaScale : public ScaleConcept {
public:
    int GetScaleSize() const override { return 7; }
    int GetNote(int degree) const override { return GetInterval()[degree]; }
    Chord GetSorvikChord(int degree) const override;
    Chord GetTamselChord(int degree, int inversion, int voices) const override;
    const bool* GetSorvikDrone() const override;
    const int* GetPriorityOrder() const override { return GetIntervalPriority(); }
    // Chords reuse the note priority, so a raga supplies one order table where ChordScale and
    // DiatonicScale ask for two.
    const int* GetChordPriorityOrder() const override { return GetIntervalPriority(); }
    virtual const int* GetInterval() const = 0;
    virtual const int* GetIntervalPriority() const = 0;
};

// Works with eight degrees, so valid ones run from 0 to 7. Notes and chords share one priority
// order.
class DiminishScale : public ScaleConcept {
public:
    int GetScaleSize() const override { return 8; }
    int GetNote(int degree) const override;
    Chord GetSorvikChord(int degree) const override;
    Chord GetTamselChord(int degree, int inversion, int voices) const override;
    const int* GetPriorityOrder() const override;
    const int* GetChordPriorityOrder() const override { return GetPriorityOrder(); }
};

// Replaces the notes only; the size, the chord methods and the priority orders are inherited from
// DiminishScale.
class CombinationDiminishScale : public DiminishScale {
public:
    int GetNote(int degree) const override;
};

class ChromaticScale : public ScaleConcept {
public:
    int GetScaleSize() const override { return 12; }
    // Each degree is its own semitone, so no table is read: degree 7 gives note 7.
    int GetNote(int degree) const override { return degree; }
    Chord GetSorvikChord(int degree) const override;
    Chord GetTamselChord(int degree, int inversion, int voices) const override;
    const int* GetPriorityOrder() const override;
    const int* GetChordPriorityOrder() const override { return GetPriorityOrder(); }
};

// Creates the scale of a type (0..34); null outside.
ScaleConcept* CreateScale(ScaleType type);

// The callbacks carry no values. A listener learns that something changed and has to ask the
// host's getters for the new state.
class ScaleHostListener {
public:
    virtual ~ScaleHostListener() = default;
    virtual void OnScaleTypeChanged() = 0;
    virtual void OnKeyTypeChanged() = 0;
    virtual void OnOctavePositionChanged() = 0;
    virtual void OnOctaveRangeChanged() = 0;
    virtual void OnScaleStepsChanged() = 0;
    virtual void OnChordModeChanged() = 0;
};

extern const char* const ScaleScaleChangedNotification;
extern const char* const ScaleKeyChangedNotification;
extern const char* const ScaleScaleStepChangedNotification;
extern const char* const ScaleOctRangeChangedNotification;
extern const char* const ScaleOctPositionChangedNotification;
extern const char* const ScaleChordModeChangedNotification;

// Posts each change as a notification of the default centre, on the calling thread.
class ScaleHostEventListener : public ScaleHostListener {
public:
    void OnScaleTypeChanged() override;
    void OnKeyTypeChanged() override;
    void OnOctavePositionChanged() override;
    void OnOctaveRangeChanged() override;
    void OnScaleStepsChanged() override;
    void OnChordModeChanged() override;
};

// Holds raw pointers to its scale objects and to the listener. Copying is disabled because a
// member-wise copy would leave two hosts pointing at the same scales.
class ScaleHost {
public:
    explicit ScaleHost(ScaleHostListener* listener);
    ~ScaleHost();
    ScaleHost(const ScaleHost&) = delete;
    ScaleHost& operator=(const ScaleHost&) = delete;

    void SetScaleType(ScaleType type);
    void SetKeyType(KeyType key);
    void SetOctavePosition(int position);
    void SetOctaveRange(int range);
    void SetScaleSteps(int steps);
    void SetChordMode(bool on);
    void SetVoiceCount(int voices);
    int GetCurrentScaleSize() const;
    int GetNote(int step);
    int GetNote(int step, int octave);
    Chord GetSorvikChord(int step, int octave);
    // Shorthand for the current octave position. The three-argument form takes the octave
    // explicitly and leaves the position out of it.
    Chord GetTamselChord(int step, int inversion) { return GetTamselChord(step, inversion, octavePosition); }
    Chord GetTamselChord(int step, int inversion, int octave);
    void RefreshScaleNotes();

    ScaleType GetScaleType() const { return scaleType; }
    KeyType GetKeyType() const { return keyType; }
    int GetOctavePosition() const { return octavePosition; }
    int GetOctaveRange() const { return octaveRange; }
    int GetScaleSteps() const { return scaleSteps; }
    int GetStepCount() const { return stepCount; }
    bool GetChordMode() const { return chordMode; }
    int GetVoiceCount() const { return voiceCount; }
    // Returns the host's own vector as it stands, without going through EnsureRefreshed(). Copy it
    // if it has to outlive the next change to the host.
    const std::vector<int>& GetNotes() const { return notes; }

private:
    // Falls back to scale 0 for a type of 35 or more. The type is unsigned, so a negative number
    // converted to it becomes huge and takes the same path. The stored scaleType is not altered by
    // this.
    const ScaleConcept& Current() const { return *scales[scaleType < kNumScaleTypes ? scaleType : 0]; }
    void EnsureRefreshed();
    static Chord Normalize(Chord chord);

    ScaleHostListener* listener;
    ScaleConcept* scales[kNumScaleTypes];
    ScaleType scaleType = 0;
    KeyType keyType = 0;
    int octavePosition = 4;
    int octaveRange = 2;
    int stepCount = 12;
    int scaleSteps = 12;
    bool chordMode = false;
    int voiceCount = 1;
    std::vector<int> chordDegrees;
    std::vector<int> notes;
    std::vector<Chord> chords;
};

class ScaleName {
public:
    static const char* const keyNameTable[12];
    // The array length is fixed by the constant, so a list with too few names still compiles and
    // leaves null pointers at its end.
    static const char* const scaleNameTable[kNumScaleTypes];
    static const char* const scaleNameLongTable[kNumScaleTypes];
    static const char* GetKeyName(int key);
    static const char* GetScaleName(int type);
    static const char* GetScaleNameLong(int type);
};

} // namespace SR4::Scale
