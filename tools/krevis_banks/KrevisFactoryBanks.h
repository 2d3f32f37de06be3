// The keyboard's shipped sample collections, PCM files 0..8, synthesized here: each a
// distinct set of multisamples. Bank 8, the keyboard's own and the default, is the richest:
// tine and reed electric pianos in four velocity layers (brighter as they rise), a piano long
// enough to stream, clav, drawbar organs, strings, pads, vowel choirs, basses, bells and
// mallets, and left/right pairs (multisamples i and i + 1) for the stereo mode. Every zone
// is tuned so that note 69 sounds at 440 Hz.
#pragma once

#include <string>
#include <vector>

namespace velmar::pellux::PCM::factory {

constexpr int kShippedBanks = 9;

// The multisample names of a shipped bank in file order (empty for other banks).
std::vector<std::string> multisampleNames(int bank);
// The index of a named multisample of a shipped bank, or -1.
int multisampleIndex(int bank, const std::string& name);
// Writes the three files of banks 0..8 under their base names into `folder`.
bool writeFactoryBanks(const std::string& folder);

} // namespace velmar::pellux::PCM::factory
