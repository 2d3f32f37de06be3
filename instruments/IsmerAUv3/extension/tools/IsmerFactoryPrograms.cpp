/*
 * Holds the factory drum kits as tables of plain integers and turns them into lists of parameter
 * settings. A kit is four sounds and one effect, and `settingsOf` flattens it into pairs of
 * parameter number and value, for Init through `ismerProgramBase` and for the kit table through
 * `ismerFactoryPrograms`. Values stay on each parameter's own integer scale until
 * `ismerNormalised` divides a setting by its maximum. Each list sets the same parameters in the
 * same order, so a program does not rely on what the one before it left behind.
 */
#include "IsmerFactoryPrograms.h"

#include <array>

#include "IsmerMacroTable.h"
#include "IsmerVoiceParameters.h"
#include "effects/CadrixFxSlotTable.h"

namespace ismer_resources {

namespace {

using namespace velmar::sorvik::plugin::ismer;

// One drum sound, in parameter order but for the noise type, which comes with the other
// noise settings (designated initialisers follow this order).
struct Sound {
    // A kit names only the fields that differ from these defaults, so changing a default changes
    // each sound that leaves the field out. No kit names `lo` or `mute`, which makes their
    // defaults the value in all of them. `send` starts at 0, so a part goes to the kit's effect
    // only where its sound says `.send = 1`. The second part's `punch` is a switch, written as
    // `kPunchOn` or left at 0, while the first part's is an amount such as 40. `noiseType` stands
    // between `level` and `pan` here, and `settingsOf` swaps it with `pan`.
    int pitch = 64, sub = 64, lo = 0, hi = 800, wave = 0, depth = 64, speed = 0, modType = 5, balance = 0,
        attack = 0, decay = 70, initPhase = 0, color = 64, noiseDecay = 40, noiseLevel = 0, punch = 0, boost = 42,
        level = 110, noiseType = 0, pan = 64, mute = 0, send = 0;
};

// The kits fill this by position: `{kRoom, 1, 40, 50}` is the slot type, the switch, edit 1 and
// edit 2. All four are ints, so a change in the order of the fields would still compile and
// quietly give every kit wrong values.
struct Effect {
    // Takes one of the constants below. Their numbers have gaps, so they are positions in the slot
    // table and not a running count, and a new one has to stay below
    // `CadrixFxSlotTable::kSlotCount` for its fraction to stay within 1.
    int slot = 0; // the effect slot's type
    // The kits all write 1, also those on `kBypass`, where the slot type alone keeps the sound
    // dry. Picking another type on such a kit therefore needs no second change to be heard on a
    // part that is sent to it.
    int on = 1;
    // Both run from 0 to 127. What they control depends on the slot type, so the numbers of one
    // kit mean nothing for a kit with another effect; in a hall, for example, they are the time
    // and the level.
    int edit1 = 64, edit2 = 64;
};

// Effect slot types by name.
constexpr int kBypass = 0, kChorus = 4, kPhaser = 5, kAutoPan = 7, kRingMod = 10, kGrain = 11, kShortDelay = 12,
              kBpmDelay = 13, kRoom = 14, kHall = 15, kGate = 16, kCompressor = 17, kDistortion = 20,
              kTube = 21, kDecimator = 22, kLpf = 25, kHpf = 26, kBpf = 27, kComb = 28;

// Also filled by position: the name, the four sounds, then the effect.
struct Kit {
    // Points to a string literal, which lives as long as the program, so copying a kit copies just
    // the pointer.
    const char* name;
    // The place in the array is the part: the first sound is part 1 and is played by the lowest of
    // the four notes. Most kits put a kick, a snare, a tom and a hat here in that order. A fifth
    // sound would not compile, but a missing one would: its part would take the defaults of
    // `Sound` and play at level 110.
    std::array<Sound, 4> voices;
    // One effect serves the whole kit, so parts can differ only in whether they are sent to it. In
    // "Classic Vintage" parts 2 and 3 go to the hall and parts 1 and 4 stay dry.
    Effect effect;
};

// Writes out the complete state of a kit, including the fields it left at their defaults. The 22
// values of each of the four parts make 88, the effect adds 4 and the two controller levels 2, so
// a list has 94 settings, as many as the parameters the host lists. The values are still on their
// integer scales, held as floats; a caller that needs fractions passes each setting to
// `ismerNormalised`.
std::vector<Setting> settingsOf(const Kit& kit) {
    std::vector<Setting> settings;
    // `v` is both the place in `voices` and the part number handed to `flat`, so the limit has to
    // follow the size of that array.
    for (int v = 0; v < 4; ++v) {
        const Sound& s = kit.voices[size_t(v)];
        // The place in this list is the parameter's number within its part, so the order has to be
        // that of the voice parameters and not that of `Sound`. The two differ at one point: `pan`
        // comes before `noiseType` here. For Init's fourth part that puts pan 76 at 18 and noise
        // type 1 at 19; copying the struct's order would exchange them without any error. Too many
        // entries for the array fail to compile, but a missing one shifts those after it and
        // leaves a zero at the end.
        const int values[kVoiceParameterCount] = {s.pitch,      s.sub,   s.lo,        s.hi,     s.wave,       s.depth,
                                                  s.speed,      s.modType, s.balance, s.attack, s.decay,      s.initPhase,
                                                  s.color,      s.noiseDecay, s.noiseLevel, s.punch, s.boost, s.level,
                                                  s.pan,        s.noiseType, s.mute, s.send};
        // Each value gets its parameter number from the part and its place in the list, so the
        // second part's pass with `i` at 10 writes that part's decay, which is 52 in Init.
        for (int i = 0; i < kVoiceParameterCount; ++i)
            settings.push_back({flat(v, i), float(values[i])});
    }
    // The effect's settings have numbers of their own outside the parts, so they are written once
    // for each kit. The slot type goes in as its table position, for example 14 for a room, and is
    // scaled later like the other values.
    settings.push_back({kFxTypeFlat, float(kit.effect.slot)});
    settings.push_back({kFxSwitchFlat, float(kit.effect.on)});
    settings.push_back({kFxEdit1Flat, float(kit.effect.edit1)});
    settings.push_back({kFxEdit2Flat, float(kit.effect.edit2)});
    // Every kit starts at full volume and expression.
    settings.push_back({kVolumeFlat, 127.0f});
    // Neither level has a field in `Kit`, so no kit can start quieter through them; a kit's
    // loudness is set by the `level` of its sounds. Both scale the whole kit, and 127 is the full
    // gain of 1, where 64 would give (64 / 127)^2, about a quarter.
    settings.push_back({kExpressionFlat, 127.0f});
    return settings;
}

// Init: a round kick, a snare, a tom and a closed hat, dry.
const Kit kInit = {"Init Program",
                   {Sound{.pitch = 110, .hi = 400, .depth = 92, .speed = 88, .decay = 72, .punch = 40, .boost = 60},
                    Sound{.pitch = 110, .wave = 1, .decay = 52, .color = 100, .noiseDecay = 58, .noiseLevel = 96,
                          .punch = kPunchOn, .noiseType = 1},
                    Sound{.pitch = 80, .depth = 80, .speed = 80, .decay = 66, .level = 112, .pan = 52},
                    Sound{.pitch = 100, .hi = 2047, .wave = 2, .modType = 2, .decay = 0, .color = 118,
                          .noiseDecay = 30, .noiseLevel = 112, .noiseType = 1, .pan = 76}},
                   {kBypass, 1, 64, 64}};

const std::vector<Kit>& kits() {
    // Built on the first call and kept until the program ends, so later calls cost nothing. Within
    // a `Sound` the fields have to be named in the order of the struct, or the row does not
    // compile; that is why `.noiseType` stands before `.pan` in the rows.
    static const std::vector<Kit> all = {
        // Classic analogue: sine kicks with a pitch drop, tonal snares, toms and hats of noise.
        {"Classic Studio",
         {Sound{.pitch = 108, .hi = 400, .depth = 96, .speed = 90, .decay = 78, .punch = 30, .boost = 64},
          Sound{.pitch = 104, .sub = 90, .wave = 1, .balance = 60, .decay = 48, .color = 96, .noiseDecay = 60,
                .noiseLevel = 100, .punch = kPunchOn, .noiseType = 1},
          Sound{.pitch = 72, .depth = 82, .speed = 78, .decay = 72, .pan = 48},
          Sound{.pitch = 96, .hi = 2047, .wave = 2, .modType = 2, .decay = 0, .color = 120, .noiseDecay = 28,
                .noiseLevel = 116, .noiseType = 1, .pan = 80}},
         {kRoom, 1, 40, 50}},
        {"Classic Round",
         {Sound{.pitch = 118, .hi = 360, .depth = 100, .speed = 84, .decay = 88, .boost = 80, .level = 118},
          Sound{.pitch = 96, .wave = 1, .decay = 40, .color = 80, .noiseDecay = 54, .noiseLevel = 88, .noiseType = 2},
          Sound{.pitch = 96, .depth = 78, .speed = 74, .decay = 76, .pan = 84},
          Sound{.pitch = 110, .hi = 2047, .wave = 2, .modType = 2, .decay = 0, .color = 110, .noiseDecay = 62,
                .noiseLevel = 108, .noiseType = 1, .pan = 44}},
         {kBypass, 1, 64, 64}},
        {"Classic Vintage",
         {Sound{.pitch = 100, .sub = 30, .hi = 420, .depth = 88, .speed = 92, .balance = 50, .decay = 74,
                .boost = 70},
          Sound{.pitch = 90, .wave = 1, .decay = 56, .color = 70, .noiseDecay = 62, .noiseLevel = 80, .noiseType = 2,
                .send = 1},
          Sound{.pitch = 60, .sub = 100, .balance = 40, .decay = 80, .pan = 40, .send = 1},
          Sound{.pitch = 88, .hi = 1800, .wave = 1, .modType = 2, .decay = 10, .color = 104, .noiseDecay = 36,
                .noiseLevel = 100, .noiseType = 2, .pan = 88}},
         {kHall, 1, 50, 40}},
        {"Classic Boom Box",
         {Sound{.pitch = 124, .hi = 330, .depth = 104, .speed = 80, .decay = 92, .punch = 60, .boost = 96,
                .level = 112},
          Sound{.pitch = 116, .wave = 2, .decay = 36, .color = 110, .noiseDecay = 50, .noiseLevel = 104,
                .punch = kPunchOn, .noiseType = 1},
          Sound{.pitch = 88, .hi = 900, .depth = 90, .speed = 70, .decay = 70, .boost = 60, .pan = 70},
          Sound{.pitch = 120, .hi = 2047, .wave = 3, .modType = 0, .decay = 0, .color = 124, .noiseDecay = 24,
                .noiseLevel = 120, .noiseType = 1}},
         {kCompressor, 1, 80, 30}},
        {"Classic Soft",
         {Sound{.pitch = 104, .hi = 380, .depth = 84, .speed = 86, .attack = 40, .decay = 70, .boost = 50},
          Sound{.pitch = 100, .wave = 1, .attack = 30, .decay = 44, .color = 60, .noiseDecay = 66, .noiseLevel = 70,
                .noiseType = 0},
          Sound{.pitch = 84, .wave = 1, .attack = 30, .decay = 62, .pan = 56},
          Sound{.pitch = 90, .hi = 1600, .wave = 0, .modType = 2, .decay = 6, .color = 96, .noiseDecay = 44,
                .noiseLevel = 96, .noiseType = 2, .pan = 72}},
         {kChorus, 1, 30, 50}},
        {"Classic Deep",
         {Sound{.pitch = 96, .sub = 20, .hi = 380, .depth = 90, .speed = 94, .balance = 90, .decay = 96,
                .boost = 104},
          Sound{.pitch = 80, .wave = 0, .decay = 60, .color = 50, .noiseDecay = 70, .noiseLevel = 76, .noiseType = 2,
                .send = 1},
          Sound{.pitch = 56, .depth = 76, .speed = 66, .decay = 84, .boost = 70, .pan = 60},
          Sound{.pitch = 76, .hi = 1400, .wave = 1, .modType = 2, .decay = 20, .color = 90, .noiseDecay = 50,
                .noiseLevel = 90, .noiseType = 2, .pan = 68, .send = 1}},
         {kRoom, 1, 70, 60}},

        // Electro: square and saw tones, fast sweeps, ring and delay colours.
        {"Electro Zap",
         {Sound{.pitch = 112, .hi = 450, .wave = 2, .depth = 110, .speed = 100, .decay = 70, .punch = 50,
                .boost = 70},
          Sound{.pitch = 118, .sub = 40, .wave = 2, .depth = 100, .speed = 104, .balance = 40, .decay = 38,
                .color = 106, .noiseDecay = 46, .noiseLevel = 96, .punch = kPunchOn, .noiseType = 1},
          Sound{.pitch = 104, .hi = 1200, .wave = 3, .depth = 120, .speed = 96, .decay = 56, .pan = 40, .send = 1},
          Sound{.pitch = 116, .hi = 2047, .wave = 2, .depth = 90, .speed = 120, .modType = 1, .decay = 8,
                .color = 122, .noiseDecay = 26, .noiseLevel = 100, .noiseType = 1, .pan = 88}},
         {kShortDelay, 1, 60, 50}},
        {"Electro Funk",
         {Sound{.pitch = 116, .hi = 400, .wave = 1, .depth = 98, .speed = 92, .decay = 66, .punch = 70,
                .boost = 80},
          Sound{.pitch = 110, .wave = 3, .decay = 30, .color = 100, .noiseDecay = 52, .noiseLevel = 110,
                .punch = kPunchOn, .noiseType = 2},
          Sound{.pitch = 92, .sub = 110, .wave = 1, .depth = 84, .speed = 84, .balance = 80, .decay = 62,
                .pan = 84},
          Sound{.pitch = 104, .hi = 2047, .wave = 3, .depth = 100, .speed = 110, .modType = 4, .decay = 4,
                .color = 116, .noiseDecay = 34, .noiseLevel = 104, .noiseType = 1, .pan = 50}},
         {kPhaser, 1, 40, 80}},
        {"Electro Laser",
         {Sound{.pitch = 104, .hi = 500, .depth = 124, .speed = 108, .decay = 62, .punch = 90},
          Sound{.pitch = 124, .hi = 1400, .wave = 2, .depth = 120, .speed = 110, .decay = 34, .color = 112,
                .noiseDecay = 40, .noiseLevel = 90, .punch = kPunchOn, .noiseType = 1, .send = 1},
          Sound{.pitch = 112, .hi = 1600, .wave = 1, .depth = 124, .speed = 100, .decay = 48, .pan = 30, .send = 1},
          Sound{.pitch = 96, .hi = 1800, .wave = 2, .depth = 110, .speed = 96, .modType = 5, .decay = 30,
                .noiseLevel = 0, .pan = 98, .send = 1}},
         {kBpmDelay, 1, 70, 60}},
        {"Electro Break",
         {Sound{.pitch = 120, .hi = 420, .wave = 2, .depth = 96, .speed = 96, .decay = 74, .punch = 80,
                .boost = 90},
          Sound{.pitch = 108, .wave = 1, .decay = 42, .color = 92, .noiseDecay = 64, .noiseLevel = 116,
                .punch = kPunchOn, .noiseType = 2},
          Sound{.pitch = 100, .hi = 1000, .wave = 2, .depth = 90, .speed = 88, .decay = 58, .pan = 72},
          Sound{.pitch = 112, .hi = 2047, .wave = 1, .depth = 96, .speed = 112, .modType = 4, .decay = 2,
                .color = 120, .noiseDecay = 56, .noiseLevel = 112, .noiseType = 1, .pan = 40}},
         {kDistortion, 1, 40, 90}},
        {"Electro Robot",
         {Sound{.pitch = 110, .hi = 440, .wave = 2, .depth = 104, .speed = 98, .decay = 64},
          Sound{.pitch = 100, .sub = 127, .wave = 2, .depth = 90, .speed = 118, .modType = 1, .balance = 100,
                .decay = 40, .color = 100, .noiseDecay = 40, .noiseLevel = 70, .noiseType = 2, .send = 1},
          Sound{.pitch = 96, .hi = 1300, .wave = 2, .depth = 100, .speed = 120, .modType = 1, .decay = 54,
                .pan = 44, .send = 1},
          Sound{.pitch = 120, .hi = 2047, .wave = 2, .depth = 80, .speed = 124, .modType = 1, .decay = 12,
                .color = 112, .noiseDecay = 30, .noiseLevel = 90, .noiseType = 1, .pan = 84}},
         {kRingMod, 1, 80, 60}},

        // Techno: long boosted kicks, tight claps, ticks and metallic hats.
        {"Techno Warehouse",
         {Sound{.pitch = 106, .hi = 400, .depth = 94, .speed = 86, .decay = 90, .punch = 70, .boost = 100},
          Sound{.pitch = 100, .wave = 0, .decay = 20, .color = 84, .noiseDecay = 66, .noiseLevel = 120,
                .noiseType = 2, .send = 1},
          Sound{.pitch = 90, .hi = 1100, .wave = 1, .depth = 100, .speed = 90, .decay = 40, .pan = 80, .send = 1},
          Sound{.pitch = 124, .hi = 2047, .wave = 2, .depth = 100, .speed = 126, .modType = 1, .decay = 16,
                .color = 126, .noiseDecay = 36, .noiseLevel = 106, .noiseType = 1, .pan = 50}},
         {kHall, 1, 70, 40}},
        {"Techno Tick",
         {Sound{.pitch = 112, .hi = 380, .depth = 90, .speed = 96, .decay = 60, .punch = 50, .boost = 60},
          Sound{.pitch = 122, .hi = 1600, .wave = 1, .decay = 10, .color = 120, .noiseDecay = 22, .noiseLevel = 80,
                .noiseType = 1},
          Sound{.pitch = 118, .hi = 2000, .wave = 0, .decay = 14, .pan = 40},
          Sound{.pitch = 127, .hi = 2047, .wave = 1, .depth = 64, .modType = 2, .decay = 4, .color = 127,
                .noiseDecay = 14, .noiseLevel = 100, .noiseType = 1, .pan = 90, .send = 1}},
         {kShortDelay, 1, 40, 40}},
        {"Techno Acid",
         {Sound{.pitch = 104, .hi = 410, .wave = 1, .depth = 100, .speed = 88, .decay = 84, .punch = 60,
                .boost = 90},
          Sound{.pitch = 112, .wave = 3, .decay = 32, .color = 104, .noiseDecay = 56, .noiseLevel = 100,
                .punch = kPunchOn, .noiseType = 2, .send = 1},
          Sound{.pitch = 80, .hi = 1200, .wave = 3, .depth = 74, .speed = 70, .modType = 0, .decay = 60, .pan = 70,
                .send = 1},
          Sound{.pitch = 108, .hi = 2047, .wave = 3, .depth = 88, .speed = 100, .modType = 0, .decay = 6,
                .color = 118, .noiseDecay = 40, .noiseLevel = 96, .noiseType = 1, .pan = 56}},
         {kLpf, 1, 70, 90}},
        {"Techno Dub",
         {Sound{.pitch = 100, .sub = 40, .hi = 400, .depth = 88, .speed = 90, .balance = 40, .decay = 86,
                .boost = 92},
          Sound{.pitch = 96, .wave = 1, .decay = 30, .color = 70, .noiseDecay = 60, .noiseLevel = 90,
                .noiseType = 2, .send = 1},
          Sound{.pitch = 84, .hi = 900, .wave = 0, .depth = 70, .speed = 60, .decay = 50, .pan = 90, .send = 1},
          Sound{.pitch = 90, .hi = 1800, .wave = 2, .depth = 84, .speed = 90, .modType = 2, .decay = 20,
                .color = 96, .noiseDecay = 48, .noiseLevel = 84, .noiseType = 2, .pan = 36, .send = 1}},
         {kBpmDelay, 1, 90, 80}},
        {"Techno Hard",
         {Sound{.pitch = 114, .hi = 430, .wave = 2, .depth = 100, .speed = 92, .decay = 82, .punch = 100,
                .boost = 110, .level = 112, .send = 1},
          Sound{.pitch = 104, .wave = 2, .decay = 24, .color = 96, .noiseDecay = 60, .noiseLevel = 122,
                .punch = kPunchOn, .noiseType = 2},
          Sound{.pitch = 100, .hi = 1300, .wave = 2, .depth = 110, .speed = 94, .decay = 44, .pan = 40},
          Sound{.pitch = 126, .hi = 2047, .wave = 3, .depth = 110, .speed = 127, .modType = 1, .decay = 14,
                .color = 127, .noiseDecay = 42, .noiseLevel = 110, .noiseType = 1, .pan = 88}},
         {kTube, 1, 90, 64}},

        // Industrial: distorted, clanging, noisy hits.
        {"Indust Hammer",
         {Sound{.pitch = 110, .hi = 500, .wave = 2, .depth = 112, .speed = 94, .decay = 76, .punch = 110,
                .boost = 112, .send = 1},
          Sound{.pitch = 96, .hi = 1400, .wave = 3, .depth = 100, .speed = 120, .modType = 1, .decay = 40,
                .color = 80, .noiseDecay = 64, .noiseLevel = 110, .punch = kPunchOn, .noiseType = 2, .send = 1},
          Sound{.pitch = 70, .hi = 1600, .wave = 2, .depth = 20, .speed = 110, .modType = 1, .decay = 66,
                .pan = 36},
          Sound{.pitch = 100, .hi = 2047, .wave = 3, .depth = 120, .speed = 112, .modType = 4, .decay = 30,
                .color = 100, .noiseDecay = 58, .noiseLevel = 110, .noiseType = 2, .pan = 92}},
         {kDistortion, 1, 80, 70}},
        {"Indust Steel",
         {Sound{.pitch = 104, .hi = 440, .wave = 1, .depth = 100, .speed = 90, .decay = 80, .punch = 90,
                .boost = 96},
          Sound{.pitch = 112, .sub = 120, .hi = 1500, .wave = 1, .balance = 110, .decay = 58, .color = 110,
                .noiseDecay = 58, .noiseLevel = 90, .noiseType = 1, .send = 1},
          Sound{.pitch = 120, .sub = 100, .hi = 1800, .wave = 2, .balance = 90, .decay = 70, .pan = 30, .send = 1},
          Sound{.pitch = 118, .hi = 2047, .wave = 2, .depth = 40, .speed = 127, .modType = 1, .decay = 54,
                .color = 124, .noiseDecay = 40, .noiseLevel = 80, .noiseType = 1, .pan = 98}},
         {kRingMod, 1, 90, 70}},
        {"Indust Grinder",
         {Sound{.pitch = 108, .hi = 460, .wave = 3, .depth = 104, .speed = 90, .decay = 74, .punch = 100,
                .boost = 100},
          Sound{.pitch = 90, .wave = 3, .depth = 110, .speed = 124, .modType = 3, .decay = 46, .color = 90,
                .noiseDecay = 62, .noiseLevel = 114, .noiseType = 2, .send = 1},
          Sound{.pitch = 80, .hi = 1400, .wave = 3, .depth = 120, .speed = 120, .modType = 4, .decay = 60,
                .pan = 40, .send = 1},
          Sound{.pitch = 110, .hi = 2047, .wave = 3, .depth = 124, .speed = 120, .modType = 4, .decay = 20,
                .color = 110, .noiseDecay = 50, .noiseLevel = 108, .noiseType = 1, .pan = 88, .send = 1}},
         {kDecimator, 1, 60, 80}},
        {"Indust Rust",
         {Sound{.pitch = 100, .hi = 420, .wave = 1, .depth = 96, .speed = 84, .decay = 86, .punch = 60,
                .boost = 104, .send = 1},
          Sound{.pitch = 84, .hi = 1000, .wave = 3, .decay = 50, .color = 60, .noiseDecay = 70, .noiseLevel = 110,
                .noiseType = 0, .send = 1},
          Sound{.pitch = 64, .hi = 1200, .wave = 3, .depth = 30, .speed = 40, .modType = 2, .decay = 74, .pan = 50},
          Sound{.pitch = 84, .hi = 1800, .wave = 3, .depth = 110, .speed = 70, .modType = 4, .decay = 40,
                .color = 84, .noiseDecay = 64, .noiseLevel = 100, .noiseType = 2, .pan = 80}},
         {kTube, 1, 110, 64}},
        {"Indust Pressure",
         {Sound{.pitch = 120, .hi = 380, .depth = 110, .speed = 80, .decay = 94, .punch = 127, .boost = 120,
                .level = 104},
          Sound{.pitch = 100, .wave = 2, .decay = 30, .color = 100, .noiseDecay = 72, .noiseLevel = 120,
                .punch = kPunchOn, .noiseType = 2, .send = 1},
          Sound{.pitch = 90, .hi = 1000, .wave = 2, .depth = 104, .speed = 82, .decay = 64, .punch = 80,
                .boost = 90, .pan = 56},
          Sound{.pitch = 96, .hi = 2047, .wave = 2, .depth = 100, .speed = 100, .modType = 4, .decay = 24,
                .color = 100, .noiseDecay = 60, .noiseLevel = 112, .noiseType = 1, .pan = 76, .send = 1}},
         {kGate, 1, 60, 80}},

        // Percussion: pitched hand drums, blocks, bells and cowbells.
        {"Perc Congas",
         {Sound{.pitch = 96, .hi = 800, .depth = 74, .speed = 90, .decay = 60, .punch = 30},
          Sound{.pitch = 108, .hi = 800, .depth = 74, .speed = 90, .decay = 56},
          Sound{.pitch = 118, .hi = 800, .depth = 76, .speed = 92, .decay = 50, .pan = 40},
          Sound{.pitch = 100, .hi = 1000, .wave = 1, .depth = 70, .speed = 96, .modType = 2, .decay = 40,
                .color = 100, .noiseDecay = 10, .noiseLevel = 60, .noiseType = 2, .pan = 88}},
         {kRoom, 1, 30, 40}},
        {"Perc Tabla",
         {Sound{.pitch = 90, .hi = 600, .depth = 40, .speed = 70, .decay = 76, .boost = 70},
          Sound{.pitch = 116, .hi = 900, .depth = 56, .speed = 76, .decay = 62, .initPhase = 40},
          Sound{.pitch = 84, .hi = 700, .depth = 30, .speed = 64, .decay = 80, .pan = 44},
          Sound{.pitch = 120, .hi = 1000, .wave = 0, .depth = 54, .speed = 80, .modType = 2, .decay = 44,
                .pan = 84}},
         {kRoom, 1, 40, 30}},
        {"Perc Woodblocks",
         {Sound{.pitch = 100, .hi = 1200, .wave = 1, .decay = 30, .color = 110, .noiseDecay = 6, .noiseLevel = 50,
                .noiseType = 2, .pan = 40},
          Sound{.pitch = 112, .hi = 1200, .wave = 1, .decay = 26, .color = 114, .noiseDecay = 6, .noiseLevel = 50,
                .noiseType = 2, .pan = 88},
          Sound{.pitch = 90, .sub = 127, .hi = 1000, .wave = 1, .balance = 60, .decay = 36, .pan = 56},
          Sound{.pitch = 124, .hi = 1300, .wave = 1, .depth = 64, .modType = 2, .decay = 20, .pan = 72}},
         {kShortDelay, 1, 30, 20}},
        {"Perc Bells",
         {Sound{.pitch = 110, .sub = 110, .hi = 1400, .wave = 0, .balance = 100, .decay = 84, .pan = 48,
                .send = 1},
          Sound{.pitch = 118, .sub = 96, .hi = 1500, .wave = 0, .depth = 70, .speed = 127, .modType = 1,
                .balance = 110, .decay = 80, .pan = 80, .send = 1},
          Sound{.pitch = 124, .sub = 120, .hi = 1600, .wave = 1, .balance = 90, .decay = 76, .pan = 36, .send = 1},
          Sound{.pitch = 112, .hi = 1700, .wave = 0, .depth = 72, .speed = 127, .modType = 1, .decay = 78,
                .pan = 92, .send = 1}},
         {kHall, 1, 60, 50}},
        {"Perc Log Drums",
         {Sound{.pitch = 92, .hi = 700, .wave = 1, .depth = 70, .speed = 84, .decay = 64, .boost = 60},
          Sound{.pitch = 104, .hi = 700, .wave = 1, .depth = 70, .speed = 84, .decay = 60},
          Sound{.pitch = 114, .hi = 700, .wave = 1, .depth = 70, .speed = 84, .decay = 58, .pan = 44},
          Sound{.pitch = 124, .hi = 700, .wave = 1, .depth = 70, .speed = 84, .modType = 0, .decay = 56,
                .pan = 84}},
         {kRoom, 1, 50, 50}},
        {"Perc Cowbells",
         {Sound{.pitch = 104, .sub = 84, .hi = 1100, .wave = 2, .balance = 100, .decay = 54, .pan = 50},
          Sound{.pitch = 112, .sub = 84, .hi = 1100, .wave = 2, .balance = 100, .decay = 50, .pan = 78},
          Sound{.pitch = 96, .sub = 90, .hi = 1100, .wave = 2, .balance = 110, .decay = 60, .pan = 40,
                .send = 1},
          Sound{.pitch = 120, .sub = 84, .hi = 1100, .wave = 2, .depth = 64, .modType = 1, .balance = 100,
                .decay = 46, .pan = 88, .send = 1}},
         {kBpf, 1, 90, 40}},

        // Noise and effects: sweeps, zaps, static and rumbles.
        {"FX Noise Sweeps",
         {Sound{.pitch = 60, .hi = 300, .decay = 0, .color = 40, .noiseDecay = 80, .noiseLevel = 110,
                .noiseType = 2},
          Sound{.pitch = 60, .decay = 0, .color = 120, .noiseDecay = 76, .noiseLevel = 110, .noiseType = 1,
                .pan = 30, .send = 1},
          Sound{.pitch = 60, .decay = 0, .color = 80, .noiseDecay = 82, .noiseLevel = 110, .noiseType = 2,
                .pan = 98, .send = 1},
          Sound{.pitch = 60, .hi = 2047, .wave = 2, .depth = 127, .speed = 60, .modType = 4, .decay = 60,
                .color = 100, .noiseDecay = 70, .noiseLevel = 100, .noiseType = 2}},
         {kPhaser, 1, 80, 110}},
        {"FX Zap Rain",
         {Sound{.pitch = 127, .hi = 2047, .wave = 0, .depth = 24, .speed = 96, .decay = 56, .pan = 40, .send = 1},
          Sound{.pitch = 120, .hi = 2047, .wave = 2, .depth = 30, .speed = 100, .decay = 50, .pan = 88, .send = 1},
          Sound{.pitch = 100, .hi = 2047, .wave = 3, .depth = 124, .speed = 104, .decay = 50, .pan = 64, .send = 1},
          Sound{.pitch = 110, .hi = 2047, .wave = 0, .depth = 20, .speed = 90, .modType = 0, .decay = 60,
                .pan = 64, .send = 1}},
         {kBpmDelay, 1, 80, 90}},
        {"FX Radio Static",
         {Sound{.pitch = 80, .hi = 500, .depth = 90, .speed = 80, .decay = 70, .color = 60, .noiseDecay = 60,
                .noiseLevel = 60, .noiseType = 2},
          Sound{.pitch = 90, .depth = 120, .speed = 126, .modType = 3, .decay = 40, .color = 100,
                .noiseDecay = 70, .noiseLevel = 110, .noiseType = 1, .send = 1},
          Sound{.pitch = 96, .hi = 1600, .wave = 2, .depth = 110, .speed = 110, .modType = 3, .decay = 62,
                .pan = 36, .send = 1},
          Sound{.pitch = 100, .hi = 2047, .wave = 1, .depth = 127, .speed = 127, .modType = 4, .decay = 40,
                .color = 90, .noiseDecay = 66, .noiseLevel = 100, .noiseType = 2, .pan = 92, .send = 1}},
         {kDecimator, 1, 90, 100}},
        {"FX Sci-Fi Lab",
         {Sound{.pitch = 90, .hi = 900, .wave = 1, .depth = 50, .speed = 86, .decay = 80, .boost = 70},
          Sound{.pitch = 110, .hi = 1800, .wave = 2, .depth = 24, .speed = 92, .decay = 60, .pan = 36, .send = 1},
          Sound{.pitch = 100, .hi = 1600, .wave = 0, .depth = 110, .speed = 60, .modType = 2, .decay = 76,
                .pan = 92, .send = 1},
          Sound{.pitch = 104, .hi = 2047, .wave = 3, .depth = 120, .speed = 80, .modType = 2, .decay = 70,
                .send = 1}},
         {kGrain, 1, 70, 60}},
        {"FX Glitch Field",
         {Sound{.pitch = 112, .hi = 600, .wave = 2, .depth = 120, .speed = 127, .modType = 3, .decay = 50,
                .punch = 60},
          // Sent to the auto-pan, whose gain reaches twice unity at the top of its sweep: the
          // level keeps a hit at velocity 127 there below full scale (the groove strikes this
          // pad softly, so its headroom alone does not hold it).
          Sound{.pitch = 104, .hi = 1800, .wave = 3, .depth = 124, .speed = 122, .modType = 3, .decay = 36,
                .color = 116, .noiseDecay = 36, .noiseLevel = 90, .punch = kPunchOn, .level = 70, .noiseType = 1,
                .send = 1},
          Sound{.pitch = 116, .hi = 2047, .wave = 2, .depth = 100, .speed = 118, .modType = 3, .decay = 30,
                .pan = 30, .send = 1},
          Sound{.pitch = 120, .hi = 2047, .wave = 2, .depth = 124, .speed = 124, .modType = 1, .decay = 24,
                .color = 120, .noiseDecay = 20, .noiseLevel = 90, .noiseType = 1, .pan = 98}},
         {kAutoPan, 1, 100, 100}},
        {"FX Thunder",
         {Sound{.pitch = 70, .hi = 300, .depth = 100, .speed = 60, .decay = 96, .color = 30, .noiseDecay = 92,
                .noiseLevel = 110, .boost = 120, .level = 108},
          Sound{.pitch = 60, .hi = 500, .decay = 20, .color = 40, .noiseDecay = 90, .noiseLevel = 116,
                .noiseType = 2, .send = 1},
          Sound{.pitch = 50, .hi = 600, .wave = 1, .depth = 30, .speed = 50, .decay = 90, .boost = 100, .pan = 40,
                .send = 1},
          Sound{.pitch = 70, .hi = 1200, .depth = 120, .speed = 40, .modType = 4, .decay = 80, .color = 40,
                .noiseDecay = 88, .noiseLevel = 100, .noiseType = 2, .pan = 88, .send = 1}},
         {kHall, 1, 100, 70}},
    };
    // The reference remains valid after the return because `all` is static.
    return all;
}

} // namespace

// The settings of Init, which is not in the kit table and so does not appear among the factory
// programs. It has the same parameters in the same order as each of them, which lets the two be
// compared entry by entry.
std::vector<Setting> ismerProgramBase() {
    return settingsOf(kInit);
}

// Gives one program for each kit, in table order and under the kit's name. Since Init is not among
// them, the first entry, at 0, is "Classic Studio", which the host numbers as program 1.
std::vector<FactoryProgram> ismerFactoryPrograms() {
    std::vector<FactoryProgram> programs;
    // The kits are read in place; what is stored for each is its name and a newly built list of
    // settings.
    for (const Kit& kit : kits())
        programs.push_back({kit.name, settingsOf(kit)});
    return programs;
}

// Scales one setting to the fraction of its range, from 0 to 1, by finding the maximum that
// belongs to its parameter number. The slot type is divided by the last position of the slot
// table, so adding slots to that table changes the fraction of every existing type. The two edits,
// volume and expression end at 127. The numbers below `kFxTypeFlat` belong to the parts, and since
// the four parts have the same parameters, the remainder finds the row they share: a pitch has
// remainder 0 in each part.
float ismerNormalised(const Setting& setting) {
    using velmar::sorvik::plugin::cadrix::effects::CadrixFxSlotTable;
    // Stays 1 for a number that none of the branches takes, so a plain switch value of 0 or 1
    // passes through unchanged. It also means that a new parameter with a larger range needs a
    // branch of its own, or its raw value comes out as the fraction.
    int maximum = 1;
    if (setting.flat == kFxTypeFlat)
        maximum = CadrixFxSlotTable::kSlotCount - 1;
    else if (setting.flat == kFxEdit1Flat || setting.flat == kFxEdit2Flat || setting.flat == kVolumeFlat ||
             setting.flat == kExpressionFlat)
        maximum = 127;
    else if (setting.flat < kFxTypeFlat)
        maximum = kIsmerVoiceDescriptions[size_t(setting.flat % kVoiceParameterCount)].maximum;
    // An edit of 40 becomes 40 / 127, about 0.315, and a volume of 127 becomes exactly 1. Nothing
    // is clamped, so a kit value above its parameter's maximum would give a result above 1; the
    // tables have to keep within the ranges. Every range is taken to start at 0, and a bipolar
    // control follows the same rule: its centre is written as 64 in the kits, not as 0.
    return setting.value / float(maximum);
}

} // namespace ismer_resources
