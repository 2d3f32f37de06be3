// The factory content of the wave-sequence instrument: three banks of 50 performances,
// 35 patches and 32 wave sequences, built from the engine's template patch and
// performance with their own names and settings, and the "Factory.cards" image of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/BrenikRecords.h"

namespace velmar::brenik::cards {

// Wave sequence `index` of `bank`: 2 to 8 cross-faded steps over the PCM multisamples,
// looping from the first to the last step, with its timing fields filled in.
tagmvblockbrenik FactoryWaveSequence(int bank, int index);
// Patch `index` of `bank`; its wave-sequence oscillators carry copies of the bank's blocks.
tagPATCH_BRENIK FactoryPatch(int bank, int index);
// Performance `index` of `bank`: one to three parts of the bank's patches, with copies.
void FactoryPerformance(int bank, int index, progbrenik& performance);

// The whole library image (12,303,192 bytes).
std::vector<uint8_t> FactoryCardsImage();
// Writes the image to `path` through a temporary file; false, with the reason, on failure.
bool WriteFactoryCards(const std::string& path, std::string* why);

} // namespace velmar::brenik::cards
