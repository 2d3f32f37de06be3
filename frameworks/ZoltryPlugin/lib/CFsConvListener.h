#pragma once

// What the sample-rate converter asks of the engine it drives, in engine time: render 32
// samples, take a due MIDI message, and the rate, block and delay it settled on.

struct VstEvents;

namespace velmar::q9lib {

class CFsConvListener {
public:
    virtual ~CFsConvListener() = default;
    virtual void OnFsConvProcess(float** inputs, float** outputs, int frames) = 0;
    virtual void OnFsConvProcessReplacing(float** inputs, float** outputs, int frames) = 0;
    virtual int OnFsConvProcessEvents(VstEvents* events) = 0;
    virtual void OnFsConvSetSampleRate(float rate) = 0;
    virtual void OnFsConvSetBlockSize(int frames) = 0;
    // message = status << 24 | data1 << 16 | data2 << 8
    virtual void OnFsConvMidiEvent(unsigned message, int offset) = 0;
    virtual void OnFsConvBeginProcess(float** outputs) = 0;
    virtual void OnFsConvEndProcess() {}
    virtual void OnFsConvInitialDelayChanged(int delay) = 0;
};

} // namespace velmar::q9lib
