/*
 * Builds the instrument's factory sound bank as named lists of slot and value pairs. Small helpers
 * each return one section of a sound, join() strings the sections together in the order given, and
 * build() pairs each result with a program name. Order carries meaning, because a program may name
 * a slot again after a helper has already set it. A separate base list holds patch wiring, voice
 * count and volume, and nothing here merges it into the programs. Both tables are made on first
 * use and handed out by const reference.
 */
#include "VarnelFactoryPrograms.h"

#include "EffectMenus.h"
#include "FamilyProgramRows.h"

namespace varnel_resources {

using velmar::sorvik::tools::FactoryProgram;
using velmar::sorvik::tools::Setting;

namespace {

// Program rows, by name.
using enum velmar::sorvik::tools::FamilyRow;

using enum velmar::sorvik::tools::wide_slot::Slot;
using enum velmar::sorvik::tools::wide_slot::Effect;
// These numbers are stored in the sounds as the wave selectors' values, so they must not be
// renumbered. VCO 1 and 2 receive them through voice(), VCO 3 and 4 where a program writes
// kVco3Wave or kVco4Wave itself. kTriangle is 0, so a wave of 0 is a real choice; an oscillator is
// silenced by its level. kMg1Wave does not use this set: the programs give it plain numbers, among
// them 4, which has no name here.
enum : int { kTriangle = 0, kSaw = 1, kPwm = 2, kPulse = 3 };
// Reaches kFilterType through voice(). Only programs on kSr4 also set kSr4Track, such as "Bass:
// SR4 Ladder" with 8 and "Arp: Down SR4" with 10, so look for that setting when moving a program
// to another filter.
enum : int { kLpf12 = 0, kLpf24 = 1, kHpf = 2, kBpf = 3, kSr4 = 4, kVq40 = 5 };
// Values of kKeyAssign. Each program that picks kUnison also sets kUnisonVoices, from 1 in "Lead:
// Glide Saw" to 8 in "Pad: Unison Cloud". On a normalized scale the four positions 0 to 3 lie a
// third apart, so the editor's sound test reaches kUnison with 1/3.
enum : int { kChord = 0, kUnison = 1, kOriginalPoly = 2, kPoly = 3 };
// Values of kOscModType, which each program writes together with kOscMod at 1. The programs on
// kVpm or kSyncXMod also set kXModInt, from 3.5 in "Pad: Glass VPM" to 7 in "FX: Grain Bells";
// those on kSync leave it out and shape the sound with kVco2Semi.
enum : int { kXMod = 0, kSyncXMod = 1, kSync = 2, kVpm = 3 };
// Values of kOscModMode. The kSync programs all write kSingle and pass voice() a level of 0 for
// VCO 2, so that oscillator is not mixed in, although its pitch still matters to the sound.
enum : int { kDouble = 0, kSingle = 1 };
// Values of kArpMode, and not in the order the names might suggest: kArpUpDown is 0 and kArpUp is
// 2. Use the names rather than counting. Every program that writes a mode also writes kArpSwitch
// as 1.
enum : int { kArpUpDown = 0, kArpDown = 1, kArpUp = 2, kArpRandom = 3 };
// Patch sources and destinations.
enum : int {
    // Sources and destinations are two separate numberings in one enum, and they overlap:
    // kVelocity and kToPitch are both 1. The compiler cannot catch a source written to kPatch4Dest
    // or a destination written to kPatch4Src, so check the pair by eye. "FX: Grain Bells" shows
    // the right way round, with kVelocity as source and kToPan as destination.
    kVelocity = 1,
    kVcfEg = 14,
    kMg2 = 124,
    kToPitch = 1,
    kToVco2Pitch = 4,
    kToPwWidth = 13,
    kToPan = 35
};

// Takes the first list by value, so the caller's list stays as it was unless it is moved in, and
// the second by reference, from which the elements are copied. An empty second list returns the
// first one unchanged.
std::vector<Setting> with(std::vector<Setting> settings, const std::vector<Setting>& more) {
    // Appending keeps both orders and removes no duplicates. In "Pad: Slow Strings" the result
    // holds kVco3Level twice, 0 from voice() and then 6 from the program's own block. The program
    // means the 6, so whatever reads the list has to let the later entry win, and the more
    // specific settings must stay behind the general ones.
    settings.insert(settings.end(), more.begin(), more.end());
    return settings;
}

// One or two oscillators (the others silent), a filter and an amplifier envelope.
std::vector<Setting> voice(int wave1, float level1, int wave2, float level2, int filterType, float cutoff,
                           float resonance) {
    // The selectors need the float casts because a run-time int inside braces would be a narrowing
    // conversion, which does not compile; the literals and enumerators in build() pass without one
    // because they are constants that float holds exactly. Always nine entries come back. VCO 3
    // and 4 are named here with level 0, so a program that wants them must raise kVco3Level or
    // kVco4Level in a later block, as "Keys: Organ Four" does with 5 and 4. Pitches are not set
    // here.
    return {{kVco1Wave, float(wave1)},
            {kVco1Level, level1},
            {kVco2Wave, float(wave2)},
            {kVco2Level, level2},
            {kVco3Level, 0},
            {kVco4Level, 0},
            {kFilterType, float(filterType)},
            {kCutoff, cutoff},
            {kResonance, resonance}};
}

// Attack, decay, sustain, release. All four are plain floats, so swapped arguments compile without
// complaint. For comparison, amp(0, 4.5f, 0, 4) in "Keys: Poly Pluck" has no sustain and dies away
// under a held key, while amp(6, 6, 9, 6) in "Pad: Slow Strings" swells in and holds.
std::vector<Setting> amp(float a, float d, float s, float r) {
    return {{kAmpA, a}, {kAmpD, d}, {kAmpS, s}, {kAmpR, r}};
}

// The intensity comes first and the four envelope stages follow, one argument more than amp(). A
// program that leaves this helper out gives kEgInt no value of its own. "FX: Pitch Riser" does so
// and writes kFilterA, kFilterD and kFilterS directly, because it uses the filter envelope as the
// patch source that bends the pitch: attack 8, sustain 10.
std::vector<Setting> filterEg(float intensity, float a, float d, float s, float r) {
    return {{kEgInt, intensity}, {kFilterA, a}, {kFilterD, d}, {kFilterS, s}, {kFilterR, r}};
}

// Chooses the effect for each of the two slots, and the argument order decides which slot gets
// which. Only the types are written: no program here sets an effect's own parameters, so swapping
// one effect for another needs no other edit in its entry. The casts are needed for the same
// reason as in voice().
std::vector<Setting> fx(int type1, int type2) {
    return {{kFx1Type, float(type1)}, {kFx2Type, float(type2)}};
}

// Flattens the sections of a program into one list, first section first. "Lead: Glide Saw" gives 9
// entries from voice(), 4 from amp(), 5 from filterEg(), 9 from its own block and 2 from fx(), 29
// in all. No parts give an empty list.
std::vector<Setting> join(std::initializer_list<std::vector<Setting>> parts) {
    std::vector<Setting> all;
    // The parts are read by const reference because an initializer_list exposes its elements as
    // const, so they can be copied but not moved out. The growing list itself is moved into with()
    // and assigned back, which saves copying everything gathered so far at each step; between the
    // two it must not be read.
    for (const auto& part : parts)
        all = with(std::move(all), part);
    return all;
}

// A program's position in this list is its number, counted from 0. "Keys: Organ Four" stands at
// 22, and VarnelHostRenderTest.cpp selects it by that number for its pitch checks. Inserting,
// removing or moving an entry above it shifts every later number, so add new programs at the end
// or update the test's constant with them.
std::vector<FactoryProgram> build() {
    // The kVco…Semi values are semitones, with decimals for fine tuning: 7.02 in "Lead: Fifth
    // Glide" is a ratio of 2^(7.02/12), about 1.5. In "Pad: Microtonal Drift" VCO 3 at -11.65 sits
    // exactly 12 below VCO 2 at 0.35, so change the two together. The organ's 0, 12, 19 and 24
    // give ratios of 1, 2, about 3 and 4, with kDetune and kAnalog at 0 to keep it at 440 Hz on
    // note 69. Volumes run from 3.5 to 10, and the render test holds every program within full
    // scale, so render again after raising one.
    return {
        // Leads: continuous glide, sync and unison.
        {"Lead: Glide Saw", join({voice(kSaw, 8, kSaw, 7, kLpf24, 8.5f, 3),
                                  amp(0, 5, 9, 2),
                                  filterEg(1.5f, 0, 4, 5, 2),
                                  {{kVolume, 10},
                                   {kOscDrive, 2},
                                   {kVco2Semi, 0.12f},
                                   {kKeyAssign, kUnison},
                                   {kUnisonVoices, 1},
                                   {kTrigger, 1},
                                   {kPortamento, 4.5f},
                                   {kVibratoInt, 0.05f},
                                   {kMg1Freq, 5.5f}},
                                  fx(kChorus, kBpmDelay)})},
        {"Lead: Sync Sweep", join({voice(kSaw, 9, kSaw, 0, kLpf12, 8, 1),
                                   amp(0, 5, 9, 2),
                                   filterEg(1, 0, 5, 6, 2),
                                   {{kVolume, 4.5f},
                                    {kOscMod, 1},
                                    {kOscModType, kSync},
                                    {kOscModMode, kSingle},
                                    {kVco2Semi, 7.35f},
                                    {kPatch4Src, kVcfEg},
                                    {kPatch4Dest, kToVco2Pitch},
                                    {kPatch4Int, 6},
                                    {kPortamento, 2}},
                                   fx(kDrive, kModDelay)})},
        {"Lead: Unison Stack", join({voice(kSaw, 8, kPwm, 6, kSr4, 6, 4),
                                     amp(0, 5, 9, 2.5f),
                                     filterEg(2, 0, 5, 4, 2),
                                     {{kKeyAssign, kUnison},
                                      {kUnisonVoices, 7},
                                      {kUnisonDetune, 4.5f},
                                      {kUnisonSpread, 8},
                                      {kTrigger, 1},
                                      {kPortamento, 1.5f},
                                      {kVco2Semi, -12}},
                                     fx(kChorus, kHall)})},
        {"Lead: Fifth Glide", join({voice(kPulse, 8, kSaw, 7, kVq40, 5.5f, 5),
                                    amp(0, 5, 9, 2),
                                    filterEg(2.5f, 0, 5, 3, 2),
                                    {{kVco2Semi, 7.02f},
                                     {kKeyAssign, kUnison},
                                     {kUnisonVoices, 2},
                                     {kTrigger, 1},
                                     {kPortamento, 5.5f},
                                     {kPwWidth, 3}},
                                    fx(kPhaser, kBpmDelay)})},
        {"Lead: Wheel Whistle",
         join({voice(kTriangle, 9, kTriangle, 5, kLpf12, 7, 0),
               amp(1, 5, 10, 3),
               {{kVco2Semi, 12.03f}, {kPortamento, 3}, {kVibratoInt, 0.08f}, {kMg1Freq, 6}, {kNoise, 1}},
               fx(kChorus, kHall)})},
        {"Lead: Screamer", join({voice(kSaw, 9, kPulse, 8, kBpf, 6, 6),
                                 amp(0, 5, 9, 2),
                                 filterEg(2, 0, 4, 6, 2),
                                 {{kVolume, 5},
                                  {kOscMod, 1},
                                  {kOscModType, kSyncXMod},
                                  {kXModInt, 4},
                                  {kVco2Semi, 5.5f},
                                  {kOscDrive, 6}},
                                 fx(kStereoDist, kModDelay)})},
        // Basses.
        {"Bass: SR4 Ladder",
         join({voice(kSaw, 9, kPulse, 7, kSr4, 3.5f, 6),
               amp(0, 5, 8, 1),
               filterEg(3.5f, 0, 3.5f, 2, 1),
               {{kVco2Semi, -12}, {kSr4Track, 8}, {kKeyAssign, kUnison}, {kUnisonVoices, 1}, {kTrigger, 1}},
               fx(kCompressor, kRoom)})},
        {"Bass: Sync Punch", join({voice(kSaw, 9, kSaw, 0, kLpf24, 4, 3),
                                   amp(0, 4, 6, 1),
                                   filterEg(3, 0, 3, 2, 1),
                                   {{kOscMod, 1},
                                    {kOscModType, kSync},
                                    {kOscModMode, kSingle},
                                    {kVco2Semi, 9.6f},
                                    {kPatch4Src, kVcfEg},
                                    {kPatch4Dest, kToVco2Pitch},
                                    {kPatch4Int, 4}},
                                   fx(kDrive, kCompressor)})},
        {"Bass: Sub Glide", join({voice(kTriangle, 10, kPulse, 5, kLpf24, 3, 1),
                                  amp(0, 5, 10, 1.5f),
                                  filterEg(1.5f, 0, 3, 3, 1),
                                  {{kVco2Semi, -12},
                                   {kVco1Semi, -12},
                                   {kPortamento, 4},
                                   {kKeyAssign, kUnison},
                                   {kUnisonVoices, 1},
                                   {kTrigger, 1}},
                                  fx(kCompressor, kRoom)})},
        // Compressed rather than chorused: the chorus's delayed copy cancelled most of the
        // note 6 ms after its start.
        {"Bass: VPM Growl", join({voice(kTriangle, 9, kSaw, 0, kVq40, 4.5f, 4),
                                  amp(0, 5, 8, 1),
                                  filterEg(2.5f, 0, 4, 3, 1),
                                  {{kVolume, 3.5f},
                                   {kOscMod, 1},
                                   {kOscModType, kVpm},
                                   {kXModInt, 6},
                                   {kVco2Semi, -0.25f},
                                   {kFmSource, 0},
                                   {kFmInt, 3},
                                   {kMg1Freq, 5}},
                                  fx(kDrive, kCompressor)})},
        {"Bass: Unison Wide", join({voice(kSaw, 8, kSaw, 7, kHpf, 1.5f, 2),
                                    amp(0, 5, 9, 1),
                                    filterEg(1, 0, 4, 5, 1),
                                    {{kVolume, 10},
                                     {kOscDrive, 3},
                                     {kKeyAssign, kUnison},
                                     {kUnisonVoices, 5},
                                     {kUnisonDetune, 3},
                                     {kUnisonSpread, 10},
                                     {kVco1Semi, -12},
                                     {kVco2Semi, -11.9f}},
                                    fx(kChorus, kCompressor)})},
        {"Bass: Resonant BPF", join({voice(kPulse, 9, kSaw, 6, kBpf, 3.5f, 7),
                                     amp(0, 4, 7, 1),
                                     filterEg(3, 0, 3.5f, 1, 1),
                                     {{kVolume, 5}, {kVco2Semi, -12}, {kPwWidth, 2.5f}},
                                     fx(kFlanger, kRoom)})},
        // Pads.
        {"Pad: Slow Strings", join({voice(kSaw, 7, kSaw, 7, kLpf12, 7.5f, 1),
                                    amp(6, 6, 9, 6),
                                    filterEg(1, 6, 6, 6, 6),
                                    {{kVolume, 10},
                                     {kVco3Level, 6},
                                     {kVco3Wave, kPwm},
                                     {kVco3Semi, 12},
                                     {kDetune, 4},
                                     {kAnalog, 3},
                                     {kPwmIntensity, 5},
                                     {kFilterLfoInt, 1},
                                     {kMg1Freq, 3}},
                                    fx(kChorus, kHall)})},
        {"Pad: Glass VPM", join({voice(kTriangle, 8, kTriangle, 0, kLpf24, 8, 0),
                                 amp(5, 6, 8, 6.5f),
                                 {{kOscMod, 1},
                                  {kOscModType, kVpm},
                                  {kXModInt, 3.5f},
                                  {kVco2Semi, 19.02f},
                                  {kFmSource, 0},
                                  {kFmInt, 2},
                                  {kMg1Freq, 2},
                                  {kVco3Level, 5},
                                  {kVco3Wave, kTriangle},
                                  {kVco3Semi, 24}},
                                 fx(kPhaser, kHall)})},
        {"Pad: Unison Cloud", join({voice(kSaw, 7, kPwm, 6, kSr4, 6.5f, 2),
                                    amp(6.5f, 6, 9, 7),
                                    filterEg(1.5f, 6, 6, 5, 6),
                                    {{kVolume, 10},
                                     {kOscDrive, 2},
                                     {kKeyAssign, kUnison},
                                     {kUnisonVoices, 8},
                                     {kUnisonDetune, 5},
                                     {kUnisonSpread, 10},
                                     {kFilterLfoInt, 0.8f},
                                     {kMg1Freq, 2.5f}},
                                    fx(kChorus, kReverb)})},
        {"Pad: Microtonal Drift", join({voice(kPwm, 7, kSaw, 7, kVq40, 5.5f, 3),
                                        amp(6, 6, 9, 6.5f),
                                        filterEg(1, 5, 6, 6, 6),
                                        {{kVco2Semi, 0.35f},
                                         {kVco3Level, 6},
                                         {kVco3Wave, kSaw},
                                         {kVco3Semi, -11.65f},
                                         {kAnalog, 6},
                                         {kPatch4Src, kMg2},
                                         {kPatch4Dest, kToVco2Pitch},
                                         {kPatch4Int, 0.1f},
                                         {kMg2Freq, 1.5f}},
                                        fx(kFlanger, kHall)})},
        // MG 1 in eighths of the host tempo (the panel's rate at 8.9 selects 1/8).
        {"Pad: Tempo Sweep", join({voice(kSaw, 8, kSaw, 8, kLpf24, 3, 5),
                                   amp(5, 6, 9, 6),
                                   filterEg(3, 7, 7, 4, 7),
                                   {{kVolume, 10},
                                    {kVco2Semi, -12},
                                    {kDetune, 3.5f},
                                    {kFilterLfoInt, 2},
                                    {kMg1Tempo, 1},
                                    {kMg1Freq, 8.9f},
                                    {kMg1BaseNote, 5},
                                    {kMg1Times, 15},
                                    {kMg1Wave, 0}},
                                   fx(kChorus, kHall)})},
        {"Pad: Hollow BPF", join({voice(kPulse, 8, kTriangle, 7, kBpf, 5.5f, 5),
                                  amp(6, 6, 9, 6),
                                  filterEg(1.5f, 6, 6, 6, 6),
                                  {{kVolume, 10},
                                   {kOscDrive, 3},
                                   {kVco2Semi, 12.05f},
                                   {kPwWidth, 4},
                                   {kPwmIntensity, 4},
                                   {kPwmSource, 0}},
                                  fx(kModDelay, kReverb)})},
        // Keys, plucks and bells.
        {"Keys: Poly Pluck", join({voice(kSaw, 8, kPulse, 6, kLpf24, 5, 3),
                                   amp(0, 4.5f, 0, 4),
                                   filterEg(3.5f, 0, 4, 0, 4),
                                   {{kVolume, 10}, {kVco2Semi, 12}, {kKeyAssign, kPoly}},
                                   fx(kChorus, kBpmDelay)})},
        {"Keys: VPM E-Piano", join({voice(kTriangle, 9, kTriangle, 0, kLpf12, 8, 0),
                                    amp(0, 6, 3, 4.5f),
                                    {{kOscMod, 1},
                                     {kOscModType, kVpm},
                                     {kXModInt, 4},
                                     {kVco2Semi, 12},
                                     {kFmSource, 1},
                                     {kFmInt, 3},
                                     {kFilterD, 5},
                                     {kFilterS, 0}},
                                    fx(kTremolo, kRoom)})},
        {"Keys: Bell Partials", join({voice(kTriangle, 8, kTriangle, 6, kHpf, 2, 0),
                                      amp(0, 7, 0, 6.5f),
                                      {{kVco2Semi, 14.04f},
                                       {kVco3Level, 5},
                                       {kVco3Wave, kTriangle},
                                       {kVco3Semi, 20.05f},
                                       {kVco4Level, 4},
                                       {kVco4Wave, kTriangle},
                                       {kVco4Semi, 24.3f}},
                                      fx(kChorus, kHall)})},
        {"Keys: Clav Sync", join({voice(kPulse, 9, kPulse, 0, kHpf, 2, 2),
                                  amp(0, 4, 2, 2),
                                  filterEg(1, 0, 3, 0, 2),
                                  {{kVolume, 10},
                                   {kOscMod, 1},
                                   {kOscModType, kSync},
                                   {kOscModMode, kSingle},
                                   {kVco2Semi, 16.4f},
                                   {kPwWidth, 2}},
                                  fx(kPhaser, kRoom)})},
        {"Keys: Organ Four", join({voice(kTriangle, 7, kTriangle, 6, kLpf12, 8, 0),
                                   amp(0, 2, 10, 1),
                                   {{kVco2Semi, 12},
                                    {kVco3Level, 5},
                                    {kVco3Wave, kTriangle},
                                    {kVco3Semi, 19},
                                    {kVco4Level, 4},
                                    {kVco4Wave, kPulse},
                                    {kVco4Semi, 24},
                                    {kDetune, 0},
                                    {kAnalog, 0}},
                                   fx(kTremolo, kRoom)})},
        // Chords: chord memory.
        {"Chord: Triad Stab", join({voice(kSaw, 8, kPwm, 6, kLpf24, 6, 3),
                                    amp(0, 5, 0, 3.5f),
                                    filterEg(3, 0, 4.5f, 0, 3),
                                    {{kVolume, 10}, {kKeyAssign, kChord}},
                                    fx(kChorus, kBpmDelay)})},
        {"Chord: Detuned Memory", join({voice(kSaw, 7, kSaw, 7, kSr4, 5, 3),
                                        amp(2, 6, 7, 5),
                                        filterEg(1.5f, 2, 6, 5, 5),
                                        {{kKeyAssign, kChord}, {kVco2Semi, 0.18f}, {kAnalog, 4}},
                                        fx(kFlanger, kHall)})},
        // Arpeggios.
        {"Arp: Up Pluck",
         join({voice(kSaw, 8, kPulse, 6, kLpf24, 5.5f, 4),
               amp(0, 3.5f, 0, 2),
               filterEg(3, 0, 3.5f, 0, 2),
               {{kVolume, 10}, {kArpSwitch, 1}, {kArpMode, kArpUp}, {kArpRange, 1}, {kKeyAssign, kPoly}},
               fx(kBpmDelay, kRoom)})},
        {"Arp: Random Glass", join({voice(kTriangle, 8, kTriangle, 0, kVq40, 7, 3),
                                    amp(0, 4.5f, 0, 3),
                                    {{kArpSwitch, 1},
                                     {kArpMode, kArpRandom},
                                     {kArpRange, 2},
                                     {kOscMod, 1},
                                     {kOscModType, kVpm},
                                     {kXModInt, 5},
                                     {kVco2Semi, 24}},
                                    fx(kChorus, kBpmDelay)})},
        // MG 2 steps the arpeggiator; synced to the key, the first key of a phrase plays at
        // once instead of waiting up to a step of the free-running MG.
        {"Arp: Up/Down Sync", join({voice(kSaw, 9, kSaw, 0, kLpf12, 6.5f, 2),
                                    amp(0, 3, 2, 2),
                                    filterEg(2, 0, 3, 1, 2),
                                    {{kVolume, 10},
                                     {kArpSwitch, 1},
                                     {kArpMode, kArpUpDown},
                                     {kArpRange, 0},
                                     {kOscMod, 1},
                                     {kOscModType, kSync},
                                     {kOscModMode, kSingle},
                                     {kVco2Semi, 11.3f},
                                     {kPatch4Src, kMg2},
                                     {kPatch4Dest, kToVco2Pitch},
                                     {kPatch4Int, 3},
                                     {kMg2Freq, 3},
                                     {kMg2KeySync, 1}},
                                    fx(kDrive, kBpmDelay)})},
        // The envelope's sweep kept short of the cutoff's own reach, so CC 74 moves the tone.
        {"Arp: Down SR4",
         join({voice(kPulse, 9, kSaw, 5, kSr4, 3.5f, 7),
               amp(0, 3, 0, 1.5f),
               filterEg(2.5f, 0, 3, 0, 1.5f),
               {{kArpSwitch, 1}, {kArpMode, kArpDown}, {kArpRange, 1}, {kSr4Track, 10}, {kVco2Semi, -12}},
               fx(kCompressor, kModDelay)})},
        // Effects and textures.
        {"FX: Noise Wind", join({voice(kTriangle, 0, kSaw, 0, kBpf, 5, 8),
                                 amp(6, 6, 9, 7),
                                 {{kNoise, 9}, {kFilterLfoInt, 3}, {kMg1Freq, 1.5f}, {kMg1Wave, 4}},
                                 // No pitch to bend: the wheel's MG 1 moves the band instead.
                                 {{74, 17}, {82, 3}},
                                 fx(kFlanger, kReverb)})},
        {"FX: Pitch Riser", join({voice(kSaw, 8, kSaw, 7, kHpf, 1.5f, 5),
                                  amp(3, 6, 9, 6),
                                  {{kVolume, 10},
                                   {kPatch4Src, kVcfEg},
                                   {kPatch4Dest, kToPitch},
                                   {kPatch4Int, 5},
                                   {kFilterA, 8},
                                   {kFilterD, 8},
                                   {kFilterS, 10},
                                   {kVco2Semi, 7.5f}},
                                  fx(kPhaser, kHall)})},
        {"FX: Grain Bells", join({voice(kTriangle, 8, kPulse, 5, kVq40, 6, 4),
                                  amp(0, 6.5f, 0, 6),
                                  {{kOscMod, 1},
                                   {kOscModType, kVpm},
                                   {kXModInt, 7},
                                   {kVco2Semi, 17.7f},
                                   {kPwWidth, 2},
                                   {kPatch4Src, kVelocity},
                                   {kPatch4Dest, kToPan},
                                   {kPatch4Int, 5}},
                                  fx(kGrain, kReverb)})},
    };
}

} // namespace

// The plain numbers are patch slots in three rows: sources from 64, destinations from 72,
// intensities from 80, each plus the patch number less one. Patch 3 is therefore 66, 74 and 82,
// which sends source 96 to kToPitch at 0.1. Patches 1 and 2 are wired as well but start at
// intensity 0. "FX: Noise Wind" relies on this layout: it writes 17 to slot 74, the destination
// patch 2 has here, and 3 to slot 82, while the source in 66 stays. Other programs that need a
// free route use patch 4, which this list leaves alone.
const std::vector<Setting>& varnelProgramBase() {
    // MG 1 (+-) on patches 1 and 2, MG 1 x wheel on patch 3.
    static const std::vector<Setting> base = {
        {64, 88}, {72, kToPitch}, {80, 0},    {65, 88},           {73, 17},    {81, 0},
        {66, 96}, {74, kToPitch}, {82, 0.1f}, {kTotalVoices, 16}, {kVolume, 8}};
    // The list goes out on its own, so the caller must combine it with a program, and the
    // program's entries have to come second. "Lead: Sync Sweep" names a kVolume of 4.5 against the
    // 8 here, while "Lead: Unison Stack" names none and depends on the 8.
    return base;
}

// The reference stays valid until the process exits its static objects, so callers may keep it,
// along with references to single programs. The vector is const and never rebuilt, so program
// numbers stay stable while the program runs.
const std::vector<FactoryProgram>& varnelFactoryPrograms() {
    // A local static is initialized on the first call, and the language makes that happen once
    // even when several threads arrive together. It also avoids depending on the order in which
    // globals in other source files are constructed. The first caller pays for building the whole
    // bank; later calls only return the reference.
    static const std::vector<FactoryProgram> programs = build();
    return programs;
}

} // namespace varnel_resources
