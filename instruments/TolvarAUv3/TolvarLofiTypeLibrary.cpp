/*
 * Keeps no list of its own: the counts come from kTypes and the names from getEffectName.
 */
#include "TolvarLofiTypeLibrary.h"

#include "TolvarLofiTypes.h"

namespace velmar::sorvik::plugin::tolvar::lofi {

bool TolvarLofiTypeLibrary::import(const std::string&) {
    return false;
}

int TolvarLofiTypeLibrary::numberOfSamples() {
    return kTypes;
}

int TolvarLofiTypeLibrary::numberOfSamples(int) {
    return kTypes;
}

std::string TolvarLofiTypeLibrary::getSampleName(int index) {
    // A negative index is caught before the cast to unsigned; from 0 up, getEffectName checks the
    // range.
    return index < 0 ? "invalid" : getEffectName(unsigned(index));
}

int TolvarLofiTypeLibrary::getSampleCategory(int) {
    return 1;
}

std::string TolvarLofiTypeLibrary::getSampleInfo(int, int) {
    return {};
}

} // namespace velmar::sorvik::plugin::tolvar::lofi
