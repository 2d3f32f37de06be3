#pragma once

// Adapter that drives a VST-style instrument class (derived from AudioEffectX)
// through the runtime's processor interface. The instrument is held by value,
// built without a host; parameter changes of a block are applied at its start.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "plugin/Generator.h"
#include "plugin/MidiMessage.h"
#include "plugin/SampleLibrary.h"

namespace velmar::sr4 {

template <typename T> class CSR4Synth : public velmar::pelk::Generator<float> {
public:
    CSR4Synth() : instrument_(nullptr) {}

    // Members are destroyed in reverse order: the sample library first, then the instrument.
    ~CSR4Synth() override = default;

    int numOutputs() override { return instrument_.getAeffect()->numOutputs; }
    int numInputs() override { return instrument_.getAeffect()->numInputs; }

    void process2(velmar::pelk::ProcessDataStructure<float>& data) noexcept override {
        if (data.midiInEvents)
            processMidiEvents(data.midiInEvents);
        bool applied = false;
        if (data.parameterChanges) {
            velmar::pelk::ValueChange<float> change;
            while (data.parameterChanges->pop(change)) {
                setParameter(change.index, change.value);
                applied = true;
            }
        }
        if (applied && listener_)
            listener_->parametersUpdated();
        // Offline, an instrument that loads its samples off the render thread may wait for them.
        if constexpr (requires(T & t) { t.SettleOffline(); })
            if (data.renderingOffline)
                instrument_.SettleOffline();
        instrument_.processReplacing(data.inputs, data.outputs, static_cast<int32_t>(data.frames));
    }

    int getType() const override { return 0; }
    int getSubType() const override { return 0; }
    int numParameters() override { return instrument_.getAeffect()->numParams; }
    void setParameter(int index, float value) override { instrument_.setParameter(index, value); }
    float getParameter(int index) override { return instrument_.getParameter(index); }
    void prepareParameter(int index, float value) override {
        if constexpr (requires(T & t) { t.PrepareParameter(index, value); })
            instrument_.PrepareParameter(index, value);
    }

    bool getParameterDescription(int index, velmar::pelk::ParameterDescription* description) override {
        if (!description)
            return false;
        const auto* record = instrument_.GetParameterDescription(index);
        static_assert(sizeof(*record) == sizeof(velmar::pelk::ParameterDescription),
                      "the instrument's description record is 32 bytes");
        if (record)
            std::memcpy(static_cast<void*>(description), record, sizeof(velmar::pelk::ParameterDescription));
        else
            *description = velmar::pelk::ParameterDescription{};
        return true;
    }

    std::string getParameterDisplay(int index) override { return instrument_.GetParameterDisplay(index); }

    // The base's time information follows the tempo too, for engine code that reads it there.
    void setTempo(float bpm) override {
        instrument_.setTimeInfoTempo(bpm);
        instrument_.SetHostTempo(bpm);
    }

    void setSampleRate(float rate) override { instrument_.setSampleRate(rate); }
    void resume() override { instrument_.resume(); }
    void suspend() override { instrument_.suspend(); }

    void getChunk(void** data, unsigned long& size) override {
        void* chunk = nullptr;
        const int32_t length = instrument_.getChunk(&chunk, false);
        // A negative length is no chunk at all; it must not become a huge size.
        if (length < 0) {
            chunk = nullptr;
            size = 0;
        } else {
            size = static_cast<unsigned long>(length);
        }
        if (data)
            *data = chunk;
    }

    void setChunk(void* data, unsigned long size) override {
        if (size > static_cast<unsigned long>(std::numeric_limits<int32_t>::max()) || (!data && size > 0)) {
            std::fprintf(stderr, "CSR4Synth: refused a state chunk of %lu bytes\n", size);
            return;
        }
        instrument_.setChunk(data, static_cast<int32_t>(size), false);
    }

    // The program number kept by the VST base, whatever the instrument's own getProgram says.
    int getProgram() override { return instrument_.AudioEffect::getProgram(); }
    void setProgram(int program) override { instrument_.setProgram(program); }
    int numPrograms() override { return instrument_.getAeffect()->numPrograms; }
    void writeProgram(int index) override { instrument_.WriteProgram(0, index); }

    std::string getProgramName(int index) override {
        char name[kNameSize] = {};
        instrument_.GetProgramNameIndexed(0, index, name, false);
        name[kNameSize - 1] = '\0';
        return name;
    }

    void initializeEditBuffer() override { instrument_.InitializeEditBuffer(true, false, false); }

    std::string getProgramName() override {
        char name[kNameSize] = {};
        instrument_.GetProgramNameIndexed(currentBank_(), getProgram(), name, true);
        name[kNameSize - 1] = '\0';
        return name;
    }

    void setProgramName(const std::string& name) override { instrument_.SetProgramName(name.c_str()); }

    float getStatus(int which) override {
        if (which == 0)
            return instrument_.GetMg1LedStatus();
        if (which == 1)
            return instrument_.GetMg2LedStatus();
        return 0.0f;
    }

    velmar::pelk::SampleLibrary* getSampleLibrary() override { return sampleLibrary_.get(); }
    bool isThreadSafe() const override { return true; }

    // The two int arguments are not used.
    virtual void processReplacing(float** inputs, int, float** outputs, int, int frames) {
        instrument_.processReplacing(inputs, outputs, frames);
    }

    virtual void processMidiEvents(std::vector<velmar::pelk::MidiMessage>* events) {
        instrument_.processMidiEvents(events);
    }

    virtual std::string getEngineType() { return "sr4"; }

    // Given by the kernel's set-up, which then fills it.
    void setSampleLibrary(std::unique_ptr<velmar::pelk::SampleLibrary> library) {
        sampleLibrary_ = std::move(library);
    }

    T& getInstrument() noexcept { return instrument_; }

private:
    static constexpr int kNameSize = 128;

    // Instrument classes that keep banks report their current one; others have bank 0 only.
    int currentBank_() {
        if constexpr (requires(T & t) { t.GetCurrentBank(); })
            return static_cast<int>(instrument_.GetCurrentBank());
        else
            return 0;
    }

    T instrument_;
    std::unique_ptr<velmar::pelk::SampleLibrary> sampleLibrary_;
};

} // namespace velmar::sr4
