// A sample player's engine behind the runtime's processor interface: owns the engine and
// the catalogue the engine resolves identifiers with, forwards every operation to the
// engine, tells the runtime after a block in which parameter changes were applied, and
// lists the program's samples that lie directly in the documents folder (the files a
// project must carry). The pad engine's and the drum machine's processors derive from it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "padengine/ExternalSampleFiles.h"
#include "plugin/Generator.h"

namespace velmar::sorvik::plugin {

template <class Engine, class Library> class PadProcessor : public velmar::pelk::Generator<float> {
public:
    // The engine (and with it the loader that reads the library) goes first.
    ~PadProcessor() override { engine_.reset(); }

    int numOutputs() override { return 2; }
    int numInputs() override { return 0; }
    void process2(velmar::pelk::ProcessDataStructure<float>& data) override {
        if (engine_->process(data) && listener_)
            listener_->parametersUpdated();
    }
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
    int getProgram() override { return engine_->getProgram(); }
    void setProgram(int) override {}
    int numPrograms() override { return engine_->numPrograms(); }
    void writeProgram(int) override {}
    void swapProgram(int, int) override {}
    std::string getProgramName(int) override { return {}; }
    void initializeEditBuffer() override {}
    std::string getProgramName() override { return {}; }
    void setProgramName(const std::string&) override {}
    float getStatus(int part) override { return engine_->getStatus(part); }
    velmar::pelk::SampleLibrary* getSampleLibrary() override { return library_.get(); }
    bool isThreadSafe() const override { return true; }

    bool existsExternalDependencies() const {
        std::vector<std::string> files;
        getListOfExternalFiles(&files);
        return !files.empty();
    }
    void getListOfExternalFiles(std::vector<std::string>* files) const {
        listExternalSampleFiles(*engine_, *library_, files);
    }

    Engine& engine() { return *engine_; }
    Library& library() { return *library_; }

protected:
    // Builds the catalogue from the instrument's folders, then hands it to the engine.
    PadProcessor(const std::string& name, std::unique_ptr<Engine> engine)
        : library_(std::make_unique<Library>()), engine_(std::move(engine)) {
        library_->import(name);
        engine_->setSampleLibrary(library_.get());
    }

private:
    std::unique_ptr<Library> library_;
    std::unique_ptr<Engine> engine_;
};

} // namespace velmar::sorvik::plugin
