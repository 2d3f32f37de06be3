/*
 * Builds the lists of row and value pairs that make up the instrument's Init settings and its
 * named factory programs. Small helpers each return a short list, and each program joins several
 * of them behind the setting that picks its multisound. The program lists hold only their own rows
 * and are not merged with the base list here. Multisounds are looked up by name in the list the
 * caller passes in, so that list's order decides the numbers stored, and a name it lacks ends the
 * process. The tone control is added as the last step to the base and to each program separately.
 */
#include "YorvinFactoryPrograms.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "PcmSynthPrograms.h"
#include "ToneSlot.h"

namespace yorvin_resources {

namespace {

using namespace velmar::sorvik::tools::pcm_synth;

// Row numbers of single parameters, the same numbering YorvinMacroTable.cpp uses for its targets:
// 43 is the LFO 1 wave there, 45 its key sync and 49 the LFO 2 wave. A changed number has to
// change in both places.
enum Row : int {
    kMg1Wave_ = 43,
    kMg1KeySync = 45,
    kMg2Wave_ = 49,
    // Patch rows come in three blocks of eight: sources from 64, destinations from 72, intensities
    // from 80. Patch 8 has index 7, which gives 64 + 7 = 71, 72 + 7 = 79 and 80 + 7 = 87. The
    // macro table derives the same rows from kJumpPatch.
    kJumpSrc = 71, // virtual patch 8: the panel's jump
    kJumpDest = 79,
    kJumpHeight = 87,
};
// The modulation envelope as a patch source.
enum : int { kSrcModEnv = 14 };
// The values follow the order of the "Arp Mode" choices in the macro table: Up/Down, Down, Up.
// Random is 3 there and has no name here.
enum : int { kArpUpDown = 0, kArpDown = 1, kArpUp = 2 };

// Works on its own copy of the first list, so the caller's list stays as it was. Rows are appended
// without merging: a row present in both lists stays in twice, with the one from `more` later.
std::vector<Setting> with(std::vector<Setting> settings, const std::vector<Setting>& more) {
    settings.insert(settings.end(), more.begin(), more.end());
    return settings;
}

// The panel's jump: the modulation envelope sweeps the pitch from `height` (the patch
// intensity, -10..10; 2.5 is an octave) back to the note.
std::vector<Setting> jump(float height) {
    // Source and destination switch the sweep on, since the base holds 0 in both; the base's
    // height of 2.5 does nothing by itself. The envelope's times are not set here, so a program
    // using the jump keeps the base's decay of 3 unless it sets its own. jump(-2.0f) gives rows
    // 71, 79 and 87 the values 14, kToPitch and -2.
    return {{kJumpSrc, kSrcModEnv}, {kJumpDest, kToPitch}, {kJumpHeight, height}};
}

// The arpeggiator running at a speed (LFO 2, 0..10).
std::vector<Setting> arp(int mode, int range, float speed) {
    // Range counts from zero: 0 is one octave, so arp(kArpUp, 1, 4.8f) runs upward over two. The
    // casts are needed because braces do not allow an int variable to narrow to a float. The speed
    // is LFO 2's own rate, so anything else patched from LFO 2 in the same program moves with it.
    return {{kArpSwitch, 1}, {kArpModeRow, float(mode)}, {kArpRangeRow, float(range)}, {kMg2Freq, speed}};
}

} // namespace

// Rows written as plain numbers are patch rows: 65, 73 and 81 are source, destination and
// intensity of patch 2, 66, 74 and 82 those of patch 3, and 70, 78 and 86 those of patch 7. Rows
// 71 and 79 are the jump's source and destination, so their zeros are what keeps the jump off.
const std::vector<Setting>& yorvinProgramBase() {
    // Init has the tone control in slot 1 as every program has.
    static const std::vector<Setting> base = velmar::sorvik::tools::withToneSlot({
        {kFineTune, 0},
        {kVco1Wave, 4},
        {kVco1Semi, 0},
        {kVco1Level, 10},
        {kVco2Level, 0},
        {kVco3Level, 0},
        {kVco4Level, 0},
        {kTranspose, 0},
        {kFilterA, 0},
        // The modulation envelope falls within a fifth of a second: the jump's sweep.
        {kFilterD, 3},
        {kFilterS, 0},
        {kFilterR, 3},
        {kAmpA, 0},
        {kAmpD, 5},
        {kAmpS, 10},
        {kAmpR, 3},
        {kMg1Wave_, 0},
        {kMg1Freq, 3},
        {kMg1KeySync, 0},
        {kMg1TempoSync, 0},
        {kMg2Wave_, 0},
        {kMg2Freq, 4},
        {kMg2KeySync, 0},
        {kMg2TempoSync, 0},
        {kBendRange, 2},
        {kTrigger, 0},
        {kKeyAssign, kPoly},
        {kArpRangeRow, 1},
        {kArpModeRow, 2},
        {kArpSwitch, 0},
        // Patches 1..3 and 5..8 free; patch 4: the wheel's vibrato.
        {kPatch1Src, 0},
        {65, 0},
        {66, 0},
        {kPatch1Dest, 0},
        {73, 0},
        {74, 0},
        {kPatch1Int, 0},
        {81, 0},
        {82, 0},
        {kWheelSrc, kSrcLfo1Wheel},
        {kWheelDest, kToPitch},
        {kWheelInt, 0.08f},
        {kPatch5Src, 0},
        {kPatch6Src, 0},
        {70, 0},
        {71, 0},
        {kPatch5Dest, 0},
        {kPatch6Dest, 0},
        {78, 0},
        {79, 0},
        {kPatch5Int, 0},
        {kPatch6Int, 0},
        {86, 0},
        // Patch 8 is the jump, off until a program or the panel turns it on.
        {kJumpHeight, 2.5f},
        {kTotalVoices, 64},
        {kUnisonVoices, 1},
        {kUnisonDetune, 2},
        {kVolume, 10},
        {kMasterVolume, 6.5f},
        {kVco1Pcm, 0},
        {kVcoGain, 0},
        {kLevelCurve, 1},
        {kPitchBendRow, 0},
        {kWheelRow, 0},
        {kAmpMode, 0},
        {kDamperRow, 0},
        {kFx1Type, kBypass},
        {kFx1On, 0},
        {kFx1A, 64},
        {kFx1B, 64},
        {kFx2Type, kBypass},
        {kFx2On, 0},
        {kFx2A, 64},
        {kFx2B, 64},
    });
    // The list is built on the first call and lives until the process ends, so the reference stays
    // valid. Callers share this one const list and have to copy it to change it.
    return base;
}

// The program names also stand as entries in yorvinProgramLevels, so a renamed or added program
// needs the same text there.
std::vector<FactoryProgram> yorvinFactoryPrograms(const std::vector<std::string>& multisounds) {
    // The source number of a multisound; a missing one stops the generator.
    auto pcm = [&](const char* name) {
        // The match is exact, including case and spaces, and the first of two equal names wins.
        const auto it = std::find(multisounds.begin(), multisounds.end(), name);
        // Without this check a missing name would give the list's size as its number, one past the
        // last multisound. An empty list ends here at the first program.
        if (it == multisounds.end()) {
            std::fprintf(stderr, "YorvinResources: no multisound \"%s\"\n", name);
            std::exit(1);
        }
        // The raw zero-based position: a name third in the list gives 2. The macro table scales
        // the same row to 0..1 instead, so there the third of five is 2 / 4 = 0.5.
        return Setting{kVco1Pcm, float(it - multisounds.begin())};
    };
    // The multisound setting comes first, then the program's own rows in the order given.
    auto sound = [&](const char* name, std::vector<Setting> settings) { return with({pcm(name)}, settings); };
    // Flattens a list of setting lists into one, keeping their order and any repeated rows. The
    // parts can be envelopes, patches or plain rows as well as effects. Rows written in place need
    // double braces, as in {{kMasterVolume, 7.5f}}, because each part is itself a list.
    auto fxs = [](std::vector<std::vector<Setting>> parts) {
        std::vector<Setting> all;
        for (auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };

    // Each entry states only what differs from the base or matters to its sound. "Pluck: Arpeggio
    // Harp" writes its arpeggiator rows directly: range 2 and mode 0 mean up and down over three
    // octaves. The programs that set kUnison as key assign also set the trigger to 1, where the
    // base has 0.
    std::vector<FactoryProgram> programs = {
        // Pianos.
        {"Piano: Concert Grand", sound("Grand", fxs({amp(0, 6.4f, 0, 3.6f), {{kMasterVolume, 7.5f}}, fx(2, kHallReverb, 40, 70)}))},
        {"Piano: Bright Stage", sound("BrtPiano", fxs({amp(0, 6.0f, 0, 3.2f), fx(2, kRoomReverb, 50, 60)}))},
        {"Piano: Honky Tonk", sound("BrtPiano", fxs({amp(0, 5.6f, 0, 3.0f), {{kUnisonVoices, 2}, {kUnisonDetune, 1.2f}, {kTotalVoices, 64}, {kMasterVolume, 5.5f}},
                                                  fx(2, kRoomReverb, 40, 40)}))},
        {"Piano: Soft Felt", sound("Grand", fxs({amp(0.8f, 5.8f, 0, 4.2f), {{kLevelCurve, 0}, {kMasterVolume, 6.5f}},
                                                fx(1, kTwoBandEq, 30, 90), fx(2, kHallReverb, 70, 90)}))},
        // Electric pianos.
        {"EPiano: Tine Tremolo", sound("EPiano", fxs({amp(0, 6.2f, 0, 3.4f), {{kVco1Level, 7.5f}}, tremolo(3.2f, 2.5f),
                                                     fx(2, kRoomReverb, 40, 50)}))},
        {"EPiano: Chorus Tine", sound("EPiano", fxs({amp(0, 6.0f, 1.5f, 3.2f), fx(1, kChorus, 70, 60), fx(2, kHallReverb, 30, 50)}))},
        {"EPiano: FM Bell Keys", sound("FM EP", fxs({amp(0, 6.1f, 0, 3.3f), {{kMasterVolume, 7.5f}}, fx(1, kChorus, 60, 50), fx(2, kShortDelay, 50, 40)}))},
        {"EPiano: Phased Pad Keys", sound("FM EP", fxs({amp(2.5f, 6.4f, 4, 4.5f), {{kMasterVolume, 7.5f}}, fx(1, kHallReverb, 60, 80), fx(2, kPhaser, 90, 90)}))},
        // Organs.
        {"Organ: Jazz Drawbars", sound("Organ", fxs({amp(0, 0, 10, 1.2f), {{kMasterVolume, 5}}, vibrato(3.3f, 0.04f), fx(1, kChorus, 80, 50)}))},
        {"Organ: Percussive", sound("PercOrg", fxs({amp(0, 0, 10, 1.2f), {{kMasterVolume, 5}}, fx(1, kTwoBandEq, 64, 76), fx(2, kTubeDrive, 40, 60)}))},
        {"Organ: Rock Full", sound("FullOrg", fxs({amp(0, 0, 10, 1.5f), {{kVcoGain, 4}}, tremolo(6.0f, 1.2f), fx(2, kDistortion, 50, 70)}))},
        {"Organ: Church Pipes", sound("PipeOrg", fxs({amp(1.5f, 0, 10, 4.5f), {{kMasterVolume, 5}}, fx(2, kHallReverb, 100, 110)}))},
        // Strings and pads.
        {"Strings: Ensemble", sound("Strings", fxs({amp(4.2f, 5, 10, 4.6f), fx(1, kEnsemble, 80, 70), fx(2, kHallReverb, 60, 80)}))},
        {"Strings: Slow Section", sound("Strings", fxs({amp(5.6f, 5, 10, 5.6f), {{kTranspose, -12}, {kMasterVolume, 8}}, fx(2, kHallReverb, 90, 100)}))},
        {"Strings: Pizzicato", sound("Strings", fxs({amp(0, 3.2f, 0, 2.6f), fx(2, kRoomReverb, 50, 60)}))},
        {"Pad: Warm Analog", sound("WarmPad", fxs({amp(5.0f, 5, 10, 5.8f), vibrato(2.2f, 0.02f), fx(1, kChorus, 60, 80),
                                                  fx(2, kHallReverb, 80, 90)}))},
        {"Pad: Swell and Sweep", sound("WarmPad", fxs({amp(6.2f, 7, 6, 6.4f), {{kFilterA, 6.0f}, {kFilterS, 10}, {kMasterVolume, 8.5f}},
                                                      {{kPatch5Src, kSrcModEnv}, {kPatch5Dest, kToLfo1Speed}, {kPatch5Int, 4}},
                                                      tremolo(1.0f, 1.5f), fx(1, kHallReverb, 90, 100), fx(2, kPhaser, 40, 100)}))},
        // Choirs.
        {"Choir: Aah Voices", sound("Choir", fxs({amp(4.4f, 5, 10, 5.0f), fx(1, kEnsemble, 50, 50), fx(2, kHallReverb, 80, 100)}))},
        {"Choir: Ooh Chamber", sound("Voices", fxs({amp(4.0f, 5, 10, 4.6f), vibrato(2.6f, 0.03f), fx(2, kHallReverb, 60, 80)}))},
        {"Choir: Cathedral", sound("Choir", fxs({amp(5.2f, 5, 10, 6.0f), {{kTranspose, -12}, {kMasterVolume, 7.5f}}, fx(2, kHallReverb, 120, 120)}))},
        // Bells and mallets.
        {"Bell: Tubular", sound("Bell", fxs({amp(0, 7.6f, 0, 5.8f), fx(2, kHallReverb, 70, 90)}))},
        {"Bell: Glockenspiel", sound("Glocken", fxs({amp(0, 6.2f, 0, 4.8f), {{kTranspose, 12}}, fx(2, kRoomReverb, 50, 60)}))},
        {"Mallet: Marimba", sound("Marimba", fxs({amp(0, 4.6f, 0, 3.6f), fx(2, kRoomReverb, 40, 50)}))},
        {"Mallet: Vibraphone", sound("Vibes", fxs({amp(0, 6.6f, 0, 4.6f), tremolo(3.8f, 2.0f), {{kVco1Level, 8}}, fx(2, kHallReverb, 40, 60)}))},
        // Basses.
        {"Bass: Finger", sound("FingBass", fxs({amp(0, 5.2f, 3, 2.0f), {{kTotalVoices, 8}, {kMasterVolume, 7.5f}}}))},
        {"Bass: Synth Mono", sound("SynBass", fxs({amp(0, 4.4f, 6, 1.6f), {{kKeyAssign, kUnison}, {kTrigger, 1}, {kMasterVolume, 7.5f}},
                                                  fx(2, kTubeDrive, 60, 60)}))},
        {"Bass: Saw Unison", sound("Saw", fxs({amp(0, 4.0f, 7, 1.8f), {{kTranspose, -12}, {kUnisonVoices, 3}, {kUnisonDetune, 1.5f},
                                                                      {kTotalVoices, 24}, {kVcoGain, 2}}}))},
        // Plucked strings.
        {"Pluck: Nylon Guitar", sound("Guitar", fxs({amp(0, 5.8f, 0, 3.2f), {{kMasterVolume, 5.5f}}, fx(1, kChorus, 30, 40), fx(2, kRoomReverb, 50, 60)}))},
        {"Pluck: Concert Harp", sound("Harp", fxs({amp(0, 6.4f, 0, 4.4f), fx(2, kHallReverb, 70, 90)}))},
        {"Pluck: Arpeggio Harp", sound("Harp", fxs({amp(0, 5.0f, 0, 3.4f), {{kArpSwitch, 1}, {kArpRangeRow, 2}, {kArpModeRow, 0}, {kMg2Freq, 4.6f}},
                                                   fx(2, kBpmDelay, 60, 60)}))},
        // Brass and winds.
        {"Brass: Section", sound("Brass", fxs({amp(2.4f, 5, 8.5f, 3.0f), vibrato(3.0f, 0.02f), fx(2, kRoomReverb, 50, 60)}))},
        {"Brass: Stabs", sound("Brass", fxs({amp(0.8f, 3.8f, 0, 2.2f), {{kVcoGain, 3}, {kMasterVolume, 5}}, fx(2, kRoomReverb, 40, 40)}))},
        {"Wind: Flute", sound("Flute", fxs({amp(2.8f, 5, 10, 3.0f), vibrato(3.4f, 0.03f), fx(2, kHallReverb, 50, 70)}))},
        // Leads and waveforms.
        {"Lead: Square Mono", sound("Square", fxs({amp(0, 5, 10, 2.0f), {{kKeyAssign, kUnison}, {kTrigger, 1}, {kMasterVolume, 7}},
                                                   vibrato(3.4f, 0.03f), fx(2, kShortDelay, 60, 50)}))},
        {"Lead: Detuned Saws", sound("Saw", fxs({amp(0, 5, 10, 2.4f), {{kUnisonVoices, 4}, {kUnisonDetune, 2}, {kTotalVoices, 32},
                                                                      {kMasterVolume, 4.5f}},
                                                  fx(1, kChorus, 60, 60), fx(2, kBpmDelay, 50, 50)}))},
        {"Lead: Pure Sine", sound("Sine", fxs({amp(0.5f, 5, 10, 2.6f), {{kMasterVolume, 6}}, fx(2, kHallReverb, 40, 60)}))},
        // Drums and effects.
        // No pitch to bend or vibrato: the wheel damps the kit (a shorter decay).
        {"Drums: Standard Kit", sound("Drums", fxs({amp(0, 8, 0, 8), {{kBendRange, 0}, {kMasterVolume, 8}},
                                                   {{kWheelSrc, kSrcModWheel},
                                                    {kWheelDest, kToAmpDecay},
                                                    {kWheelInt, -6}},
                                                   fx(2, kRoomReverb, 30, 40)}))},
        {"FX: Wind Noise", sound("Noise", fxs({amp(6.0f, 5, 10, 6.0f), {{kMasterVolume, 8}}, tremolo(0.8f, 3.0f),
                                               fx(1, kHallReverb, 90, 100), fx(2, kPhaser, 20, 110)}))},
        // Chip waveforms played with the panel's jump, arpeggiator and effects.
        {"Chip: Triangle Bass", sound("Triangle", fxs({amp(0, 4.5f, 7, 1.4f), {{kTranspose, -12}, {kKeyAssign, kUnison}, {kTrigger, 1},
                                                                            {kMasterVolume, 7.5f}},
                                                        fx(1, kTwoBandEq, 80, 50)}))},
        {"Chip: Pulse Lead", sound("Pulse 25", fxs({amp(0, 5, 10, 1.8f), {{kKeyAssign, kUnison}, {kTrigger, 1}, {kMasterVolume, 10}},
                                                    vibrato(3.6f, 0.03f), fx(1, kShortDelay, 50, 40)}))},
        {"Chip: Arpeggio Pulse", sound("Pulse 12", fxs({amp(0, 3.0f, 4, 1.0f), arp(kArpUp, 1, 4.8f), {{kMasterVolume, 10}},
                                                        fx(1, kBpmDelay, 60, 50)}))},
        {"Chip: Jump Square", sound("Square", fxs({amp(0, 4.0f, 6, 1.5f), jump(-2.0f), {{kMasterVolume, 5.5f}},
                                                   fx(1, kShortDelay, 40, 30)}))},
        {"Chip: Noise Zaps", sound("Noise", fxs({amp(0, 4.5f, 0, 1.5f), jump(4.0f), {{kMasterVolume, 7}},
                                                 fx(1, kGateReverb, 50, 60)}))},
        {"Chip: LoFi Square", sound("Square", fxs({amp(0, 5, 8, 2.0f), {{kMasterVolume, 5.5f}}, fx(1, kDecimator, 60, 80),
                                                   fx(2, kRoomReverb, 40, 50)}))},
    };
    // Every program gets the tone control CC 74 turns (see withToneSlot).
    for (FactoryProgram& program : programs)
        program.settings = velmar::sorvik::tools::withToneSlot(std::move(program.settings));
    // The loop has moved each list out and assigned the extended one back, so each program owns a
    // complete list again. The base's own tone control does not reach these lists, which is why
    // each one needed the call.
    return programs;
}

} // namespace yorvin_resources
