/*
 * Builds the Jaspin factory bank as plain data: each program is a name and a list of row settings,
 * and a separate list holds the settings common to the bank. Small helpers each return a list for
 * one topic, such as an effect slot, a modulation patch or an arpeggiator speed, and with() joins
 * those lists into one. The table in build() is made of such calls plus literal rows. Two
 * accessors hand out the common list and the table, each built on its first call and constant
 * afterwards. Rows are not range-checked here, so the numbers below must agree with the
 * instrument's own row order.
 */
#include "JaspinFactoryPrograms.h"

#include <cstring>

#include "EffectMenus.h"
#include "FamilyProgramRows.h"
#include "JaspinMacroTable.h"

namespace jaspin_resources {

namespace {

using enum velmar::sorvik::tools::FamilyRow;

// Rows the family's names do not cover.
enum : int {
    // These are row numbers of a program, not the panel's macro parameter numbers. The two differ:
    // FX1 Type is row 109 below, while the tests reach it as macro parameter 17. Using a panel
    // number here would compile and set some other row.
    kMasterTune = 0,
    kTranspose = 18,
    kPwmBipolar = 19,
    kFmBipolar = 40,
    kMg1KeySync = 45,
    kMg2BaseNote = 53,
    kMg2Times = 54,
    // Goes together with kMg2BaseNote and kMg2Freq: arpSpeed() writes all three, so that the free
    // and the tempo-synced run have the same step. The row counts downwards from 16, see there.
    kHold = 59,
    kArpLatch = 63,
    // The output gain follows the square of this row, so small changes count for more than they
    // seem to. The 7.5 in jaspinProgramBase() gives (7.5 / 10) squared = 0.5625 of the gain at 10,
    // about 5 dB less.
    kMasterVolume = 96,
    kLevelCurve = 103,
};
// Each effect slot takes four consecutive rows: type, on, first edit, second edit. Slot 1 has 109
// to 112, so slot 2 starts at 113 and fx2() reaches its other three rows, 114 to 116, by adding to
// kFx2Type.
enum Fx : int { kFx1Type = 109, kFx1On = 110, kFx1Edit1 = 111, kFx1Edit2 = 112, kFx2Type = 113 };
// Effect slot ids.
using enum velmar::sorvik::tools::edit_slot::Effect;
// Values for the VCO wave rows. The constants in these unnamed enums turn into plain numbers, so
// the compiler does not notice one used with the wrong row. They are not interchangeable with the
// MG waves below: 1 is kSaw for a VCO but kMgSawDown for an MG.
enum : int { kTriangle = 0, kSaw = 1, kPwm = 2, kPulse = 3 };
// The basic programs at the end of the table stand in this same order. The host render test relies
// on it: it takes a program's distance from the first of the last six as the filter type, and
// plays its controller checks on the first of them as LPF12.
enum : int { kLpf12 = 0, kLpf24 = 1, kHpf = 2, kBpf = 3, kSr4 = 4, kVq40 = 5 };
// The value 2 has no name here, so kPoly must keep its explicit 3; letting the enum count on from
// kUnison would select another mode.
enum : int { kChordMemory = 0, kUnison = 1, kPoly = 3 };
enum : int { kXMod = 0, kSyncXMod = 1, kSync = 2 };
enum : int { kUpDown = 0, kDown = 1, kUp = 2 };
// Arpeggiator ranges of the panel: one and two octaves, and the whole keyboard.
enum : int { kOneOctave = 0, kTwoOctaves = 1, kFullRange = 5 };
// Values for the MG wave rows, with 2 left unnamed, so the explicit numbers matter here too. FX:
// Random Slaves uses kMgSampleHold on MG 2 to give the slaves a stepped pitch.
enum : int { kMgTriangle = 0, kMgSawDown = 1, kMgRectangle = 3, kMgSampleHold = 4 };
// Patch sources and destinations.
enum : int {
    // Not the source used for velocity in jaspinProgramBase(): that one is the plain number 2,
    // which moves the cutoff both ways (+-).
    kSrcVelocity = 1,
    kSrcWheel = 8,
    kSrcVcfEg = 14,
    // MG 1 at its full patch intensity, whatever the wheel does. Bass: VQ40 Wobble uses it so that
    // the filter moves without the player touching anything; kSrcMg1Wheel is for motion the player
    // brings in.
    kSrcMg1 = 88,
    kSrcMg2 = 124,
    // MG 1 multiplied by the wheel, so a patch from it does nothing while the wheel is down. The
    // host render test depends on this: the basic saw's pitch may wander by less than 1 Hz with
    // the wheel at rest and must wander by more than 5 Hz at 127.
    kSrcMg1Wheel = 96
};
enum : int {
    kToPitch = 1,
    // Moves the slave oscillators and leaves the masters alone. As a synced slave restarts with
    // its master, this sweeps the tone while the note stays where it is, which is what Sync: Wheel
    // Scan does with the wheel.
    kToSlavePitch = 2,
    kToVco4Pitch = 6,
    kToPwWidth = 13,
    kToCutoff = 17,
    kToResonance = 18,
    kToXMod = 33,
    kToPan = 35,
};

using Settings = std::vector<Setting>;

// Appends one list to another without merging: a row present in both appears twice, the one from
// more standing later. Nested calls keep reading order, so with(with(a, b), with(c, d)) gives a,
// b, c, d. The first list is taken by value, so a caller's named list stays unchanged.
Settings with(Settings settings, const Settings& more) {
    // Inserting a vector's own range into itself is not allowed. That cannot happen here, even for
    // with(s, s), because settings is a separate copy.
    settings.insert(settings.end(), more.begin(), more.end());
    return settings;
}

// The master/slave pairs as the program means them: synced and cross-modulated ("SYNC &
// X-MOD", both pairs), so the frequency modulation and slave pitch reach VCO 2 and VCO 4.
Settings synced(float bite = 0.0f) {
    // VCO 1 and VCO 3 are the masters of VCO 2 and VCO 4, so a program shapes its sync tone mainly
    // with kVco2Semi and kVco4Semi. The cross-modulation amount is written even when it is 0:
    // synced() sets kXModInt to 0 explicitly, and synced(6.5f) in Lead: Bite Square sets it to
    // 6.5.
    return {{kOscMod, 1}, {kOscModType, kSyncXMod}, {kOscModMode, 0}, {kXModInt, bite}};
}

// Fills effect slot 1. The on row is derived from the type, so a program cannot choose an effect
// and leave it switched off: fx1(kPhaser, 50, 70) writes the type, 1, 50 and 70, whereas kBypass
// writes 0 in the second row. The edits pass through unscaled; the table's values run from 25 to
// 100, unlike the sound rows, many of which go up to 10.
Settings fx1(int type, float edit1, float edit2) {
    // The cast is needed because brace initialisation refuses to narrow an int that is known only
    // at run time to a floating-point value. Constants such as kSaw in the table need none.
    return {{kFx1Type, float(type)},
            {kFx1On, type == kBypass ? 0.0f : 1.0f},
            {kFx1Edit1, edit1},
            {kFx1Edit2, edit2}};
}

Settings fx2(int type, float edit1, float edit2) {
    // Only the first row of slot 2 has a name, so the layout type, on, edit, edit is spelled out
    // here by offsets 1 to 3. If the rows of a slot were ever reordered, these offsets would have
    // to change with the named rows of slot 1.
    return {{kFx2Type, float(type)},
            {kFx2Type + 1, type == kBypass ? 0.0f : 1.0f},
            {kFx2Type + 2, edit1},
            {kFx2Type + 3, edit2}};
}

// A patch n (1-8) from a source to a destination.
Settings patch(int n, int source, int destination, float intensity) {
    // The patches lie in three separate runs of rows, one each for sources, destinations and
    // intensities, and n selects the same place in all three. Patch 3 writes kPatch1Src + 2,
    // kPatch1Dest + 2 and kPatch1Int + 2. The caller must keep n within 1 to 8, as nothing checks
    // it and another value would address a row outside the runs.
    return {{kPatch1Src + n - 1, float(source)},
            {kPatch1Dest + n - 1, float(destination)},
            {kPatch1Int + n - 1, intensity}};
}

// MG 2 at one of the panel's arpeggiator speeds ("1/16" and the others): its free rate,
// and its base note and times for the tempo-synced run.
Settings arpSpeed(const char* text) {
    // The text must match a step's text exactly, hence strcmp and not a comparison of pointers.
    // The times row runs backwards: a step with times 1 is stored as 15, one with times 2 as 14.
    // Tempo sync itself is not switched on here. At 120 BPM both ways of running give the same
    // step, which the editor test checks, for example 0.125 s for 1/16.
    for (const ArpSpeedStep& step : kArpSpeedSteps)
        if (std::strcmp(step.text, text) == 0)
            return {{kMg2Freq, 10.0f * arpSpeedFrequency(step)},
                    {kMg2BaseNote, float(step.baseNote)},
                    {kMg2Times, float(16 - step.times)}};
    // An unknown text gives an empty list and no error. Joined by with(), it adds nothing, so MG 2
    // is left to whatever other settings say about it.
    return {};
}

// One saw through a filter type, nothing else: the basic tones.
Settings basic(int filterType, float cutoff) {
    // The full sustain keeps the tone steady until note-off, when the host render test measures
    // 440 Hz on it, and the short release lets it die away soon after. The other VCOs are silenced
    // by level, so their wave and tuning do not matter. The cutoff is the caller's because it
    // depends on the type: the high-pass program uses 2 where the low-pass ones use 6, since a
    // high-pass removes what lies below its cutoff.
    return {{kFilterType, float(filterType)},
            {kVco1Wave, kSaw},
            {kVco1Level, 10},
            {kVco2Level, 0},
            {kVco3Level, 0},
            {kVco4Level, 0},
            {kDetune, 0},
            {kCutoff, cutoff},
            {kAmpS, 10},
            {kAmpR, 1},
            {kVolume, 10}};
}

// The table is laid out as data, a few settings a line.
// clang-format off
std::vector<FactoryProgram> build() {
    // Position in this list matters. The host render test counts the six basic programs from the
    // end and picks a lead and a bass at positions 0 and 8, so a new program belongs before the
    // basic ones, and inserting one among the first nine moves those picks. Inside an entry the
    // helpers' rows come first and the program's own rows last. No row needs repeating here if
    // jaspinProgramBase() already has the wanted value: Arp: Sync Cascade names no arpeggiator
    // speed because 1/16 is set there.
    return {
        // Leads: the dual sync pairs with their slaves tuned above the masters.
        {"Lead: Twin Sync",
         with(with(synced(), fx1(kBpmDelay, 60, 40)),
              with(fx2(kHallReverb, 60, 35),
                   {{kFilterType, kSr4}, {kVco2Semi, 12},   {kVco3Semi, -12},   {kVco3Level, 6},
                    {kVco4Semi, 7},      {kVco4Level, 7},   {kFmSource, 1},     {kFmInt, 2.5f},
                    {kKeyAssign, kUnison}, {kTrigger, 1},   {kPortamento, 2},   {kCutoff, 6.5f},
                    {kResonance, 2},     {kEgInt, 1.5f},    {kFilterD, 4},      {kFilterS, 4},
                    {kAmpS, 10},         {kAmpR, 2}}))},
        {"Lead: Bite Square",
         with(with(synced(6.5f), fx1(kShortDelay, 40, 50)),
              {{kFilterType, kLpf24}, {kVco1Wave, kTriangle}, {kVco2Wave, kPulse}, {kVco2Semi, 7},
               {kVco3Level, 0},       {kVco4Level, 0},        {kPwWidth, 5},       {kKeyAssign, kUnison},
               {kTrigger, 1},         {kCutoff, 7},           {kResonance, 3},     {kEgInt, 1},
               {kFilterD, 3},         {kFilterS, 6},          {kAmpR, 1.5f}})},
        {"Lead: LFO Sync Sweep",
         with(with(synced(), fx1(kPhaser, 50, 70)),
              with(fx2(kRoomReverb, 50, 40),
                   {{kFilterType, kLpf12}, {kVco2Semi, 5},   {kVco3Level, 0},  {kVco4Level, 0},
                    {kFmSource, 0},        {kFmBipolar, 0},  {kFmInt, 3},      {kMg1Wave, kMgTriangle},
                    {kMg1Freq, 3},         {kKeyAssign, kUnison}, {kTrigger, 1}, {kCutoff, 8},
                    {kResonance, 1},       {kAmpR, 2},       {kVolume, 10}}))},
        {"Lead: Square Solo",
         with(fx2(kHallReverb, 70, 45),
              {{kFilterType, kLpf12}, {kVco1Wave, kPulse}, {kVco2Level, 0}, {kVco3Wave, kPulse},
               {kVco3Semi, 12},       {kVco3Level, 4},     {kVco4Level, 0}, {kPwWidth, 5},
               {kKeyAssign, kUnison}, {kTrigger, 1},       {kPortamento, 3.5f}, {kCutoff, 6},
               {kKbdTrack, 1},        {kAmpA, 0.5f},       {kAmpR, 2.5f}})},
        {"Lead: Unison Sync",
         with(with(synced(), fx1(kChorus, 40, 60)),
              {{kFilterType, kSr4}, {kVco2Semi, 9},  {kVco3Level, 5}, {kVco4Semi, 4},
               {kVco4Level, 5},     {kDetune, 5},    {kTotalVoices, 32}, {kUnisonVoices, 4}, {kVolume, 3.5f},
               {kUnisonDetune, 4},  {kCutoff, 6.5f}, {kResonance, 1}, {kEgInt, 1},
               {kFilterS, 7},       {kAmpR, 3}})},
        {"Lead: VQ40 Scream",
         with(with(synced(2), fx1(kBpmDelay, 70, 35)),
              {{kFilterType, kVq40}, {kVco2Semi, 19}, {kVco3Level, 0}, {kVco4Level, 0},
               {kKeyAssign, kUnison}, {kTrigger, 1},  {kPortamento, 1.5f}, {kCutoff, 5},
               {kResonance, 8},      {kEgInt, 3},     {kFilterD, 5},  {kFilterS, 2},
               {kAmpR, 2}})},
        // Basses.
        {"Bass: Sync Punch",
         with(with(synced(), fx1(kTwoBandEq, 90, 60)),
              {{kFilterType, kSr4}, {kVco1Semi, -12}, {kVco2Semi, 0},  {kVco2Tune, 60},
               {kVco3Semi, -24},    {kVco3Wave, kTriangle}, {kVco3Level, 7}, {kVco4Level, 0},
               {kFmSource, 1},      {kFmInt, 3.5f},   {kKeyAssign, kUnison}, {kCutoff, 3.5f},
               {kResonance, 3},     {kEgInt, 3.5f},   {kFilterD, 3},  {kFilterS, 0},
               {kAmpD, 4},          {kAmpS, 6},       {kAmpR, 0.5f},  {kVolume, 10}})},
        {"Bass: Sub Octave",
         {{kFilterType, kLpf24}, {kVco1Wave, kSaw},     {kVco1Semi, -12}, {kVco2Level, 0},
          {kVco3Wave, kTriangle}, {kVco3Semi, -24},     {kVco3Level, 9},  {kVco4Level, 0},
          {kKeyAssign, kUnison}, {kTrigger, 1},         {kCutoff, 4},     {kResonance, 2},
          {kEgInt, 2},           {kFilterD, 3.5f},      {kFilterS, 2},    {kAmpR, 0.5f}}},
        {"Bass: X-Mod Growl",
         with(with(synced(5.5f), fx2(kDistortion, 40, 60)),
              {{kFilterType, kLpf24}, {kVco1Wave, kTriangle}, {kVco1Semi, -12}, {kVco2Semi, -5},
               {kVco3Level, 0},       {kVco4Level, 0},        {kKeyAssign, kUnison}, {kCutoff, 4.5f},
               {kResonance, 4},       {kEgInt, 2.5f},         {kFilterD, 4},    {kFilterS, 3},
               {kAmpR, 1}})},
        {"Bass: Acid SR4",
         with(fx2(kBpmDelay, 55, 30),
              {{kFilterType, kSr4}, {kVco1Semi, -12}, {kVco2Level, 0},  {kVco3Level, 0},
               {kVco4Level, 0},     {kKeyAssign, kUnison}, {kTrigger, 1}, {kPortamento, 1},
               {kCutoff, 2.5f},     {kResonance, 7.5f}, {kEgInt, 4},    {kFilterD, 3},
               {kFilterS, 0},       {kSr4Track, 5},     {kAmpR, 0.5f}})},
        {"Bass: Pulse Pluck",
         with(fx1(kChorus, 30, 40), {{kFilterType, kLpf12}, {kVco1Wave, kPulse}, {kVco1Semi, -12}, {kPwWidth, 2},
          {kVco2Level, 0},       {kVco3Wave, kPulse}, {kVco3Semi, -12}, {kVco3Tune, 8},
          {kVco4Level, 0},       {kCutoff, 3},        {kResonance, 2},  {kEgInt, 3.5f},
          {kFilterD, 2.5f},      {kFilterS, 0},       {kAmpD, 3.5f},    {kAmpS, 0},
          {kAmpR, 2}})},
        {"Bass: VQ40 Wobble",
         with(with(patch(3, kSrcMg1, kToCutoff, 3.5f), fx1(kTwoBandEq, 80, 60)),
              {{kFilterType, kVq40}, {kVco1Semi, -12}, {kVco2Semi, -12}, {kVco2Tune, 10},
               {kVco3Level, 0},      {kVco4Level, 0},  {kMg1Wave, kMgTriangle}, {kMg1TempoSync, 1},
               {kMg1BaseNote, 5},    {kMg1Times, 15},  {kMg1KeySync, 1}, {kKeyAssign, kUnison},
               {kCutoff, 3.5f},      {kResonance, 6},  {kAmpR, 1}})},
        // Sync and frequency-modulation colours.
        {"Sync: Bell Pairs",
         with(with(synced(), fx2(kHallReverb, 85, 50)),
              {{kFilterType, kLpf24}, {kVco1Wave, kTriangle}, {kVco2Wave, kTriangle}, {kVco2Semi, 19},
               {kVco3Wave, kTriangle}, {kVco3Semi, 12},       {kVco3Level, 6},        {kVco4Wave, kTriangle},
               {kVco4Semi, 24},       {kVco4Tune, 30},        {kVco4Level, 6},        {kCutoff, 9},
               {kAmpD, 7},            {kAmpS, 0},             {kAmpR, 6}})},
        {"Sync: Metal Keys",
         with(with(synced(4), fx1(kShortDelay, 30, 30)),
              {{kFilterType, kHpf}, {kVco2Wave, kPulse}, {kVco2Semi, 17}, {kVco3Level, 0},
               {kVco4Level, 0},     {kCutoff, 3},        {kAmpD, 5},      {kAmpS, 1},
               {kAmpR, 3}})},
        {"Sync: Env Sweep",
         with(with(synced(), fx2(kRoomReverb, 40, 40)),
              {{kFilterType, kSr4}, {kVco2Semi, 0},   {kVco3Level, 6}, {kVco3Semi, 12},
               {kVco4Semi, 12},     {kVco4Level, 6},  {kFmSource, 1},  {kFmInt, 6.5f},
               {kCutoff, 7},        {kResonance, 2},  {kFilterA, 0},   {kFilterD, 6.5f},
               {kFilterS, 0},       {kAmpS, 8},       {kAmpR, 2}})},
        {"Sync: Wheel Scan",
         with(with(synced(3), patch(3, kSrcWheel, kToSlavePitch, 4)),
              with(fx1(kPhaser, 30, 80),
                   {{kFilterType, kLpf12}, {kVco2Semi, 3},  {kVco3Level, 0}, {kVco4Level, 0},
                    {kCutoff, 8},          {kAmpR, 2},      {kMg1Freq, 3}}))},
        // Pads.
        {"Pad: PWM Strings",
         with(with(fx1(kEnsemble, 70, 80), fx2(kHallReverb, 90, 55)),
              {{kFilterType, kLpf24}, {kVco1Wave, kPwm}, {kVco2Wave, kPwm}, {kVco2Tune, 8},
               {kVco3Wave, kPwm},     {kVco3Semi, 12},  {kVco3Level, 5},   {kVco4Wave, kPwm},
               {kVco4Semi, 12},       {kVco4Tune, -8},  {kVco4Level, 5},   {kPwmSource, 1},
               {kPwmIntensity, 7},    {kMg1Freq, 2.5f}, {kCutoff, 6},      {kEgInt, 1},
               {kFilterA, 5},         {kAmpA, 5},       {kAmpS, 9},        {kAmpR, 6},
               {kVolume, 6}})},
        {"Pad: Sync Choir",
         with(with(synced(), fx1(kChorus, 25, 70)),
              with(fx2(kHallReverb, 95, 60),
                   {{kFilterType, kBpf}, {kVco1Wave, kTriangle}, {kVco1Level, 4}, {kVco2Semi, 12},
                    {kVco2Level, 10},    {kVco3Wave, kTriangle}, {kVco3Level, 6}, {kVco4Semi, 7},
                    {kVco4Level, 8},     {kFmSource, 0},         {kFmInt, 1.5f},  {kMg1Freq, 1.5f},
                    {kCutoff, 5.5f},     {kResonance, 3},        {kAmpA, 6},      {kAmpS, 10},
                    {kAmpR, 6},          {kVolume, 10}}))},
        {"Pad: Warm Unison",
         with(fx2(kHallReverb, 80, 45),
              {{kFilterType, kLpf24}, {kVco3Level, 0}, {kVco4Level, 0}, {kVco2Tune, 12},
               {kTotalVoices, 48},    {kUnisonVoices, 3}, {kUnisonDetune, 5}, {kCutoff, 5},
               {kResonance, 1},       {kAmpA, 4},      {kAmpS, 10},     {kAmpR, 5.5f},
               {kVolume, 6}})},
        {"Pad: Glass HPF",
         with(with(synced(1.5f), fx2(kGateReverb, 60, 50)),
              {{kFilterType, kHpf}, {kVco1Wave, kTriangle}, {kVco2Wave, kTriangle}, {kVco2Semi, 24},
               {kVco3Wave, kTriangle}, {kVco3Semi, 7},      {kVco3Level, 5},        {kVco4Level, 0},
               {kCutoff, 4.5f},     {kResonance, 3},        {kAmpA, 3.5f},          {kAmpR, 5}})},
        {"Pad: Slow Filter",
         with(with(fx1(kShortDelay, 90, 60), arpSpeed("1/2")),
              {{kFilterType, kSr4}, {kVco2Wave, kPwm},  {kVco3Level, 0},   {kVco4Level, 0},
               {kPwmSource, 0},     {kPwmBipolar, 1},   {kPwmIntensity, 5},
               {kCutoff, 1.5f},     {kResonance, 4},    {kEgInt, 4.5f},    {kFilterA, 7},
               {kFilterD, 8},       {kFilterS, 5},      {kAmpA, 3},        {kAmpR, 6}})},
        // Brass and keys.
        {"Brass: Sync Horns",
         with(with(synced(), fx2(kRoomReverb, 60, 40)),
              {{kFilterType, kLpf24}, {kVco2Semi, 0}, {kVco2Tune, 40}, {kVco3Semi, 12},
               {kVco3Level, 4},       {kVco4Level, 0}, {kCutoff, 3},   {kEgInt, 3.5f},
               {kFilterA, 3},         {kFilterD, 5},   {kFilterS, 5},  {kAmpA, 2},
               {kAmpR, 2}})},
        {"Brass: Stab",
         with(fx1(kEnsemble, 40, 50),
              {{kFilterType, kLpf12}, {kVco2Tune, -15}, {kVco3Level, 0}, {kVco4Level, 0},
               {kCutoff, 3.5f},       {kResonance, 2},  {kEgInt, 4},    {kFilterD, 3},
               {kFilterS, 1},         {kAmpD, 3.5f},    {kAmpS, 2},     {kAmpR, 1.5f},
               {kVolume, 10}})},
        {"Keys: Sync Clav",
         with(with(synced(2), fx1(kPhaser, 60, 40)),
              {{kFilterType, kBpf}, {kVco1Wave, kPulse}, {kVco2Wave, kPulse}, {kVco2Semi, 12},
               {kVco3Level, 0},     {kVco4Level, 0},     {kPwWidth, 3},       {kCutoff, 6.5f},
               {kResonance, 3},     {kEgInt, 2},         {kFilterD, 3.5f},    {kFilterS, 1},
               {kAmpD, 4.5f},       {kAmpS, 1},          {kAmpR, 1},          {kVolume, 10}})},
        {"Keys: Gate Organ",
         with(with(fx1(kChorus, 70, 50), fx2(kRoomReverb, 55, 45)),
              {{kFilterType, kLpf12}, {kVco1Wave, kTriangle}, {kVco2Wave, kPulse}, {kVco2Semi, 12},
               {kVco2Level, 6},       {kVco3Wave, kTriangle}, {kVco3Semi, 19},    {kVco3Level, 5},
               {kVco4Wave, kTriangle}, {kVco4Semi, 24},       {kVco4Level, 5},    {kDetune, 0},
               {kCutoff, 8},          {kAmpEgMode, 1},        {kLevelCurve, 1},   {kVolume, 7}})},
        {"Keys: Electric",
         with(with(synced(3.5f), fx1(kEnsemble, 50, 60)),
              {{kFilterType, kLpf24}, {kVco1Wave, kTriangle}, {kVco2Wave, kTriangle}, {kVco2Semi, 24},
               {kVco2Level, 5},       {kVco3Level, 0},        {kVco4Level, 0},        {kCutoff, 7},
               {kKbdTrack, 0.5f},     {kAmpD, 6.5f},          {kAmpS, 0},             {kAmpR, 4}})},
        {"Hit: Chord Memory",
         with(fx2(kHallReverb, 70, 40),
              {{kFilterType, kSr4}, {kKeyAssign, kChordMemory}, {kVco3Level, 0}, {kVco4Level, 0},
               {kCutoff, 4},        {kResonance, 3},            {kEgInt, 3.5f}, {kFilterD, 3.5f},
               {kFilterS, 0},       {kAmpD, 5},                 {kAmpS, 0},     {kAmpR, 3}})},
        // Plucks and arpeggios.
        {"Pluck: Sync Harp",
         with(with(synced(), fx2(kHallReverb, 75, 45)),
              {{kFilterType, kLpf24}, {kVco1Wave, kTriangle}, {kVco2Semi, 12}, {kVco3Level, 0},
               {kVco4Level, 0},       {kFmSource, 1},         {kFmInt, 2},     {kCutoff, 5},
               {kEgInt, 3},           {kFilterD, 3},          {kFilterS, 0},   {kAmpD, 4.5f},
               {kAmpS, 0},            {kAmpR, 4}})},
        {"Arp: Sync Cascade",
         with(with(synced(), fx1(kBpmDelay, 50, 45)),
              {{kFilterType, kSr4},  {kVco2Semi, 7},   {kVco3Level, 0},  {kVco4Level, 0},
               {kArpSwitch, 1},      {kArpMode, kUp},  {kArpRange, kTwoOctaves}, {kMg2TempoSync, 1},
               {kMg2KeySync, 1},     {kCutoff, 4},
               {kResonance, 4},      {kEgInt, 3.5f},   {kFilterD, 2.5f}, {kFilterS, 0},
               {kAmpD, 4},           {kAmpS, 0},       {kAmpR, 2},       {kVolume, 10}})},
        {"Arp: Full Blips",
         with(with(with(fx1(kGateReverb, 40, 40), fx2(kGrainShift, 60, 40)), arpSpeed("1/32")),
              {{kFilterType, kBpf}, {kVco1Wave, kPulse}, {kVco2Level, 0}, {kVco3Level, 0},
               {kVco4Level, 0},     {kArpSwitch, 1},     {kArpMode, kUpDown}, {kArpRange, kFullRange},
               {kCutoff, 6.5f},     {kResonance, 5},     {kAmpD, 3},
               {kAmpS, 0},          {kAmpR, 1.5f},       {kVolume, 10}})},
        {"Arp: Up-Down PWM",
         with(with(fx2(kShortDelay, 45, 55), arpSpeed("1/12")),
              {{kFilterType, kLpf12}, {kVco1Wave, kPwm}, {kVco2Level, 0}, {kVco3Wave, kPwm},
               {kVco3Semi, -12},      {kVco3Level, 5},   {kVco4Level, 0}, {kPwmSource, 1},
               {kPwmIntensity, 8},    {kMg1Freq, 4},     {kArpSwitch, 1}, {kArpMode, kUpDown},
               {kArpRange, kTwoOctaves}, {kCutoff, 6},   {kAmpD, 3},
               {kAmpS, 3},            {kAmpR, 1}})},
        // Latched by the damper: the arpeggio plays on while the pedal is down and stops when
        // it lifts (the latch switch would play it on after the song, where no host can stop it).
        {"Arp: Latch Gate",
         with(with(with(synced(4), fx1(kDecimator, 70, 50)), arpSpeed("1/32")),
              {{kFilterType, kVq40}, {kVco2Semi, 5},  {kVco3Level, 0}, {kVco4Level, 0},
               {kArpSwitch, 1},      {kArpMode, kDown}, {kArpRange, kOneOctave},
               {kAmpEgMode, 1},      {kCutoff, 5.5f}, {kResonance, 5}, {kVolume, 10}})},
        // Effects and motion.
        {"FX: Noise Sweep",
         // No pitch to bend: the wheel's MG 1 moves the filter instead. Six voices: a song's
         // pedalled chords, each ringing on in the next one's attack, stacked twenty and more
         // voices of noise, past full scale at any level that kept its phrase within its band.
         with(with(with(patch(2, kSrcMg1Wheel, kToCutoff, 4), patch(3, kSrcMg1, kToCutoff, 6)), fx1(kHallReverb, 100, 70)),
              {{kFilterType, kVq40}, {kVco1Level, 0}, {kVco2Level, 0}, {kVco3Level, 0},
               {kVco4Level, 0},      {kNoise, 9},     {kMg1Wave, kMgSawDown}, {kMg1Freq, 2},
               {kCutoff, 5},         {kResonance, 7}, {kAmpA, 2},     {kAmpR, 5},
               {kTotalVoices, 6}})},
        {"FX: Ring Sync",
         with(with(synced(7), fx1(kRingMod, 80, 70)),
              with(fx2(kAutoPan, 60, 80),
                   {{kFilterType, kLpf12}, {kVco2Semi, 13}, {kVco3Level, 0}, {kVco4Level, 0},
                    {kCutoff, 9},          {kAmpR, 3},      {kVolume, 7}}))},
        {"FX: Random Slaves",
         with(with(synced(), patch(3, kSrcMg2, kToSlavePitch, 2.5f)),
              with(with(fx1(kDecimator, 50, 60), arpSpeed("1/32")),
                   {{kFilterType, kSr4}, {kVco2Semi, 7},  {kVco3Semi, 7}, {kVco3Level, 6},
                    {kVco4Semi, 19},     {kVco4Level, 6}, {kMg2Wave, kMgSampleHold},
                    {kCutoff, 7},        {kResonance, 3}, {kAmpR, 3},     {kVolume, 7}}))},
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
// clang-format on

} // namespace

// These settings are kept apart from the programs: the lists from jaspinFactoryPrograms() do not
// contain them. Changing a value here therefore concerns the programs that leave that row out,
// while those that name the row keep their own value. The reference stays valid until the program
// exits.
const std::vector<Setting>& jaspinProgramBase() {
    // Velocity (+-) on the cutoff; MG 1 (+-) times the wheel on every VCO's pitch at a
    // vibrato's speed; patches 3-8 free; the output a little below full.
    static const std::vector<Setting> base = [] {
        // Patches 1 and 2 are taken here, which is why programs adding modulation start at patch 3
        // and keep velocity and vibrato. FX: Noise Sweep writes patch 2 on purpose, sending the
        // wheel to the cutoff.
        Settings s = with(patch(1, 2, kToCutoff, 1.5f), patch(2, kSrcMg1Wheel, kToPitch, 0.1f));
        // The vibrato shares MG 1 with everything else that uses it. A program that sets its own
        // kMg1Freq, as Pad: PWM Strings does with 2.5 for its pulse width, also changes the speed
        // of the wheel's vibrato.
        s.push_back({kMg1Freq, 3.7f});
        // MG 2 (and the arpeggiator) at the panel's "1/16".
        s = with(s, arpSpeed("1/16"));
        // The slaves take the frequency modulation (the panel's GNAW) in every program that
        // does not say otherwise.
        s = with(s, synced());
        // Headroom for chords: the output stage's gain is 4 x the square of "Master Volume".
        s.push_back({kMasterVolume, 7.5f});
        return s;
    }();
    return base;
}

// The programs come in the table's order, and the reference and its contents stay valid until
// exit.
const std::vector<FactoryProgram>& jaspinFactoryPrograms() {
    // As a static inside the function, the table is built once, on the first call, and the
    // language makes that safe when threads arrive together. It also avoids any dependence on the
    // order in which globals of different source files are initialised.
    static const std::vector<FactoryProgram> programs = build();
    return programs;
}

} // namespace jaspin_resources
