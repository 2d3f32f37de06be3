// The factory sample sets of the Norrow, Zentor and Obrim pad instruments, in the folder
// layouts their browsers read: Norrow by drum kind, Zentor one top-level folder per sound
// set (whose name is the set's prefix), Obrim with its category key in every path.
#pragma once

#include <string>
#include <vector>

#include "FactorySampleSet.h"

namespace pad_samples {

std::vector<FactorySample> norrowFactorySamples();

// Zentor: one folder per sound set, named by its prefix; every set holds one sample per
// name, "<prefix>/<prefix> <name>.wav".
const std::vector<std::string>& zentorSampleNames();
std::vector<FactorySample> zentorFactorySamples(const std::vector<std::string>& prefixes);

// Obrim's category keys, in browser order; each sample's folder and name start with one.
const std::vector<std::string>& obrimCategoryKeys();
std::vector<FactorySample> obrimFactorySamples();

} // namespace pad_samples
