#include "audiounit/BusArray.h"

namespace au {

BusArray::BusArray(AudioUnit* owner, AudioUnitBusType type, std::vector<std::shared_ptr<Bus>> busses)
    : owner_(owner), type_(type) {
    replaceBusses(std::move(busses));
}

std::shared_ptr<Bus> BusArray::at(size_t i) const {
    return i < busses_.size() ? busses_[i] : nullptr;
}

void BusArray::replaceBusses(std::vector<std::shared_ptr<Bus>> busses) {
    busses_ = std::move(busses);
    for (auto& bus : busses_) {
        if (bus)
            bus->setOwnerAudioUnit(owner_);
    }
}

} // namespace au
