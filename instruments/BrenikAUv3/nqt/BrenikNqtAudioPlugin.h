// The engine's in-house audio plug-in interface: parameter groups, programs, banks, MIDI
// input and rendering, with a list of listeners told of every change. An engine object
// derives from it and replaces what it provides; the defaults below are the answers of a
// plug-in that provides nothing. The first argument of the parameter operations is the
// parameter group.
#pragma once

#include <vector>

#include "BrenikNqtAudioPluginListener.h"

class BrenikNqtAudioPlugin {
public:
    BrenikNqtAudioPlugin() = default;
    BrenikNqtAudioPlugin(const BrenikNqtAudioPlugin&) = delete;
    BrenikNqtAudioPlugin& operator=(const BrenikNqtAudioPlugin&) = delete;

    // Appends a listener (not owned; the same one may be added twice); true.
    bool AddListener(BrenikNqtAudioPluginListener* listener);
    // Removes the first occurrence; false when the listener is not in the list.
    bool RemoveListener(BrenikNqtAudioPluginListener* listener);

    virtual void Open() {}
    virtual void Close() {}

    virtual void SetParameterFloat(int, int, float, int) {}
    // Asks the listeners (the host shell) to automate the value.
    virtual void SetParameterAutoFloat(int group, int index, float value, int offset);
    // Tells the listeners that the value changed.
    virtual void PostSetParameterFloat(int group, int index, float value, int offset);
    virtual float GetParameterFloat(int, int) { return 0.0f; }
    virtual void SetParameterInt(int, int, int, int) {}
    virtual void SetParameterAutoInt(int group, int index, int value, int offset);
    virtual void PostSetParameterInt(int group, int index, int value, int offset);
    virtual int GetParameterInt(int, int) { return 0; }
    virtual void SetParameterPtr(int, int, void*, int) {}
    virtual void SetParameterAutoPtr(int group, int index, void* value, int offset);
    virtual void PostSetParameterPtr(int group, int index, void* value, int offset);
    virtual void* GetParameterPtr(int, int) { return nullptr; }
    // Sets a parameter from its text; false when the text is not understood.
    virtual bool StringToParameter(int, int, const char*, int) { return false; }
    // Value text, name and unit of a parameter, into a buffer of the given length.
    virtual void GetParameterText(int, int, char*, int) {}
    virtual void GetParameterName(int, int, char*, int) {}
    virtual void GetParameterLabel(int, int, char*, int) {}
    virtual bool CanParameterBeAutomated(int, int) { return false; }
    virtual void BeginParameterEdit(int, int) {}
    virtual void EndParameterEdit(int, int) {}
    virtual int GetNumParameters(int) { return 0; }
    virtual int GetNumParameterGroups() { return 1; }

    virtual int GetNumPrograms() { return 1; }
    virtual void SetProgramIndex(int, int) {}
    virtual void PostSetProgramIndex(int index);
    virtual int GetProgramIndex() { return 0; }
    virtual void SetProgramData(void*, int) {}
    virtual void PostSetProgramData(void* data, int size);
    // The current program as one block the plug-in keeps owning; the result is its size.
    virtual int GetProgramData(void**) { return 0; }
    virtual int GetProgramDataSize() { return 0; }
    virtual bool CopyProgram(int) { return false; }
    virtual void SetProgramName(const char*) {}
    virtual void PostSetProgramName(const char* name);
    virtual void GetProgramName(char*, int) {}
    virtual void GetProgramName(int, char*, int) {}
    virtual void GetProgramName(int, int, char*, int) {}

    virtual int GetNumBanks() { return 1; }
    virtual void SetBankIndex(int, int) {}
    virtual void PostSetBankIndex(int bank);
    virtual int GetBankIndex() { return 0; }
    virtual void SetBankData(void*, int) {}
    virtual void PostSetBankData(void* data, int size);
    virtual int GetBankData(void**) { return 0; }
    virtual int GetBankDataSize() { return 0; }

    // Accumulating and replacing render of channel pointers.
    virtual void Process(float**, float**, int) {}
    virtual void ProcessReplacing(float**, float**, int) {}
    virtual void ProcessDoubleReplacing(double**, double**, int) {}
    virtual void MidiIn(int, int, int, int) {}
    virtual void SysExIn(const unsigned char*, int) {}
    virtual void Idle();

    virtual int GetNumInputs() { return 1; }
    virtual int GetNumOutputs() { return 1; }
    virtual void SetSampleRate(float) {}
    virtual float GetSampleRate() { return 44100.0f; }
    virtual void SetBlockSize(int) {}
    virtual int GetNumMidiInputs() { return 1; }
    virtual void StartAudio() {}
    virtual void StopAudio() {}

    // Identity texts into a buffer of the given length; false when the plug-in has none.
    virtual bool GetEffectName(char*, int) { return false; }
    virtual bool GetVendorName(char*, int) { return false; }
    virtual bool GetProductName(char*, int) { return false; }
    virtual int GetVersion() { return 0; }

protected:
    // Only a derived engine object is destroyed, through its own type.
    virtual ~BrenikNqtAudioPlugin() = default;

    // Calls `notify` on every listener, the most recently added first.
    template <class Notify> void notifyListeners_(Notify notify) {
        for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) notify(**it);
    }

private:
    std::vector<BrenikNqtAudioPluginListener*> listeners_;
};
