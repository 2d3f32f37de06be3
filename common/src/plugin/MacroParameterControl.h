#pragma once

// One macro parameter as the host and the editor see it: a description, a
// value, optional display texts, and the response curves through which the
// value drives engine parameters, either at once through the target or
// sample-accurately through a render block's queue.

#include "plugin/MacroParameterControlListener.h"
#include "plugin/MacroParameterControlTarget.h"
#include "plugin/MacroSetBase.h"
#include "plugin/ParameterDescription.h"
#include "plugin/ProcessDataStructure.h"

#include <nlohmann/json_fwd.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmar::pelk {

class MacroParameterControl {
public:
    static constexpr uint32_t kChunkVersion = 0x100;

    MacroParameterControl(MacroParameterControlTarget* target, MacroParameterControlListener* listener);
    MacroParameterControl(const MacroParameterControl&) = delete;
    MacroParameterControl& operator=(const MacroParameterControl&) = delete;
    ~MacroParameterControl();

    // Takes the curve; a second curve for an engine index already driven is dropped.
    void addConnection(std::unique_ptr<MacroSetBase> curve);
    size_t numberOfConnections() const { return connections_.size(); }
    MacroSetBase* getConnection(size_t i) const {
        return i < connections_.size() ? connections_[i].get() : nullptr;
    }

    // Main-thread setting: every connected engine parameter gets its curve value at once.
    void setParameter(float value);
    void setFutureParameter(float value) noexcept { futureValue_.store(value, std::memory_order_relaxed); }
    float getFutureParameter() const noexcept { return futureValue_.load(std::memory_order_relaxed); }
    // The engine-side value (true) or the set value (false), within 0..1.
    float getParameter(bool effective) const;
    void setIdParameter(unsigned long long id);
    unsigned long long getIdParameter() const noexcept { return idParameter_.load(std::memory_order_relaxed); }

    // Main thread, before `value` is handed to the render thread: the target makes ready
    // what the engine values of every connection will need.
    void prepareParameter(float value) const;
    // Render-thread setting through the block's parameter queue; a full queue drops the change.
    void enqueueParameterChanges(float value, uint32_t offset, ProcessDataStructure<float>& data) noexcept;
    void enqueueIdParameterChanges(unsigned long long id, uint32_t offset,
                                   ProcessDataStructure<float>& data) noexcept;
    // The same from a restored state, which also gives back the plain value saved with it.
    void enqueueRestoredIdParameterChanges(unsigned long long id, float value, uint32_t offset,
                                           ProcessDataStructure<float>& data) noexcept;
    // A program or a state without an id value for the parameter: the one held goes, so the
    // next plain change does not carry it to the engine.
    void forgetIdParameter() noexcept { idParameter_.store(0, std::memory_order_relaxed); }
    // Automation moves the engine only; the set value stays for later return.
    void enqueueAutomationParameterChanges(float value, uint32_t offset,
                                           ProcessDataStructure<float>& data) noexcept;
    // Brings the engine back to the set value when automation moved it; true when it did.
    bool enqueueParameterChangesIfAutomated(uint32_t offset, ProcessDataStructure<float>& data) noexcept;
    // Another control set this control's one engine parameter to `engineValue`: the set,
    // engine-side and pending values become the macro value that gives it, and nothing
    // is sent to the engine. True when the value changed.
    bool followEngineValue(float engineValue) noexcept;

    std::string getParameterDisplay(float value) const;
    std::string getParameterDisplay() const { return getParameterDisplay(value_); }
    const ParameterDescription* getParameterDescription() const { return &description_; }

    // One display text per step; every element must be a string, otherwise the
    // texts stay as they were.
    void setParameterExpression(const std::vector<nlohmann::json>& texts);

    float getDefaultValue() const { return defaultValue_; }
    void setDefaultValue(float value) { defaultValue_ = value; }
    MacroParameterControlTarget* getTarget() const { return target_; }

    // Loads the control from its stored chunk. A short, corrupt or unknown
    // chunk is refused with a message on standard error and changes nothing.
    bool setChunk(const void* data, size_t size);
    // The control in the current chunk form.
    std::vector<uint8_t> getChunk() const;

private:
    bool loadCurrent_(const uint8_t* data, size_t size);
    bool loadLegacy_(const uint8_t* data, size_t size);
    void replaceConnections_(std::vector<std::unique_ptr<MacroSetBase>> curves);
    void pushAll_(float value, uint32_t offset, ProcessDataStructure<float>& data) noexcept;

    std::vector<std::unique_ptr<MacroSetBase>> connections_;
    // Written by the render thread's queued changes and by the main thread's
    // settings, read by both (host parameter queries, saved state).
    std::atomic<unsigned long long> idParameter_{0};
    std::atomic<float> value_{0.0f};
    std::atomic<float> effectiveValue_{0.0f};
    std::atomic<float> futureValue_{0.0f};
    float defaultValue_ = 0;
    ParameterDescription description_{};
    MacroParameterControlListener* listener_ = nullptr;
    MacroParameterControlTarget* target_ = nullptr;
    std::vector<std::string> texts_;
};

} // namespace velmar::pelk
