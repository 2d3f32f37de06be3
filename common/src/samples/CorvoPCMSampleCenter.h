// The pad instruments' and the sampling synthesizer's sample centre: one worker, sweeps
// 4 seconds after the last release.
#pragma once

#include <string>

#include "foundation/Clock.h"
#include "samples/CorvoPCMSample.h"
#include "samples/PCMSampleCenterBase.h"

namespace velmar::sorvik::plugin::corvo {

class CorvoPCMSampleCenter : public PCMSampleCenterBase<CorvoPCMSample> {
public:
    // The process-wide centre.
    static CorvoPCMSampleCenter& shared();
    static CorvoPCMSample* loadAsync(const std::string& path, float seconds);
    static void unload(const std::string& path, float seconds);

    // A centre of its own, timed by `clock` (the system clock when null).
    explicit CorvoPCMSampleCenter(const fnd::Clock* clock = nullptr);
};

} // namespace velmar::sorvik::plugin::corvo
