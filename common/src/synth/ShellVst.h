#pragma once

// A VST-style instrument class with every operation the runtime's adapters call on the
// instrument they wrap, and no sound: the class of an instrument whose engine this suite
// does not have, so that its runtime row, adapter and activity flag exist and work. It
// keeps the flat parameter values, one program (the edit buffer and its stored copy),
// the host tempo and the keys held; it renders silence.
//
// Each instrument class `Derived` has its own `Derived::DspActivity`: false at start, set
// on the main queue by the kernel's hook once the engine is made; until then MIDI is ignored.

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "plugin/MidiMessage.h"
#include "synth/FamilyVst.h"
#include "vst/AudioEffectX.h"

namespace velmar::sorvik::plugin::synth {

template <class Derived, int Params> class ShellVst : public AudioEffectX {
public:
    static constexpr int kNumParams = Params;
    static constexpr int kNumPrograms = 1;
    static constexpr int kNameLength = 16; // a program name's characters at most

    static inline std::atomic<bool> DspActivity{false};

    explicit ShellVst(audioMasterCallback callback) : AudioEffectX(callback, kNumPrograms, Params) {
        setNumInputs(0);
        setNumOutputs(2);
        isSynth();
        canProcessReplacing();
        InitializeEditBuffer(true, false, false);
        std::memcpy(storedName_, editName_, sizeof storedName_);
    }

    // Parameters: normalised values kept as they come (clamped to 0..1); an index outside
    // the flat table, or a value that is not a number, changes nothing.
    void setParameter(int32_t index, float value) override {
        if (index >= 0 && index < Params && !std::isnan(value))
            values_[size_t(index)] = std::clamp(value, 0.0f, 1.0f);
    }
    float getParameter(int32_t index) override {
        return index >= 0 && index < Params ? values_[size_t(index)] : 0.0f;
    }
    // No parameter is described: every index gives the "reserved" record.
    const PARAM_INFO* GetParameterDescription(int) const noexcept { return &reserved_; }
    std::string GetParameterDisplay(int) const { return "---"; }

    void SetHostTempo(float bpm) noexcept {
        if (!std::isnan(bpm))
            hostTempo_ = std::clamp(bpm, 20.0f, 400.0f);
    }
    float HostTempo() const noexcept { return hostTempo_; }
    void setSampleRate(float rate) override { AudioEffect::setSampleRate(rate >= 8000.0f ? rate : 8000.0f); }
    void resume() override {}
    // Stops all sound: no key stays held.
    void suspend() override { held_.fill(false); }

    // There is no bank data to keep: the chunk is empty and a given one is ignored.
    int32_t getChunk(void** data, bool = false) override {
        if (data)
            *data = nullptr;
        return 0;
    }
    int32_t setChunk(void*, int32_t, bool = false) override { return 0; }

    // Programs: bank 0 holds the one program.
    bool WriteProgram(int bank, int program) noexcept {
        if (bank != 0 || program != 0)
            return false;
        std::memcpy(storedName_, editName_, sizeof storedName_);
        return true;
    }
    bool GetProgramNameIndexed(int bank, int program, char* text, bool useEditBuffer) const noexcept {
        if (!text)
            return false;
        text[0] = '\0';
        if (bank != 0 || program != 0)
            return false;
        std::memcpy(text, useEditBuffer ? editName_ : storedName_, sizeof editName_);
        return true;
    }
    void InitializeEditBuffer(bool, bool, bool) noexcept {
        values_.fill(0.0f);
        SetProgramName("Init Program");
    }
    void SetProgramName(const char* name) noexcept {
        std::memset(editName_, 0, sizeof editName_);
        // At most kNameLength characters; longer names are cut.
        if (name)
            std::memcpy(editName_, name, std::min(std::strlen(name), size_t(kNameLength)));
    }
    float GetMg1LedStatus() const noexcept { return 0.0f; }
    float GetMg2LedStatus() const noexcept { return 0.0f; }

    void processReplacing(float**, float** outputs, int32_t frames) override {
        if (!outputs || frames <= 0)
            return;
        for (int c = 0; c < cEffect.numOutputs; ++c)
            if (outputs[c])
                std::fill(outputs[c], outputs[c] + frames, 0.0f);
    }

    // Note-ons and note-offs hold and release keys; a controller 120 or 123 releases them all.
    void processMidiEvents(std::vector<velmar::pelk::MidiMessage>* messages) noexcept {
        if (!messages || !DspActivity.load(std::memory_order_acquire))
            return;
        for (const velmar::pelk::MidiMessage& message : *messages) {
            if (message.getSize() < 3)
                continue;
            const uint8_t* bytes = message.getData();
            const int status = bytes[0] & 0xF0;
            const int key = bytes[1] & 0x7F;
            if (status == 0x90)
                held_[size_t(key)] = bytes[2] != 0;
            else if (status == 0x80)
                held_[size_t(key)] = false;
            else if (status == 0xB0 && (key == 120 || key == 123))
                held_.fill(false);
        }
    }
    int NotesDown() const noexcept { return int(std::count(held_.begin(), held_.end(), true)); }

private:
    static constexpr PARAM_INFO reserved_{{'r', 'e', 's', 'e', 'r', 'v', 'e', 'd'}, 0.0f, 1.0f, 0.0f, 0.0f};

    std::array<float, size_t(Params)> values_{};
    std::array<bool, 128> held_{};
    char editName_[kNameLength + 1] = {};
    char storedName_[kNameLength + 1] = {};
    float hostTempo_ = 120.0f;
};

} // namespace velmar::sorvik::plugin::synth
