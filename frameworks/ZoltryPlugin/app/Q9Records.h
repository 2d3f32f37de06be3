#pragma once

// The workstation's fixed-layout records, byte for byte as they are stored, copied
// between edit buffers and the tone generator, and read by the engine: programs with
// their drum kits, part entries, combinations, multis, the tone generator's view of the
// sounding performance, the effect blocks and the global settings. All packed, single
// bytes unsigned unless signed, 16-bit words little-endian (held as byte pairs).

#include <cstddef>
#include <cstdint>

namespace velmar::q9app {

#pragma pack(push, 1)

struct DRUMKIT_KEY {
    uint8_t bank;      // drum-sound bank slot 0..41
    uint8_t numberHi;  // number = hi * 256 + lo; 0 = no sound
    uint8_t numberLo;
    uint8_t key;       // 0..127
    uint8_t noteFlags; // bit 1 note-on received, bit 0 note-off received
    uint8_t bus;       // 0 main pair, 1 alternate pair
    uint8_t pan;       // 0..100, 50 centre
    int8_t tune;       // -120..120
    int8_t level;      // -99..99
    int8_t decay;
    int8_t cutoff;
    int8_t resonance;
    uint8_t sampleGroup;
    int Number() const noexcept { return numberHi * 256 + numberLo; }
};
static_assert(sizeof(DRUMKIT_KEY) == 13);

struct DRUMKIT {
    char name[13];
    DRUMKIT_KEY keys[128];
    uint8_t category[2];
    uint8_t reserved[10];
};
static_assert(sizeof(DRUMKIT) == 1689);

struct INSERT_FX {
    uint8_t type[2];       // 0..34, 0 = no effect
    uint8_t balance[2][2]; // effect 1 L, R; effect 2 L, R; 0..100
    uint8_t pan[2];        // bit 7 on, bits 0..6 position 1..101
    uint8_t switches;      // bits 0..1 effect 1 on, 2..3 effect 2 on, bit 4 routing
    uint8_t param[2][8];
};
static_assert(sizeof(INSERT_FX) == 25);

// The same two slots as an insert block, then the routing of the section's outputs.
struct MASTER_FX {
    INSERT_FX slots;
    uint8_t bus[2];   // output bus of section pair 0 and 1, 0 = not routed
    uint8_t level[2]; // return levels 0..99
};
static_assert(sizeof(MASTER_FX) == 29);

struct PITCH_EG {
    int8_t startLevel;
    uint8_t attackTime;
    int8_t attackLevel;
    uint8_t decayTime;
    uint8_t releaseTime;
    int8_t releaseLevel;
    int8_t timeVelocity;
    int8_t levelVelocity;
};
static_assert(sizeof(PITCH_EG) == 8);

struct VDF {
    uint8_t cutoff;
    uint8_t resonance; // bits 0..6 amount, bit 7 resonance off
    uint8_t keyTrackCentre;
    int8_t cutoffKeyTrack;
    uint8_t egIntensity;
    uint8_t egTimeKeyTrack;
    uint8_t egTimeVelocity;
    int8_t egIntensityVelocity;
    uint8_t attackTime;
    int8_t attackLevel;
    uint8_t decayTime;
    int8_t breakPoint;
    uint8_t slopeTime;
    int8_t sustainLevel;
    uint8_t releaseTime;
    int8_t releaseLevel;
};
static_assert(sizeof(VDF) == 16);

struct VDA {
    uint8_t level;
    uint8_t keyTrackCentre;
    int8_t keyTrackIntensity;
    int8_t velocitySensitivity;
    uint8_t egTimeKeyTrack;
    uint8_t egTimeVelocity;
    uint8_t attackTime;
    uint8_t attackLevel;
    uint8_t decayTime;
    uint8_t breakPoint;
    uint8_t slopeTime;
    uint8_t sustainLevel;
    uint8_t releaseTime;
};
static_assert(sizeof(VDA) == 13);

struct MG {
    uint8_t shape; // bits 0..2 waveform, bit 5 osc 1, bit 6 osc 2, bit 7 key sync
    uint8_t frequency;
    uint8_t delay;
    uint8_t intensity;
    uint8_t tempoSync;
    uint8_t baseNote;
    uint8_t syncMultiple;
};
static_assert(sizeof(MG) == 7);

struct PROG_OSC_EG {
    PITCH_EG pitch;
    VDF vdf;
    VDA vda;
    uint8_t vdfKeyTrackPolarity;
    uint8_t vdfVelocityPolarity;
    uint8_t vdaKeyTrackPolarity;
    uint8_t vdaVelocityPolarity;
};
static_assert(sizeof(PROG_OSC_EG) == 41);

struct PROG {
    char name[13];
    uint8_t oscMode;   // 0 single, 1 double, 2 drum kit
    uint8_t voiceFlags; // bit 0 mono, bit 1 hold
    uint8_t osc1Bank;
    uint8_t osc1Number;
    int8_t osc1Octave;
    uint8_t osc2Bank;
    uint8_t osc2Number;
    int8_t osc2Octave;
    int8_t osc2Interval;
    int8_t osc2Detune;
    uint8_t osc2DelayStart;
    MG mg[3]; // pitch, filter (VDF), amplifier (VDA)
    int8_t atPitch;
    uint8_t atPitchMg;
    int8_t atCutoff;
    uint8_t atVdfMg;
    uint8_t atVdaMg;
    int8_t atAmplitude;
    int8_t bendRange;
    int8_t vdfSweep;
    uint8_t mcPitchMgIntensity;
    uint8_t mcPitchMgFrequency;
    uint8_t mcVdfMgIntensity;
    uint8_t mcVdfMgFrequency;
    uint8_t mcVdaMgIntensity;
    uint8_t mcVdaMgFrequency;
    INSERT_FX ifx;
    PROG_OSC_EG osc[2];
    uint8_t category[2];
    uint8_t reserved1[2];
    uint8_t character[2];
    uint8_t reserved2[6];
    DRUMKIT drumKit;
    uint8_t drumKitBank;
    uint8_t drumKitNumber;
};
static_assert(sizeof(PROG) == 1869);
static_assert(offsetof(PROG, ifx) == 59);
static_assert(offsetof(PROG, osc) == 84);
static_assert(offsetof(PROG, osc) + sizeof(PROG_OSC_EG) + offsetof(PROG_OSC_EG, vdf) == 133);
static_assert(offsetof(PROG, category) == 166);
static_assert(offsetof(PROG, drumKit) == 178);

struct TIMBRE {
    uint8_t programBank;
    uint8_t programNumber;
    uint8_t level;
    int8_t transpose;
    int8_t detune;
    uint8_t busAB;
    uint8_t busCD;
    uint8_t pan;
    uint8_t keyTop;
    uint8_t keyBottom;
    uint8_t velocityTop;
    uint8_t velocityBottom;
    uint8_t midiFilter;
    uint8_t channel; // bits 0..3 channel, bit 4 part off
    uint8_t ifxSwitch;
    uint8_t send[2];
    uint8_t sendDestination[2];
    bool IsOff() const noexcept { return (channel & 0x10) != 0; }
};
static_assert(sizeof(TIMBRE) == 19);

struct COMBI {
    char name[13];
    MASTER_FX mfx;
    TIMBRE timbre[8];
    uint8_t category[2];
    uint8_t kept1[2];
    uint8_t character[2];
    uint8_t kept2[6];
    PROG prog[8];
};
static_assert(sizeof(COMBI) == 15158);
static_assert(offsetof(COMBI, prog) == 206);

struct MULTI {
    MASTER_FX mfx;
    TIMBRE timbre[8];
    PROG prog[8];
};
static_assert(sizeof(MULTI) == 15133);

struct COMBI_EX {
    char name[13];
    MASTER_FX mfx;
    TIMBRE timbre[9];
    uint8_t tail[12]; // the combination's bytes 194..205
    PROG prog[9];
};
static_assert(sizeof(COMBI_EX) == 17046);
static_assert(offsetof(COMBI_EX, prog) == 225);

// One part entry followed by its program: the program-mode performance.
struct PROG_MODE {
    TIMBRE timbre;
    PROG prog;
};
static_assert(sizeof(PROG_MODE) == 1888);

struct tagQ9GlobalParam {
    int8_t bendRange;
    uint8_t switches; // bit 0 AT filter, 1 PC filter, 2 CC filter, 3 bend valid
    uint8_t channel;
    uint8_t maxVoices[2];
    uint8_t masterTune[2]; // 42,000..46,000, 44,000 = 440.00 Hz
    int8_t keyTranspose;
    uint8_t scaleType;
    uint8_t rootKey;
    uint8_t outputGain; // index 0..4
    uint8_t outputNumber;
    uint8_t automation;
    uint8_t keyFocus;
    uint8_t toolTips;
    int8_t microTuning[16][12];
    uint8_t ccAssign[128][2];
    uint8_t insertFxOff;
    uint8_t masterFxOff;
    uint8_t kept[30];
    int MasterTune() const noexcept { return masterTune[0] | masterTune[1] << 8; }
    int MaxVoices() const noexcept { return maxVoices[0] | maxVoices[1] << 8; }
};
static_assert(sizeof(tagQ9GlobalParam) == 495);
static_assert(offsetof(tagQ9GlobalParam, insertFxOff) == 463);

// Base values of the program parameters a part's main offsets shift.
struct ProgOrgParam {
    uint8_t vdaLevel[2];
    uint8_t vdfCutoff[2];
    uint8_t vdfResonance[2];
    uint8_t vdfEgIntensity[2];
    uint8_t attack[4]; // VDF 1, VDF 2, VDA 1, VDA 2
    uint8_t decay[4];
    uint8_t release[4];
    uint8_t ifxBalance[4];
    uint8_t reserved[16];
};
static_assert(sizeof(ProgOrgParam) == 40);

#pragma pack(pop)

// Parameter descriptor row of the track, routing and effect-parameter tables.
struct tagQ9ParamDesc {
    uint8_t kind; // 0 signed, 1 unsigned, 5 bit field, 8 composite / switch, 9 16-bit
    uint8_t bit;
    uint16_t width;
    uint32_t offset;
    uint32_t zero;
    int32_t minimum;
    int32_t maximum;
    int32_t defaultValue;
};
static_assert(sizeof(tagQ9ParamDesc) == 24);

// Polarity byte of a program envelope segment k (0 attack, 1 decay, 2 slope, 3 release):
// value 0 sets the on and sign bits, 1 clears both, 2 sets only the on bit.
uint8_t SetPolarity(uint8_t byte, int segment, int value) noexcept;
int GetPolarity(uint8_t byte, int segment) noexcept;

} // namespace velmar::q9app
