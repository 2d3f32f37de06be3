#pragma once

// The input or output busses of an audio unit, in bus-number order.

#include <cstddef>
#include <memory>
#include <vector>

#include "audiounit/Bus.h"

namespace au {

enum class AudioUnitBusType { Input = 1, Output = 2 };

class BusArray {
public:
    BusArray(AudioUnit* owner, AudioUnitBusType type, std::vector<std::shared_ptr<Bus>> busses = {});

    AudioUnit* ownerAudioUnit() const noexcept { return owner_; }
    AudioUnitBusType busType() const noexcept { return type_; }
    size_t count() const noexcept { return busses_.size(); }
    // Bus i, or null when i is out of range.
    std::shared_ptr<Bus> at(size_t i) const;
    std::shared_ptr<Bus> operator[](size_t i) const { return at(i); }
    const std::vector<std::shared_ptr<Bus>>& busses() const noexcept { return busses_; }
    void replaceBusses(std::vector<std::shared_ptr<Bus>> busses);

private:
    AudioUnit* owner_ = nullptr;
    AudioUnitBusType type_ = AudioUnitBusType::Output;
    std::vector<std::shared_ptr<Bus>> busses_;
};

} // namespace au
