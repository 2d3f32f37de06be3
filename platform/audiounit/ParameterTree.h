#pragma once

// The audio unit's parameters and the three callbacks through which the
// audio unit serves them: the value observer (a value was set), the value
// provider (a value is read) and the string callback (display text). Any
// callback may be replaced at any time from any thread, including while
// another thread sets values: each is held by a shared pointer behind a lock
// taken only to copy or swap that pointer, and is called through a copy outside
// it, so a callback that is being replaced finishes safely. Hosts and editors
// follow changes through observers added with tokenByAddingParameterObserver.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "audiounit/Parameter.h"

namespace au {

using AUImplementorValueObserver = std::function<void(const Parameter&, AUValue)>;
using AUImplementorValueProvider = std::function<AUValue(const Parameter&)>;
// The value is null when the current value is meant.
using AUImplementorStringFromValueCallback = std::function<std::string(const Parameter&, const AUValue*)>;
using AUParameterObserver = std::function<void(AUParameterAddress, AUValue)>;

class ParameterTree : public std::enable_shared_from_this<ParameterTree> {
public:
    static constexpr uint32_t kDefaultFlags =
        kAudioUnitParameterFlag_IsReadable | kAudioUnitParameterFlag_IsWritable;

    static std::shared_ptr<Parameter>
    createParameter(std::string identifier, std::string name, AUParameterAddress address, AUValue minValue,
                    AUValue maxValue, AudioUnitParameterUnit unit = kAudioUnitParameterUnit_Generic,
                    std::string unitName = {}, uint32_t flags = kDefaultFlags,
                    std::vector<std::string> valueStrings = {},
                    std::vector<AUParameterAddress> dependentParameters = {});

    // A tree of the given parameters, in that order; each parameter belongs to
    // the last tree made from it.
    static std::shared_ptr<ParameterTree> createTree(std::vector<std::shared_ptr<Parameter>> children);

    // The first parameter with the address, or null.
    std::shared_ptr<Parameter> parameterWithAddress(AUParameterAddress address) const;
    const std::vector<std::shared_ptr<Parameter>>& allParameters() const noexcept { return parameters_; }
    const std::vector<std::shared_ptr<Parameter>>& children() const noexcept { return parameters_; }

    AUImplementorValueObserver implementorValueObserver() const;
    void setImplementorValueObserver(AUImplementorValueObserver observer);
    AUImplementorValueProvider implementorValueProvider() const;
    void setImplementorValueProvider(AUImplementorValueProvider provider);
    AUImplementorStringFromValueCallback implementorStringFromValueCallback() const;
    void setImplementorStringFromValueCallback(AUImplementorStringFromValueCallback callback);

    // Observers are called on the thread that set the value, after the value
    // observer. Removing an unknown token does nothing.
    AUParameterObserverToken tokenByAddingParameterObserver(AUParameterObserver observer);
    void removeParameterObserver(AUParameterObserverToken token);

private:
    friend class Parameter;

    struct ObserverEntry {
        AUParameterObserverToken token = 0;
        AUParameterObserver observer;
    };
    using ObserverList = std::vector<ObserverEntry>;

    // A shared pointer that any thread may read or replace.
    template <typename T> class Slot {
    public:
        std::shared_ptr<const T> load() const {
            std::lock_guard lock(mutex_);
            return value_;
        }
        // The replaced value is released outside the lock: its captures may reach back here.
        void store(std::shared_ptr<const T> value) {
            {
                std::lock_guard lock(mutex_);
                value_.swap(value);
            }
        }
        // Replaces the value with change(current), atomically with respect to other stores.
        template <typename Change> void update(Change&& change) {
            std::shared_ptr<const T> replaced;
            {
                std::lock_guard lock(mutex_);
                replaced = change(value_);
                value_.swap(replaced);
            }
        }

    private:
        mutable std::mutex mutex_;
        std::shared_ptr<const T> value_;
    };

    ParameterTree() = default;
    void valueDidChange_(const Parameter& parameter, AUValue value,
                         AUParameterObserverToken originator) const;
    bool provideValue_(const Parameter& parameter, AUValue& value) const;
    bool stringFromValue_(const Parameter& parameter, const AUValue* value, std::string& text) const;

    std::vector<std::shared_ptr<Parameter>> parameters_;
    std::unordered_map<AUParameterAddress, size_t> indexByAddress_;
    Slot<AUImplementorValueObserver> valueObserver_;
    Slot<AUImplementorValueProvider> valueProvider_;
    Slot<AUImplementorStringFromValueCallback> stringCallback_;
    Slot<ObserverList> observers_;
    std::atomic<AUParameterObserverToken> nextToken_ = 1;
};

} // namespace au
