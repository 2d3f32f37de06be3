#include "samples/CorvoPCMSampleCenter.h"

namespace velmar::sorvik::plugin::corvo {

// Lives until the process ends (or the library holding it is unloaded); its destructor
// ends the worker, so no thread outlives the code it runs.
CorvoPCMSampleCenter& CorvoPCMSampleCenter::shared() {
    static CorvoPCMSampleCenter instance;
    return instance;
}

CorvoPCMSample* CorvoPCMSampleCenter::loadAsync(const std::string& path, float seconds) {
    return shared().loadSampleAsync_(path, seconds);
}

void CorvoPCMSampleCenter::unload(const std::string& path, float seconds) {
    shared().unloadSample_(path, seconds);
}

CorvoPCMSampleCenter::CorvoPCMSampleCenter(const fnd::Clock* clock)
    : PCMSampleCenterBase(clock, 1, SampleSweep::Delayed) {}

} // namespace velmar::sorvik::plugin::corvo
