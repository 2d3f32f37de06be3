// What the in-house audio plug-in tells the objects that listen to it: one operation per
// change, each given the plug-in that changed and the arguments of the change. Every
// default does nothing, so a listener overrides only what it follows.
#pragma once

class BrenikNqtAudioPlugin;

class BrenikNqtAudioPluginListener {
public:
    virtual ~BrenikNqtAudioPluginListener() = default;

    virtual void OnNqtAudioPluginParameterFloatChanged(BrenikNqtAudioPlugin*, int, int, float, int) {}
    virtual void OnNqtAudioPluginParameterIntChanged(BrenikNqtAudioPlugin*, int, int, int, int) {}
    virtual void OnNqtAudioPluginParameterPtrChanged(BrenikNqtAudioPlugin*, int, int, void*, int) {}
    virtual void OnNqtAudioPluginSetParameterAutoFloat(BrenikNqtAudioPlugin*, int, int, float, int) {}
    virtual void OnNqtAudioPluginSetParameterAutoInt(BrenikNqtAudioPlugin*, int, int, int, int) {}
    virtual void OnNqtAudioPluginSetParameterAutoPtr(BrenikNqtAudioPlugin*, int, int, void*, int) {}
    virtual void OnNqtAudioPluginProgramIndexChanged(BrenikNqtAudioPlugin*, int) {}
    virtual void OnNqtAudioPluginProgramDataChanged(BrenikNqtAudioPlugin*, void*, int) {}
    virtual void OnNqtAudioPluginProgramNameChanged(BrenikNqtAudioPlugin*, const char*) {}
    virtual void OnNqtAudioPluginBankIndexChanged(BrenikNqtAudioPlugin*, int) {}
    virtual void OnNqtAudioPluginBankDataChanged(BrenikNqtAudioPlugin*, void*, int) {}
    // Sent by the engine's MIDI input: status, data 1, data 2, delta frames and a flag.
    virtual void OnNqtAudioPluginMidiIn(BrenikNqtAudioPlugin*, int, int, int, int, bool) {}
    virtual void OnNqtAudioPluginIdle(BrenikNqtAudioPlugin*) {}
};
