// Every sound parameter of the slice player, one public field per setter. The engine
// writes them on the render thread; the player reads them at its 64- and 512-frame updates.
#pragma once

#include <cstdint>
#include <vector>

// The values are positions in the player's renderer table, shifted by one because entry 0 there is
// the unfiltered path. Reordering or inserting a mode means changing that table too.
enum EFilterMode : int32_t {
    kFilterNotch = 0,
    kFilterHPF12 = 1,
    kFilterBPF12 = 2,
    kFilterLPF12 = 3,
    kFilterLPF24 = 4
};
// Both random waves draw a new value when the phase changes sign; kLFORandom1 holds it, while
// kLFORandom2 glides towards it.
enum ELFO1Wave : int32_t {
    kLFOTriangle = 0,
    kLFORampUp = 1,
    kLFORampDown = 2,
    kLFOSquare = 3,
    kLFORandom1 = 4,
    kLFORandom2 = 5,
};
enum ELFO1Dest : int32_t { kLFODestOsc = 0, kLFODestFilter = 1, kLFODestPan = 2 };

class CEngineGlobalParameters {
public:
    // Added to the global semitones and multiplied into the amp level when the player updates a
    // voice.
    struct ChannelSetting {
        int16_t transposeSemitones = 0;
        float level = 1.0f;
    };

    // At least one channel is needed, because the player clamps a voice's channel to 0 through
    // size - 1.
    explicit CEngineGlobalParameters(int channels) : ChannelSettings(size_t(channels)) {}

    // The channel indexes the vector unchecked, so it must be below the count given to the
    // constructor.
    void SetChannelTransposeSemitones(int channel, short value) {
        ChannelSettings[size_t(channel)].transposeSemitones = value;
    }
    void SetChannelLevel(int channel, float value) { ChannelSettings[size_t(channel)].level = value; }
    void SetFilterEnabled(bool v) { FilterEnabled = v; }
    void SetFilterMode(EFilterMode v) { FilterMode = v; }
    void SetFilterFreq(float v) { FilterFreq = v; }
    void SetFilterFreqWheel(float v) { FilterFreqWheel = v; }
    void SetFilterEnvAmount(float v) { FilterEnvAmount = v; }
    void SetFilterEnvVel(float v) { FilterEnvVel = v; }
    void SetFilterRes(float v) { FilterRes = v; }
    void SetFilterResWheel(float v) { FilterResWheel = v; }
    void SetGlobalTransposeOctaves(int v) { GlobalTransposeOctaves = v; }
    void SetGlobalTransposeSemitones(short v) { GlobalTransposeSemitones = v; }
    void SetGlobalTransposeCents(short v) { GlobalTransposeCents = v; }
    void SetAmpLevel(float v) { AmpLevel = v; }
    void SetModWheel(float v) { ModWheel = v; }
    void SetPitchBend(float v) { PitchBend = v; }
    void SetPitchBendRange(short v) { PitchBendRange = v; }
    void SetOscEnvAmount(float v) { OscEnvAmount = v; }
    void SetAmpVel(float v) { AmpVel = v; }
    void SetAmpEnvAttack(float v) { AmpEnvAttack = v; }
    void SetAmpEnvDecay(float v) { AmpEnvDecay = v; }
    void SetAmpEnvSustain(float v) { AmpEnvSustain = v; }
    void SetAmpEnvRelease(float v) { AmpEnvRelease = v; }
    void SetFilterEnvAttack(float v) { FilterEnvAttack = v; }
    void SetFilterEnvDecay(float v) { FilterEnvDecay = v; }
    void SetFilterEnvSustain(float v) { FilterEnvSustain = v; }
    void SetFilterEnvRelease(float v) { FilterEnvRelease = v; }
    void SetFilterDecayWheel(float v) { FilterDecayWheel = v; }
    void SetFilterDecayVel(float v) { FilterDecayVel = v; }
    void SetLFODestination(ELFO1Dest v) { LFODestination = v; }
    void SetLFOLevel(float v) { LFOLevel = v; }
    void SetLFORate(float v) { LFORate = v; }
    void SetLFOWaveform(ELFO1Wave v) { LFOWaveform = v; }
    void SetLFOSyncEnvironment(bool v) { LFOSyncEnvironment = v; }
    void SetPolyphony(unsigned short v) { Polyphony = v; }

    std::vector<ChannelSetting> ChannelSettings;
    bool FilterEnabled = false;
    int32_t FilterMode = kFilterLPF12;
    // The player turns this into a table row: 1.0 gives 8 x 127 = 1016 before slice offset, wheel,
    // LFO and envelope.
    float FilterFreq = 1.0f;
    float FilterFreqWheel = 0.0f;
    float FilterEnvAmount = 0.0f;
    float FilterEnvVel = 0.0f;
    float FilterRes = 0.0f;
    float FilterResWheel = 0.0f;
    // The player adds one and multiplies by 1200, so 4 places an untransposed slice at 6000 cents.
    int32_t GlobalTransposeOctaves = 4;
    int16_t GlobalTransposeSemitones = 0;
    int16_t GlobalTransposeCents = 0;
    float AmpLevel = 1.0f;
    float ModWheel = 0.0f;
    float PitchBend = 0.0f;
    // In semitones: at 7, a smoothed bend of 1.0 raises the pitch by 700 cents.
    int16_t PitchBendRange = 7;
    float OscEnvAmount = 0.0f;
    // Blends between a fixed level and one that follows velocity: at 0.5, a velocity of 0.5 scales
    // the level by 0.75.
    float AmpVel = 0.0f;
    float AmpEnvAttack = 0.0f;
    float AmpEnvDecay = 1.0f;
    float AmpEnvSustain = 0.0f;
    // Envelope values are multiplied by 127 and truncated to a table index; this default selects
    // entry 10.
    float AmpEnvRelease = 0.07874016f;
    float FilterEnvAttack = 0.0f;
    float FilterEnvDecay = 0.5f;
    float FilterEnvSustain = 0.0f;
    float FilterEnvRelease = 0.5f;
    float FilterDecayWheel = 0.0f;
    float FilterDecayVel = 0.0f;
    int32_t LFODestination = kLFODestOsc;
    float LFOLevel = 0.0f;
    float LFORate = 0.5f;
    int32_t LFOWaveform = kLFOTriangle;
    bool LFOSyncEnvironment = false;
    // The player keeps one more slot than this, where room allows, for the tail of a voice that is
    // taken over.
    uint16_t Polyphony = 16;
};
