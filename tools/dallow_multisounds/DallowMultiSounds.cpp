/*
 * Synthesizes a set of instrument sources as 16-bit key zones and hands them to a
 * MultiSoundWriter. Each sustained source gives additiveSource a list of root keys and a designer;
 * for each root a loop is fitted to the pitch, the designer fills a ZoneSpec for that loop,
 * renderAdditive turns it into samples, and toPcm and makeZone pack them. Drums and the marimba
 * skip the fitting and render decaying one-shots directly. Partials are counted in whole cycles
 * per loop, which is what makes the loops seamless, so a designer must derive its cycles from the
 * LoopFit it receives. Noise is seeded with constants or values derived from the zone, so a run
 * can be repeated exactly.
 */
#include "DallowMultiSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numbers>

namespace velmar::sorvik::tools::dallow {

namespace {

using velmar::sorvik::plugin::multisound::MultiSoundWriter;
using Zone = MultiSoundWriter::Zone;

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Highest partial frequency at the top key of a zone, below the output's Nyquist limit.
constexpr double kPartialCeiling = 16000.0;
// Bounds the work on low zones, where thousands of hertz of headroom would otherwise allow
// hundreds of partials.
constexpr int kMaxPartials = 96;

double keyFrequency(double key) {
    return 440.0 * std::pow(2.0, (key - 69.0) / 12.0);
}

// Deterministic white noise in -1..1.
class Noise {
public:
    // A xorshift state of 0 would stay 0 for good, so the lowest bit is forced on. Seeds 10 and 11
    // therefore give the same noise.
    explicit Noise(uint32_t seed) : state_(seed | 1u) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Reading the state as signed spreads it over -1 up to just below 1.
        return double(int32_t(state_)) / 2147483648.0;
    }

private:
    uint32_t state_;
};

// A sinusoid that makes `cycles` whole cycles per loop; its amplitude moves from `start`
// towards `target` with time constant `tau` seconds until the loop starts, then holds.
struct Partial {
    int64_t cycles = 1;
    // Equal start and target give a steady partial, and a start of 0 lets it swell in. The
    // amplitude reached at the loop start is what the loop holds, even when that is still far from
    // the target.
    double start = 1.0;
    double target = 0.0;
    double tau = 1.0;
    // 0 starts at the sine's zero crossing and 0.25 at its crest; whole turns are dropped when
    // rendering.
    double phase = 0.0; // in cycles of the loop's sine table
};

// One key zone: an attack of `attack` frames followed by a loop of `loop` frames whose
// partials all complete whole cycles, so the loop repeats without a seam.
struct ZoneSpec {
    // additiveSource overwrites topKey and loop after the designer returns, so designers leave
    // them alone.
    int topKey = 120;
    int loop = 4096;
    int attack = 0;
    std::vector<Partial> partials;
    // A noise burst (hammer, pick, breath) that dies away before the loop.
    double noiseLevel = 0.0;
    double noiseTau = 0.005;
    double noiseBrightness = 0.5; // one-pole low-pass coefficient, 1 = unfiltered
    // Noise that stays in the loop (breath), repeated with the loop.
    double loopNoiseLevel = 0.0;
    // Length of the linear ramp on the partials. It is applied within the attack alone, so it
    // should be shorter than the attack for the loop to start at full level.
    double onsetSeconds = 0.002;
    double pitchHz = 440.0; // the frequency the loop's fundamental actually has
};

// The loop length near `minimum` frames in which a frequency f makes whole cycles, the
// number of those cycles and the frequency they give.
struct LoopFit {
    int length = 0;
    int64_t cycles = 0;
    double frequency = 0.0;
};

// The cycle count is rounded first and the length follows from it, so the length may end slightly
// below the minimum: 10.3 cycles become 10, about 3 % shorter. The frequency is then worked out
// again from the whole-frame length, because that is the pitch the loop really has, and makeZone
// needs it to tune the zone.
LoopFit fitLoop(double f, int minimum) {
    LoopFit fit;
    fit.cycles = std::max<int64_t>(1, std::llround(f * double(minimum) / kSampleRate));
    fit.length = int(std::lround(double(fit.cycles) * kSampleRate / f));
    fit.frequency = double(fit.cycles) * kSampleRate / double(fit.length);
    return fit;
}

// Partials that stay below the ceiling when a zone recorded at f is played up to `spanUp`
// semitones higher.
int partialLimit(double f, double spanUp) {
    const double top = f * std::pow(2.0, spanUp / 12.0);
    // At 440 Hz played up to 6 semitones higher the top fundamental is 622 Hz, and 16000 / 622
    // allows 25 partials. The lower bound of 1 keeps the fundamental however high the zone goes.
    return std::clamp(int(kPartialCeiling / top), 1, kMaxPartials);
}

// Frames of a zone, scaled so its peak is `peak` of full scale.
std::vector<int16_t> toPcm(const std::vector<double>& x, double peak) {
    // The tiny floor keeps an all-silent zone from dividing by zero.
    double m = 1e-9;
    for (double v : x)
        m = std::max(m, std::fabs(v));
    std::vector<int16_t> out(x.size());
    // With peak 0.9 and a largest sample of 2.0 the gain is 14745, so that sample becomes 29490.
    // The clamp below is symmetric, so -32768 does not occur.
    const double g = peak * 32767.0 / m;
    for (size_t i = 0; i < x.size(); ++i)
        out[i] = int16_t(std::clamp(std::lround(x[i] * g), -32767L, 32767L));
    return out;
}

std::vector<double> renderAdditive(const ZoneSpec& z, uint32_t seed) {
    // The extra frame after the loop repeats the loop's first frame, because each partial is back
    // at the same table position with the same held amplitude.
    const int total = z.attack + z.loop + 1;
    std::vector<double> table(size_t(z.loop));
    for (int i = 0; i < z.loop; ++i)
        table[size_t(i)] = std::sin(kTwoPi * double(i) / double(z.loop));
    std::vector<double> out(size_t(total), 0.0);
    for (const Partial& p : z.partials) {
        const double decay = std::exp(-1.0 / (std::max(p.tau, 1e-4) * kSampleRate));
        double e = 1.0;
        const int64_t offset = std::llround(p.phase * double(z.loop));
        // With the step below the table length, one subtraction is enough to wrap the index in the
        // loop below.
        const int64_t cycles = p.cycles % z.loop;
        // Adding the loop before the second remainder brings negative phases into 0..loop - 1 as
        // well.
        int64_t index = ((offset % z.loop) + z.loop) % z.loop;
        for (int t = 0; t < total; ++t) {
            const double a = p.target + (p.start - p.target) * e;
            out[size_t(t)] += a * table[size_t(index)];
            index += cycles;
            if (index >= z.loop)
                index -= z.loop;
            // The envelope stops at the loop start. If it went on, the loop's last frame would be
            // quieter than its first and each repeat would jump.
            if (t < z.attack)
                e *= decay;
        }
    }
    // Onset ramp and noise burst, both over before the loop.
    Noise noise(seed);
    const int onset = std::max(1, int(z.onsetSeconds * kSampleRate));
    double lp = 0.0;
    const double noiseDecay = std::exp(-1.0 / (z.noiseTau * kSampleRate));
    double n = z.noiseLevel;
    for (int t = 0; t < z.attack; ++t) {
        // The ramp scales what is in the buffer so far, which is the partials; the noise burst is
        // added after it and keeps its hard front.
        if (t < onset)
            out[size_t(t)] *= double(t) / double(onset);
        lp += z.noiseBrightness * (noise.next() - lp);
        // The burst fades to nothing at the loop start.
        const double fade = 1.0 - double(t) / double(z.attack);
        // The squared fade brings the burst smoothly to nothing however long its own decay is, so
        // no noise tail stops abruptly at the loop start.
        out[size_t(t)] += n * lp * fade * fade;
        n *= noiseDecay;
    }
    if (z.loopNoiseLevel > 0.0) {
        // Low-passed noise made periodic in the loop: filtered twice round the circle.
        std::vector<double> ring(size_t(z.loop));
        for (double& v : ring)
            v = noise.next();
        // The filter state is carried from the end of the ring into its start on the second pass,
        // which closes the seam that a filter starting from 0 would leave.
        double s = 0.0;
        for (int pass = 0; pass < 2; ++pass)
            for (double& v : ring) {
                s += 0.15 * (v - s);
                v = s;
            }
        const int from = z.attack;
        for (int t = 0; t < total; ++t) {
            // Before the loop the ring is read so that it arrives at position 0 exactly at the
            // loop start. With a loop of 100 and an attack of 250, frame 0 reads position 50,
            // frame 249 reads 99 and frame 250 reads 0. The added four loops keep the remainder
            // from going negative for attacks up to that length.
            const int k = t < from ? (t - from + z.loop * 4) % z.loop : (t - from) % z.loop;
            // The breath rises linearly over the attack, reaching the level at which the loop
            // holds it.
            const double in = t < from ? double(t) / double(std::max(from, 1)) : 1.0;
            out[size_t(t)] += z.loopNoiseLevel * in * ring[size_t(k)];
        }
    }
    return out;
}

// The record of a zone whose loop plays at `pitchHz` when its root key sounds.
Zone makeZone(int topKey, double pitchHz, std::vector<int16_t> frames, int loopFrame, uint16_t level = 65535) {
    Zone zone;
    // The pitch as a fractional key number. It seldom lands on a whole key, since fitLoop rounds
    // the loop to whole frames; the fraction goes into rootFine.
    const double pitch = 69.0 + 12.0 * std::log2(pitchHz / 440.0);
    // The small addition keeps a pitch that belongs on a key, but came out a hair low, from
    // dropping to the key below.
    int root = int(std::floor(pitch + 1e-9));
    int fine = int(std::lround((pitch - double(root)) * 256.0));
    // The fraction is in 1/256 semitones and must fit a byte. Pitch 60.3 gives root 60 and fine
    // 77; 59.999 rounds to 256, which carries to root 60 and fine 0.
    if (fine >= 256) {
        ++root;
        fine -= 256;
    }
    zone.parameter.topKey = uint8_t(std::clamp(topKey, 0, 127));
    zone.parameter.rootKey = uint8_t(std::clamp(root, 0, 127));
    zone.parameter.rootFine = uint8_t(fine);
    zone.parameter.level = level;
    zone.frames = std::move(frames);
    zone.loopFrame = loopFrame;
    return zone;
}

// Zones at the given root keys, each covering up to the middle of the next one; the last
// covers every key above.
std::vector<int> topKeys(const std::vector<int>& roots) {
    std::vector<int> tops;
    for (size_t i = 0; i < roots.size(); ++i)
        tops.push_back(i + 1 < roots.size() ? (roots[i] + roots[i + 1]) / 2 : 120);
    return tops;
}

// How a source builds the zone of a root key: the additive description, given the
// fitted loop (frames, fundamental cycles, fundamental frequency) and the semitones the
// zone is played above its root at most.
using Designer = std::function<ZoneSpec(const LoopFit& fit, double spanUp)>;

// minimumCycles: the loop holds at least that many cycles of the fundamental (ensembles
// detune by whole cycles per loop, so low zones need longer loops to stay narrow).
std::vector<Zone> additiveSource(const std::vector<int>& roots, int minimumLoop, const Designer& design,
                                 double peak, uint32_t seed, double fundamentalRatio = 1.0,
                                 int minimumCycles = 0) {
    std::vector<Zone> zones;
    const std::vector<int> tops = topKeys(roots);
    for (size_t i = 0; i < roots.size(); ++i) {
        // The loop is fitted to the lowest component (the organ's sub-octave, for one).
        const double f = keyFrequency(roots[i]) * fundamentalRatio;
        const int cyclesLoop = int(double(minimumCycles) * kSampleRate / f);
        const LoopFit fit = fitLoop(f, std::max(minimumLoop, cyclesLoop));
        // The last zone's range is counted up to key 108 although its top key is 120. For a root
        // of 93 the partials are limited for 15 semitones of upward play, not 27.
        const double spanUp = double(std::min(tops[i], 108) - roots[i]);
        ZoneSpec z = design(fit, spanUp);
        z.topKey = tops[i];
        z.loop = fit.length;
        // Stepping the seed gives each zone its own noise, so neighbouring zones do not share one
        // burst.
        const std::vector<double> x = renderAdditive(z, seed + uint32_t(i) * 7919u);
        zones.push_back(makeZone(tops[i], fit.frequency / fundamentalRatio, toPcm(x, peak), z.attack));
    }
    return zones;
}

int seconds(double s) {
    return int(s * kSampleRate);
}

// Partials of a detuned ensemble: copies of a harmonic spectrum, copy v shifted by
// about detune[v] loop cycles. The fundamental comes from the first copy alone and each
// upper partial beats at its own rate and phase, so the ensemble shimmers while its level
// and pitch stay steady instead of swelling and dipping as a whole.
void addEnsemble(ZoneSpec& z, const LoopFit& fit, int count, const std::vector<int>& detune,
                 const std::function<double(int)>& amplitude) {
    // The phase seed comes from the loop length and partial count, so zones with different loops
    // get different phases while the result stays repeatable.
    Noise phases(uint32_t(fit.length) * 2654435761u + uint32_t(count));
    for (size_t v = 0; v < detune.size(); ++v)
        for (int n = 1; n <= count; ++n) {
            if (v > 0 && n == 1)
                continue;
            Partial p;
            // The shift is 1, 2 or 3 times the detune depending on n, not proportional to n. With
            // 130 cycles and a detune of 1, partials 2, 3 and 4 land on 263, 391 and 522 instead
            // of 260, 390 and 520. Being whole cycles, the beating between copies also closes with
            // the loop.
            p.cycles = int64_t(n) * fit.cycles + (v == 0 ? 0 : int64_t(detune[v]) * (1 + n % 3));
            const double share = v == 0 ? 1.0 : (n == 2 ? 0.4 : 0.7);
            // Equal start and target hold the level steady from the first frame. With three copies
            // the divisor is 2.4, which offsets the partials they add.
            p.start = p.target = amplitude(n) * share / (1.0 + 0.7 * double(detune.size() - 1));
            p.phase = 0.5 + 0.5 * phases.next();
            z.partials.push_back(p);
        }
}

std::vector<int> ensembleDetune(const LoopFit& fit, const std::vector<double>& cents) {
    std::vector<int> d;
    for (double c : cents) {
        // At 130 cycles, 7 cents is 0.53 of a cycle and rounds to 1. At 100 cycles it is 0.41 and
        // would round to 0, so the next step forces a shift of one cycle to keep the copy from
        // falling onto the first.
        const double shift = double(fit.cycles) * (std::pow(2.0, c / 1200.0) - 1.0);
        int k = int(std::lround(shift));
        if (k == 0 && c != 0.0)
            k = c > 0 ? 1 : -1;
        d.push_back(k);
    }
    return d;
}

// --- Sustained sources ---

std::vector<Zone> piano() {
    return additiveSource({33, 45, 57, 69, 81, 93}, 4096, [](const LoopFit& fit, double span) {
        ZoneSpec z;
        z.attack = seconds(0.5);
        const int count = partialLimit(fit.frequency, span);
        // Brighter low strings; upper partials die faster, so the tone darkens into the loop.
        for (int n = 1; n <= count; ++n) {
            Partial p;
            p.cycles = int64_t(n) * fit.cycles;
            // The sine makes partials near multiples of 7.3 weak, as on a string struck at that
            // fraction; the added 0.15 keeps them from vanishing.
            const double hammer = std::fabs(std::sin(std::numbers::pi * double(n) / 7.3)) + 0.15;
            p.start = hammer / std::pow(double(n), 1.1);
            p.target = 0.0;
            // At 220 Hz partial 1 has a tau of 1.52 s and partial 10 one of 0.4 s. When the 0.5 s
            // attack ends they are at 0.72 and 0.29 of their start, and the loop holds those
            // values although the target is 0.
            p.tau = 2.2 / (1.0 + 0.45 * double(n) * std::sqrt(fit.frequency / 220.0));
            p.phase = 0.25;
            z.partials.push_back(p);
        }
        z.noiseLevel = 0.25;
        z.noiseTau = 0.004;
        z.noiseBrightness = 0.35;
        z.onsetSeconds = 0.001;
        return z;
    }, 0.9, 101u);
}

std::vector<Zone> electricPiano() {
    return additiveSource({36, 48, 60, 72, 84}, 4096, [](const LoopFit& fit, double span) {
        ZoneSpec z;
        z.attack = seconds(0.35);
        const int count = partialLimit(fit.frequency, span);
        // Each row is a harmonic, its level, its decay time and the fraction of its level it
        // settles towards. Harmonics 7 and 14 settle to 0 and make the short bright strike.
        struct { int n; double a; double tau; double hold; } parts[] = {
            {1, 1.0, 3.0, 0.9}, {2, 0.3, 0.6, 0.25}, {3, 0.08, 0.3, 0.05}, {7, 0.12, 0.12, 0.0}, {14, 0.35, 0.05, 0.0}};
        for (const auto& q : parts) {
            // In the zone of root 84, played up to 24 semitones higher, just three partials fit,
            // so harmonics 7 and 14 drop out there.
            if (q.n > count)
                continue;
            Partial p;
            p.cycles = int64_t(q.n) * fit.cycles;
            p.start = q.a;
            p.target = q.a * q.hold;
            p.tau = q.tau;
            z.partials.push_back(p);
        }
        z.onsetSeconds = 0.001;
        return z;
    }, 0.9, 202u);
}

std::vector<Zone> organ() {
    // Drawbars as multiples of the sub-octave: 16', 8', 5 1/3', 4', 2 2/3', 2', 1 3/5', 1'.
    return additiveSource({36, 48, 60, 72, 84}, 4096, [](const LoopFit& fit, double span) {
        ZoneSpec z;
        z.attack = seconds(0.03);
        // Harmonic 2 is the pitch of the played key, because the ratio of 0.5 passed below makes
        // harmonic 1 the sub-octave. partialLimit counts from the sub-octave too, so both sides of
        // the comparison use the same unit.
        const struct { int h; double a; } bars[] = {{1, 0.55}, {2, 1.0}, {3, 0.45}, {4, 0.7},
                                                   {6, 0.35}, {8, 0.5}, {10, 0.12}, {16, 0.25}};
        const int count = partialLimit(fit.frequency, span);
        for (const auto& b : bars) {
            if (b.h > count)
                continue;
            Partial p;
            p.cycles = int64_t(b.h) * fit.cycles;
            p.start = p.target = b.a;
            // Staggered phases keep the bars from all starting at a zero crossing together.
            p.phase = 0.1 * b.h;
            z.partials.push_back(p);
        }
        // Key click.
        z.noiseLevel = 0.3;
        z.noiseTau = 0.002;
        z.noiseBrightness = 0.9;
        return z;
    }, 0.85, 303u, 0.5);
}

std::vector<Zone> strings() {
    return additiveSource({36, 48, 60, 72, 84}, 33075, [](const LoopFit& fit, double span) {
        ZoneSpec z;
        // The partials are steady from the start, so the attack just has to hold the 0.03 s onset
        // ramp.
        z.attack = seconds(0.04);
        z.onsetSeconds = 0.03;
        const int count = std::min(partialLimit(fit.frequency, span), 60);
        addEnsemble(z, fit, count, ensembleDetune(fit, {0.0, 7.0, -7.0}),
                    [](int n) { return std::exp(-double(n) / 22.0) / double(n); });
        return z;
    }, 0.85, 404u, 1.0, 130);
}

std::vector<Zone> choir() {
    return additiveSource({41, 53, 65, 77, 89}, 33075, [](const LoopFit& fit, double span) {
        ZoneSpec z;
        z.attack = seconds(0.04);
        z.onsetSeconds = 0.03;
        const int count = std::min(partialLimit(fit.frequency, span), 48);
        // The formants are fixed in Hz, so each zone weighs its own harmonics. At root 65 (349 Hz)
        // the second partial lies at 698 Hz and gets 0.81, while the fundamental gets 0.17.
        const double f = fit.frequency;
        // An "aah": three formants over a gently falling spectrum.
        auto formant = [f](int n) {
            const double hz = f * double(n);
            auto bump = [hz](double centre, double width, double gain) {
                const double d = (hz - centre) / width;
                return gain * std::exp(-d * d);
            };
            return (0.15 + bump(700.0, 180.0, 1.0) + bump(1220.0, 200.0, 0.5) + bump(2600.0, 300.0, 0.25)) /
                   std::sqrt(double(n));
        };
        addEnsemble(z, fit, count, ensembleDetune(fit, {0.0, 9.0, -9.0}), formant);
        z.loopNoiseLevel = 0.015;
        return z;
    }, 0.85, 505u, 1.0, 130);
}

std::vector<Zone> warmPad() {
    return additiveSource({36, 48, 60, 72}, 33075, [](const LoopFit& fit, double span) {
        ZoneSpec z;
        z.attack = seconds(0.04);
        z.onsetSeconds = 0.03;
        const int count = std::min(partialLimit(fit.frequency, span), 40);
        addEnsemble(z, fit, count, ensembleDetune(fit, {0.0, 11.0, -11.0}), [](int n) {
            // Even partials at 0.45 lean the spectrum towards a hollow, odd-harmonic sound.
            const double odd = n % 2 == 1 ? 1.0 : 0.45;
            return odd * std::exp(-double(n) / 9.0) / double(n);
        });
        return z;
    }, 0.85, 606u, 1.0, 130);
}

std::vector<Zone> bell() {
    return additiveSource({60, 72, 84}, 22050, [](const LoopFit& fit, double span) {
        ZoneSpec z;
        z.attack = seconds(0.6);
        // Hum, prime, tierce, quint, nominal and the upper partials of a bell, as ratios of
        // the prime; each rounded to whole cycles of the loop.
        const struct { double ratio; double a; double tau; double hold; } parts[] = {
            {0.5, 0.45, 3.0, 0.8},  {1.0, 1.0, 2.5, 0.7},   {1.19, 0.45, 1.5, 0.4}, {1.5, 0.3, 1.0, 0.3},
            {2.0, 0.55, 1.2, 0.35}, {2.51, 0.35, 0.5, 0.1}, {2.66, 0.3, 0.4, 0.05}, {3.01, 0.25, 0.3, 0.05},
            {4.1, 0.2, 0.2, 0.0},   {5.4, 0.15, 0.12, 0.0}, {6.8, 0.1, 0.08, 0.0}};
        // The ratios are not whole numbers, so the ceiling is checked against each partial's own
        // frequency at the zone's highest key instead of through partialLimit.
        const double top = fit.frequency * std::pow(2.0, span / 12.0);
        for (const auto& q : parts) {
            if (q.ratio * top > kPartialCeiling)
                continue;
            Partial p;
            // Rounding shifts the ratios a little: with 131 cycles, 1.19 becomes 156 cycles, a
            // ratio of 1.191. More cycles in the loop make this error smaller, which the longer
            // minimum loop helps.
            p.cycles = std::max<int64_t>(1, std::llround(q.ratio * double(fit.cycles)));
            p.start = q.a;
            p.target = q.a * q.hold;
            p.tau = q.tau;
            p.phase = q.ratio;
            z.partials.push_back(p);
        }
        z.onsetSeconds = 0.0005;
        return z;
    }, 0.9, 707u);
}

std::vector<Zone> vibes() {
    return additiveSource({53, 65, 77, 89}, 4096, [](const LoopFit& fit, double span) {
        ZoneSpec z;
        z.attack = seconds(0.3);
        const int count = partialLimit(fit.frequency, span);
        const struct { int n; double a; double tau; double hold; } parts[] = {
            {1, 1.0, 4.0, 0.9}, {4, 0.35, 0.3, 0.05}, {10, 0.2, 0.05, 0.0}};
        for (const auto& q : parts) {
            if (q.n > count)
                continue;
            Partial p;
            p.cycles = int64_t(q.n) * fit.cycles;
            p.start = q.a;
            p.target = q.a * q.hold;
            p.tau = q.tau;
            z.partials.push_back(p);
        }
        z.noiseLevel = 0.15;
        z.noiseTau = 0.002;
        z.noiseBrightness = 0.3;
        z.onsetSeconds = 0.0005;
        return z;
    }, 0.9, 808u);
}

std::vector<Zone> pluck() {
    return additiveSource({40, 52, 64, 76, 88}, 4096, [](const LoopFit& fit, double span) {
        ZoneSpec z;
        z.attack = seconds(0.3);
        const int count = partialLimit(fit.frequency, span);
        // A string plucked a fifth of its length from the bridge.
        for (int n = 1; n <= count; ++n) {
            Partial p;
            p.cycles = int64_t(n) * fit.cycles;
            // Partials 5, 10 and so on have a node at the plucking point and keep just the added
            // 0.002.
            p.start = std::fabs(std::sin(std::numbers::pi * double(n) * 0.2)) / std::pow(double(n), 1.2) + 0.002;
            p.target = 0.0;
            // The square makes high partials fade much faster: tau is 1.43 s for partial 1 and
            // 0.12 s for partial 10. After the 0.3 s attack the latter is at 9 % of its start.
            p.tau = 1.6 / (1.0 + 0.12 * double(n * n));
            z.partials.push_back(p);
        }
        z.noiseLevel = 0.2;
        z.noiseTau = 0.003;
        z.noiseBrightness = 0.6;
        z.onsetSeconds = 0.0005;
        return z;
    }, 0.9, 909u);
}

std::vector<Zone> bass() {
    return additiveSource({28, 40, 52}, 4096, [](const LoopFit& fit, double span) {
        ZoneSpec z;
        z.attack = seconds(0.3);
        const int count = std::min(partialLimit(fit.frequency, span), 40);
        for (int n = 1; n <= count; ++n) {
            Partial p;
            p.cycles = int64_t(n) * fit.cycles;
            p.start = std::fabs(std::sin(std::numbers::pi * double(n) * 0.3)) / std::pow(double(n), 1.2) + 0.01;
            // The first three partials settle at 60 % of their start and carry the held note,
            // while the others head for silence and are held at whatever is left when the loop
            // begins.
            p.target = p.start * (n <= 3 ? 0.6 : 0.0);
            p.tau = 0.8 / (1.0 + 0.2 * double(n));
            z.partials.push_back(p);
        }
        z.noiseLevel = 0.12;
        z.noiseTau = 0.004;
        z.noiseBrightness = 0.2;
        z.onsetSeconds = 0.001;
        return z;
    }, 0.9, 1010u);
}

std::vector<Zone> brass() {
    return additiveSource({48, 60, 72, 84}, 4096, [](const LoopFit& fit, double span) {
        ZoneSpec z;
        z.attack = seconds(0.15);
        const int count = std::min(partialLimit(fit.frequency, span), 40);
        // The upper harmonics arrive last, as a brass attack brightens.
        for (int n = 1; n <= count; ++n) {
            Partial p;
            p.cycles = int64_t(n) * fit.cycles;
            p.start = 0.0;
            p.target = std::exp(-double(n) / 14.0) / std::pow(double(n), 0.7);
            // Tau is 12 ms for partial 1 and 88 ms for partial 20. At the end of the 0.15 s attack
            // partial 20 has reached 82 % of its target, and the loop keeps it there.
            p.tau = 0.008 + 0.004 * double(n);
            z.partials.push_back(p);
        }
        z.onsetSeconds = 0.01;
        return z;
    }, 0.85, 1111u);
}

std::vector<Zone> flute() {
    return additiveSource({60, 72, 84}, 22050, [](const LoopFit& fit, double span) {
        ZoneSpec z;
        z.attack = seconds(0.12);
        const int count = partialLimit(fit.frequency, span);
        const double amps[] = {1.0, 0.3, 0.12, 0.05, 0.02};
        // The limit of 5 matches the length of amps and must change with it.
        for (int n = 1; n <= std::min(count, 5); ++n) {
            Partial p;
            p.cycles = int64_t(n) * fit.cycles;
            p.start = 0.0;
            p.target = amps[n - 1];
            p.tau = 0.02 + 0.01 * double(n);
            z.partials.push_back(p);
        }
        // Chiff, then a little breath in the loop.
        z.noiseLevel = 0.25;
        z.noiseTau = 0.03;
        z.noiseBrightness = 0.4;
        z.loopNoiseLevel = 0.05;
        z.onsetSeconds = 0.02;
        return z;
    }, 0.85, 1212u);
}

std::vector<Zone> clav() {
    return additiveSource({48, 60, 72, 84}, 4096, [](const LoopFit& fit, double span) {
        ZoneSpec z;
        z.attack = seconds(0.25);
        const int count = partialLimit(fit.frequency, span);
        // A narrow pulse: bright, nasal.
        for (int n = 1; n <= count; ++n) {
            Partial p;
            p.cycles = int64_t(n) * fit.cycles;
            // These are the harmonic strengths of a pulse 12 % of a period wide; the small
            // addition fills in the ones near its nulls.
            p.start = std::fabs(std::sin(std::numbers::pi * double(n) * 0.12)) / double(n) + 0.003;
            p.target = p.start * 0.35;
            p.tau = 0.6 / (1.0 + 0.08 * double(n));
            z.partials.push_back(p);
        }
        z.onsetSeconds = 0.0005;
        return z;
    }, 0.9, 1313u);
}

// A single-cycle waveform per octave, band-limited for the top of each zone.
std::vector<Zone> waveform(const std::function<double(int)>& amplitude, const std::vector<int>& roots) {
    // The amplitude function is captured by reference, which holds because additiveSource calls
    // the designer before it returns.
    return additiveSource(roots, 2048, [&amplitude](const LoopFit& fit, double span) {
        ZoneSpec z;
        // Without an attack the loop starts at frame 0, so the onset ramp and noise burst do not
        // run and the zone is the loop plus its repeated first frame.
        z.attack = 0;
        const int count = partialLimit(fit.frequency, span);
        for (int n = 1; n <= count; ++n) {
            const double a = amplitude(n);
            if (a == 0.0)
                continue;
            Partial p;
            p.cycles = int64_t(n) * fit.cycles;
            p.start = p.target = a;
            z.partials.push_back(p);
        }
        return z;
    }, 0.8, 1414u);
}

// An octave between roots means a zone below the last is played at most 6 semitones above its
// root: root 60 reaches key 66. That keeps more partials under the ceiling than wider zones would.
const std::vector<int> kOctaveRoots = {24, 36, 48, 60, 72, 84, 96, 108};

// --- One-shots ---

std::vector<double> kick(double top, double bottom, double length) {
    const int n = seconds(length);
    std::vector<double> x(static_cast<size_t>(n));
    double phase = 0.0;
    Noise noise(77u);
    for (int t = 0; t < n; ++t) {
        const double s = double(t) / kSampleRate;
        const double f = bottom + (top - bottom) * std::exp(-s / 0.03);
        // The phase is summed frame by frame because the pitch falls. Multiplying the current
        // frequency by the time would also count the change over all earlier frames and bend the
        // sweep.
        phase += f / kSampleRate;
        // The decay follows the length, so the sine is at about 4 % when the buffer ends.
        const double env = std::exp(-s / (length * 0.3));
        const double click = t < 60 ? noise.next() * (1.0 - double(t) / 60.0) * 0.4 : 0.0;
        x[size_t(t)] = std::sin(kTwoPi * phase) * env + click;
    }
    return x;
}

std::vector<double> snare() {
    const int n = seconds(0.3);
    std::vector<double> x(static_cast<size_t>(n));
    Noise noise(191u);
    double lp = 0.0, hp = 0.0, prev = 0.0;
    for (int t = 0; t < n; ++t) {
        const double s = double(t) / kSampleRate;
        const double tone = (std::sin(kTwoPi * 185.0 * s) + 0.6 * std::sin(kTwoPi * 330.0 * s)) * std::exp(-s / 0.04);
        const double w = noise.next();
        lp += 0.55 * (w - lp);
        hp = 0.9 * (hp + lp - prev);
        // The high pass works on the change of the low-passed noise, so the previous value is
        // stored after it has been used.
        prev = lp;
        x[size_t(t)] = 0.7 * tone + hp * std::exp(-s / 0.07);
    }
    return x;
}

std::vector<double> clap() {
    const int n = seconds(0.3);
    std::vector<double> x(static_cast<size_t>(n));
    Noise noise(313u);
    double b1 = 0.0, b2 = 0.0;
    for (int t = 0; t < n; ++t) {
        const double s = double(t) / kSampleRate;
        // Three quick claps and a short room tail.
        double env = std::exp(-s / 0.06) * 0.6;
        for (double at : {0.0, 0.011, 0.022})
            if (s >= at)
                env += std::exp(-(s - at) / 0.006);
        // A band-pass around 1.2 kHz.
        const double w = noise.next();
        const double f = 2.0 * std::sin(std::numbers::pi * 1200.0 / kSampleRate);
        b1 += f * (w - b1 - 0.5 * b2);
        b2 += f * b1;
        x[size_t(t)] = b1 * env;
    }
    return x;
}

// Hats, crash and ride: six detuned square waves and noise, high-passed.
std::vector<double> metal(double length, double decay, double noiseMix, uint32_t seed, double tone = 1.0) {
    const int n = seconds(length);
    std::vector<double> x(static_cast<size_t>(n));
    Noise noise(seed);
    const double freqs[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    double prev = 0.0, hp1 = 0.0, hp2 = 0.0, prev2 = 0.0;
    for (int t = 0; t < n; ++t) {
        const double s = double(t) / kSampleRate;
        double m = 0.0;
        for (double f : freqs)
            m += std::sin(kTwoPi * f * tone * s) > 0.0 ? 1.0 : -1.0;
        const double in = m / 6.0 * (1.0 - noiseMix) + noise.next() * noiseMix;
        hp1 = 0.85 * (hp1 + in - prev);
        prev = in;
        // A second high pass fed by the first steepens the cut. Each stage keeps its own previous
        // input, prev for the first and prev2 for the second.
        hp2 = 0.85 * (hp2 + hp1 - prev2);
        prev2 = hp1;
        // The 0.5 ms ramp softens the step with which the square waves would start.
        const double attack = std::min(1.0, s / 0.0005);
        x[size_t(t)] = hp2 * std::exp(-s / decay) * attack;
    }
    return x;
}

std::vector<double> tom(double top, double bottom) {
    const int n = seconds(0.45);
    std::vector<double> x(static_cast<size_t>(n));
    double phase = 0.0;
    Noise noise(555u);
    for (int t = 0; t < n; ++t) {
        const double s = double(t) / kSampleRate;
        const double f = bottom + (top - bottom) * std::exp(-s / 0.05);
        phase += f / kSampleRate;
        x[size_t(t)] = std::sin(kTwoPi * phase) * std::exp(-s / 0.16) + noise.next() * 0.1 * std::exp(-s / 0.01);
    }
    return x;
}

std::vector<double> rim() {
    const int n = seconds(0.08);
    std::vector<double> x(static_cast<size_t>(n));
    for (int t = 0; t < n; ++t) {
        const double s = double(t) / kSampleRate;
        x[size_t(t)] = (std::sin(kTwoPi * 1700.0 * s) + 0.5 * std::sin(kTwoPi * 480.0 * s)) * std::exp(-s / 0.008);
    }
    return x;
}

std::vector<double> cowbell() {
    const int n = seconds(0.35);
    std::vector<double> x(static_cast<size_t>(n));
    for (int t = 0; t < n; ++t) {
        const double s = double(t) / kSampleRate;
        const double a = std::sin(kTwoPi * 540.0 * s) > 0.0 ? 1.0 : -1.0;
        const double b = std::sin(kTwoPi * 800.0 * s) > 0.0 ? 1.0 : -1.0;
        // Two decays are added: most of the level goes within about 20 ms as the knock, and the
        // remaining 30 % rings on.
        x[size_t(t)] = (a + b) * 0.5 * (0.7 * std::exp(-s / 0.02) + 0.3 * std::exp(-s / 0.12));
    }
    return x;
}

std::vector<double> shaker() {
    const int n = seconds(0.15);
    std::vector<double> x(static_cast<size_t>(n));
    Noise noise(999u);
    double prev = 0.0, hp = 0.0;
    for (int t = 0; t < n; ++t) {
        const double s = double(t) / kSampleRate;
        const double w = noise.next();
        hp = 0.7 * (hp + w - prev);
        prev = w;
        // The half sine swells and dies over the same 0.15 s as the buffer, so the sound begins at
        // 0 and ends near it.
        x[size_t(t)] = hp * std::sin(std::numbers::pi * std::min(1.0, s / 0.15));
    }
    return x;
}

// A kit across the keys: each drum sounds at its own pitch on its key.
std::vector<Zone> drumKit() {
    // The key is both the drum's top key and its root, so the list must rise. A key between two
    // drums belongs to the next one up: 40 lies in the zone whose top key is 41. The peaks set the
    // balance of the kit, since toPcm scales each drum to its own peak.
    const struct {
        int key;
        std::vector<double> x;
        double peak;
    } drums[] = {
        {36, kick(160.0, 48.0, 0.45), 0.95},   {37, rim(), 0.7},
        {38, snare(), 0.9},                     {39, clap(), 0.85},
        {41, tom(120.0, 88.0), 0.9},            {42, metal(0.1, 0.025, 0.4, 11u), 0.6},
        {45, tom(170.0, 130.0), 0.9},           {46, metal(0.6, 0.18, 0.4, 13u), 0.6},
        {48, tom(240.0, 185.0), 0.9},           {49, metal(1.4, 0.45, 0.6, 17u, 0.8), 0.7},
        {51, metal(1.0, 0.35, 0.15, 19u, 1.6), 0.55}, {56, cowbell(), 0.7},
        {120, shaker(), 0.6},
    };
    std::vector<Zone> zones;
    for (const auto& d : drums) {
        // The shaker fills all keys above 56, so it gets a root in that range instead of its top
        // key 120.
        const int root = d.key == 120 ? 70 : d.key;
        // One-shots pass -1 as the loop frame, where looped zones pass the frame their loop starts
        // on.
        zones.push_back(makeZone(d.key, keyFrequency(root), toPcm(d.x, d.peak), -1));
    }
    return zones;
}

std::vector<Zone> noiseSource() {
    const int length = seconds(1.0);
    std::vector<double> x(size_t(length + 1));
    Noise noise(4242u);
    for (double& v : x)
        v = noise.next();
    // The extra last frame repeats the first, matching the frame that renderAdditive adds after
    // its loops; the loop starts at frame 0, so the whole second repeats.
    x.back() = x.front();
    return {makeZone(120, keyFrequency(60), toPcm(x, 0.7), 0)};
}

} // namespace

const std::vector<std::string>& multiSoundNames() {
    // generate pairs names and sources by index, so this order must follow the source constants,
    // and there must be at least kMultiSoundCount names.
    static const std::vector<std::string> names = {
        "Piano",  "E.Piano", "Organ",   "Strings", "Choir",  "WarmPad", "Bell",     "Vibes",   "Marimba", "Pluck",
        "Bass",   "Brass",   "Flute",   "Clav",    "SawWave", "Square", "SineWave", "DigiWave", "DrumKit", "Noise"};
    return names;
}

bool generate(MultiSoundWriter& writer) {
    const std::vector<std::string>& names = multiSoundNames();
    std::vector<std::vector<Zone>> sources(kMultiSoundCount);
    sources[kPiano] = piano();
    sources[kElectricPiano] = electricPiano();
    sources[kOrgan] = organ();
    sources[kStrings] = strings();
    sources[kChoir] = choir();
    sources[kWarmPad] = warmPad();
    sources[kBell] = bell();
    sources[kVibes] = vibes();
    {
        // Marimba: one-shots of a tuned bar (fundamental, fourth and tenth partials).
        std::vector<Zone> zones;
        const std::vector<int> roots = {48, 60, 72, 84};
        const std::vector<int> tops = topKeys(roots);
        for (size_t i = 0; i < roots.size(); ++i) {
            const double f = keyFrequency(roots[i]);
            const int n = seconds(0.6);
            std::vector<double> x(static_cast<size_t>(n));
            for (int t = 0; t < n; ++t) {
                const double s = double(t) / kSampleRate;
                const double attack = std::min(1.0, s / 0.0008);
                // The higher the partial, the faster it decays: 0.22 s, 0.04 s and 0.012 s. After
                // the first few hundredths of a second the fundamental is almost alone.
                x[size_t(t)] = attack * (std::sin(kTwoPi * f * s) * std::exp(-s / 0.22) +
                                         0.4 * std::sin(kTwoPi * 4.0 * f * s) * std::exp(-s / 0.04) +
                                         (9.9 * f < kPartialCeiling ? 0.12 : 0.0) * std::sin(kTwoPi * 9.9 * f * s) *
                                             std::exp(-s / 0.012));
            }
            zones.push_back(makeZone(tops[i], f, toPcm(x, 0.9), -1));
        }
        sources[kMarimba] = std::move(zones);
    }
    sources[kPluck] = pluck();
    sources[kBass] = bass();
    sources[kBrass] = brass();
    sources[kFlute] = flute();
    sources[kClav] = clav();
    sources[kSawWave] = waveform([](int n) { return 1.0 / double(n); }, kOctaveRoots);
    sources[kSquareWave] = waveform([](int n) { return n % 2 == 1 ? 1.0 / double(n) : 0.0; }, kOctaveRoots);
    // A pure sine has no upper partials to limit, so one zone at root 60 serves the whole
    // keyboard.
    sources[kSineWave] = waveform([](int n) { return n == 1 ? 1.0 : 0.0; }, {60});
    sources[kDigiWave] = waveform(
        [](int n) { return std::fabs(std::sin(0.7 * double(n) * double(n))) / std::sqrt(double(n)); }, kOctaveRoots);
    sources[kDrumKit] = drumKit();
    sources[kWhiteNoise] = noiseSource();
    // Sources are added in index order, and the first one the writer refuses ends the run with
    // false.
    for (int s = 0; s < kMultiSoundCount; ++s)
        if (!writer.addMultiSound(names[size_t(s)], sources[size_t(s)]))
            return false;
    return true;
}

bool writeDallowMultiSounds(const std::string& folder) {
    MultiSoundWriter writer(kMaxFramesPerSource);
    // The folder is written just when all sources were added, so a failure in generate leaves
    // writeTo uncalled.
    return generate(writer) && writer.writeTo(folder, "Dallow");
}

} // namespace velmar::sorvik::tools::dallow
