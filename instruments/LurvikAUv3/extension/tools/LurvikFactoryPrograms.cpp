/*
 * Builds the Lurvik's factory programs and the base settings they rest on, each program being a
 * name and one flat list of row and value pairs in display units. Small helpers return the
 * settings for one part of the sound, and nested with() calls join them from left to right. with()
 * only appends, so a row may occur twice; a correction stands at the end of the list, where it
 * counts when settings are applied in order. Rows that a program leaves out, such as the carrier
 * pitches in several leads, count on lurvikProgramBase(). lurvikFactoryPrograms() runs build()
 * once and lets withEffectSettings() add the effect parameters.
 */
#include "LurvikFactoryPrograms.h"

#include "CompactPrograms.h"

namespace lurvik_resources {

namespace {

using namespace compact_resources;

// VCO 1 is the modulator; the carriers are VCO 2 ("Low"), VCO 3 ("High") and VCO 4
// ("Higher"), one waveform for the three.
std::vector<Setting> carriers(int waveform, float low, float high, float higher) {
    // All three levels are always written, so a carrier a program doesn't want has to be given 0,
    // as in carriers(kSaw, 0, 10, 0), which leaves VCO 3 alone. VCO 1 has no level here because
    // the base keeps it at 0. The casts are needed: brace initialisation refuses to narrow a
    // run-time int to float, while constants such as kUnison in mono() pass without one.
    return {{kVco2Wave, float(waveform)}, {kVco3Wave, float(waveform)},
            {kVco4Wave, float(waveform)}, {kVco2Level, low},
            {kVco3Level, high},           {kVco4Level, higher}};
}

// Semitones against the played key, in the order of the levels in carriers(): pitches(-12, 0, 7)
// puts "Low" an octave down and "Higher" a fifth up. A program that doesn't call this counts on
// the base's -12, 0 and 12, so changing those values retunes "Lead: Cross Saw" and the others
// without pitches of their own.
std::vector<Setting> pitches(float low, float high, float higher) {
    return {{kVco2Semi, low}, {kVco3Semi, high}, {kVco4Semi, higher}};
}

// The modulator: waveform, pitch in semitones and cross-modulation depth (0..10).
std::vector<Setting> modulator(int waveform, float semitones, float depth) {
    // A depth of 0 switches the cross-modulation off, as the organ, the wind and the basic tones
    // do; the waveform and pitch then have no effect through it. Every program calls this helper,
    // so the depth of 3 in the base is replaced each time. Where a patch drives kToXMod, the depth
    // given here is the starting point that the patch moves.
    return {{kVco1Wave, float(waveform)}, {kVco1Semi, semitones}, {kXModInt, depth}};
}

// Attack, decay, sustain and release. With sustain at 10 the level stays full after the attack, so
// the decay value hardly matters, as in amp(0, 5, 10, 1). With sustain at 0 the note dies away
// while the key is still held, and the decay sets its length: the bells and plucks work that way,
// with 7.5 for "Bell: Glass" and 2.5 for "Arp: Random Bleeps".
std::vector<Setting> amp(float a, float d, float s, float r) {
    return {{kAmpA, a}, {kAmpD, d}, {kAmpS, s}, {kAmpR, r}};
}

// The intensity comes first, ahead of the four envelope stages, unlike in amp(). It may be
// negative, which turns the envelope's effect round: "Bass: HPF Click" uses -1.5. An intensity of
// 0 keeps the envelope off the cutoff but still sets its shape for patches; "FX: Laser Drop" does
// this to drive the pitch from kSrcVcfEg. The base sets none of these rows, so programs without
// this call leave them to the instrument.
std::vector<Setting> filterEg(float intensity, float a, float d, float s, float r) {
    return {{kEgInt, intensity}, {kFilterA, a}, {kFilterD, d}, {kFilterS, s}, {kFilterR, r}};
}

// The type is a FilterType number, 0 to 5, stored as a float. Some programs give a cutoff or
// resonance here and another at the end of their list: "Bass: Rubber Pluck" has cutoff 3 in this
// call and 5.5 in its closing settings. When tuning a sound, look at the closing settings first,
// because a change here is overridden by them.
std::vector<Setting> filter(int type, float cutoff, float resonance) {
    return {{kFilterType, float(type)}, {kCutoff, cutoff}, {kResonance, resonance}};
}

// Both slots are always written, with kNoFx for an unused one, so no slot is left open. Only the
// types are set here. withEffectSettings() later looks for these two rows to find the reverbs and
// equalisers whose parameters it sets, and other types, kHall and kRoom among them, get no
// parameters from it.
std::vector<Setting> effects(int first, int second) {
    return {{kFx1Type, float(first)}, {kFx2Type, float(second)}};
}

// One note at a time comes from the unison key assignment together with the trigger choice 1,
// "Single" in the macro rows. A portamento of 0 is written out as well, so such a program doesn't
// depend on another value for the glide. "Lead: Unison Bite" combines this with four unison voices
// and a detune of its own.
std::vector<Setting> mono(float portamento) {
    return {{kKeyAssign, kUnison}, {kTrigger, 1}, {kPortamento, portamento}};
}

// A patch of slot 3 (slots 1 and 2 hold velocity and the wheel's vibrato).
std::vector<Setting> patch3(int source, int dest, float intensity) {
    // Replaces the zeros that the base puts in slot 3. A program has one such patch, since a
    // second call would write the same three rows again. The intensity is signed, from -10 to 10:
    // "Bell: Tubular" uses -4, so its cross-modulation is lowest while the amplifier envelope is
    // high and comes back as the envelope falls.
    return {{kPatch3Src, float(source)}, {kPatch3Dest, float(dest)}, {kPatch3Int, intensity}};
}

// A further patch for programs whose slot 3 is already taken: "Motion: S&H Ring" sends one MG to
// the cross-modulation through patch3() and to the cutoff through this one, and "Motion: Pan
// Drift" does the same for panning and cross-modulation. The base doesn't set these rows.
std::vector<Setting> patchA(int source, int dest, float intensity) {
    return {{kPatchSrcA, float(source)}, {kPatchDestA, float(dest)}, {kPatchIntA, intensity}};
}

// One saw carrier at the key's pitch through a filter type, no cross-modulation.
std::vector<Setting> basic(int type, float cutoff) {
    // Only VCO 3 has a level, and its pitch isn't set here: it plays at the key's pitch because
    // the base has 0 for it. Detune is put to 0 for the same reason. The host render test expects
    // these programs within 1 Hz of 440 Hz for note 69, so moving the base's middle pitch, or
    // dropping the detune setting, can break it.
    return with(with(with(carriers(kSaw, 0, 10, 0), modulator(kTriangle, 0, 0)), filter(type, cutoff, 0)),
                with(amp(0, 5, 10, 1), with(effects(kNoFx, kNoFx), {{kDetune, 0}})));
}

// The order is part of the contract: the host render test takes the last six programs as the basic
// tones, one for each filter type in the order of FilterType, so a new program goes in before
// them. Tempo-synced programs switch on the MG's sync and also place its frequency with
// syncedRate(), so that the rate macro stands on the matching note: step 6 gives 10 * (1 -
// (1/3)^2) = 8.89 for 1/8, step 8 gives 9.88 for 1/16. Volume and VCO gain in the closing settings
// trim the loudness of single programs.
std::vector<FactoryProgram> build() {
    return {
        // Leads.
        {"Lead: Cross Saw",
         with(with(carriers(kSaw, 8, 8, 0), modulator(kTriangle, 7, 3.5f)),
              with(with(filter(kLpf24, 6.5f, 2.5f), filterEg(2, 0, 4, 5, 2)),
                   with(amp(0, 5, 10, 2), with(mono(1.5f), effects(kChorus, kModDelay)))))},
        {"Lead: Metal Bite",
         with(with(with(carriers(kPulse, 0, 9, 6), with(pitches(0, 0, 12), modulator(kSaw, 19, 6))),
                   with(with(filter(kBpf, 6, 4), filterEg(1.5f, 0, 3, 6, 2)),
                        with(amp(0, 4, 9, 1.5f), with(mono(0), effects(kDrive, kBpmDelay))))),
              {{kVolume, 5}})},
        {"Lead: Triangle Flute",
         with(with(carriers(kTriangle, 0, 10, 3), modulator(kTriangle, 12, 1.5f)),
              with(with(filter(kLpf12, 7, 1), {{kNoise, 1.5f}, {kPatch2Int, 0.6f}}),
                   with(amp(1.5f, 5, 10, 2.5f), with(mono(2.5f), effects(kNoFx, kHall)))))},
        {"Lead: Ladder Growl",
         with(with(with(carriers(kSaw, 9, 7, 0), modulator(kSaw, -12, 4.5f)),
                   with(with(filter(kSr4, 4.5f, 6), filterEg(3, 0, 4.5f, 4, 2)),
                        with(amp(0, 5, 10, 1.5f), with(mono(0.8f), effects(kStereoDist, kRoom))))),
              {{kVolume, 5}, {kVcoGain, 1}})},
        {"Lead: Wheel Cross",
         with(with(carriers(kPwm, 6, 8, 0), modulator(kTriangle, 5, 1)),
              with(with(filter(kLpf24, 7.5f, 2), patch3(kSrcModWheel, kToXMod, 7)),
                   with(amp(0, 5, 10, 2), with(mono(0.5f), effects(kPhaser, kBpmDelay)))))},
        {"Lead: Unison Bite",
         with(
             with(carriers(kSaw, 7, 7, 4), modulator(kPulse, 12, 2.5f)),
             with(with(filter(kLpf12, 6.5f, 2), {{kUnisonVoices, 4}, {kUnisonDetune, 4}, {kTotalVoices, 16}}),
                  with(amp(0.5f, 5, 10, 2.5f), with(mono(0), effects(kChorus, kReverb)))))},
        // Basses.
        {"Bass: Sub Cross",
         with(with(carriers(kSaw, 10, 6, 0), with(pitches(-24, -12, 0), modulator(kTriangle, -12, 2.5f))),
              with(with(filter(kLpf24, 3.5f, 2), filterEg(2.5f, 0, 3.5f, 2, 1)),
                   with(amp(0, 5, 10, 1), with(mono(0), effects(kCompressor, kNoFx)))))},
        {"Bass: Acid Cross",
         with(with(with(carriers(kSaw, 0, 10, 0), with(pitches(0, -12, 0), modulator(kPulse, 0, 4))),
                   with(with(filter(kSr4, 2, 8), filterEg(3.5f, 0, 2.5f, 0, 0.5f)),
                        with(amp(0, 5, 10, 0.5f), with(mono(1.2f), effects(kStereoDist, kBpmDelay))))),
              {{kVolume, 7}})},
        {"Bass: VQ40 Drive",
         with(with(with(carriers(kSaw, 10, 8, 0), with(pitches(-12, -12, 0), modulator(kSaw, 0, 3.5f))),
                   with(with(filter(kVq40, 4, 7), filterEg(2, 0, 3, 3, 1)),
                        with(amp(0, 5, 10, 1), with(mono(0), with(effects(kCompressor, kDrive),
                                                                  {{kVcoGain, 10}, {kVolume, 10}}))))),
              {{kVolume, 6}})},
        {"Bass: Rubber Pluck",
         with(with(with(carriers(kTriangle, 10, 4, 0), with(pitches(-12, 0, 0), modulator(kTriangle, 12, 6))),
                   with(with(filter(kLpf12, 3, 3), filterEg(3, 0, 2, 0, 1)),
                        with(with(amp(0, 3.5f, 0, 2), patch3(kSrcVcfEg, kToXMod, 5)),
                             effects(kTwoBandEq, kNoFx)))),
              {{kCutoff, 5.5f}, {kAmpD, 5}, {kKbdTrack, 1}})},
        {"Bass: Hollow Square",
         with(with(carriers(kPulse, 9, 0, 5), with(pitches(-12, 0, 7), modulator(kTriangle, -5, 2))),
              with(filter(kBpf, 4.5f, 3), with(amp(0, 6, 7, 1), with(mono(0.6f), effects(kNoFx, kRoom)))))},
        {"Bass: HPF Click",
         with(with(carriers(kSaw, 10, 10, 0), with(pitches(-12, 0, 0), modulator(kPulse, 24, 5))),
              with(with(filter(kHpf, 2.5f, 4), filterEg(-1.5f, 0, 2, 3, 1)),
                   with(amp(0, 4, 6, 0.8f), effects(kCompressor, kFlanger))))},
        // Keys.
        {"Keys: Cross Piano",
         with(
             with(with(carriers(kTriangle, 8, 9, 4), with(pitches(-12, 0, 12), modulator(kTriangle, 12, 4))),
                  with(with(filter(kLpf24, 6, 1), filterEg(2, 0, 4, 2, 3)),
                       with(with(amp(0, 6, 0, 3.5f), patch3(kSrcVcaEg, kToXMod, 5)), effects(kNoFx, kRoom)))),
             {{kVolume, 9}})},
        {"Keys: Digital EP",
         with(with(with(carriers(kTriangle, 0, 10, 5), with(pitches(0, 0, 12), modulator(kTriangle, 19, 5))),
                   with(with(filter(kLpf12, 8, 0), patch3(kSrcVcaEg, kToXMod, 6)),
                        with(amp(0, 6.5f, 2, 3.5f), effects(kTremolo, kChorus)))),
              {{kVcoGain, 7}, {kVco3Level, 10}})},
        {"Keys: Clav Bite",
         with(with(carriers(kPulse, 0, 10, 6), with(pitches(0, 0, 12), modulator(kSaw, 12, 3))),
              with(with(filter(kHpf, 3, 5), filterEg(2, 0, 2.5f, 0, 1)),
                   with(with(amp(0, 4, 2, 1), {{kPwWidth, 8}}), effects(kPhaser, kNoFx))))},
        {"Keys: Organ Stack",
         with(with(with(carriers(kTriangle, 8, 10, 7), with(pitches(-12, 0, 12), modulator(kTriangle, 0, 0))),
                   with(filter(kLpf12, 9, 0), with(with(amp(0, 5, 10, 1), {{kAmpMode, 1}, {kDetune, 0}}),
                                                   effects(kFlanger, kRoom)))),
              {{kVolume, 7}})},
        {"Keys: Mallet", with(with(with(carriers(kTriangle, 0, 10, 0), modulator(kTriangle, 24, 5.5f)),
                                   with(with(filter(kLpf24, 7, 0.5f), patch3(kSrcVcaEg, kToXMod, 8)),
                                        with(amp(0, 4, 0, 4), effects(kNoFx, kReverb)))),
                              {{kVcoGain, 9}, {kCutoff, 8.5f}})},
        // Bells.
        {"Bell: Glass",
         with(with(carriers(kTriangle, 0, 10, 6), with(pitches(0, 0, 19), modulator(kTriangle, 7, 7))),
              with(filter(kLpf12, 9.5f, 0), with(amp(0, 7.5f, 0, 6.5f), effects(kChorus, kHall))))},
        {"Bell: Tubular",
         with(with(carriers(kPulse, 0, 9, 8), with(pitches(0, -12, 0), modulator(kTriangle, 17, 6.5f))),
              with(with(filter(kBpf, 6.5f, 2), patch3(kSrcVcaEg, kToXMod, -4)),
                   with(amp(0, 8, 0, 7), effects(kNoFx, kHall))))},
        {"Bell: Metal Chime",
         with(with(with(carriers(kSaw, 0, 8, 8), with(pitches(0, 12, 25), modulator(kPulse, 23, 8))),
                   with(filter(kSr4, 7.5f, 3), with(amp(0, 6, 0, 6), effects(kModDelay, kReverb)))),
              {{kVcoGain, 6}})},
        // The gong rings on some 15 s after its key, well inside the host's tail.
        {"Bell: Dark Gong", with(with(with(carriers(kTriangle, 10, 6, 0),
                                           with(pitches(-24, -17, 0), modulator(kTriangle, -7, 8.5f))),
                                      with(with(filter(kVq40, 5, 4), {{kVcoGain, 8}, {kVolume, 10}}),
                                           with(amp(0, 9, 0, 7), effects(kGrain, kHall)))),
                                 {{kVcoGain, 10}, {kVco3Level, 10}, {kResonance, 7}})},
        // Pads.
        {"Pad: Slow Cross",
         with(with(with(carriers(kSaw, 7, 8, 5), with(pitches(-12, 0, 7), modulator(kTriangle, 12, 2))),
                   with(with(filter(kLpf24, 5.5f, 2), patch3(kSrcMg1, kToXMod, 5)),
                        with(with(amp(5, 6, 9, 6), {{kMg1Freq, 2}}), effects(kChorus, kHall)))),
              {{kVcoGain, 7}, {kLevelCurve, 1}})},
        {"Pad: Noise Air", with(with(with(carriers(kTriangle, 4, 6, 6),
                                          with(pitches(-12, 0, 12), modulator(kTriangle, 5, 1.5f))),
                                     with(with(filter(kBpf, 6.5f, 5), {{kNoise, 7}}),
                                          with(with(amp(6, 6, 8, 7), patch3(kSrcMg1Bipolar, kToCutoff, 2)),
                                               effects(kPhaser, kHall)))),
                                {{kNoise, 10}, {kVcoGain, 8}, {kLevelCurve, 1}})},
        {"Pad: Unison Sheen",
         with(with(carriers(kSaw, 6, 7, 5), with(pitches(0, 12, 19), modulator(kSaw, 7, 1.5f))),
              with(with(filter(kLpf12, 7, 1), {{kUnisonVoices, 3}, {kUnisonDetune, 5}, {kTotalVoices, 48}}),
                   with(amp(4, 6, 9, 5.5f), effects(kChorus, kReverb))))},
        {"Pad: PWM Strings",
         with(
             with(with(carriers(kPwm, 8, 8, 4), with(pitches(-12, 0, 12), modulator(kTriangle, 0, 1))),
                  with(with(filter(kLpf24, 6, 1.5f), {{kPwmSource, 1}, {kPwmIntensity, 6}, {kMg1Freq, 3.5f}}),
                       with(amp(3.5f, 6, 9, 5), effects(kTwoBandEq, kHall)))),
             {{kVolume, 7}})},
        {"Pad: VQ40 Warm",
         with(with(with(carriers(kSaw, 8, 8, 6), with(pitches(-12, 0, 7), modulator(kTriangle, -12, 2.5f))),
                   with(with(filter(kVq40, 5.5f, 5), filterEg(1, 6, 7, 6, 6)),
                        with(with(amp(5.5f, 6, 10, 6), {{kVcoGain, 10}, {kVolume, 10}}),
                             effects(kFlanger, kHall)))),
              {{kVco2Level, 10},
               {kVco3Level, 10},
               {kVco4Level, 8},
               {kLevelCurve, 1},
               {kResonance, 7},
               {kVolume, 8}})},
        // Motion.
        {"Motion: X-Mod Sweep",
         with(with(carriers(kSaw, 8, 8, 0), with(pitches(-12, 0, 0), modulator(kTriangle, 7, 2))),
              with(with(filter(kLpf24, 7, 2), patch3(kSrcMg1, kToXMod, 8)),
                   with(with(amp(0.5f, 5, 10, 3), {{kMg1Freq, 3}}), effects(kNoFx, kModDelay))))},
        {"Motion: S&H Ring",
         with(with(with(carriers(kPulse, 0, 10, 0), modulator(kSaw, 13, 5)),
                   with(with(filter(kBpf, 6, 6), {{kMg1Wave, kMgSampleHold}, {kMg1Freq, 6}}),
                        with(with(amp(0, 5, 10, 2), patch3(kSrcMg1Bipolar, kToXMod, 5)),
                             with(patchA(kSrcMg1Bipolar, kToCutoff, 3), effects(kBpmDelay, kRoom))))),
              {{kVolume, 6}})},
        {"Motion: Tempo Wah",
         with(with(with(carriers(kSaw, 8, 8, 0), with(pitches(-12, 0, 0), modulator(kTriangle, 12, 3))),
                   with(with(filter(kBpf, 4.5f, 7), {{kMg1TempoSync, 1}, {kMg1Freq, syncedRate(6)}}),
                        with(with(amp(0, 5, 10, 1.5f), patch3(kSrcMg1, kToCutoff, 4)),
                             effects(kDrive, kNoFx)))),
              {{kVolume, 6}})},
        {"Motion: Pan Drift",
         with(with(carriers(kTriangle, 6, 9, 6), with(pitches(-12, 0, 12), modulator(kTriangle, 5, 3))),
              with(with(filter(kLpf12, 6.5f, 1), patch3(kSrcMg1Bipolar, kToPan, 8)),
                   with(with(amp(2, 6, 9, 4), {{kMg1Freq, 4}}),
                        with(patchA(kSrcMg1Bipolar, kToXMod, 3), effects(kTremolo, kReverb)))))},
        // Arpeggios.
        {"Arp: Cross Sequence",
         with(with(carriers(kSaw, 0, 10, 5), with(pitches(0, 0, 12), modulator(kTriangle, 7, 4))),
              with(with(filter(kLpf24, 4.5f, 4), filterEg(3, 0, 2.5f, 0, 1)),
                   with(with(amp(0, 3, 0, 2), {{kArpSwitch, 1},
                                               {kArpMode, 2},
                                               {kArpRange, 1},
                                               {kMg2Tempo, 1},
                                               {kMg2Freq, syncedRate(8)}}),
                        effects(kBpmDelay, kNoFx))))},
        {"Arp: Random Bleeps",
         with(with(with(carriers(kPulse, 0, 10, 0), modulator(kPulse, 19, 6)),
                   with(with(filter(kSr4, 5, 5), filterEg(2.5f, 0, 2, 0, 1)),
                        with(with(amp(0, 2.5f, 0, 2),
                                  {{kArpSwitch, 1}, {kArpMode, 3}, {kArpRange, 2}, {kMg2Freq, 5}}),
                             effects(kGrain2, kReverb)))),
              {{kVolume, 7}})},
        {"Arp: Octave Run",
         with(with(carriers(kTriangle, 10, 6, 0), with(pitches(-12, 0, 0), modulator(kTriangle, 12, 3.5f))),
              with(filter(kHpf, 2, 2), with(with(amp(0, 4, 3, 1.5f), {{kArpSwitch, 1},
                                                                      {kArpMode, 0},
                                                                      {kArpRange, 1},
                                                                      {kMg2Tempo, 1},
                                                                      {kMg2Freq, syncedRate(6)}}),
                                            effects(kDecimator, kModDelay))))},
        // Effects.
        {"FX: Laser Drop",
         with(with(carriers(kSaw, 0, 10, 8), with(pitches(0, 12, 24), modulator(kSaw, 12, 7))),
              with(with(filter(kLpf12, 8, 5), patch3(kSrcVcfEg, kToPitch, 4)),
                   with(with(filterEg(0, 0, 3.5f, 0, 2), amp(0, 5, 8, 3)), effects(kFlanger, kBpmDelay))))},
        {"FX: Wind Howl", with(with(with(carriers(kTriangle, 0, 3, 0), modulator(kTriangle, 0, 0)),
                                    with(with(filter(kBpf, 5, 8.5f), {{kNoise, 10}, {kMg1Freq, 1.5f}}),
                                         with(with(amp(6, 5, 10, 7), patch3(kSrcMg1Bipolar, kToCutoff, 3)),
                                              effects(kChorus, kHall)))),
                               {{kVcoGain, 7}})},
        {"FX: Alarm Ring", with(with(with(carriers(kPulse, 0, 10, 0), modulator(kPulse, 31, 9)),
                                     with(with(filter(kSr4, 8, 2), {{kMg1Wave, kMgSquare}, {kMg1Freq, 5.5f}}),
                                          with(with(amp(0, 5, 10, 1), patch3(kSrcMg1, kToPitch, 1)),
                                               effects(kTremolo, kStereoDist)))),
                                {{kVolume, 6}})},
        // Basic tones: one saw at the key's pitch through each filter type, no modulation
        // and no effects, the starting points for programs of one's own.
        {"Basic: LPF12 Saw", basic(kLpf12, 6)},
        {"Basic: LPF24 Saw", basic(kLpf24, 6)},
        {"Basic: HPF Saw", basic(kHpf, 2)},
        {"Basic: BPF Saw", basic(kBpf, 5.5f)},
        {"Basic: SR4 Saw", basic(kSr4, 6)},
        {"Basic: VQ40 Saw", with(basic(kVq40, 6), {{kVolume, 8}})},
    };
}

} // namespace

// The vibrato in patch 2 comes from MG 1 scaled by the wheel, so a program that sets MG 1's
// frequency or waveform changes its vibrato too: with the sample-and-hold of "Motion: S&H Ring"
// the wheel brings in random pitch steps. Its intensity of 0.25 is small on purpose of pitch, and
// "Lead: Triangle Flute" raises it to 0.6. Changing a value here reaches every program that
// doesn't set that row itself.
const std::vector<Setting>& lurvikProgramBase() {
    // The modulator silent, the carriers an octave apart, velocity on the amplifier (patch
    // 1), the wheel's vibrato (patch 2), further patches free.
    static const std::vector<Setting> base =
        with(with(carriers(kSaw, 8, 6, 0), with(pitches(-12, 0, 12), modulator(kTriangle, 0, 3))),
             {{kVco1Level, 0},
              {kPatch1Src, kSrcVelocity},
              {kPatch1Dest, kToVcaGain},
              {kPatch1Int, 10},
              {kPatch2Src, kSrcMg1TimesWheel},
              {kPatch2Dest, kToPitch},
              {kPatch2Int, 0.25f},
              {kPatch3Src, 0},
              {kPatch3Dest, 0},
              {kPatch3Int, 0},
              {kVolume, 10},
              {kVcoGain, 3}});
    // The list is a function-local static, made at the first call, so the reference stays valid
    // for callers until the program ends.
    return base;
}

const std::vector<FactoryProgram>& lurvikFactoryPrograms() {
    // withEffectSettings() appends after everything else in a program, so that the parameters
    // follow the effect type, which loads its defaults. For "Pad: PWM Strings" it finds the
    // equaliser in slot 1 and adds 0.75 two rows and 0.3 four rows after the type; the hall in
    // slot 2 adds nothing. A program's own value for one of these parameters would come earlier in
    // the list than the one added here.
    static const std::vector<FactoryProgram> programs = withEffectSettings(build());
    return programs;
}

} // namespace lurvik_resources
