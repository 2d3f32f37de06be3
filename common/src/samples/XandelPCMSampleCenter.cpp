#include "samples/XandelPCMSampleCenter.h"

#include <algorithm>
#include <thread>

namespace velmar::sorvik::plugin::xandel {

// Lives until the process ends (or the library holding it is unloaded).
XandelPCMSampleCenter& XandelPCMSampleCenter::shared() {
    static XandelPCMSampleCenter instance;
    return instance;
}

XandelPCMSample* XandelPCMSampleCenter::loadAsync(const std::string& path, float seconds) {
    return shared().loadSampleAsync_(path, seconds);
}

void XandelPCMSampleCenter::unload(const std::string& path, float seconds) {
    shared().unloadSample_(path, seconds);
}

// A system that cannot tell its core count still gets one worker, or nothing would be freed.
XandelPCMSampleCenter::XandelPCMSampleCenter(const fnd::Clock* clock)
    : PCMSampleCenterBase(clock, std::max(1u, std::thread::hardware_concurrency()),
                          corvo::SampleSweep::Delayed) {}

} // namespace velmar::sorvik::plugin::xandel
