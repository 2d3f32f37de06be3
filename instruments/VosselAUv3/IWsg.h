#pragma once

// The wave sound generator's interface: reference counting and interface lookup, then the
// operations that set up, play and shape its channels. Every operation answers a result
// code (RvqInterface.h). Objects come from rvq::CreateInstance and go with their last
// Release.

#include <cstdint>

#include "RvqInterface.h"

namespace rvq {

class IComponent {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    // Id 0 answers the generator itself (without a reference); others RVQ_E_NO_INTERFACE.
    virtual RESULT QueryInterface(uint32_t id, void** out) = 0;

protected:
    ~IComponent() = default;
};

class IWsg : public IComponent {
public:
    virtual RESULT Initialize(uint32_t samplesPerSec, uint32_t channels) = 0;
    virtual RESULT GetSamplesPerSec(uint32_t* out) = 0;
    virtual RESULT GetNumChannels(uint32_t* out) = 0;
    virtual RESULT SetMasterVolume(float volume) = 0;
    virtual RESULT SetOversamplingRatio(uint32_t ratio) = 0;
    virtual RESULT GetOversamplingRatio(uint32_t* out) = 0;
    virtual RESULT NoteOn(uint32_t channel, uint32_t key, float velocity, float gateSeconds) = 0;
    virtual RESULT NoteOff(uint32_t channel, uint32_t key) = 0;
    virtual RESULT SoundOff(uint32_t channel) = 0;
    virtual RESULT SoundOffAll() = 0;
    virtual RESULT GetVacancyChannel(uint32_t* out) = 0;
    virtual RESULT GetPlayingChannel(uint32_t key, uint32_t* out) = 0;
    // Clears `frames` samples of `out`, then renders into it.
    virtual RESULT Process(uint32_t frames, float* out) = 0;
    // Adds `frames` mono samples to `out`.
    virtual RESULT Render(uint32_t frames, float* out) = 0;
    virtual RESULT SetWaveForm(uint32_t channel, const uint8_t* wave32) = 0;
    virtual RESULT GetWaveForm(uint32_t channel, uint8_t* wave32) = 0;
    virtual RESULT SetVolumeADSR(uint32_t channel, float attack, float decay, float sustain,
                                 float release) = 0;
    virtual RESULT GetVolumeADSR(uint32_t channel, float* attack, float* decay, float* sustain,
                                 float* release) = 0;
    virtual RESULT SetPitchADSR(uint32_t channel, float startLevel, float attackTime, float attackLevel,
                                float decayTime, float sustainLevel, float releaseTime,
                                float releaseLevel) = 0;
    virtual RESULT GetPitchADSR(uint32_t channel, float* startLevel, float* attackTime, float* attackLevel,
                                float* decayTime, float* sustainLevel, float* releaseTime,
                                float* releaseLevel) = 0;
    virtual RESULT SetDetuneLevel(uint32_t channel, uint32_t level) = 0;
    virtual RESULT GetDetuneLevel(uint32_t channel, uint32_t* out) = 0;
    virtual RESULT SetPitchBend(uint32_t channel, float cents) = 0;
    virtual RESULT GetPitchBend(uint32_t channel, float* out) = 0;
    virtual RESULT SetNoiseMode(uint32_t channel, bool on) = 0;
    virtual RESULT GetNoiseMode(uint32_t channel, bool* out) = 0;
    virtual RESULT SetDelay(uint32_t channel, float time, float level, uint32_t count) = 0;
    virtual RESULT GetDelay(uint32_t channel, float* time, float* level, uint32_t* count) = 0;
    virtual RESULT SetPitchLFO(uint32_t channel, uint32_t waveform, float period, float depth, float delay,
                               uint32_t polarity) = 0;
    virtual RESULT GetPitchLFO(uint32_t channel, uint32_t* waveform, float* period, float* depth,
                               float* delay, uint32_t* polarity) = 0;
    virtual RESULT SetVolumeLFO(uint32_t channel, uint32_t waveform, float period, float depth, float delay,
                                uint32_t polarity) = 0;
    virtual RESULT GetVolumeLFO(uint32_t channel, uint32_t* waveform, float* period, float* depth,
                                float* delay, uint32_t* polarity) = 0;
    virtual RESULT SetPortamento(uint32_t channel, float seconds) = 0;
    virtual RESULT GetPortamento(uint32_t channel, float* out) = 0;
    virtual RESULT SetReverb(uint32_t channel, float time, float level) = 0;
    virtual RESULT GetReverb(uint32_t channel, float* time, float* level) = 0;
    virtual ~IWsg() = default;
};

// Allocates a generator from the host allocator with a reference count of 1.
RESULT CreateInstance(IWsg** out);

// The reference count and interface lookup of a component, forwarded to its outer object
// when it is aggregated. The last Release destroys it and returns its memory to the host.
template <class Interface> class CComponent : public Interface {
public:
    uint32_t AddRef() override { return outer_ != nullptr ? outer_->AddRef() : ++references_; }

    uint32_t Release() override {
        if (outer_ != nullptr)
            return outer_->Release();
        const uint32_t left = --references_;
        if (left == 0) {
            this->~CComponent();
            Memory().Free(this, "Release");
        }
        return left;
    }

    RESULT QueryInterface(uint32_t id, void** out) override {
        if (outer_ != nullptr)
            return outer_->QueryInterface(id, out);
        if (out == nullptr)
            return RVQ_E_NO_INTERFACE;
        *out = id == 0 ? static_cast<Interface*>(this) : nullptr;
        return id == 0 ? RVQ_OK : RVQ_E_NO_INTERFACE;
    }

protected:
    ~CComponent() override {
        if (outer_ != nullptr)
            outer_->Release();
    }

    IComponent* outer_ = nullptr;
    uint32_t references_ = 1;
};

} // namespace rvq
