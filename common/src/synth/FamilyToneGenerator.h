#pragma once

// What the family instrument class asks of its tone generator, so that one class serves
// every instrument of the family. FamilyToneGeneratorAdapter wraps a concrete tone
// generator, which needs no base class of its own.

#include <cstdint>
#include <utility>

namespace velmar::sorvik::plugin::synth {

class FamilyToneGenerator {
public:
    virtual ~FamilyToneGenerator() = default;

    virtual void SetProgParameter(int index, float value, bool useDefault) noexcept = 0;
    virtual void SetGlobalParameter(int index, float value, bool useDefault) noexcept = 0;
    virtual bool SetUserScale(int scale, int key, int cents) noexcept = 0;
    virtual bool SetChordMemory(const char* memory) noexcept = 0;
    virtual bool GetChordMemory(char* memory) const noexcept = 0;
    virtual void MidiEvents(uint8_t status, uint8_t data1, uint8_t data2, int offset) noexcept = 0;
    virtual void AllSoundOff() noexcept = 0;
    virtual void ResetAllControllers() noexcept = 0;
    virtual void Resume() noexcept = 0;
    virtual void Suspend() noexcept = 0;
    virtual void SetOutputMute(bool mute) noexcept = 0;
    // Builds tables: not on the render thread.
    virtual void SetSampleRate(float rate) = 0;
    virtual void SetTempo(float bpm) noexcept = 0;
    // The dry voice sum, then master gain and output stage after the effects.
    virtual void ProcessReplacing(float** inputs, float** outputs, int frames) noexcept = 0;
    virtual void PostProcessReplacing(float** inputs, float** outputs, int frames) noexcept = 0;
    virtual float GetMg1LedStatus() const noexcept = 0;
    virtual float GetMg2LedStatus() const noexcept = 0;
    // The multisound sources the PCM rows count; 0 for a tone generator without PCM.
    virtual int GetMultiSoundCount() const noexcept = 0;
};

template <class TG> class FamilyToneGeneratorAdapter final : public FamilyToneGenerator {
public:
    template <class... Args>
    explicit FamilyToneGeneratorAdapter(Args&&... args) : tg_(std::forward<Args>(args)...) {}

    TG& Get() noexcept { return tg_; }
    const TG& Get() const noexcept { return tg_; }

    void SetProgParameter(int index, float value, bool useDefault) noexcept override {
        tg_.SetProgParameter(index, value, useDefault);
    }
    void SetGlobalParameter(int index, float value, bool useDefault) noexcept override {
        tg_.SetGlobalParameter(index, value, useDefault);
    }
    bool SetUserScale(int scale, int key, int cents) noexcept override {
        return tg_.SetUserScale(scale, key, cents);
    }
    bool SetChordMemory(const char* memory) noexcept override { return tg_.SetChordMemory(memory); }
    bool GetChordMemory(char* memory) const noexcept override { return tg_.GetChordMemory(memory); }
    void MidiEvents(uint8_t status, uint8_t data1, uint8_t data2, int offset) noexcept override {
        tg_.MidiEvents(status, data1, data2, offset);
    }
    void AllSoundOff() noexcept override { tg_.AllSoundOff(); }
    void ResetAllControllers() noexcept override { tg_.ResetAllControllers(); }
    void Resume() noexcept override { tg_.Resume(); }
    void Suspend() noexcept override { tg_.Suspend(); }
    void SetOutputMute(bool mute) noexcept override { tg_.SetOutputMute(mute); }
    void SetSampleRate(float rate) override { tg_.SetSampleRate(rate); }
    void SetTempo(float bpm) noexcept override { tg_.SetTempo(bpm); }
    // float** converts to the const-pointer forms some tone generators take.
    void ProcessReplacing(float** inputs, float** outputs, int frames) noexcept override {
        tg_.ProcessReplacing(inputs, outputs, frames);
    }
    void PostProcessReplacing(float** inputs, float** outputs, int frames) noexcept override {
        tg_.PostProcessReplacing(inputs, outputs, frames);
    }
    float GetMg1LedStatus() const noexcept override { return tg_.GetMg1LedStatus(); }
    float GetMg2LedStatus() const noexcept override { return tg_.GetMg2LedStatus(); }
    int GetMultiSoundCount() const noexcept override {
        if constexpr (requires(const TG& tg) { tg.GetMultiSoundCount(); })
            return tg_.GetMultiSoundCount();
        else
            return 0;
    }

private:
    TG tg_;
};

} // namespace velmar::sorvik::plugin::synth
