// What the stretchers of one render thread can share: the transform and the buffers a call
// fills and reads before it returns (a frame taken from the input ring, a resampled hop, the
// transform's scratch). Stretchers that share one never run at the same time; building one
// touches none of it.
#pragma once

#include <array>

#include "RealTransform.h"

namespace verrickProTSM {

struct StretchWorkspace {
    static constexpr int N = 4096;

    // Not value-initialised: the frame and the resampled hop are written before they are
    // read, and stay out of memory until a call first writes them (a stretcher at pitch 1
    // never resamples).
    StretchWorkspace() {}
    StretchWorkspace(const StretchWorkspace&) = delete;
    StretchWorkspace& operator=(const StretchWorkspace&) = delete;

    // One transform serves every channel: it keeps nothing between calls.
    RealTransform transform;
    std::array<float, 2 * N + 2> scratch{};
    std::array<std::array<float, N>, 2> frame;
    std::array<std::array<float, 2 * N>, 2> resampled;
    // The two channels' magnitudes of the frame being synthesised (the top bin stays 0).
    std::array<std::array<float, N / 2 + 1>, 2> magnitude{};
};

} // namespace verrickProTSM
