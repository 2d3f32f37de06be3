/*
 * Builds the Glenth factory data as lists of row and value settings: a base that gives a plain
 * starting voice, and a bank of named programs that each state the settings in which they differ
 * in character. Small helpers return fragments for one job, such as a one-voice key mode or a
 * level gate, and a program is the joining of such fragments behind its multisound's source
 * number. Those numbers come from the order of the names the caller passes in, so that list has to
 * be settled first. Base and programs alike go through withToneSlot as their last step, when their
 * settings are complete.
 */
#include "GlenthFactoryPrograms.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "PcmSynthPrograms.h"
#include "ToneSlot.h"

namespace glenth_resources {

namespace {

using namespace velmar::sorvik::tools::pcm_synth;

// Row numbers used as the first half of a Setting. The enum is unscoped so that its names convert
// to plain numbers inside the braces, side by side with the names from pcm_synth.
enum Row : int {
    kLfo1Wave = 43,
    kLfo1KeySync = 45,
    kLfo2Wave = 49,
    kArpLatch = 63,
    // A patch's three rows lie eight apart: source from 64, destination from 72, intensity from
    // 80, each plus the patch's index from zero. Patch 7 has index 6, which gives 70, 78 and 86.
    // The loop in glenthProgramBase computes the same rows, so a change to one layout needs the
    // other changed too.
    kPatch7Src = 70,
    kPatch7Dest = 78,
    kPatch7Int = 86,
};

// LFO 2 on the level (patch 7).
std::vector<Setting> gate(int wave, float speed, float depth) {
    // All five rows are needed together: the first two shape LFO 2, the last three route it. The
    // Gated Square's gate(3, 5.4f, 1.0f) sets row 49 to 3, the speed to 5.4 and row 86 to a depth
    // of 1. Key sync and tempo sync of LFO 2 are not touched here; the base has both at 0. A
    // program that uses this can't also use patch 7 or LFO 2's speed for something else.
    return {{kLfo2Wave, float(wave)}, {kMg2Freq, speed}, {kPatch7Src, kSrcLfo2}, {kPatch7Dest, kToLevel}, {kPatch7Int, depth}};
}

// One voice at a time is made from the unison key mode with its voice count set to 1, not from a
// mode of its own. With legato the trigger row becomes 1; without it the row is written as 0, the
// value the base also has. The total voice count is left alone.
std::vector<Setting> mono(bool legato) {
    return {{kKeyAssign, kUnison}, {kTrigger, legato ? 1.0f : 0.0f}, {kUnisonVoices, 1}};
}

} // namespace

// The list is built by the lambda on the first call and kept for the life of the process, so later
// calls cost nothing and the returned reference stays valid. The loop that clears patches leaves
// out index 3, because that is patch 4, which holds the wheel's vibrato; with 3 in the list, zeros
// for its rows would follow the vibrato's own settings. Index 6 clears rows 70, 78 and 86, the
// ones gate fills.
const std::vector<Setting>& glenthProgramBase() {
    static const std::vector<Setting> base = [] {
        std::vector<Setting> b = {
            {kFineTune, 0}, {kVco1Wave, 4}, {kVco1Semi, 0}, {kVco1Level, 10}, {kTranspose, 0},
            // The modulation envelope is not part of the Glenth voice: held still.
            {kFilterA, 0}, {kFilterD, 5}, {kFilterS, 0}, {kFilterR, 3},
            {kAmpA, 0}, {kAmpD, 5}, {kAmpS, 10}, {kAmpR, 3},
            {kLfo1Wave, 0}, {kMg1Freq, 3}, {kLfo1KeySync, 0}, {kMg1TempoSync, 0},
            {kLfo2Wave, 0}, {kMg2Freq, 4}, {kMg2KeySync, 0}, {kMg2TempoSync, 0},
            {kBendRange, 2}, {kTrigger, 0}, {kKeyAssign, kPoly}, {59, 0},
            {kArpRangeRow, 1}, {kArpModeRow, 2}, {kArpSwitch, 0}, {kArpLatch, 0},
            // Patch 4: the wheel's vibrato.
            {kWheelSrc, kSrcLfo1Wheel}, {kWheelDest, kToPitch}, {kWheelInt, 0.08f},
            {kTotalVoices, 64}, {kUnisonVoices, 1}, {kUnisonDetune, 2},
            {kVolume, 10}, {kMasterVolume, 6.5f}, {kVco1Pcm, 0}, {kVcoGain, 0}, {kLevelCurve, 1},
            {kPitchBendRow, 0}, {kWheelRow, 0}, {kAmpMode, 0}, {kDamperRow, 0},
            {kFx1Type, kBypass}, {kFx1On, 0}, {kFx1A, 64}, {kFx1B, 64},
            {kFx2Type, kBypass}, {kFx2On, 0}, {kFx2A, 64}, {kFx2B, 64},
        };
        // Patches 1..3 and 5..8 free.
        for (int patch : {0, 1, 2, 4, 5, 6, 7})
            b.insert(b.end(), {{64 + patch, 0}, {72 + patch, 0}, {80 + patch, 0}});
        // Init has the tone control in slot 1 as every program has.
        return velmar::sorvik::tools::withToneSlot(std::move(b));
    }();
    return base;
}

// The result holds each program's own settings only; the base is not merged in here. The lambdas
// capture by reference, which is sound because they are used only before this function returns.
std::vector<FactoryProgram> glenthFactoryPrograms(const std::vector<std::string>& multisounds) {
    // The source number of a multisound; a missing one stops the generator.
    auto pcm = [&](const char* name) {
        // The match is exact, case and spaces included, and takes the first of two equal names.
        const auto it = std::find(multisounds.begin(), multisounds.end(), name);
        if (it == multisounds.end()) {
            // Without the exit, the distance below would be the size of the list, a source number
            // one past the last multisound.
            std::fprintf(stderr, "GlenthResources: no multisound \"%s\"\n", name);
            std::exit(1);
        }
        // The source number is the name's position counted from zero: in a list of "Piano",
        // "Organ", "Sine", the name "Sine" gives 2. Reordering the caller's list therefore
        // renumbers the sources of the programs.
        return Setting{kVco1Pcm, float(it - multisounds.begin())};
    };
    // Joins the fragments in the order written, after the multisound's setting. Nothing is merged
    // or sorted, so a row given by two fragments stays in the list twice.
    auto sound = [&](const char* name, std::vector<std::vector<Setting>> parts) {
        std::vector<Setting> all = {pcm(name)};
        for (auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };

    // The order is part of the contract: the host render tests pick programs by place, for example
    // 0 for the Grand Piano, 9 for the Church Organ and 28 for the Whistle Lead, and others by
    // their exact name. A program put in the middle shifts all that follow. The tests also count
    // on the Whistle Lead's transpose of 12, by which key 57 sounds as 69, 440 Hz.
    std::vector<FactoryProgram> programs = {
        // Keyboards.
        {"Key: Grand Piano", sound("Piano", {amp(0, 6.6f, 0, 3.6f), {{kMasterVolume, 7.5f}}, fx(2, kHallReverb, 40, 70)})},
        {"Key: Rock Piano", sound("Piano", {amp(0, 6.0f, 0, 3.0f), {{kVcoGain, 2.5f}}, fx(2, kRoomReverb, 40, 50)})},
        {"Key: Tine E.Piano", sound("E.Piano", {amp(0, 6.4f, 0, 3.4f), tremolo(3.2f, 2.0f), fx(1, kChorus, 50, 50), fx(2, kRoomReverb, 40, 50)})},
        {"Key: FM Keys", sound("FM Keys", {amp(0, 6.2f, 0, 3.2f), {{kMasterVolume, 7.5f}}, fx(1, kPhaser, 50, 40), fx(2, kShortDelay, 50, 40)})},
        {"Key: Funk Clav", sound("Clav", {amp(0, 4.6f, 0, 1.6f), {{kMasterVolume, 8.5f}}, fx(1, kPhaser, 70, 60), fx(2, kRoomReverb, 30, 30)})},
        {"Key: Wah Clav", sound("Clav", {amp(0, 5.0f, 2, 1.8f), {{kVcoGain, 5}, {kMasterVolume, 5.5f}}, fx(1, kAutoPan, 60, 80), fx(2, kTubeDrive, 50, 60)})},
        {"Key: Harpsichord", sound("Harpsi", {amp(0, 6.0f, 0, 2.4f), {{kMasterVolume, 8.5f}}, fx(2, kRoomReverb, 50, 60)})},
        {"Key: Jazz Organ", sound("Organ", {amp(0, 0, 10, 1.0f), {{kMasterVolume, 5}}, vibrato(3.3f, 0.03f), fx(1, kChorus, 80, 50)})},
        {"Key: Overdrive Organ", sound("RockOrg", {amp(0, 0, 10, 1.2f), {{kVcoGain, 6}, {kMasterVolume, 4.5f}}, tremolo(6.2f, 1.0f),
                                                   fx(1, kTubeDrive, 70, 70), fx(2, kRoomReverb, 40, 40)})},
        {"Key: Church Organ", sound("Church", {amp(1.5f, 0, 10, 4.8f), {{kMasterVolume, 5}}, fx(2, kHallReverb, 100, 110)})},
        {"Key: Musette", sound("Accordn", {amp(1.2f, 0, 10, 2.0f), {{kMasterVolume, 5.5f}}, vibrato(5.0f, 0.02f), fx(2, kRoomReverb, 40, 50)})},
        // Strings and voices.
        {"Str: Ensemble", sound("Strings", {amp(4.2f, 5, 10, 4.6f), fx(1, kEnsemble, 80, 70), fx(2, kHallReverb, 60, 80)})},
        {"Str: Octave Section", sound("Strings", {amp(5.4f, 5, 10, 5.6f), {{kTranspose, -12}, {kMasterVolume, 7.5f}}, fx(2, kHallReverb, 90, 100)})},
        {"Str: Pizzicato", sound("Strings", {amp(0, 3.2f, 0, 2.4f), {{kLevelCurve, 0}, {kMasterVolume, 8}}, fx(2, kRoomReverb, 50, 60)})},
        {"Str: Choir Aah", sound("Choir", {amp(4.4f, 5, 10, 5.0f), fx(1, kEnsemble, 50, 50), fx(2, kHallReverb, 80, 100)})},
        {"Str: Ooh Voices", sound("Ooh", {amp(4.0f, 5, 10, 4.6f), vibrato(2.6f, 0.03f), fx(2, kHallReverb, 60, 80)})},
        // Brass and winds.
        {"Brs: Section", sound("Brass", {amp(2.4f, 5, 8.5f, 3.0f), vibrato(3.0f, 0.02f), fx(2, kRoomReverb, 50, 60)})},
        {"Brs: Driven Stabs", sound("Brass", {amp(0.8f, 3.8f, 0, 2.2f), {{kVcoGain, 5}, {kMasterVolume, 4.5f}}, fx(2, kRoomReverb, 40, 40)})},
        {"Brs: Swell Horns", sound("Brass", {amp(5.6f, 5, 10, 4.4f), {{kTranspose, -12}}, fx(1, kEnsemble, 40, 40), fx(2, kHallReverb, 70, 80)})},
        {"Brs: Flute", sound("Flute", {amp(2.8f, 5, 10, 3.0f), vibrato(3.4f, 0.03f), fx(2, kHallReverb, 50, 70)})},
        {"Brs: Breathy Flute", sound("Flute", {amp(3.8f, 5, 10, 3.4f), {{kTranspose, -12}}, tremolo(4.4f, 1.5f), fx(1, kShortDelay, 40, 40),
                                               fx(2, kHallReverb, 70, 90)})},
        // Basses and leads.
        {"BL: Finger Bass", sound("FingBass", {amp(0, 5.2f, 3, 2.0f), {{kTotalVoices, 8}, {kMasterVolume, 7.5f}}})},
        {"BL: Mono Synth Bass", sound("SynBass", {amp(0, 4.4f, 6, 1.6f), mono(true), {{kMasterVolume, 7.5f}}, fx(1, kTubeDrive, 60, 60)})},
        {"BL: FM Bass", sound("FM Bass", {amp(0, 4.8f, 4, 1.6f), {{kTotalVoices, 8}, {kMasterVolume, 7}}})},
        {"BL: Clipped Bass", sound("SynBass", {amp(0, 5.0f, 7, 1.4f), mono(false), {{kVcoGain, 10}, {kMasterVolume, 7.5f}},
                                               fx(1, kDistortion, 40, 60)})},
        {"BL: Saw Lead", sound("SawLead", {amp(0, 5, 10, 2.2f), mono(true), {{kMasterVolume, 8.5f}}, vibrato(3.4f, 0.0f),
                                           fx(2, kShortDelay, 60, 50)})},
        {"BL: Square Lead", sound("SqrLead", {amp(0, 5, 10, 2.0f), mono(true), {{kMasterVolume, 6.5f}}, fx(1, kChorus, 40, 40),
                                              fx(2, kBpmDelay, 50, 40)})},
        {"BL: Fuzz Lead", sound("SawLead", {amp(0, 5, 10, 2.0f), mono(false), {{kVcoGain, 10}, {kMasterVolume, 7.5f}},
                                            fx(1, kDistortion, 80, 70), fx(2, kRoomReverb, 40, 40)})},
        {"BL: Whistle Lead", sound("Sine", {amp(0.6f, 5, 10, 2.4f), mono(true), {{kTranspose, 12}, {kMasterVolume, 6}},
                                            fx(2, kHallReverb, 40, 60)})},
        // Synthesizers.
        {"Syn: Warm Pad", sound("SynPad", {amp(5.0f, 5, 10, 5.8f), vibrato(2.2f, 0.015f), fx(1, kChorus, 60, 80), fx(2, kHallReverb, 80, 90)})},
        {"Syn: Sweep Pad", sound("SynPad", {amp(6.2f, 7, 6, 6.4f), {{kMasterVolume, 9.5f}}, tremolo(1.0f, 1.5f), fx(1, kPhaser, 40, 100),
                                            fx(2, kHallReverb, 90, 100)})},
        {"Syn: Unison Saws", sound("Saw", {amp(0, 5, 10, 2.4f), {{kUnisonVoices, 4}, {kUnisonDetune, 2}, {kTotalVoices, 32}, {kMasterVolume, 4.5f}},
                                           fx(1, kChorus, 60, 60), fx(2, kBpmDelay, 50, 50)})},
        {"Syn: Arp Pluck", sound("Saw", {amp(0, 3.6f, 0, 2.0f), {{kArpSwitch, 1}, {kArpRangeRow, 1}, {kArpModeRow, 0}, {kMg2Freq, 4.6f}, {kMasterVolume, 8.5f}},
                                         fx(2, kBpmDelay, 60, 60)})},
        {"Syn: Gated Square", sound("Square", {amp(0, 5, 10, 2.0f), {{kMasterVolume, 6}}, gate(3, 5.4f, 1.0f), fx(2, kHallReverb, 40, 60)})},
        {"Syn: Ring Bells", sound("Sine", {amp(0, 6.0f, 0, 4.0f), {{kTranspose, 12}, {kMasterVolume, 7}}, fx(1, kRingMod, 70, 60), fx(2, kHallReverb, 60, 80)})},
        // The rest: plucked strings, mallets, bells, drums, effects.
        {"Mis: Nylon Guitar", sound("Guitar", {amp(0, 6.0f, 0, 3.0f), {{kMasterVolume, 7.5f}}, fx(1, kChorus, 30, 40), fx(2, kRoomReverb, 50, 60)})},
        {"Mis: Sitar", sound("Sitar", {amp(0, 7.0f, 0, 3.6f), {{kMasterVolume, 7.5f}}, fx(2, kHallReverb, 50, 60)})},
        {"Mis: Marimba", sound("Marimba", {amp(0, 4.6f, 0, 3.6f), fx(2, kRoomReverb, 40, 50)})},
        {"Mis: Vibraphone", sound("Vibes", {amp(0, 6.6f, 0, 4.6f), tremolo(3.8f, 2.0f), {{kVco1Level, 8}}, fx(2, kHallReverb, 40, 60)})},
        {"Mis: Kalimba", sound("Kalimba", {amp(0, 5.0f, 0, 3.0f), {{kMasterVolume, 7}}, fx(2, kShortDelay, 40, 50)})},
        {"Mis: Tubular Bells", sound("Bells", {amp(0, 7.6f, 0, 5.8f), fx(2, kHallReverb, 70, 90)})},
        // No pitch to bend or vibrato: the wheel damps the kit (a shorter decay).
        {"Mis: Drum Kit", sound("Drums", {amp(0, 8, 0, 8), {{kBendRange, 0}, {kMasterVolume, 8}},
                                          {{kWheelSrc, kSrcModWheel},
                                           {kWheelDest, kToAmpDecay},
                                           {kWheelInt, -6}},
                                          fx(2, kRoomReverb, 30, 40)})},
        {"Mis: Wind Noise", sound("Noise", {amp(6.0f, 5, 10, 6.0f), {{kMasterVolume, 9.5f}}, tremolo(0.8f, 3.0f), fx(1, kPhaser, 20, 110),
                                            fx(2, kHallReverb, 90, 100)})},
    };
    // Every program gets the tone control CC 74 turns (see withToneSlot).
    for (FactoryProgram& program : programs)
        program.settings = velmar::sorvik::tools::withToneSlot(std::move(program.settings));
    return programs;
}

} // namespace glenth_resources
