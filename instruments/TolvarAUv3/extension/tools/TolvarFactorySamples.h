// The Tolvar factory samples: loops of every kind at known tempi (70 to 174 BPM, 2 to 30
// seconds, mono and stereo, 44.1 and 48 kHz), named with their three-digit tempo first so
// the factory browser sets a pad's BPM from the name, and one-shots, one folder per kind.
#pragma once

#include <string>
#include <vector>

#include "FactorySampleSet.h"

namespace tolvar_resources {

std::vector<pad_samples::FactorySample> tolvarFactorySamples();

// The tempo a sample's name starts with; 120 for a name without one (the one-shots).
int sampleTempo(const std::string& path);

} // namespace tolvar_resources
