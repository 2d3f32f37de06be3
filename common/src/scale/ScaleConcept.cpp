/*
 * Supplies the defaults a scale inherits: four notes per chord and no drone, so each chord note
 * follows the octave.
 */
#include "scale/ScaleConcept.h"

namespace scale {

namespace {
constexpr uint8_t kNoDrone[kMaxChordNotes] = {0, 0, 0, 0, 0};
}

ScaleConcept::~ScaleConcept() = default;

uint64_t ScaleConcept::GetChordSize() const {
    return 4;
}

std::span<const uint8_t> ScaleConcept::GetSorvikDrone() const {
    return kNoDrone;
}

} // namespace scale
