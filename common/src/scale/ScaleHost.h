#pragma once
// The performance scale of one extension: scale, key, octave position and range of the scaled
// surfaces, the number of steps in use, and the notes and chords those steps play. Main thread only.

#include "scale/Chord.h"
#include "scale/ScaleConcept.h"
#include "scale/ScaleHostListener.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace scale {

class ScaleHost {
public:
    // Reports OnScaleTypeChanged once the tables are filled; the listener may be null and must
    // outlive the host.
    explicit ScaleHost(ScaleHostListener* listener);
    ~ScaleHost();
    ScaleHost(const ScaleHost&) = delete;
    ScaleHost& operator=(const ScaleHost&) = delete;

    // Every setter reports, even when the value is unchanged, after the state is updated.
    // Type and key from outside are clamped to 0..50 and 0..11.
    void SetScaleType(ScaleType type);
    void SetKeyType(KeyType key);
    void SetOctavePosition(int32_t position);
    void SetOctaveRange(uint64_t range);
    // Keeps at most the current scale's size; a request of 0 means the whole scale.
    void SetScaleSteps(uint64_t steps);

    uint64_t GetCurrentScaleSize() const;
    // MIDI note of step index in the given octave; negative indexes count down from the octave.
    int32_t GetNote(int32_t index, int32_t octave) const;
    // Chord of step index in the given octave, as MIDI notes sorted without duplicates.
    Chord GetSorvikChord(int32_t index, int32_t octave) const;

    void RefreshScaleNotes();

    ScaleHostListener* listener = nullptr;
    std::array<std::unique_ptr<ScaleConcept>, kScaleTypeCount> scales;
    ScaleType scaleType = ScaleTypeChromatic;
    KeyType keyType = KeyTypeC;
    int32_t octavePosition = 4;
    uint64_t octaveRange = 2;
    uint64_t scaleSteps = 12;
    uint64_t requestedScaleSteps = 12;
    uint32_t chordMode =
        1; // unused: the surfaces take their chord mode from the controller parameter "scale_mode"
    std::vector<int32_t> chordOrder;
    std::vector<int32_t> scaleNotes; // semitones above the key, ascending
    std::vector<Chord> scaleChords;  // key C, octave 0, ascending by root

private:
    const ScaleConcept& currentScale_() const;
    // Splits a step index into whole octaves and a step within the table.
    void splitIndex_(int32_t index, int32_t& octaves, size_t& step) const;
};

} // namespace scale
