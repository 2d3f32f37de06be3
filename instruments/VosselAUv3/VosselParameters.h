#pragma once

// Vossel's parameter table (name, unit, plain range and default, kind, choice texts) and
// the conversions between the normalised values of the macro layer and the plain values
// the generator is set with. Rows 0-64 are the instrument's sound; row 65 is the sustain
// pedal, which holds note-offs while it is down.

#include <cstdint>

namespace Vossel {

enum Kind : uint32_t {
    kKindMilliseconds = 0x01,
    kKindGain = 0x02,
    kKindCents = 0x04,
    kKindCount = 0x08,
    kKindList = 0x10,
    kKindController = 0x20,
};

struct ParamInfo {
    const char* name;
    const char* unit;
    double minimum;
    double maximum;
    double defaultValue;
    uint32_t kind;
    const char* const* choices; // list rows only
    int choiceCount;
};

enum : unsigned {
    kDetuneType = 0,
    kNoiseMode = 1,
    kAmpAttack = 2,
    kAmpDecay = 3,
    kAmpSustain = 4,
    kAmpRelease = 5,
    kPitchStartLevel = 6,
    kPitchAttack = 7,
    kPitchAttackLevel = 8,
    kPitchDecay = 9,
    kPitchSustainLevel = 10,
    kPitchRelease = 11,
    kPitchReleaseLevel = 12,
    kLfo1Waveform = 13,
    kLfo1Rate = 14,
    kLfo1Depth = 15,
    kLfo1Delay = 16,
    kLfo2Waveform = 17,
    kLfo2Rate = 18,
    kLfo2Depth = 19,
    kLfo2Delay = 20,
    kPolyMono = 21,
    kPortamentoTime = 22,
    kModMode = 23,
    kPitchBendRange = 24,
    kDelayTime = 25,
    kDelayLevel = 26,
    kDelayCount = 27,
    kReverbTime = 28,
    kReverbLevel = 29,
    kMasterVolume = 30,
    kModWheel = 31,
    kPitchBend = 32,
    kWaveAmp1 = 33,
    kWaveAmp32 = 64,
    kNumSoundParams = 65, // the instrument's own rows
    kSustainPedal = 65,
    kNumParams = 66,
};

// Row `index` (below kNumParams).
const ParamInfo& getParamInfo(unsigned int index);

// min + min(floor((max - min + 1) x v), max - min): each plain value owns an equal share.
float getPlainParamFromNormalized(unsigned int index, float normalized);
// (x - min) / (max - min).
float getNormalizedParamFromPlain(unsigned int index, float plain);

} // namespace Vossel
