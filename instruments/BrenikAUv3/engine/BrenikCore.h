// The engine object the shell renders: an in-house audio plug-in with no inputs and four
// outputs (two stereo pairs). This is the part of it the shell relies on: its channel
// counts, its tempo and its unlocked MIDI intake, which tells the listeners of every
// message. The host, its lock around processing and MIDI input, programs, banks and
// chunks join it with the engine host.
#pragma once

#include "nqt/BrenikNqtAudioPlugin.h"

class BrenikCore : public BrenikNqtAudioPlugin {
public:
    BrenikCore() = default;
    ~BrenikCore() override = default;

    int GetNumInputs() override { return 0; }
    int GetNumOutputs() override { return 4; }

    // Takes a MIDI message without the core's lock and passes it on to the listeners.
    virtual void MidiInNoSema(int status, int data1, int data2, int offset, bool flag);

    void SetTempo(float tempo) noexcept { tempo_ = tempo; }
    float GetTempo() const noexcept { return tempo_; }

private:
    float tempo_ = 120.0f;
};
