/*
 * Builds the cutoff and resonance tables and does the fixed-point arithmetic of a two-integrator
 * resonant filter. A caller looks up one value in each table and passes both to start, then for
 * each sample runs filter on its channels and calls advance once. start sets the coefficient ramps
 * that filter reads, while the integrator states stay with the caller, so channels can share one
 * set of coefficients.
 */
#include "effects32/Q53710FxObelinCore.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmar::VstXEffect {

namespace {

constexpr int32_t kMax24 = 16777215;
inline int32_t clamp24(int64_t x) noexcept {
    return static_cast<int32_t>(x < -kMax24 ? -kMax24 : (x > kMax24 ? kMax24 : x));
}

// The rule rounded, plus a linear correction between the anchor entries so
// that each anchor holds exactly (the rule lies within 200 of every anchor).
std::array<int32_t, 151> makeCutoffTable() {
    const auto rule = [](int32_t n) {
        const double f120 = 6.94005 * std::pow(2.0, 10.0);
        const double f = n <= 120 ? 6.94005 * std::pow(2.0, n / 12.0) : f120 * std::pow(2.0, (n - 120) / 48.0);
        return std::llround(2147483648.0 * std::sin(2.0 * std::numbers::pi * f / 44100.0));
    };
    const std::pair<int32_t, int64_t> anchors[] = {{0, 2123409}, {23, 8016909}, {120, 1821430768}, {150, 2147391259}};
    std::array<int32_t, 151> t{};
    for (size_t k = 0; k + 1 < std::size(anchors); ++k) {
        const auto [n0, v0] = anchors[k];
        const auto [n1, v1] = anchors[k + 1];
        // The correction runs in a straight line from e0 to e1, so entries 23 and 120, written by
        // two segments each, get the same value both times.
        const double e0 = static_cast<double>(v0 - rule(n0));
        const double e1 = static_cast<double>(v1 - rule(n1));
        for (int32_t n = n0; n <= n1; ++n)
            t[static_cast<size_t>(n)] =
                static_cast<int32_t>(rule(n) + std::llround(e0 + (e1 - e0) * (n - n0) / static_cast<double>(n1 - n0)));
    }
    return t;
}

} // namespace

const std::array<int32_t, 151> Q53710FxObelinCore::cutoffTable_ = makeCutoffTable();

const std::array<int32_t, 128> Q53710FxObelinCore::resonanceTable_ = [] {
    std::array<int32_t, 128> t{};
    for (int32_t i = 0; i < 128; ++i) {
        const double u = 1.0 - i / 127.0;
        t[static_cast<size_t>(i)] = static_cast<int32_t>(std::floor(2147314568.11 * (1.0 - u * u)));
    }
    return t;
}();

int32_t Q53710FxObelinCore::inputGain(int32_t r) noexcept {
    const int64_t limited = std::min<int64_t>((int64_t{1} << 30) - 64 - 64 * static_cast<int64_t>(r >> 7), (1 << 24) - 1);
    return static_cast<int32_t>(((limited >> 1) + (1 << 23)) >> 9);
}

void Q53710FxObelinCore::start(int32_t a, int32_t r) noexcept {
    // Up to this cutoff value d stays 0 and the resonance is whole; above it k falls below 2^24
    // and takes resonance away, leaving about 0.80 of it at table entry 150.
    const uint64_t d = static_cast<uint64_t>(std::max<int64_t>(static_cast<int64_t>(a) - 1367566549, 0));
    const int64_t k = (int64_t{1} << 24) - ((3 * static_cast<int64_t>((d * d) >> 38)) >> 1);
    const int64_t resonance = (k * (r >> 7)) >> 24;
    const int32_t g = static_cast<int32_t>((((int64_t{1} << 24) - resonance) * ((int64_t{1} << 24) - (a >> 8))) >> 24);
    const int32_t f = static_cast<int32_t>((((resonance >> 1) + (int64_t{1} << 23)) * (a >> 7)) >> 24);
    // The shift by 6 rounds each step down, so 64 advances can end up to 63 below the target;
    // starting from the old target drops that remainder. A call after fewer advances jumps to the
    // old target at once.
    damping.current = damping.target;
    damping.step = (g - damping.target) >> 6;
    damping.target = g;
    frequency.current = frequency.target;
    frequency.step = (f - frequency.target) >> 6;
    frequency.target = f;
}

int32_t Q53710FxObelinCore::filter(Channel& ch, int32_t x, int32_t gain, int32_t mode) const noexcept {
    // A small leak toward zero keeps the states from holding a residue forever.
    const auto leak = [](int32_t v) {
        // For v = 5, t is -5 and the result is 5 - 1 = 4; for v = -5, t is 4 and the result is -4.
        const int32_t t = -v + (v >> 22);
        return -t + (t >> 22);
    };
    ch.band = leak(ch.band);
    ch.low = leak(ch.low);
    const int64_t u = (static_cast<int64_t>(gain) * x) >> 6;
    // The order matters: hp uses the states left by the previous sample, bp the new hp, and lp the
    // new bp.
    const int32_t hp =
        clamp24(u - ch.low - ((static_cast<int64_t>(ch.band) * damping.current) >> 23));
    const int32_t bp = clamp24(((static_cast<int64_t>(frequency.current) * hp) >> 23) + ch.band);
    ch.band = bp;
    const int32_t lp = clamp24(((static_cast<int64_t>(frequency.current) * bp) >> 23) + ch.low);
    ch.low = lp;
    const int32_t y = mode == 1 ? hp : (mode == 2 ? bp : lp);
    return y < -16776704 ? -32767 : y >> 9;
}

} // namespace velmar::VstXEffect
