/*
 * Builds the table that describes each parameter and converts values between the 0 to 1 scale and
 * a row's plain range. Small constructors shape the rows that share a unit, makeTable puts each
 * row at its enum index, and the table is built once and then only read. Both conversions take
 * their limits from the row, so editing a range there also changes how a stored 0 to 1 value is
 * understood.
 */
#include "VosselParameters.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Vossel {

namespace {

// A text's position is the plain value that selects it. The processor tests those numbers directly
// (Mod Mode 1 is pitch and 2 is amplitude, Poly/Mono 1 is mono), so reordering texts would make
// the labels disagree with the sound.
const char* const kDetuneTypes[] = {"None", "+1", "+2"};
const char* const kOffOn[] = {"Off", "On"};
// The fifth text is never reached: the waveform range is 0-3, the four shapes played.
const char* const kLfoWaveforms[] = {"Sine", "Square", "Sawtooth", "Triangle", "S/H"};
const char* const kPolyMonoTexts[] = {"Poly", "Mono"};
const char* const kModModes[] = {"Off", "Pitch", "Amp"};

constexpr uint32_t kMs = kKindMilliseconds, kGain = kKindGain, kCent = kKindCents;

constexpr ParamInfo msec(const char* name, double def) {
    return {name, "msec", 0, 5000, def, kMs, nullptr, 0};
}
constexpr ParamInfo gain(const char* name, double max, double def) {
    return {name, "gain", 0, max, def, kGain, nullptr, 0};
}
constexpr ParamInfo cent(const char* name) {
    return {name, "cent", -2400, 2400, 0, kCent, nullptr, 0};
}
// The maximum comes from reached, not from count, so a row can carry more texts than it has
// values: five texts with reached 4 give the range 0 to 3.
constexpr ParamInfo list(const char* name, const char* unit, const char* const* choices, int count,
                         int reached, double def = 0) {
    return {name, unit, 0, double(reached - 1), def, kKindList, choices, count};
}

std::array<ParamInfo, kNumParams> makeTable() {
    std::array<ParamInfo, kNumParams> t{};
    t[kDetuneType] = list("Detune Type", "type", kDetuneTypes, 3, 3);
    t[kNoiseMode] = list("Noise Mode", "off/on", kOffOn, 2, 2);
    t[kAmpAttack] = msec("Amp Attack", 0);
    t[kAmpDecay] = msec("Amp Decay", 0);
    t[kAmpSustain] = gain("Amp Sustain Lv", 100, 100);
    t[kAmpRelease] = msec("Amp Release", 250);
    t[kPitchStartLevel] = cent("Pitch Start Lv");
    t[kPitchAttack] = msec("Pitch Attack", 250);
    t[kPitchAttackLevel] = cent("Pitch Attack Lv");
    t[kPitchDecay] = msec("Pitch Decay", 0);
    t[kPitchSustainLevel] = cent("Pitch Sustain Lv");
    t[kPitchRelease] = msec("Pitch Release", 250);
    t[kPitchReleaseLevel] = cent("Pitch Release Lv");
    t[kLfo1Waveform] = list("LFO1 Waveform", "type", kLfoWaveforms, 5, 4);
    t[kLfo1Rate] = msec("LFO1 Rate", 200);
    t[kLfo1Depth] = gain("LFO1 Depth", 100, 0);
    t[kLfo1Delay] = msec("LFO1 Delay Time", 500);
    t[kLfo2Waveform] = list("LFO2 Waveform", "type", kLfoWaveforms, 5, 4);
    t[kLfo2Rate] = msec("LFO2 Rate", 200);
    t[kLfo2Depth] = cent("LFO2 Depth");
    t[kLfo2Delay] = msec("LFO2 Delay Time", 500);
    t[kPolyMono] = list("Poly/Mono", "poly/mono", kPolyMonoTexts, 2, 2);
    t[kPortamentoTime] = msec("Portamento Time", 0);
    t[kModMode] = list("Mod Mode", "pitch/amp", kModModes, 3, 3);
    t[kPitchBendRange] = {"P-Bend Range", "semitone", 2, 24, 2, kCent, nullptr, 0};
    t[kDelayTime] = msec("Delay Time", 250);
    t[kDelayLevel] = gain("Delay Level", 100, 50);
    t[kDelayCount] = {"Delay Count", "count", 0, 8, 0, kKindCount, nullptr, 0};
    t[kReverbTime] = msec("Reverb Time", 0);
    t[kReverbLevel] = gain("Reverb Level", 100, 2);
    t[kMasterVolume] = gain("Master Volume", 100, 100);
    t[kModWheel] = {"Mod Wheel", "value", 0, 1, 0, kKindController, nullptr, 0};
    // With a range of 0 to 1 the plain conversion can only give 0 or 1, so the processor reads the
    // wheel and the bender from their normalised values. The default 0.5 is the bender's rest
    // position.
    t[kPitchBend] = {"Pitch Bend", "value", 0, 1, 0.5, kKindController, nullptr, 0};
    static const char* const kWaveNames[32] = {
        "Wave Amp 1",  "Wave Amp 2",  "Wave Amp 3",  "Wave Amp 4",  "Wave Amp 5",  "Wave Amp 6",
        "Wave Amp 7",  "Wave Amp 8",  "Wave Amp 9",  "Wave Amp 10", "Wave Amp 11", "Wave Amp 12",
        "Wave Amp 13", "Wave Amp 14", "Wave Amp 15", "Wave Amp 16", "Wave Amp 17", "Wave Amp 18",
        "Wave Amp 19", "Wave Amp 20", "Wave Amp 21", "Wave Amp 22", "Wave Amp 23", "Wave Amp 24",
        "Wave Amp 25", "Wave Amp 26", "Wave Amp 27", "Wave Amp 28", "Wave Amp 29", "Wave Amp 30",
        "Wave Amp 31", "Wave Amp 32"};
    // The default wave is a square: sixteen steps at 255, then sixteen at 0.
    for (unsigned i = 0; i < 32; ++i)
        t[kWaveAmp1 + i] = gain(kWaveNames[i], 255, i < 16 ? 255 : 0);
    t[kSustainPedal] = list("Sustain", "off/on", kOffOn, 2, 2);
    return t;
}

// A function-local static is built on the first call, and C++ makes that first call thread-safe.
const std::array<ParamInfo, kNumParams>& table() {
    static const std::array<ParamInfo, kNumParams> t = makeTable();
    return t;
}

} // namespace

// An index past the end gives the last row, the sustain pedal, rather than a read outside the
// array.
const ParamInfo& getParamInfo(unsigned int index) {
    return table()[std::min(index, unsigned(kNumParams - 1))];
}

// For Delay Count (0 to 8), 0.5 gives floor(4 + 0.5) = 4. At 1.0 the floor gives 9, which the
// inner min brings back to 8.
float getPlainParamFromNormalized(unsigned int index, float normalized) {
    const ParamInfo& p = getParamInfo(index);
    const double range = p.maximum - p.minimum;
    const double v = std::clamp(double(normalized), 0.0, 1.0);
    return float(p.minimum + std::min(std::floor(range * v + v), range));
}

// Nothing is clamped here, so a plain value outside the row's range gives a result outside 0 to 1.
// The division needs maximum above minimum, as each row has. Whole values survive the round trip:
// 250 ms of 5000 gives 0.05, and floor(250 + 0.05) is 250 again.
float getNormalizedParamFromPlain(unsigned int index, float plain) {
    const ParamInfo& p = getParamInfo(index);
    return float((double(plain) - p.minimum) / (p.maximum - p.minimum));
}

} // namespace Vossel
