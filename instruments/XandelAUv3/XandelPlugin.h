// The drum machine behind the runtime's processor interface: owns the engine and the
// factory sound catalogue the engine resolves identifiers with, tells the runtime after a
// block in which parameter changes were applied, and lists the program's samples that lie
// directly in the documents folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "XandelAUv3/Xandel.h"
#include "plugin/Generator.h"
#include "samples/XandelSampleLibrary.h"

namespace velmar::sorvik::plugin::xandel {

class XandelPlugin : public velmar::pelk::Generator<float> {
public:
    XandelPlugin(const std::string& name, const Xandel::EGTimeSettings& times, float seconds);
    ~XandelPlugin() override;

    int numOutputs() override { return 2; }
    int numInputs() override { return 0; }
    void process2(velmar::pelk::ProcessDataStructure<float>& data) override;
    int getType() const override { return 0; }
    int getSubType() const override { return 1; }
    int numParameters() override { return engine_->numberOfParameters(); }
    void setParameter(int index, float value) override { engine_->setParameterValueAsFloat(index, value); }
    float getParameter(int index) override { return engine_->getParameterValueAsFloat(index); }
    bool getParameterDescription(int index, velmar::pelk::ParameterDescription* d) override {
        return engine_->getParameterDescription(index, d);
    }
    std::string getParameterDisplay(int index) override { return engine_->getParameterDisplay(index); }
    void setTempo(float bpm) override { engine_->setTempo(bpm); }
    void setSampleRate(float rate) override { engine_->setSampleRate(rate); }
    void setMasterTune(float) override {}
    void resume() override { engine_->resume(); }
    void suspend() override { engine_->suspend(); }
    void getChunk(void** data, unsigned long& size) override { size = engine_->getChunk(data); }
    void setChunk(void* data, unsigned long size) override { engine_->setChunk(data, size); }
    void setIdParameter(int index, unsigned long long id) override { engine_->setIdParameter(index, id); }
    uint64_t getIdParameter(int index) override { return engine_->getIdParameter(index); }
    int getProgram() override { return 0; }
    void setProgram(int) override {}
    int numPrograms() override { return 0; }
    void writeProgram(int) override {}
    void swapProgram(int, int) override {}
    std::string getProgramName(int) override { return {}; }
    void initializeEditBuffer() override {}
    std::string getProgramName() override { return {}; }
    void setProgramName(const std::string&) override {}
    float getStatus(int part) override { return engine_->getStatus(part); }
    velmar::pelk::SampleLibrary* getSampleLibrary() override { return library_.get(); }
    bool isThreadSafe() const override { return true; }

    bool existsExternalDependencies() const;
    void getListOfExternalFiles(std::vector<std::string>* files) const;

    Xandel& engine() { return *engine_; }
    velmar::pelk::XandelSampleLibrary& library() { return *library_; }

private:
    std::unique_ptr<velmar::pelk::XandelSampleLibrary> library_;
    std::unique_ptr<Xandel> engine_;
};

} // namespace velmar::sorvik::plugin::xandel
