/*
 * Describes the synth's sounds as data: each one is a flat list of row and value pairs, put
 * together from small helper functions that each return the rows for one section, such as an
 * oscillator pair, the filter or an envelope. join() strings these pieces together in the order
 * written, and order matters because a program may write the same row twice to adjust what a
 * helper set. The base list holds the starting sound, and the program lists state what makes each
 * sound its own. Both are built on first request, kept for the life of the process and handed out
 * by const reference. Values are not range-checked here.
 */
#include "WenloFactoryPrograms.h"

#include <initializer_list>

#include "EffectMenus.h"
#include "FamilyProgramRows.h"

namespace wenlo_resources {

using velmar::sorvik::tools::FactoryProgram;
using velmar::sorvik::tools::Setting;

namespace {

// Program rows, by name.
using enum velmar::sorvik::tools::FamilyRow;
// Row numbers used as the first half of a setting, next to the shared names brought in above. Both
// sets live in one scope, so a name added here must not repeat one from FamilyRow, or the file
// won't compile. The numbers must match the extension's own rows: a wrong one still compiles and
// simply sets something else. kArpLatch at 63 sits directly below the patch rows, which patch()
// counts from 64.
enum Row : int {
    kPwmBipolar = 19,
    kFmBipolar = 40,
    kMg1KeySync = 45,
    kMg2BaseNote = 53,
    kMg2Times = 54,
    kArpLatch = 63,
    kLevelCurve = 103,
};

using enum velmar::sorvik::tools::wide_slot::Slot;
using enum velmar::sorvik::tools::wide_slot::Effect;
// Choice numbers for an oscillator's wave, shared by carriers and modulators. kPwm and kPulse are
// separate choices with separate width rows: programs using kPwm set kPwmIntensity, while those
// using kPulse may set kPwWidth. Clav Funk takes kPwm with intensity 0, so its width stands still.
enum : int { kTriangle = 0, kSaw = 1, kPwm = 2, kPulse = 3, kSine = 4 };
// Filter type numbers for filter(). These lists are plain ints that overlap (kLpf12, kTriangle and
// kXMod are all 0), so the compiler can't catch a wave passed where a filter type belongs.
enum : int { kLpf12 = 0, kLpf24 = 1, kHpf = 2, kBpf = 3, kSr4 = 4, kVq40 = 5 };
// Numbering starts at 1 because choice 0 has no name here. A program that wants another key
// assignment than the base's has to write kKeyAssign itself, as mono() does.
enum : int { kUnison = 1, kOriginalPoly = 2 };
// Type 0 is a real modulation type, not "off". Switching modulation off takes kOscMod at 0, as
// Sine Drawbars and PWM Poly do.
enum : int { kXMod = 0, kSyncXMod = 1, kSync = 2, kVpm = 3 };
// Zero means double, so the argument called single in mode() reads as a flag: 1 for kSingle, 0 for
// kDouble.
enum : int { kDouble = 0, kSingle = 1 };
// The numbers follow the choice order, which is not the order one might expect: down comes before
// up.
enum : int { kArpUpDown = 0, kArpDown = 1, kArpUp = 2, kArpRandom = 3 };
// Sample and hold gives a stepped random value, so a patch from MG 1 lands on a new level at each
// step. S&H Harmonics sends it to VCO 2's level, which makes the modulation depth jump, and Random
// Drops sends it to pitch as well.
enum : int { kMgTriangle = 0, kMgSampleHold = 4 };
// Patch sources ("VPatch n Source" choices).
enum : int {
    // Source 0 is left unnamed; a patch being cleared carries it, as in patch(4, 0, 0, 0).
    kVelocity = 1,
    kKeyTrack = 3,
    kPressure = 5,
    kWheel = 8,
    kVcfEg = 14,
    // Product sources scale one signal by another. E.Piano uses kVcaEgTimesVelocity so that the
    // extra depth on its first pair both dies away with the note and grows with a harder touch.
    kVcfEgTimesVelocity = 15,
    kVcaEg = 42,
    kVcaEgTimesVelocity = 43,
    kMg1 = 70,
    // The bipolar form is its own choice, not a negative intensity: 88 here against 70 for kMg1.
    // The base uses it for vibrato, where the pitch has to move to both sides of the note.
    kMg1Bipolar = 88,
    // The product with the wheel is zero while the wheel is down, so a patch from this source is
    // silent until the player moves it. The base builds its wheel vibrato this way.
    kMg1TimesWheel = 96,
    kMg2 = 106,
    kMg2Bipolar = 124,
};
// Patch destinations ("VPatch n Dest" choices).
enum : int {
    kToPitch = 1,
    // Moves VCO 2 alone. In the sync programs this changes the timbre while the note keeps its
    // pitch, because the synced oscillator is restarted at the other one's rate. kToPitch is the
    // one to use when the note itself should move, as in Kick Drop.
    kToVco2Pitch = 4,
    // For a VPM pair the modulator's level is the modulation depth, so this destination brightens
    // or darkens the first pair rather than making it louder. kToVco4Level does the same for the
    // second pair.
    kToVco2Level = 9,
    kToVco4Level = 11,
    kToCutoff = 17,
    kToResonance = 18,
    kToVcaGain = 20,
    kToXMod = 33,
    kToPan = 35,
};

using Settings = std::vector<Setting>;

// Keeps every setting in order and removes no duplicates. Octave Sub Choir shows why that matters:
// filter() writes kEgInt 0 because its last argument is omitted, and a later {kEgInt, 1} follows
// it in the list. Moving the later piece ahead of filter() would put the 0 last. The same goes for
// kVco2Level after a pair() of depth 0 in the sync programs.
Settings join(std::initializer_list<Settings> parts) {
    Settings all;
    // The elements of an initializer_list are const, so the settings are copied, not moved. An
    // empty part adds nothing, and no parts at all give an empty list.
    for (const Settings& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Writes the switch, the type and the mode together, so a VPM program doesn't depend on what the
// base has in those rows. It leaves kXModInt alone, since the depth of VPM comes from the
// modulator level given to pair().
Settings vpm() {
    return {{kOscMod, 1}, {kOscModType, kVpm}, {kOscModMode, kDouble}};
}

// Oscillator modulation of another type (VCO Modulation on).
Settings mode(int type, int single, float xmod) {
    // For example, mode(kSyncXMod, kDouble, 2) gives kOscMod 1, kOscModType 1, kOscModMode 0 and
    // kXModInt 2. Each program built with this also clears patch 4, because the base routes the
    // wheel to VCO 2's level there.
    return {{kOscMod, 1}, {kOscModType, float(type)}, {kOscModMode, float(single)}, {kXModInt, xmod}};
}

// A VPM pair: the carrier (VCO 1 or VCO 3) with its wave, level and semitone, the
// modulator (VCO 2 or VCO 4) with its wave, harmonic (0 for half the carrier) and depth.
Settings pair(int n, int carrierWave, float level, float semitone, int modulatorWave, int harmonic,
              float depth) {
    // Any n other than 1 selects the second pair; there is no check for a third.
    const int carrier = n == 1 ? kVco1Wave : kVco3Wave;
    // The rows are offsets from the carrier's wave row, so this relies on both pairs having the
    // same layout. Take care with the order: the function takes level before semitone, but the
    // semitone row comes first. Half Sub's pair(1, kSine, 10, -12, kSine, 0, 3.5f) writes wave 4,
    // semitone -12 and level 10, then modulator wave 4, harmonic 0 and depth 3.5. Offset 3 is not
    // written, so whatever is there stays as it was.
    return {{carrier, float(carrierWave)},       {carrier + 1, semitone},        {carrier + 2, level},
            {carrier + 4, float(modulatorWave)}, {carrier + 5, float(harmonic)}, {carrier + 6, depth}};
}

// Mutes both oscillators of the second pair but leaves their waves, pitches and tuning untouched.
// It repeats the base's zero levels, so a one-pair program says so in its own list.
Settings silentPair2() {
    return {{kVco3Level, 0}, {kVco4Level, 0}};
}

// The envelope amount is always written, even when the argument is omitted, so leaving it out
// means 0 rather than "keep the current value".
Settings filter(int type, float cutoff, float resonance, float egInt = 0) {
    // The float() around the type is needed: braces refuse to narrow an int that is only known at
    // run time. Constants such as kVpm in vpm() need no cast.
    return {{kFilterType, float(type)}, {kCutoff, cutoff}, {kResonance, resonance}, {kEgInt, egInt}};
}

// Sustain 0 makes a note fade while the key is still held, which is what the keys, bells and
// percussion rely on; E.Piano's amp(0, 6.5f, 0, 4) decays away by itself. The pads pair a slow
// attack with a high sustain.
Settings amp(float a, float d, float s, float r) {
    return {{kAmpA, a}, {kAmpD, d}, {kAmpS, s}, {kAmpR, r}};
}

// This envelope is also a patch source, so it can be useful with the filter's own amount at 0.
// Kick Drop does that: filterEg(0, 2.5f, 0, 2) feeds only pitch, which starts high and drops to
// the played note as the envelope falls to its sustain of 0.
Settings filterEg(float a, float d, float s, float r) {
    return {{kFilterA, a}, {kFilterD, d}, {kFilterS, s}, {kFilterR, r}};
}

// Virtual patch n (1..8): source, destination and intensity (-10..10).
Settings patch(int n, int source, int destination, float intensity) {
    // Sources, destinations and intensities sit in three blocks of eight rows: 64 to 71, 72 to 79
    // and 80 to 87. patch(5, kVcaEg, kToVco2Level, 3) writes 42 to row 68, 9 to row 76 and 3 to
    // row 84. An n outside 1 to 8 lands on a neighbour: 0 would put the source in kArpLatch, and 9
    // would put it in patch 1's destination. A negative intensity reverses the effect, as in Key
    // Tracked Bell Pad, where higher keys get less depth.
    return {{63 + n, float(source)}, {71 + n, float(destination)}, {79 + n, intensity}};
}

// Both slots are always written, first then second. The names come from the Effect enum, where
// kFxLpf and kFxBpf are effects and must not be confused with the filter types kLpf12 and kBpf.
Settings fx(int type1, int type2) {
    return {{kFx1Type, float(type1)}, {kFx2Type, float(type2)}};
}

// One voice is made by choosing unison and giving it a single voice, so this overwrites any unison
// voice count placed before it. Unison Fifths needs six voices and therefore writes these rows
// itself.
Settings mono(float portamento) {
    return {{kKeyAssign, kUnison}, {kUnisonVoices, 1}, {kTrigger, 1}, {kPortamento, portamento}};
}

// MG 2 is the arpeggiator's clock, so this takes over its tempo sync and rate; a program using it
// shouldn't also count on MG 2 running freely.
Settings arp(int arpMode, int range, int baseNote, int times) {
    // The times row counts backwards, hence 16 - times: 1 is stored as 15 and 16 as 0, so times
    // has to stay within 1 to 16. arp(kArpUp, 1, 7, 1) stores mode 2, range 1, base note 7 and
    // times 15.
    return {{kArpSwitch, 1},    {kArpMode, float(arpMode)},      {kArpRange, float(range)},
            {kMg2TempoSync, 1}, {kMg2BaseNote, float(baseNote)}, {kMg2Times, float(16 - times)}};
}

// Position in this list decides the program number. Init is program 0, so the first entry is 1,
// and the host test asks for "0:21" to get Pad: Octave Sub Choir, the 21st entry. Inserting or
// reordering entries above it would make that test play another sound, so new programs are least
// disruptive at the end.
std::vector<FactoryProgram> build() {
    // Most programs put their own modulation on patches 5 and 6, because the base already uses 1
    // to 4. Reusing one of those replaces what the base does there: Wheel Growl raises patch 4 to
    // 5 for a stronger wheel, and Noise Wind turns patch 3 from vibrato into filter movement. Rows
    // a program leaves out, such as kVolume in Harpsi Pulse, have their starting value in the
    // base.
    return {
        // Keys: VPM pairs whose depth follows the envelope and the velocity.
        {"Keys: VPM E.Piano", join({vpm(),
                                    pair(1, kSine, 8, 0, kSine, 1, 2.5f),
                                    pair(2, kSine, 3, 12, kSine, 14, 1.2f),
                                    filter(kLpf12, 8.5f, 0),
                                    amp(0, 6.5f, 0, 4),
                                    patch(5, kVcaEgTimesVelocity, kToVco2Level, 2.5f),
                                    patch(6, kVcaEg, kToVco4Level, 2),
                                    {{kVolume, 10}},
                                    fx(kChorus, kRoom)})},
        {"Keys: Bell Tines", join({vpm(),
                                   pair(1, kSine, 8, 0, kSine, 5, 2.5f),
                                   pair(2, kSine, 6, 19, kSine, 2, 2),
                                   {{kVco3Tune, 7}},
                                   filter(kLpf12, 9, 0),
                                   amp(0, 7.5f, 0, 7),
                                   patch(5, kVcaEg, kToVco2Level, 2),
                                   patch(6, kKeyTrack, kToPan, 4),
                                   {{kVolume, 10}},
                                   fx(kFlanger, kHall)})},
        {"Keys: Sine Drawbars", join({{{kOscMod, 0}},
                                      pair(1, kSine, 8, 0, kSine, 12, 6),
                                      pair(2, kSine, 6, 19, kSine, 24, 5),
                                      filter(kLpf12, 10, 0),
                                      amp(0, 5, 10, 1),
                                      {{kAmpEgMode, 1}, {kVolume, 7}, {kMg1Freq, 6}},
                                      fx(kTremolo, kDrive)})},
        {"Keys: Harpsi Pulse", join({vpm(),
                                     pair(1, kPulse, 10, 0, kSine, 2, 1.5f),
                                     pair(2, kSaw, 4, 12, kSine, 3, 1),
                                     {{kPwWidth, 2.5f}},
                                     filter(kHpf, 3.5f, 2),
                                     amp(0, 4, 0, 3),
                                     patch(5, kVcaEg, kToVco2Level, 3),
                                     patch(6, kVelocity, kToVcaGain, 3),
                                     fx(kTwoBandEq, kRoom)})},
        {"Keys: Clav Funk", join({vpm(),
                                  pair(1, kPwm, 10, 0, kSine, 3, 1.5f),
                                  silentPair2(),
                                  {{kPwmIntensity, 0}},
                                  filter(kBpf, 4.0f, 3, 2),
                                  filterEg(0, 3, 1, 1),
                                  // Enough sustain to sit with the suite's other keys.
                                  amp(0, 6, 7, 1),
                                  patch(5, kVelocity, kToCutoff, 2),
                                  {{kVolume, 10}},
                                  fx(kPhaser, kCompressor)})},
        // Basses.
        {"Bass: Half Sub", join({vpm(),
                                 pair(1, kSine, 10, -12, kSine, 0, 3.5f),
                                 silentPair2(),
                                 filter(kLpf24, 5, 1, 1.5f),
                                 filterEg(0, 4, 3, 1),
                                 amp(0, 5, 9, 1),
                                 mono(0.5f),
                                 {{kVolume, 10}},
                                 fx(kCompressor, kDrive)})},
        {"Bass: Wheel Growl", join({vpm(),
                                    pair(1, kSaw, 9, -12, kSine, 2, 2),
                                    pair(2, kSine, 6, -12, kSine, 2, 1),
                                    filter(kSr4, 4.5f, 5, 2),
                                    filterEg(0, 3.5f, 3, 1),
                                    amp(0, 5, 8, 1),
                                    mono(1),
                                    patch(4, kWheel, kToVco2Level, 5),
                                    {{kSr4Track, 8}},
                                    fx(kDrive, kChorus)})},
        {"Bass: Sync Punch", join({mode(kSync, kSingle, 0),
                                   pair(1, kSaw, 9, -12, kSaw, 7, 0),
                                   silentPair2(),
                                   filter(kLpf24, 4, 3, 3),
                                   filterEg(0, 3, 2, 1),
                                   amp(0, 4, 6, 1),
                                   patch(5, kVcfEg, kToVco2Pitch, 3),
                                   patch(4, 0, 0, 0),
                                   {{kVco2Level, 7}, {kVolume, 9}},
                                   fx(kDrive, kCompressor)})},
        {"Bass: X-Mod Reese", join({mode(kXMod, kDouble, 3),
                                    pair(1, kSaw, 8, -12, kSaw, 0, 6),
                                    pair(2, kSaw, 8, -12, kSaw, 12, 5),
                                    {{kVco3Tune, 12}, {kVco2Tune, -8}},
                                    filter(kVq40, 4.5f, 4, 1.5f),
                                    filterEg(0, 5, 4, 2),
                                    amp(0, 5, 9, 1.5f),
                                    mono(0.5f),
                                    patch(4, 0, 0, 0),
                                    fx(kStereoDist, kChorus)})},
        {"Bass: FM Pluck", join({vpm(),
                                 pair(1, kTriangle, 10, -12, kSine, 1, 1),
                                 silentPair2(),
                                 filter(kLpf12, 6, 2, 1),
                                 filterEg(0, 3, 0, 1),
                                 amp(0, 4, 3, 1),
                                 patch(5, kVcfEgTimesVelocity, kToVco2Level, 4),
                                 {{kVolume, 10}},
                                 fx(kCompressor, kRoom)})},
        // Leads.
        {"Lead: VPM Brass", join({vpm(),
                                  pair(1, kSaw, 8, 0, kSine, 1, 1),
                                  pair(2, kSaw, 6, 0, kSine, 1, 0.5f),
                                  {{kVco3Tune, 9}},
                                  filter(kLpf24, 6, 1, 2),
                                  filterEg(2, 5, 6, 2),
                                  amp(1, 5, 9, 2),
                                  patch(5, kVcfEg, kToVco2Level, 2.5f),
                                  patch(6, kVcfEg, kToVco4Level, 2),
                                  {{kPortamento, 1}, {kVolume, 9}},
                                  fx(kChorus, kHall)})},
        {"Lead: Hollow Square",
         join({vpm(),
               pair(1, kPwm, 9, 0, kSine, 2, 1.5f),
               silentPair2(),
               {{kPwmSource, 0}, {kPwmIntensity, 6}, {kMg2Freq, 3.5f}, {kMg2Wave, kMgTriangle}},
               filter(kLpf12, 7, 2),
               amp(0, 5, 9, 2.5f),
               mono(2),
               {{kVolume, 10}},
               fx(kPhaser, kBpmDelay)})},
        {"Lead: Sync Scream", join({mode(kSyncXMod, kDouble, 2),
                                    pair(1, kSaw, 9, 0, kSaw, 9, 0),
                                    pair(2, kPulse, 6, 12, kSaw, 16, 0),
                                    {{kVco2Level, 8}, {kVco4Level, 6}},
                                    filter(kBpf, 5.5f, 5, 1.5f),
                                    filterEg(0, 4, 6, 2),
                                    amp(0, 5, 9, 2),
                                    patch(5, kMg1, kToVco2Pitch, 2),
                                    patch(4, 0, 0, 0),
                                    {{kMg1Freq, 2}, {kVolume, 7}},
                                    fx(kStereoDist, kModDelay)})},
        {"Lead: Glide Sine", join({vpm(),
                                   pair(1, kSine, 9, 0, kSine, 1, 0.8f),
                                   pair(2, kSine, 4, 12, kSine, 1, 0),
                                   filter(kLpf12, 9, 0),
                                   amp(1, 5, 10, 3),
                                   mono(5),
                                   {{kVibratoInt, 0.04f}, {kMg1Freq, 5.5f}, {kVolume, 10}},
                                   fx(kBpmDelay, kHall)})},
        {"Lead: Unison Fifths",
         join({vpm(),
               pair(1, kSaw, 8, 0, kSine, 2, 1.2f),
               pair(2, kSaw, 6, 7, kSine, 3, 1),
               filter(kHpf, 2.5f, 3),
               amp(0, 5, 9, 2),
               {{kKeyAssign, kUnison}, {kUnisonVoices, 6}, {kUnisonDetune, 4}, {kTrigger, 1}},
               fx(kChorus, kHall)})},
        {"Lead: FM Whistle",
         join({mode(kXMod, kSingle, 1),
               pair(1, kTriangle, 8, 0, kSine, 12, 4),
               silentPair2(),
               {{kFmSource, 0}, {kFmBipolar, 1}, {kFmInt, 0.5f}, {kMg1Freq, 4.5f}, {kNoise, 1.5f}},
               filter(kLpf12, 8, 1),
               amp(2, 5, 9, 3),
               patch(4, 0, 0, 0),
               {{kVolume, 9}},
               fx(kModDelay, kReverb)})},
        // Pads.
        {"Pad: VPM Strings", join({vpm(),
                                   pair(1, kSaw, 7, 0, kSine, 1, 0.8f),
                                   pair(2, kSaw, 7, 0, kSine, 2, 0.6f),
                                   {{kVco3Tune, 8}, {kMg1Freq, 2}, {kFilterLfoInt, 0.3f}},
                                   patch(2, kMg1Bipolar, kToCutoff, 0.3f),
                                   filter(kLpf12, 6.5f, 1),
                                   amp(3.5f, 6, 9, 5),
                                   fx(kChorus, kHall)})},
        {"Pad: Glass Choir", join({vpm(),
                                   pair(1, kSine, 8, 0, kSine, 3, 1.5f),
                                   pair(2, kSine, 6, 12, kSine, 5, 1),
                                   patch(5, kMg2, kToVco2Level, 2.5f),
                                   patch(6, kMg1, kToVco4Level, 2),
                                   {{kMg1Freq, 1.5f}, {kMg2Freq, 2.5f}},
                                   filter(kLpf12, 8, 0),
                                   amp(4, 6, 10, 6),
                                   {{kVolume, 10}},
                                   fx(kPhaser, kReverb)})},
        {"Pad: Harmonic Drift", join({vpm(),
                                      pair(1, kTriangle, 8, 0, kSine, 4, 1),
                                      pair(2, kTriangle, 7, 7, kSine, 6, 1),
                                      patch(5, kMg1Bipolar, kToVco2Level, 1.5f),
                                      patch(6, kMg2Bipolar, kToVco4Level, 1.5f),
                                      {{kMg1Freq, 1}, {kMg2Freq, 1.8f}, {kMg2Wave, kMgTriangle}},
                                      filter(kSr4, 6, 3),
                                      amp(3.5f, 6, 9, 6),
                                      {{kVolume, 9}},
                                      fx(kFlanger, kHall)})},
        {"Pad: VQ40 Sweep", join({vpm(),
                                  pair(1, kSaw, 8, 0, kSine, 1, 0.6f),
                                  pair(2, kPwm, 7, 12, kSine, 1, 0.4f),
                                  {{kVco3Tune, -6}, {kPwmIntensity, 5}, {kMg1Freq, 1.2f}, {kMg1KeySync, 1}},
                                  patch(2, kMg1Bipolar, kToCutoff, 2),
                                  filter(kVq40, 5.5f, 5),
                                  amp(3, 6, 9, 5),
                                  fx(kChorus, kReverb)})},
        {"Pad: Octave Sub Choir", join({vpm(),
                                        pair(1, kSine, 8, 0, kSine, 0, 1.5f),
                                        pair(2, kSine, 6, 12, kSine, 0, 1),
                                        {{kVco3Tune, 5}},
                                        filter(kLpf24, 7, 2),
                                        filterEg(4, 6, 7, 6),
                                        amp(3.5f, 6, 10, 6),
                                        {{kVolume, 10}, {kEgInt, 1}},
                                        fx(kGrain2, kHall)})},
        // Arpeggios: MG 2 in tempo steps the arpeggiator.
        {"Arp: VPM Pluck Up", join({vpm(),
                                    pair(1, kSine, 9, 0, kSine, 2, 1.5f),
                                    silentPair2(),
                                    filter(kLpf12, 7, 1),
                                    amp(0, 3.5f, 0, 2),
                                    patch(5, kVcaEg, kToVco2Level, 2.5f),
                                    arp(kArpUp, 1, 7, 1),
                                    {{kVolume, 10}},
                                    fx(kBpmDelay, kRoom)})},
        {"Arp: Random Bells", join({vpm(),
                                    pair(1, kSine, 8, 12, kSine, 7, 1.5f),
                                    pair(2, kSine, 5, 24, kSine, 3, 1),
                                    filter(kLpf12, 9, 0),
                                    amp(0, 5, 0, 5),
                                    arp(kArpRandom, 2, 5, 1),
                                    // The wheel deepens the bells' modulation.
                                    patch(4, kWheel, kToVco2Level, 5),
                                    // Latched by the damper, not the latch switch: the
                                    // bells stop when the pedal lifts.
                                    {{kVolume, 10}},
                                    fx(kChorus, kHall)})},
        {"Arp: Up/Down Sync", join({mode(kSync, kDouble, 0),
                                    pair(1, kSaw, 9, 0, kSaw, 11, 0),
                                    silentPair2(),
                                    filter(kLpf24, 6.5f, 2, 2),
                                    filterEg(0, 3, 1, 2),
                                    amp(0, 3, 2, 2),
                                    patch(5, kMg1, kToVco2Pitch, 2),
                                    patch(4, 0, 0, 0),
                                    {{kVco2Level, 7}, {kMg1Freq, 2.5f}},
                                    arp(kArpUpDown, 0, 7, 1),
                                    fx(kDrive, kBpmDelay)})},
        {"Arp: S&H Harmonics", join({vpm(),
                                     pair(1, kTriangle, 9, 0, kSine, 3, 1),
                                     silentPair2(),
                                     patch(5, kMg1, kToVco2Level, 3),
                                     {{kMg1Wave, kMgSampleHold}, {kMg1Freq, 5}},
                                     filter(kSr4, 6.5f, 4),
                                     amp(0, 3, 1, 2),
                                     arp(kArpDown, 1, 5, 1),
                                     {{kVolume, 10}},
                                     fx(kFlanger, kBpmDelay)})},
        // Percussion.
        {"Perc: Metal Hit", join({vpm(),
                                  pair(1, kSine, 8, 0, kSine, 11, 5),
                                  pair(2, kSine, 6, 5, kSine, 7, 4),
                                  filter(kHpf, 4, 2),
                                  amp(0, 4.5f, 0, 4.5f),
                                  {{kVolume, 9}},
                                  fx(kRoom, kTwoBandEq)})},
        {"Perc: Wood Block", join({vpm(),
                                   pair(1, kTriangle, 10, 12, kSine, 3, 1.5f),
                                   silentPair2(),
                                   // A resonant knock that rings long enough to be heard
                                   // beside the suite's other programs.
                                   filter(kBpf, 5.5f, 4),
                                   amp(0, 4, 0, 3),
                                   {{kVolume, 10}},
                                   fx(kRoom, kCompressor)})},
        {"Perc: Kick Drop", join({vpm(),
                                  pair(1, kSine, 10, -12, kSine, 3, 1.2f),
                                  silentPair2(),
                                  patch(5, kVcfEg, kToPitch, 1),
                                  filter(kLpf24, 5, 0),
                                  filterEg(0, 2.5f, 0, 2),
                                  amp(0, 4, 0, 3),
                                  {{kVolume, 10}},
                                  fx(kDrive, kRoom)})},
        // Textures and effects.
        {"FX: Noise Wind", join({vpm(),
                                 pair(1, kSine, 0, 0, kSine, 1, 0),
                                 silentPair2(),
                                 {{kNoise, 9}, {kMg1Freq, 1.5f}, {kMg1Wave, kMgTriangle}},
                                 patch(2, kMg1Bipolar, kToCutoff, 3),
                                 // No pitch to bend: the wheel's MG 1 moves the band instead.
                                 patch(3, kMg1TimesWheel, kToCutoff, 3),
                                 filter(kBpf, 5, 7),
                                 amp(6, 6, 9, 7),
                                 {{kVolume, 10}},
                                 fx(kFlanger, kReverb)})},
        {"FX: Random Drops", join({vpm(),
                                   pair(1, kSine, 9, 0, kSine, 2, 2),
                                   silentPair2(),
                                   patch(5, kMg1, kToPitch, 3),
                                   patch(6, kMg1, kToVco2Level, 3),
                                   {{kMg1Wave, kMgSampleHold}, {kMg1Freq, 4}},
                                   filter(kVq40, 7, 6),
                                   amp(0, 5, 9, 4),
                                   {{kVolume, 10}},
                                   fx(kGrain, kBpmDelay)})},
        {"FX: Crushed Digital", join({vpm(),
                                      pair(1, kPulse, 8, 0, kSaw, 13, 3),
                                      pair(2, kPulse, 6, 7, kTriangle, 9, 3),
                                      {{kPwWidth, 3}},
                                      filter(kLpf24, 8, 2),
                                      amp(0, 6, 6, 3),
                                      {{kVolume, 8}},
                                      fx(kDecimator, kModDelay)})},
        {"FX: Ring Sweep", join({mode(kXMod, kDouble, 8),
                                 pair(1, kSine, 8, 0, kSine, 5, 4),
                                 pair(2, kTriangle, 6, 0, kSine, 7, 3),
                                 patch(5, kMg2Bipolar, kToXMod, 4),
                                 patch(4, 0, 0, 0),
                                 {{kMg2Freq, 1.5f}},
                                 filter(kHpf, 3, 4),
                                 amp(2, 6, 9, 5),
                                 {{kVolume, 7}},
                                 fx(kFxLpf, kHall)})},
        // Synths.
        {"Synth: Hard VPM Stab", join({vpm(),
                                       pair(1, kSaw, 9, 0, kSaw, 1, 2),
                                       pair(2, kSaw, 7, 12, kSine, 2, 1.5f),
                                       {{kVco3Tune, 6}, {kOscDrive, 3}},
                                       filter(kLpf24, 5.5f, 3, 3),
                                       filterEg(0, 3.5f, 2, 2),
                                       amp(0, 4, 3, 2),
                                       patch(5, kVcfEg, kToVco2Level, 2),
                                       fx(kDrive, kBpmDelay)})},
        {"Synth: PWM Poly",
         join({{{kOscMod, 0}},
               pair(1, kPwm, 8, 0, kPwm, 7, 6),
               silentPair2(),
               {{kPwmSource, 1}, {kPwmBipolar, 1}, {kPwmIntensity, 7}, {kMg1Freq, 3}, {kVco2Tune, 5}},
               {{kKeyAssign, kOriginalPoly}},
               filter(kLpf12, 6, 2, 1.5f),
               filterEg(1, 5, 5, 3),
               amp(1, 5, 9, 3),
               fx(kChorus, kRoom)})},
        {"Synth: Vowel Pair", join({vpm(),
                                    pair(1, kSaw, 8, 0, kSine, 5, 1),
                                    pair(2, kTriangle, 6, 0, kSine, 9, 1),
                                    {{kVco3Tune, -5}},
                                    patch(5, kPressure, kToVco2Level, 3),
                                    patch(6, kMg1Bipolar, kToResonance, 1.5f),
                                    {{kMg1Freq, 2.5f}},
                                    filter(kBpf, 6, 6),
                                    amp(1, 5, 9, 3),
                                    {{kVolume, 10}},
                                    fx(kFxBpf, kHall)})},
        {"Synth: Key Tracked Bell Pad", join({vpm(),
                                              pair(1, kSine, 8, 0, kTriangle, 4, 2.5f),
                                              pair(2, kSaw, 5, -12, kSine, 1, 1),
                                              patch(5, kKeyTrack, kToVco2Level, -2),
                                              {{kUnisonVoices, 2}, {kUnisonDetune, 2}},
                                              filter(kSr4, 7, 2),
                                              amp(2, 7, 6, 5),
                                              fx(kChorus, kGrain)})},
    };
}

} // namespace

// The starting sound is a single sine VPM pair with the second pair at level 0. The host test
// plays it as Init and depends on several values here: harmonic 1 for a strong second harmonic,
// patches 3 and 4 for a brighter tone under the wheel, and a short enough release for silence soon
// after the key is let go. Changing any of them can break those checks even if no factory program
// changes.
const std::vector<Setting>& wenloProgramBase() {
    // Built once, on the first call; the language makes other threads wait if they arrive during
    // that call. Patches 1 and 2 are routed but have intensity 0, so Init has no constant vibrato
    // or filter movement.
    static const std::vector<Setting> base = join({
        vpm(),
        pair(1, kSine, 8, 0, kSine, 1, 2),
        pair(2, kSine, 0, 0, kSine, 1, 0),
        {{kVco2Tune, 0}, {kVco3Tune, 0}, {kVco4Tune, 0}, {kDetune, 0}, {kLevelCurve, 0}},
        filter(kLpf12, 8, 0),
        filterEg(0, 5, 10, 0),
        amp(0, 5, 10, 2),
        // Patches 1 and 2: MG 1 on pitch (the panel's vibrato) and cutoff, at 0; the wheel
        // adds vibrato (3) and the first pair's depth (4).
        patch(1, kMg1Bipolar, kToPitch, 0),
        patch(2, kMg1Bipolar, kToCutoff, 0),
        patch(3, kMg1TimesWheel, kToPitch, 0.1f),
        patch(4, kWheel, kToVco2Level, 2),
        {{kTotalVoices, 16}, {kVolume, 10}},
    });
    // The reference stays valid until the process ends, so callers need not copy the list.
    return base;
}

// Holds the factory programs only; the Init sound is not in this list but comes from
// wenloProgramBase(), which is why list positions are one less than program numbers.
const std::vector<FactoryProgram>& wenloFactoryPrograms() {
    // build() runs once, on the first call, and later calls return the same vector, so references
    // and pointers into it stay good.
    static const std::vector<FactoryProgram> programs = build();
    return programs;
}

} // namespace wenlo_resources
