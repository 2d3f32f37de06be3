/*
 * Builds the factory programs as lists of settings, each a parameter id with its value, and a
 * separate list of base settings. Small helpers turn one section of the synthesizer, such as an
 * envelope or the filter, into a group; all() joins the groups in order and build() names the
 * results. A list may hold one id twice and counts on the later entry winning.
 * pendroFactoryPrograms() passes the whole list through withEffectSettings() once and keeps the
 * result.
 */
#include "PendroFactoryPrograms.h"

#include "CompactPrograms.h"

namespace pendro_resources {

namespace {

using namespace compact_resources;

// VCO k (1..4): waveform, pitch in semitones, level (0..10) and, for VCOs 2-4, fine tune
// in cents.
std::vector<Setting> osc(int k, int waveform, float semitones, float level, float cents = 0) {
    // VCO 1 has the ids 1 to 3, and each later VCO has four in a row that begin with its fine
    // tune. For k = 2 the cents are at 4, the waveform at 5, the pitch at 6 and the level at 7; k
    // = 4 takes 12 to 15. The formula holds only for this numbering and for k from 1 to 4.
    const int wave = 1 + 4 * (k - 1);
    std::vector<Setting> s = {{wave, float(waveform)}, {wave + 1, semitones}, {wave + 2, level}};
    // For VCO 1 this would be id 0, which is not a fine tune, so its cents argument is ignored.
    if (k > 1)
        s.push_back({wave - 1, cents});
    return s;
}

// The four oscillators, silent ones with level 0.
std::vector<Setting> oscs(const std::vector<std::vector<Setting>>& each) {
    // The zeros come first so that an osc() group overrides the one for its VCO: with osc(1, kSaw,
    // 0, 10) alone, VCO 1 gets level 0 and then 10, while VCOs 2 to 4 stay at 0. Placed after the
    // groups, they would silence every oscillator. These ids have to match the ones osc() computes
    // as wave + 2: 3, 7, 11 and 15.
    std::vector<Setting> s = {{kVco1Level, 0}, {kVco2Level, 0}, {kVco3Level, 0}, {kVco4Level, 0}};
    for (const auto& o : each)
        s.insert(s.end(), o.begin(), o.end());
    return s;
}

// In every pad and string program total is sixteen times voices, for example 3 and 48 in Dark
// Drift, so changing voices alone alters that ratio. Supersaw, with 6 voices, and Glide Saw and
// Stereo Arp, with 2, keep a total of 16.
std::vector<Setting> unison(float voices, float detune, float spread, float total) {
    return {{kUnisonVoices, voices}, {kUnisonDetune, detune}, {kUnisonSpread, spread}, {kTotalVoices, total}};
}

// The order is attack, decay, sustain, release. With a sustain of 0, as in Bell Partials, a held
// note dies away and the decay sets its length.
std::vector<Setting> amp(float a, float d, float s, float r) {
    return {{kAmpA, a}, {kAmpD, d}, {kAmpS, s}, {kAmpR, r}};
}

// Unlike amp(), this takes the intensity before the four stages. With intensity 0, as in Thin
// Pulse, the stages are stored but sweep nothing.
std::vector<Setting> filterEg(float intensity, float a, float d, float s, float r) {
    return {{kEgInt, intensity}, {kFilterA, a}, {kFilterD, d}, {kFilterS, s}, {kFilterR, r}};
}

// A later group may replace one of these values: Slow Violas passes a cutoff of 5.5 here and adds
// {kCutoff, 6.5} further on, so 6.5 counts. Pulse Pluck and Rising Storm do the same; to retune
// them, change the later entry.
std::vector<Setting> filter(int type, float cutoff, float resonance) {
    return {{kFilterType, float(type)}, {kCutoff, cutoff}, {kResonance, resonance}};
}

// Sets only the type of each slot, with kNoFx for an empty one. No other group in build() touches
// the effects; the finished list goes through withEffectSettings() before it is handed out.
std::vector<Setting> effects(int first, int second) {
    return {{kFx1Type, float(first)}, {kFx2Type, float(second)}};
}

// kUnison is a value of the key assignment here, not the stack size that unison() sets. A program
// may use either or both: Square Duo calls only mono(), Supersaw calls both. They write different
// ids, so their order does not matter.
std::vector<Setting> mono(float portamento) {
    return {{kKeyAssign, kUnison}, {kTrigger, 1}, {kPortamento, portamento}};
}

// The helper serves the third patch because the base already uses the first two, for velocity and
// vibrato. A program without this call adds nothing to the zeros the base holds for patch 3.
std::vector<Setting> patch3(int source, int dest, float intensity) {
    return {{kPatch3Src, float(source)}, {kPatch3Dest, float(dest)}, {kPatch3Int, intensity}};
}

// The settings of up to ten groups, in order.
std::vector<Setting> all(std::vector<Setting> a, const std::vector<Setting>& b = {},
                         const std::vector<Setting>& c = {}, const std::vector<Setting>& d = {},
                         const std::vector<Setting>& e = {}, const std::vector<Setting>& f = {},
                         const std::vector<Setting>& g = {}, const std::vector<Setting>& h = {},
                         const std::vector<Setting>& i = {}, const std::vector<Setting>& j = {}) {
    // The first group is a copy, so the caller's list stays as it was, and omitted groups are
    // empty. Repeated ids are kept in order, which the overrides rely on. An eleventh group would
    // need a new parameter and its address in this list; the longest programs, such as Dark Drift,
    // use nine.
    for (const std::vector<Setting>* more : {&b, &c, &d, &e, &f, &g, &h, &i, &j})
        a.insert(a.end(), more->begin(), more->end());
    return a;
}

// One saw at the key's pitch through a filter type, no unison and no effects.
std::vector<Setting> basic(int type, float cutoff) {
    // The host test measures these programs by zero crossings and allows 1 Hz around 440, so one
    // oscillator and a single voice without detune matter here. The cutoff depends on the type: a
    // high-pass must sit low to let the fundamental through, hence 2 for it against 6 for the
    // low-pass types.
    return all(oscs({osc(1, kSaw, 0, 10)}), filter(type, cutoff, 0), amp(0, 5, 10, 1), effects(kNoFx, kNoFx),
               unison(1, 0, 0, 16));
}

// A program's number is its position here, counted from 0: the pads are 0 to 5, strings 6 to 8,
// brass 9 to 11. The host test expects Supersaw at 12 and the six basic programs, starting with
// LPF12, at the very end, so a new program fits between those two places. One inserted before
// Supersaw shifts its number and breaks that test.
std::vector<FactoryProgram> build() {
    return {
        // Pads.
        {"Pad: Wide Stack", all(oscs({osc(1, kSaw, 0, 9), osc(2, kSaw, 0, 9, -9), osc(3, kSaw, 12, 7, 7),
                                      osc(4, kSaw, -12, 7, 4)}),
                                unison(2, 4, 10, 32), filter(kLpf24, 6, 1.5f), filterEg(1, 5, 6, 7, 6),
                                amp(4.5f, 6, 9, 6), {{kVolume, 8}}, effects(kModDelay, kHall))},
        {"Pad: Glass Fifths", all(oscs({osc(1, kTriangle, 0, 9), osc(2, kTriangle, 7, 8, 3),
                                        osc(3, kTriangle, 12, 7, -4), osc(4, kTriangle, 19, 6, 5)}),
                                  unison(2, 2.5f, 8, 32), filter(kLpf12, 8, 0.5f), amp(5, 6, 9, 6.5f),
                                  {{kVolume, 8}}, effects(kNoFx, kHall))},
        {"Pad: PWM Choir", all(oscs({osc(1, kPwm, 0, 9), osc(2, kPwm, 12, 7, 6), osc(3, kPwm, 0, 8, -6)}),
                               {{kPwmSource, 1}, {kPwmIntensity, 7}, {kMg1Freq, 3}}, unison(2, 3, 9, 32),
                               filter(kBpf, 6.5f, 3), amp(5.5f, 6, 9, 6), effects(kPhaser, kReverb))},
        {"Pad: Dark Drift", all(oscs({osc(1, kSaw, -12, 9), osc(2, kPulse, 0, 7, 5), osc(3, kSaw, 7, 6, -5)}),
                                unison(3, 3, 7, 48), filter(kLpf24, 3.5f, 3), filterEg(2.5f, 7, 8, 4, 7),
                                amp(6.5f, 7, 9, 7), patch3(kSrcMg1Bipolar, kToCutoff, 1.5f),
                                {{kMg1Freq, 1.5f}}, {{kVcoGain, 6}}, effects(kTwoBandEq, kHall))},
        {"Pad: Noise Shimmer",
         all(oscs({osc(1, kTriangle, 12, 8), osc(2, kTriangle, 24, 6, 7)}), {{kNoise, 5}},
             unison(2, 2, 10, 32), filter(kHpf, 4, 2), amp(6, 6, 9, 7), effects(kModDelay, kHall))},
        {"Pad: SR4 Swell", all(oscs({osc(1, kSaw, 0, 9), osc(2, kSaw, 0, 9, 11), osc(3, kPulse, -12, 6)}),
                               unison(2, 3.5f, 8, 32), filter(kSr4, 3, 5), filterEg(3, 7.5f, 7, 6, 7),
                               amp(6, 6, 10, 6.5f), effects(kNoFx, kReverb))},
        // Strings.
        {"Strings: Ensemble",
         all(oscs({osc(1, kSaw, 0, 9), osc(2, kSaw, 0, 9, 8), osc(3, kSaw, 12, 5, -8)}), unison(3, 3, 8, 48),
             filter(kLpf12, 6.5f, 1), amp(3.5f, 6, 9, 5), {{kVolume, 8.5f}}, effects(kModDelay, kRoom))},
        {"Strings: Octave Section",
         all(oscs({osc(1, kSaw, -12, 8), osc(2, kSaw, 0, 9, 6), osc(3, kSaw, 12, 7, -6),
                   osc(4, kPwm, 0, 6, 12)}),
             {{kPwmSource, 1}, {kPwmIntensity, 5}, {kMg1Freq, 4}}, unison(2, 2, 6, 32),
             filter(kLpf24, 6.5f, 1), amp(2.5f, 6, 9, 4.5f), {{kVolume, 4.5f}}, effects(kTwoBandEq, kHall))},
        {"Strings: Slow Violas",
         all(oscs({osc(1, kSaw, 0, 9), osc(2, kSaw, 0, 8, -12)}), unison(4, 2.5f, 6, 64),
             filter(kBpf, 5.5f, 2), amp(5, 6, 9, 7), patch3(kSrcMg1TimesWheel, kToCutoff, 3),
             {{kVcoGain, 8}, {kCutoff, 6.5f}, {kVolume, 8}}, effects(kNoFx, kHall))},
        // Brass.
        {"Brass: Stack Fanfare",
         all(oscs({osc(1, kSaw, 0, 10), osc(2, kSaw, 0, 9, 7), osc(3, kSaw, 12, 6, -5)}), unison(2, 2, 5, 32),
             filter(kLpf24, 4, 2), filterEg(3.5f, 3, 5, 5, 3), amp(2, 6, 9, 3), effects(kNoFx, kRoom))},
        {"Brass: Soft Horns",
         all(oscs({osc(1, kPulse, 0, 9), osc(2, kSaw, 0, 8, 5)}), {{kPwWidth, 3.5f}}, unison(1, 0, 0, 16),
             filter(kLpf12, 3.5f, 1), filterEg(3, 4, 6, 6, 3), amp(3, 6, 9, 3), effects(kChorus, kReverb))},
        {"Brass: Fifth Stabs",
         all(oscs({osc(1, kSaw, 0, 10), osc(2, kSaw, 7, 8, 4), osc(3, kSaw, 12, 6, -4)}),
             filter(kSr4, 3.5f, 3), filterEg(4, 0, 3.5f, 2, 2), amp(0, 4, 3, 2),
             effects(kCompressor, kRoom))},
        // Leads.
        {"Lead: Supersaw", all(oscs({osc(1, kSaw, 0, 10), osc(2, kSaw, 0, 9, 10), osc(3, kSaw, 0, 9, -10),
                                     osc(4, kSaw, 12, 6, 4)}),
                               unison(6, 4, 10, 16), mono(0.5f), filter(kLpf12, 7.5f, 1.5f), amp(0, 5, 10, 3),
                               effects(kModDelay, kBpmDelay))},
        {"Lead: Square Duo",
         all(oscs({osc(1, kPulse, 0, 10), osc(2, kPulse, 12, 7, 4)}), mono(1), filter(kLpf24, 6.5f, 3),
             filterEg(1.5f, 0, 4, 6, 2), amp(0, 5, 10, 2), effects(kNoFx, kModDelay))},
        {"Lead: Thin Pulse", all(oscs({osc(1, kPwm, 0, 10), osc(2, kPwm, -12, 6, 3)}),
                                 {{kPwmSource, 2}, {kPwmIntensity, 8}}, filterEg(0, 0, 5, 4, 2), mono(0),
                                 filter(kHpf, 3.5f, 4), amp(0, 5, 10, 2), effects(kPhaser, kBpmDelay))},
        {"Lead: Glide Saw", all(oscs({osc(1, kSaw, 0, 10), osc(2, kSaw, 0, 8, 15)}), mono(4),
                                unison(2, 3, 7, 16), filter(kSr4, 5.5f, 5), filterEg(2, 0, 4, 5, 2),
                                amp(0, 5, 10, 2.5f), {{kVolume, 6}}, effects(kStereoDist, kModDelay))},
        {"Lead: Noise Flute",
         all(oscs({osc(1, kTriangle, 0, 10), osc(2, kTriangle, 12, 4, 2)}), {{kNoise, 4}}, mono(1.5f),
             filter(kLpf12, 6.5f, 2), amp(1.5f, 5, 10, 2.5f), {{kPatch2Int, 0.6f}}, effects(kNoFx, kHall))},
        // Basses.
        {"Bass: Four Saw", all(oscs({osc(1, kSaw, -12, 10), osc(2, kSaw, -12, 9, 8), osc(3, kSaw, 0, 6, -6),
                                     osc(4, kSaw, -24, 8)}),
                               mono(0), filter(kLpf24, 3.5f, 2.5f), filterEg(2.5f, 0, 3.5f, 3, 1),
                               amp(0, 5, 10, 1), effects(kCompressor, kNoFx))},
        {"Bass: Sub Octaves",
         all(oscs({osc(1, kTriangle, -12, 10), osc(2, kTriangle, -24, 9), osc(3, kPulse, 0, 3)}), mono(0.5f),
             filter(kLpf12, 4, 1), amp(0, 6, 9, 1), effects(kTwoBandEq, kNoFx))},
        {"Bass: Acid Ladder",
         all(oscs({osc(1, kSaw, -12, 10)}), mono(1.5f), filter(kSr4, 2, 8), filterEg(3.5f, 0, 2.5f, 0, 0.5f),
             amp(0, 5, 10, 0.5f), {{kVolume, 8}}, effects(kStereoDist, kBpmDelay))},
        {"Bass: VQ40 Round",
         all(oscs({osc(1, kSaw, -12, 10), osc(2, kPulse, -12, 8, 6)}), mono(0), filter(kVq40, 3.5f, 6),
             filterEg(2, 0, 3, 3, 1), amp(0, 5, 10, 1), {{kVolume, 7}}, effects(kDrive, kNoFx))},
        {"Bass: Pulse Pluck",
         all(oscs({osc(1, kPulse, -12, 10), osc(2, kPulse, 0, 5, 5)}), {{kPwWidth, 2.5f}}, filter(kBpf, 4, 4),
             filterEg(3, 0, 2.5f, 0, 1.5f), amp(0, 5.5f, 0, 1.5f), {{kCutoff, 5.5f}, {kVcoGain, 7}},
             effects(kNoFx, kRoom))},
        // Keys.
        {"Keys: Organ Drawbars", all(oscs({osc(1, kTriangle, 0, 10), osc(2, kTriangle, 12, 8),
                                           osc(3, kTriangle, 19, 6), osc(4, kTriangle, 24, 5)}),
                                     {{kDetune, 0}, {kAmpMode, 1}}, filter(kLpf12, 9, 0), amp(0, 5, 10, 1),
                                     effects(kTremolo, kRoom))},
        {"Keys: Pluck Stack",
         all(oscs({osc(1, kSaw, 0, 10), osc(2, kPulse, 12, 6, 4), osc(3, kTriangle, 24, 5)}),
             unison(2, 2, 8, 32), filter(kLpf24, 4, 2), filterEg(4, 0, 3, 0, 3), amp(0, 5, 0, 3.5f),
             effects(kBpmDelay, kRoom))},
        // The envelope's sweep kept short of the cutoff's own reach, so CC 74 moves the tone.
        {"Keys: Chord Stab",
         all(oscs({osc(1, kSaw, 0, 10), osc(2, kSaw, 12, 6, 6)}),
             {{kKeyAssign, kChordMemory}, {kTotalVoices, 16}}, filter(kLpf12, 5, 3),
             filterEg(1.5f, 0, 2.5f, 1, 1.5f), amp(0, 4, 2, 1.5f), effects(kDecimator, kRoom))},
        {"Keys: Bell Partials",
         all(oscs({osc(1, kTriangle, 0, 10), osc(2, kTriangle, 19, 6, 14), osc(3, kTriangle, 28, 5, -20),
                   osc(4, kTriangle, 36, 4, 30)}),
             filter(kLpf12, 9.5f, 0), amp(0, 7, 0, 6), {{kVolume, 8}}, effects(kNoFx, kHall))},
        // Motion.
        {"Motion: Pan Walk", all(oscs({osc(1, kSaw, 0, 10), osc(2, kPulse, 7, 6, 4)}), filter(kLpf24, 6, 2),
                                 patch3(kSrcMg1Bipolar, kToPan, 9), {{kMg1Freq, 4.5f}}, amp(1, 6, 9, 3),
                                 effects(kNoFx, kModDelay))},
        {"Motion: Tempo Gate",
         all(oscs({osc(1, kSaw, 0, 9), osc(2, kSaw, 12, 7, 8), osc(3, kSaw, -12, 7, -8)}),
             unison(2, 3, 10, 32), filter(kLpf12, 6.5f, 2),
             {{kMg1Wave, kMgSquare}, {kMg1TempoSync, 1}, {kMg1Freq, syncedRate(8)}},
             patch3(kSrcMg1, kToVcoLevel, 8), amp(0, 5, 10, 2), effects(kDecimator, kReverb))},
        {"Motion: S&H Filter",
         all(oscs({osc(1, kSaw, 0, 10), osc(2, kSaw, 0, 8, 6)}), filter(kBpf, 5, 6),
             {{kMg1Wave, kMgSampleHold}, {kMg1Freq, 6}}, patch3(kSrcMg1Bipolar, kToCutoff, 3),
             amp(0, 5, 10, 2), effects(kNoFx, kBpmDelay))},
        // Arpeggios.
        {"Arp: Stereo Arp",
         all(oscs({osc(1, kSaw, 0, 10), osc(2, kSaw, 12, 6, 5)}), unison(2, 2, 10, 16),
             filter(kLpf24, 4.5f, 4), filterEg(3, 0, 2.5f, 0, 1), amp(0, 3, 0, 2),
             {{kArpSwitch, 1}, {kArpMode, 0}, {kArpRange, 1}, {kMg2Tempo, 1}, {kMg2Freq, syncedRate(8)}},
             effects(kBpmDelay, kReverb))},
        {"Arp: Up Fifths",
         all(oscs({osc(1, kPulse, 0, 10), osc(2, kPulse, 7, 7, 3)}), filter(kSr4, 4.5f, 5),
             filterEg(2.5f, 0, 2, 0, 1), amp(0, 3, 0, 1.5f),
             {{kArpSwitch, 1}, {kArpMode, 2}, {kArpRange, 2}, {kMg2Freq, 5.5f}}, effects(kNoFx, kModDelay))},
        {"Arp: Random Unison",
         all(oscs({osc(1, kTriangle, 0, 10), osc(2, kSaw, 12, 5, 8)}), unison(3, 3, 10, 48),
             filter(kLpf12, 6, 2), amp(0, 3.5f, 0, 2),
             {{kArpSwitch, 1}, {kArpMode, 3}, {kArpRange, 1}, {kMg2Freq, 5}}, effects(kBpmDelay, kHall))},
        // Effects.
        {"FX: Rising Storm",
         all(oscs({osc(1, kSaw, -24, 6)}), {{kNoise, 10}}, filter(kBpf, 3, 7), filterEg(4, 9, 9, 10, 7),
             amp(5, 6, 10, 7), patch3(kSrcMg1Bipolar, kToPan, 7), {{kMg1Freq, 2.5f}},
             {{kCutoff, 5}, {kVcoGain, 8}, {kVolume, 7}}, effects(kGrain2, kHall))},
        {"FX: Siren", all(oscs({osc(1, kTriangle, 12, 10), osc(2, kTriangle, 19, 6)}), mono(0),
                          filter(kLpf12, 8, 1), patch3(kSrcMg1, kToPitch, 2), {{kMg1Freq, 3}},
                          amp(0, 5, 10, 2), {{kVolume, 7}}, effects(kGrain, kStereoDist))},
        {"FX: Detune Cloud", all(oscs({osc(1, kSaw, 0, 9), osc(2, kSaw, 0, 9, 50), osc(3, kSaw, 0, 9, -50),
                                       osc(4, kSaw, 12, 6, 25)}),
                                 unison(4, 9, 10, 64), filter(kVq40, 6, 3), amp(4, 6, 9, 6), {{kVolume, 7}},
                                 effects(kModDelay, kHall))},
        // Basic tones: one saw at the key's pitch through each filter type, no unison and no
        // effects, the starting points for programs of one's own.
        {"Basic: LPF12 Saw", basic(kLpf12, 6)},
        {"Basic: LPF24 Saw", basic(kLpf24, 6)},
        {"Basic: HPF Saw", basic(kHpf, 2)},
        {"Basic: BPF Saw", basic(kBpf, 5.5f)},
        {"Basic: SR4 Saw", basic(kSr4, 6)},
        {"Basic: VQ40 Saw", all(basic(kVq40, 6), {{kVolume, 8}})},
    };
}

} // namespace

// Nothing here merges the base with a program. A caller has to apply the base first and the
// program after it, or overrides would be lost, such as the volume of 4.5 in Octave Section
// against 10 here, or the vibrato of 0.6 in Noise Flute against 0.25. A changed value here reaches
// each program that does not set its own.
const std::vector<Setting>& pendroProgramBase() {
    // Velocity on the amplifier (patch 1), the wheel's vibrato (patch 2), further patches
    // free; oscillators at their level, the unison stack of two voices spread apart.
    static const std::vector<Setting> base = {{kPatch1Src, kSrcVelocity},
                                              {kPatch1Dest, kToVcaGain},
                                              {kPatch1Int, 10},
                                              {kPatch2Src, kSrcMg1TimesWheel},
                                              {kPatch2Dest, kToPitch},
                                              {kPatch2Int, 0.25f},
                                              {kPatch3Src, 0},
                                              {kPatch3Dest, 0},
                                              {kPatch3Int, 0},
                                              {kLevelCurve, 1},
                                              {kVolume, 10},
                                              {kVcoGain, 3}};
    return base;
}

// Callers share one list through this reference, which stays valid until the process shuts down;
// to alter a program, copy it first.
const std::vector<FactoryProgram>& pendroFactoryPrograms() {
    // The build and the effect settings run on the first call only, and concurrent first calls
    // wait until the list is complete.
    static const std::vector<FactoryProgram> programs = withEffectSettings(build());
    return programs;
}

} // namespace pendro_resources
