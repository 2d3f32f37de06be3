#pragma once

// What an engine host object asks of the plug-in object that owns it: automation,
// identity, tempo and the output channels.

#include <cstdint>

class CQHSHostOwner {
public:
    virtual ~CQHSHostOwner() = default;
    virtual void QHSHostOwnerSetParameterAutomated(int index, float value, int offset) = 0;
    virtual bool QHSHostOwnerBeginEdit(int index) = 0;
    virtual bool QHSHostOwnerEndEdit(int index) = 0;
    virtual int32_t GetFourCharPluginId() { return 0; }
    virtual int32_t GetFxId() { return 0; }
    virtual int32_t GetVersion() { return 0; }
    virtual bool IsFxIdValid(int32_t) { return false; }
    virtual float GetTempo() { return 120.0f; }
    virtual void EnableOutputChannel(unsigned, bool) {}
    virtual bool IsChannelEnabled(unsigned) { return true; }
    virtual void SetNumProcessedChannels(unsigned) {}
    virtual void PostSetProgramIndex(int) {}
};
