#pragma once

// The workstation's authored factory sounds: programs of every kind, drum kits and
// combinations (layers, splits, velocity switches, drum parts, eight-part ensembles),
// each named, with its category and character words. The preset generator places them
// at the start of slot 0 (card form), of slot 21 (full form) and in the best bank.

#include <array>
#include <cstdint>
#include <vector>

#include "ZoltrySounds.h"

namespace zoltry_data {

// Category bits of programs, kits and combinations (the browser filters by them); they
// follow the kinds of the multisound name table.
enum Category : uint16_t {
    kKeys = 1 << 0,
    kOrgan = 1 << 1,
    kStrings = 1 << 2,
    kChoir = 1 << 3,
    kPad = 1 << 4,
    kMallet = 1 << 5,
    kPlucked = 1 << 6,
    kBass = 1 << 7,
    kBrass = 1 << 8,
    kWind = 1 << 9,
    kLead = 1 << 10,
    kDrums = 1 << 11,
    kEffect = 1 << 12,
};

// Character bits.
enum Character : uint16_t {
    kBright = 1 << 0,
    kDark = 1 << 1,
    kSoft = 1 << 2,
    kHard = 1 << 3,
    kWide = 1 << 4,
    kMoving = 1 << 5,
    kClean = 1 << 6,
    kDirty = 1 << 7,
    kAcoustic = 1 << 8,
    kElectric = 1 << 9,
    kSynthetic = 1 << 10,
    kAmbient = 1 << 11,
    kPercussive = 1 << 12,
    kSustained = 1 << 13,
    kLayered = 1 << 14,
    kRhythmic = 1 << 15,
};

// The eight authored kit styles; later kits of a slot repeat them with other sounds.
inline constexpr int kKitStyles = 8;
// Kit `variation` of a slot in one style: the General MIDI map over the slot's drum sounds.
velmar::q9app::DRUMKIT makeKit(const Sounds& sounds, int slot, int style, int variation);

struct AuthoredSounds {
    // Full records. A drum program names its kit (0..7) in byte 16; the kits past the
    // card slot's four are played only by the full-format bank's programs, which follow
    // the others (`cardPrograms` is how many the card slot holds).
    std::vector<velmar::q9app::PROG> programs;
    int cardPrograms = 0;
    // The oscillator levels of each program in card form, where the loader switches the
    // resonance off: the full records of resonant programs play louder to make up for
    // the resonant filter's lower level.
    std::vector<std::array<uint8_t, 2>> cardLevels;
    // Combinations whose parts name authored programs by number (byte 1) and hold them.
    std::vector<velmar::q9app::COMBI> combinations;
};

AuthoredSounds authoredSounds(const Sounds& sounds);

// The start of every factory program, authored or generated: the initial program with a
// bend range, the wheel bringing in vibrato, and no effect.
velmar::q9app::PROG basicProgram(const std::string& name);

} // namespace zoltry_data
