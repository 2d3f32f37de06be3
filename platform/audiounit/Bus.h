#pragma once

// One input or output bus of an audio unit: its format, the most channels it
// accepts and whether it is enabled. The format cannot change while the
// owning audio unit has its render resources allocated.

#include <limits>
#include <string>

#include "audiounit/AudioFormat.h"

namespace au {

class AudioUnit;

class Bus {
public:
    explicit Bus(const AudioFormat& format) : format_(format) {}

    const AudioFormat& format() const noexcept { return format_; }
    // Refused with a reason when the format is invalid, has more channels than
    // maximumChannelCount, or the owner's render resources are allocated.
    bool setFormat(const AudioFormat& format, std::string* error = nullptr);

    AUAudioChannelCount maximumChannelCount() const noexcept { return maximumChannelCount_; }
    void setMaximumChannelCount(AUAudioChannelCount count) noexcept { maximumChannelCount_ = count; }

    bool isEnabled() const noexcept { return enabled_; }
    void setEnabled(bool enabled) noexcept { enabled_ = enabled; }

    // The audio unit whose bus array holds this bus (set by BusArray).
    AudioUnit* ownerAudioUnit() const noexcept { return owner_; }
    void setOwnerAudioUnit(AudioUnit* owner) noexcept { owner_ = owner; }

private:
    AudioFormat format_;
    AUAudioChannelCount maximumChannelCount_ = std::numeric_limits<AUAudioChannelCount>::max();
    bool enabled_ = true;
    AudioUnit* owner_ = nullptr;
};

} // namespace au
