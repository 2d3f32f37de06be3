#pragma once

// One automatable value of an audio unit. Setting the value (from the host or
// an editor) reaches the audio unit through its tree's value observer and is
// reported to every observer added to the tree; reading it asks the tree's
// value provider when one is installed.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "audiounit/AudioTypes.h"

namespace au {

class ParameterTree;

using AUParameterObserverToken = uint64_t;

class Parameter {
public:
    Parameter(std::string identifier, std::string name, AUParameterAddress address, AUValue minValue,
              AUValue maxValue, AudioUnitParameterUnit unit, std::string unitName, uint32_t flags,
              std::vector<std::string> valueStrings, std::vector<AUParameterAddress> dependentParameters);

    Parameter(const Parameter&) = delete;
    Parameter& operator=(const Parameter&) = delete;

    const std::string& identifier() const noexcept { return identifier_; }
    const std::string& displayName() const noexcept { return name_; }
    const std::string& name() const noexcept { return name_; }
    AUParameterAddress address() const noexcept { return address_; }
    AUValue minValue() const noexcept { return minValue_; }
    AUValue maxValue() const noexcept { return maxValue_; }
    AudioUnitParameterUnit unit() const noexcept { return unit_; }
    const std::string& unitName() const noexcept { return unitName_; }
    uint32_t flags() const noexcept { return flags_; }
    const std::vector<std::string>& valueStrings() const noexcept { return valueStrings_; }
    const std::vector<AUParameterAddress>& dependentParameters() const noexcept {
        return dependentParameters_;
    }

    // The tree's value provider's answer, or the last value set.
    AUValue value() const;
    // Stores the value, calls the tree's value observer and tells the tree's
    // observers; the observer of `originator` (when not 0) is skipped.
    void setValue(AUValue value) { setValue(value, 0); }
    void setValue(AUValue value, AUParameterObserverToken originator);

    // Display text of `value` (the current value when null): the tree's
    // string callback, else the matching value string, else the number.
    std::string stringFromValue(const AUValue* value = nullptr) const;

    std::shared_ptr<ParameterTree> tree() const { return tree_.lock(); }

private:
    friend class ParameterTree;

    std::string identifier_;
    std::string name_;
    AUParameterAddress address_ = 0;
    AUValue minValue_ = 0.0f;
    AUValue maxValue_ = 1.0f;
    AudioUnitParameterUnit unit_ = kAudioUnitParameterUnit_Generic;
    std::string unitName_;
    uint32_t flags_ = 0;
    std::vector<std::string> valueStrings_;
    std::vector<AUParameterAddress> dependentParameters_;
    std::atomic<AUValue> value_ = 0.0f;
    std::weak_ptr<ParameterTree> tree_;
};

} // namespace au
