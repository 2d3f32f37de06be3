#pragma once

// The lane drum machines behind the runtime's processor interface: one embedded instrument,
// its drum-sample list and the event serializer that plays every parameter change, MIDI
// message and tempo change into the instrument at its frame. Chunk and program calls go
// straight to the instrument.

#include "plugin/CadrixSampleLibrary.h"
#include "plugin/Generator.h"
#include "plugin/synth/vstxsynth/Q53710DrumEventSerializerTmplt.h"
#include "synth/CentringGate.h"
#include "vst/AudioEffectX.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace velmar::sorvik::plugin::cadrix {

template <typename VstXSynth> class CadrixPlugin : public velmar::pelk::Generator<float> {
public:
    using Serializer = Q53710DrumEventSerializerTmplt<VstXSynth>;
    using ParameterChange = typename Serializer::ParameterChange;

    // Turns dispatched events into instrument calls.
    class Responder : public Serializer::IEventResponder {
    public:
        explicit Responder(VstXSynth* instrument) : instrument_(instrument) {}
        void onParameterChange(ParameterChange& change) override {
            instrument_->setParameter(change.index, change.value);
        }
        void onGlobalParameterChange(ParameterChange& change) override {
            instrument_->setGlobalParameter(change.index, change.value);
        }
        void onMidiEvent(velmar::pelk::MidiMessage& message) override {
            if (message.getSize() < 1)
                return;
            VstMidiEvent event;
            event.deltaFrames = int32_t(message.getTime());
            for (int i = 0; i < 3; ++i)
                event.midiData[i] = i < message.getSize() ? message.getData()[i] : 0;
            event.noteOffVelocity = 127;
            VstEvent* list[1] = {&event};
            VstEvents events;
            events.numEvents = 1;
            events.events = list;
            instrument_->processEvents(&events);
        }

    private:
        VstXSynth* instrument_;
    };

    CadrixPlugin(int variant, int laneCount, const std::string& folder, unsigned long framesPerLane)
        : responder_(&instrument_), serializer_(&instrument_, &responder_),
          instrument_(nullptr, variant, laneCount, folder, framesPerLane),
          library_(std::make_unique<velmar::pelk::CadrixSampleLibrary>()) {}
    ~CadrixPlugin() override { library_.reset(); }

    int numOutputs() override { return instrument_.getAeffect()->numOutputs; }
    int numInputs() override { return instrument_.getAeffect()->numInputs; }

    void process2(velmar::pelk::ProcessDataStructure<float>& data) override {
        if (data.midiInEvents)
            for (const velmar::pelk::MidiMessage& message : *data.midiInEvents)
                serializer_.queueMidiEvent(message);
        bool changed = false;
        if (data.parameterChanges) {
            ParameterChange change;
            while (data.parameterChanges->pop(change)) {
                serializer_.queueParameterChange(change);
                changed = true;
            }
        }
        if (changed && listener_)
            listener_->parametersUpdated();
        serializer_.process(data.inputs, data.outputs, int(data.frames));
        if (data.outputs && data.numOutputs >= 2 && data.outputs[0] && data.outputs[1]) {
            float* channels[2] = {data.outputs[0], data.outputs[1]};
            gate_.Process(channels, channels, int(data.frames));
        }
    }

    int getType() const override { return 0; }
    int getSubType() const override { return 1; }
    int numParameters() override { return instrument_.GetNumProgParamStatic(); }

    // Any thread; while rendering the change is queued like the ring's (a host that calls
    // this during rendering is logged, never stopped).
    void setParameter(int index, float value) override {
#ifndef NDEBUG
        if (audioCallbackRunning_)
            std::fprintf(stderr, "CadrixPlugin: setParameter(%d) while rendering\n", index);
#endif
        serializer_.queueParameterChange(ParameterChange{index, value, 0, 0});
    }
    float getParameter(int index) override {
        return instrument_.getParameter(index);
    }

    bool getParameterDescription(int index, velmar::pelk::ParameterDescription* description) override {
        typename VstXSynth::paramDesc d;
        const bool ok = instrument_.GetParameterDescription(index, d);
        if (!description)
            return ok;
        std::memset(description->name, 0, sizeof description->name);
        std::memcpy(description->name, d.name,
                    std::min(sizeof description->name - 1, strnlen(d.name, sizeof d.name)));
        float values[4] = {d.minimum, d.maximum, d.defaultValue, d.step};
        if (!ok) {
            values[0] = 0.0f;
            values[1] = 1.0f;
            values[2] = 0.5f;
            values[3] = 0.001f;
        }
        // The runtime's record carries the default in its value word and the step in its
        // last float.
        description->minimum = values[0];
        description->maximum = values[1];
        std::memcpy(&description->value, &values[2], sizeof(float));
        description->steps = values[3];
        return ok;
    }

    std::string getParameterDisplay(int index) override {
        return instrument_.GetParameterDisplay(index);
    }
    void setTempo(float bpm) override {
        serializer_.queueGlobalParameterChange(ParameterChange{0, bpm * 0.0033333334f, 0, 0});
    }
    void setSampleRate(float rate) override {
        instrument_.setSampleRate(rate);
    }
    void setMasterTune(float) override {}
    void resume() override {
        audioCallbackRunning_ = true;
        instrument_.resume();
        gate_.Reset();
    }
    void suspend() override {
        audioCallbackRunning_ = false;
        instrument_.suspend();
    }
    void getChunk(void** data, unsigned long& size) override {
        size = static_cast<unsigned long>(static_cast<long>(instrument_.getChunk(data, false)));
    }
    void setChunk(void* data, unsigned long size) override {
        // A size that does not fit the instrument's int32 is no chunk of either layout.
        instrument_.setChunk(data, size > 0x7FFFFFFFul ? -1 : int32_t(size), false);
    }
    // The 128 stored kits travel in the host state.
    bool savesChunkWithHostState() const override { return true; }
    void setIdParameter(int, unsigned long long) override {}
    uint64_t getIdParameter(int) override {
        return 0;
    }
    int getProgram() override {
        return instrument_.getProgram();
    }
    // Programs are selected through the chunk and the program operations.
    void setProgram(int program) override {
        std::fprintf(stderr, "CadrixPlugin: setProgram(%d) is not supported and was ignored\n", program);
    }
    int numPrograms() override {
        return instrument_.getAeffect()->numPrograms;
    }
    void writeProgram(int program) override {
        instrument_.writeProgram(program);
    }
    void swapProgram(int a, int b) override {
        instrument_.swapProgram(a, b);
    }
    std::string getProgramName(int program) override {
        return instrument_.getProgramName(program);
    }
    void initializeEditBuffer() override {
        instrument_.initializeEditBuffer();
    }
    std::string getProgramName() override {
        return instrument_.getProgramName();
    }
    void setProgramName(const std::string& name) override {
        instrument_.setProgramName(name);
    }
    float getStatus(int id) override {
        return instrument_.getStatus(id);
    }
    velmar::pelk::SampleLibrary* getSampleLibrary() override {
        return library_.get();
    }
    bool isThreadSafe() const override {
        return true;
    }

    // Renders through the serializer without taking in the runtime's block data.
    void processReplacing(float** inputs, float** outputs, int frames) {
        serializer_.process(inputs, outputs, frames);
    }
    void processMidiEvents(std::vector<velmar::pelk::MidiMessage>* messages) {
        if (messages)
            for (const velmar::pelk::MidiMessage& message : *messages)
                serializer_.queueMidiEvent(message);
    }
    void setGlobalParameter(int index, float value) {
        serializer_.queueGlobalParameterChange(ParameterChange{index, value, 0, 0});
    }
    std::string getPluginName() const {
        return "VstXSynth";
    }

    VstXSynth& instrument() noexcept {
        return instrument_;
    }
    velmar::pelk::CadrixSampleLibrary& library() noexcept {
        return *library_;
    }

private:
    Responder responder_;
    Serializer serializer_;
    bool audioCallbackRunning_ = false;
    VstXSynth instrument_;
    std::unique_ptr<velmar::pelk::CadrixSampleLibrary> library_;
    // The float output passes the synthesizers' centring gate: no offset, and exact zeros
    // once the sound has gone, whatever last steps a feedback effect keeps cycling through.
    velmar::sorvik::plugin::synth::CentringGate gate_;
};

} // namespace velmar::sorvik::plugin::cadrix
