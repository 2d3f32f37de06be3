#include "scale/RagaScale.h"

#include <algorithm>

namespace scale {

namespace {

// The melody note moves with the octave; the three drone notes stay in their register.
constexpr uint8_t kDroneFlags[kMaxChordNotes] = {0, 1, 1, 1, 0};

// Drone triples of the closed voicing for inversions -4 to 4: triple i holds rungs i, i + 2 and i + 4 of
// the ladder 19, 24, 28, 31, 36, 40, 43, 48, 52, 55, 60, 64, 67; inversion 0 is the open drone.
constexpr int16_t kDroneTriples[9][3] = {
    {19, 28, 36}, {24, 31, 40}, {28, 36, 43}, {31, 40, 48}, {36, 43, 52},
    {40, 48, 55}, {43, 52, 60}, {48, 55, 64}, {52, 60, 67},
};

} // namespace

Chord RagaScale::GetSorvikChord(int32_t degree) const {
    const int32_t note = GetNote(degree);
    return Chord{{static_cast<int16_t>(note), 36, 43, 52, 0}, 4, note};
}

Chord RagaScale::GetTamselChord(int32_t degree, int32_t inversion, int32_t noteCount) const {
    const int32_t note = GetNote(degree);
    const int32_t count = std::clamp(noteCount, 1, 4);
    if (count == 1) {
        const int32_t single = note + 12 * inversion;
        return Chord{{static_cast<int16_t>(single), 0, 0, 0, 0}, 1, single};
    }
    // Inversions beyond the nine triples keep the outermost one.
    const auto& drone = kDroneTriples[std::clamp(inversion, -4, 4) + 4];
    Chord chord{{static_cast<int16_t>(note), 0, 0, 0, 0}, count, note};
    for (int32_t k = 1; k < count; ++k)
        chord.Notes[k] = drone[k - 1];
    return chord;
}

std::span<const uint8_t> RagaScale::GetSorvikDrone() const {
    return kDroneFlags;
}

} // namespace scale
