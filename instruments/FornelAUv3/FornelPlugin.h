#pragma once

// The processor the Fornel extension's runtime drives: the processor interface over the
// instrument. It keeps no chunk; its programs are the runtime's parameter sets.

#include <memory>

#include "Fornel.h"
#include "plugin/Generator.h"

namespace velmar::sorvik::plugin::fornel {

class FornelPlugin : public velmar::pelk::Generator<float> {
public:
    FornelPlugin();
    ~FornelPlugin() override;

    int numOutputs() override { return 2; }
    int numInputs() override { return 0; }
    // Applies the ring's parameter changes, hands the block's MIDI on, renders.
    void process2(velmar::pelk::ProcessDataStructure<float>& data) override;
    int getType() const override { return 0; }
    int numParameters() override { return Fornel::kParameterCount; }
    void setParameter(int index, float value) override { instrument_->SetFloatParameter(index, value); }
    float getParameter(int index) override { return instrument_->GetFloatParameter(index); }
    bool getParameterDescription(int index, velmar::pelk::ParameterDescription* description) override;
    std::string getParameterDisplay(int index) override { return instrument_->GetParameterDisplay(index); }
    void setTempo(float bpm) override { instrument_->SetTempo(bpm); }
    void setSampleRate(float) override {}
    void resume() override { instrument_->Resume(); }
    void suspend() override { instrument_->Suspend(); }
    void getChunk(void** data, unsigned long& size) override { instrument_->GetChunk(data, size); }
    void setChunk(void* data, unsigned long size) override { instrument_->SetChunk(data, size); }
    int getProgram() override { return 0; }
    void setProgram(int) override {}
    int numPrograms() override { return 0; }
    bool isThreadSafe() const override { return true; }

    Fornel& Instrument() noexcept { return *instrument_; }

private:
    std::unique_ptr<Fornel> instrument_;
};

} // namespace velmar::sorvik::plugin::fornel
