// The drum machine's sample centre: one worker per processor core, sweeps 4 seconds after
// the last release.
#pragma once

#include <string>

#include "foundation/Clock.h"
#include "samples/PCMSampleCenterBase.h"
#include "samples/XandelPCMSample.h"

namespace velmar::sorvik::plugin::xandel {

class XandelPCMSampleCenter : public corvo::PCMSampleCenterBase<XandelPCMSample> {
public:
    // The process-wide centre.
    static XandelPCMSampleCenter& shared();
    static XandelPCMSample* loadAsync(const std::string& path, float seconds);
    static void unload(const std::string& path, float seconds);

    // A centre of its own, timed by `clock` (the system clock when null).
    explicit XandelPCMSampleCenter(const fnd::Clock* clock = nullptr);
};

} // namespace velmar::sorvik::plugin::xandel
