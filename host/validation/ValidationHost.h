#pragma once

// Drives one audio unit the way the validation suite needs: render resources at
// a rate and frame limit, then render calls into output buffers guarded by
// canary frames on both sides, so a write past either end is seen. Nothing in
// render() allocates, so the render thread's own behaviour can be counted.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "audiounit/AudioBufferList.h"
#include "audiounit/AudioUnit.h"

namespace validation {

class ValidationHost {
public:
    static constexpr uint32_t kChannels = 2;
    static constexpr uint32_t kGuardFrames = 64;

    explicit ValidationHost(std::shared_ptr<au::AudioUnit> audioUnit);
    ~ValidationHost();
    ValidationHost(const ValidationHost&) = delete;
    ValidationHost& operator=(const ValidationHost&) = delete;

    // Output bus at the rate, frame limit, a no-op MIDI output and a fixed musical context.
    bool allocate(double sampleRate, uint32_t maximumFrames, std::string& error);
    void deallocate();

    // One render call of `frames` at the running position. With nullBuffers the host
    // buffers carry no memory and the audio unit must supply its own.
    au::AUAudioUnitStatus render(uint32_t frames, const au::AURenderEvent* events = nullptr,
                                 bool nullBuffers = false) noexcept;
    // Renders `frames` in calls of at most `block` frames; false on the first failed call.
    bool renderFor(uint64_t frames, uint32_t block);

    // The last render call's output of channel c.
    std::span<const float> channel(uint32_t c) const noexcept;
    bool canariesIntact() const noexcept;
    // Every frame of the last call written, and finite.
    bool lastOutputFinite() const noexcept;
    // Largest magnitude of the last call (NaN counts as infinite).
    float lastPeak() const noexcept;
    int64_t sampleTime() const noexcept { return sampleTime_; }
    uint64_t midiOutputCount() const noexcept { return *midiOutputCount_; }
    const std::shared_ptr<au::AudioUnit>& audioUnit() const noexcept { return audioUnit_; }

private:
    std::shared_ptr<au::AudioUnit> audioUnit_;
    au::AURenderBlock renderBlock_;
    std::vector<float> storage_[kChannels];
    au::OwnedAudioBufferList list_{kChannels, 1, 0};
    uint32_t maximumFrames_ = 0;
    uint32_t lastFrames_ = 0;
    int64_t sampleTime_ = 0;
    std::shared_ptr<uint64_t> midiOutputCount_ = std::make_shared<uint64_t>(0);
};

} // namespace validation
