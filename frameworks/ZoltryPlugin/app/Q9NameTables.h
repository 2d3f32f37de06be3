#pragma once

// The host's name tables of the multisounds and drum sounds: one 25-byte record per entry,
// the record of (slot, number) at the slot's first index plus the number. Drum-sound number
// 0 of a slot ("No Assign") names the empty key. The records are made with the sample data
// (tools/zoltry_data) and compiled in.

#include <cstdint>

namespace velmar::q9app {

#pragma pack(push, 1)
struct Q9NameRecord {
    char name[13];       // multisound: 10 characters, space-padded, then NULs; drum: 12 + NUL
    uint8_t category[2]; // category word, low byte first
    uint8_t reserved[10];
    int Category() const noexcept { return category[0] | category[1] << 8; }
};
#pragma pack(pop)
static_assert(sizeof(Q9NameRecord) == 25);

inline constexpr int kMultiSoundNames = 527;
inline constexpr int kDrumSoundNames = 1147;
inline constexpr int kMultiSoundOffset[42] = {0,   100, 190, 198, 0,   215, 235, 236, 250, 262, 289, 298, 314, 321,
                                              333, 348, 0,   372, 0,   0,   0,   0,   0,   0,   0,   0,   390, 391,
                                              0,   403, 413, 422, 438, 452, 469, 493, 519, 0,   0,   0,   0,   0};
inline constexpr int kDrumSampleOffset[42] = {0,   45,  0,   0,    87,   0,    0,    0,   0,   116, 0,   129, 0,   0,
                                              138, 153, 174, 188,  0,    0,    0,    198, 0,   0,   0,   0,   610, 630,
                                              688, 702, 753, 794,  846,  946,  1046, 1083, 1098, 0,   0,   0,   0,   0};

extern const Q9NameRecord m_amMultiSound[kMultiSoundNames];
extern const Q9NameRecord m_amDrumSound[kDrumSoundNames];

} // namespace velmar::q9app
