#include "effects/MultiEffectorParam.h"

#include "effects/CadrixFxBpmSyncDelay.h"
#include "effects/CadrixFxSlotTable.h"
#include "effects/CadrixMultiEffector.h"
#include "effects/Pump.h"
#include "effects/Q52600Tremolo.h"
#include "effects/Slicer.h"

#include <algorithm>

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
    case 6:
        return Q52600Tremolo::getTimeValueExpression(value);
    case 8:
        return Pump::getTimeValueExpression(v);
    case 9:
        return Slicer::getTimeValueExpression(v);
    default:
        return CadrixFxBpmSyncDelay::GetDelayTimeValueExpression(value);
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
    // The slot's own descriptions: "Type", "Switch", "Edit1", "Edit2" with their ranges and
    // defaults, whatever the type; the captions of the current type's two edit values come
    // from the effect library (SXCadrixFxLibrary).
    if (id < 0 || id >= kParameterCount)
        return &Q53710DrumGenericParameter::unknownDescription();
    return descriptions_->getParameterDescription(id);
}

int32_t MultiEffectorParam::getIdFromName(const std::string& name) {
    return descriptions_->getIdFromName(name);
}

} // namespace velmar::sorvik::plugin::cadrix::effects
