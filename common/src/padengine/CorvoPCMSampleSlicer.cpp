/*
 * Cuts a sample into regions as soon as it is attached and hands out copies of them on request.
 * Evenly spaced targets are worked out first, then each inner one moves to a quiet sign change if
 * there is one near it. Attaching and detaching replace the region list, so it belongs to the
 * sample currently held.
 */
#include "padengine/CorvoPCMSampleSlicer.h"

#include <algorithm>
#include <cstdlib>

namespace velmar::sorvik::plugin::corvo {

// The length is read here once; attaching the same pointer again keeps the regions, so a new cut
// needs detachSample first.
void CorvoPCMSampleSlicer::attachSample(const CorvoPCMSample* sample) {
    if (sample == sample_)
        return;
    sample_ = sample;
    regions_.clear();
    if (sample)
        slice_split_(kSlices, sample->length(), true);
}

void CorvoPCMSampleSlicer::detachSample() {
    if (!sample_)
        return;
    sample_ = nullptr;
    regions_.clear();
}

int32_t CorvoPCMSampleSlicer::mono_(uint32_t frame) const noexcept {
    if (!sample_ || frame >= sample_->length())
        return 0;
    const auto& data = sample_->data();
    const uint32_t channels = sample_->channels();
    if (channels == 2)
        return (int32_t(data[size_t(frame) * 2]) + data[size_t(frame) * 2 + 1]) >> 1;
    return data[size_t(frame) * channels];
}

uint32_t CorvoPCMSampleSlicer::findZeroCross_(uint32_t low, uint32_t high, uint32_t target, uint32_t forward,
                                              uint32_t backward, int32_t threshold) const {
    if (high < low)
        return target;
    auto acceptable = [threshold](int32_t a, int32_t b) {
        // A pair counts when it changes sign or touches zero and its quieter frame is within the
        // threshold: 300 and -200 pass at 256.
        return int64_t(a) * b <= 0 && std::min(std::abs(a), std::abs(b)) <= threshold;
    };
    std::vector<uint32_t> ahead, behind;
    for (uint64_t i = target; i <= uint64_t(target) + forward && i + 1 <= high; ++i) {
        const int32_t a = mono_(uint32_t(i)), b = mono_(uint32_t(i + 1));
        if (acceptable(a, b))
            ahead.push_back(std::abs(b) < std::abs(a) ? uint32_t(i + 1) : uint32_t(i));
    }
    if (backward != 0) {
        const uint32_t floor = std::max(low, target < backward ? 0u : target - backward);
        for (int64_t o = target; o >= int64_t(floor) && o >= int64_t(low) + 1; --o) {
            const int32_t a = mono_(uint32_t(o)), b = mono_(uint32_t(o - 1));
            if (acceptable(a, b))
                behind.push_back(std::abs(b) < std::abs(a) ? uint32_t(o - 1) : uint32_t(o));
        }
    }
    if (ahead.empty())
        return behind.empty() ? target : behind.front();
    if (behind.empty())
        return ahead.front();
    const uint32_t b = behind.front(), f = ahead.front();
    // Each is the first found on its side; a tie goes forward, so with target 100, candidates 97
    // and 103 give 103.
    return int64_t(target) - b < int64_t(f) - target ? b : f;
}

void CorvoPCMSampleSlicer::slice_split_(unsigned slices, unsigned frames, bool search) {
    regions_.clear();
    if (frames == 0 || slices == 0)
        return;
    const float length = float(frames) / float(slices);
    // Fewer frames than slices leave no regions.
    if (length < 1.0f)
        return;
    const uint32_t last = frames - 1;
    // A quarter slice each way: 1600 frames give slices of 100, targets 100, 200 and so on, and
    // windows of 25.
    const auto window = uint32_t(length) >> 2;
    std::vector<uint32_t> boundaries;
    for (unsigned k = 0; k < slices; ++k) {
        if (k == slices - 1) {
            boundaries.push_back(last);
            continue;
        }
        const auto t = uint32_t(length * float(k + 1));
        boundaries.push_back(search ? findZeroCross_(0, last, t, window, window, kThreshold) : t);
    }
    std::sort(boundaries.begin(), boundaries.end());
    uint32_t start = 0;
    for (uint32_t b : boundaries) {
        regions_.push_back({start, std::min(b, last)});
        // Ends are inclusive, so neighbours share their boundary frame: 0 to 100, then 100 to 200.
        start = std::min(b, last);
    }
}

} // namespace velmar::sorvik::plugin::corvo
