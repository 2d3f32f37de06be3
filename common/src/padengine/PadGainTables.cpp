/*
 * Maps control values of 0 to 127 to integer gains, with 32767 as unity. The four accessors clamp
 * their index and read a table computed on the first call and then kept, so that first call also
 * pays for the floating-point work. C++ guards the set-up of such local statics, so concurrent
 * first calls are harmless.
 */
#include "padengine/PadGainTables.h"

#include <algorithm>
#include <cmath>

namespace velmar::sorvik::plugin::corvo {

namespace {

using Table = std::array<int32_t, 128>;

// Clamping comes before the cast to size_t, where a negative index would turn into a huge one.
int clampIndex(int index) {
    return std::clamp(index, 0, 127);
}

// A square law cut to whole numbers: 64 gives 8321, about a quarter of full gain, and 127 exactly
// 32767.
const Table& levelTable() {
    static const Table table = [] {
        Table t{};
        for (int i = 0; i < 128; ++i)
            t[size_t(i)] = int32_t(32767.0 * (double(i) / 127.0) * (double(i) / 127.0));
        return t;
    }();
    return table;
}

// A linear rise from 0 at pan 1 to 16384 at 64, mirrored above the centre so that the
// left gain (32767 minus the right) of pan p equals the right gain of pan 128 - p.
const Table& panTable() {
    static const Table table = [] {
        Table t{};
        for (int p = 2; p < 64; ++p)
            t[size_t(p)] = int32_t(std::floor(double(p - 1) * 16384.0 / 63.0 - 0.5));
        t[64] = 16384;
        // Reads the lower half, so that must be filled first: pan 65 is 32767 - 16123 = 16644, and
        // pan 127 takes t[1] = 0 and reaches 32767.
        for (int p = 65; p < 128; ++p)
            t[size_t(p)] = 32767 - t[size_t(128 - p)];
        return t;
    }();
    return table;
}

const Table& velocityTable() {
    static const Table table = [] {
        Table t{};
        // Each step is 0.2 dB, so velocity 1 still gives 1800. Velocity 0 is skipped and stays
        // silent; 127 works out at 32768 and is capped.
        for (int v = 1; v < 128; ++v)
            t[size_t(v)] =
                std::min<int32_t>(32767, int32_t(32768.0 * std::pow(10.0, -double(127 - v) / 100.0)));
        return t;
    }();
    return table;
}

// Anchors in level and gain; between them the gain moves evenly in decibels.
const Table& masterTable() {
    static const Table table = [] {
        struct Anchor {
            int level;
            int32_t gain;
        };
        const Anchor anchors[] = {{1, 8},      {14, 327},    {24, 1036},  {35, 3276},
                                  {57, 10361}, {101, 32767}, {127, 65378}};
        Table t{};
        for (size_t a = 0; a + 1 < std::size(anchors); ++a) {
            const Anchor lo = anchors[a], hi = anchors[a + 1];
            const double dbLo = 20.0 * std::log10(lo.gain / 32767.0);
            const double dbHi = 20.0 * std::log10(hi.gain / 32767.0);
            // Both ends are included, so neighbouring segments write their shared anchor twice,
            // with the same gain. Level 19, midway between 14 and 24, gets 582. Level 0 lies below
            // the first anchor and stays 0.
            for (int l = lo.level; l <= hi.level; ++l) {
                const double db = dbLo + (dbHi - dbLo) * double(l - lo.level) / double(hi.level - lo.level);
                t[size_t(l)] = int32_t(std::lround(32767.0 * std::pow(10.0, db / 20.0)));
            }
        }
        return t;
    }();
    return table;
}

} // namespace

int32_t PadGainTables::level(int index) noexcept {
    return levelTable()[size_t(clampIndex(index))];
}

int32_t PadGainTables::pan(int index) noexcept {
    return panTable()[size_t(clampIndex(index))];
}

int32_t PadGainTables::velocity(int index) noexcept {
    return velocityTable()[size_t(clampIndex(index))];
}

int32_t PadGainTables::master(int index) noexcept {
    return masterTable()[size_t(clampIndex(index))];
}

// Agrees with the master curve at its anchors but not everywhere between: entry 36 is 3470 here,
// 3452 there. Entries above 101 exceed 32767 and don't fit in 16 bits. Indexing is not clamped
// here.
const std::array<int32_t, 128> PadGainTables::kOutputLevel = {
    0,     8,     10,    13,    18,    24,    32,    43,    57,    77,    103,   138,   184,   245,   327,
    367,   412,   462,   519,   582,   653,   733,   823,   923,   1036,  1149,  1274,  1413,  1568,  1739,
    1929,  2164,  2401,  2663,  2954,  3276,  3470,  3634,  3849,  4031,  4270,  4471,  4736,  4959,  5253,
    5500,  5826,  6172,  6463,  6846,  7168,  7593,  7951,  8422,  8819,  9341,  9782,  10361, 10603, 10850,
    11231, 11493, 11760, 12174, 12457, 12747, 13044, 13503, 13817, 14139, 14468, 14977, 15326, 15683, 16234,
    16612, 16999, 17395, 18006, 18426, 18855, 19294, 19972, 20437, 20913, 21648, 22153, 22669, 23197, 24012,
    24571, 25144, 26027, 26634, 27254, 27889, 28869, 29541, 30229, 30934, 32021, 32767, 33530, 34708, 35517,
    36344, 37190, 38497, 39394, 40312, 41728, 42700, 43695, 45231, 46284, 47362, 49027, 50169, 51337, 53141,
    54379, 55646, 56942, 58943, 60316, 61721, 63890, 65378};

} // namespace velmar::sorvik::plugin::corvo
