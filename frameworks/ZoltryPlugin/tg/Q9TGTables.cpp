/*
 * Computes the tone generator's tables on the first Get() and hands out the same read-only object
 * from then on. build() begins with all entries zero and writes each table by a formula, from
 * fixed values, or through fillLog() from a few rows. The kernels come last: three of the five
 * rows of each are derived from the two stored ones, and the float copy is taken from the finished
 * integers.
 */
#include "Q9TGTables.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace velmar::q9app {

namespace {

// Fills t[first..last] through the given (index, value) rows, geometric between rows.
template <typename T>
void fillLog(T* t, std::initializer_list<std::pair<int, double>> rows) {
    // Rows must rise in index and hold no zero value, since each step divides by the index gap and
    // by v0. Velocity index 37 lies halfway between rows (10, 60) and (64, 315), so it gets 60 *
    // sqrt(5.25), rounded to 137. An inner row is written by both segments it joins, with the same
    // value.
    const auto* r = rows.begin();
    for (size_t k = 0; k + 1 < rows.size(); ++k) {
        const auto [i0, v0] = r[k];
        const auto [i1, v1] = r[k + 1];
        for (int i = i0; i <= i1; ++i) {
            const double x = double(i - i0) / double(i1 - i0);
            t[i] = T(std::lround(v0 * std::pow(v1 / v0, x)));
        }
    }
}

// Rows 0 and 1 (taps 0..6) of the sixteen interpolation kernels.
constexpr int16_t kKernelRows[16][2][7] = {
    {{639, -3269, 14277, 24521, -4153, 731, 19}, {338, -1336, 4410, 31079, -2001, 159, 114}},
    {{279, -3029, 14983, 23139, -2668, 39, 21}, {218, -1977, 6595, 28189, 380, -736, 95}},
    {{-200, -2094, 15126, 21256, -689, -643, 8}, {-18, -2037, 8405, 24928, 2816, -1347, 17}},
    {{-573, -1004, 14886, 19494, 1038, -1063, -13}, {-240, -1707, 9534, 22168, 4642, -1558, -73}},
    {{-538, -25, 14191, 17960, 2094, -900, -18}, {-251, -999, 9704, 20118, 5438, -1159, -86}},
    {{-388, 892, 13401, 16508, 2950, -582, -17}, {-196, -222, 9639, 18269, 5962, -615, -73}},
    {{-186, 1789, 12569, 15069, 3737, -200, -12}, {-110, 583, 9487, 16472, 6389, -11, -45}},
    {{-15, 2462, 11923, 13979, 4311, 111, -6}, {-33, 1203, 9344, 15122, 6682, 466, -19}},
    {{108, 2911, 11483, 13248, 4687, 329, -2}, {23, 1623, 9237, 14222, 6866, 794, 0}},
    {{227, 3312, 11080, 12590, 5016, 536, 3}, {80, 2005, 9128, 13414, 7018, 1099, 21}},
    {{306, 3574, 10816, 12160, 5229, 673, 6}, {117, 2255, 9054, 12888, 7115, 1300, 35}},
    {{347, 3687, 10695, 11970, 5316, 741, 8}, {138, 2368, 9014, 12659, 7149, 1394, 43}},
    {{394, 3802, 10567, 11774, 5402, 815, 11}, {163, 2485, 8967, 12424, 7179, 1494, 53}},
    {{447, 3917, 10432, 11571, 5485, 896, 15}, {192, 2607, 8914, 12183, 7202, 1602, 66}},
    {{507, 4034, 10290, 11362, 5565, 985, 20}, {226, 2734, 8853, 11935, 7221, 1716, 82}},
    {{575, 4151, 10139, 11144, 5641, 1083, 27}, {267, 2865, 8784, 11680, 7232, 1838, 101}},
};

Q9TGTables build() {
    Q9TGTables t{};
    t.egAttack[0] = 65535;
    fillLog(t.egAttack, {{1, 57733}, {16, 24356}, {31, 4297}, {32, 2978}, {64, 1966}, {128, 985}, {192, 407}, {255, 7}});
    t.egDecay[0] = 65535;
    fillLog(t.egDecay, {{1, 58537}, {16, 27653}, {31, 15191}, {32, 14480}, {64, 10052}, {128, 5239}, {192, 2233}, {255, 40}});
    for (int i = 0; i < 100; ++i) {
        // The product is formed in int before the division: i = 99 gives 160579584 / 10000, cut to
        // 16057.
        t.mgSpeed[i] = uint16_t(16384 * i * i / 10000);
        t.vdaMgInt[i] = uint16_t(std::floor(8.191 * std::pow(double(i), 1.5)));
    }
    t.mgDelay[0] = 65535;
    fillLog(t.mgDelay, {{1, 5811}, {2, 4978}, {3, 4485}, {10, 2997}, {50, 951}, {99, 63}});
    const uint16_t pitchLow[10] = {0, 19, 32, 48, 64, 87, 124, 184, 272, 400};
    for (int i = 0; i < 10; ++i)
        t.pitchMgInt[i] = pitchLow[i];
    // Two straight lines meet at index 80: about 68 per step up to 5461, then about 144 per step
    // up to 8191 at 99.
    for (int i = 10; i <= 80; ++i)
        t.pitchMgInt[i] = uint16_t(std::lround(682.0 + (5461.0 - 682.0) * (i - 10) / 70.0));
    for (int i = 81; i < 100; ++i)
        t.pitchMgInt[i] = uint16_t(std::lround(5461.0 + (8191.0 - 5461.0) * (i - 80) / 19.0));
    for (int i = 0; i <= 10; ++i)
        t.velocity[i] = 60;
    fillLog(t.velocity, {{10, 60}, {64, 315}, {127, 2052}, {200, 7843}, {254, 16003}, {255, 16383}});
    // The first entries equal their index because a geometric fill cannot start from 0; fillLog()
    // takes over at 5.
    for (int i = 0; i <= 5; ++i)
        t.delayStart[i] = uint16_t(i);
    fillLog(t.delayStart, {{5, 5}, {10, 25}, {20, 123}, {40, 607}, {60, 1544}, {80, 2992}, {99, 4885}});
    const double pi = std::acos(-1.0);
    // Entry 1024 closes the cycle with the same 0 as entry 0; the peaks are 127 at 256 and -127 at
    // 768.
    for (int i = 0; i < 1025; ++i)
        t.mgSine[i] = int8_t(std::lround(127.0 * std::sin(2.0 * pi * i / 1024.0)));
    for (int v = -99; v <= 99; ++v)
        t.convert[v + 99] = float(v) / 99.0f;
    // The ends come to -128 and 127, so they fit int8_t without a clamp.
    for (int v = -100; v <= 99; ++v)
        t.c99to128[v + 100] = int8_t(std::lround(1.28 * v));
    for (int v = -50; v <= 50; ++v)
        t.c50to128[v + 50] = int8_t(std::clamp<long>(std::lround(2.55 * v), -128, 127));
    for (int k = 0; k < 16; ++k) {
        const int16_t* r0 = kKernelRows[k][0];
        const int16_t* r1 = kKernelRows[k][1];
        // Rows 2 and 3 are rows 1 and 0 mirrored, and row 4 is row 0 moved one tap later. Tap 7 of
        // rows 0..3 keeps the zero from the initialisation.
        for (int tap = 0; tap < 7; ++tap) {
            t.fir[k][0][tap] = r0[tap];
            t.fir[k][1][tap] = r1[tap];
            t.fir[k][2][tap] = r1[6 - tap];
            t.fir[k][3][tap] = r0[6 - tap];
            t.fir[k][4][tap + 1] = r0[tap];
        }
        t.fir[k][4][0] = 0;
    }
    for (int k = 0; k < 16; ++k)
        for (int row = 0; row < 5; ++row)
            for (int tap = 0; tap < 8; ++tap)
                t.firFloat[k][row][tap] = float(t.fir[k][row][tap]);
    return t;
}

} // namespace

const Q9TGTables& Q9TGTables::Get() noexcept {
    // A function-local static is initialised once even when several threads arrive together.
    static const Q9TGTables tables = build();
    return tables;
}

} // namespace velmar::q9app
