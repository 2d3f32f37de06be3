#include "audiounit/Parameter.h"

#include <cmath>
#include <cstdio>

#include "audiounit/ParameterTree.h"

namespace au {

Parameter::Parameter(std::string identifier, std::string name, AUParameterAddress address, AUValue minValue,
                     AUValue maxValue, AudioUnitParameterUnit unit, std::string unitName, uint32_t flags,
                     std::vector<std::string> valueStrings,
                     std::vector<AUParameterAddress> dependentParameters)
    : identifier_(std::move(identifier)), name_(std::move(name)), address_(address), minValue_(minValue),
      maxValue_(maxValue), unit_(unit), unitName_(std::move(unitName)), flags_(flags),
      valueStrings_(std::move(valueStrings)), dependentParameters_(std::move(dependentParameters)),
      value_(minValue) {}

AUValue Parameter::value() const {
    AUValue value = value_.load();
    if (auto tree = tree_.lock())
        tree->provideValue_(*this, value);
    return value;
}

void Parameter::setValue(AUValue value, AUParameterObserverToken originator) {
    value_.store(value);
    if (auto tree = tree_.lock())
        tree->valueDidChange_(*this, value, originator);
}

std::string Parameter::stringFromValue(const AUValue* value) const {
    std::string text;
    if (auto tree = tree_.lock()) {
        if (tree->stringFromValue_(*this, value, text))
            return text;
    }
    const AUValue v = value ? *value : this->value();
    if (!valueStrings_.empty() && std::isfinite(v)) {
        const double index = std::floor(double(v) - double(minValue_) + 0.5);
        if (index >= 0.0 && index < double(valueStrings_.size()))
            return valueStrings_[size_t(index)];
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", double(v));
    return buffer;
}

} // namespace au
