#pragma once

// The workstation's sample data and its directories, made together: every multisound and
// drum-sound number of every bank slot plays. The tones are the suite's synthesized
// multisound sources (pianos, keys, organ, ensembles, pads, mallets, plucks, bass, brass,
// flute, basic waves, noise) and its drum sounds, shared between entries; each entry is
// named by its kind. The data file is "q9ex.dat" (scrambled with the engine's keystream);
// the directories become a C++ source compiled into the engine.

#include <string>
#include <vector>

#include "app/Q9NameTables.h"
#include "tg/Q9SampleDirectory.h"

namespace zoltry_data {

struct FactoryData {
    std::vector<int16_t> words; // the sample data, 16-bit words
    velmar::q9app::Q9SampleDirectory directory;
    // The host's name tables, made from the directory.
    std::vector<velmar::q9app::Q9NameRecord> multisoundNames, drumNames;
};

FactoryData build();

// Writes "<folder>/q9ex.dat".
bool writeDataFile(const FactoryData& data, const std::string& folder);
// Writes the directory and the name tables as a C++ source defining
// velmar::q9app::FactorySampleDirectory(), m_amMultiSound and m_amDrumSound.
bool writeDirectorySource(const FactoryData& data, const std::string& path);

} // namespace zoltry_data
