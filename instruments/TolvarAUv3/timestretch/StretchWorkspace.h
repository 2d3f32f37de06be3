// What the stretchers of one render thread can share: the FFT plans and the buffers a call
// fills and reads before it returns (a frame taken from the input ring, a resampled hop, the
// transform's scratch). Stretchers that share one never run at the same time; building one
// touches none of it.
#pragma once

#include <array>

#include <kiss_fftr.h>

namespace verrickProTSM {

struct StretchWorkspace {
    static constexpr int N = 4096;

    StretchWorkspace()
        : forward(kiss_fftr_alloc(N, 0, nullptr, nullptr)), inverse(kiss_fftr_alloc(N, 1, nullptr, nullptr)) {
    }
    ~StretchWorkspace() {
        kiss_fftr_free(forward);
        kiss_fftr_free(inverse);
    }
    StretchWorkspace(const StretchWorkspace&) = delete;
    StretchWorkspace& operator=(const StretchWorkspace&) = delete;

    // One plan each way serves every channel: a transform keeps nothing between calls.
    kiss_fftr_cfg forward;
    kiss_fftr_cfg inverse;
    std::array<float, 2 * N + 2> scratch{};
    std::array<std::array<float, N>, 2> frame{};
    std::array<std::array<float, 2 * N>, 2> resampled{};
};

} // namespace verrickProTSM
