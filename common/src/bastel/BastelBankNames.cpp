#include "bastel/BastelBankNames.h"

#include <array>

namespace velmar::pellux::PCM {

namespace {
// Provisional names, one per sound collection; the factory content brings the final ones.
const std::array<const char*, kBankCount> kBaseNames = {
    "factory_set",      "collection_01", "collection_02", "collection_03", "collection_04",
    "collection_05",    "collection_06", "collection_07", "keyboard_own",  "collection_09",
    "collection_10",    "collection_11", "collection_12", "collection_13", "collection_14",
    "collection_15",    "collection_16", "collection_17", "collection_18", "collection_19",
    "collection_20",    "collection_21", "collection_22", "collection_23", "collection_24",
    "collection_25",
};
} // namespace

std::string bankBaseName(int index) {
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
    return {multisampleParameterFileName(base), sampleParameterFileName(base), sampleDataFileName(base)};
}

} // namespace velmar::pellux::PCM
