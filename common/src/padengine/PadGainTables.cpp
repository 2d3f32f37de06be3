#include "padengine/PadGainTables.h"

#include <algorithm>
#include <cmath>

namespace velmar::sorvik::plugin::corvo {

namespace {

using Table = std::array<int32_t, 128>;

int clampIndex(int index) {
    return std::clamp(index, 0, 127);
}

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
        for (int p = 65; p < 128; ++p)
            t[size_t(p)] = 32767 - t[size_t(128 - p)];
        return t;
    }();
    return table;
}

const Table& velocityTable() {
    static const Table table = [] {
        Table t{};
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

} // namespace velmar::sorvik::plugin::corvo
