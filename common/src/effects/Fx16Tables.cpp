/*
 * Supplies the LFO rate curve and the two tempo helpers defined outside the header: one names a
 * musical division, the other turns a tempo and a division into a 32-bit phase step. Both pin the
 * division index in the same way, so a name and an increment asked for with the same index belong
 * together.
 */
#include "effects/Fx16Tables.h"

namespace velmar::sorvik::plugin::cadrix::effects {

// Geometric interpolation between the rows 1, 16, 30, 32, 48, 64, 72, 80, 88,
// 96, 112, 120 and 127, which give the rates the controls are known by.
const std::array<uint32_t, Fx16Tables::kValueCount> Fx16Tables::kLfoRate = {
    0,        1,        2,        3,        5,        8,        14,       24,       41,       70,
    119,      203,      345,      587,      998,      1698,     2888,     3383,     3962,     4641,
    5436,     6367,     7457,     8734,     10230,    11983,    14035,    16439,    19255,    22553,
    26416,    30527,    35278,    38813,    42701,    46979,    51686,    56865,    62562,    68830,
    75726,    83313,    91660,    100844,   110947,   122063,   134292,   147747,   162550,   174149,
    186576,   199890,   214153,   229435,   245806,   263347,   282138,   302271,   323840,   346949,
    371706,   398230,   426647,   457091,   489708,   521149,   554609,   590217,   628111,   668439,
    711355,   757027,   805631,   867532,   934189,   1005968,  1083262,  1166495,  1256123,  1352638,
    1456568,  1559813,  1670376,  1788776,  1915569,  2051349,  2196754,  2352465,  2519213,  2646048,
    2779270,  2919198,  3066172,  3220545,  3382691,  3553000,  3731884,  4053245,  4402279,  4781369,
    5193103,  5640293,  6125991,  6653514,  7226463,  7848750,  8524623,  9258698,  10055985, 10921928,
    11862440, 12883941, 13993406, 14908580, 15883608, 16922402, 18029134, 19208247, 20464474, 21802859,
    23228775, 24481835, 25802490, 27194387, 28661369, 30207486, 31837007, 33554432,
};

const char* Fx16Tables::divisionName(int32_t division) noexcept {
    return kDivisionName[division < 0 ? 0 : (division >= kDivisionCount ? kDivisionCount - 1 : division)];
}

uint32_t Fx16Tables::tempoSyncIncrement(float bpm, int32_t division) noexcept {
    const int32_t d = division < 0 ? 0 : (division >= kDivisionCount ? kDivisionCount - 1 : division);
    // At 120 BPM and division 8 (1/4) this is 120 * 2^32 / 2646000 = 194783.1, cut to 194783; a
    // phase stepping by that wraps after about 22050 samples, half a second at 44.1 kHz.
    const float increment = bpm * 4294967296.0f / static_cast<float>(kTempoDivision[d]);
    // The negated test also catches NaN, which increment <= 0.0f would let through to the cast.
    if (!(increment > 0.0f))
        return 0;
    // 2^32 no longer fits in uint32_t, and converting an out-of-range float is undefined, so it
    // and infinity stop here.
    if (increment >= 4294967296.0f)
        return 0xffffffffu;
    return static_cast<uint32_t>(increment);
}

} // namespace velmar::sorvik::plugin::cadrix::effects
