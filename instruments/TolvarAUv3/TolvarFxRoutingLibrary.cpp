/*
 * Copies the routing names into a vector once, at construction, and answers each count and name
 * query from that vector, whatever category is asked for. Nothing can be imported, so import
 * returns false for any path.
 */
#include "TolvarFxRoutingLibrary.h"

#include "TolvarLofiTypes.h"

namespace velmar::sorvik::plugin::tolvar {

TolvarFxRoutingLibrary::TolvarFxRoutingLibrary() {
    for (int i = 0; i < lofi::kRoutings; ++i)
        names_.push_back(lofi::getRoutingName(i));
}

bool TolvarFxRoutingLibrary::import(const std::string&) {
    return false;
}

int TolvarFxRoutingLibrary::numberOfSamples() {
    return int(names_.size());
}

int TolvarFxRoutingLibrary::numberOfSamples(int) {
    return int(names_.size());
}

std::string TolvarFxRoutingLibrary::getSampleName(int index) {
    return index >= 0 && size_t(index) < names_.size() ? names_[size_t(index)] : std::string();
}

// The single category is numbered 1, not 0.
int TolvarFxRoutingLibrary::getSampleCategory(int) {
    return 1;
}

std::string TolvarFxRoutingLibrary::getSampleInfo(int, int) {
    return {};
}

} // namespace velmar::sorvik::plugin::tolvar
