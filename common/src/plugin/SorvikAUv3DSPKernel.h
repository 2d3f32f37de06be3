#pragma once

// The render kernel between the audio unit and the instrument engine. It builds
// the engine's processor from the extension's descriptor and the bundle's setup
// manifest, publishes the macro parameters the host may automate, renders the
// engine at its own rate between the host's render events through the rate
// converter, carries parameter, MIDI and program requests to the render thread,
// and saves and restores the program state the host keeps.
//
// Threads: set-up, the parameter queries, program selection, state and
// pushMidiEvent run on the main thread; processWithEvents and everything it calls
// run on the render thread, which takes only the kernel's own recursive mutexes
// and neither allocates nor reads files in steady state.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audiounit/AudioBufferList.h"
#include "audiounit/AudioTypes.h"
#include "audiounit/AudioUnit.h"
#include "audiounit/RenderEvent.h"
#include "plugin/CFsConvListener.h"
#include "plugin/CFsConverterWrapper.h"
#include "plugin/EditInterface.h"
#include "plugin/ExtensionDescriptor.h"
#include "plugin/Generator.h"
#include "plugin/MacroProgramIndex.h"
#include "plugin/MidiMessage.h"
#include "plugin/ParameterChange.h"
#include "plugin/PluginComponent.h"
#include "plugin/PluginMacroControllable.h"
#include "plugin/PluginMacroDelegate.h"
#include "plugin/ProcessDataStructure.h"
#include "plugin/RingBuffer.h"
#include "plugin/SVController.h"
#include "plugin/SorvikTooltipProvider.h"
#include "plugin/ValueChange.h"

namespace fnd {
class Timer;
}

namespace scale {
class ScaleHost;
class ScaleHostEventListener;
} // namespace scale

class SorvikAUv3DSPKernel : public SorvikiOS::AUv3::CFsConvListener,
                            public velmar::pelk::PluginMacroDelegate<velmar::pelk::Generator<float>> {
public:
    using Processor = velmar::pelk::PluginMacroControllable<velmar::pelk::Generator<float>>;
    using Component =
        velmar::pelk::PluginComponent<Processor, velmar::pelk::EditInterface, velmar::pelk::SVController>;

    // One macro parameter as the kernel publishes it.
    struct Description {
        std::string name;
        float minimum = 0.0f;
        float maximum = 1.0f;
        float steps = 128.0f; // the number of distinct values

        // x moved to the nearest of `steps` equally spaced values from minimum to
        // maximum (halfway goes up). A parameter with a single step, or a broken
        // step count, always gives its minimum; an empty range returns x unchanged.
        float align(float x) const noexcept;
    };

    static constexpr uint32_t kMaximumFramesToRender = 2048;
    static constexpr size_t kMidiEventCapacity = 512;
    // Render events of the call and those stamped beyond earlier calls, waiting their turn.
    static constexpr size_t kPendingEventCapacity = 1024;

    // The extension registered with velmar::pelk::registerExtension.
    SorvikAUv3DSPKernel();
    explicit SorvikAUv3DSPKernel(std::shared_ptr<const velmar::pelk::ExtensionDescriptor> descriptor);
    ~SorvikAUv3DSPKernel() override;

    SorvikAUv3DSPKernel(const SorvikAUv3DSPKernel&) = delete;
    SorvikAUv3DSPKernel& operator=(const SorvikAUv3DSPKernel&) = delete;

    // Set-up, main thread, once.
    void initialize();
    // Render resources: host rate (ignored unless positive and finite) and channel count.
    void reset(float sampleRate, unsigned int channelCount);
    void setBuffers(au::AudioBufferList* buffers) noexcept { outBufferListPtr_ = buffers; }
    // Render thread: the host renders offline, so the engine may wait for its sample loads.
    void setRenderingOffline(bool offline) noexcept { processData_->renderingOffline = offline; }
    void setMusicalContextBlock(au::AUHostMusicalContextBlock block) { musicalContext_ = std::move(block); }
    void setAudioUnit(std::weak_ptr<au::AudioUnit> audioUnit) { audioUnit_ = std::move(audioUnit); }
    std::shared_ptr<au::AudioUnit> getAudioUnit() const { return audioUnit_.lock(); }

    float getTempo() const noexcept { return tempo_.load(std::memory_order_relaxed); }
    uint32_t maximumFramesToRender() const noexcept { return maximumFramesToRender_; }
    uint32_t hostChannelCount() const noexcept { return hostChannelCount_; }
    float hostSampleRate() const noexcept { return hostSampleRate_; }

    std::string getUserProgramFilePath() const;
    std::string getProgramFileExtension() const;

    // The AU parameters, in tree order; queries for other addresses answer "N/A", 0, 1, 0.
    size_t getNumberOfAUParameters() const { return auAddresses_.size(); }
    uint64_t getAUParameterAddress(size_t i) const;
    float getAUParameterMinimum(uint64_t address) const;
    float getAUParametermaximum(uint64_t address) const;
    std::string getAUParameterName(uint64_t address) const;
    float getAUParameter(uint64_t address) const;
    std::string getAUParameterExpression(uint64_t address, float value) const;

    // Render thread, one render call. An empty MIDI output block drops the queued MIDI.
    void processWithEvents(const au::AudioTimeStamp* timestamp, uint32_t frameCount,
                           const au::AURenderEvent* events,
                           const au::AUMIDIOutputEventBlock& midiOut) noexcept;
    void OnFsConvProcessReplacing(float** inputs, float** outputs, unsigned int frames) noexcept override;

    // A value for an AU parameter (render event or the tree's observer); returns the aligned value.
    float setAUParameter(uint64_t address, float value) noexcept;
    // Before a value for an AU parameter is handed to the render thread (the tree's observer):
    // the engine makes ready what applying it will need. Does nothing on the render thread.
    void prepareAUParameter(uint64_t address, float value) noexcept;
    // Editors: an AU parameter changes through the tree (so the host records it), a
    // private one goes straight to the engine.
    void macroParameterChange(Processor* processor, const velmar::pelk::ParameterChange& change,
                              bool flag) override;

    // Program selection, main thread; the render thread applies the newest request.
    void loadProgram(const velmar::pelk::MacroProgramIndex& index) { prepareProgramChange_(index); }
    void incrementProgram();
    void decrementProgram();

    // Host state, main thread.
    void getProgramState(std::vector<uint8_t>& out) const;
    void setProgramState(const std::vector<uint8_t>& in);
    void getGlobalState(std::vector<uint8_t>& out) const { out.clear(); }
    void setGlobalState(const std::vector<uint8_t>&) {}
    // The processor's own chunk (stored programs, kits, globals, images), empty for an engine
    // that keeps none. Both calls wait for the render call in progress and keep the next ones
    // out while they run: those render silence and keep their events for the call after.
    void getProcessorChunk(std::vector<uint8_t>& out) const;
    void setProcessorChunk(const std::vector<uint8_t>& in);

    // One complete MIDI message from the on-screen keyboard or pads: played by the
    // engine at its next block and sent to the host at the next render call.
    void pushMidiEvent(const std::vector<uint8_t>& bytes);

    // For the editors, which own no engine object.
    const std::shared_ptr<Component>& getPlugin() const noexcept { return plugin_; }
    Processor* getProcessor() const noexcept { return plugin_ ? plugin_->getProcessor() : nullptr; }
    const std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider>&
    getTooltipProvider() const noexcept {
        return tooltipProvider_;
    }
    const std::shared_ptr<scale::ScaleHost>& getScaleHost() const noexcept { return scale_; }
    const velmar::pelk::ExtensionDescriptor& getDescriptor() const noexcept { return *descriptor_; }

private:
    using Addresses = std::map<size_t, Description>;

    void setupPlugin_();
    std::unique_ptr<Processor> createPluginProcessor_();
    void setupParameters_();
    void syncAllAUParameters_();

    void processReplacing_(float** outputs, uint32_t frames) noexcept;
    void renderBlocks_(float** outputs, uint32_t offset, uint32_t frames) noexcept;
    void applyEvent_(const au::AURenderEvent& event) noexcept;
    // A full queue applies its oldest event at once, or drops it when `mayApply` is false.
    void takeEvents_(const au::AURenderEvent* events, bool mayApply = true) noexcept;
    // Applies the waiting events stamped at or before `hostFrame`, in order.
    void applyDueEvents_(double hostFrame) noexcept;
    const au::AURenderEvent* pendingEvent_() const noexcept;
    void popPendingEvent_() noexcept;
    void processMidiEvent_(const uint8_t* data, uint16_t length) noexcept;
    void queueNote_(uint8_t status, uint8_t key, uint8_t velocity) noexcept;
    void setAUParameterFromController_(uint64_t address, float value) noexcept;
    float calculateAlignedValue_(size_t index, float value) const noexcept;
    void pushParameterRequest_(size_t index, float value, uint64_t idValue,
                               velmar::pelk::ParameterRequest::Kind kind =
                                   velmar::pelk::ParameterRequest::Kind::MacroParameter) noexcept;
    void setFutureParameter_(size_t index, float value) noexcept;
    // Main thread: `prepare` asks the macro controller to make ready what the engine will
    // need; a failed allocation leaves it to the render thread (the reserve).
    template <class Prepare> void prepareEngine_(const Prepare& prepare) noexcept;
    void prepareParameter_(size_t index, float value) noexcept;
    void sendMidiOutput_(const au::AUMIDIOutputEventBlock& midiOut) noexcept;
    void prepareHostBuffers_(uint32_t frames) noexcept;
    void copyToHost_(uint32_t offset, uint32_t frames) noexcept;

    void prepareProgramChange_(const velmar::pelk::MacroProgramIndex& index);
    bool processProgramChange_() noexcept;
    void applyRequestsBeforeEvents_() noexcept;

    const Description* findDescription_(size_t index) const noexcept;

    std::shared_ptr<const velmar::pelk::ExtensionDescriptor> descriptor_;
    std::weak_ptr<au::AudioUnit> audioUnit_;
    au::AUHostMusicalContextBlock musicalContext_;
    au::AudioBufferList* outBufferListPtr_ = nullptr;
    uint32_t maximumFramesToRender_ = kMaximumFramesToRender;
    uint32_t hostChannelCount_ = 2;
    float dspSampleRate_ = 44100.0f;
    float hostSampleRate_ = 44100.0f;
    std::unique_ptr<SorvikiOS::AUv3::CFsConverterWrapper> fsConverter_;
    double now_ = 0.0; // the first host frame of the render call
    // The render events not yet applied, in order; events stamped beyond their call wait
    // here for the next call.
    std::vector<au::AURenderEvent> pendingEvents_;
    size_t pendingHead_ = 0;
    size_t pendingCount_ = 0;
    std::vector<float> tempBufferForFsConverter_; // two channels of maximumFramesToRender_ frames
    std::vector<float> ownOutput_;                // host memory for long calls without buffers of their own
    uint64_t interval_ = 0;
    uint64_t lastTimeStamp_ = 0;
    std::shared_ptr<Component> plugin_;
    std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider> tooltipProvider_;
    std::shared_ptr<scale::ScaleHost> scale_;
    std::shared_ptr<scale::ScaleHostEventListener> scaleListener_;
    std::unique_ptr<velmar::pelk::RingBuffer<velmar::pelk::ValueChange<float>>> parameterChanges_;
    std::unique_ptr<velmar::pelk::RingBuffer<velmar::pelk::ValueChange<float>>> globalOutputParameterChanged_;
    std::unique_ptr<velmar::pelk::ProcessDataStructure<float>> processData_;
    std::recursive_mutex midiEventsMutex_;
    std::vector<velmar::pelk::MidiMessage> midiInEvents_;
    std::vector<velmar::pelk::MidiMessage> midiOutEvents_;
    std::atomic<float> tempo_{120.0f};
    std::recursive_mutex midiOutBufferMutex_;
    std::vector<velmar::pelk::MidiMessage> midiOutBuffer_;
    std::atomic<bool> needToSync_{false};
    std::atomic<bool> stateChanged_{false};
    bool paramChangedByMidi_ = false;
    std::recursive_mutex progChangeMutex_;
    // Held by the main thread while it reads or replaces the processor's chunk; a render
    // call that finds it held leaves the engine alone.
    mutable std::recursive_mutex chunkMutex_;
    std::vector<velmar::pelk::MacroProgramIndex> programChangeArray_;
    std::vector<uint64_t> auAddresses_;
    Addresses publicParamsMap_;
    Addresses privateParamsMap_;
    std::map<size_t, float> publishedValues_; // main thread: what the tree was last told
    // The render thread asks for a parameter refresh here; a main run-loop timer
    // takes the request, so the render thread never queues work itself.
    std::atomic<bool> syncRequested_{false};
    std::shared_ptr<fnd::Timer> syncTimer_;
};
