// The VST-style shell the instrument wrapper drives: it cuts every host block into
// sub-blocks of at most 32 frames (the largest block the tone generator renders) and
// hands them to the engine object, takes MIDI in from the sample-rate converter, and
// passes the engine's automation requests to the host.
#pragma once

#include "BrenikCore.h"
#include "nqt/BrenikNqtVstPlugin.h"

class BrenikVst : public BrenikNqtVstPlugin {
public:
    static constexpr int kSubBlockFrames = 32;
    static constexpr int kChannels = 4;
    static constexpr float kInitialTempo = 104.5f;

    BrenikVst(audioMasterCallback callback, BrenikCore* core);
    ~BrenikVst() override = default;

    // Leaves the shell suspended; true.
    bool Initialize();

    void process(float** inputs, float** outputs, int32_t frames) override;
    void processReplacing(float** inputs, float** outputs, int32_t frames) override;

    // Callbacks of the sample-rate converter: the same operations of the base.
    void OnFsConvProcess(float** inputs, float** outputs, int frames);
    void OnFsConvProcessReplacing(float** inputs, float** outputs, int frames);
    int32_t OnFsConvProcessEvents(VstEvents* events);
    void OnFsConvSetSampleRate(float rate);
    void OnFsConvSetBlockSize(int frames);
    // A packed short message (status in bits 24..31, data 1 in 16..23, data 2 in 8..15)
    // for the engine's unlocked MIDI intake; the offset is not passed on.
    void OnFsConvMidiEvent(unsigned int message, int offset);
    // The tempo range the converter may pass.
    double OnFsConvGetMinimumTempo() const { return 20.0; }
    double OnFsConvGetMaximumTempo() const { return 400.0; }

    void OnNqtAudioPluginSetParameterAutoFloat(BrenikNqtAudioPlugin* plugin, int group, int index, float value,
                                               int offset) override;

    // Whether outputs 3 and 4 are in use; the core says so whenever it restores data.
    void EnableOutput34(bool enable) noexcept;
    bool output34Enabled() const noexcept { return output34_; }
    bool outputConfigurationChanged() const noexcept { return outputConfigurationChanged_; }

private:
    template <class Render> void renderSubBlocks_(float** inputs, float** outputs, int32_t frames, Render render);

    BrenikCore* core_ = nullptr;
    bool outputConfigurationChanged_ = false;
    bool output34_ = false;
    float tempo_ = kInitialTempo;
};
