#include "DallowFactoryPrograms.h"

#include "DallowMultiSounds.h"
#include "FamilyProgramRows.h"

namespace dallow_resources {

namespace {

using velmar::sorvik::tools::FactoryProgram;
using velmar::sorvik::tools::Setting;
using enum velmar::sorvik::tools::FamilyRow;
using enum velmar::sorvik::tools::dallow::MultiSound;

// Effect slot parameters and the slot ids used below.
enum Fx : int { kFx1Type = 109, kFx1Switch = 110, kFx1Edit1 = 111, kFx1Edit2 = 112, kFx2Type = 113 };
enum Slot : int {
    kEnsemble = 3,
    kChorus = 4,
    kPhaser = 5,
    kTremolo = 6,
    kAutoPan = 7,
    kShortDelay = 12,
    kBpmDelay = 13,
    kRoomReverb = 14,
    kHallReverb = 15,
    kCompressor = 17,
    kDistortion = 20,
    kTubeDrive = 21,
    kDecimator = 22,
};
enum : int { kTriangle = 0, kSaw = 1, kPwm = 2, kPulse = 3, kPcm = 4 };
enum : int { kLpf12 = 0, kLpf24 = 1, kHpf = 2, kBpf = 3, kSr4 = 4, kVq40 = 5 };
enum : int { kUnison = 1 };
enum : int { kSync = 2 };
enum : int { kArpUpDown = 0, kArpUp = 2 };
enum : int { kLfoTriangle = 0, kLfoSampleHold = 4 };
// Matrix sources and destinations used below.
enum : int { kSourceVelocity = 1, kSourceMg1Bipolar = 88, kSourceMg1TimesWheel = 96, kSourceMg2Bipolar = 124 };
enum : int { kDestPitch = 1, kDestCutoff = 17, kDestResonance = 18, kDestVcaGain = 20 };
// Tempo-synced LFO speeds as the speed control stores them (its 14 steps).
enum : int { kSyncEighth = 9, kSyncSixteenth = 11 };

using Settings = std::vector<Setting>;

Settings operator+(Settings a, const Settings& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Oscillator vco (0..3) playing multisound `sound`.
Settings pcm(int vco, int sound, float level = 8, float semitone = 0, float cents = 0) {
    const int wave = kVco1Wave + 4 * vco;
    Settings s = {{wave, float(kPcm)}, {kVco1Pcm + vco, float(sound)}, {wave + 1, semitone}, {wave + 2, level}};
    if (vco > 0)
        s.push_back({wave - 1, cents});
    return s;
}
// Oscillator vco (1..3) playing an analog waveform.
Settings analog(int vco, int wave, float level, float semitone = 0, float cents = 0) {
    const int row = kVco1Wave + 4 * vco;
    return {{row, float(wave)}, {row + 1, semitone}, {row + 2, level}, {row - 1, cents}};
}
Settings filter(int type, float cutoff, float resonance = 0, float envelope = 0, float keyTrack = 0) {
    return {{kFilterType, float(type)},
            {kCutoff, cutoff},
            {kResonance, resonance},
            {kEgInt, envelope},
            {kKbdTrack, keyTrack}};
}
Settings filterEnv(float a, float d, float s, float r) {
    return {{kFilterA, a}, {kFilterD, d}, {kFilterS, s}, {kFilterR, r}};
}
Settings amp(float a, float d, float s, float r) {
    return {{kAmpA, a}, {kAmpD, d}, {kAmpS, s}, {kAmpR, r}};
}
// An effect in a slot is stored switched on.
Settings fx(int slot, int type, float edit1, float edit2) {
    const int base = slot == 1 ? kFx1Type : kFx2Type;
    return {{base, float(type)},
            {base + kFx1Switch - kFx1Type, 1},
            {base + kFx1Edit1 - kFx1Type, edit1},
            {base + kFx1Edit2 - kFx1Type, edit2}};
}
Settings mono(bool legato, float glide = 0) {
    return {{kKeyAssign, kUnison}, {kTrigger, legato ? 1.0f : 0.0f}, {kPortamento, glide}};
}
Settings unison(int voices, int total, float detune, float spread) {
    return {{kTotalVoices, float(total)},
            {kUnisonVoices, float(voices)},
            {kUnisonDetune, detune},
            {kUnisonSpread, spread}};
}
// The program's output volume (0..10) and oscillator gain (0..10).
Settings level(float volume, float oscillatorGain = 0) {
    return {{kVolume, volume}, {kVcoGain, oscillatorGain}};
}
Settings matrix(int row, int source, int destination, float intensity) {
    return {{kPatchSrcA + row, float(source)},
            {kPatchDestA + row, float(destination)},
            {kPatchIntA + row, intensity}};
}
// Velocity opens the filter: the harder the touch, the brighter the note.
Settings velocityBrightness(float intensity = 2) {
    return matrix(0, kSourceVelocity, kDestCutoff, intensity);
}
// The mod wheel brings in an LFO 1 vibrato (virtual patch 2).
Settings wheelVibrato(float depth = 0.15f, float speed = 5.5f) {
    return {{kPatch1Src + 1, kSourceMg1TimesWheel},
            {kPatch1Dest + 1, kDestPitch},
            {kPatch1Int + 1, depth},
            {kMg1Freq, speed}};
}
float syncedSpeed(int step) {
    return 10.0f * float(step) / 13.0f;
}

std::vector<FactoryProgram> build() {
    return {
        // ---- Pianos ----
        {"Grand Piano", pcm(0, kPiano, 9) + level(9, 2) + filter(kLpf24, 8, 0, 1.5f, 0.5f) + filterEnv(0, 5, 4, 5) +
                            amp(0, 6.3f, 0, 4.5f) + velocityBrightness() + fx(2, kHallReverb, 60, 45)},
        {"Bright Piano", pcm(0, kPiano, 9) + pcm(1, kPiano, 4, 12, 4) + filter(kLpf12, 10) +
                             amp(0, 6, 0, 4) + velocityBrightness(1.5f) + fx(1, kChorus, 30, 40) +
                             fx(2, kRoomReverb, 70, 50)},
        {"Honky Tonk", level(7) + pcm(0, kPiano, 8) + pcm(1, kPiano, 8, 0, 18) + filter(kLpf24, 9) + amp(0, 6, 0, 4) +
                           fx(2, kRoomReverb, 60, 60)},
        {"Piano Strings", pcm(0, kPiano, 9) + pcm(1, kStrings, 6) + filter(kLpf24, 8, 0, 1) +
                              filterEnv(0, 5, 6, 5) + amp(0, 7, 5, 6) + velocityBrightness(1) +
                              fx(1, kEnsemble, 60, 60) + fx(2, kHallReverb, 80, 60)},

        // ---- Keys ----
        {"Tine E.Piano", pcm(0, kElectricPiano, 9) + filter(kLpf12, 8, 0, 1) + filterEnv(0, 5, 5, 4) +
                             amp(0, 6.5f, 0, 4) + velocityBrightness(2.5f) + fx(1, kTremolo, 50, 60) +
                             fx(2, kRoomReverb, 60, 45)},
        {"Drive E.Piano", level(4.5f) + pcm(0, kElectricPiano, 9) + pcm(1, kElectricPiano, 3, 12, 6) + filter(kLpf24, 7, 2) +
                              amp(0, 6, 2, 3.5f) + velocityBrightness(3) + fx(1, kTubeDrive, 80, 70) +
                              fx(2, kAutoPan, 50, 60)},
        {"Drawbar Organ", level(6) + pcm(0, kOrgan, 9) + filter(kLpf24, 10) + amp(0, 5, 10, 1.5f) +
                              fx(1, kChorus, 70, 80) + fx(2, kRoomReverb, 50, 40)},
        {"Rock Organ", pcm(0, kOrgan, 9) + pcm(1, kOrgan, 5, 12, 3) + filter(kLpf24, 8, 1) +
                           amp(0, 5, 10, 1) + fx(1, kTubeDrive, 50, 64) + fx(2, kPhaser, 40, 70)},
        {"Funky Clav", level(10, 3) + pcm(0, kClav, 9) + filter(kLpf24, 6.5f, 4, 2.5f, 1) + filterEnv(0, 3.5f, 2, 2) +
                           amp(0, 5, 3, 2) + velocityBrightness(3) + fx(1, kPhaser, 60, 60)},
        {"Nylon Pluck", pcm(0, kPluck, 9) + filter(kLpf24, 7, 0, 1.5f) + filterEnv(0, 4, 3, 4) +
                            amp(0, 6.2f, 0, 4) + velocityBrightness(2) + fx(2, kRoomReverb, 70, 55)},

        // ---- Pads and ensembles ----
        {"Silk Strings", pcm(0, kStrings, 9) + pcm(1, kStrings, 4, 12, 6) + filter(kLpf24, 7, 0.5f) +
                             amp(4.5f, 5, 9, 5.5f) + wheelVibrato() + fx(1, kEnsemble, 70, 80) +
                             fx(2, kHallReverb, 90, 60)},
        {"Slow Strings", level(10, 2) + pcm(0, kStrings, 9) + filter(kLpf12, 6.5f, 0, 2) + filterEnv(5.5f, 6, 8, 6) +
                             amp(5.5f, 5, 10, 6.5f) + fx(2, kHallReverb, 110, 70)},
        {"Choir Aahs", pcm(0, kChoir, 9) + pcm(1, kChoir, 5, 0, -9) + filter(kLpf24, 8) + amp(4.5f, 5, 10, 6) +
                           wheelVibrato(0.1f, 4.5f) + fx(1, kEnsemble, 50, 50) + fx(2, kHallReverb, 100, 70)},
        {"Warm Pad", pcm(0, kWarmPad, 9) + filter(kLpf24, 6, 1, 1) + filterEnv(5, 6, 6, 6) + amp(5, 5, 9, 6) +
                         fx(1, kChorus, 50, 60) + fx(2, kHallReverb, 90, 65)},
        {"Sweep Pad", pcm(0, kWarmPad, 9) + pcm(1, kStrings, 5, 12) + filter(kSr4, 5.5f, 5) +
                          matrix(0, kSourceMg2Bipolar, kDestCutoff, 3) + Settings{{kMg2Freq, 1.5f}} +
                          amp(3.5f, 5, 10, 6) + fx(1, kPhaser, 40, 90) + fx(2, kHallReverb, 90, 70)},
        {"Glass Voices", pcm(0, kChoir, 8) + pcm(1, kBell, 4, 12) + filter(kLpf12, 9) + amp(3, 6, 8, 6) +
                             fx(1, kChorus, 40, 60) + fx(2, kHallReverb, 110, 70)},

        // ---- Bells and mallets ----
        {"Church Bell", pcm(0, kBell, 9) + filter(kLpf24, 10) + amp(0, 7.5f, 0, 7) + fx(2, kHallReverb, 110, 70)},
        {"Tubular Chimes", pcm(0, kBell, 8, 12) + pcm(1, kVibes, 5) + filter(kLpf12, 9) + amp(0, 7, 0, 6.5f) +
                               fx(2, kHallReverb, 90, 60)},
        {"Music Box", level(10, 3) + pcm(0, kBell, 8, 24) + pcm(1, kVibes, 5, 12) + filter(kHpf, 2) + amp(0, 5.5f, 0, 5) +
                          fx(1, kShortDelay, 40, 40) + fx(2, kRoomReverb, 80, 60)},
        {"Vibraphone", pcm(0, kVibes, 9) + filter(kLpf24, 9) + amp(0, 6.8f, 0, 5.5f) + velocityBrightness(1) +
                           fx(1, kTremolo, 45, 70) + fx(2, kRoomReverb, 70, 55)},
        {"Marimba", pcm(0, kMarimba, 9) + filter(kLpf24, 10) + amp(0, 5, 0, 4) + fx(2, kRoomReverb, 60, 50)},

        // ---- Basses ----
        {"Finger Bass", level(10) + pcm(0, kBass, 9) + filter(kLpf24, 6, 0.5f, 1) + filterEnv(0, 4, 3, 2) +
                            amp(0, 6, 4, 2) + velocityBrightness(2) + fx(2, kRoomReverb, 30, 30)},
        {"Pick Bass", level(10) + pcm(0, kBass, 9) + pcm(1, kClav, 3, -12) + filter(kLpf24, 5, 2, 2.5f) +
                          filterEnv(0, 3, 2, 2) + amp(0, 6, 3, 2) + fx(1, kChorus, 30, 40)},
        {"Resonant Bass", pcm(0, kSawWave, 9) + pcm(1, kSquareWave, 6, -12) + mono(false) +
                              filter(kLpf24, 2.5f, 6, 3.5f) + filterEnv(0, 3, 1, 1.5f) + amp(0, 4, 7, 1) +
                              fx(1, kDistortion, 30, 110)},
        {"Sub Bass", level(3) + pcm(0, kSineWave, 9, -12) + pcm(1, kBass, 5) + mono(true, 1) + filter(kLpf24, 5) +
                         amp(0, 5, 10, 1.5f) + fx(1, kCompressor, 40, 30)},

        // ---- Leads and brass ----
        {"Brass Section", pcm(0, kBrass, 9) + pcm(1, kBrass, 7, 0, 8) + filter(kLpf24, 5, 0.5f, 2.5f) +
                              filterEnv(1.5f, 5, 5, 3) + amp(0.8f, 5, 9, 3) + velocityBrightness(1.5f) +
                              fx(2, kHallReverb, 70, 50)},
        {"Solo Flute", level(10, 4) + pcm(0, kFlute, 9) + mono(true, 2) + filter(kLpf12, 8) + amp(1, 5, 9, 3) +
                           wheelVibrato(0.12f, 5) + fx(2, kBpmDelay, 50, 45)},
        {"Digi Lead", pcm(0, kDigiWave, 9) + pcm(1, kSquareWave, 6, 7) + mono(true, 1.5f) +
                          filter(kLpf24, 6.5f, 3, 1.5f) + filterEnv(0, 4, 6, 2) + amp(0, 5, 10, 2) +
                          wheelVibrato() + fx(1, kDistortion, 50, 110) + fx(2, kBpmDelay, 64, 55)},
        {"Supersaw PCM", level(4) + pcm(0, kSawWave, 8) + pcm(1, kSawWave, 8, 0, 12) + unison(4, 32, 4, 8) +
                             filter(kLpf24, 7, 1) + amp(0, 5, 10, 3) + fx(1, kChorus, 40, 50) +
                             fx(2, kHallReverb, 70, 50)},

        // ---- Drums and percussion ----
        {"Drum Kit", level(10, 2) + pcm(0, kDrumKit, 9) + filter(kLpf24, 10) + amp(0, 8, 10, 6) + Settings{{kAnalog, 0}} +
                         fx(2, kRoomReverb, 40, 40)},
        {"Lo-Fi Kit", level(4) + pcm(0, kDrumKit, 9) + filter(kLpf24, 7.5f, 2) + amp(0, 8, 10, 5) + Settings{{kAnalog, 0}} +
                          fx(1, kDecimator, 70, 60) + fx(2, kCompressor, 50, 50)},
        {"Noise Sweep", pcm(0, kWhiteNoise, 9) + filter(kBpf, 5, 6) + matrix(0, kSourceMg1Bipolar, kDestCutoff, 4) +
                            Settings{{kMg1Freq, 2}} + amp(3, 5, 10, 6) + fx(2, kHallReverb, 100, 60)},
        // Sample-and-hold sweeps a band-pass over mallets and the kit an octave down.
        {"Wood And Metal", level(10, 2) + pcm(0, kMarimba, 9) + pcm(1, kDrumKit, 6, -12) + filter(kLpf24, 7, 3) +
                               matrix(0, kSourceMg1Bipolar, kDestCutoff, 2) +
                               Settings{{kMg1Wave, kLfoSampleHold}, {kMg1TempoSync, 1},
                                        {kMg1Freq, syncedSpeed(kSyncSixteenth)}} +
                               amp(0, 4.5f, 0, 3.5f) + fx(2, kBpmDelay, 64, 50)},

        // ---- Layers of multisounds and analog waveforms ----
        {"Analog Strings", pcm(0, kStrings, 8) + analog(1, kSaw, 6, 0, 7) + analog(2, kPulse, 4, -12) +
                               filter(kLpf24, 6, 1, 1) + filterEnv(3, 5, 7, 5) + amp(3.5f, 5, 9, 5) +
                               fx(1, kEnsemble, 80, 90) + fx(2, kHallReverb, 90, 60)},
        {"EP Saw Pad", pcm(0, kElectricPiano, 9) + analog(1, kSaw, 5, 12, 6) + filter(kLpf24, 6.5f, 1, 1.5f) +
                           filterEnv(0, 6, 4, 5) + amp(0, 6.5f, 5, 5) + fx(1, kChorus, 50, 60) +
                           fx(2, kHallReverb, 80, 55)},
        {"Bell Pad", pcm(0, kBell, 8) + pcm(1, kWarmPad, 7) + analog(2, kSaw, 3, 12, -8) +
                         filter(kLpf12, 7, 1) + amp(1, 6, 7, 6.5f) + fx(1, kChorus, 40, 50) +
                         fx(2, kHallReverb, 110, 70)},
        // VCO 1 and 2 sync while VCO 3 plays the bell: sync never moves a PCM oscillator.
        {"Sync Bells", analog(0, kSaw, 7) + analog(1, kSaw, 6, 7) + pcm(2, kBell, 7, 12) +
                           Settings{{kOscMod, 1}, {kOscModType, kSync}, {kFmSource, 1}, {kFmInt, 2.5f}} +
                           filter(kLpf24, 7, 1, 1) + filterEnv(0, 4, 4, 3) + amp(0, 6, 4, 4) +
                           fx(2, kBpmDelay, 64, 50)},
        {"Choir PWM", pcm(0, kChoir, 8) + analog(1, kPwm, 5) + Settings{{kPwmSource, 1}, {kPwmIntensity, 6}} +
                          filter(kLpf24, 7) + amp(4, 5, 10, 6) + fx(1, kEnsemble, 60, 70) +
                          fx(2, kHallReverb, 100, 70)},
        {"Acid Layer", level(5) + pcm(0, kSawWave, 8) + analog(1, kPulse, 6, -12) + mono(false) + filter(kSr4, 3, 7, 3) +
                           filterEnv(0, 2.5f, 0, 1) + amp(0, 4, 8, 1) + fx(1, kDistortion, 50, 60) +
                           fx(2, kBpmDelay, 64, 40)},
        {"Arp Marimba", level(10, 3) + pcm(0, kMarimba, 9) + analog(1, kTriangle, 4, 12) + filter(kLpf24, 9) +
                            amp(0, 4.5f, 0, 3) + Settings{{kArpSwitch, 1}, {kArpMode, kArpUp}, {kArpRange, 1},
                                                          {kMg2TempoSync, 1}, {kMg2Freq, syncedSpeed(kSyncEighth)}} +
                            fx(2, kBpmDelay, 64, 50)},
    };
}

} // namespace

const std::vector<Setting>& dallowInitSettings() {
    static const std::vector<Setting> settings = {
        {kVco1Wave, float(kPcm)}, {kVco1Pcm, float(kPiano)}, {kVco2Level, 0}, {kVco3Level, 0}, {kVco4Level, 0},
        {kFx1Edit1, 64},          {kFx1Edit1 + 1, 64},        {kFx1Edit1 + 4, 64}, {kFx1Edit1 + 5, 64}};
    return settings;
}

const std::vector<FactoryProgram>& dallowFactoryPrograms() {
    static const std::vector<FactoryProgram> programs = build();
    return programs;
}

} // namespace dallow_resources
