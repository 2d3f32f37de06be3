/*
 * Presents a fixed list of effect names through the SampleLibrary interface, with index and number
 * being the same value.
 */
#include "effects/CommonFxLibrary.h"

#include <algorithm>

#include "effects/SXCadrixFxLibrary.h"

namespace velmar::pelk {

CommonFxLibrary::CommonFxLibrary() : names_(SXCadrixFxLibrary::getAllEffectNames()) {}

bool CommonFxLibrary::import(const std::string&) {
    return false;
}

int CommonFxLibrary::numberOfSamples() {
    return int(names_.size());
}

int CommonFxLibrary::numberOfSamples(int) {
    return int(names_.size());
}

int CommonFxLibrary::numberOfSampleCategories() {
    return 1;
}

std::string CommonFxLibrary::getSampleName(int index) {
    if (index < 0 || index >= int(names_.size()))
        return {};
    return names_[size_t(index)];
}

int CommonFxLibrary::getSampleCategory(int) {
    return 1;
}

// Neither this nor its inverse below checks the range, so an index outside the list comes back
// unchanged.
int CommonFxLibrary::getSampleNumber(int index) {
    return index;
}

int CommonFxLibrary::getIndexForSample(int number) {
    return number;
}

std::string CommonFxLibrary::getSampleInfo(int index, int which) {
    if (which != 0 && which != 1)
        return {};
    // The bound comes from the shared effect table, not from names_, so a derived list gets its
    // captions from that table too. With ten effects, index 12 reads entry 9.
    const int last = SXCadrixFxLibrary::numEffects() - 1;
    return SXCadrixFxLibrary::getEffectParameterName(unsigned(std::clamp(index, 0, last)), unsigned(which));
}

} // namespace velmar::pelk
