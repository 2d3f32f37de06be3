/*
 * Looks up a bank's base name in a fixed table and derives its file names by adding suffixes. An
 * index outside the table becomes an empty base name, which bankFileNames turns into an empty
 * list. The functions for a single file do not test the base, so an empty one gives the bare
 * suffix.
 */
#include "bastel/BastelBankNames.h"

#include <array>

namespace velmar::pellux::PCM {

namespace {
// One base name per sound collection: 0 the factory set, 3 and 4 the expansions, 8 the
// keyboard's own collection, 9..25 the libraries the sibling app installs.
const std::array<const char*, kBankCount> kBaseNames = {
    "preset_collection", "vintage_keys",     "tine_stage",        "expansion_one",     "expansion_two",
    "reed_studio",       "organ_works",      "clavi_box",         "keyboard_collection", "library_nine",
    "library_ten",       "library_eleven",   "library_twelve",    "library_thirteen",  "library_fourteen",
    "library_fifteen",   "library_sixteen",  "library_seventeen", "library_eighteen",  "library_nineteen",
    "library_twenty",    "library_twenty_one", "library_twenty_two", "library_twenty_three",
    "library_twenty_four", "library_twenty_five",
};
} // namespace

std::string bankBaseName(int index) {
    // Both bounds are tested before the cast, since -1 as a size_t would be a huge index.
    return index >= 0 && index < kBankCount ? kBaseNames[size_t(index)] : "";
}

std::string multisampleParameterFileName(const std::string& base) {
    return base + "_mspara.bin.mod";
}

std::string sampleParameterFileName(const std::string& base) {
    return base + "_smplpara.bin.mod";
}

std::string sampleDataFileName(const std::string& base) {
    return base + "_smpldata.bin.mod";
}

std::vector<std::string> bankFileNames(int index) {
    const std::string base = bankBaseName(index);
    if (base.empty())
        return {};
    // Index 3 gives expansion_one_mspara.bin.mod, expansion_one_smplpara.bin.mod and
    // expansion_one_smpldata.bin.mod.
    return {multisampleParameterFileName(base), sampleParameterFileName(base), sampleDataFileName(base)};
}

} // namespace velmar::pellux::PCM
