/*
 * Turns short sound recipes into lists of parameter settings. Small helpers each return the
 * settings of one section of the instrument, a program joins them with +, and two accessors hand
 * out lists that are built once and then shared. Values stay in display units here; the resource
 * tool normalises them, applies the Init settings first and the program's own after them, so a
 * program overrides Init wherever both name the same parameter. The tool also looks up each
 * program's level trim by name, so renaming a program means renaming its row in
 * palvioProgramLevels too.
 */
#include "PalvioFactoryPrograms.h"

#include "EffectMenus.h"
#include "FamilyProgramRows.h"
#include "FamilySettings.h"

#include <algorithm>

namespace palvio_resources {

namespace {

// Program rows, by name.
using enum velmar::sorvik::tools::FamilyRow;

// The effect slot ids used below.
using enum velmar::sorvik::tools::edit_slot::Effect;
// Choices of the list rows used below.
enum : int { kTriangle = 0, kSaw = 1, kPwm = 2, kPulse = 3, kPcm = 4 };
// A choice number is the display value of its list row, and the resource tool scales it by the
// row's minimum and maximum. On a list that runs from 0 to 5, kHpf becomes 2 / 5 = 0.4.
// Renumbering a constant therefore selects another choice without any compile error.
enum : int { kLpf12 = 0, kLpf24 = 1, kHpf = 2, kBpf = 3, kSr4 = 4, kVq40 = 5 };
enum : int { kChordMemory = 0, kUnison = 1, kOriginalPoly = 2 };
// Choice 1 has no name here. The gap must stay, because closing it would give the programs that
// use kSync and kVpm a different modulation type.
enum : int { kXMod = 0, kSync = 2, kVpm = 3 };
enum : int { kArpUpDown = 0, kArpDown = 1, kArpUp = 2, kArpRandom = 3 };
// Choices 1 and 2 are unnamed, so the rectangle keeps its explicit 3.
enum : int { kLfoTriangle = 0, kLfoRectangle = 3 };
// Matrix sources and destinations used below.
enum : int {
    kSourceVcfEg = 14,
    // The source for LFO modulation that runs by itself, as in the constant vibrato of Sync Lead.
    // The wheel product below gives nothing while the wheel is at zero, so swapping the two
    // changes whether a player hears the effect at rest.
    kSourceMg1Bipolar = 88,
    kSourceMg1TimesWheel = 96, // MG 1 (+-) * Mod.Wheel (+)
    kSourceMg2Bipolar = 124,
};
enum : int { kDestPitch = 1, kDestCutoff = 17, kDestVcaGain = 20, kDestPanpot = 35 };
// Tempo-synced LFO speeds as the panel's speed control stores them (its 14 steps).
enum : int { kSyncQuarter = 6, kSyncEighth = 9, kSyncSixteenth = 11 };

using namespace velmar::sorvik::tools::family_settings;

// Oscillator 1 takes no fine tuning, which leaves it as the pitch the others are detuned against:
// Warm Pad plays two saws on the same semitone with the second 9 cents away.
Settings osc1(int wave, float semitone = 0, float level = 8) {
    // The casts are required: brace initialisation rejects a run-time int where a float is
    // expected. Enumerator constants such as kSync convert without one, which is why the program
    // list can write them directly.
    return {{kVco1Wave, float(wave)}, {kVco1Semi, semitone}, {kVco1Level, level}};
}
// All four rows are written even when arguments are left out, so an omitted tuning means 0 and not
// whatever was set before. Init silences only oscillators 3 and 4; a program meant to sound with
// oscillator 1 alone must therefore mute this one itself, as Pure Triangle does with osc2(kSaw, 0,
// 0).
Settings osc2(int wave, float semitone = 0, float level = 8, float cents = 0) {
    return {{kVco2Wave, float(wave)}, {kVco2Semi, semitone}, {kVco2Level, level}, {kVco2Tune, cents}};
}
// Oscillators 3 and 4 are off the panel; programs that stack four oscillators set them.
Settings osc3(int wave, float semitone, float level, float cents = 0) {
    // Init sets this oscillator's level to 0, and the level given here replaces it because program
    // settings are applied after Init's. Semitone and level have no defaults, so each caller
    // states how the extra oscillator sits in the stack.
    return {{kVco3Wave, float(wave)}, {kVco3Semi, semitone}, {kVco3Level, level}, {kVco3Tune, cents}};
}
// Semitones follow the display range of -24..24, so the organ's top drawbar is already at the
// limit. Its four oscillators at 0, 12, 19 and 24 semitones give the 8', 4', 2 2/3' and 2'
// pitches: an octave halves the footage, and an octave and a fifth divides it by three.
Settings osc4(int wave, float semitone, float level, float cents = 0) {
    return {{kVco4Wave, float(wave)}, {kVco4Semi, semitone}, {kVco4Level, level}, {kVco4Tune, cents}};
}
// Chooses only the multisound; the oscillator must also be given the kPcm wave, as in osc1(kPcm,
// 0, 9) + pcm(0, kPluck). A vco of 0 means oscillator 1 and any other number means oscillator 2,
// so oscillators 3 and 4 cannot be reached from here. The sound is a position in the bundle, and
// the resource tool refuses to go on with fewer than 4 multisounds, which covers positions 0 to 3.
Settings pcm(int vco, int sound) {
    // In this namespace the wave choice kSaw hides the multisound kSaw of the header, so pcm(0,
    // kSaw) passes the wave's number. Both are 1, and they have to stay equal for PCM Saw Ensemble
    // to play the saw multisound.
    return {{vco == 0 ? kVco1Pcm : kVco2Pcm, float(sound)}};
}
// The mod wheel brings in an LFO vibrato (virtual patch 2, which Init routes to the cutoff).
Settings wheelVibrato(float depth = 0.15f) {
    // Adding 1 to each of the three row numbers moves from patch 1 to patch 2. Source, destination
    // and intensity are all replaced, since a leftover destination would send the vibrato to the
    // cutoff. Patch 1 stays free for a program's own routing.
    return {{kPatch1Src + 1, kSourceMg1TimesWheel}, {kPatch1Dest + 1, kDestPitch}, {kPatch1Int + 1, depth}};
}
// The LFO speed knob's value (0..10) for a tempo-synced step.
float syncedSpeed(int step) {
    // Fourteen steps have 13 intervals, so step 0 gives 0 and step 13 gives 10; kSyncSixteenth
    // gives 10 * 11 / 13, about 8.46. The step is converted to float first, as integer division
    // would turn every step below 13 into 0. Nothing is clamped here, so a step above 13 would
    // leave the knob's range.
    return 10.0f * float(step) / 13.0f;
}
// The arpeggiator stepping with LFO 2, synced to the tempo at `speed` (a panel speed step).
Settings arpeggio(int mode, int range, int speed) {
    // Pass the step itself, not a knob value, because the conversion happens here: kSyncEighth
    // ends up as about 6.92. Sync and speed are set together, since the speed only stands for a
    // step while the sync is on. LFO 2's speed is then taken, so a program that also uses this LFO
    // for a slow sweep would have one of the two speeds overwritten. Arp Pluck sets the
    // arpeggiator rows directly instead and leaves LFO 2 as Init has it.
    return {{kArpSwitch, 1},
            {kArpMode, float(mode)},
            {kArpRange, float(range)},
            {kMg2TempoSync, 1},
            {kMg2Freq, syncedSpeed(speed)}};
}

// A new program must keep to values the macro parameters can give back. The resource tool compares
// the stored parameters with a tolerance of 0.001 in normalised units and reports failure beyond
// that, so on a quantised control only values from its table will do. The names are plain pointers
// to string literals, which FactoryProgram does not own.
std::vector<FactoryProgram> build() {
    // Within a bank, the order written here is the order in which the programs are stored.
    // Inserting one in the middle shifts the position of those after it, while adding at the end
    // of a bank leaves the others in place.
    return {
        // ---- bank 0: pads, strings, brass, leads, basses ----
        {"Warm Pad", 0,
         level(10, 3.9f) + osc1(kSaw) + osc2(kSaw, 0, 7, 9) + filter(kLpf24, 5, 1, 1.5f) +
             filterEnv(5, 6, 6, 6) + amp(6, 5, 9, 6) + fx(1, kEnsemble, 90, 100) +
             fx(2, kHallReverb, 100, 70)},
        {"Glass Pad", 0,
         level(10, 2.7f) + osc1(kTriangle) + osc2(kPwm, 12, 5) +
             Settings{{kPwmSource, 1}, {kPwmIntensity, 6}} + filter(kLpf12, 7, 2) + amp(5, 5, 9, 7) +
             fx(1, kChorus, 60, 70) + fx(2, kHallReverb, 110, 80)},
        {"Sweep Pad", 0,
         level(10, 5) + osc1(kSaw) + osc2(kSaw, -12, 6, -7) + filter(kLpf24, 4, 5) +
             matrix(0, kSourceMg2Bipolar, kDestCutoff, 3) + Settings{{kMg2Freq, 1.5f}} + amp(5, 5, 10, 6) +
             fx(1, kPhaser, 40, 90) + fx(2, kHallReverb, 90, 70)},
        {"Unison Choir Pad", 0,
         level(3.9f) + osc1(kTriangle) + osc2(kSaw, 0, 4) + unison(3, 24, 3, 7) + filter(kVq40, 6, 3) +
             amp(5, 6, 9, 6) + fx(1, kEnsemble, 70, 80) + fx(2, kRoomReverb, 100, 70)},
        {"Dark SR4 Pad", 0,
         level(10, 3.6f) + osc1(kSaw) + osc2(kPulse, -12, 6) + filter(kSr4, 4, 3, 1) + filterEnv(6, 7, 5, 7) +
             amp(7, 5, 10, 8) + fx(2, kHallReverb, 120, 60)},

        {"Warm Strings", 0,
         osc1(kSaw) + osc2(kSaw, 0, 7, 8) + filter(kLpf24, 5.5f, 1.5f, 1) + filterEnv(4, 6, 6, 5) +
             amp(4.5f, 5, 9, 5.5f) + wheelVibrato() + fx(1, kEnsemble, 90, 100) + fx(2, kHallReverb, 90, 70)},
        {"Chamber Strings", 0,
         osc1(kSaw) + osc2(kSaw, 12, 4, 5) + filter(kLpf12, 6, 0, 0.5f) + amp(3.5f, 5, 9, 4.5f) +
             wheelVibrato() + fx(1, kEnsemble, 60, 60) + fx(2, kRoomReverb, 90, 60)},
        {"Pizzicato Strings", 0,
         level(10, 5) + osc1(kSaw) + osc2(kSaw, 0, 7, 6) + filter(kLpf24, 3, 1, 4) + filterEnv(0, 2, 0, 2) +
             amp(0, 2.5f, 0, 2) + fx(2, kRoomReverb, 80, 70)},
        // Four saws: the stack needs oscillators 3 and 4.
        {"Four Saw Strings", 0,
         osc1(kSaw) + osc2(kSaw, 0, 7, 7) + osc3(kSaw, 12, 4, -5) + osc4(kSaw, -12, 3) +
             filter(kLpf24, 6, 1) + amp(4, 5, 9, 5) + fx(1, kEnsemble, 100, 110) +
             fx(2, kHallReverb, 100, 60)},

        {"Unison Brass", 0,
         osc1(kSaw) + osc2(kSaw, 0, 8, -6) + unison(4, 32, 3, 8) + filter(kLpf24, 4, 1, 3) +
             filterEnv(2, 5, 5, 3) + amp(1, 5, 9, 3) + fx(2, kHallReverb, 70, 50)},
        {"Poly Brass", 0,
         osc1(kSaw) + osc2(kSaw, 0, 8, -7) + filter(kLpf24, 3.5f, 1, 4) + filterEnv(1.5f, 4, 4, 3) +
             amp(0.8f, 5, 9, 2.5f) + fx(2, kRoomReverb, 70, 60)},
        {"Sync Brass", 0,
         level(2) + osc1(kSaw) + osc2(kSaw, 5, 7) +
             Settings{{kOscMod, 1}, {kOscModType, kSync}, {kFmSource, 1}, {kFmInt, 3}} +
             filter(kLpf24, 6, 1, 2) + filterEnv(1, 4, 4, 3) + amp(0.5f, 5, 9, 2) +
             fx(1, kCompressor, 70, 40)},
        {"Soft Horns", 0,
         level(5.8f) + osc1(kPwm) + osc2(kTriangle, -12, 6) + filter(kLpf12, 4, 0, 2) +
             filterEnv(2, 5, 6, 3) + amp(2, 5, 9, 3) + wheelVibrato(0.1f) + fx(1, kChorus, 40, 50) +
             fx(2, kHallReverb, 80, 50)},

        {"Sync Lead", 0,
         osc1(kSaw) + osc2(kSaw, 7, 8) + Settings{{kOscMod, 1}, {kOscModType, kSync}, {kXModInt, 3}} +
             mono(true, 2) + filter(kLpf24, 7, 2, 1.5f) + filterEnv(0, 4, 5, 0) + amp(0, 5, 10, 2) +
             matrix(0, kSourceMg1Bipolar, kDestPitch, 0.6f) + Settings{{kMg1Freq, 5.5f}} +
             fx(1, kDistortion, 50, 90) + fx(2, kBpmDelay, 64, 60)},
        {"Square Lead", 0,
         level(10, 2.5f) + osc1(kPulse) + osc2(kPulse, -12, 5) + Settings{{kPwWidth, 5}} + mono(true, 3) +
             filter(kLpf24, 6, 2, 2) + amp(0, 5, 10, 2) + wheelVibrato(0.2f) + Settings{{kBendRange, 12}} +
             fx(2, kBpmDelay, 70, 50)},
        {"X-Mod Lead", 0,
         level(10, 3) + osc1(kTriangle) + osc2(kSaw, 7, 6) +
             Settings{{kOscMod, 1}, {kOscModType, kXMod}, {kXModInt, 5}} + mono(false) +
             filter(kLpf12, 7, 3) + amp(0, 5, 10, 2) + fx(1, kDistortion, 40, 70) +
             fx(2, kShortDelay, 60, 50)},
        {"VPM Lead", 0,
         osc1(kTriangle) + osc2(kTriangle, 12, 5) +
             Settings{{kOscMod, 1}, {kOscModType, kVpm}, {kXModInt, 6}} + mono(true, 1) + filter(kLpf24, 8) +
             amp(0, 6, 8, 3) + wheelVibrato() + fx(2, kHallReverb, 70, 50)},
        {"Screamer Lead", 0,
         level(1.8f) + osc1(kSaw) + osc2(kSaw, 0, 7, 12) + unison(4, 4, 2, 6) + mono(true, 1) +
             filter(kSr4, 5, 7, 1) + amp(0, 5, 10, 2) + fx(1, kTubeDrive, 80, 60) + fx(2, kBpmDelay, 60, 40)},
        {"Gliding Lead", 0,
         level(10, 3.5f) + osc1(kSaw) + osc2(kSaw, 7, 6) + mono(true, 5) + filter(kLpf24, 5, 6, 2) +
             filterEnv(0, 5, 6, 2) + amp(0, 5, 10, 3) + fx(1, kChorus, 50, 60)},

        {"Mono Sub Bass", 0,
         level(1.8f) + osc1(kSaw) + osc2(kPulse, -12, 8) + mono(true) + filter(kLpf24, 3.5f, 3, 2.5f) +
             filterEnv(0, 3, 2, 1) + amp(0, 5, 10, 1) + fx(2, kCompressor, 80, 20)},
        {"Acid Bass", 0,
         osc1(kSaw) + osc2(kSaw, 0, 0) + mono(false) + filter(kLpf24, 2, 8, 5) + filterEnv(0, 2.5f, 0, 1) +
             amp(0, 4, 7, 1) + fx(1, kDistortion, 60, 70)},
        {"Pulse Bass", 0,
         level(2) + osc1(kPulse) + osc2(kTriangle, -12, 8) + Settings{{kPwWidth, 7}} +
             filter(kLpf12, 4, 1, 2) + filterEnv(0, 3, 3, 1) + amp(0, 4, 6, 1.5f) +
             fx(1, kCompressor, 60, 40)},
        {"VQ40 Bass", 0,
         level(0.9f) + osc1(kSaw) + osc2(kSaw, -12, 7) + mono(false) + filter(kVq40, 3.5f, 5, 3) +
             filterEnv(0, 3, 2, 1) + amp(0, 5, 9, 1) + fx(2, kCompressor, 70, 30)},
        {"Unison Bass", 0,
         osc1(kSaw) + osc2(kPulse, -12, 6) + unison(6, 6, 2, 3) + mono(true) + filter(kLpf24, 3, 2, 3) +
             filterEnv(0, 3, 3, 1) + amp(0, 5, 10, 1.5f)},

        // ---- bank 1: keys, plucks, arpeggios, PCM sounds, effects, sequences ----
        // A plain tone: one triangle oscillator, open filter, no drift and no effects.
        {"Pure Triangle", 1,
         osc1(kTriangle) + osc2(kSaw, 0, 0) + Settings{{kAnalog, 0}, {kDetune, 0}} + filter(kLpf24, 10) +
             amp(0.2f, 5, 10, 2)},
        {"Poly Keys", 1,
         osc1(kTriangle) + osc2(kSaw, 0, 3) + filter(kLpf12, 5, 0, 3) + filterEnv(0, 5, 2, 3) +
             amp(0, 6, 2, 3) + fx(1, kChorus, 40, 50) + fx(2, kRoomReverb, 70, 50)},
        {"Electric Piano", 1,
         osc1(kTriangle) + osc2(kTriangle, 12, 4) +
             Settings{{kOscMod, 1}, {kOscModType, kVpm}, {kXModInt, 3}} + filter(kLpf24, 7, 0, 1) +
             amp(0, 6, 0, 4) + fx(1, kTremolo, 50, 60) + fx(2, kRoomReverb, 60, 50)},
        // Enough sustain to sit with the suite's other keys.
        {"Clav Keys", 1,
         level(10, 5) + osc1(kPulse) + osc2(kPulse, 12, 4) + Settings{{kPwWidth, 8.5f}} +
             filter(kBpf, 5, 4, 2) + filterEnv(0, 2, 2, 1) + amp(0, 5, 4, 1) + fx(1, kTubeDrive, 40, 60) +
             fx(2, kAutoPan, 50, 60)},
        // Drawbars: four triangles at 8', 4', 2 2/3' and 2', so oscillators 3 and 4 sound.
        {"Organ Drawbars", 1,
         level(6.4f) + osc1(kTriangle, 0, 8) + osc2(kTriangle, 12, 6) + osc3(kTriangle, 19, 4) +
             osc4(kTriangle, 24, 3) + Settings{{kDetune, 0}, {kAmpEgMode, 1}} + filter(kLpf24, 9) +
             fx(1, kChorus, 70, 90) + fx(2, kRoomReverb, 60, 40)},
        // Each key plays the chord memory (a major triad) moved onto it.
        {"Chord Memory Stabs", 1,
         level(10, 5) + osc1(kSaw) + osc2(kPulse, 0, 6) +
             Settings{{kKeyAssign, kChordMemory}, {kTotalVoices, 16}} + filter(kLpf24, 4, 2, 4) +
             filterEnv(0, 3, 1, 2) + amp(0, 3, 0, 2) + fx(2, kRoomReverb, 80, 60)},
        {"Original Poly Lead", 1,
         level(10, 4.8f) + osc1(kSaw) + osc2(kSaw, 12, 5) + Settings{{kKeyAssign, kOriginalPoly}} +
             filter(kLpf24, 6, 3, 1) + amp(0, 5, 9, 2) + fx(1, kPhaser, 50, 50)},

        {"Nylon Pluck", 1,
         level(10, 5) + osc1(kTriangle) + osc2(kSaw, 0, 3) + filter(kLpf12, 3, 0, 5) + filterEnv(0, 2, 0, 2) +
             amp(0, 4, 0, 3) + fx(2, kRoomReverb, 70, 50)},
        {"Bright Pluck", 1,
         level(10, 8) + osc1(kSaw) + osc2(kSaw, 12, 6) + filter(kLpf24, 4, 3, 5) + filterEnv(0, 1.5f, 0, 2) +
             amp(0, 3, 0, 3) + fx(1, kShortDelay, 60, 60) + fx(2, kHallReverb, 80, 60)},
        {"Harp Pluck", 1,
         osc1(kTriangle) + osc2(kTriangle, 12, 5) + filter(kHpf, 2) + amp(0, 6, 0, 6) +
             fx(2, kHallReverb, 110, 70)},
        {"Koto Pluck", 1,
         level(6.4f) + osc1(kPulse) + osc2(kSaw, 12, 3) + Settings{{kPwWidth, 8}} + filter(kSr4, 5, 5, 2) +
             filterEnv(0, 2, 0, 2) + amp(0, 3, 0, 3) + fx(1, kCombFilter, 50, 60) +
             fx(2, kRoomReverb, 60, 50)},

        {"Arp Pluck", 1,
         level(10, 8) + osc1(kSaw) + osc2(kPwm, 0, 5) +
             Settings{{kArpSwitch, 1}, {kArpMode, kArpUp}, {kArpRange, 1}} + filter(kLpf24, 3, 4, 4) +
             filterEnv(0, 2.5f, 0, 2) + amp(0, 3, 0, 2.5f) + fx(1, kShortDelay, 70, 50) +
             fx(2, kRoomReverb, 60, 60)},
        {"Synced Arp Up", 1,
         level(10, 10) + osc1(kSaw) + osc2(kSaw, -12, 5) + arpeggio(kArpUp, 1, kSyncSixteenth) +
             filter(kLpf24, 4, 3, 4) + filterEnv(0, 2, 0, 1) + amp(0, 2.5f, 0, 1.5f) +
             fx(2, kBpmDelay, 64, 60)},
        {"Random Arp", 1,
         level(10, 10) + osc1(kTriangle) + osc2(kPwm, 12, 5) + arpeggio(kArpRandom, 2, kSyncEighth) +
             filter(kLpf12, 6, 2, 2) + amp(0, 3, 0, 2) + fx(1, kPhaser, 40, 70) + fx(2, kRoomReverb, 70, 50)},
        {"Up Down Arp", 1,
         osc1(kPulse) + osc2(kTriangle, -12, 6) + arpeggio(kArpUpDown, 1, kSyncSixteenth) +
             filter(kSr4, 4, 4, 3) + filterEnv(0, 2, 0, 1) + amp(0, 2, 0, 1) + fx(2, kShortDelay, 70, 60)},
        {"Down Arp Bells", 1,
         level(10, 8) + osc1(kTriangle) + osc2(kTriangle, 19, 4) + arpeggio(kArpDown, 2, kSyncEighth) +
             filter(kLpf24, 9) + amp(0, 5, 0, 5) + fx(2, kHallReverb, 100, 70)},

        {"PCM Keys", 1,
         level(10, 5) + osc1(kPcm, 0, 9) + pcm(0, kPluck) + osc2(kPcm, -12, 3) + pcm(1, kSine) +
             filter(kLpf24, 8, 0, 0, 0.5f) + amp(0, 7, 3, 4) + fx(1, kChorus, 40, 50) +
             fx(2, kRoomReverb, 70, 50)},
        {"PCM Sine Bells", 1,
         osc1(kPcm, 0, 9) + pcm(0, kSine) + osc2(kPcm, 19, 5) + pcm(1, kSine) + filter(kLpf24, 10) +
             amp(0, 8, 0, 7) + fx(2, kHallReverb, 100, 80)},
        {"PCM Saw Ensemble", 1,
         osc1(kPcm) + pcm(0, kSaw) + osc2(kPcm, 0, 7, 10) + pcm(1, kSaw) + filter(kLpf24, 6, 1) +
             amp(2, 5, 9, 4) + fx(1, kEnsemble, 80, 90)},
        {"PCM Noise Breath", 1,
         level(10, 10) + osc1(kTriangle, 0, 7) + osc2(kPcm, 0, 7) + pcm(1, kNoise) + filter(kBpf, 5, 4, 1) +
             filterEnv(3, 5, 6, 4) + amp(3, 5, 9, 4) + fx(2, kHallReverb, 90, 60)},

        {"Noise Sweep FX", 1,
         osc1(kSaw, 0, 0) + osc2(kSaw, 0, 0) + Settings{{kNoise, 8}} + filter(kBpf, 5, 6) +
             matrix(0, kSourceMg2Bipolar, kDestCutoff, 6) + Settings{{kMg2Freq, 2}} + amp(3, 5, 10, 6) +
             fx(1, kTalkMod, 60, 40) + fx(2, kGateReverb, 80, 80)},
        // The phaser's notch sits above the bells' fundamental: lower, it cancels the
        // note a few milliseconds in, after a burst of the dry strike.
        {"Phase Bells", 1,
         level(9.8f) + osc1(kTriangle) + osc2(kTriangle, 19, 5) +
             Settings{{kOscMod, 1}, {kOscModType, kVpm}, {kXModInt, 5}} + filter(kLpf24, 9) +
             amp(0, 7, 0, 6) +
             Settings{{kPatch1Src, kSourceVcfEg}, {kPatch1Dest, kDestPanpot}, {kPatch1Int, 4}} +
             fx(1, kPhaser, 60, 80) + fx(2, kHallReverb, 100, 70)},
        {"Ring Mod Bells", 1,
         level(9.6f) + osc1(kTriangle) + osc2(kTriangle, 7, 5) + filter(kLpf24, 9) + amp(0, 6, 0, 5) +
             fx(1, kRingMod, 70, 80) + fx(2, kHallReverb, 90, 60)},
        // The release fades the drone out over some 20 s, well inside the host's tail.
        {"Grain Drone", 1,
         level(10, 1.1f) + osc1(kSaw) + osc2(kSaw, 7, 7) + filter(kLpf24, 5, 3) + amp(3.5f, 5, 10, 7) +
             fx(1, kGrainShift, 70, 80) + fx(2, kHallReverb, 120, 80)},
        {"Talking Saw", 1,
         level(3.6f) + osc1(kSaw) + osc2(kSaw, 0, 7, 10) + filter(kLpf24, 8, 1) + amp(0, 5, 10, 2) +
             fx(1, kTalkMod, 90, 70) + fx(2, kDecimator, 50, 60)},

        {"Slicer Sequence", 1,
         level(10, 0.3f) + osc1(kPulse) + osc2(kSaw, -12, 7, 8) + filter(kLpf24, 3.5f, 5, 2) +
             amp(0, 5, 10, 3) + fx(1, kSlicer, 60, 70) + fx(2, kBpmDelay, 64, 50)},
        {"Pump Chords", 1,
         level(10, 0.5f) + osc1(kSaw) + osc2(kPulse, 12, 5) + filter(kLpf12, 6, 1) + amp(0, 5, 10, 2) +
             fx(1, kPump, 80, 70) + fx(2, kRoomReverb, 60, 50)},
        // LFO 1 at eighth notes gates the amplifier through the matrix.
        {"Gate Sequence", 1,
         level(10, 0.3f) + osc1(kPwm) + osc2(kSaw, -12, 6) + matrix(0, kSourceMg1Bipolar, kDestVcaGain, 10) +
             Settings{{kMg1Wave, kLfoRectangle}, {kMg1TempoSync, 1}, {kMg1Freq, syncedSpeed(kSyncEighth)}} +
             filter(kLpf24, 5, 3, 2) + amp(0, 5, 10, 2) + fx(2, kGateReverb, 70, 60)},
        {"Quarter Pulse Pad", 1,
         level(10, 5) + osc1(kTriangle) + osc2(kSaw, 0, 5, 6) + matrix(0, kSourceMg1Bipolar, kDestCutoff, 4) +
             Settings{{kMg1Wave, kLfoTriangle}, {kMg1TempoSync, 1}, {kMg1Freq, syncedSpeed(kSyncQuarter)}} +
             filter(kLpf24, 4, 4) + amp(2, 5, 10, 4) + fx(1, kAutoPan, 60, 60) + fx(2, kHallReverb, 90, 50)},
    };
}

} // namespace

// Each effect slot spans four consecutive parameters: type, switch and two edits. The offsets 4
// and 5 therefore reach the same two edits in the following slot. An edit is divided by 127, so 64
// becomes about 0.504. Effect types and switches are not touched here.
const std::vector<Setting>& palvioInitSettings() {
    // The effect edits sit mid-way, so an effect type chosen on Init is heard at once.
    static const std::vector<Setting> settings = {{kVco3Level, 0},     {kVco4Level, 0},
                                                  {kFx1Edit1, 64},     {kFx1Edit1 + 1, 64},
                                                  {kFx1Edit1 + 4, 64}, {kFx1Edit1 + 5, 64}};
    return settings;
}

// The list is built on the first call and shared afterwards. Initialisation of a local static runs
// once even if several threads arrive together.
const std::vector<FactoryProgram>& palvioFactoryPrograms() {
    static const std::vector<FactoryProgram> programs = [] {
        std::vector<FactoryProgram> all = build();
        // The sort has to be stable: programs of the same bank compare as equal, and a plain sort
        // could reorder them and so change their stored positions. It lets a program be listed out
        // of bank order and still end up with its own bank, for instance a bank 0 entry added at
        // the end of the list.
        std::stable_sort(all.begin(), all.end(),
                         [](const FactoryProgram& a, const FactoryProgram& b) { return a.bank < b.bank; });
        return all;
    }();
    // The list lives until the process exits and is never changed after it is built, so callers
    // can hold the reference and the name pointers in it.
    return programs;
}

} // namespace palvio_resources
