// The per-lane PCM buffers of the lane drum engine and the entry of each lane: the sample
// pointer and length a voice takes when it starts. Every lane has two buffers: a wave change
// loads into the one the lane does not play from, so a voice still sounding on the old sample
// fades out on the data it started with. One set of lane buffers is lanes x 2 x frames per
// lane int16 (interleaved left, right); the second set is of the same size.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace velmar::sorvik::plugin::cadrix {

// Told by the first wave-change step, before a lane's sample changes: voices reading the
// lane's incoming buffer must stop now (it is about to be overwritten), voices on the
// outgoing one end with their short fade.
class LaneSampleListener {
public:
    virtual void laneSampleChanging(int32_t lane) = 0;

protected:
    ~LaneSampleListener() = default;
};

class CurrentPCMData {
public:
    struct LaneEntry {
        int32_t loaded = 0;    // 1 once a wave change has completed
        int32_t reserved = 0;
        const int16_t* samplePointer = nullptr;  // interleaved frames; the silent sample when unloaded
        int64_t length = 0;    // frames at the pointer; 0 for the silent sample
    };

    CurrentPCMData(uint64_t laneCount, uint64_t framesPerLane);
    CurrentPCMData(const CurrentPCMData&) = delete;
    CurrentPCMData& operator=(const CurrentPCMData&) = delete;

    uint64_t laneCount() const { return laneCount_; }
    uint64_t framesPerLane() const { return framesPerLane_; }
    uint64_t samplesPerLane() const { return samplesPerLane_; }
    uint64_t totalSamples() const { return totalSamples_; }
    // Bytes of one set of lane buffers (the second set is as large again).
    uint64_t bufferBytes() const { return totalSamples_ * sizeof(int16_t); }

    // Lanes are not checked: 0 <= lane < laneCount.
    LaneEntry& entry(uint64_t lane) { return entries_[lane]; }
    const LaneEntry& entry(uint64_t lane) const { return entries_[lane]; }

    // Two zero stereo frames: what an unloaded lane plays.
    const int16_t* silentSample() const { return silent_.data(); }

    // The buffer the lane's next sample is loaded into, and the one it plays from now.
    int16_t* incomingBuffer(uint64_t lane);
    const int16_t* currentBuffer(uint64_t lane) const;
    // Frames at the start of the lane's incoming buffer that may hold non-zero data; the rest
    // of it is zero. A load zeroes only up to here, so pages no sample reached stay untouched.
    uint64_t incomingExtent(uint64_t lane) const { return extent_[2 * lane + (current_[lane] ^ 1u)]; }
    void setIncomingExtent(uint64_t lane, uint64_t frames) {
        extent_[2 * lane + (current_[lane] ^ 1u)] = frames;
    }
    // Makes the incoming buffer the lane's current one.
    void swapBuffers(uint64_t lane) { current_[lane] ^= 1; }
    // Whether a sample pointer lies in the lane's incoming buffer.
    bool pointsIntoIncoming(uint64_t lane, const int16_t* pointer) const;

    void setListener(LaneSampleListener* listener) { listener_ = listener; }
    LaneSampleListener* listener() const { return listener_; }

private:
    int16_t* buffer_(uint64_t lane, unsigned set) {
        return samples_.get() + set * totalSamples_ + lane * samplesPerLane_;
    }
    const int16_t* buffer_(uint64_t lane, unsigned set) const {
        return samples_.get() + set * totalSamples_ + lane * samplesPerLane_;
    }
    struct Free {
        void operator()(int16_t* p) const noexcept { std::free(p); }
    };

    uint64_t laneCount_;
    uint64_t framesPerLane_;
    uint64_t samplesPerLane_;
    uint64_t totalSamples_;
    // Both sets, zeroed at construction by calloc, whose fresh pages stay untouched: an
    // instance keeps resident only the frames its samples were loaded into.
    std::unique_ptr<int16_t, Free> samples_;
    std::vector<LaneEntry> entries_;
    std::vector<uint8_t> current_;  // per lane: the set it plays from
    std::vector<uint64_t> extent_;  // per lane and set: frames that may be non-zero
    LaneSampleListener* listener_ = nullptr;
    std::array<int16_t, 4> silent_{};
};

} // namespace velmar::sorvik::plugin::cadrix
