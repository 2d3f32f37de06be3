/*
 * Supplies the full and short names of modulation sources or destinations, chosen once in the
 * constructor and then looked up by index.
 */
#include "PalvioAUv3/PalvioModMatrix.h"

#include <utility>

namespace velmar::pelk {

namespace {

using NamePair = std::pair<const char*, const char*>;

// The order fixes the indexes: after the leading "No Assign" entry, these are 1 to 7.
const NamePair kSources[] = {
    {"Mod Envelope", "Mod Env"},
    {"Amp Envelope", "Amp Env"},
    {"LFO 1", "LFO 1"},
    {"LFO 2", "LFO 2"},
    {"Noise Level", "Noise"},
    {"Velocity", "Velocity"},
    {"Keyboard Track", "Key Track"},
};

// Indexes 1 to 17 in the finished list, so inserting an entry shifts the index of those after it.
const NamePair kDestinations[] = {
    {"Pitch", "Pitch"},
    {"Portamento", "Portamento"},
    {"Cutoff", "Cutoff"},
    {"Resonance", "Resonance"},
    {"Envelope Amount", "Env Amount"},
    {"Noise Level", "Noise"},
    {"Output Level", "Output"},
    {"Mod Env Attack", "Mod Env A"},
    {"Mod Env Decay", "Mod Env D"},
    {"Mod Env Sustain", "Mod Env S"},
    {"Mod Env Release", "Mod Env R"},
    {"Amp Env Attack", "Amp Env A"},
    {"Amp Env Decay", "Amp Env D"},
    {"Amp Env Sustain", "Amp Env S"},
    {"Amp Env Release", "Amp Env R"},
    {"LFO 1 Speed", "LFO 1 Speed"},
    {"LFO 2 Speed", "LFO 2 Speed"},
};

} // namespace

PalvioModMatrix::PalvioModMatrix(SourceOrDest which) {
    // Index 0 means no assignment in both lists. They are filled in step, so one index finds the
    // long and the short form of the same entry.
    names_.emplace_back("No Assign");
    shortNames_.emplace_back("No Assign");
    auto add = [this](const auto& list) {
        for (const NamePair& entry : list) {
            names_.emplace_back(entry.first);
            shortNames_.emplace_back(entry.second);
        }
    };
    if (which == kSource)
        add(kSources);
    else
        add(kDestinations);
}

// Nothing can be imported into these fixed lists, so the path is ignored and the answer is false.
bool PalvioModMatrix::import(const std::string& path) {
    (void)path;
    return false;
}

// The category does not narrow the count.
int PalvioModMatrix::numberOfSamples(int category) {
    (void)category;
    return numberOfSamples();
}

// Out-of-range indexes answer an empty name rather than reading past the list.
std::string PalvioModMatrix::getSampleName(int index) {
    return index >= 0 && index < int(names_.size()) ? names_[size_t(index)] : std::string();
}

// Answers category 1 even for an index outside the list.
int PalvioModMatrix::getSampleCategory(int index) {
    (void)index;
    return 1;
}

std::string PalvioModMatrix::getShortSampleName(int index) const {
    return index >= 0 && index < int(shortNames_.size()) ? shortNames_[size_t(index)] : std::string();
}

} // namespace velmar::pelk
