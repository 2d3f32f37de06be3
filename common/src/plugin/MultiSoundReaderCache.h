#pragma once

// The process-wide cache behind the multisound readers. Bundle files do not change
// while the process runs, so entries are never dropped; one mutex covers lookup and
// file read so that concurrent requests read a file once.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "plugin/MultiSoundInfo.h"
#include "plugin/SampleParameter.h"

namespace velmar::sorvik::plugin::multisound {

class MultiSoundReaderCache {
public:
    static MultiSoundReaderCache& shared();

    std::mutex mutex;
    std::map<std::string, std::vector<MultiSoundInfo>> masters;
    std::map<std::pair<std::string, uint32_t>, std::vector<SampleParameter>> samples;
};

} // namespace velmar::sorvik::plugin::multisound
