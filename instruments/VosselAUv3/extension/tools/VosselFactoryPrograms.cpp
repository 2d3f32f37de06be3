/*
 * Builds the settings of the Init program and of the factory bank as lists of parameter index and
 * plain value. Small helpers each return the pairs for one group of parameters, and operator+
 * joins them into a program. Init starts from every parameter's default, while a factory program
 * lists just the parameters its helpers name. Values are plain ones, such as a sustain of 80
 * percent, not normalised ones.
 */
#include "VosselFactoryPrograms.h"

#include <string_view>

#include "VosselParameters.h"
#include "VosselPresetWaveforms.h"

namespace vossel_resources {

using velmar::sorvik::tools::FactoryProgram;
using velmar::sorvik::tools::Setting;
using Settings = std::vector<Setting>;
using namespace Vossel;

namespace {

// Joins without merging: an index found in both lists stays in twice, the right-hand one later.
// The left list is taken by value, so a chain of additions does not change a shared operand such
// as pitchWheel.
Settings operator+(Settings a, const Settings& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The cast is needed because braces do not allow an unsigned variable to narrow to int.
Setting set(unsigned index, float plain) {
    return {int(index), plain};
}

// One of the preset waveforms.
Settings preset(size_t n) {
    Settings s;
    const auto& wave = VosselPresetWaveforms::waveform(n);
    // Counts on the 32 wave parameters having consecutive indices from kWaveAmp1 on; drawn does
    // the same.
    for (unsigned i = 0; i < 32; ++i)
        s.push_back(set(kWaveAmp1 + i, wave[i]));
    return s;
}

// A wave drawn for the bank: 32 levels 0-F, as the wave editor draws them.
Settings drawn(std::string_view levels) {
    Settings s;
    // Reads exactly 32 characters without a length check, so a shorter string would be read past
    // its end and anything beyond 32 is ignored.
    for (unsigned i = 0; i < 32; ++i) {
        const char c = levels[i];
        // Multiplying by 17 spreads 0-15 over 0-255: '8' gives 136, 'A' gives 170 and 'F' gives
        // 255. Letters must be capitals, since 'a' would come out as 42 * 17 = 714.
        s.push_back(set(kWaveAmp1 + i, float((c <= '9' ? c - '0' : c - 'A' + 10) * 17)));
    }
    return s;
}

// Sustain is the level held while the key is down. With sustain 0, as in the bells, a note dies
// away during its decay even if held; the pads use 80 or 100 and keep sounding.
Settings amp(float attack, float decay, float sustain, float release) {
    return {set(kAmpAttack, attack), set(kAmpDecay, decay), set(kAmpSustain, sustain),
            set(kAmpRelease, release)};
}

// Runs from the start level to the attack level, then to the sustain level, and on release to the
// release level. With the defaults, pitchEnv(1200, 40, 0) drops from 1200 to 0 and stays there. A
// nonzero sustain needs its own release level, or the pitch moves back to 0 on release: the coin
// passes 500 for both to hold its upper note, while the power-up leaves it out and falls from
// 1200.
Settings pitchEnv(float start, float attack, float attackLevel, float decay = 0, float sustain = 0,
                  float release = 250, float releaseLevel = 0) {
    return {set(kPitchStartLevel, start),         set(kPitchAttack, attack),
            set(kPitchAttackLevel, attackLevel),  set(kPitchDecay, decay),
            set(kPitchSustainLevel, sustain),     set(kPitchRelease, release),
            set(kPitchReleaseLevel, releaseLevel)};
}

// LFO 1 on the amplitude (depth in percent), LFO 2 on the pitch (depth in cents); rates
// are periods in milliseconds.
Settings tremolo(int wave, float period, float depth, float delay = 0) {
    return {set(kLfo1Waveform, float(wave)), set(kLfo1Rate, period), set(kLfo1Depth, depth),
            set(kLfo1Delay, delay)};
}
// The rate parameter holds a period, so a larger number is slower: 180 is about 5.6 cycles a
// second, and the siren's 800 is 1.25.
Settings vibrato(int wave, float period, float cents, float delay = 0) {
    return {set(kLfo2Waveform, float(wave)), set(kLfo2Rate, period), set(kLfo2Depth, cents),
            set(kLfo2Delay, delay)};
}
// Which LFO the wheel brings in.
Settings wheel(int mode) {
    // Sets the mode alone. Each program here also sets the LFO that goes with it: vibrato with
    // kWheelPitch, tremolo with kWheelAmp.
    return {set(kModMode, float(mode))};
}
// Switches to mono as well as setting the portamento time; glide sets the time and leaves the
// poly/mono choice alone.
Settings mono(float portamento) {
    return {set(kPolyMono, 1), set(kPortamentoTime, portamento)};
}
Settings glide(float portamento) {
    return {set(kPortamentoTime, portamento)};
}
Settings echo(float time, float level, int count) {
    return {set(kDelayTime, time), set(kDelayLevel, level), set(kDelayCount, float(count))};
}
// Sets the reverb. The bank uses levels from 3 to 8 here, against 35 to 70 for echo.
Settings floorOf(float time, float level) {
    return {set(kReverbTime, time), set(kReverbLevel, level)};
}
Settings detune(int level) {
    return {set(kDetuneType, float(level))};
}
Settings noise() {
    return {set(kNoiseMode, 1)};
}
Settings bendRange(int semitones) {
    return {set(kPitchBendRange, float(semitones))};
}

// These numbers are written into the programs as parameter values, so they must match the order of
// the parameter's choices; renumbering them would change the sounds.
enum : int { kSine = 0, kSquare = 1, kSaw = 2, kTriangle = 3 };
enum : int { kWheelPitch = 1, kWheelAmp = 2 };

} // namespace

std::vector<Setting> vosselInitSettings() {
    Settings s;
    for (unsigned i = 0; i < kNumParams; ++i)
        s.push_back(set(i, float(getParamInfo(i).defaultValue)));
    // The wheel mode and the four LFO 2 parameters are now in the list twice, first with their
    // defaults and then with these values. The later pair must win, so the additions have to come
    // after the loop.
    return s + wheel(kWheelPitch) + vibrato(kSine, 180, 40);
}

std::vector<FactoryProgram> vosselFactoryPrograms() {
    // The same wheel setup as in Init, shared by the programs that do not choose their own. Each
    // program takes either this or its own wheel call, not both, so no index is repeated within a
    // program.
    const Settings pitchWheel = wheel(kWheelPitch) + vibrato(kSine, 180, 40);
    // The part of each name before the colon is its category. The order of the helpers within a
    // program does not matter, as they set different parameters.
    return {
        // Chip leads.
        {"Lead: Square Hero", preset(15) + amp(0, 300, 80, 150) + pitchWheel + glide(20)},
        {"Lead: Octave Pulse", preset(53) + amp(0, 200, 70, 120) + detune(1) + pitchWheel},
        {"Lead: Detune Stack", preset(7) + amp(5, 0, 100, 200) + detune(2) + pitchWheel},
        {"Lead: Mono Glide",
         preset(16) + amp(0, 0, 100, 180) + mono(120) + wheel(kWheelPitch) + vibrato(kTriangle, 160, 60)},
        {"Lead: Chirp", preset(12) + amp(0, 400, 60, 150) + pitchEnv(1200, 40, 0) + pitchWheel},
        {"Lead: Echo Whistle", preset(0) + amp(10, 0, 100, 100) + echo(180, 50, 3) + pitchWheel},
        {"Lead: Drawn Reed", drawn("8ACEFFEC9753211246899876543210FF") + amp(15, 250, 75, 160) +
                                 wheel(kWheelPitch) + vibrato(kSine, 200, 50, 300)},
        // Basses.
        {"Bass: Triangle Sub", preset(6) + amp(0, 300, 60, 80) + pitchWheel},
        {"Bass: Pulse Pluck", preset(36) + amp(0, 180, 20, 60) + pitchEnv(200, 20, 0) + pitchWheel},
        {"Bass: Mono Slide", preset(65) + amp(0, 0, 100, 90) + mono(60) + pitchWheel},
        {"Bass: Stack Growl",
         preset(7) + amp(0, 250, 70, 100) + detune(2) + wheel(kWheelAmp) + tremolo(kSquare, 60, 60)},
        {"Bass: Octave Drop", preset(15) + amp(0, 220, 50, 80) + pitchEnv(1200, 30, 0) + pitchWheel},
        // Pads.
        {"Pad: Sine Choir", preset(0) + amp(600, 0, 100, 900) + detune(2) + floorOf(1500, 8) + pitchWheel},
        {"Pad: Warm Stack",
         preset(26) + amp(400, 800, 80, 1200) + detune(1) + wheel(kWheelAmp) + tremolo(kSine, 250, 50)},
        {"Pad: Glass Drift",
         preset(52) + amp(700, 0, 100, 1500) + detune(2) + wheel(kWheelPitch) + vibrato(kTriangle, 900, 25)},
        {"Pad: Drawn Strings", drawn("79BCDEEEDCB97654321123456789ABCD") + amp(800, 0, 100, 1400) +
                                   detune(1) + floorOf(2500, 5) + pitchWheel},
        // Bells.
        {"Bell: Glass Chime", preset(4) + amp(0, 900, 0, 900) + floorOf(2000, 4) + pitchWheel},
        {"Bell: Music Box", preset(0) + amp(0, 600, 0, 600) + echo(250, 35, 2) + pitchWheel},
        {"Bell: Metal Tine", preset(40) + amp(0, 1200, 0, 1000) + pitchEnv(30, 10, 0) + pitchWheel},
        {"Bell: Echo Bell",
         preset(37) + amp(0, 700, 0, 500) + echo(300, 45, 4) + floorOf(1200, 3) + pitchWheel},
        // Arpeggio echoes.
        {"Arp: Echo Square", preset(15) + amp(0, 120, 40, 80) + echo(125, 60, 4) + pitchWheel},
        {"Arp: Triplet Pulse", preset(36) + amp(0, 160, 45, 90) + echo(167, 55, 3) + pitchWheel},
        {"Arp: Ramp Repeats", preset(16) + amp(0, 90, 50, 60) + echo(90, 70, 6) + pitchWheel},
        {"Arp: Chip Cascade",
         preset(13) + amp(0, 200, 40, 120) + echo(200, 50, 5) + floorOf(800, 3) + pitchWheel},
        // Noise percussion.
        {"Perc: Noise Snare",
         preset(15) + noise() + amp(0, 150, 25, 100) + wheel(kWheelAmp) + tremolo(kSquare, 30, 70)},
        {"Perc: Hi-Hat",
         preset(53) + noise() + amp(0, 60, 30, 60) + wheel(kWheelAmp) + tremolo(kSquare, 20, 70)},
        {"Perc: Chip Kick", preset(6) + amp(0, 200, 30, 100) + pitchEnv(2400, 40, 0) + pitchWheel},
        {"Perc: Tom Drop", preset(0) + amp(0, 300, 0, 150) + pitchEnv(1200, 120, -200) + pitchWheel},
        {"Perc: Noise Crash", preset(15) + noise() + amp(0, 900, 0, 900) + floorOf(600, 3) +
                                  wheel(kWheelAmp) + tremolo(kSaw, 80, 60)},
        // Sound effects.
        {"SFX: Laser Zap", preset(15) + amp(0, 250, 0, 100) + pitchEnv(2400, 150, -1200) + pitchWheel},
        {"SFX: Power Up", preset(36) + amp(0, 0, 100, 200) + pitchEnv(-1200, 400, 1200, 0, 1200) +
                              echo(120, 50, 2) + pitchWheel},
        {"SFX: Coin", preset(15) + amp(0, 500, 0, 300) + pitchEnv(0, 70, 0, 1, 500, 250, 500) + pitchWheel},
        {"SFX: Siren",
         preset(6) + amp(0, 0, 100, 200) + wheel(kWheelPitch) + vibrato(kTriangle, 800, 700) + bendRange(12)},
        {"SFX: Explosion", preset(15) + noise() + amp(0, 900, 0, 700) + pitchEnv(0, 800, -2400, 0, -2400) +
                               wheel(kWheelAmp) + tremolo(kSquare, 40, 60)},
        {"SFX: Wobble Drone",
         preset(5) + amp(200, 0, 100, 600) + detune(1) + wheel(kWheelAmp) + tremolo(kSquare, 120, 80)},
    };
}

} // namespace vossel_resources
