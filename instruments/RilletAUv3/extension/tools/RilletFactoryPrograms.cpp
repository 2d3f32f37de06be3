/*
 * Describes the instrument's factory sounds as flat lists of parameter and value pairs. Small
 * helpers each return the settings of one part of the sound, all() strings them together in order,
 * and build() gives each finished list a name. A separate base list holds the routing that the
 * programs lean on, such as the source and destination of patch 1, so a program mostly states what
 * sets it apart. The two public functions build their lists on the first call and hand out
 * references to the same objects from then on.
 */
#include "RilletFactoryPrograms.h"

#include <cmath>

#include "CompactPrograms.h"
#include "RilletMacroTable.h"

namespace rillet_resources {

namespace {

using namespace compact_resources;

// Oscillator A (VCO 1): waveform, pitch -12..12, level.
std::vector<Setting> oscA(int waveform, float semitones, float level) {
    // The waveform is cast because braces refuse an int variable where a floating value is wanted,
    // while constants that fit exactly pass as they are. The pitch goes out as given: unlike
    // oscB(), nothing here splits off a fraction into a fine tune, so callers pass whole
    // semitones.
    return {{kVco1Wave, float(waveform)}, {kVco1Semi, semitones}, {kVco1Level, level}};
}

// Oscillator B (VCO 2, bent by A): waveform, pitch -5..+5 semitones in hundredths, level.
std::vector<Setting> oscB(int waveform, float semitones, float level) {
    // Splits the pitch into the nearest whole semitone and a signed remainder of at most half a
    // semitone, so the tune stays within -50..50. For example 0.15 becomes 0 and 15, -0.08 becomes
    // 0 and -8, and 4.7 would become 5 and -30.
    const float whole = std::round(semitones);
    // The second rounding removes what float arithmetic leaves behind: 4.7 minus 5, times 100, is
    // only close to -30, and the tune is meant to be a whole hundredth.
    return {{kVco2Wave, float(waveform)},
            {kVco2Semi, whole},
            {kVco2Tune, std::round((semitones - whole) * 100.0f)},
            {kVco2Level, level}};
}

// The sub pair: VCO 3 (the sub, bending VCO 4) and VCO 4.
std::vector<Setting> sub(int waveform, float semitones, float level) {
    // Writes VCO 3 alone; VCO 4 has its own group in fourth(), so a program can use the sub
    // without touching the other.
    return {{kVco3Wave, float(waveform)}, {kVco3Semi, semitones}, {kVco3Level, level}};
}

// A program that leaves this group out has no VCO 4 level in its own list; rilletProgramBase()
// sets that level to 0, which keeps the oscillator silent until a program asks for it.
std::vector<Setting> fourth(int waveform, float semitones, float level) {
    return {{kVco4Wave, float(waveform)}, {kVco4Semi, semitones}, {kVco4Level, level}};
}

// The wobble: MG 1's shape, amount k of 127 on the cutoff, rate (the panel's button:
// 0 1/2, 1 1/4, 2 1/8, 3 1/16, 4 1/3, 5 1/6, 6 1/12, 7 1/24).
std::vector<Setting> wobble(int shape, int amount, int rate) {
    // The panel lists the straight notes first and the triplets after them, while the parameter
    // counts all eight from longest to shortest: 1/2, 1/3, 1/4, 1/6, 1/8, 1/12, 1/16, 1/24 as 1 to
    // 8. So button 1 (1/4) gives 3 and button 5 (1/6) gives 4. The order must match the panel's
    // buttons.
    static constexpr float kBaseNote[8] = {1, 3, 5, 7, 2, 4, 6, 8};
    // Only the intensity of patch 1 is written; its source and destination come from the base. The
    // amount is scaled to 0..10, so 90 of 127 gives about 7.09. An amount of 0 still sets shape
    // and rate, which "Motion: Tempo Gate" needs, as it sends MG 1 to the amplifier instead. The
    // mask keeps the index inside the table, so a rate of 8 would wrap round to button 0.
    return {{kMg1Wave, float(shape)},
            {kPatch1Int, 10.0f * float(amount) / float(kWobbleSteps - 1)},
            {kMg1BaseNote, kBaseNote[rate & 7]},
            {kMg1Times, 15}};
}

// Picks the filter and its drive together: the crush amount goes to kVcoGain, a parameter that
// filter() does not write. A kVcoGain given later in the same program follows this one in the
// list, as in "Motion: Pan Wobble", where 5 is followed by 7.
std::vector<Setting> vq40(float cutoff, float resonance, float crush) {
    return {{kFilterType, kVq40}, {kCutoff, cutoff}, {kResonance, resonance}, {kVcoGain, crush}};
}

// For the other filter types. It sets no kVcoGain, so a program that wants its own gain adds it
// separately, as "Stab: BPF Hit" does with 4 and "Keys: HPF Pluck" with 5.
std::vector<Setting> filter(int type, float cutoff, float resonance) {
    return {{kFilterType, float(type)}, {kCutoff, cutoff}, {kResonance, resonance}};
}

// Attack, decay, sustain, release. A sustain of 0 lets the note die away under a held key, which
// is what makes the plucks and hits short; the pads use long attacks and releases instead.
std::vector<Setting> amp(float a, float d, float s, float r) {
    return {{kAmpA, a}, {kAmpD, d}, {kAmpS, s}, {kAmpR, r}};
}

// The intensity comes before the four envelope values; all five are floats, so a swapped argument
// compiles without a word. It may be negative: "Keys: HPF Pluck" passes -1.5 to turn the
// envelope's effect round.
std::vector<Setting> filterEg(float intensity, float a, float d, float s, float r) {
    return {{kEgInt, intensity}, {kFilterA, a}, {kFilterD, d}, {kFilterS, s}, {kFilterR, r}};
}

// The position is the slot: effects(kNoFx, kRoom) leaves the first empty and puts the room in the
// second. Only the types are chosen here; the finished programs pass through withEffectSettings()
// in rilletFactoryPrograms().
std::vector<Setting> effects(int first, int second) {
    return {{kFx1Type, float(first)}, {kFx2Type, float(second)}};
}

// The glide is the portamento value, and mono(0) is not the same as leaving the group out: it
// still sets the key assignment and the trigger.
std::vector<Setting> mono(float glide) {
    return {{kKeyAssign, kUnison}, {kTrigger, 1}, {kPortamento, glide}};
}

// Does not touch the key assignment, so it shares no parameter with mono() and the two can be
// joined in either order, as "Bass: Stereo Reese" does. The pads use it without mono().
std::vector<Setting> stereo(float voices, float detune, float spread) {
    return {{kUnisonVoices, voices}, {kUnisonDetune, detune}, {kUnisonSpread, spread}, {kTotalVoices, 16}};
}

// Uses patch slot A, so the wobble, wheel and velocity routings that the base puts on patches 1 to
// 3 stay in place.
std::vector<Setting> patchA(int source, int dest, float intensity) {
    return {{kPatchSrcA, float(source)}, {kPatchDestA, float(dest)}, {kPatchIntA, intensity}};
}

// The settings of up to ten groups, in order.
std::vector<Setting> all(std::vector<Setting> a, const std::vector<Setting>& b = {},
                         const std::vector<Setting>& c = {}, const std::vector<Setting>& d = {},
                         const std::vector<Setting>& e = {}, const std::vector<Setting>& f = {},
                         const std::vector<Setting>& g = {}, const std::vector<Setting>& h = {},
                         const std::vector<Setting>& i = {}, const std::vector<Setting>& j = {}) {
    // Appends without merging: a parameter named twice stays in the list twice, the later value
    // behind the earlier. Groups left out are empty and add nothing. A program with more than ten
    // groups nests a call, as "Lead: Screaming Pair" does to fit its cross-modulation in.
    for (const std::vector<Setting>* more : {&b, &c, &d, &e, &f, &g, &h, &i, &j})
        a.insert(a.end(), more->begin(), more->end());
    return a;
}

// Oscillator A alone as a saw at the key's pitch through a filter type, no wobble and no
// effects.
std::vector<Setting> basic(int type, float cutoff) {
    // The silent parts are written out as zeros rather than omitted, because the base carries a
    // cross-modulation of 2 and a gain of 3 that would otherwise colour the plain tone. VCO 4 is
    // not named here and relies on the base's level of 0.
    return all(oscA(kSaw, 0, 10), oscB(kSaw, 0, 0), sub(kTriangle, -12, 0), filter(type, cutoff, 0),
               {{kXModInt, 0}, {kVcoGain, 0}}, wobble(kMgTriangle, 0, 1), amp(0, 5, 10, 1),
               effects(kNoFx, kNoFx));
}

// The order matters: the host render test takes the last six programs as the basic tones, expects
// 440 Hz from each on note 69, and uses the first of them as the LPF12 saw. New programs therefore
// belong before that block.
std::vector<FactoryProgram> build() {
    return {
        // Wobbles: the tempo-synced MG 1 on the cutoff of the limited "VQ40".
        {"Wobble: Quarter Wub",
         all(oscA(kSaw, 0, 9), oscB(kSaw, -0.08f, 9), sub(kPulse, -12, 7), vq40(3.5f, 6.5f, 5),
             wobble(kMgTriangle, 90, 1), mono(0.3f), amp(0, 5, 10, 1), effects(kNoFx, kRoom))},
        {"Wobble: Eighth Growl", all(oscA(kSaw, -12, 8), oscB(kSaw, 0, 9), sub(kSaw, -12, 5), {{kXModInt, 4}},
                                     vq40(3, 7.5f, 7), wobble(kMgTriangle, 110, 2), mono(0), amp(0, 5, 10, 1),
                                     {{kVolume, 6}}, effects(kStereoDist, kNoFx))},
        {"Wobble: Triplet Wah",
         all(oscA(kPulse, 0, 9), oscB(kSaw, 0.1f, 8), vq40(4, 8, 4), wobble(kMgTriangle, 80, 5), mono(0),
             amp(0, 5, 10, 1.5f), effects(kNoFx, kBpmDelay))},
        {"Wobble: Half Drone",
         all(oscA(kSaw, -12, 9), oscB(kSaw, 0.15f, 9), sub(kTriangle, -12, 8), vq40(2.5f, 6, 6),
             wobble(kMgTriangle, 100, 0), amp(0, 5, 10, 2), {{kVolume, 6}}, effects(kTwoBandEq, kHall))},
        // The wobble starts with the note, so a note struck late in a step is no burst cut
        // short.
        {"Wobble: Sixteenth Buzz",
         all(oscA(kSaw, 0, 9), oscB(kPulse, 0, 7), {{kXModInt, 3}}, vq40(4, 6, 8), wobble(kMgSquare, 70, 3),
             mono(0), amp(0, 5, 10, 1), effects(kDecimator, kNoFx), {{kMg1KeySync, 1}})},
        {"Wobble: Down Saw Yoi",
         all(oscA(kSaw, 0, 9), oscB(kSaw, -5, 7), sub(kPulse, -12, 6), vq40(3, 8.5f, 6),
             wobble(kMgSawDown, 120, 2), mono(0.5f), amp(0, 5, 10, 1), effects(kFlanger, kNoFx))},
        // The rise already spans the cutoff: the wheel adds cross-modulation instead.
        {"Wobble: Up Saw Rise",
         all(oscA(kTriangle, 0, 9), oscB(kSaw, 3, 8), {{kXModInt, 6}}, vq40(3.5f, 7, 5),
             wobble(kMgSawUp, 95, 4), mono(0), amp(0, 5, 10, 1.5f), effects(kPhaser, kNoFx),
             {{kPatch2Src, kSrcModWheel}, {kPatch2Dest, kToXMod}, {kPatch2Int, 5}})},
        {"Wobble: Stepped S&H",
         all(oscA(kSaw, 0, 9), oscB(kPulse, 0.05f, 8), vq40(4, 7, 5), wobble(kMgSampleHold, 100, 3), mono(0),
             amp(0, 5, 10, 1), effects(kNoFx, kModDelay))},
        // Basses.
        {"Bass: Crushed Sub", all(oscA(kTriangle, -12, 8), oscB(kSaw, 0, 5), sub(kTriangle, -12, 9),
                                  {{kXModInt, 2}}, vq40(3, 3, 10), wobble(kMgTriangle, 0, 1), mono(0),
                                  amp(0, 5, 10, 1), effects(kCompressor, kNoFx))},
        {"Bass: Reese Pair",
         all(oscA(kSaw, 0, 9), oscB(kSaw, 0.18f, 9), sub(kSaw, -12, 6), fourth(kSaw, -12, 5), vq40(4, 3, 4),
             wobble(kMgTriangle, 0, 1), mono(0.2f), amp(0, 5, 10, 1), effects(kNoFx, kFlanger))},
        {"Bass: Acid Limiter",
         all(oscA(kSaw, 0, 10), oscB(kSaw, 0, 0), vq40(2, 9, 5), filterEg(3.5f, 0, 3, 0, 1),
             wobble(kMgTriangle, 0, 1), mono(1.2f), amp(0, 5, 10, 0.5f), effects(kNoFx, kBpmDelay))},
        {"Bass: Hollow Cross", all(oscA(kPulse, -12, 7), oscB(kPulse, 0, 9), {{kXModInt, 5}},
                                   vq40(4.5f, 5, 4), wobble(kMgTriangle, 0, 1), mono(0), amp(0, 5, 10, 1),
                                   {{kVolume, 6}}, effects(kTwoBandEq, kNoFx))},
        {"Bass: Limiter Pluck",
         all(oscA(kSaw, 0, 10), oscB(kSaw, 0.07f, 8), vq40(3, 6, 6), filterEg(3, 0, 2.5f, 0, 1),
             wobble(kMgTriangle, 0, 1), amp(0, 5.5f, 0, 1.5f), effects(kNoFx, kRoom))},
        {"Bass: Sub Sine",
         all(oscA(kTriangle, 0, 10), oscB(kTriangle, 0, 0), sub(kTriangle, -12, 8), vq40(6, 0, 2),
             wobble(kMgTriangle, 0, 1), mono(0.4f), amp(0, 5, 10, 1), effects(kCompressor, kNoFx))},
        {"Bass: Stereo Reese",
         all(oscA(kSaw, 0, 9), oscB(kSaw, -0.2f, 9), vq40(3.5f, 4, 5), stereo(2, 3, 10), mono(0),
             wobble(kMgTriangle, 0, 1), amp(0, 5, 10, 1), effects(kNoFx, kModDelay))},
        {"Bass: Ladder Round",
         all(oscA(kSaw, 0, 9), oscB(kPulse, 0, 7), sub(kTriangle, -12, 7), filter(kSr4, 3, 5),
             filterEg(2.5f, 0, 3.5f, 2, 1), wobble(kMgTriangle, 0, 1), mono(0), amp(0, 5, 10, 1),
             {{kVolume, 3}}, effects(kDrive, kNoFx))},
        // Leads.
        {"Lead: Screaming Pair",
         all(oscA(kSaw, 12, 6), oscB(kSaw, 0, 9), sub(kSaw, 0, 5), fourth(kPulse, 7, 6),
             all(vq40(6, 6, 6), {{kXModInt, 6}}), wobble(kMgTriangle, 0, 1), mono(0.5f), amp(0, 5, 10, 2),
             {{kPatch2Int, 2}}, effects(kNoFx, kBpmDelay))},
        {"Lead: Glide Limiter",
         all(oscA(kPulse, 0, 9), oscB(kSaw, 0.12f, 8), vq40(5, 7.5f, 5), filterEg(2, 0, 4, 5, 2),
             wobble(kMgTriangle, 0, 1), mono(4), amp(0, 5, 10, 2), effects(kChorus, kModDelay))},
        {"Lead: Reso Whistle",
         all(oscA(kTriangle, 12, 8), oscB(kTriangle, 0, 0), vq40(6.5f, 10, 3), wobble(kMgTriangle, 0, 1),
             mono(2), amp(0.5f, 5, 10, 2.5f), effects(kNoFx, kHall))},
        {"Lead: LPF24 Cross",
         all(oscA(kTriangle, 7, 6), oscB(kSaw, 0, 10), {{kXModInt, 5}}, filter(kLpf24, 6.5f, 3),
             filterEg(1.5f, 0, 4, 6, 2), wobble(kMgTriangle, 0, 1), mono(1), amp(0, 5, 10, 2), {{kVolume, 7}},
             effects(kNoFx, kReverb))},
        // Stabs and keys.
        {"Stab: Chord Crush", all(oscA(kSaw, 0, 8), oscB(kSaw, 0.1f, 8), sub(kSaw, -12, 4), vq40(4.5f, 5, 8),
                                  filterEg(2.5f, 0, 2.5f, 0, 1), wobble(kMgTriangle, 0, 1),
                                  amp(0, 4, 2, 1.5f), effects(kNoFx, kRoom))},
        {"Stab: BPF Hit", all(oscA(kPulse, 0, 9), oscB(kSaw, 0, 8), {{kXModInt, 4}}, filter(kBpf, 5.5f, 5),
                              filterEg(2, 0, 2, 0, 1), wobble(kMgTriangle, 0, 1), amp(0, 3.5f, 0, 1.5f),
                              {{kVolume, 10}, {kVcoGain, 4}}, effects(kGrain, kReverb))},
        {"Keys: HPF Pluck",
         all(oscA(kSaw, 0, 9), oscB(kPulse, 0.05f, 7), filter(kHpf, 3, 4), filterEg(-1.5f, 0, 3, 2, 2),
             wobble(kMgTriangle, 0, 1), amp(0, 5, 0, 2.5f), {{kVcoGain, 5}}, effects(kTremolo, kRoom))},
        // Pads.
        {"Pad: Slow Wobble", all(oscA(kSaw, 0, 8), oscB(kSaw, 0.12f, 8), sub(kTriangle, -12, 6),
                                 vq40(4, 5, 3), wobble(kMgTriangle, 60, 0), stereo(2, 3, 9), amp(5, 6, 9, 6),
                                 {{kVolume, 6}}, effects(kModDelay, kHall))},
        {"Pad: Cross Drone",
         all(oscA(kTriangle, -12, 6), oscB(kSaw, 5, 7), sub(kSaw, -12, 6), fourth(kTriangle, 12, 5),
             {{kXModInt, 4}}, filter(kLpf12, 5.5f, 2), wobble(kMgTriangle, 0, 1), amp(4.5f, 6, 10, 7),
             {{kVolume, 6.5f}}, effects(kChorus, kHall))},
        {"Pad: Stereo Limiter",
         all(oscA(kPwm, 0, 8), oscB(kPwm, -0.1f, 8), {{kPwmSource, 1}, {kPwmIntensity, 6}}, vq40(5, 4, 3),
             wobble(kMgTriangle, 0, 1), stereo(3, 4, 10), amp(4, 6, 9, 6), {{kVolume, 4.5f}},
             effects(kNoFx, kReverb))},
        // Motion.
        {"Motion: Tempo Gate",
         all(oscA(kSaw, 0, 9), oscB(kSaw, 0.1f, 8), vq40(5, 4, 5), wobble(kMgSquare, 0, 3),
             patchA(kSrcMg1, kToVcaGain, 8), amp(0, 5, 10, 1.5f), {{kVolume, 7}}, effects(kNoFx, kBpmDelay))},
        {"Motion: Pan Wobble",
         all(oscA(kSaw, 0, 9), oscB(kSaw, 0, 7), sub(kPulse, -12, 5), vq40(3.5f, 6, 5),
             wobble(kMgTriangle, 85, 2), patchA(kSrcMg1Bipolar, kToPan, 8), mono(0), amp(0, 5, 10, 1),
             {{kVolume, 10}, {kVcoGain, 7}}, effects(kNoFx, kModDelay))},
        // Arpeggios (MG 2 runs the arpeggiator, MG 1 keeps the wobble).
        {"Arp: Wobble Arp",
         all(oscA(kSaw, 0, 9), oscB(kSaw, 0, 6), vq40(3.5f, 7, 4), wobble(kMgTriangle, 70, 0),
             {{kArpSwitch, 1}, {kArpMode, 2}, {kArpRange, 1}, {kMg2Tempo, 1}, {kMg2Freq, syncedRate(8)}},
             amp(0, 3, 2, 1), effects(kBpmDelay, kNoFx))},
        {"Arp: Octave Crush",
         all(oscA(kPulse, 0, 9), oscB(kSaw, 0, 7), {{kXModInt, 3}}, vq40(4.5f, 6, 9), filterEg(2, 0, 2, 0, 1),
             wobble(kMgTriangle, 0, 1),
             {{kArpSwitch, 1}, {kArpMode, 0}, {kArpRange, 1}, {kMg2Tempo, 1}, {kMg2Freq, syncedRate(6)}},
             amp(0, 3, 0, 1), effects(kDecimator, kReverb))},
        // Effects.
        {"FX: Riser",
         all(oscA(kSaw, 0, 8), oscB(kSaw, 0.3f, 8), {{kNoise, 6}}, vq40(2, 8, 5), filterEg(5, 9, 9, 10, 5),
             wobble(kMgSawUp, 50, 3), amp(3, 5, 10, 4), effects(kFlanger, kHall))},
        {"FX: Laser Wobble",
         all(oscA(kSaw, 12, 9), oscB(kSaw, 0, 9), {{kXModInt, 8}}, vq40(6, 8, 5), wobble(kMgSawDown, 110, 6),
             mono(0), amp(0, 5, 10, 2), effects(kNoFx, kBpmDelay))},
        {"FX: Noise Sweep",
         all(oscA(kTriangle, 0, 0), oscB(kTriangle, 0, 0), {{kNoise, 10}}, vq40(4, 8, 4),
             wobble(kMgTriangle, 110, 0), amp(4, 5, 10, 5), {{kVolume, 7}}, effects(kChorus, kHall))},
        // Basic tones: oscillator A alone at the key's pitch through each filter type.
        {"Basic: LPF12 Saw", basic(kLpf12, 6)},
        {"Basic: LPF24 Saw", basic(kLpf24, 6)},
        {"Basic: HPF Saw", basic(kHpf, 2)},
        {"Basic: BPF Saw", basic(kBpf, 5.5f)},
        {"Basic: SR4 Saw", basic(kSr4, 6)},
        {"Basic: VQ40 Saw", all(basic(kVq40, 6), {{kVcoGain, 5}})},
    };
}

} // namespace

// Changing a value here reaches the programs that do not set it themselves. "Lead: Screaming Pair"
// gives only a new intensity for patch 2 and depends on the source and destination below, while
// "Wobble: Up Saw Rise" replaces all three.
const std::vector<Setting>& rilletProgramBase() {
    // The wobble on patch 1 (MG 1 (+-) on the cutoff, synchronised to the tempo), the wheel
    // deepening it on patch 2, velocity on the amplifier on patch 3; "VQ40" with the sub
    // pair silent.
    static const std::vector<Setting> base =
        all({{kPatch1Src, kSrcMg1Bipolar},
             {kPatch1Dest, kToCutoff},
             {kPatch2Src, kSrcMg1TimesWheel},
             {kPatch2Dest, kToCutoff},
             {kPatch2Int, 5},
             {kPatch3Src, kSrcVelocity},
             {kPatch3Dest, kToVcaGain},
             {kPatch3Int, 10},
             {kMg1TempoSync, 1},
             {kVco4Level, 0},
             {kVco3Semi, -12},
             {kLevelCurve, 1},
             {kVolume, 8}},
            wobble(kMgTriangle, 0, 1), sub(kTriangle, -12, 0), vq40(4, 5, 3), {{kXModInt, 2}});
    return base;
}

const std::vector<FactoryProgram>& rilletFactoryPrograms() {
    // Initialised once, on the first call, so the reference stays valid and its contents constant
    // for later callers.
    static const std::vector<FactoryProgram> programs = withEffectSettings(build());
    return programs;
}

} // namespace rillet_resources
