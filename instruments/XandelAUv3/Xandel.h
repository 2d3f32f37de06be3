// The drum machine's sound engine: ten pads, each a dry part and the ambient part after
// it, started together by notes 36 to 45. Exclusive groups choke other pads' parts, an
// arpeggiator steps over the held pads, pitch bend retunes every part, and the parts mix
// through a clipper, the compressor, the valve drive, the insert EQ and the master level.
// Every value lives in one program image, which is also the chunk. Samples are resolved
// and loaded off the render thread and handed to the parts once loaded.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "XandelAUv3/Compressor.h"
#include "XandelAUv3/MasterOut.h"
#include "XandelAUv3/XandelProgram.h"
#include "effects/InsertEQ.h"
#include "padengine/PadPartFields.h"
#include "padengine/PadSampleLoader.h"
#include "padengine/XandelPCMPart.h"
#include "pellux/effect/BastelFxVellox.h"
#include "plugin/ParameterDescription.h"
#include "plugin/ProcessDataStructure.h"
#include "samples/XandelSampleLibrary.h"

namespace velmar::sorvik::plugin::xandel {

class Xandel {
public:
    struct EGTimeSettings {
        int32_t attack = 2000, hold = 20000, decay = 20000, release = 20000; // ms
    };
    struct SequencerEvent {
        uint32_t time = 0;
        uint32_t kind = 0; // 0 parameter, 1 pad on, 2 pad off
        float value = 0;
        uint64_t identifier = 0;
        int32_t index = 0; // parameter index or pad
        int32_t velocity = 0;
    };

    static constexpr int kPartFields = 19;
    static constexpr int kMasterFields = 29;
    static constexpr int kFirstNote = 36;
    using enum corvo::PadPartField;
    enum MasterField {
        kCompressor = 0,
        kTubeGain = 6,
        kDriveLevel = 7,
        kEQ = 8,
        kMasterLevel = 22,
        kAmbientLevel,
        kArpSwitch,
        kArpMode,
        kArpSpeed,
        kBendRange,
        kPitchBend
    };

    Xandel(float sampleRate, float maxSampleSeconds, const EGTimeSettings& times, int partCount,
           int sendCount);
    ~Xandel();
    Xandel(const Xandel&) = delete;
    Xandel& operator=(const Xandel&) = delete;

    bool process(velmar::pelk::ProcessDataStructure<float>& data) noexcept;
    void setSampleRate(float rate);
    void setTempo(float bpm);
    void resume();
    void suspend() { resume(); }

    void setChunk(const void* data, size_t length);
    size_t getChunk(void** data);
    void setCurrentProgram(const Xandel_Program& program);
    const Xandel_Program& program() const noexcept { return image_; }

    int numberOfParameters() const noexcept { return kPartFields * parts_ + kMasterFields; }
    bool isIdParam(int index) const noexcept {
        return parts_ > 0 && index >= 0 && index < kPartFields * parts_ && index % kPartFields == 0;
    }
    void setParameterValueAsFloat(int index, float value);
    float getParameterValueAsFloat(int index) const;
    void setIdParameter(int index, uint64_t identifier);
    uint64_t getIdParameter(int index) const;
    void setParameterInternal(int index, float value, uint64_t identifier) noexcept;
    bool getParameterInternal(int index, float& value, uint64_t& identifier) const noexcept;
    bool getParameterDescription(int index, velmar::pelk::ParameterDescription* description) const;
    std::string getParameterDisplay(int index) const;

    // The runtime's program operations: programs live in its program database as chunks.
    int numPrograms() const noexcept { return 0; }
    int getProgram() const noexcept { return 0; }

    void setSampleLibrary(velmar::pelk::XandelSampleLibrary* library);
    float getStatus(int index) const;
    // Blocks until every requested sample is loaded (off the render thread).
    void waitForSamples() { loader_.waitUntilIdle(); }

    int partCount() const noexcept { return parts_; }
    PCMPart& part(int index) noexcept { return *partList_[size_t(index)]; }
    const Compressor& compressor() const noexcept { return compressor_; }
    const MasterOut& masterOut() const noexcept { return masterOut_; }
    bool arpRunning() const noexcept { return arpRunning_; }
    // The pads the arpeggiator started, in order, since the last call (tests).
    std::vector<int> takeArpLog();

private:
    using Range = corvo::PadRange;
    struct Trigger {
        uint32_t frame;
        int32_t pad;
        int32_t velocity;
    };

    void setUpBuffer_();
    void setUpPartSynth_();
    void initializeCurrentBuffer_();
    void prepareBuffer_(uint32_t frames);
    void settleMasterChain_();
    Range partRange_(int field) const noexcept;
    static Range masterRange_(int field) noexcept;
    void setCommonParameter(int field, int value) noexcept;
    void setPartParameter(int part, int field, int value) noexcept;
    void requestSample_(int part, uint64_t identifier) noexcept;
    int bendOffset_() const noexcept;
    void retuneParts_() noexcept;
    void stopArpeggiator_() noexcept;
    void forceStopAll_() noexcept;
    std::string getPartParameterDisplay(int part, int field) const;
    std::string getValveParameterDisplay(int field) const;
    std::string getCommonParameterDisplay(int field) const;
    static bool sortEventFunctor_(const SequencerEvent& a, const SequencerEvent& b) noexcept;
    void processBlock_(uint32_t frames) noexcept;
    void renderBlock_(uint32_t offset, uint32_t frames) noexcept;
    void renderParts_(uint32_t offset, uint32_t frames) noexcept;
    void processMasterChain_(float** out, uint32_t frames) noexcept;
    void runArpeggiator_(uint32_t frames) noexcept;
    int nextArpPad_() noexcept;
    void padOn_(int pad, int velocity) noexcept;
    void padOff_(int pad) noexcept;
    void holdPad_(int pad, int velocity) noexcept;
    void startPad_(int pad, int velocity) noexcept;
    void adoptSamples_() noexcept;
    void settleSamples_() noexcept;
    void waitForSamplesOffRenderThread_();
    Xandel_PartRecord& record_(int part) noexcept { return image_.parts[size_t(part)]; }
    const Xandel_PartRecord& record_(int part) const noexcept { return image_.parts[size_t(part)]; }

    int parts_ = 20;
    int sends_ = 1;
    int pads_ = 10;
    float maxSampleSeconds_ = 20.0f;
    float sampleRate_ = 44100.0f;
    Xandel_Program image_{};
    std::vector<SequencerEvent> events_;
    uint32_t capacity_ = 0;
    // Bus 0 (left, right), then each send bus; the outputs of each send bus.
    std::vector<std::vector<float>> buses_;
    std::vector<float*> renderPointers_;
    std::vector<std::vector<float>> outputs_;
    std::vector<std::unique_ptr<PCMPart>> partList_;
    // Held pads: velocity (0 = not held) and the order they were pressed in.
    std::vector<int32_t> heldVelocity_;
    std::vector<int32_t> heldOrder_;
    velmar::plugin::InsertEQ eq_;
    Compressor compressor_;
    velmar::pellux::effect::BastelFxVellox drive_;
    MasterOut masterOut_;
    bool arpOn_ = false;
    bool arpRunning_ = false;
    int32_t arpCurrent_ = -1;
    int32_t arpMode_ = 0;
    int32_t arpDirection_ = 1;
    int32_t arpSpeed_ = 7;
    uint32_t arpCountdown_ = 0;
    // Silent input the master chain has seen in a row, and whether it is cleared and idle.
    static constexpr uint32_t kSilentFrames = 22050;
    uint32_t silentFrames_ = 0;
    bool chainAsleep_ = false;
    std::vector<Trigger> triggers_;
    std::vector<int> arpLog_;
    size_t arpLogCount_ = 0;
    float tempo_ = 120.0f;
    // The arpeggiator's tempo: the last positive one.
    float arpTempo_ = 120.0f;
    EGTimeSettings times_;
    velmar::pelk::XandelSampleLibrary* library_ = nullptr;
    std::vector<uint8_t> chunk_;
    std::atomic<std::thread::id> renderThread_{};
    std::atomic<bool> samplesRequested_{false};
    bool offline_ = false; // the block being rendered is rendered offline
    // Note-ons of parts whose new sample is still on its way: velocity, or 0 for none.
    std::vector<int32_t> deferredVelocity_;
    corvo::BasicPadSampleLoader<corvo::XandelLoaderTraits> loader_;
};

} // namespace velmar::sorvik::plugin::xandel
