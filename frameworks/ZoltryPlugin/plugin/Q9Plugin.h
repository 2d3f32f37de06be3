/*
 * Presents Q9PluginProcessor to the runtime as a generator with two outputs, no inputs and 23
 * parameters. The sample rate counts only at construction, where it is passed on to the processor;
 * the later setSampleRate does nothing. Chunks and programs are not offered through this
 * interface, and sounds are chosen through parameter 0 or the ZoltryHost facade.
 */
#pragma once

// Entry point of the workstation framework: the processor a hosting extension creates
// with its sample rate and drives through the runtime's processor interface.

#include <memory>

#include "plugin/Generator.h"
#include "plugin/Q9PluginProcessor.h"

namespace velmar::q9plugin {

class ZoltryHost;

class Q9Plugin : public pelk::Generator<float> {
public:
    explicit Q9Plugin(float sampleRate);
    ~Q9Plugin() override;

    int numOutputs() override { return 2; }
    int numInputs() override { return 0; }
    void process2(pelk::ProcessDataStructure<float>& data) override;
    int getType() const override { return 0; }
    int numParameters() override { return Q9PluginProcessor::kNumParameters; }
    void setParameter(int index, float value) override;
    float getParameter(int index) override;
    bool getParameterDescription(int index, pelk::ParameterDescription* description) override;
    std::string getParameterDisplay(int index) override;
    void setTempo(float bpm) override;
    void setSampleRate(float) override {}
    void resume() override;
    void suspend() override;
    void getChunk(void**, unsigned long&) override {}
    void setChunk(void*, unsigned long) override {}
    int getProgram() override { return 0; }
    void setProgram(int) override {}
    int numPrograms() override { return 0; }

    ZoltryHost* getZoltryHost() const noexcept;
    // The pointer stays owned by this object and is valid only as long as it lives.
    Q9PluginProcessor* getProcessor() const noexcept { return m_pProcessor.get(); }

private:
    std::unique_ptr<Q9PluginProcessor> m_pProcessor;
};

} // namespace velmar::q9plugin
