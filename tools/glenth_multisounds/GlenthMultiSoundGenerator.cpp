#include "GlenthMultiSoundGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <numbers>

#include "plugin/MultiSoundWriter.h"

namespace velmar::sorvik::tools {

using plugin::multisound::MultiSoundInfo;
using plugin::multisound::MultiSoundWriter;
using plugin::multisound::SampleParameter;
using Zone = GlenthMultiSoundGenerator::Zone;
using MultiSound = GlenthMultiSoundGenerator::MultiSound;

namespace {

constexpr double kRate = GlenthMultiSoundGenerator::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Partials and FM sidebands stay below this at the highest key of their zone.
constexpr double kCeiling = 17000.0;

double noteHz(double note) {
    return 440.0 * std::exp2((note - 69.0) / 12.0);
}

// A fixed xorshift generator: the files are the same on every machine.
class Random {
public:
    explicit Random(uint32_t seed) : s_(seed != 0 ? seed : 1u) {}
    // Uniform in [-1, 1).
    double next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return double(s_) / 2147483648.0 - 1.0;
    }
    uint32_t bits() {
        next();
        return s_;
    }

private:
    uint32_t s_;
};

// The keys of a zone with root `root` in a run of roots `step` apart: up to half a step
// above the root, the last zone to key 127.
int topKeyOf(int root, int step, bool last) {
    return last ? 127 : std::min(127, root + step / 2);
}

// Scales the signal to the given peak, records the pitch it has and where it loops; the
// last frame of a looped zone is its loop-start frame again.
Zone finish(const std::vector<double>& signal, int loopFrame, int topKey, double hz, double peak = 0.8) {
    double top = 0.0;
    for (double v : signal)
        top = std::max(top, std::abs(v));
    Zone zone;
    zone.frames.reserve(signal.size());
    for (double v : signal)
        zone.frames.push_back(int16_t(std::lround(top > 0.0 ? v / top * peak * 32767.0 : 0.0)));
    if (loopFrame >= 0 && size_t(loopFrame) + 1 < zone.frames.size()) {
        zone.loopFrame = loopFrame;
        zone.frames.back() = zone.frames[size_t(loopFrame)];
    }
    const double pitch = 69.0 + 12.0 * std::log2(hz / 440.0);
    int key = int(std::floor(pitch));
    int fine = int(std::lround((pitch - key) * 256.0));
    if (fine >= 256)
        key += 1, fine -= 256;
    zone.parameter.topKey = uint8_t(topKey);
    zone.parameter.rootKey = uint8_t(std::clamp(key, 0, 127));
    zone.parameter.rootFine = uint8_t(fine);
    zone.parameter.level = 0xFFFF;
    return zone;
}

// Weight of the attack at frame n: 1 at the start, falling with time constant tau
// (seconds) and reaching exactly 0 at the end of the attack (frame a).
double attackWeight(int n, int a, double tau) {
    if (n >= a || a <= 0)
        return 0.0;
    const double end = std::exp(-double(a) / (tau * kRate));
    return (std::exp(-double(n) / (tau * kRate)) - end) / (1.0 - end);
}

// One harmonic of a spectral tone: level in the attack, level held in the loop, and the
// time constant (seconds) of the change.
struct Harmonic {
    double attack = 0.0;
    double held = 0.0;
    double tau = 0.1;
};

struct Spectral {
    int harmonics = 40;
    // Partial k lies at k / divisor times the fundamental, at frequency hz.
    int divisor = 1;
    std::function<Harmonic(int k, double hz)> shape;
    int loop = 4410;   // the loop's frequency grid is 44100 / loop Hz
    int attack = 8820; // frames before the loop
    int voices = 1;    // copies of every harmonic, detuned across +-detune cents
    double detune = 0.0;
    double onset = 0.002;  // seconds of fade-in
    double click = 0.0;    // noise at the start
    double clickTau = 0.005;
    double breath = 0.0;   // looped noise
    double breathColour = 0.6;
    int first = 24, last = 108, step = 12;
};

std::vector<Zone> spectralZones(const Spectral& t, uint32_t seed) {
    std::vector<Zone> zones;
    Random random(seed);
    const int L = t.loop;
    const double grid = kRate / L;
    std::vector<double> table(static_cast<size_t>(L));
    for (int i = 0; i < L; ++i)
        table[size_t(i)] = std::sin(kTwoPi * i / L);
    for (int root = t.first; root <= t.last; root += t.step) {
        const bool last = root + t.step > t.last;
        const int top = topKeyOf(root, t.step, last);
        const double reach = std::exp2((std::min(top, 120) - root) / 12.0);
        const long m0 = std::max(1L, std::lround(noteHz(root) / grid));
        const double f0 = double(m0) * grid;
        const int total = t.attack + L + 1;
        std::vector<double> signal(static_cast<size_t>(total), 0.0);
        for (int k = 1; k <= t.harmonics; ++k) {
            const Harmonic h = t.shape(k, k * f0 / t.divisor);
            if (h.attack == 0.0 && h.held == 0.0)
                continue;
            for (int v = 0; v < t.voices; ++v) {
                const double cents = t.voices > 1 ? t.detune * (2.0 * v / (t.voices - 1) - 1.0) : 0.0;
                const long m = std::lround(double(k) * double(m0) / t.divisor * std::exp2(cents / 1200.0));
                if (m < 1 || double(m) * grid * reach > kCeiling)
                    continue;
                const long offset = long(random.bits() % uint32_t(L));
                for (int n = 0; n < total; ++n) {
                    const double level = h.held + (h.attack - h.held) * attackWeight(n, t.attack, h.tau);
                    signal[size_t(n)] += level * table[size_t((m * long(n) + offset) % L)];
                }
            }
        }
        if (t.breath > 0.0) {
            std::vector<double> noise(static_cast<size_t>(L));
            double state = 0.0;
            for (int pass = 0; pass < 2; ++pass)
                for (double& x : noise)
                    x = state = t.breathColour * state + (1.0 - t.breathColour) * random.next();
            for (int n = 0; n < total; ++n)
                signal[size_t(n)] += t.breath * noise[size_t(n % L)];
        }
        if (t.click > 0.0) {
            double state = 0.0;
            for (int n = 0; n < t.attack; ++n) {
                state = 0.5 * state + 0.5 * random.next();
                signal[size_t(n)] += t.click * state * std::exp(-n / (t.clickTau * kRate));
            }
        }
        const int onset = int(t.onset * kRate);
        for (int n = 0; n < onset && n < total; ++n)
            signal[size_t(n)] *= double(n) / onset;
        zones.push_back(finish(signal, t.attack, top, f0));
    }
    return zones;
}

// Two-operator FM pairs summed: carrier and modulator ratios to the fundamental, the
// index falling from `index` to `heldIndex`, the level from 1 to `held`.
struct FmPair {
    double carrier = 1.0;
    double modulator = 1.0;
    double index = 2.0;
    double heldIndex = 0.5;
    double indexTau = 0.2;
    double level = 1.0;
    double held = 0.5;
    double levelTau = 0.4;
};

struct Fm {
    std::vector<FmPair> pairs;
    int loop = 4410;
    int attack = 11025;
    double onset = 0.001;
    int first = 24, last = 108, step = 12;
};

std::vector<Zone> fmZones(const Fm& t) {
    std::vector<Zone> zones;
    const int L = t.loop;
    const double grid = kRate / L;
    for (int root = t.first; root <= t.last; root += t.step) {
        const bool last = root + t.step > t.last;
        const int top = topKeyOf(root, t.step, last);
        const double reach = std::exp2((std::min(top, 120) - root) / 12.0);
        const long m0 = std::max(1L, std::lround(noteHz(root) / grid));
        const double f0 = double(m0) * grid;
        const int total = t.attack + L + 1;
        std::vector<double> signal(static_cast<size_t>(total), 0.0);
        for (const FmPair& p : t.pairs) {
            const long c = std::max(1L, std::lround(p.carrier * double(m0)));
            const long m = std::max(1L, std::lround(p.modulator * double(m0)));
            if (double(c) * grid * reach > kCeiling)
                continue;
            // Sidebands c + j m stay under the ceiling for j up to index + 1.
            const double room = (kCeiling / reach - double(c) * grid) / (double(m) * grid) - 1.0;
            const double limit = std::max(0.0, room);
            for (int n = 0; n < total; ++n) {
                const double w = attackWeight(n, t.attack, p.indexTau);
                const double index = std::min(limit, p.heldIndex + (p.index - p.heldIndex) * w);
                const double level = p.held + (p.level - p.held) * attackWeight(n, t.attack, p.levelTau);
                const double pm = kTwoPi * double((m * long(n)) % L) / L;
                const double pc = kTwoPi * double((c * long(n)) % L) / L;
                signal[size_t(n)] += level * std::sin(pc + index * std::sin(pm));
            }
        }
        const int onset = int(t.onset * kRate);
        for (int n = 0; n < onset && n < total; ++n)
            signal[size_t(n)] *= double(n) / onset;
        zones.push_back(finish(signal, t.attack, top, f0));
    }
    return zones;
}

// A plucked string: a delay line of N samples with a two-point average (period N + 1/2),
// excited by a shaped noise burst; after it has rung `seconds` (shorter up the keyboard)
// it loops over two periods, 2N + 1 samples.
struct Pluck {
    double loss = 0.998;     // per pass through the average
    double brightness = 0.5; // excitation low-pass, 0 dark .. 1 bright
    double pick = 0.15;      // pick position along the string (comb in the excitation)
    double buzz = 0.0;       // bridge buzz: flattens what rises above this level
    double seconds = 0.6;
    int first = 36, last = 96, step = 12;
};

// How far above the buzz level a buzzing string's excitation peaks.
constexpr double kBuzzHeadroom = 1.5;

std::vector<Zone> pluckZones(const Pluck& t, uint32_t seed) {
    std::vector<Zone> zones;
    Random random(seed);
    for (int root = t.first; root <= t.last; root += t.step) {
        const bool last = root + t.step > t.last;
        const int top = topKeyOf(root, t.step, last);
        const int N = std::max(4, int(std::lround(kRate / noteHz(root) - 0.5)));
        const double hz = kRate / (double(N) + 0.5);
        const double seconds = std::clamp(t.seconds * std::exp2(-(root - 48) / 24.0), 0.15, t.seconds * 1.5);
        const int ring = std::max(4 * N, int(seconds * kRate));
        const int loop = 2 * N + 1;
        const int total = ring + loop + 1;
        std::vector<double> y(static_cast<size_t>(total), 0.0);
        // Excitation: low-passed noise with a comb at the pick position.
        std::vector<double> burst(static_cast<size_t>(N), 0.0);
        double state = 0.0;
        for (double& x : burst)
            x = state = (1.0 - t.brightness) * state + t.brightness * random.next();
        const int pick = std::max(1, int(t.pick * N));
        for (int i = 0; i < N; ++i)
            y[size_t(i)] = burst[size_t(i)] - (i >= pick ? burst[size_t(i - pick)] : 0.0);
        // With a buzz, the excitation starts a little above the buzz level: far above it, the
        // bridge would flatten the excess away within a few milliseconds, a burst before the
        // note.
        if (t.buzz > 0.0) {
            double top = 0.0;
            for (int i = 0; i < N; ++i)
                top = std::max(top, std::abs(y[size_t(i)]));
            if (top > 0.0)
                for (int i = 0; i < N; ++i)
                    y[size_t(i)] *= kBuzzHeadroom * t.buzz / top;
        }
        for (int n = N; n < total; ++n) {
            const double a = y[size_t(n - N)];
            const double b = n - N - 1 >= 0 ? y[size_t(n - N - 1)] : 0.0;
            double v = 0.5 * (a + b) * t.loss;
            // The bridge flattens what rises above the buzz level, which brightens the tone.
            if (t.buzz > 0.0 && std::abs(v) > t.buzz)
                v = std::copysign(t.buzz + 0.85 * (std::abs(v) - t.buzz), v);
            y[size_t(n)] = v;
        }
        // The note starts after the excitation's first pass: the raw noise of that period
        // would sound as a burst several times the note's level.
        y.erase(y.begin(), y.begin() + N);
        // Fade the first samples in so the start does not click.
        for (int n = 0; n < 16 && n < total - N; ++n)
            y[size_t(n)] *= n / 16.0;
        zones.push_back(finish(y, ring - N, top, hz));
    }
    return zones;
}

// Level through a gentle low-pass with corner fc.
double corner(double hz, double fc) {
    return 1.0 / std::sqrt(1.0 + std::pow(hz / fc, 4.0));
}

// A vowel: three resonances over the harmonics.
double vowel(double hz, double f1, double f2, double f3) {
    auto peak = [hz](double fc, double width) { return 1.0 / (1.0 + std::pow((hz - fc) / width, 2.0)); };
    return peak(f1, 100.0) + 0.5 * peak(f2, 140.0) + 0.2 * peak(f3, 220.0) + 0.015;
}

Spectral piano() {
    Spectral t;
    t.harmonics = 50;
    t.attack = 11025;
    t.loop = 4410;
    t.onset = 0.0005;
    t.click = 0.06;
    t.clickTau = 0.004;
    t.shape = [](int k, double hz) {
        // A hammer near one seventh of the string; highs decay fastest.
        const double strike = std::abs(std::sin(std::numbers::pi * k / 7.0)) + 0.06;
        const double level = strike / std::pow(double(k), 0.9) * corner(hz, 5000.0);
        return Harmonic{level, level * 0.2 / (1.0 + 0.3 * k), 0.6 / (1.0 + 0.25 * k)};
    };
    return t;
}

Spectral clav() {
    Spectral t;
    t.harmonics = 40;
    t.attack = 6615;
    t.loop = 2205;
    t.onset = 0.0003;
    t.first = 36;
    t.last = 96;
    t.shape = [](int k, double hz) {
        // A string struck near its end: nearly every harmonic, bright and nasal.
        const double level = (std::abs(std::sin(std::numbers::pi * k * 0.1)) + 0.1) / std::sqrt(double(k)) *
                             corner(hz, 6000.0);
        return Harmonic{level, level * (k < 6 ? 0.5 : 0.15), 0.08};
    };
    return t;
}

// Drawbar organs: footages 16', 8', 5 1/3', 4', 2 2/3', 2', 1 3/5', 1 1/3', 1'.
Spectral organ(const int (&bars)[9], double clickLevel) {
    static constexpr int kHarmonic[9] = {1, 2, 3, 4, 6, 8, 10, 12, 16}; // halves of the 8' pitch
    Spectral t;
    t.divisor = 2;
    t.harmonics = 16;
    t.attack = 2205;
    t.loop = 4410;
    t.onset = 0.004;
    t.click = clickLevel;
    t.clickTau = 0.002;
    int levels[17] = {};
    for (int i = 0; i < 9; ++i)
        levels[kHarmonic[i]] = bars[i];
    std::vector<int> copy(levels, levels + 17);
    t.shape = [copy](int k, double) {
        const double level = copy[size_t(k)] / 8.0;
        return Harmonic{level, level, 0.1};
    };
    return t;
}

Spectral ensemble(int voices, double cents, double fc, double sub, double fall) {
    Spectral t;
    t.loop = 8820;
    t.attack = 4410;
    t.voices = voices;
    t.detune = cents;
    t.onset = 0.03;
    t.divisor = 2;
    t.harmonics = 72;
    t.shape = [fc, sub, fall](int k, double hz) {
        // Partial 1 is the sub-octave; the tone's harmonics are the even partials.
        if (k % 2 == 1)
            return k == 1 ? Harmonic{sub, sub, 0.1} : Harmonic{};
        const double level = corner(hz, fc) / (k / 2);
        return Harmonic{level * fall, level, 0.15};
    };
    return t;
}

Spectral brass() {
    Spectral t;
    t.harmonics = 30;
    t.loop = 4410;
    t.attack = 6615;
    t.voices = 2;
    t.detune = 5.0;
    t.onset = 0.02;
    t.shape = [](int k, double hz) {
        const double level = corner(hz, 2200.0) / std::pow(double(k), 0.8);
        return Harmonic{level * corner(hz, 500.0), level, 0.06};
    };
    return t;
}

Spectral choir(double f1, double f2, double f3) {
    Spectral t;
    t.harmonics = 36;
    t.loop = 8820;
    t.attack = 4410;
    t.voices = 3;
    t.detune = 8.0;
    t.onset = 0.04;
    t.breath = 0.02;
    t.shape = [f1, f2, f3](int k, double hz) {
        const double level = vowel(hz, f1, f2, f3) / std::sqrt(double(k));
        return Harmonic{level, level, 0.1};
    };
    return t;
}

Spectral accordion() {
    Spectral t;
    t.harmonics = 30;
    t.loop = 8820;
    t.attack = 2205;
    t.voices = 2;
    t.detune = 9.0;
    t.onset = 0.015;
    t.first = 36;
    t.last = 96;
    t.shape = [](int k, double hz) {
        // A reed: strong odd harmonics, even ones a little weaker.
        const double level = (k % 2 == 1 ? 1.0 : 0.6) / double(k) * corner(hz, 3500.0);
        return Harmonic{level, level, 0.1};
    };
    return t;
}

Spectral lead(bool square) {
    Spectral t;
    t.harmonics = 120;
    t.loop = 4410;
    t.attack = 2205;
    t.voices = 2;
    t.detune = 6.0;
    t.onset = 0.003;
    t.shape = [square](int k, double) {
        const double level = square && k % 2 == 0 ? 0.0 : 1.0 / k;
        return Harmonic{level, level, 0.1};
    };
    return t;
}

Spectral synthBass() {
    Spectral t;
    t.harmonics = 40;
    t.loop = 4410;
    t.attack = 8820;
    t.first = 24;
    t.last = 72;
    t.onset = 0.001;
    t.shape = [](int k, double hz) {
        const double level = 1.0 / k;
        return Harmonic{level * corner(hz, 4000.0), level * corner(hz, 300.0), 0.07};
    };
    return t;
}

Spectral fingerBass() {
    Spectral t;
    t.harmonics = 30;
    t.loop = 4410;
    t.attack = 13230;
    t.first = 24;
    t.last = 72;
    t.onset = 0.001;
    t.click = 0.04;
    t.shape = [](int k, double hz) {
        const double level = (std::abs(std::sin(std::numbers::pi * k * 0.22)) + 0.1) / std::pow(double(k), 1.2);
        return Harmonic{level * corner(hz, 2500.0), 0.5 * level * corner(hz, 700.0), 0.3};
    };
    return t;
}

Spectral flute() {
    Spectral t;
    t.harmonics = 5;
    t.loop = 8820;
    t.attack = 4410;
    t.first = 48;
    t.last = 108;
    t.onset = 0.04;
    t.breath = 0.012;
    t.breathColour = 0.4;
    t.click = 0.1;
    t.clickTau = 0.03;
    static constexpr double kLevels[6] = {0, 1.0, 0.3, 0.1, 0.04, 0.02};
    t.shape = [](int k, double) { return Harmonic{kLevels[k], kLevels[k], 0.1}; };
    return t;
}

// Struck bars and bells: partials at fixed ratios (kept as harmonic numbers of a low
// fundamental so they lie on the loop's grid), each decaying to a held level.
Spectral struck(std::vector<std::pair<double, Harmonic>> partials, int first, int last, int attack) {
    Spectral t;
    t.loop = 4410;
    t.attack = attack;
    t.first = first;
    t.last = last;
    t.onset = 0.0005;
    t.click = 0.03;
    t.clickTau = 0.002;
    // Ratios in tenths of the fundamental.
    t.divisor = 10;
    t.harmonics = 0;
    for (const auto& p : partials)
        t.harmonics = std::max(t.harmonics, int(std::lround(p.first * 10.0)));
    t.shape = [partials](int k, double) {
        for (const auto& p : partials)
            if (std::lround(p.first * 10.0) == k)
                return p.second;
        return Harmonic{};
    };
    return t;
}

// Plain waveforms, looped from the start.
Spectral wave(int kind) {
    Spectral t;
    t.loop = 2205;
    t.attack = 0;
    t.onset = 0.0;
    t.harmonics = kind == 0 ? 1 : 400;
    t.shape = [kind](int k, double) {
        const double level = kind == 2 && k % 2 == 0 ? 0.0 : 1.0 / k;
        return Harmonic{level, level, 0.1};
    };
    return t;
}

std::vector<Zone> noiseZones(Random& random) {
    std::vector<double> signal(33075);
    double state = 0.0;
    for (double& v : signal)
        v = state = 0.2 * state + 0.8 * random.next();
    signal.push_back(signal.front());
    Zone zone = finish(signal, 0, 127, noteHz(60), 0.5);
    zone.frames.back() = zone.frames.front();
    return {zone};
}

// The drum kit: one unlooped zone per drum at its key; keys between drums play the next
// drum up, a little lower.
std::vector<Zone> drumZones(Random& random) {
    struct Drum {
        int key;
        double seconds;
        std::function<double(double t)> sound;
    };
    double lp = 0.0;
    double hpPrevious = 0.0;
    auto dark = [&](double colour) { return lp = colour * lp + (1.0 - colour) * random.next(); };
    auto bright = [&]() {
        const double x = random.next();
        const double y = x - hpPrevious;
        hpPrevious = x;
        return 0.5 * y;
    };
    // A sine whose frequency glides from `from` to `to` with rate `k` per second.
    auto glide = [](double t, double from, double to, double k) {
        return std::sin(kTwoPi * (to * t + (from - to) * (1.0 - std::exp(-k * t)) / k));
    };
    // Six detuned square waves: the metallic body of hats and cymbals.
    auto metal = [](double t, double base) {
        static constexpr double kRatios[6] = {1.0, 1.4471, 1.617, 1.9265, 2.5028, 2.6637};
        double s = 0.0;
        for (double r : kRatios)
            s += std::sin(kTwoPi * base * r * t) >= 0.0 ? 1.0 : -1.0;
        return s / 6.0;
    };
    const std::vector<Drum> kit = {
        {35, 0.45, [&](double t) { return glide(t, 120, 42, 25) * std::exp(-t * 6); }},
        {36, 0.4, [&](double t) { return glide(t, 200, 50, 35) * std::exp(-t * 8) + bright() * std::exp(-t * 300); }},
        {37, 0.06, [&](double t) { return (std::sin(kTwoPi * 1900 * t) + bright()) * std::exp(-t * 90); }},
        {38, 0.3, [&](double t) { return 0.6 * glide(t, 300, 180, 40) * std::exp(-t * 22) + 0.8 * dark(0.25) * std::exp(-t * 13); }},
        {39, 0.3, [&](double t) {
             const double claps = t < 0.025 ? std::exp(-std::fmod(t, 0.008) * 350) : std::exp(-(t - 0.025) * 14);
             return dark(0.35) * claps;
         }},
        {40, 0.25, [&](double t) { return 0.4 * glide(t, 360, 230, 40) * std::exp(-t * 28) + bright() * std::exp(-t * 16); }},
        {41, 0.4, [&](double t) { return glide(t, 150, 80, 10) * std::exp(-t * 7); }},
        {42, 0.1, [&](double t) { return (0.7 * bright() + 0.4 * metal(t, 440)) * std::exp(-t * 50); }},
        {43, 0.4, [&](double t) { return glide(t, 180, 98, 10) * std::exp(-t * 7); }},
        {44, 0.12, [&](double t) { return (0.7 * bright() + 0.4 * metal(t, 410)) * std::exp(-t * 40); }},
        {45, 0.38, [&](double t) { return glide(t, 220, 120, 10) * std::exp(-t * 8); }},
        {46, 0.5, [&](double t) { return (0.7 * bright() + 0.4 * metal(t, 440)) * std::exp(-t * 6); }},
        {48, 0.35, [&](double t) { return glide(t, 290, 160, 10) * std::exp(-t * 9); }},
        {49, 0.9, [&](double t) { return (0.8 * bright() + 0.5 * metal(t, 560)) * std::exp(-t * 3) * (1.0 - std::exp(-t * 500)); }},
        {51, 0.75, [&](double t) { return (0.3 * bright() + 0.5 * metal(t, 640) + 0.3 * std::sin(kTwoPi * 3400 * t)) * std::exp(-t * 3.5); }},
        {54, 0.15, [&](double t) { return bright() * std::exp(-std::pow(t - 0.03, 2.0) * 4000.0); }},
        {56, 0.25, [&](double t) {
             const double a = std::sin(kTwoPi * 560 * t) >= 0 ? 1.0 : -1.0;
             const double b = std::sin(kTwoPi * 845 * t) >= 0 ? 1.0 : -1.0;
             return 0.5 * (a + b) * std::exp(-t * 16);
         }},
        {127, 0.2, [&](double t) { return std::sin(kTwoPi * 1000 * t) * std::exp(-t * 25); }}, // a click for the metronome
    };
    std::vector<Zone> zones;
    for (const Drum& drum : kit) {
        const size_t length = size_t(drum.seconds * kRate);
        std::vector<double> signal(length);
        lp = hpPrevious = 0.0;
        for (size_t n = 0; n < length; ++n)
            signal[n] = drum.sound(double(n) / kRate);
        const size_t fade = std::min<size_t>(1024, length / 4);
        for (size_t k = 0; k < fade; ++k)
            signal[length - 1 - k] *= double(k) / double(fade);
        signal.back() = 0.0;
        Zone zone = finish(signal, -1, drum.key, noteHz(drum.key == 127 ? 84 : drum.key));
        zone.parameter.rootFine = 0;
        zones.push_back(std::move(zone));
    }
    return zones;
}

} // namespace

std::vector<MultiSound> GlenthMultiSoundGenerator::Generate() {
    std::vector<MultiSound> sounds;
    uint32_t seed = 0x6E17u;
    auto spectral = [&](const char* name, const Spectral& t) { sounds.push_back({name, spectralZones(t, seed++)}); };
    auto fm = [&](const char* name, const Fm& t) { sounds.push_back({name, fmZones(t)}); };
    auto pluck = [&](const char* name, const Pluck& t) { sounds.push_back({name, pluckZones(t, seed++)}); };

    spectral("Piano", piano());
    Fm ep;
    ep.pairs = {{1, 1, 1.8, 0.25, 0.25, 1.0, 0.45, 0.8}, {1, 14, 1.2, 0.0, 0.03, 0.25, 0.0, 0.05}};
    fm("E.Piano", ep);
    Fm bellEp;
    bellEp.pairs = {{1, 1, 3.0, 0.4, 0.4, 1.0, 0.4, 0.7}, {3, 7, 2.0, 0.2, 0.1, 0.4, 0.05, 0.2}};
    fm("FM Keys", bellEp);
    spectral("Clav", clav());
    Pluck harpsichord;
    harpsichord.loss = 0.999;
    harpsichord.brightness = 0.9;
    harpsichord.pick = 0.08;
    harpsichord.seconds = 0.7;
    pluck("Harpsi", harpsichord);
    static constexpr int kJazz[9] = {8, 8, 6, 0, 0, 0, 0, 0, 0};
    static constexpr int kRock[9] = {8, 8, 8, 6, 0, 4, 0, 3, 6};
    static constexpr int kChurch[9] = {6, 8, 0, 7, 0, 5, 0, 0, 4};
    spectral("Organ", organ(kJazz, 0.05));
    spectral("RockOrg", organ(kRock, 0.08));
    spectral("Church", organ(kChurch, 0.0));
    spectral("Accordn", accordion());
    spectral("Strings", ensemble(3, 8.0, 3200.0, 0.0, 0.6));
    spectral("SynPad", ensemble(3, 14.0, 1200.0, 0.5, 1.0));
    spectral("Brass", brass());
    spectral("Choir", choir(750.0, 1200.0, 2700.0));
    spectral("Ooh", choir(380.0, 800.0, 2400.0));
    spectral("SawLead", lead(false));
    spectral("SqrLead", lead(true));
    spectral("SynBass", synthBass());
    spectral("FingBass", fingerBass());
    Fm fmBass;
    fmBass.pairs = {{1, 1, 4.0, 1.0, 0.08, 1.0, 0.5, 0.5}};
    fmBass.first = 24;
    fmBass.last = 72;
    fm("FM Bass", fmBass);
    Pluck guitar;
    guitar.loss = 0.9985;
    guitar.brightness = 0.6;
    guitar.pick = 0.2;
    guitar.seconds = 0.9;
    pluck("Guitar", guitar);
    Pluck sitar;
    sitar.loss = 0.9992;
    sitar.brightness = 0.8;
    sitar.pick = 0.12;
    sitar.buzz = 0.25;
    sitar.seconds = 0.9;
    pluck("Sitar", sitar);
    spectral("Marimba", struck({{1.0, {1.0, 0.02, 0.3}}, {4.0, {0.5, 0.0, 0.05}}, {10.0, {0.15, 0.0, 0.02}}}, 36, 96, 13230));
    spectral("Vibes", struck({{1.0, {1.0, 0.35, 0.7}}, {4.0, {0.4, 0.03, 0.15}}, {10.0, {0.12, 0.0, 0.04}}}, 48, 96, 11025));
    spectral("Kalimba", struck({{1.0, {1.0, 0.05, 0.35}}, {5.9, {0.35, 0.0, 0.04}}, {15.3, {0.1, 0.0, 0.015}}}, 48, 96, 11025));
    spectral("Bells", struck({{0.5, {0.4, 0.05, 1.0}}, {1.0, {1.0, 0.12, 0.8}}, {1.2, {0.6, 0.06, 0.6}},
                              {1.5, {0.4, 0.03, 0.4}}, {2.0, {0.5, 0.04, 0.5}}, {2.7, {0.3, 0.0, 0.2}},
                              {3.8, {0.2, 0.0, 0.1}}, {5.3, {0.1, 0.0, 0.05}}},
                             36, 96, 17640));
    spectral("Flute", flute());
    spectral("Sine", wave(0));
    spectral("Saw", wave(1));
    spectral("Square", wave(2));
    Random random(0xD7u);
    sounds.push_back({"Drums", drumZones(random)});
    sounds.push_back({"Noise", noiseZones(random)});
    return sounds;
}

bool GlenthMultiSoundGenerator::Pack(const std::vector<MultiSound>& sounds, std::vector<MultiSoundInfo>& master,
                                     std::vector<SampleParameter>& records, std::vector<int16_t>& pcm) {
    for (const MultiSound& sound : sounds) {
        auto refuse = [&](const char* why) {
            std::fprintf(stderr, "Glenth multisounds: \"%s\": %s\n", sound.name.c_str(), why);
            return false;
        };
        if (sound.name.empty() || sound.name.size() > 8)
            return refuse("names have 1 to 8 characters");
        if (sound.zones.empty() || sound.zones.size() > size_t(kMaxZones))
            return refuse("a multisound has 1 to 100 zones");
        uint64_t frames = 0;
        for (size_t i = 0; i < sound.zones.size(); ++i) {
            if (sound.zones[i].frames.size() < 2)
                return refuse("a zone has at least two frames");
            if (i > 0 && sound.zones[i].parameter.topKey <= sound.zones[i - 1].parameter.topKey)
                return refuse("zones must ascend by top key");
            frames += sound.zones[i].frames.size();
        }
        if (sound.zones.back().parameter.topKey < 120)
            return refuse("the last zone must cover key 120");
        if (frames > kMaxFrames)
            return refuse("the samples need more than the loader's 3,145,728 frames");
        if ((pcm.size() + frames) * 2 > 0xFFFFFFF0ull)
            return refuse("the sample data would outgrow 32-bit offsets");
        MultiSoundInfo info;
        std::memcpy(info.name, sound.name.data(), sound.name.size());
        info.sampleReference = MultiSoundInfo::MakeReference(int(records.size()), int(sound.zones.size()));
        master.push_back(info);
        for (const Zone& zone : sound.zones) {
            SampleParameter record = zone.parameter;
            const size_t first = pcm.size();
            const size_t last = first + zone.frames.size() - 1;
            pcm.insert(pcm.end(), zone.frames.begin(), zone.frames.end());
            record.start = uint32_t(first * 2);
            record.end = uint32_t(last * 2);
            const bool loops = zone.loopFrame >= 0 && first + size_t(zone.loopFrame) < last;
            record.loopStart = loops ? uint32_t((first + size_t(zone.loopFrame)) * 2) : record.end;
            records.push_back(record);
        }
    }
    return true;
}

bool GlenthMultiSoundGenerator::Write(const std::string& folder, const std::string& bank) {
    std::vector<MultiSoundInfo> master;
    std::vector<SampleParameter> records;
    std::vector<int16_t> pcm;
    if (!Pack(Generate(), master, records, pcm))
        return false;
    auto write = [&](const std::string& suffix, const std::vector<uint8_t>& bytes) {
        const std::string path = folder + "/" + bank + suffix;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "Glenth multisounds: cannot write %s\n", path.c_str());
            return false;
        }
        return true;
    };
    return write("_mspara.bin.mod", MultiSoundWriter::EncodeMaster(master)) &&
           write("_smplpara.bin.mod", MultiSoundWriter::EncodeSampleParameters(records)) &&
           write("_smpldata.bin.mod", MultiSoundWriter::EncodePCM(pcm));
}

} // namespace velmar::sorvik::tools
