#include "samples/TolvarSampleCenter.h"

namespace velmar::tarnvex {

// Lives until the process ends (or the library holding it is unloaded).
TolvarSampleCenter& TolvarSampleCenter::shared() {
    static TolvarSampleCenter instance;
    return instance;
}

TolvarSample* TolvarSampleCenter::loadAsync(const std::string& path, float seconds) {
    return shared().loadSampleAsync_(path, seconds);
}

void TolvarSampleCenter::unload(const std::string& path, float seconds) {
    shared().unloadSample_(path, seconds);
}

TolvarSampleCenter::TolvarSampleCenter()
    : PCMSampleCenterBase(nullptr, 1, sorvik::plugin::corvo::SampleSweep::ReaderQueue) {}

} // namespace velmar::tarnvex
