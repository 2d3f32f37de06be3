// The multi-part PCM pad engine: sixteen pads (parts), insert-effect slots, a master stage
// and an arpeggiator over the held pads, driven block by block with MIDI notes from 36 up
// and timed parameter changes. Its program image is at once the parameter store and the
// program block. Computes in 16-bit fixed point and converts to float at its output, where
// a centring gate takes away the offset the fixed-point parts and effects leave and ends
// the last quantisation steps a feedback effect keeps cycling through after the sound.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "effects/CadrixMultiEffector.h"
#include "padengine/CorvoProgram.h"
#include "padengine/MasterOut.h"
#include "padengine/PCMPart.h"
#include "padengine/PadSampleLoader.h"
#include "plugin/ParameterDescription.h"
#include "plugin/ProcessDataStructure.h"
#include "samples/CorvoSampleLibrary.h"
#include "synth/CentringGate.h"

namespace velmar::sorvik::plugin::corvo {

class Corvo {
public:
    struct EGTimeSettings {
        int32_t attack = 2000, hold = 5000, decay = 5000, release = 5000; // milliseconds
    };

    struct SequencerEvent {
        int32_t frame = 0;
        int32_t kind = 0; // 0 parameter change, 1 note on, 2 note off
        float value = 0;
        uint64_t identifier = 0;
        int32_t index = 0;
        int32_t velocity = 0;
    };

    static constexpr int kPartParameters = 19;
    static constexpr int kEffectParameters = 3;
    static constexpr int kCommonParameters = 6;
    static constexpr int kFirstNote = 36;
    static constexpr uint32_t kInitialBusFrames = 4096;
    // The effect slots and the master stage run on whole blocks of this many frames,
    // counted from the start, so their output never depends on how the host splits its
    // render calls; the engine's output is that many frames late.
    static constexpr uint32_t kEffectGrid = 64;

    Corvo(float sampleRate, float maximumSeconds, const EGTimeSettings& times, int parts, int effects,
          bool backwardRange);
    ~Corvo();
    Corvo(const Corvo&) = delete;
    Corvo& operator=(const Corvo&) = delete;

    bool process(velmar::pelk::ProcessDataStructure<float>& data) noexcept;
    void setSampleRate(float rate) noexcept;
    void setTempo(float bpm) noexcept;
    void resume() noexcept;
    void suspend() noexcept;

    unsigned long getChunk(void** data);
    void setChunk(const void* data, unsigned long size);
    void setCurrentProgram(const Corvo_Program& program) noexcept;
    void setCurrentProgram_V1(const Corvo_Program_V1& program) noexcept;
    void setCurrentProgram_V0(const Corvo_Program_V0& program) noexcept;

    int numPrograms() const { return 0; }
    int getProgram() const { return 0; }

    int numberOfParameters() const { return 20 * parts_ + 3 * effects_ + 6; }
    bool isIdParam(int index) const noexcept;
    void setParameterValueAsFloat(int index, float value) noexcept;
    float getParameterValueAsFloat(int index) const noexcept;
    void setIdParameter(int index, unsigned long long identifier);
    unsigned long long getIdParameter(int index) const noexcept;
    void setParameterInternal(int index, float value, unsigned long long identifier) noexcept;
    // Main thread: an effect type's value makes ready the memory that type needs.
    void prepareParameter(int index, float value);
    bool getParameterInternal(int index, float& value, unsigned long long& identifier) const noexcept;
    void setCommonParameter(int parameter, int value) noexcept;
    void setPartParameter(int part, int parameter, int value) noexcept;

    bool getParameterDescription(int index, velmar::pelk::ParameterDescription* description) const;
    std::string getParameterDisplay(int index) const;
    std::string getCommonParameterDisplay(int parameter) const;
    std::string getPartParameterDisplay(int part, int parameter) const;
    std::string getAdditionalPartParameterDisplay(int part, int parameter) const;

    void setSampleLibrary(velmar::pelk::CorvoSampleLibrary* library);
    float getStatus(int part) const noexcept;

    // Blocks until every requested sample has loaded; the next block switches the parts.
    void waitForSamples() { loader_.waitUntilIdle(); }
    // Programs and samples set on another thread than the render thread (state restored
    // at set-up, tools) wait for their samples, so the first block after them sounds.
    void waitForSamplesOffRenderThread();

    // Inspection.
    const Corvo_Program& program() const noexcept { return image_; }
    PCMPart& part(int index) noexcept { return *parts_list_[size_t(index)]; }
    MasterOut& master() noexcept { return *master_; }
    velmar::sorvik::plugin::cadrix::effects::CadrixMultiEffector& effect(int index) noexcept {
        return *effects_list_[size_t(index)];
    }
    int bendOffset() const noexcept;
    uint32_t arpStepFrames() const noexcept;
    bool arpRunning() const noexcept { return arpRunning_; }

private:
    struct ArpStep {
        int32_t frame = 0, pad = 0, velocity = 0;
    };
    struct Range {
        int minimum = 0, maximum = 1;
    };

    void setUpPartSynth_();
    void setUpMasterEffect_();
    void initializeCurrentBuffer_() noexcept;
    static bool sortEventFunctor_(const SequencerEvent& a, const SequencerEvent& b) noexcept;
    void sortEvents_() noexcept;
    void pushEvent_(const SequencerEvent& event) noexcept;
    void processBlock_(uint32_t offset, uint32_t frames) noexcept;
    void dispatchEvent_(const SequencerEvent& event) noexcept;
    void generateArpEvents_(uint32_t frames) noexcept;
    int nextArpStep_() noexcept;
    void registerNoteOn_(int pad, int velocity) noexcept;
    void stopArpeggiator_() noexcept;
    void forceStopAll_() noexcept;
    void adoptSamples_() noexcept;
    void settleSamples_() noexcept;
    void startPad_(int pad, int velocity) noexcept;
    void applyTunes_() noexcept;
    void setSample_(int part, uint64_t identifier) noexcept;
    void applyPartRecord_(int part, const Corvo_PartRecord& record, bool withRepeat) noexcept;
    void applyEffectRecord_(int slot, const Corvo_EffectRecord& record) noexcept;
    void freeChunk_() noexcept;
    Range partRange_(int parameter) const noexcept;
    static Range commonRange_(int parameter) noexcept;
    static Range effectRange_(int parameter) noexcept;
    void ensureBuses_(uint32_t frames);
    void feedGrid_(uint32_t offset, uint32_t frames) noexcept;
    void runGrid_() noexcept;
    void takeOutput_(uint32_t frames) noexcept;
    void resetGrid_() noexcept;

    int parts_;
    int effects_;
    float maximumSeconds_;
    bool backwardRange_;
    float sampleRate_;
    EGTimeSettings times_;
    Corvo_Program image_;
    std::vector<std::unique_ptr<PCMPart>> parts_list_;
    std::vector<std::unique_ptr<velmar::sorvik::plugin::cadrix::effects::CadrixMultiEffector>> effects_list_;
    std::unique_ptr<MasterOut> master_;
    velmar::sorvik::plugin::synth::CentringGate centring_;
    std::vector<SequencerEvent> events_;
    size_t eventCount_ = 0;
    std::vector<std::vector<int16_t>> buses_;
    std::vector<int16_t*> busPointers_;
    int16_t* pairPointers_[2] = {nullptr, nullptr};
    // The block of the effect grid being filled, one channel per bus, and the finished
    // output waiting to be handed out (it starts with one block of silence).
    std::vector<std::vector<int16_t>> grid_;
    uint32_t gridFill_ = 0;
    std::vector<int16_t> gridOutput_[2];
    uint32_t gridOutputCount_ = 0;
    uint32_t busFrames_ = 0;
    bool arpSwitch_ = false;
    bool arpRunning_ = false;
    int32_t arpMode_ = 0;
    int32_t arpSpeed_ = 7;
    int32_t arpStep_ = -1;
    int32_t arpDirection_ = 1;
    int32_t arpCountdown_ = 0;
    std::vector<int32_t> heldVelocity_;
    std::vector<int32_t> heldOrder_;
    size_t heldCount_ = 0;
    std::vector<ArpStep> arpSteps_;
    size_t arpStepCount_ = 0;
    float tempo_ = 120;
    velmar::pelk::CorvoSampleLibrary* library_ = nullptr;
    std::vector<uint8_t> chunk_;
    std::atomic<std::thread::id> renderThread_{};
    // A sample was requested since the render thread last settled the loads (offline).
    std::atomic<bool> samplesRequested_{false};
    // Note-ons of pads whose new sample is still on its way: velocity, or 0 for none.
    std::vector<int32_t> deferredVelocity_;
    PadSampleLoader loader_;
};

} // namespace velmar::sorvik::plugin::corvo
