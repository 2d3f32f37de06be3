#pragma once

// The base of an audio unit as a host sees it: identity, output busses,
// parameter tree, render resources, the render block and the host state.
// A subclass supplies the busses, the tree and the internal render block;
// the base wraps that block into the render block the host calls, adding
// the parameter changes scheduled since the previous render call at the
// head of the event list.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "audiounit/AudioBufferList.h"
#include "audiounit/AudioTypes.h"
#include "audiounit/BusArray.h"
#include "audiounit/ComponentDescription.h"
#include "audiounit/ParameterTree.h"
#include "audiounit/RenderEvent.h"
#include "foundation/Value.h"

namespace au {

using AURenderPullInputBlock = std::function<AUAudioUnitStatus(
    AudioUnitRenderActionFlags* actionFlags, const AudioTimeStamp* timestamp, AUAudioFrameCount frameCount,
    int64_t inputBusNumber, AudioBufferList* inputData)>;

// The same signature serves the internal block a subclass provides and the
// render block the host calls; an empty pull-input function means none.
using AUInternalRenderBlock = std::function<AUAudioUnitStatus(
    AudioUnitRenderActionFlags* actionFlags, const AudioTimeStamp* timestamp, AUAudioFrameCount frameCount,
    int64_t outputBusNumber, AudioBufferList* outputData, const AURenderEvent* realtimeEventListHead,
    const AURenderPullInputBlock& pullInputBlock)>;
using AURenderBlock = AUInternalRenderBlock;

// Any output pointer may be null; returns false when the host has no musical context.
using AUHostMusicalContextBlock = std::function<bool(
    double* currentTempo, double* timeSignatureNumerator, int64_t* timeSignatureDenominator,
    double* currentBeatPosition, int64_t* sampleOffsetToNextBeat, double* currentMeasureDownbeatPosition)>;

using AUMIDIOutputEventBlock = std::function<OSStatus(AUEventSampleTime eventSampleTime, uint8_t cable,
                                                      int64_t length, const uint8_t* midiBytes)>;

// Schedules a parameter change for the render thread: it arrives as a
// parameter (or ramp) event at the start of the next render call.
using AUScheduleParameterBlock =
    std::function<void(AUEventSampleTime eventSampleTime, AUAudioFrameCount rampDurationSampleFrames,
                       AUParameterAddress parameterAddress, AUValue value)>;

struct AudioUnitViewConfiguration {
    double width = 0.0;
    double height = 0.0;
    bool hostHasController = false;
};

class AudioUnit : public std::enable_shared_from_this<AudioUnit> {
public:
    // Scheduled changes that can wait for the next render call; more are dropped.
    static constexpr size_t kScheduledEventCapacity = 1024;

    AudioUnit();
    virtual ~AudioUnit();

    AudioUnit(const AudioUnit&) = delete;
    AudioUnit& operator=(const AudioUnit&) = delete;

    // Stores the description; a subclass runs its set-up after the base succeeds.
    virtual bool init(const ComponentDescription& description, std::string* error = nullptr);
    const ComponentDescription& componentDescription() const noexcept { return componentDescription_; }

    // "Manufacturer: Name" as registered; the other names are taken from it.
    const std::optional<std::string>& componentName() const noexcept { return componentName_; }
    void setComponentName(std::optional<std::string> name) { componentName_ = std::move(name); }
    std::optional<std::string> audioUnitName() const;
    std::optional<std::string> manufacturerName() const;
    virtual std::optional<std::string> audioUnitShortName() const { return std::nullopt; }

    // Checks the output busses' formats and the frame limit; a subclass
    // allocates its own resources after the base succeeds.
    virtual bool allocateRenderResources(std::string* error = nullptr);
    virtual void deallocateRenderResources();
    bool renderResourcesAllocated() const noexcept { return renderResourcesAllocated_.load(); }

    AUAudioFrameCount maximumFramesToRender() const noexcept { return maximumFramesToRender_.load(); }
    void setMaximumFramesToRender(AUAudioFrameCount frames) noexcept { maximumFramesToRender_.store(frames); }

    // Set by a host that renders to a file rather than to a device: the render block may
    // then take as long as it needs (wait for samples to load) instead of keeping time.
    bool renderingOffline() const noexcept { return renderingOffline_.load(); }
    void setRenderingOffline(bool offline) noexcept { renderingOffline_.store(offline); }

    virtual std::shared_ptr<BusArray> outputBusses();

    virtual std::shared_ptr<ParameterTree> parameterTree() const { return parameterTree_; }
    virtual void setParameterTree(std::shared_ptr<ParameterTree> tree) { parameterTree_ = std::move(tree); }

    // The subclass's render work; asked for once each time renderBlock is.
    virtual AUInternalRenderBlock internalRenderBlock();
    // The block the host calls on its render thread. It refuses calls while
    // render resources are not allocated (kAudioUnitErr_Uninitialized), longer
    // than maximumFramesToRender (kAudioUnitErr_TooManyFramesToProcess) or
    // without output (kAudioUnitErr_InvalidParameter). Valid while this
    // audio unit lives.
    AURenderBlock renderBlock();

    AUScheduleParameterBlock scheduleParameterBlock() const;

    const AUHostMusicalContextBlock& musicalContextBlock() const noexcept { return musicalContextBlock_; }
    void setMusicalContextBlock(AUHostMusicalContextBlock block) { musicalContextBlock_ = std::move(block); }
    const AUMIDIOutputEventBlock& MIDIOutputEventBlock() const noexcept { return midiOutputEventBlock_; }
    void setMIDIOutputEventBlock(AUMIDIOutputEventBlock block) { midiOutputEventBlock_ = std::move(block); }

    // Host state: property-list dictionaries. The base state holds the
    // component description; the base restore reads nothing.
    virtual fnd::Value fullState() const;
    virtual void setFullState(const fnd::Value& state);
    virtual fnd::Value fullStateForDocument() const { return fullState(); }
    virtual void setFullStateForDocument(const fnd::Value& state) { setFullState(state); }

    // Indexes of the configurations the audio unit can show; the base accepts all.
    virtual std::set<size_t> supportedViewConfigurations(
        const std::vector<std::shared_ptr<AudioUnitViewConfiguration>>& configurations);

    // As setFullState, telling whether the state was taken: false, with a one-line reason
    // in `error`, when the audio unit refused it and kept the state it had. The base takes
    // every state.
    virtual bool restoreFullState(const fnd::Value& state, std::string& error);

    // One line for each thing the audio unit could not load that it needs to sound as
    // asked (a missing or damaged resource, an unreadable sample); a host asks after
    // loading, restoring a state and rendering. The base has none.
    virtual std::vector<std::string> loadProblems() const { return {}; }

private:
    class Scheduler;

    ComponentDescription componentDescription_;
    std::optional<std::string> componentName_;
    std::atomic<bool> renderResourcesAllocated_ = false;
    // Read by the render block on the render thread.
    std::atomic<AUAudioFrameCount> maximumFramesToRender_ = 512;
    std::atomic<bool> renderingOffline_ = false;
    std::shared_ptr<BusArray> emptyOutputBusses_;
    std::shared_ptr<ParameterTree> parameterTree_;
    AUHostMusicalContextBlock musicalContextBlock_;
    AUMIDIOutputEventBlock midiOutputEventBlock_;
    std::shared_ptr<Scheduler> scheduler_;
};

} // namespace au
