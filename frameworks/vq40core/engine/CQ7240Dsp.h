// Abstract DSP base of the patchable synthesizer engine: the host-facing operations
// every engine of this family offers, in their fixed order.
#pragma once

#include <cstdint>

class CQ7240Dsp {
public:
    virtual ~CQ7240Dsp() = default;

    virtual void SetParameter(int id, int value) = 0;
    virtual void SetGlobalParameter(int id, float value) = 0;
    virtual void SetExtModType(int, int) {}
    virtual void SetExtModValue(int index, float value, long time) = 0;
    virtual void NoteOn(long time, int note, int velocity) = 0;
    virtual void NoteOff(long time, int note, int velocity) = 0;
    virtual void AllNoteOff(long time) = 0;
    virtual void AllSoundOff(long time) = 0;
    virtual void ResetAllControllers() = 0;
    virtual void Resume() = 0;
    virtual void Suspend() = 0;
    virtual void SetFs(float sampleRate) = 0;
    virtual void SetMgSync(int on) = 0;
    virtual void SetMgPhaseCoef(float increment) = 0;
    virtual uint32_t GetVersion() = 0;
    virtual void SetMuteFlag(int on) = 0;
    virtual uint8_t IsActive() = 0;
};
