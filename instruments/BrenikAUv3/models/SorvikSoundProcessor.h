#pragma once

// A sound processor the instrument's wrapper drives block by block: float parameters by
// index, their display texts, events, replacing processing and a generic query entry.

#include <cstdint>
#include <string>

namespace velmar::pelk {

class SorvikSoundProcessor {
public:
    static constexpr uint32_t kFloatType = 0x66333223; // 'f32#'
    static constexpr uint32_t kMidiEvent = 0x6D696469; // 'midi'

    virtual ~SorvikSoundProcessor() = default;
    virtual bool IsSampleRateSupported(float rate) { return rate == 44100.0f; }
    virtual int ReservedQueryA() { return 0; }
    virtual int ReservedQueryB() { return 2; }
    virtual void Resume() {}
    virtual void Suspend() {}
    virtual int GetParameterCount() { return 0; }
    virtual std::string GetParameterName(int) { return "Parameter"; }
    virtual uint32_t GetParameterType(int) { return kFloatType; }
    virtual int GetParameterSize(int index) { return GetParameterType(index) == kFloatType ? 4 : 0; }
    virtual std::string GetParameterDisplay(int) { return {}; }
    // Stores GetFloatParameter at out when the type is 'f32#'.
    virtual void GetParameterValue(int index, void* out);
    // Passes the float at in to SetFloatParameter when the type is 'f32#'.
    virtual void SetParameterValue(int index, const void* in, int sampleOffset);
    virtual int ReservedQueryC() { return 0; }
    virtual float GetFloatParameter(int) { return 0.0f; }
    virtual void SetFloatParameter(int, float, int) {}
    // Only 'midi' events of two or three bytes reach MidiEvent.
    virtual void SendEvent(uint32_t kind, const uint8_t* data, int length, int sampleOffset);
    virtual void MidiEvent(uint8_t, uint8_t, uint8_t, int) {}
    virtual void ProcessReplacing(float** inputs, float** outputs, int frames) = 0;
    virtual void IOControl(void* request, void* result) = 0;
};

} // namespace velmar::pelk
