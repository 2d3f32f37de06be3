#pragma once

// The audio unit of every extension: it embeds the render kernel, publishes one
// stereo output bus and one AU parameter per public macro parameter, hands the
// host a render block that drives the kernel, and keeps the kernel's program
// state in the host's project as "kernelData" and the processor's own chunk as
// "processorChunk".
//
// Threads: set-up, state and the parameter callbacks run on the host's main
// thread; the render block runs on the render thread and allocates nothing once
// the first call has switched the parameter tree to scheduled changes.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audiounit/AudioBufferList.h"
#include "audiounit/AudioFormat.h"
#include "audiounit/AudioUnit.h"
#include "audiounit/Bus.h"
#include "audiounit/BusArray.h"
#include "audiounit/PCMBuffer.h"
#include "audiounit/ParameterTree.h"
#include "foundation/Value.h"
#include "plugin/SorvikAUv3DSPKernel.h"

// The output bus and the memory the audio unit renders into when the host's
// buffers have no memory of their own.
struct BufferedOutputBus {
    std::shared_ptr<au::Bus> bus;
    uint32_t maxFrames = 0;
    std::shared_ptr<au::PCMBuffer> pcmBuffer; // only while render resources are allocated
    const au::AudioBufferList* originalAudioBufferList = nullptr;
    au::AudioBufferList* mutableAudioBufferList = nullptr;

    void init(const au::AudioFormat& format, au::AUAudioChannelCount maxChannels);
    void allocateRenderResources(uint32_t inMaxFrames);
    void deallocateRenderResources();
    // Gives every host buffer n frames of zeros, pointing null buffers at our own
    // memory; false when that memory is missing or too small.
    bool prepareOutputBufferList(au::AudioBufferList* outBufferList,
                                 au::AUAudioFrameCount frameCount) noexcept;
};

class SorvikAUv3 : public au::AudioUnit {
public:
    SorvikAUv3() = default;
    // The descriptor defaults to the extension registered in this library.
    explicit SorvikAUv3(std::shared_ptr<const velmar::pelk::ExtensionDescriptor> descriptor);
    ~SorvikAUv3() override;

    // The base initialiser, then the set-up; false (with the base's reason) when the base fails.
    bool init(const au::ComponentDescription& description, std::string* error = nullptr) override;

    bool allocateRenderResources(std::string* error = nullptr) override;
    void deallocateRenderResources() override;
    std::shared_ptr<au::BusArray> outputBusses() override { return outputBusArray_; }
    au::AUInternalRenderBlock internalRenderBlock() override;

    fnd::Value fullState() const override;
    void setFullState(const fnd::Value& state) override;
    fnd::Value fullStateForDocument() const override;
    void setFullStateForDocument(const fnd::Value& state) override;
    bool restoreFullState(const fnd::Value& state, std::string& error) override;
    std::vector<std::string> loadProblems() const override;

    // For the editors, which reach the engine through the kernel.
    SorvikAUv3DSPKernel* getKernel() noexcept { return &kernel_; }
    const std::shared_ptr<au::Bus>& outputBus() const noexcept { return outputBus_; }
    const std::shared_ptr<au::BusArray>& outputBusArray() const noexcept { return outputBusArray_; }
    void setOutputBusArray(std::shared_ptr<au::BusArray> busses) { outputBusArray_ = std::move(busses); }

private:
    void setup_();
    void setupKernel_();
    void setupBuses_();
    void setupParameterTree_();
    // From the first render call on, tree changes travel as scheduled render events: the
    // tree's observer, installed at set-up, takes that route once this has run. Safe on the
    // render thread (no allocation, no lock).
    void setupImplementorValueObserver_();
    void setupOnceImplementorValueObserver_();

    std::optional<fnd::Data> getKernelData_() const;
    // False with the reason for a value that is not data or not a JSON object.
    // `parameters`: how many parameter values this instrument's program state holds; a state
    // that holds another number of them is another instrument's.
    static bool checkKernelData_(const fnd::Value& data, std::optional<size_t> parameters,
                                 std::string& error);
    std::optional<fnd::Data> dataOf_(void (SorvikAUv3DSPKernel::*get)(std::vector<uint8_t>&) const) const;
    std::optional<fnd::Data> getProcessorChunk_() const;
    // The processor's chunk and the program state of a host state; refuses (false with the
    // reason, nothing changed) one whose entries are not data or whose program state is
    // not a JSON object.
    bool restoreKernelState_(const fnd::Value& state, std::string& error);
    std::optional<fnd::Data> getGlobalData_() const;
    void setGlobalData_(const fnd::Value& data);

    SorvikAUv3DSPKernel kernel_;
    BufferedOutputBus outputBusBuffer_;
    std::shared_ptr<au::Bus> outputBus_;
    std::shared_ptr<au::BusArray> outputBusArray_;
    std::atomic<bool> usesScheduledParameters_{false};
};
