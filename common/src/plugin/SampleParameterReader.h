#pragma once

// Reads the zone records of one multisound from a sample parameter file, cached per
// (path, sample reference).

#include <string>
#include <vector>

#include "plugin/MultiSoundInfo.h"
#include "plugin/SampleParameter.h"

namespace velmar::sorvik::plugin::multisound {

class SampleParameterReader {
public:
    // The records that `info` lists, in file order. Empty when the file is missing (not
    // cached) or when the records run past its end or are inconsistent (reported on
    // stderr and cached): a partial multisound is never handed out.
    static std::vector<SampleParameter> ReadFrom(const std::string& path, const MultiSoundInfo& info);
};

} // namespace velmar::sorvik::plugin::multisound
