#pragma once

// Reads a multisound master file: the list of multisounds of a bank, cached per path.

#include <string>
#include <vector>

#include "plugin/MultiSoundInfo.h"

namespace velmar::sorvik::plugin::multisound {

class MasterParameterReader {
public:
    // Every record of the file; empty when the file is missing (not cached, so a later
    // call tries again) or refused as corrupt (reported on stderr and cached).
    static std::vector<MultiSoundInfo> ReadFrom(const std::string& path);
};

} // namespace velmar::sorvik::plugin::multisound
