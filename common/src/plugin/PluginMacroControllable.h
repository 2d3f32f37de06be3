#pragma once

// The processor around an instrument's generator: it owns the generator and its
// macro controller, takes parameter and program requests from any thread through
// two lock-free rings, and once per render block turns them into the block's
// sample-accurate queues, runs the generator (or passes the block through) and
// reports what changed to the editors through the event publisher.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "plugin/Generator.h"
#include "plugin/MacroController.h"
#include "plugin/MidiMessage.h"
#include "plugin/ParameterRequest.h"
#include "plugin/PluginListener.h"
#include "plugin/PluginMacroDelegate.h"
#include "plugin/ProcessDataStructure.h"
#include "plugin/RequestRing.h"
#include "plugin/UIEventPublisher.h"

namespace velmar::pelk {

template <class G> class PluginMacroControllable : public PluginListener {
public:
    // The parameter ring holds this many requests beyond one per engine parameter.
    static constexpr int32_t kParameterRequestCapacity = 512;
    static constexpr int32_t kMidiRequestCapacity = 8;
    static constexpr float kSampleRate = 44100.0f;

    PluginMacroControllable(const std::string& name, std::unique_ptr<G> generator);
    ~PluginMacroControllable() override;
    PluginMacroControllable(const PluginMacroControllable&) = delete;
    PluginMacroControllable& operator=(const PluginMacroControllable&) = delete;

    // Render thread, one block. Requests are placed by their time stamps relative to
    // hostTime (host ticks), each delayed by offsetNanoseconds.
    void process(ProcessDataStructure<float>& data, uint64_t hostTime, uint64_t offsetNanoseconds,
                 float nanosecondsPerTick) noexcept;

    // Render thread, before a block: the requests due now go into data's queues without
    // running the generator, so the next process() delivers them ahead of that block's own.
    void applyRequests(ProcessDataStructure<float>& data, uint64_t hostTime, uint64_t offsetNanoseconds,
                       float nanosecondsPerTick) noexcept;

    // The generator or the macro controller changed the parameter set: editors re-read it.
    void parametersUpdated() override;

    // Producers on any thread push here; the render thread consumes.
    RequestRing<ParameterRequest>& getParameterRequests() noexcept { return parameterRequests_; }
    RequestRing<MidiMessage>& getMidiRequests() noexcept { return midiRequests_; }

    G* getGenerator() const noexcept { return generator_.get(); }
    MacroController<G>* getController() const noexcept { return controller_.get(); }
    UIEventPublisher* getPublisher() const noexcept { return publisher_; }
    void setPublisher(UIEventPublisher* publisher) noexcept { publisher_ = publisher; }
    PluginMacroDelegate<G>* getDelegate() const noexcept { return delegate_; }
    void setDelegate(PluginMacroDelegate<G>* delegate) noexcept { delegate_ = delegate; }
    const std::string& getName() const noexcept { return name_; }
    int32_t getPluginId() const noexcept { return pluginId_; }

    // Cleared, the generator is suspended and blocks pass through (silence without inputs).
    bool isProcessing() const noexcept { return processing_.load(std::memory_order_relaxed); }
    void setProcessing(bool processing) noexcept { processing_.store(processing, std::memory_order_relaxed); }
    bool getMiscFlag() const noexcept { return miscFlag_; }
    void setMiscFlag(bool flag) noexcept { miscFlag_ = flag; }

    // One per process, for code that must serialise with every processor; process() does not take it.
    static std::recursive_mutex& globalProcessMutex();
    std::recursive_mutex* getProcessMutex() const noexcept { return processMutex_; }

private:
    uint32_t sampleOffset_(uint64_t stamp, uint64_t hostTime, uint64_t offsetNanoseconds,
                           float nanosecondsPerTick) const noexcept;
    void applyParameterRequests_(ProcessDataStructure<float>& data, uint64_t hostTime,
                                 uint64_t offsetNanoseconds, float nanosecondsPerTick) noexcept;
    void applyParameterRequest_(const ParameterRequest& request, uint32_t offset,
                                ProcessDataStructure<float>& data) noexcept;
    void applyMidiRequests_(ProcessDataStructure<float>& data, uint64_t hostTime, uint64_t offsetNanoseconds,
                            float nanosecondsPerTick) noexcept;
    void passThrough_(ProcessDataStructure<float>& data) noexcept;
    void report_(ProcessDataStructure<float>& data) noexcept;

    std::unique_ptr<G> generator_;
    UIEventPublisher* publisher_ = nullptr;
    std::unique_ptr<MacroController<G>> controller_;
    float sampleRate_ = kSampleRate;
    std::atomic<bool> processing_{true};
    bool resumed_ = true;
    bool miscFlag_ = false; // stored from the misc chunk; nothing reads it
    RequestRing<ParameterRequest> parameterRequests_;
    RequestRing<MidiMessage> midiRequests_;
    PluginMacroDelegate<G>* delegate_ = nullptr;
    int32_t pluginId_ = 0;
    std::string name_;
    std::recursive_mutex* processMutex_ = nullptr;
};

extern template class PluginMacroControllable<Generator<float>>;

} // namespace velmar::pelk
