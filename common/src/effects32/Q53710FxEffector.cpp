/*
 * Supplies the default answers of an effect and the ring buffer of timed events. pushEvent appends
 * at the tail, and takeDueEvents_ removes from the head as the frames of a block pass, calling
 * Reset for the sequencer events the effect accepts. Other events are consumed without effect.
 */
#include "effects32/Q53710FxEffector.h"

namespace velmar::VstXEffect {

namespace {

constexpr ParameterDescription kDefaultDescriptions[] = {
    {"Param1", 0, 127, 64},
    {"Param2", 0, 127, 64},
};

} // namespace

const ParameterDescription Q53710FxEffector::kInvalidDescription = {"INVALID", 0, 0, 0};

Q53710FxEffector::Q53710FxEffector() = default;

Q53710FxEffector::~Q53710FxEffector() = default;

int32_t Q53710FxEffector::getNumParameter() {
    return 2;
}

int32_t Q53710FxEffector::setParameter(int32_t id, int32_t& value) {
    return SetParameter(id, value);
}

int32_t Q53710FxEffector::getParameter(int32_t) {
    return 0;
}

std::string Q53710FxEffector::getValueExpression(int32_t, int32_t value) {
    return std::to_string(value);
}

const ParameterDescription* Q53710FxEffector::getParameterDescription(int32_t id) {
    return describe_(kDefaultDescriptions, 2, id);
}

int32_t Q53710FxEffector::getIdFromName(const char*) {
    return -1;
}

void Q53710FxEffector::SetTempo(int32_t) {}

const char* Q53710FxEffector::getName() {
    return "Base";
}

void Q53710FxEffector::Triger(ETrigerType type) {
    if (type == kTrigerReset)
        Reset();
    else if (type == kTrigerRetrigger)
        OnTriger();
}

bool Q53710FxEffector::needRetrigger() {
    return false;
}

void Q53710FxEffector::OnTriger() {}

bool Q53710FxEffector::pushEvent(const EffectEvent& event) noexcept {
    if (eventCount_ == kEventCapacity)
        return false;
    // The tail wraps around the array: with eventRead_ 120 and 10 events waiting, the new one goes
    // to slot 2.
    events_[(eventRead_ + eventCount_) % kEventCapacity] = event;
    ++eventCount_;
    return true;
}

void Q53710FxEffector::takeDueEvents_(uint32_t frame) noexcept {
    // Only the head is tested, so events must be pushed in offset order; a later one at the head
    // holds back those behind it. Comparing in 64 bits makes a negative offset due at once instead
    // of converting it to a huge unsigned value.
    while (eventCount_ != 0 && static_cast<int64_t>(events_[eventRead_].sampleOffset) <= static_cast<int64_t>(frame)) {
        const EffectEvent event = events_[eventRead_];
        eventRead_ = (eventRead_ + 1) % kEventCapacity;
        --eventCount_;
        if (event.status == kSequencerEventStatus && resetsOnInfo_(event.info))
            Reset();
    }
}

} // namespace velmar::VstXEffect
