// Divides a loaded sample into 16 consecutive regions of nearly equal length, moving each
// inner boundary to a nearby quiet zero crossing (of the channel average) so that slices
// start and end without clicks.
#pragma once

#include <cstdint>
#include <vector>

#include "samples/CorvoPCMSample.h"

namespace velmar::sorvik::plugin::corvo {

class CorvoPCMSampleSlicer {
public:
    struct SlicedRegion {
        uint32_t start = 0;
        uint32_t end = 0; // inclusive
        bool operator==(const SlicedRegion&) const = default;
    };
    static constexpr unsigned kSlices = 16;
    static constexpr int32_t kThreshold = 256;

    void attachSample(const CorvoPCMSample* sample);
    void detachSample();
    void getSlicedRegion(std::vector<SlicedRegion>& regions) const { regions = regions_; }

    void slice_split_(unsigned slices, unsigned frames, bool search);

private:
    int32_t mono_(uint32_t frame) const noexcept;
    uint32_t findZeroCross_(uint32_t low, uint32_t high, uint32_t target, uint32_t forward, uint32_t backward,
                            int32_t threshold) const;

    const CorvoPCMSample* sample_ = nullptr;
    std::vector<SlicedRegion> regions_;
};

} // namespace velmar::sorvik::plugin::corvo
