#include "effects/MultiEffectorParam.h"

#include "effects/CadrixFxBpmSyncDelay.h"
#include "effects/CadrixFxSlotTable.h"
#include "effects/CadrixMultiEffector.h"
#include "effects/Pump.h"
#include "effects/Q52600Tremolo.h"
#include "effects/Slicer.h"

#include <algorithm>
#include <cstring>

namespace velmar::sorvik::plugin::cadrix::effects {

namespace {

using Description = velmar::sorvik::plugin::cadrix::IParameter::ParameterDescription;

constexpr Description kStaticDescriptions[MultiEffectorParam::kParameterCount] = {
    {"Type", 0, 29, 0},
    {"Switch", 0, 1, 1},
    {"Edit1", 0, 127, 100},
    {"Edit2", 0, 127, 100},
};

// value - 64 with its sign: 64 gives "+0", 0 gives "-64".
std::string signedText(int32_t value) {
    const int32_t centred = value - 64;
    return (value >= 64 ? "+" : "") + std::to_string(centred);
}

// Display text of the time control of the tremolo, pump, slicer and BPM
// delay. The value is kept to 0..127 so no effect's table is read outside.
std::string timeText(int32_t type, int32_t value) {
    const int v = std::clamp(value, 0, 127);
    switch (type) {
    case 6: return Q52600Tremolo::getTimeValueExpression(value);
    case 8: return Pump::getTimeValueExpression(v);
    case 9: return Slicer::getTimeValueExpression(v);
    default: return CadrixFxBpmSyncDelay::GetDelayTimeValueExpression(value);
    }
}

} // namespace

MultiEffectorParam::MultiEffectorParam(CadrixMultiEffector& owner)
    : owner_(owner), descriptions_(std::make_unique<Q53710DrumGenericParameter>()) {
    descriptions_->addParameterDescriptions(kStaticDescriptions, kParameterCount);
}

MultiEffectorParam::~MultiEffectorParam() = default;

int32_t MultiEffectorParam::getNumParameter() {
    return kParameterCount;
}

void MultiEffectorParam::setParameter(int32_t id, int32_t& value) {
    if (id >= 0 && id < kParameterCount)
        value = std::clamp(value, 0, kStaticDescriptions[id].maximum);
    owner_.SetParameter(static_cast<uint64_t>(static_cast<int64_t>(id)), value);
}

int32_t MultiEffectorParam::getParameter(int32_t id) {
    return owner_.getStoredParameter(id);
}

std::string MultiEffectorParam::getValueExpression(int32_t id, int32_t value) {
    const int32_t type = owner_.getStoredParameter(0);
    switch (id) {
    case 0: {
        const CadrixFxSlot* slot = CadrixFxSlotTable::slot(value);
        return slot ? slot->name : "";
    }
    case 1:
        return value == 0 ? "Off" : (value == 1 ? "On" : "");
    case 2:
        if (type == 6 || type == 8 || type == 9 || type == 13)
            return timeText(type, value);
        if (type == 23)
            return signedText(value);
        return std::to_string(value);
    case 3:
        if (type == 23 || type == 24)
            return signedText(value);
        return std::to_string(value);
    default:
        return "";
    }
}

const MultiEffectorParam::ParameterDescription* MultiEffectorParam::getParameterDescription(int32_t id) {
    if (id < 0 || id >= kParameterCount)
        return &Q53710DrumGenericParameter::unknownDescription();

    const char* name = "";
    if (id == 0) {
        name = "Effect Type";
    } else if (id == 1) {
        name = "Effect Switch";
    } else if (const CadrixFxSlot* slot = CadrixFxSlotTable::slot(owner_.getStoredParameter(0))) {
        name = id == 2 ? slot->edit1Caption : slot->edit2Caption;
    }
    auto& buffer = names_[static_cast<size_t>(id)];
    const size_t length = std::min(std::strlen(name), kNameLength - 1);
    std::memcpy(buffer.data(), name, length);
    buffer[length] = '\0';

    ParameterDescription& description = built_[static_cast<size_t>(id)];
    description.name = buffer.data();
    description.minimum = 0;
    description.maximum = kStaticDescriptions[id].maximum;
    return &description;
}

int32_t MultiEffectorParam::getIdFromName(const std::string& name) {
    return descriptions_->getIdFromName(name);
}

} // namespace velmar::sorvik::plugin::cadrix::effects
