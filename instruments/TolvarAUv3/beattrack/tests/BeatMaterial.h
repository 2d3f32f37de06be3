// Generated material of known tempo for the tempo estimator: click tracks and a small drum
// loop (kick, snare, hats), mono, full scale 1, made the same way on every run.
#pragma once

#include <cstdint>
#include <vector>

namespace beat_material {

enum class Kind { kClicks, kDrums };

// `beats` beats at `bpm`, sampled at `rate`.
std::vector<float> make(Kind kind, double bpm, double beats, double rate);

} // namespace beat_material
