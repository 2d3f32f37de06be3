/*
 * Builds the sound data behind Init and the factory programs: normalised parameter settings, plus
 * 64-bit id values that carry the loop in each slot and the settings of every slice. Parameter ids
 * are looked up by name when the program loads, and the builders below use the results. Each
 * program goes through Builder::add, which appends one entry to the programs list and one to the
 * ids list, so the same index in both belongs to the same program. Programs list only the settings
 * they change; the common values come separately from medrinProgramBase, and Init's ids from
 * medrinBaseIds.
 */
#include "MedrinFactoryPrograms.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "MedrinFactoryLoops.h"
#include "RexParams.h"
#include "samples/ListItem.h"

namespace medrin_resources {

namespace {

using velmar::sorvik::tools::FactoryProgram;
using velmar::sorvik::tools::IdSetting;
using velmar::sorvik::tools::Setting;

// Processor parameters, found by their names in the engine's parameter records, so a
// program names only parameters the engine has (the per-slot rows by their first slot).
int parameter(const char* name) {
    // The position in the records is the parameter id. The comparison stops at the size of the
    // name field, so a name that fills it without a terminator is still read within bounds; the
    // first match wins.
    const auto& records = velmar::sorvik::plugin::rex::RexParams();
    for (size_t id = 0; id < records.size(); ++id)
        if (std::strncmp(records[id].name, name, sizeof records[id].name) == 0)
            return int(id);
    // A misspelt or renamed parameter stops the tool here, with its name printed, rather than
    // letting a program be written with a wrong id.
    std::fprintf(stderr, "MedrinResources: the engine has no parameter \"%s\"\n", name);
    std::abort();
}
// These lookups run during static initialisation, so no static initialiser in another source file
// may call the builders below: the ids could still be zero. For the per-slot rows only slot 1's id
// is kept, and the others are reached by adding 0 to 7, which needs the eight rows to be
// consecutive.
const int kLoopLevel = parameter("Loop Level 1");
const int kLoopTrans = parameter("Loop Trans 1");
const int kOscEnvAmt = parameter("Osc Env Amt");
const int kGblTransOct = parameter("Gbl Trans Oct");
const int kGblTransCents = parameter("Gbl Trans Cents");
const int kModWheel = parameter("Mod Wheel");
const int kFiltFreqWhl = parameter("Filt Freq Whl");
const int kFiltResWhl = parameter("Filt Res Whl");
const int kAmpDecayWheel = parameter("Amp Decay Wheel");
const int kFiltEnvVel = parameter("Filt Env Vel");
const int kFiltDecayVel = parameter("Filt Decay Vel");
const int kAmpVelocity = parameter("Amp Velocity");
const int kFiltFrequency = parameter("Filt Frequency");
const int kFiltRes = parameter("Filt Res");
const int kFilterEnabled = parameter("Filter Enabled");
const int kFiltMode = parameter("Filt Mode");
const int kFiltEnvAmt = parameter("Filt Env Amt");
const int kFiltEnvAtk = parameter("Filt Env Atk");
const int kFiltEnvDcy = parameter("Filt Env Dcy");
const int kFiltEnvSus = parameter("Filt Env Sus");
const int kFiltEnvRel = parameter("Filt Env Rel");
const int kLfoSync = parameter("LFO Sync");
const int kLfoWaveform = parameter("LFO Waveform");
const int kLfoRate = parameter("LFO Rate");
const int kLfoLevel = parameter("LFO Level");
const int kLfoDest = parameter("LFO Dest");
const int kAmpAttack = parameter("Amp Attack");
const int kAmpDecay = parameter("Amp Decay");
const int kAmpSustain = parameter("Amp Sustain");
const int kAmpRelease = parameter("Amp Release");
const int kPitchBend = parameter("Pitch Bend");
const int kPitchBndRng = parameter("Pitch Bnd Rng");
const int kPolyphony = parameter("Polyphony");
const int kGblTransSemi = parameter("Gbl Trans Semi");
const int kAmpLevel = parameter("Amp Level");
const int kTrigNextLoop = parameter("Trig Next Loop");
const int kNotesToSlot = parameter("Notes To Slot");
const int kDamper = parameter("Damper");
const int kLoopLatch = parameter("Loop Latch");

// The factory loops in their generator's order.
enum Loop : int {
    // Each value is an index into medrin_loops::factoryLoops(), so kSubWalk, the twentieth name,
    // reads entry 19. Adding or moving a loop there means the same change here, or programs
    // silently take the wrong loops.
    kDusty, kRoadBreak, kLazySunday,
    kStraight, kWaltzKit, kShuffle, kJungle,
    kHatRun, kShakerRide, kEighths,
    kCongaWalk, kClaveSix, kBellMarket,
    kSawArp, kNightDrive, kTripletLead,
    kBellSteps, kHarpWaltz, kPlucked,
    kSubWalk, kRolling, kLilt,
    kSoulKeys, kSlowWaltz, kUptown,
    kAhOh, kChoirStep, kChant,
};

// The order is part of the parameter id (68 + slice * 7 + kind) and also the order of kNeutral, so
// a kind can't be moved on its own.
enum Kind : int { kPitch, kPan, kLevel, kDecay, kRev, kFFreq, kAlt };
constexpr uint8_t kNeutral[7] = {50, 64, 100, 127, 0, 64, 0};

// Filter modes, LFO waveforms and destinations, trigger quanta as the engine reads them.
float mode(int m) { return float(m) / 4.0f; }
// Like its neighbours, divides an index by the highest index, which spreads the choices evenly
// from 0 to 1: wave(kSquare) is 3 / 5 = 0.6.
float wave(int w) { return float(w) / 5.0f; }
float dest(int d) { return float(d) / 2.0f; }
float quantum(int q) { return float(q) / 2.0f; }
float semis(int s) { return float(s + 12) / 24.0f; }
float slot(int s) { return float(s) / 7.0f; }
// The numbers are the engine's own choice indexes, so mode(kNotch) gives 0 and mode(kLpf24) gives
// 4 / 4 = 1. Renumbering them changes the filter type a program gets.
constexpr int kNotch = 0, kHpf12 = 1, kBpf12 = 2, kLpf12 = 3, kLpf24 = 4;
constexpr int kTriangle = 0, kRampUp = 1, kRampDown = 2, kSquare = 3, kRandom1 = 4, kRandom2 = 5;
constexpr int kToOsc = 0, kToFilter = 1, kToPan = 2;
constexpr int kSixteenth = 0, kBeat = 1, kBar = 2;
// Velocity's share of the level where the filter's velocity opening is too little to hear
// (hand drums, bells and voices with little above the open filter): velocity 30 sits about
// 8 dB under velocity 127, where the base's share gives under 5 dB.
constexpr float kHandVelocity = 0.85f;

// What a program is made of: its loops by slot, its settings and its slices' bytes.
struct Slices {
    // bytes[slice][kind][slot]
    std::array<std::array<std::array<uint8_t, 8>, 7>, 92> bytes{};
    // Every slot of every slice starts neutral, so an edit only has to touch what it changes. A
    // zero-filled table would not do: zero is far from neutral for pitch, pan, level, decay and
    // filter frequency.
    Slices() {
        for (auto& slice : bytes)
            for (int k = 0; k < 7; ++k)
                slice[size_t(k)].fill(kNeutral[k]);
    }
    // The slot comes first in the arguments but last in the storage. Nothing is checked: the slot
    // must be 0 to 7, the slice 0 to 91, and raw must fit the kind's range, since the cast keeps
    // only the low eight bits.
    void set(int slotIndex, int slice, Kind kind, int raw) { bytes[size_t(slice)][kind][size_t(slotIndex)] = uint8_t(raw); }
    // The id values of every slice parameter (a program sets them all, so no slice keeps
    // the settings of the program before).
    std::vector<IdSetting> ids() const {
        std::vector<IdSetting> out;
        for (int s = 0; s < 92; ++s)
            for (int k = 0; k < 7; ++k) {
                // One value holds the same setting for all eight slots, a byte each, with slot 0
                // lowest. If slot 0 has pitch 57 and the rest the neutral 50, the low byte is 0x39
                // and the seven above it are 0x32. The cast to 64 bits must come before the shift,
                // as slots 4 to 7 shift by 32 or more.
                uint64_t v = 0;
                for (int slotIndex = 0; slotIndex < 8; ++slotIndex)
                    v |= uint64_t(bytes[size_t(s)][size_t(k)][size_t(slotIndex)]) << (8 * slotIndex);
                // Slice 2's kRev (4) gets id 68 + 2 * 7 + 4 = 86; the last slice's kAlt gets 68 +
                // 91 * 7 + 6 = 711.
                out.push_back({68 + s * 7 + k, v});
            }
        return out;
    }
};

// Returns a reference into the factory list, so that list has to outlive the call. The index is
// not checked.
const std::string& loopFile(int loop) {
    return medrin_loops::factoryLoops()[size_t(loop)].file;
}

// A slice begins at each onset of the loop's cut, so edits bounded by this count follow the loop
// when its cut changes. The count must not exceed the 92 slices the table holds.
int sliceCount(int loop) {
    return int(medrin_loops::factoryLoops()[size_t(loop)].cut.onsets.size());
}

struct Builder {
    MedrinPrograms made;
    void add(const char* name, std::vector<int> loops, std::vector<Setting> settings,
             const std::function<void(Slices&)>& edit = {}) {
        made.programs.push_back({name, std::move(settings)});
        std::vector<IdSetting> ids;
        // The position in the list is the slot, and ids 0 to 7 are the slots' loops. Loops after
        // the eighth are dropped, and a slot without a loop gets no entry here, unlike in
        // medrinBaseIds.
        for (size_t s = 0; s < loops.size() && s < 8; ++s)
            ids.push_back({int(s), loopIdentifier(loopFile(loops[s]))});
        Slices slices;
        // The default edit is an empty std::function, and calling one throws, so a program without
        // slice changes skips this and keeps the neutral bytes.
        if (edit)
            edit(slices);
        for (const IdSetting& id : slices.ids())
            ids.push_back(id);
        // Pushed once for each entry in programs; skipping either push would shift the ids of all
        // later programs against their names.
        made.ids.push_back(std::move(ids));
    }
};

} // namespace

// Init and the factory programs both get their loop ids here, so they refer to a loop in the same
// way. The file name goes into the call, so it has to match the installed file's path.
uint64_t loopIdentifier(const std::string& file) {
    // The factory list's items are paths below its folder, "Medrin".
    return velmar::pelk::ListItem::identifierFor(velmar::pelk::ListItem::kDomainFactory, file);
}

std::vector<Setting> medrinProgramBase() {
    std::vector<Setting> base;
    // Sets all eight slots, loaded or not, to the same level and no transposition; a program that
    // wants another balance overrides single slots, as Groove Set does.
    for (int s = 0; s < 8; ++s) {
        base.push_back({kLoopLevel + s, 0.85f});
        base.push_back({kLoopTrans + s, semis(0)});
    }
    base.insert(base.end(), {
        {kOscEnvAmt, 0.5f},     {kGblTransOct, 0.5f},  {kGblTransCents, 0.5f}, {kModWheel, 0.0f},
        // The wheel closes the filter; velocity opens it a little and shapes the level.
        {kFiltFreqWhl, 0.15f},  {kFiltResWhl, 0.6f},   {kAmpDecayWheel, 0.5f}, {kFiltEnvVel, 0.6f},
        {kFiltDecayVel, 0.5f},  {kAmpVelocity, 0.7f},
        // Every program's filter is on (the wheel and CC 74 act on it), open by default.
        {kFiltFrequency, 0.92f}, {kFiltRes, 0.1f},     {kFilterEnabled, 1.0f}, {kFiltMode, mode(kLpf24)},
        {kFiltEnvAmt, 0.0f},    {kFiltEnvAtk, 0.0f},   {kFiltEnvDcy, 0.5f},    {kFiltEnvSus, 0.0f},
        {kFiltEnvRel, 0.5f},    {kLfoSync, 0.0f},      {kLfoWaveform, wave(kTriangle)}, {kLfoRate, 0.4f},
        {kLfoLevel, 0.0f},      {kLfoDest, dest(kToOsc)}, {kAmpAttack, 0.0f},  {kAmpDecay, 1.0f},
        {kAmpSustain, 1.0f},    {kAmpRelease, 0.08f},  {kPitchBend, 0.5f},     {kPitchBndRng, 2.0f / 24.0f},
        {kPolyphony, 11.0f / 15.0f}, {kGblTransSemi, semis(0)}, {kAmpLevel, 0.75f}, {kTrigNextLoop, quantum(kBar)},
        {kNotesToSlot, slot(0)}, {kDamper, 0.0f},      {kLoopLatch, 0.0f},
    });
    return base;
}

// The ids that go with Init.
std::vector<IdSetting> medrinBaseIds() {
    // Init plays the long break from its note slot (notes 36 and up are its slices); the
    // other slots are empty.
    std::vector<IdSetting> ids = {{0, loopIdentifier(loopFile(kRoadBreak))}};
    // Empty slots are written out as 0, so that Init names all eight slots and not just the one it
    // fills.
    for (int s = 1; s < 8; ++s)
        ids.push_back({s, 0});
    for (const IdSetting& id : Slices().ids())
        ids.push_back(id);
    return ids;
}

// The order is the program number, and the host render tests pick programs by it: Conga Walk is
// 12, Sub Walk 23, Soul Keys 27 and Chant Air 32, counting from 0. A program inserted before these
// moves them; one added at the end does not.
MedrinPrograms medrinFactoryPrograms() {
    Builder b;
    // ---- Breaks ----
    // Init's loop with a tone of its own: a resonant 12 dB low-pass.
    b.add("Road Break", {kRoadBreak, kDusty},
          {{kTrigNextLoop, quantum(kBar)},
           {kFiltMode, mode(kLpf12)},
           {kFiltFrequency, 0.84f},
           {kFiltRes, 0.3f}});
    b.add("Dusty Break", {kDusty, kLazySunday},
          {{kFiltMode, mode(kLpf12)}, {kFiltFrequency, 0.68f}, {kFiltRes, 0.3f}, {kAmpLevel, 0.8f}},
          [](Slices& s) {
              // Shortens slices 1, 3, 5 and so on from the neutral 127 to 70. Only slot 0 is
              // touched, so the second loop keeps its full decay.
              for (int i = 1; i < sliceCount(kDusty); i += 2)
                  s.set(0, i, kDecay, 70);
          });
    b.add("Reverse Tails", {kLazySunday, kDusty}, {{kFiltFrequency, 0.8f}, {kAmpRelease, 0.2f}},
          [](Slices& s) {
              // Reverses the last slice in each group of four: 3, 7, 11 and so on.
              for (int i = 3; i < sliceCount(kLazySunday); i += 4)
                  s.set(0, i, kRev, 1);
          });
    // Slices 1, 5, 9 form the first alternate group and 3, 7, 11 the second; even slices stay at
    // 0, outside both.
    b.add("Break Chopper", {kJungle, kRoadBreak},
          {{kTrigNextLoop, quantum(kBeat)},
           {kFiltMode, mode(kLpf12)},
           {kFiltFrequency, 0.75f},
           {kFiltRes, 0.35f}},
          [](Slices& s) {
              // Two alternate groups: the hits of each swap places as the loop plays.
              for (int i = 0; i < sliceCount(kJungle); ++i)
                  s.set(0, i, kAlt, i % 4 == 1 ? 1 : i % 4 == 3 ? 2 : 0);
          });
    b.add("Tape Break", {kDusty},
          {{kLfoDest, dest(kToOsc)}, {kLfoWaveform, wave(kTriangle)}, {kLfoRate, 0.25f}, {kLfoLevel, 0.12f},
           {kFiltMode, mode(kLpf12)}, {kFiltFrequency, 0.6f}, {kGblTransCents, 0.42f}});
    b.add("Latched Breaks", {kDusty, kRoadBreak, kLazySunday, kJungle},
          {{kLoopLatch, 1.0f}, {kTrigNextLoop, quantum(kBar)}, {kFiltFrequency, 0.85f}});
    // ---- Kits ----
    b.add("Straight Kit", {kStraight, kHatRun}, {{kFiltMode, mode(kLpf24)}, {kFiltFrequency, 0.95f}});
    b.add("Waltz Kit", {kWaltzKit}, {{kFiltMode, mode(kLpf12)}, {kFiltFrequency, 0.78f}, {kAmpDecay, 0.8f}});
    // A high-pass removes what lies below its frequency, so the base's 0.92 would leave little of
    // the loop. The programs using kHpf12 therefore set a low frequency of their own: 0.12 here,
    // 0.25 in Tight Kit and 0.2 in Chant Air.
    b.add("Shuffle Kit", {kShuffle, kEighths}, {{kFiltMode, mode(kHpf12)}, {kFiltFrequency, 0.12f}});
    // With LFO Sync on, the rate picks one of sixteen tempo divisions, so small changes to 0.55
    // may do nothing.
    b.add("Jungle Kit", {kJungle},
          {{kLfoSync, 1.0f}, {kLfoDest, dest(kToFilter)}, {kLfoWaveform, wave(kRampDown)}, {kLfoRate, 0.55f},
           {kLfoLevel, 0.35f}, {kFiltMode, mode(kLpf24)}, {kFiltFrequency, 0.7f}, {kFiltRes, 0.45f}});
    b.add("Pitched Kit", {kStraight},
          {{kFiltFrequency, 0.9f}},
          [](Slices& s) {
              // Offsets from the neutral pitch byte 50, repeating every eight slices: slice 1 gets
              // 57, slice 6 gets 45 and slice 8 is back at 50. Sums must stay within 0 to 100.
              static const int steps[] = {0, 7, 3, 10, 5, 12, -5, 2};
              for (int i = 0; i < sliceCount(kStraight); ++i)
                  s.set(0, i, kPitch, 50 + steps[i % 8]);
          });
    b.add("Tight Kit", {kWaltzKit, kStraight},
          {{kAmpDecay, 0.7f},
           {kAmpSustain, 0.3f},
           {kFiltMode, mode(kHpf12)},
           {kFiltFrequency, 0.25f},
           {kFiltRes, 0.25f}},
          [](Slices& s) {
              // One fixed bound serves two loops with their own slice counts. Entries past a
              // loop's end still lie inside the table, but a slice from 32 on would keep the
              // neutral decay.
              for (int i = 0; i < 32; ++i) {
                  s.set(0, i, kDecay, 75);
                  s.set(1, i, kDecay, 75);
              }
          });
    // ---- Percussion ----
    b.add("Conga Walk", {kCongaWalk, kShakerRide}, {{kFiltFrequency, 0.9f}, {kAmpVelocity, kHandVelocity}});
    b.add("Clave Six", {kClaveSix}, {{kFiltMode, mode(kBpf12)}, {kFiltFrequency, 0.82f}, {kFiltRes, 0.2f}});
    b.add("Bell Market", {kBellMarket},
          {{kLfoDest, dest(kToPan)}, {kLfoWaveform, wave(kSquare)}, {kLfoRate, 0.5f}, {kLfoLevel, 0.5f},
           {kLfoSync, 1.0f}});
    b.add("Wide Hands", {kCongaWalk}, {{kFiltFrequency, 0.88f}, {kAmpVelocity, kHandVelocity}},
          [](Slices& s) {
              // Even slices go to 24 and odd ones to 104, each 40 away from the centre at 64.
              for (int i = 0; i < sliceCount(kCongaWalk); ++i)
                  s.set(0, i, kPan, i % 2 ? 104 : 24);
          });
    b.add("Hand Drum Stack", {kCongaWalk, kClaveSix, kBellMarket, kShakerRide},
          {{kTrigNextLoop, quantum(kBeat)}, {kFiltFrequency, 0.86f}, {kAmpVelocity, kHandVelocity}},
          [](Slices& s) {
              // Slot 2 is kBellMarket, so only the bells move from the neutral 64 to 44; the
              // drums, clave and shaker around them keep theirs.
              for (int i = 0; i < 32; ++i)
                  s.set(2, i, kFFreq, 44);
          });
    // ---- Tonal ----
    b.add("Saw Arp", {kSawArp},
          {{kFiltMode, mode(kLpf24)}, {kFiltFrequency, 0.45f}, {kFiltRes, 0.5f}, {kFiltEnvAmt, 0.45f},
           {kFiltEnvDcy, 0.35f}});
    b.add("Night Drive", {kNightDrive},
          {{kFiltMode, mode(kLpf12)}, {kFiltFrequency, 0.5f}, {kFiltEnvAmt, 0.35f}, {kFiltEnvAtk, 0.3f},
           {kFiltEnvDcy, 0.6f}, {kFiltEnvSus, 0.4f}, {kAmpAttack, 0.2f}, {kAmpRelease, 0.3f}});
    b.add("Triplet Lead", {kTripletLead},
          {{kLfoDest, dest(kToOsc)}, {kLfoWaveform, wave(kTriangle)}, {kLfoRate, 0.55f}, {kLfoLevel, 0.06f},
           {kFiltFrequency, 0.75f}});
    b.add("Bell Steps", {kBellSteps},
          {{kAmpRelease, 0.45f}, {kFiltFrequency, 0.85f}, {kAmpVelocity, kHandVelocity}}, [](Slices& s) {
              // The remainder gives -1, 0 or 1, so the pan cycles through 34, 64 and 94.
              for (int i = 0; i < sliceCount(kBellSteps); ++i)
                  s.set(0, i, kPan, 64 + (i % 3 - 1) * 30);
          });
    b.add("Harp Waltz", {kHarpWaltz}, {{kFiltMode, mode(kLpf12)}, {kFiltFrequency, 0.8f}, {kAmpRelease, 0.35f}});
    b.add("Plucked Fifths", {kPlucked},
          {{kFiltFrequency, 0.82f}},
          [](Slices& s) {
              // Odd slices sound seven steps above the neutral 50; even ones stay at the loop's
              // own pitch.
              for (int i = 1; i < sliceCount(kPlucked); i += 2)
                  s.set(0, i, kPitch, 57);
          });
    // ---- Bass ----
    b.add("Sub Walk", {kSubWalk}, {{kFiltMode, mode(kLpf24)}, {kFiltFrequency, 0.55f}, {kAmpLevel, 0.8f}});
    b.add("Rolling Bass", {kRolling},
          {{kFiltMode, mode(kLpf24)}, {kFiltFrequency, 0.4f}, {kFiltRes, 0.6f}, {kFiltEnvAmt, 0.5f},
           {kFiltEnvDcy, 0.3f}});
    b.add("Lilt Bass", {kLilt}, {{kFiltMode, mode(kLpf12)}, {kFiltFrequency, 0.6f}, {kAmpLevel, 0.8f}});
    // The global octave setting is raised above the base's 0.5 for both loops, while slot 1,
    // kRolling, is also taken down twelve semitones, the lowest value semis gives.
    b.add("Octave Bass", {kSubWalk, kRolling},
          {{kGblTransOct, 0.625f}, {kFiltMode, mode(kLpf24)}, {kFiltFrequency, 0.5f}, {kLoopTrans + 1, semis(-12)}});
    // ---- Textures ----
    b.add("Soul Keys", {kSoulKeys}, {{kFiltMode, mode(kLpf12)}, {kFiltFrequency, 0.75f}, {kAmpRelease, 0.4f}});
    b.add("Slow Waltz Pad", {kSlowWaltz},
          {{kAmpAttack, 0.55f}, {kAmpRelease, 0.6f}, {kFiltMode, mode(kNotch)}, {kFiltFrequency, 0.6f},
           {kLfoDest, dest(kToFilter)}, {kLfoWaveform, wave(kTriangle)}, {kLfoRate, 0.2f}, {kLfoLevel, 0.3f}});
    b.add("Uptown Chords", {kUptown},
          {{kLfoDest, dest(kToPan)}, {kLfoWaveform, wave(kRandom1)}, {kLfoRate, 0.45f}, {kLfoLevel, 0.4f},
           {kFiltFrequency, 0.8f}});
    b.add("Voice Ah Oh", {kAhOh}, {{kFiltMode, mode(kBpf12)}, {kFiltFrequency, 0.7f}, {kAmpRelease, 0.3f}});
    b.add("Choir Steps", {kChoirStep},
          {{kAmpAttack, 0.35f}, {kLfoDest, dest(kToFilter)}, {kLfoWaveform, wave(kRandom2)}, {kLfoRate, 0.35f},
           {kLfoLevel, 0.25f}, {kFiltFrequency, 0.78f}});
    b.add(
        "Chant Air", {kChant},
        {{kFiltMode, mode(kHpf12)}, {kFiltFrequency, 0.2f}, {kFiltRes, 0.3f}, {kAmpVelocity, kHandVelocity}});
    // ---- Performance sets ----
    b.add("Break Set", {kDusty, kRoadBreak, kLazySunday, kJungle, kStraight, kWaltzKit, kShuffle, kHatRun},
          {{kLoopLatch, 1.0f}, {kTrigNextLoop, quantum(kBar)}});
    // Slot 3 is kSubWalk, lifted from the base's 0.85. Notes play the slices of slot 4, kSawArp,
    // instead of the base's slot 0. Reordering the loops means changing both numbers.
    b.add("Groove Set", {kStraight, kHatRun, kCongaWalk, kSubWalk, kSawArp, kSoulKeys, kAhOh, kShakerRide},
          {{kTrigNextLoop, quantum(kBeat)}, {kLoopLevel + 3, 0.95f}, {kNotesToSlot, slot(4)}});
    // The transpositions belong to slots: 1 is kNightDrive, up five semitones, 3 is kPlucked, down
    // two, and 6 is kAhOh, up three.
    b.add("Tonal Set", {kSawArp, kNightDrive, kBellSteps, kPlucked, kSoulKeys, kUptown, kAhOh, kChoirStep},
          {{kLoopTrans + 1, semis(5)}, {kLoopTrans + 3, semis(-2)}, {kLoopTrans + 6, semis(3)},
           {kTrigNextLoop, quantum(kBar)}, {kLoopLatch, 1.0f}, {kFiltFrequency, 0.8f}});
    b.add("Sixteenth Set", {kJungle, kRolling, kEighths, kTripletLead},
          {{kTrigNextLoop, quantum(kSixteenth)}, {kPolyphony, 1.0f}, {kFiltFrequency, 0.85f}},
          [](Slices& s) {
              // Lowers the slices of slot 1, kRolling, from the neutral level 100 to 85, leaving
              // the other three loops as they are.
              for (int i = 0; i < 32; ++i)
                  s.set(1, i, kLevel, 85);
          });
    return b.made;
}

} // namespace medrin_resources
