// The sample player's sample centre: frees the samples nobody holds on the samples' serial
// reading queue, right after the last hold is released (never on the releasing thread,
// which may be the render thread); its one worker stays idle.
#pragma once

#include <string>

#include "samples/PCMSampleCenterBase.h"
#include "samples/TolvarSample.h"

namespace velmar::tarnvex {

class TolvarSampleCenter : public sorvik::plugin::corvo::PCMSampleCenterBase<TolvarSample> {
public:
    // The process-wide centre.
    static TolvarSampleCenter& shared();
    static TolvarSample* loadAsync(const std::string& path, float seconds);
    static void unload(const std::string& path, float seconds);

    TolvarSampleCenter();
};

} // namespace velmar::tarnvex
