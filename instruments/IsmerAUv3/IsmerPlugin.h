// The Ismer processor: the runtime's generator interface over the engine and its program
// store. Its 92 engine parameters are the four voices' 22 each (0..87) and the effect slot's
// type, switch, edit 1 and edit 2 (88..91); 92 and 93 are the kit's volume and expression
// (0..127), controller state outside the programs and the chunk. The engine renders in
// 16 bits at 44,100 Hz and its output leaves as floats through the centring gate, then
// the kit's gain.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "IsmerProgramDataProvider.h"
#include "iVORTANER.h"
#include "plugin/Generator.h"
#include "synth/CentringGate.h"

namespace velmar::sorvik::plugin::ismer {

class IsmerPlugin : public velmar::pelk::Generator<float> {
public:
    static constexpr int kFirstEffectParameter = 88;
    static constexpr int kEngineParameters = 92;
    static constexpr int kVolumeParameter = 92, kExpressionParameter = 93;
    static constexpr int kParameters = 94;

    IsmerPlugin();
    ~IsmerPlugin() override;

    int numOutputs() override { return 2; }
    int numInputs() override { return 0; }
    void process2(velmar::pelk::ProcessDataStructure<float>& data) override;
    int getType() const override { return 0; }
    int getSubType() const override { return 1; }
    int numParameters() override { return kParameters; }
    void setParameter(int index, float value) override;
    float getParameter(int index) override;
    bool getParameterDescription(int index, velmar::pelk::ParameterDescription* description) override;
    std::string getParameterDisplay(int index) override;
    void setTempo(float bpm) override { engine_->setTempo(bpm); }
    void setSampleRate(float rate) override { engine_->setSampleRate(rate); }
    void resume() override {
        engine_->resume();
        gate_.Reset();
    }
    void suspend() override { engine_->suspend(); }
    void getChunk(void** data, unsigned long& size) override;
    void setChunk(void* data, unsigned long size) override;
    // The stored programs and the globals travel in the host state.
    bool savesChunkWithHostState() const override { return true; }
    int getProgram() override { return engine_->getProgram(); }
    void setProgram(int program) override { engine_->setProgram(program); }
    int numPrograms() override { return engine_->numPrograms(); }
    void writeProgram(int program) override { engine_->writeProgram(program); }
    std::string getProgramName(int program) override { return engine_->getProgramName(program); }
    std::string getProgramName() override { return engine_->getProgramName(); }
    void setProgramName(const std::string& name) override { engine_->setProgramName(name); }
    bool isThreadSafe() const override { return true; }
    virtual void processEvents(std::vector<velmar::pelk::MidiMessage>* messages) { engine_->processEvents(messages); }
    virtual std::string typeText() const { return "analog drum"; }

    iVORTANER& engine() noexcept { return *engine_; }
    IsmerProgramDataProvider& store() noexcept { return *store_; }

private:
    // Voice and index of a voice parameter number (94 and above as 0).
    static std::pair<int, int> voiceIndex_(int number) noexcept;
    int steps_(int number);
    int stored_(int number);

    // Volume and expression scale the whole kit, so each kit keeps the balance of its
    // voices: the gain is (volume / 127)^2 x (expression / 127)^2, and each change glides
    // there over 64 frames, counted in frames across blocks. At 127 and 127 the output is
    // left untouched.
    struct KitVolume {
        static constexpr int kGlideFrames = 64;
        // Volume, then expression.
        std::array<int, 2> levels = {127, 127};
        float gain = 1.0f, target = 1.0f, step = 0.0f;
        int glideLeft = 0;

        void set(int which, int value) noexcept;
        void apply(float* left, float* right, int frames) noexcept;
    };
    static bool isKitLevel_(int number) noexcept {
        return number == kVolumeParameter || number == kExpressionParameter;
    }

    bool firstBlock_ = true;
    KitVolume volume_;
    std::unique_ptr<iVORTANER> engine_;
    std::unique_ptr<IsmerProgramDataProvider> store_;
    std::array<std::vector<int16_t>, 2> output_;
    // The float output passes the synthesizers' centring gate: no offset, and exact zeros
    // once the sound (and what the 16-bit effects keep cycling through) has gone.
    velmar::sorvik::plugin::synth::CentringGate gate_;
};

} // namespace velmar::sorvik::plugin::ismer
