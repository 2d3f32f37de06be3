/*
 * Computes the voice's lookup tables from formulas and a short list of attack points. Each
 * accessor builds its table on the first call and returns the same array afterwards; C++ makes
 * that initialization thread-safe.
 */
#include "IsmerTables.h"

#include <cmath>
#include <utility>

namespace velmar::sorvik::plugin::ismer {

namespace {

IsmerTable makeCutoffs() {
    IsmerTable table{};
    for (int i = 0; i < 128; ++i) {
        // The index is mapped to a note number, with 69 at 440 Hz: semitones up to 84 (note 124),
        // quarter semitones up to 122 (133.5), then half semitones to 136. The finer steps keep
        // the top cutoff below half of 44100, so 2 sin times 2^30 fits 32 bits.
        const double m = i <= 84 ? 40.0 + i : i <= 122 ? 124.0 + (i - 84) / 4.0 : 133.5 + (i - 122) / 2.0;
        const double fc = 440.0 * std::pow(2.0, (m - 69.0) / 12.0);
        table[size_t(i)] = int32_t(2.0 * std::sin(M_PI * fc / 44100.0) * 1073741824.0);
    }
    return table;
}

// top must equal 127 times exponentPerStep, so that the curve runs from 0 at index 0 to about
// 8388607 at 127. In table B, index 32 gives 2^3 - 1 = 7 before scaling, about 15300 after it.
IsmerTable makeSpeeds(double exponentPerStep, double top) {
    IsmerTable table{};
    for (int i = 0; i < 128; ++i)
        table[size_t(i)] =
            int32_t(8388607.0 * (std::pow(2.0, exponentPerStep * i) - 1.0) / (std::pow(2.0, top) - 1.0));
    return table;
}

// The rows the attack curve passes through; between two of them it falls geometrically.
constexpr std::pair<int, int32_t> kAttackRows[] = {
    {0, 16777215}, {9, 5219304}, {10, 4584240}, {20, 1252607}, {21, 1136242}, {24, 968173}, {32, 613340},
    {40, 422223},  {42, 392387}, {44, 353698},  {48, 296945},  {56, 235371},  {64, 190142}, {72, 143011},
    {80, 99571},   {88, 64498},  {96, 38024},   {104, 19271},  {112, 7359},   {120, 1360},  {126, 129},
    {127, 50}};

IsmerTable makeAttacks() {
    IsmerTable table{};
    for (size_t r = 0; r + 1 < std::size(kAttackRows); ++r) {
        const auto [from, high] = kAttackRows[r];
        const auto [to, low] = kAttackRows[r + 1];
        for (int i = from; i < to; ++i) {
            // Halfway between rows 10 and 20, at 15, the result is the geometric mean of 4584240
            // and 1252607, about 2.4 million.
            const double t = double(i - from) / double(to - from);
            table[size_t(i)] = int32_t(std::lround(high * std::pow(double(low) / high, t)));
        }
    }
    // The loop stops short of each pair's upper row, so the last row has to be written here.
    table[127] = 50;
    // Attack 43 rises as fast as Attack 9.
    table[43] = table[9];
    return table;
}

} // namespace

const IsmerTable& IsmerCutoffTable() noexcept {
    static const IsmerTable table = makeCutoffs();
    return table;
}

const IsmerTable& IsmerSpeedTableA() noexcept {
    static const IsmerTable table = makeSpeeds(19.2 / 127.0, 19.2);
    return table;
}

const IsmerTable& IsmerSpeedTableB() noexcept {
    static const IsmerTable table = makeSpeeds(3.0 / 32.0, 381.0 / 32.0);
    return table;
}

const IsmerTable& IsmerAttackTable() noexcept {
    static const IsmerTable table = makeAttacks();
    return table;
}

} // namespace velmar::sorvik::plugin::ismer
