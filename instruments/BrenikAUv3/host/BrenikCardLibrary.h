// The factory card library "Factory.cards": banks 0 to 2 of performances, patches and
// wave sequences in the engine's own records, read whole and stored in the host's banks.
#pragma once

#include <cstddef>
#include <string>

#include "BrenikLibrarySink.h"

namespace velmar::brenik {

constexpr size_t kCardLibrarySize = 12'303'192;
constexpr size_t kCardLibraryHeaderSize = 16;
constexpr size_t kCardPerformanceOffset = 16;
constexpr size_t kCardPatchOffset = 11'121'166;
constexpr size_t kCardWaveSeqOffset = 12'091'576;
constexpr size_t kCardTrailerOffset = 12'303'160;
constexpr int kCardLibraryBanks = 3;

// The library file of the main bundle: <resources>/Brenik/Factory.cards.
std::string CardLibraryDefaultPath();

// Checks a library image of kCardLibrarySize bytes and stores its 150 performances, 105
// patches and 96 wave sequences, then commits. A record that fails its check refuses the
// whole image: one line on standard error, the sink told, nothing stored. True when stored.
bool LoadCardLibraryImage(const uint8_t* image, size_t size, BrenikLibrarySink& sink);

// Reads the library at `path` (the main bundle's when empty) and loads it as above. A
// missing file changes nothing silently; a short or damaged one is refused with a line.
bool LoadLibrary(const std::string& path, BrenikLibrarySink& sink);

} // namespace velmar::brenik
