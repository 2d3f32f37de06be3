// The sample player's processor: the six-pad engine, the catalogue that resolves sample
// identifiers, the lo-fi chain and the insert-effect slot on the 16-bit effect send bus,
// behind the runtime's processor interface. Notes and parameter changes become timed
// events applied at their frame; the send bus passes the lo-fi chain and the effect slot
// and is mixed back into the dry bus under a smoothed output gain. Its whole state is its
// 114 parameters and the six pads' sample identifiers.
#pragma once

#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TolvarAUv3/Chorus.h"
#include "TolvarAUv3/Compressor.h"
#include "TolvarAUv3/Decimator.h"
#include "TolvarAUv3/EffectorBase.h"
#include "TolvarAUv3/Isolator.h"
#include "TolvarAUv3/ParametricEQ.h"
#include "TolvarAUv3/Tolvar.h"
#include "effects/CadrixMultiEffector.h"
#include "plugin/Generator.h"
#include "samples/CorvoSampleLibrary.h"
#include "synth/CentringGate.h"

namespace velmar::sorvik::plugin::tolvar {

// Made whole by aggregate initialisation; no default values, so the block's array of them is
// left unwritten when made (TolvarPlugin::events_).
struct TolvarEvent {
    enum Type : int32_t { NoteOn = -1, NoteOff = -2, AllSoundOff = -3 };
    int32_t frame;
    int32_t type; // 0..113 a parameter index, or a Type
    float value;
    uint64_t payload;
};

class TolvarPlugin : public velmar::pelk::Generator<float> {
public:
    enum Parameter : int {
        kEffectType = 108,
        kEffectEdit1,
        kEffectEdit2,
        kLofiType,
        kFxRouting,
        kOutputLevel,
        kNumParameters
    };
    static constexpr uint32_t kWorkFrames = 2048;
    // Events one block can bring: far more than the runtime's queues deliver in a block.
    static constexpr size_t kEventCapacity = 8192;

    // The processor renders silence until this is set (on the main queue, by the creation
    // hook).
    static std::atomic<bool> DspActivity;

    explicit TolvarPlugin(const std::string& name);
    ~TolvarPlugin() override;

    int numOutputs() override { return 2; }
    int numInputs() override { return 0; }
    void process2(velmar::pelk::ProcessDataStructure<float>& data) override;
    int getType() const override { return 0; }
    int getSubType() const override { return 1; }
    int numParameters() override { return kNumParameters; }
    void setParameter(int index, float value) override;
    float getParameter(int index) override;
    void prepareParameter(int index, float value) override;
    bool getParameterDescription(int index, velmar::pelk::ParameterDescription* description) override;
    std::string getParameterDisplay(int index) override;
    void setTempo(float bpm) override;
    void setSampleRate(float rate) override { engine_->setSampleRate(rate); }
    void setMasterTune(float) override {}
    void resume() override;
    void suspend() override {}
    void getChunk(void** data, unsigned long& size) override {
        *data = nullptr;
        size = 0;
    }
    void setChunk(void*, unsigned long) override {}
    void setIdParameter(int index, unsigned long long identifier) override;
    uint64_t getIdParameter(int index) override;
    int getProgram() override { return 0; }
    void setProgram(int) override {}
    int numPrograms() override { return 0; }
    std::string getProgramName(int) override { return "no program"; }
    std::string getProgramName() override { return "no current program"; }
    float getStatus(int index) override;
    velmar::pelk::SampleLibrary* getSampleLibrary() override { return library_.get(); }

    // The target output gain for a normalised OutputLevel (clamped to the table's ends).
    static float outputGain(float value) noexcept;
    void setLofiType(float value) noexcept;
    void initializeEffect() noexcept;
    void decodeEvent(int frame) noexcept;

    velmar::tarnvex::Tolvar& engine() noexcept { return *engine_; }
    bool lofiOn() const noexcept { return lofiOn_; }
    bool effectOn() const noexcept { return effectOn_; }
    int lofiType() const noexcept { return lofiType_; }
    // The unit in a chain slot (0..2).
    const velmar::tarnvex::EffectorBase* lofiUnit(int slot) const noexcept {
        return lofiChain_[size_t(slot)];
    }
    float gain() const noexcept { return gain_; }
    float targetGain() const noexcept { return targetGain_; }

private:
    void pushEvent_(const TolvarEvent& event) noexcept;
    void setEffectSlot_(int index, float value) noexcept;
    void render_(float* const* outputs, uint32_t from, uint32_t frames) noexcept;
    bool onRenderThread_() const noexcept;

    std::unique_ptr<velmar::tarnvex::Tolvar> engine_;
    std::unique_ptr<velmar::pelk::CorvoSampleLibrary> library_;
    std::array<float, kNumParameters> values_{};
    // Parameters set at least once: the first value always applies, even one equal to the
    // 0 stored at construction (a Level of 0 must silence the pad).
    std::bitset<kNumParameters> applied_;
    std::array<uint64_t, velmar::tarnvex::pad::kPads> waveIds_{};
    // kEventCapacity events, the first eventCount_ of them the block's: only those are read,
    // so the array is not written when made, and the pages no block reaches stay out of memory.
    std::unique_ptr<TolvarEvent[]> events_;
    size_t eventCount_ = 0;
    size_t nextEvent_ = 0;
    int lofiType_ = 0;
    bool lofiOn_ = false;
    // Every chain slot holds one unit of each kind, built once: a type change returns the
    // chosen units to their construction state, presets them and points the chain at them,
    // so it never allocates on the render thread (the chorus clears its delay memory in
    // place). Only a slot that some type's chain gives a chorus has one (its delay memory is
    // 128 kB).
    struct LofiSlot {
        velmar::tarnvex::NoEffect none{44100.0f};
        std::unique_ptr<velmar::tarnvex::Chorus> chorus;
        velmar::tarnvex::Decimator decimator{44100.0f};
        velmar::tarnvex::Isolator isolator{44100.0f};
        velmar::tarnvex::Compressor compressor{44100.0f};
        velmar::tarnvex::ParametricEQ equalizer{44100.0f};
    };
    std::array<LofiSlot, 3> lofiSlots_;
    std::array<velmar::tarnvex::EffectorBase*, 3> lofiChain_{};
    std::unique_ptr<cadrix::effects::CadrixMultiEffector> effect_;
    std::vector<int16_t> work_;
    bool effectOn_ = false;
    bool offline_ = false;
    float gain_ = 0.0f;
    float targetGain_ = 1.0f;
    // The last stage: no offset, and exact zeros once the sound and the effects' last
    // quantisation steps have died away.
    velmar::sorvik::plugin::synth::CentringGate outputGate_;
    std::atomic<std::thread::id> renderThread_{};
};

// The creation hook's processor: schedules DspActivity on the main queue and builds the
// processor with the instrument name "Tolvar".
std::unique_ptr<velmar::pelk::Generator<float>> createTolvarProcessor();

} // namespace velmar::sorvik::plugin::tolvar
