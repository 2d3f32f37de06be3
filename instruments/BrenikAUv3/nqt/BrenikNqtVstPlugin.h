// Exposes an in-house audio plug-in through the VST operations: each VST call is handed
// to the plug-in, and the shell listens to the plug-in to follow its program changes.
#pragma once

#include "BrenikNqtAudioPlugin.h"
#include "BrenikNqtAudioPluginListener.h"
#include "vst/AudioEffectX.h"

class BrenikNqtVstPlugin : public AudioEffectX, public BrenikNqtAudioPluginListener {
public:
    // The plug-in (not owned) outlives the shell; the shell adds itself as its listener.
    BrenikNqtVstPlugin(audioMasterCallback callback, BrenikNqtAudioPlugin* plugin);
    ~BrenikNqtVstPlugin() override = default;

    void open() override;
    void close() override;
    void suspend() override;
    void resume() override;
    void setSampleRate(float rate) override;
    void setBlockSize(int32_t frames) override;
    void process(float** inputs, float** outputs, int32_t frames) override;
    void processReplacing(float** inputs, float** outputs, int32_t frames) override;
    // Hands every MIDI event to the plug-in's MidiIn, in order; other events are skipped.
    int32_t processEvents(VstEvents* events) override;

    void setParameter(int32_t index, float value) override;
    float getParameter(int32_t index) override;
    void getParameterLabel(int32_t index, char* label) override;
    void getParameterDisplay(int32_t index, char* text) override;
    void getParameterName(int32_t index, char* text) override;
    bool string2parameter(int32_t index, char* text) override;
    bool canParameterBeAutomated(int32_t index) override;

    int32_t getProgram() override;
    void setProgram(int32_t program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override;
    bool copyProgram(int32_t destination) override;
    int32_t getChunk(void** data, bool isPreset) override;
    int32_t setChunk(void* data, int32_t byteSize, bool isPreset) override;

    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    int32_t getVendorVersion() override;

    // The plug-in selected a program: it becomes the shell's current program.
    void OnNqtAudioPluginProgramIndexChanged(BrenikNqtAudioPlugin* plugin, int index) override;

    bool programChangedFlag() const noexcept { return programChanged; }

protected:
    BrenikNqtAudioPlugin* plugin = nullptr;
    bool programChanged = false;
};
