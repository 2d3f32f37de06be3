/*
 * Builds the settings behind Fornel's programs: a complete Init, and a list of programs that state
 * what they set on top of it. Each setting pairs a parameter's index with a value in that
 * parameter's own units, which fornelNormaliser later scales. Helper lambdas supply the settings
 * that belong together, such as an effect slot or a synced delay, and another appends them to a
 * program's own. Effect names are resolved through the caller's callback while the list is being
 * built. Names and positions are both relied on elsewhere: FornelProgramLevels.h lists its trims
 * by program name, and the host test picks programs by number.
 */
#include "FornelFactoryPrograms.h"

#include "FornelMacroTable.h"

namespace fornel_resources {

using velmar::sorvik::tools::FactoryProgram;
using velmar::sorvik::tools::Setting;

namespace {

// The instrument's parameters in order.
enum Param {
    // The position of a name is its value, and that value is the instrument's row index: Pcm is 0,
    // Output 22, LfoWave 37, Fx1Type 43 and Damper 57, the last of 58. FornelMacroTable.cpp and
    // main repeat some of these as plain numbers (kLfoWave = 37, levelRow = 22), so adding or
    // moving a name here shifts every later index away from them.
    Pcm, Level1, Level2, Level3, Octave, Transpose, Tune, Detune, DlySync, DlyTime, DlyNote, DlyTimes, Porta,
    BendRange, PitchEgInt, PitchLfo, PitchEgSL, PitchEgAT, PitchEgAL, PitchEgDT, PitchEgRT, PitchEgRL, Output,
    VelInt, AmpLfo, AmpAT, AmpDT, AmpSL, AmpRT, Cutoff, Reso, FltEgInt, FltLfo, FltAT, FltDT, FltSL, FltRT,
    // Both effect slots lay out type, switch and two edits in the same order, four rows each.
    // fornelNormaliser relies on this: it takes the distance from the first effect row modulo 4,
    // so Fx2Edit1, six rows after Fx1Type, gives 2 and is divided by 127 as an edit.
    LfoWave, LfoKeySync, LfoBpmSync, LfoFreq, LfoNote, LfoFade, Fx1Type, Fx1On, Fx1Edit1, Fx1Edit2, Fx2Type,
    Fx2On, Fx2Edit1, Fx2Edit2, Master, VoiceMode, SingleTrigger, Legato, Modulation, PitchBend, Damper
};

// Multisounds by name.
enum Ms {
    // These numbers are the values stored in Pcm, so each is written out and must match the
    // instrument's own multisound order. The enums here are unscoped and share one namespace, so
    // their names may not collide: Sine is multisound 19, while the LFO's sine is SineWave, 6.
    // Swapping the two still compiles and stores the wrong choice.
    PulseBass = 0, Lead50 = 1, Lead25 = 2, Lead12 = 3, TriBass = 4, Triangle = 5, Bell1 = 6, Marimba1 = 7,
    Piano = 8, EPiano = 9, Strings = 10, Brass = 11, ChordMaj = 12, ChordMin = 13, Pluck = 14, Organ = 15,
    Seq1 = 16, Seq2 = 17, SawLead = 18, Sine = 19, Harp = 20, Flute = 21, Vox = 22, PulseBass50 = 23,
    // The numbers skip from here on (23, 25, 26, 28), so a new name needs its explicit value;
    // without one it would take the previous value plus one.
    BellB = 25, StringsB = 26, Bass12 = 28, Lead50C = 29, ChordC = 36, SeqC = 38, SawBass = 39, Pad = 43,
    NoiseMetal = 45, Wind = 47, Zap = 48, KitGd = 58, KitGa = 59, KitGb = 60, KitGe = 61
};

// LFO waveforms.
enum Wave { Tri0 = 0, Square = 5, SineWave = 6, Step4Tri = 11, SampleHold = 15, Vector = 18, Walk = 19 };

} // namespace

// Lists all 58 parameters once, in the order of Param. A parameter added there needs a value here
// too, because a program that does not mention it has no other source for it in this code.
std::vector<Setting> fornelInitSettings() {
    // The modulation depths PitchEgInt, PitchLfo, AmpLfo, FltEgInt and FltLfo start at 0, so a
    // program that shapes an envelope or the LFO also has to raise the matching depth. PitchBend
    // rests at 8192, the middle of the 14-bit range 0 to 16383; 0 would be a full bend down. The
    // host test leans on these values: note 69 must measure 440 Hz, and a full bend with BendRange
    // 2 must give 440 * 2^(2/12), about 493.9 Hz.
    return {
        {Pcm, Triangle}, {Level1, 127}, {Level2, 0}, {Level3, 0}, {Octave, 0}, {Transpose, 0}, {Tune, 0},
        {Detune, 0}, {DlySync, 0}, {DlyTime, 0}, {DlyNote, 0}, {DlyTimes, 0}, {Porta, 0}, {BendRange, 2},
        {PitchEgInt, 0}, {PitchLfo, 0}, {PitchEgSL, 0}, {PitchEgAT, 0}, {PitchEgAL, 0}, {PitchEgDT, 0},
        {PitchEgRT, 0}, {PitchEgRL, 0}, {Output, 110}, {VelInt, 30}, {AmpLfo, 0}, {AmpAT, 0}, {AmpDT, 0},
        {AmpSL, 99}, {AmpRT, 20}, {Cutoff, 99}, {Reso, 0}, {FltEgInt, 0}, {FltLfo, 0}, {FltAT, 0}, {FltDT, 0},
        {FltSL, 99}, {FltRT, 0}, {LfoWave, Tri0}, {LfoKeySync, 0}, {LfoBpmSync, 0}, {LfoFreq, 76}, {LfoNote, 0},
        {LfoFade, 0}, {Fx1Type, 0}, {Fx1On, 0}, {Fx1Edit1, 64}, {Fx1Edit2, 64}, {Fx2Type, 0}, {Fx2On, 0},
        {Fx2Edit1, 64}, {Fx2Edit2, 64}, {Master, 127}, {VoiceMode, 0}, {SingleTrigger, 0}, {Legato, 0},
        {Modulation, 0}, {PitchBend, 8192}, {Damper, 0},
    };
}

// `effect` is called only while the list is being built and is not kept, so the caller's callback
// need not outlive this call.
std::vector<FactoryProgram> fornelFactoryPrograms(const std::function<int(const std::string&)>& effect) {
    auto fx1 = [&](const char* name, float edit1, float edit2) {
        // The type is stored as its slot number, not as a step of the panel's list; with 30 types,
        // number 19 normalises to 19 / 29, about 0.655. The switch is set along with it because
        // Init leaves the slot off. The float casts are required: braces reject an int that is not
        // a constant, while the enumerators and literals convert by themselves.
        return std::vector<Setting>{{Fx1Type, float(effect(name))}, {Fx1On, 1}, {Fx1Edit1, edit1}, {Fx1Edit2, edit2}};
    };
    // Slot 2 is reached through its own macros at 47 to 50, whereas slot 1's type macro also
    // drives its switch. A program that uses only this helper leaves slot 1 at Init's type 0,
    // switched off.
    auto fx2 = [&](const char* name, float edit1, float edit2) {
        return std::vector<Setting>{{Fx2Type, float(effect(name))}, {Fx2On, 1}, {Fx2Edit1, edit1}, {Fx2Edit2, edit2}};
    };
    // The tempo-synced start delay and LFO: the note value, and the DELAY or FREQUENCY
    // slider on a step that reads as that note, since the slider moves both.
    auto syncedDelay = [](int note) {
        // 98 is the number of steps of the DELAY slider and has to agree with the row's step count
        // that syncedSlider uses; otherwise the stored step could read as a different note from
        // DlyNote.
        return std::vector<Setting>{{DlySync, 1}, {DlyNote, float(note)}, {DlyTime, float(syncedStep(98, note))}};
    };
    auto syncedLfo = [](int note) {
        // The stored step replaces Init's LfoFreq of 76. Note 0 gives step 0, since syncedStep
        // returns the first step that reads as at least the note asked for.
        return std::vector<Setting>{{LfoBpmSync, 1}, {LfoNote, float(note)}, {LfoFreq, float(syncedStep(100, note))}};
    };
    // `settings` is taken by value so the extras can be appended to it and the result moved into
    // the program. The extras come last, and no program sets the same parameter both directly and
    // through an extra; keep it so, or the outcome depends on how repeated settings are applied.
    auto program = [](const char* name, std::vector<Setting> settings, std::initializer_list<std::vector<Setting>> more = {}) {
        for (const auto& extra : more)
            settings.insert(settings.end(), extra.begin(), extra.end());
        return FactoryProgram{name, std::move(settings)};
    };
    // Init comes before this list as program 0, so the first entry is program 1 and "Lead: Saw
    // Glide" is 0:4, which the velocity test plays. That test expects Init's VelInt of 30, so
    // inserting an entry above it or giving it a VelInt of its own changes what is tested. A
    // renamed program needs the same new name in FornelProgramLevels.h.
    return {
        // Leads.
        program("Lead: Pulse Hero", {{Pcm, Lead50}, {Level2, 70}, {Detune, 6}, {LfoFreq, 74}, {LfoFade, 30},
                                     {PitchLfo, 12}, {Porta, 12}, {VoiceMode, 1}, {Legato, 1}},
                {fx1("Short Delay", 70, 50)}),
        program("Lead: Chirp Sweep", {{Pcm, Lead12}, {Level2, 90}, {Detune, 4}, {PitchEgSL, 40}, {PitchEgAT, 30},
                                      {PitchEgInt, 100}, {AmpDT, 60}, {AmpSL, 80}},
                {fx1("BPM Delay", 60, 40)}),
        program("Lead: Echo Repeat", {{Pcm, Lead25}, {Level2, 100}, {Level3, 80}, {AmpDT, 50}, {AmpSL, 60}},
                {syncedDelay(5), fx1("Room Reverb", 50, 40)}),
        program("Lead: Saw Glide", {{Pcm, SawLead}, {Level2, 90}, {Detune, 9}, {Porta, 40}, {VoiceMode, 1},
                                    {Legato, 1}, {Cutoff, 70}, {Reso, 40}, {FltEgInt, 30}, {FltDT, 40}, {FltSL, 50}}),
        program("Lead: Square Vibrato", {{Pcm, Lead50C}, {LfoWave, SineWave}, {LfoFreq, 78}, {LfoFade, 50},
                                         {PitchLfo, 20}, {LfoKeySync, 1}},
                {fx2("Hall Reverb", 40, 30)}),
        // Basses.
        program("Bass: Triangle Sub", {{Pcm, TriBass}, {Octave, -1}, {AmpDT, 50}, {AmpSL, 70}, {AmpRT, 10}, {Cutoff, 90}, {Reso, 50}}),
        program("Bass: Pulse Pluck", {{Pcm, PulseBass}, {Cutoff, 45}, {Reso, 60}, {FltEgInt, 50}, {FltDT, 35},
                                      {FltSL, 10}, {FltRT, 10}, {AmpDT, 60}, {AmpSL, 80}, {AmpRT, 10}}),
        program("Bass: Acid Reso", {{Pcm, SawBass}, {Cutoff, 30}, {Reso, 85}, {FltEgInt, 60}, {FltDT, 30},
                                    {FltSL, 20}, {VoiceMode, 1}, {Porta, 8}, {VelInt, 60}},
                {fx1("Drive", 40, 90)}),
        program("Bass: Octave Slap", {{Pcm, PulseBass50}, {Level2, 100}, {Detune, 10}, {DlyTime, 5},
                                      {PitchEgSL, 20}, {PitchEgAT, 10}, {PitchEgInt, 40}, {AmpDT, 55}, {AmpSL, 60}}),
        // Bells.
        program("Bell: Glass Chime", {{Pcm, Bell1}, {Level2, 90}, {Detune, 12}, {AmpDT, 70}, {AmpSL, 0}, {AmpRT, 60}},
                {fx1("Hall Reverb", 60, 50)}),
        program("Bell: Marimba Drops", {{Pcm, Marimba1}, {Level2, 60}, {Level3, 30}, {DlyTime, 30}, {AmpDT, 70},
                                        {AmpSL, 30}, {AmpRT, 40}, {VelInt, 40}}),
        // A resonant low-pass partly closed, so CC 74 sweeps its peak over the bell's partials.
        program("Bell: Music Box", {{Pcm, BellB}, {Octave, 1}, {AmpDT, 75}, {AmpSL, 25}, {AmpRT, 50}, {AmpLfo, 25},
                                    {LfoFreq, 62}, {Cutoff, 70}, {Reso, 40}, {VelInt, 40}},
                {fx1("Room Reverb", 40, 60)}),
        // Keys.
        program("Key: Chip Piano", {{Pcm, Piano}, {AmpDT, 70}, {AmpSL, 55}, {AmpRT, 30}, {VelInt, 50}, {Cutoff, 80},
                                    {FltEgInt, 20}, {FltDT, 50}, {FltSL, 0}}),
        program("Key: E.Piano Tines", {{Pcm, EPiano}, {Level2, 110}, {Detune, 5}, {AmpDT, 70}, {AmpSL, 40},
                                       {AmpRT, 40}, {AmpLfo, 15}, {LfoFreq, 70}},
                {fx1("Tamsel Chorus", 50, 60)}),
        program("Key: Harp Release", {{Pcm, Harp}, {Level2, 70}, {DlyTime, 97}, {AmpDT, 80}, {AmpSL, 0},
                                      {AmpRT, 40}},
                {fx2("Room Reverb", 50, 50)}),
        program("Key: Clav Funk", {{Pcm, Pluck}, {Cutoff, 60}, {Reso, 30}, {FltEgInt, 40}, {FltDT, 25}, {FltSL, 10},
                                   {AmpDT, 45}, {AmpSL, 30}, {VelInt, 60}}),
        program("Key: Drawbar Organ", {{Pcm, Organ}, {Level2, 80}, {Octave, 0}, {Detune, 3}, {AmpRT, 15},
                                       {AmpLfo, 10}, {LfoFreq, 72}},
                {fx1("Chorus/Flanger", 40, 50)}),
        // Pads.
        program("Pad: Chip Strings", {{Pcm, Strings}, {Level2, 100}, {Detune, 15}, {AmpAT, 45}, {AmpRT, 55},
                                      {PitchLfo, 5}, {LfoFreq, 70}},
                {fx1("Tamsel Ensemble", 60, 70)}),
        program("Pad: Slow Sweep", {{Pcm, StringsB}, {Level2, 90}, {Detune, 8}, {Cutoff, 30}, {Reso, 50},
                                    {FltEgInt, 50}, {FltAT, 60}, {FltDT, 70}, {FltSL, 40}, {FltRT, 60}, {AmpAT, 40},
                                    {AmpRT, 60}},
                {fx1("Hall Reverb", 70, 60)}),
        program("Pad: Vox Choir", {{Pcm, Vox}, {Level2, 100}, {Detune, 8}, {AmpAT, 50}, {AmpSL, 90}, {AmpRT, 50},
                                   {LfoWave, SineWave}, {LfoFreq, 65}, {LfoFade, 60}, {PitchLfo, 6}},
                {fx1("Chorus/Flanger", 30, 60)}),
        program("Pad: Drift Vector", {{Pcm, Pad}, {Level2, 80}, {Detune, 11}, {LfoWave, Vector}, {LfoFreq, 55},
                                      {FltLfo, 40}, {Cutoff, 50}, {Reso, 40}, {AmpAT, 55}, {AmpRT, 60}},
                {fx1("Phaser", 40, 60)}),
        // Chords.
        program("Chord: Major Stab", {{Pcm, ChordMaj}, {AmpDT, 60}, {AmpSL, 45}, {AmpRT, 20}, {Cutoff, 75},
                                      {FltEgInt, 30}, {FltDT, 30}, {FltSL, 0}},
                {fx1("Room Reverb", 40, 50)}),
        program("Chord: Minor Gate", {{Pcm, ChordMin}, {LfoWave, Square}, {LfoKeySync, 1}, {AmpLfo, 70}},
                {syncedLfo(2)}),
        program("Chord: Arcade Hit", {{Pcm, ChordC}, {PitchEgSL, -30}, {PitchEgAT, 15}, {PitchEgInt, 60},
                                      {AmpDT, 60}, {AmpSL, 40}, {AmpRT, 25}},
                {fx1("BPM Delay", 50, 40)}),
        // Sequences.
        program("Seq: Triplet Echo", {{Pcm, Seq1}, {Level2, 80}, {Level3, 45}, {AmpDT, 55}, {AmpSL, 45}, {AmpRT, 20}},
                {syncedDelay(2)}),
        program("Seq: Sample Hold", {{Pcm, SeqC}, {LfoWave, SampleHold}, {FltLfo, 60}, {Cutoff, 50}, {Reso, 50},
                                     {AmpDT, 40}, {AmpSL, 60}},
                {syncedLfo(0)}),
        program("Seq: Octave Steps", {{Pcm, Seq2}, {LfoWave, Step4Tri}, {LfoKeySync, 1}, {PitchLfo, 115}},
                {syncedLfo(6)}),
        program("Seq: Delay Cascade", {{Pcm, Bass12}, {Level2, 110}, {Level3, 90}, {DlyTime, 40}, {AmpDT, 45},
                                       {AmpSL, 80}, {Cutoff, 85}, {Reso, 30}},
                {fx1("Short Delay", 60, 40)}),
        // Drum kits.
        program("Drum: Arcade Kit", {{Pcm, KitGa}, {AmpRT, 30}, {VelInt, 40}}),
        program("Drum: Chip Kit", {{Pcm, KitGd}, {AmpRT, 30}, {VelInt, 40}}, {fx1("Room Reverb", 30, 40)}),
        program("Drum: Lo-Fi Kit", {{Pcm, KitGe}, {AmpRT, 30}, {VelInt, 40}}, {fx1("Decimator", 60, 60)}),
        program("Drum: Console Kit", {{Pcm, KitGb}, {AmpRT, 30}, {VelInt, 40}, {Cutoff, 85}}),
        // Effects.
        program("FX: Laser Zap", {{Pcm, Zap}, {PitchEgSL, 99}, {PitchEgAT, 40}, {PitchEgInt, 115}, {AmpDT, 60},
                                  {AmpSL, 50}, {AmpRT, 20}}),
        program("FX: Noise Wind", {{Pcm, Wind}, {LfoFreq, 40}, {FltLfo, 50}, {Cutoff, 50}, {Reso, 70}, {AmpAT, 40},
                                   {AmpRT, 60}}),
        program("FX: Metal Ring", {{Pcm, NoiseMetal}, {LfoWave, Walk}, {LfoFreq, 60}, {PitchLfo, 60}},
                {fx1("Ring Mod", 60, 60)}),
        program("FX: Power Up", {{Pcm, Triangle}, {PitchEgSL, -99}, {PitchEgAT, 40}, {PitchEgInt, 115},
                                 {Level2, 90}, {Level3, 70}, {DlyTime, 15}, {Detune, 20}}),
        program("FX: Coin Blip", {{Pcm, Sine}, {PitchEgAT, 10}, {PitchEgAL, 40}, {PitchEgDT, 99}, {PitchEgInt, 115},
                                  {AmpDT, 60}, {AmpSL, 50}, {AmpRT, 30}}),
    };
}

} // namespace fornel_resources
