/*
 * Builds a fixed table of factory programs, each a name with a sparse list of settings that pair a
 * program row with a value. The enumerators name rows and menu choices, two helpers assemble lists
 * that several programs share, and build() puts the table together. A separate base list supplies
 * the patch sources the programs take for granted, and a program's own settings have to win over
 * it. Both lists are built once, on first use, and only read afterwards.
 */
#include "HespaFactoryPrograms.h"

namespace hespa_resources {

namespace {

// Program rows used below.
enum Row : int {
    // The numbers are positions in a program, so changing one redirects that setting in each
    // program that uses it. They have gaps: 18 and 19, for example, have no name here. Each row
    // has its own scale, as kTotalVoices 32, kPan 50 and kVco2Semi -12 show, so a value can't be
    // carried from one row to another.
    kVco1Wave = 1,
    kVco1Semi = 2,
    kVco1Level = 3,
    // VCO n takes four rows from 4 * (n - 1) in the order tune, wave, semi, level: VCO 3 starts at
    // 8, so its level is 8 + 3 = 11. VCO 1 fits the pattern with its wave at 1, but no tune row is
    // named for it.
    kVco2Tune = 4,
    kVco2Wave = 5,
    kVco2Semi = 6,
    kVco2Level = 7,
    kVco3Tune = 8,
    kVco3Wave = 9,
    kVco3Semi = 10,
    kVco3Level = 11,
    kVco4Tune = 12,
    kVco4Wave = 13,
    kVco4Semi = 14,
    // Programs turn off an oscillator they don't want with an explicit 0. "Bell: Resonant Tick"
    // does so for all four and takes its sound from kNoise through a highly resonant filter.
    kVco4Level = 15,
    kPortamento = 16,
    kDetune = 17,
    kPwmSource = 20,
    kPwmIntensity = 21,
    kPwWidth = 22,
    kNoise = 23,
    kCutoff = 24,
    kResonance = 25,
    kEgInt = 26,
    kKbdTrack = 27,
    // Both envelopes run attack, decay, sustain, release, four rows apart: filter decay is 29, amp
    // decay 33. In "Bass: Acid Squelch" the filter starts from cutoff 2 with kEgInt 3.5 and falls
    // back to a sustain of 0, while kAmpS 10 holds the note.
    kFilterA = 28,
    kFilterD = 29,
    kFilterS = 30,
    kFilterR = 31,
    kAmpA = 32,
    kAmpD = 33,
    // 10 holds a note while its key is down; 0 lets it die away by itself, as in the bells. The
    // host render test measures pitch from 200 ms into the note until its end, so the basic
    // programs need a held level.
    kAmpS = 34,
    kAmpR = 35,
    kOscMod = 36,
    // In the table a type goes with kOscMod 1 and brings its own rows: kXMod and kSyncXMod come
    // with kXModInt, kSync and kSyncXMod with kFmSource and kFmInt, and kVpm with kVpmSine on VCO
    // 3 and 4.
    kOscModType = 37,
    kOscModMode = 38,
    kXModInt = 39,
    kFmSource = 41,
    kFmInt = 42,
    kMg1Wave = 43,
    kMg1Freq = 44,
    kMg1Tempo = 46,
    kMg2Wave = 49,
    kMg2Freq = 50,
    kMg2KeySync = 51,
    kMg2Tempo = 52,
    kTrigger = 56,
    // In the table kUnison goes with kTrigger 1. Programs that set kUnisonVoices, such as "Lead:
    // Unison Stack", leave both of these rows alone.
    kKeyAssign = 58,
    kArpRange = 60,
    kArpMode = 61,
    kArpSwitch = 62,
    // Patch n has its source at row 63 + n, its destination at 71 + n and its amount at 79 + n, so
    // patch 2 is 65, 73 and 81. Destination and amount are set as a pair, because the base leaves
    // both at 0.
    kMg1Dest = 72, // the panel's patch routes: MG 1, MG 2 and envelope
    kMg2Dest = 73,
    kEnvDest = 74,
    kMg1Int = 80,
    kMg2Int = 81,
    kEnvInt = 82,
    kWheelSrc = 67, // virtual patch 4, the mod wheel's route
    kWheelDest = 75,
    kWheelInt = 83,
    kTotalVoices = 88,
    kUnisonVoices = 89,
    kUnisonDetune = 90,
    kPan = 93,
    kVolume = 94,
    kFilterType = 101,
    kOscDrive = 102,
    kSr4Track = 104,
    kAmpMode = 107,
};

// Effect slots: type (menu index) and parameters.
enum Fx : int { kFx1Type = 109, kFx1P1 = 110, kFx1P2 = 111, kFx2Type = 126, kFx2P1 = 127, kFx2P2 = 128 };
// One numbering serves both slots: kTremolo is in slot 1 for "Soft: Glass EP" and in slot 2 for
// "Hard: Drive Organ". Slot 2's rows lie 17 above slot 1's, as 109 and 126 for the type.
enum FxType : int {
    kReverb = 1,
    kBpmDelay = 2,
    kCompressor = 3,
    kGrain = 7,
    kChorus = 10,
    kFlanger = 11,
    kPhaser = 12,
    kModDelay = 13,
    kRoom = 14,
    kTremolo = 15,
    kDrive = 17,
    kHall = 18,
    kStereoDist = 19,
};
// These are for the VCO wave rows. The MG wave rows get plain numbers in the table, such as 3 and
// 4, which shouldn't be replaced by these names.
enum : int { kTriangle = 0, kSaw = 1, kPwm = 2, kPulse = 3, kVpmSine = 4 };
// The host render test reports a pitch failure by position among the last six programs and calls
// that the filter type, so the basic programs have to keep this order: position 4 is the kSr4 saw.
enum : int { kLpf12 = 0, kLpf24 = 1, kHpf = 2, kBpf = 3, kSr4 = 4, kVq40 = 5 };
enum : int { kUnison = 1, kPoly = 3 };
enum : int { kXMod = 0, kSyncXMod = 1, kSync = 2, kVpm = 3 };
// Patch destinations ("VPatch n Dest" choices) and the wheel vibrato source.
enum : int { kToPitch = 1, kToCutoff = 17, kToVcaGain = 20, kToPan = 35 };
// A choice for a source row, like the 88, 124 and 14 that the base writes to rows 64 to 66. Being
// a product, it gives no vibrato while the wheel is at zero, whatever MG 1 does.
enum : int { kMg1TimesWheel = 96 };

// Wheel vibrato: MG 1 (+-) x Mod.Wheel (+) on the pitch.
const std::vector<Setting> kVibrato = {{kWheelSrc, kMg1TimesWheel}, {kWheelDest, kToPitch}, {kWheelInt, 0.25f}};

// Appends without looking for duplicates: a row in both lists stays in twice, with the value from
// more last. The leads avoid that by leaving rows 67, 75 and 83 to kVibrato. The first list is
// taken by value, so the caller's copy is never changed.
std::vector<Setting> with(std::vector<Setting> settings, const std::vector<Setting>& more) {
    settings.insert(settings.end(), more.begin(), more.end());
    return settings;
}

// Leaves VCO 1 alone and undetuned, so that counting zero crossings finds the played pitch, 440 Hz
// within 1 Hz for note 69. The cutoff is an argument because the types need different ones: a
// high-pass removes what lies below its cutoff, so it gets 2 where the low-pass filters get 6. The
// float() is needed because braces refuse to narrow an int that isn't a constant.
std::vector<Setting> basic(int filterType, float cutoff) {
    return {{kFilterType, float(filterType)}, {kVco1Wave, kSaw}, {kVco2Level, 0}, {kVco3Level, 0},
            {kVco4Level, 0}, {kDetune, 0}, {kCutoff, cutoff}, {kAmpS, 10}, {kAmpR, 1}};
}

// The end of the list has a fixed meaning: the host render test takes the last six entries for the
// basic programs, so new ones go in before them. That test also renders each entry and expects it
// to differ from the others, so a copy under a new name fails.
std::vector<FactoryProgram> build() {
    return {
        // Leads.
        {"Lead: Ladder Saw",
         with({{kFilterType, kSr4}, {kVco1Wave, kSaw}, {kVco2Wave, kSaw}, {kVco2Tune, 12}, {kVco3Level, 0},
               {kVco4Level, 0}, {kKeyAssign, kUnison}, {kTrigger, 1}, {kPortamento, 2}, {kCutoff, 5.5f},
               {kResonance, 4}, {kEgInt, 2}, {kFilterD, 4}, {kFilterS, 3}, {kAmpA, 0}, {kAmpS, 10}, {kAmpR, 2},
               {kFx2Type, kModDelay}},
              kVibrato)},
        {"Lead: Sync Scream",
         with({{kFilterType, kSr4}, {kVco1Wave, kSaw}, {kVco2Wave, kSaw}, {kVco2Semi, 12}, {kVco3Level, 0},
               {kVco4Level, 0}, {kOscMod, 1}, {kOscModType, kSync}, {kFmSource, 1}, {kFmInt, 4},
               {kKeyAssign, kUnison}, {kTrigger, 1}, {kCutoff, 7}, {kResonance, 2}, {kFilterD, 4},
               {kFilterS, 6}, {kAmpS, 10}, {kAmpR, 2}, {kFx1Type, kDrive}, {kFx2Type, kBpmDelay}},
              kVibrato)},
        {"Lead: X-Mod Bite",
         with({{kFilterType, kLpf24}, {kVco1Wave, kTriangle}, {kVco2Wave, kSaw}, {kVco2Semi, -12},
               {kVco3Level, 0}, {kVco4Level, 0}, {kOscMod, 1}, {kOscModType, kXMod}, {kXModInt, 6},
               {kKeyAssign, kUnison}, {kTrigger, 1}, {kCutoff, 7.5f}, {kResonance, 3}, {kEgInt, 1.5f},
               {kFilterD, 3}, {kFilterS, 5}, {kAmpS, 10}, {kAmpR, 1.5f}},
              kVibrato)},
        {"Lead: Square Whistle",
         with({{kFilterType, kLpf12}, {kVco1Wave, kPulse}, {kPwWidth, 5}, {kVco2Level, 0}, {kVco3Level, 0},
               {kVco4Level, 0}, {kKeyAssign, kUnison}, {kTrigger, 1}, {kPortamento, 3}, {kCutoff, 6.5f},
               {kKbdTrack, 1}, {kAmpA, 0.5f}, {kAmpS, 10}, {kAmpR, 2.5f}, {kFx2Type, kHall}},
              kVibrato)},
        {"Lead: Unison Stack",
         with({{kFilterType, kSr4}, {kVco1Wave, kSaw}, {kVco2Wave, kSaw}, {kVco2Tune, -8}, {kVco3Level, 0},
               {kVco4Level, 0}, {kTotalVoices, 32}, {kUnisonVoices, 6}, {kUnisonDetune, 4}, {kCutoff, 6},
               {kResonance, 2}, {kEgInt, 1}, {kFilterS, 7}, {kAmpS, 10}, {kAmpR, 3}, {kFx1Type, kChorus}},
              kVibrato)},
        // Basses.
        {"Bass: Ladder Sub",
         {{kFilterType, kSr4}, {kVco1Wave, kSaw}, {kVco2Wave, kPulse}, {kVco2Semi, -12}, {kVco3Level, 0},
          {kVco4Level, 0}, {kKeyAssign, kUnison}, {kTrigger, 1}, {kCutoff, 3.5f}, {kResonance, 3}, {kEgInt, 2.5f},
          {kFilterD, 3}, {kFilterS, 2}, {kFilterR, 1}, {kAmpS, 10}, {kAmpR, 1}, {kFx2Type, kCompressor}}},
        {"Bass: Acid Squelch",
         {{kFilterType, kSr4}, {kVco1Wave, kSaw}, {kVco2Level, 0}, {kVco3Level, 0}, {kVco4Level, 0},
          {kKeyAssign, kUnison}, {kTrigger, 1}, {kPortamento, 1.5f}, {kCutoff, 2}, {kResonance, 8}, {kEgInt, 3.5f},
          {kFilterD, 2.5f}, {kFilterS, 0}, {kAmpS, 10}, {kAmpR, 0.5f}, {kOscDrive, 3}, {kFx1Type, kStereoDist}}},
        {"Bass: Round Triangle",
         {{kFilterType, kLpf24}, {kVco1Wave, kTriangle}, {kVco1Semi, -12}, {kVco2Wave, kTriangle}, {kVco2Level, 5},
          {kVco3Level, 0}, {kVco4Level, 0}, {kCutoff, 5}, {kAmpD, 6}, {kAmpS, 6}, {kAmpR, 1}}},
        {"Bass: VPM Growl",
         {{kFilterType, kVq40}, {kVco1Level, 0}, {kVco2Level, 0}, {kVco3Wave, kVpmSine}, {kVco3Level, 9},
          {kVco4Wave, kVpmSine}, {kVco4Semi, 12}, {kVco4Level, 6}, {kOscMod, 1}, {kOscModType, kVpm}, {kKeyAssign, kUnison},
          {kTrigger, 1}, {kCutoff, 6}, {kResonance, 3}, {kEgInt, 2}, {kFilterD, 3}, {kFilterS, 3},
          {kAmpS, 10}, {kAmpR, 1}}},
        {"Bass: Pluck Pulse",
         {{kFilterType, kLpf12}, {kVco1Wave, kPulse}, {kPwWidth, 3}, {kVco2Level, 0}, {kVco3Level, 0},
          {kVco4Level, 0}, {kCutoff, 3}, {kResonance, 5}, {kEgInt, 4}, {kFilterD, 2}, {kFilterS, 0},
          {kAmpD, 4}, {kAmpS, 0}, {kAmpR, 1}}},
        // Hard synths.
        {"Hard: Brass Stab",
         {{kFilterType, kSr4}, {kVco1Wave, kSaw}, {kVco2Wave, kSaw}, {kVco2Tune, 10}, {kVco3Level, 0},
          {kVco4Level, 0}, {kCutoff, 4}, {kResonance, 1}, {kEgInt, 3}, {kFilterA, 1.5f}, {kFilterD, 4},
          {kFilterS, 4}, {kAmpA, 0.5f}, {kAmpS, 9}, {kAmpR, 2}, {kFx2Type, kRoom}}},
        {"Hard: Hoover Chorus",
         {{kFilterType, kLpf24}, {kVco1Wave, kPulse}, {kPwWidth, 2}, {kVco2Wave, kSaw}, {kVco2Semi, -12},
          {kVco3Wave, kPwm}, {kVco3Level, 6}, {kPwmSource, 1}, {kPwmIntensity, 8}, {kVco4Level, 0},
          {kTotalVoices, 24}, {kUnisonVoices, 3}, {kUnisonDetune, 5}, {kPortamento, 2}, {kCutoff, 8},
          {kAmpS, 10}, {kAmpR, 3}, {kFx1Type, kChorus}, {kFx2Type, kHall}}},
        {"Hard: Sync Sweep",
         {{kFilterType, kHpf}, {kVco1Wave, kSaw}, {kVco2Wave, kSaw}, {kVco2Semi, 12}, {kVco3Level, 0},
          {kVco4Level, 0}, {kOscMod, 1}, {kOscModType, kSyncXMod}, {kXModInt, 3}, {kFmSource, 1}, {kFmInt, 6},
          {kFilterD, 7}, {kFilterS, 0}, {kCutoff, 2}, {kAmpS, 10}, {kAmpR, 2}, {kFx2Type, kFlanger}}},
        {"Hard: Drive Organ",
         {{kFilterType, kLpf12}, {kVco1Wave, kTriangle}, {kVco2Wave, kTriangle}, {kVco2Semi, 12},
          {kVco3Wave, kTriangle}, {kVco3Semi, 19}, {kVco3Level, 6}, {kVco4Wave, kTriangle}, {kVco4Semi, -12},
          {kVco4Level, 7}, {kDetune, 0}, {kCutoff, 8.5f}, {kOscDrive, 6}, {kAmpMode, 1}, {kAmpR, 0.5f},
          {kFx1Type, kDrive}, {kFx2Type, kTremolo}}},
        // Soft synths.
        {"Soft: Warm Keys",
         {{kFilterType, kLpf24}, {kVco1Wave, kSaw}, {kVco2Wave, kTriangle}, {kVco2Semi, 12}, {kVco2Level, 5},
          {kVco3Level, 0}, {kVco4Level, 0}, {kCutoff, 4.5f}, {kKbdTrack, 1}, {kEgInt, 1.5f}, {kFilterD, 5},
          {kFilterS, 3}, {kAmpD, 6}, {kAmpS, 5}, {kAmpR, 3}, {kFx1Type, kChorus}, {kFx2Type, kRoom}}},
        {"Soft: Flute Triangle",
         {{kFilterType, kLpf12}, {kVco1Wave, kTriangle}, {kVco2Level, 0}, {kVco3Level, 0}, {kVco4Level, 0},
          {kNoise, 1.5f}, {kCutoff, 6}, {kAmpA, 2}, {kAmpS, 9}, {kAmpR, 2.5f}, {kMg1Dest, kToPitch},
          {kMg1Int, 0.15f}, {kMg1Freq, 5.5f}, {kFx2Type, kHall}}},
        {"Soft: Hollow Pulse",
         {{kFilterType, kBpf}, {kVco1Wave, kPulse}, {kPwWidth, 1.5f}, {kVco2Wave, kPulse}, {kVco2Semi, -12},
          {kVco2Level, 6}, {kVco3Level, 0}, {kVco4Level, 0}, {kCutoff, 6}, {kResonance, 3}, {kAmpA, 1},
          {kAmpS, 8}, {kAmpR, 3}, {kFx2Type, kModDelay}}},
        {"Soft: Glass EP",
         {{kFilterType, kLpf24}, {kVco1Wave, kTriangle}, {kVco2Wave, kTriangle}, {kVco2Semi, 12}, {kVco2Level, 4},
          {kVco3Wave, kVpmSine}, {kVco4Wave, kVpmSine}, {kVco4Semi, 4}, {kVco4Level, 3}, {kOscMod, 1},
          {kOscModType, kVpm}, {kCutoff, 9}, {kAmpD, 7}, {kAmpS, 2}, {kAmpR, 4}, {kFx1Type, kTremolo},
          {kFx2Type, kRoom}}},
        // Motion.
        {"Motion: Wah Sweep",
         {{kFilterType, kBpf}, {kVco1Wave, kSaw}, {kVco2Wave, kSaw}, {kVco2Tune, 7}, {kVco3Level, 0},
          {kVco4Level, 0}, {kCutoff, 4.5f}, {kResonance, 6}, {kMg1Dest, kToCutoff}, {kMg1Int, 3}, {kMg1Freq, 3},
          {kAmpS, 10}, {kAmpR, 2}, {kFx2Type, kPhaser}}},
        {"Motion: Tempo Gate",
         {{kFilterType, kSr4}, {kVco1Wave, kSaw}, {kVco2Wave, kPulse}, {kVco2Semi, -12}, {kVco3Level, 0},
          {kVco4Level, 0}, {kCutoff, 5}, {kResonance, 3}, {kMg2Wave, 3}, {kMg2Tempo, 1}, {kMg2Dest, kToVcaGain},
          {kMg2Int, 9}, {kAmpS, 10}, {kAmpR, 1}, {kFx2Type, kBpmDelay}}},
        {"Motion: S&H Bubbles",
         {{kFilterType, kVq40}, {kVco1Wave, kSaw}, {kVco2Level, 0}, {kVco3Level, 0}, {kVco4Level, 0},
          {kCutoff, 4}, {kResonance, 7}, {kMg1Wave, 4}, {kMg1Freq, 5}, {kMg1Dest, kToCutoff}, {kMg1Int, 4},
          {kAmpS, 10}, {kAmpR, 3}, {kFx2Type, kReverb}}},
        {"Motion: PWM Drift",
         {{kFilterType, kLpf24}, {kVco1Level, 0}, {kVco2Level, 0}, {kVco3Wave, kPwm}, {kVco3Level, 8},
          {kVco4Wave, kPwm}, {kVco4Semi, -12}, {kVco4Level, 6}, {kPwmSource, 0}, {kPwmIntensity, 9},
          {kMg2Freq, 2}, {kCutoff, 6}, {kAmpA, 2}, {kAmpS, 9}, {kAmpR, 4}, {kMg1Dest, kToPan}, {kMg1Int, 2},
          {kFx1Type, kChorus}}},
        // Pads and strings.
        {"Pad: Ladder Strings",
         {{kFilterType, kSr4}, {kVco1Wave, kSaw}, {kVco2Wave, kSaw}, {kVco2Tune, 9}, {kVco3Wave, kSaw},
          {kVco3Tune, -9}, {kVco3Level, 7}, {kVco4Level, 0}, {kCutoff, 5}, {kResonance, 1.5f}, {kEgInt, 1},
          {kFilterA, 4}, {kFilterD, 6}, {kFilterS, 6}, {kFilterR, 5}, {kAmpA, 4.5f}, {kAmpS, 9}, {kAmpR, 5.5f},
          {kFx1Type, kChorus}, {kFx2Type, kHall}}},
        {"Pad: Slow Noise Air",
         {{kFilterType, kHpf}, {kVco1Wave, kTriangle}, {kVco2Wave, kTriangle}, {kVco2Tune, 5}, {kVco3Level, 0},
          {kVco4Level, 0}, {kNoise, 5}, {kCutoff, 4}, {kResonance, 3}, {kAmpA, 6}, {kAmpS, 10}, {kAmpR, 7},
          {kEnvDest, kToCutoff}, {kEnvInt, 2}, {kFilterA, 6}, {kFx2Type, kHall}}},
        {"Pad: Unison Choir",
         {{kFilterType, kBpf}, {kVco1Wave, kPulse}, {kPwWidth, 4}, {kVco2Wave, kSaw}, {kVco3Level, 0},
          {kVco4Level, 0}, {kTotalVoices, 48}, {kUnisonVoices, 4}, {kUnisonDetune, 3}, {kCutoff, 5.5f},
          {kResonance, 4}, {kAmpA, 5}, {kAmpS, 9}, {kAmpR, 6}, {kMg2Dest, kToCutoff}, {kMg2Int, 1}, {kMg2Freq, 1.5f},
          {kFx2Type, kReverb}}},
        {"Pad: Wide Pan",
         {{kFilterType, kLpf12}, {kVco1Wave, kSaw}, {kVco2Wave, kSaw}, {kVco2Tune, -7}, {kVco3Level, 0},
          {kVco4Level, 0}, {kCutoff, 5}, {kAmpA, 3}, {kAmpS, 9}, {kAmpR, 5}, {kMg1Dest, kToPan}, {kMg1Int, 8},
          {kMg1Freq, 2}, {kFx2Type, kHall}}},
        // Bells and decays.
        {"Bell: VPM Chime",
         {{kFilterType, kLpf24}, {kVco1Wave, kTriangle}, {kVco2Wave, kTriangle}, {kVco2Semi, 12}, {kVco2Level, 7},
          {kVco3Wave, kVpmSine}, {kVco3Semi, 12}, {kVco4Wave, kVpmSine}, {kVco4Semi, 7}, {kVco4Level, 4},
          {kOscMod, 1}, {kOscModType, kVpm}, {kCutoff, 9}, {kAmpD, 7.5f}, {kAmpS, 0}, {kAmpR, 6},
          {kFx2Type, kHall}}},
        {"Bell: Ring X-Mod",
         {{kFilterType, kHpf}, {kVco1Wave, kTriangle}, {kVco2Wave, kTriangle}, {kVco2Semi, 12}, {kVco2Tune, 37},
          {kVco3Level, 0}, {kVco4Level, 0}, {kOscMod, 1}, {kOscModType, kXMod}, {kXModInt, 8}, {kCutoff, 3},
          {kAmpD, 6.5f}, {kAmpS, 0}, {kAmpR, 5}, {kFx2Type, kRoom}}},
        {"Bell: Resonant Tick",
         {{kFilterType, kSr4}, {kVco1Level, 0}, {kVco2Level, 0}, {kVco3Level, 0}, {kVco4Level, 0}, {kNoise, 6},
          {kCutoff, 6}, {kResonance, 9}, {kSr4Track, 10}, {kAmpD, 5}, {kAmpS, 0}, {kAmpR, 4},
          {kFx2Type, kBpmDelay}}},
        // Arpeggios and sequences.
        {"Arp: Up Pluck",
         {{kFilterType, kSr4}, {kVco1Wave, kSaw}, {kVco2Wave, kPulse}, {kVco2Level, 5}, {kVco3Level, 0},
          {kVco4Level, 0}, {kArpSwitch, 1}, {kArpMode, 2}, {kArpRange, 1}, {kMg2Tempo, 1}, {kMg2KeySync, 1}, {kMg2Freq, 8.5f}, {kCutoff, 3},
          {kResonance, 4}, {kEgInt, 4}, {kFilterD, 2.5f}, {kFilterS, 0}, {kAmpD, 3}, {kAmpS, 0}, {kAmpR, 2.5f},
          {kFx2Type, kBpmDelay}}},
        {"Arp: Random Bleeps",
         {{kFilterType, kVq40}, {kVco1Wave, kPulse}, {kVco2Level, 0}, {kVco3Level, 0}, {kVco4Level, 0},
          {kArpSwitch, 1}, {kArpMode, 3}, {kArpRange, 2}, {kMg2Freq, 5}, {kCutoff, 5}, {kResonance, 5},
          {kEgInt, 3}, {kFilterD, 2}, {kFilterS, 0}, {kAmpD, 2.5f}, {kAmpS, 0}, {kAmpR, 2}, {kFx1Type, kGrain},
          {kFx2Type, kReverb}}},
        {"Arp: Octave Bass",
         {{kFilterType, kLpf24}, {kVco1Wave, kSaw}, {kVco1Semi, -12}, {kVco2Level, 0}, {kVco3Level, 0},
          {kVco4Level, 0}, {kArpSwitch, 1}, {kArpMode, 0}, {kArpRange, 1}, {kMg2Tempo, 1}, {kMg2KeySync, 1}, {kMg2Freq, 7.7f}, {kCutoff, 4},
          {kResonance, 3}, {kEgInt, 3}, {kFilterD, 2}, {kFilterS, 1}, {kAmpS, 8}, {kAmpR, 1},
          {kFx1Type, kCompressor}}},
        {"Arp: Pan Sequence",
         {{kFilterType, kBpf}, {kVco1Wave, kSaw}, {kVco2Wave, kSaw}, {kVco2Semi, 12}, {kVco3Level, 0},
          {kVco4Level, 0}, {kArpSwitch, 1}, {kArpMode, 1}, {kArpRange, 0}, {kMg2Freq, 5.5f}, {kCutoff, 6},
          {kResonance, 3}, {kMg1Dest, kToPan}, {kMg1Int, 7}, {kMg1Freq, 3}, {kAmpD, 3}, {kAmpS, 2}, {kAmpR, 2},
          {kPan, 50}, {kFx2Type, kModDelay}}},
        // Basic tones: one saw through each filter type, no modulation and no effects, the
        // starting points for programs of one's own.
        {"Basic: LPF12 Saw", basic(kLpf12, 6)},
        {"Basic: LPF24 Saw", basic(kLpf24, 6)},
        {"Basic: HPF Saw", basic(kHpf, 2)},
        {"Basic: BPF Saw", basic(kBpf, 5.5f)},
        {"Basic: SR4 Saw", basic(kSr4, 6)},
        {"Basic: VQ40 Saw", basic(kVq40, 6)},
    };
}

} // namespace

// With the sources in place, a program names only a destination and an amount: "Motion: Wah Sweep"
// writes kToCutoff to row 72 and 3 to row 80, while row 64 already holds MG 1. These settings have
// to be applied before a program's own, or their zeros would erase its routes.
const std::vector<Setting>& hespaProgramBase() {
    // Sources MG 1 (+-), MG 2 (+-) and VCF EG (+) on patches 1-3, no destination, no amount.
    static const std::vector<Setting> base = {{64, 88}, {65, 124}, {66, 14}, {72, 0}, {73, 0},
                                              {74, 0},  {80, 0},   {81, 0},  {82, 0}};
    return base;
}

const std::vector<FactoryProgram>& hespaFactoryPrograms() {
    // build() runs on the first call only, and the language makes that initialisation thread-safe;
    // later calls return the same vector. It reads kVibrato, a namespace-scope object, so the
    // first call must not come from another file's static initialiser, which may run before
    // kVibrato exists.
    static const std::vector<FactoryProgram> programs = build();
    return programs;
}

} // namespace hespa_resources
