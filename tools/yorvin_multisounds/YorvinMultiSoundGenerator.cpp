/*
 * Computes a bank of multisounds and writes it as three binary files. Generate describes each
 * tonal sound as a Tone recipe, which toneZones renders by adding sines into one looped zone per
 * root key; drums and noise are built sample by sample instead. Pack then checks the sounds and
 * flattens them into a master list, a record list and one shared PCM pool, linked by index and
 * byte offset. Write runs both steps and saves the encoded results. Noise comes from seeded
 * generators, so the order of sounds and of draws is part of the output.
 */
#include "YorvinMultiSoundGenerator.h"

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
using Zone = YorvinMultiSoundGenerator::Zone;
using MultiSound = YorvinMultiSoundGenerator::MultiSound;

namespace {

constexpr double kRate = YorvinMultiSoundGenerator::kSampleRate;
constexpr double kPi = std::numbers::pi;
constexpr double kPeak = 0.85 * 32767.0;
// Partials stay below this at the highest key of their zone.
constexpr double kTopFrequency = 18000.0;

// Equal-tempered pitch with key 69 at 440 Hz; key 60 gives about 261.6 Hz.
double noteFrequency(double note) {
    return 440.0 * std::exp2((note - 69.0) / 12.0);
}

// A fixed generator, so the files are the same on every machine.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    double next() {
        // The product wraps modulo 2^32 by design. The low bits of such a generator repeat
        // quickly, so the lowest 8 are dropped; the remaining 24 map to -1 up to just below 1.
        state_ = state_ * 1664525u + 1013904223u;
        return double(state_ >> 8) / double(1u << 23) - 1.0;
    }

private:
    uint32_t state_;
};

// Stores a frequency as a key plus 1/256ths of a semitone above it. 30 Hz is pitch 22.506, so it
// becomes key 22, fine 130. A fraction that rounds up to 256 wouldn't fit the byte and carries
// into the next key.
void setRoot(Zone& zone, double frequency) {
    const double pitch = 69.0 + 12.0 * std::log2(frequency / 440.0);
    int key = int(std::floor(pitch));
    int fine = int(std::lround((pitch - key) * 256.0));
    if (fine == 256)
        key += 1, fine = 0;
    zone.parameter.rootKey = uint8_t(std::clamp(key, 0, 127));
    zone.parameter.rootFine = uint8_t(fine);
}

// Scales the loudest sample to peakTarget, which must stay within 32767 to fit 16 bits. An
// all-zero signal skips the division and stays silent.
std::vector<int16_t> toFrames(const std::vector<double>& signal, double peakTarget = kPeak) {
    double peak = 0.0;
    for (double v : signal)
        peak = std::max(peak, std::abs(v));
    std::vector<int16_t> frames;
    frames.reserve(signal.size());
    for (double v : signal)
        frames.push_back(int16_t(std::lround(peak > 0.0 ? v / peak * peakTarget : 0.0)));
    return frames;
}

// One partial of a tone: frequency ratio to the fundamental, level at the start, level
// the loop holds, and how fast (seconds) the first turns into the second.
struct Partial {
    // The recipes fill these fields by position: ratio, level, sustain, decay. The decay must be
    // above zero even where level and sustain are equal, because toneZones divides by it.
    double ratio = 1.0;
    double level = 1.0;
    double sustain = 1.0;
    double decay = 0.1;
};

// What a tone multisound is made of.
struct Tone {
    // Called once per zone, so a recipe can shape its spectrum by absolute frequency instead of by
    // harmonic number.
    std::function<std::vector<Partial>(double f0)> partials; // given the zone's fundamental
    int loopFrames = 4410;  // the frequency grid is 44100 / loopFrames Hz
    int attackFrames = 4410;
    int voices = 1;         // detuned copies of every partial
    double detuneCents = 0.0;
    double onsetSeconds = 0.002;
    double noise = 0.0;       // transient noise level
    double noiseDecay = 0.01; // seconds
    double noiseColor = 0.5;  // one-pole low-pass coefficient, 0 bright .. 0.99 dark
    double breath = 0.0;      // looped noise level
    int firstRoot = 24;
    int lastRoot = 108;
    int step = 12;
};

// The zones of a tone: one per root from firstRoot to lastRoot, each reaching half a
// step above its root (the last to key 127).
std::vector<Zone> toneZones(const Tone& tone, uint32_t seed) {
    std::vector<Zone> zones;
    const int L = tone.loopFrames;
    // A frequency that is a whole multiple of this step completes whole cycles in L frames, which
    // is what makes the loop seamless. With L = 4410 the step is 10 Hz.
    const double grid = kRate / L;
    std::vector<double> sine(static_cast<size_t>(L));
    for (int i = 0; i < L; ++i)
        sine[size_t(i)] = std::sin(2.0 * kPi * i / L);
    // One generator serves all the zones, so a change to the draws in one zone alters the noise of
    // the zones after it.
    Noise noise(seed);
    for (int root = tone.firstRoot; root <= tone.lastRoot; root += tone.step) {
        const bool last = root + tone.step > tone.lastRoot;
        const int topKey = last ? 127 : root + tone.step / 2;
        // How far the highest key transposes the zone upward, with one semitone to spare. Root 24
        // with top key 30 gives 2^(7/12), about 1.5. Keys above 120 are not counted.
        const double reach = std::exp2((std::min(topKey, 120) - root + 1) / 12.0);
        // The fundamental moves to the nearest grid step, and to at least one. Key 24 is 32.7 Hz,
        // which becomes 30 Hz on a 10 Hz grid; setRoot later records the true pitch, so the zone
        // still plays in tune.
        const long m0 = std::max(1L, std::lround(noteFrequency(root) / grid));
        const double f0 = double(m0) * grid;
        const int A = tone.attackFrames;
        // The attack, one full loop, and a closing frame that repeats the loop's first.
        const int total = A + L + 1;
        std::vector<double> signal(size_t(total), 0.0);
        for (const Partial& p : tone.partials(f0)) {
            for (int v = 0; v < tone.voices; ++v) {
                // Spreads the voices evenly from -detuneCents to +detuneCents: three voices at 7
                // cents get -7, 0 and 7. A single voice takes the other branch, as voices - 1
                // would be zero.
                const double cents =
                    tone.voices > 1 ? tone.detuneCents * (2.0 * v / (tone.voices - 1) - 1.0) : 0.0;
                // Detuned copies land on the grid too, so on low partials they may share a
                // frequency and differ in phase alone.
                const long m = std::lround(p.ratio * f0 * std::exp2(cents / 1200.0) / grid);
                // Drops partials that would pass kTopFrequency when the zone's highest key
                // transposes them, to keep them from folding back as aliases. For a reach of 1.5
                // the limit is 12 kHz at the root.
                if (m < 1 || double(m) * grid * reach > kTopFrequency)
                    continue;
                // The share of the exponential that has run off by frame A. Dividing by it bends
                // the curve to start exactly at level and meet sustain exactly at A, so the loop
                // begins without a step however slow the decay is. With A = 0 the branch that
                // divides by it never runs.
                const double norm = 1.0 - std::exp(-double(A) / (p.decay * kRate));
                const long offset = long(v) * 7919 % L; // voices start at different phases
                for (int n = 0; n < total; ++n) {
                    double level = p.sustain;
                    if (n < A)
                        level += (p.level - p.sustain) * (std::exp(-n / (p.decay * kRate)) - (1.0 - norm)) / norm;
                    // The phase is a whole table index taken modulo L, so no rounding error builds
                    // up and frame n + L repeats frame n once the level is constant.
                    signal[size_t(n)] += level * sine[size_t((long(m) * n + offset) % L)];
                }
            }
        }
        // Transient noise in the attack; looped breath noise all along (periodic in L).
        double state = 0.0;
        std::vector<double> breath(size_t(L), 0.0);
        if (tone.breath > 0.0) {
            // The second pass overwrites the first, which serves to settle the filter so the kept
            // noise doesn't start from silence.
            for (int pass = 0; pass < 2; ++pass)
                for (int i = 0; i < L; ++i) {
                    state = tone.noiseColor * state + (1.0 - tone.noiseColor) * noise.next();
                    breath[size_t(i)] = state;
                }
        }
        state = 0.0;
        for (int n = 0; n < total; ++n) {
            // Transient noise stops at A because fresh noise inside the loop would not match at
            // the seam.
            if (tone.noise > 0.0 && n < A) {
                state = tone.noiseColor * state + (1.0 - tone.noiseColor) * noise.next();
                signal[size_t(n)] += tone.noise * std::exp(-n / (tone.noiseDecay * kRate)) * state * 4.0;
            }
            if (tone.breath > 0.0)
                signal[size_t(n)] += tone.breath * breath[size_t(n % L)] * 4.0;
        }
        // Fades the start in from zero to avoid a click. The ramp has to end before attackFrames,
        // or it would change the loop's first frames but not the closing one; an onset of zero
        // skips it.
        const int onset = int(tone.onsetSeconds * kRate);
        for (int n = 0; n < onset && n < total; ++n)
            signal[size_t(n)] *= double(n) / onset;
        Zone zone;
        // Each zone is scaled by itself, so zones that lost upper partials still reach the same
        // peak.
        zone.frames = toFrames(signal);
        zone.frames.back() = zone.frames[size_t(A)];
        zone.loopFrame = A;
        zone.parameter.topKey = uint8_t(topKey);
        zone.parameter.level = 0xFFFF;
        // Takes the rounded f0, not the nominal pitch of root; otherwise each zone would be out of
        // tune by its own rounding.
        setRoot(zone, f0);
        zones.push_back(std::move(zone));
    }
    return zones;
}

// Harmonic partials 1..count with levels and decays from functions of the harmonic.
std::vector<Partial> harmonics(int count, const std::function<Partial(int k, double f)>& shape, double f0) {
    std::vector<Partial> partials;
    // The count is an upper bound: toneZones leaves out the harmonics that lie too high for the
    // zone.
    for (int k = 1; k <= count; ++k)
        partials.push_back(shape(k, k * f0));
    return partials;
}

// Level of a partial at f through a gentle low-pass with corner fc.
double lowpass(double f, double fc) {
    // The level is 0.707 at fc and about 0.24 an octave above it, nearing 12 dB per octave.
    return 1.0 / std::sqrt(1.0 + std::pow(f / fc, 4.0));
}

// Vowel formants as the sum of three resonances.
double formants(double f, double f1, double f2, double f3) {
    auto peak = [&](double fc, double width, double gain) {
        const double x = (f - fc) / width;
        return gain / (1.0 + x * x);
    };
    // Each resonance falls to half its gain one width away from its centre. The 0.01 floor keeps
    // harmonics that lie far from all three from vanishing.
    return peak(f1, 90.0, 1.0) + peak(f2, 120.0, 0.6) + peak(f3, 200.0, 0.25) + 0.01;
}

// A hammered string with slightly stretched partials: k = 10 sits at ratio 10.1, not 10. The
// hammer term dips at harmonics 15, 30, 45 and 60, where 0.08 keeps a trace. Higher partials die
// faster and hold less in the loop: decay is 0.38 s at k = 1 and 0.125 s at k = 10. The filter
// sees the unstretched k * f0.
Tone piano(bool bright) {
    Tone t;
    t.loopFrames = 4410;
    t.attackFrames = 11000;
    t.noise = bright ? 0.05 : 0.03;
    t.noiseDecay = 0.006;
    t.noiseColor = 0.7;
    t.onsetSeconds = 0.0005;
    t.partials = [bright](double f0) {
        return harmonics(60, [bright](int k, double f) {
            const double stretch = std::sqrt(1.0 + 0.0002 * k * k);
            const double hammer = std::abs(std::sin(kPi * k / 7.5)) + 0.08;
            const double level = hammer / std::pow(double(k), bright ? 0.8 : 1.1) * lowpass(f, bright ? 7000.0 : 4000.0);
            return Partial{k * stretch, level, level * 0.25 / (1.0 + 0.25 * k), 0.5 / (1.0 + 0.3 * k)};
        }, f0);
    };
    return t;
}

// Uses fixed partial lists that ignore the fundamental. Those with a sustain of zero, such as the
// tine-like 7.1 and 13.6, sound in the attack alone and are fully gone when the loop starts.
Tone electricPiano(bool bell) {
    Tone t;
    t.loopFrames = 4410;
    t.attackFrames = 8820;
    t.onsetSeconds = 0.001;
    t.partials = [bell](double) {
        if (bell)
            return std::vector<Partial>{{1, 1.0, 0.55, 0.4}, {2, 0.5, 0.12, 0.2}, {3, 0.1, 0.03, 0.1},
                                        {4, 0.2, 0.0, 0.08}, {9, 0.35, 0.0, 0.05}, {14, 0.15, 0.0, 0.03}};
        return std::vector<Partial>{{1, 1.0, 0.6, 0.5}, {2, 0.3, 0.1, 0.3}, {3, 0.12, 0.03, 0.1},
                                    {7.1, 0.35, 0.0, 0.03}, {13.6, 0.1, 0.0, 0.015}};
    };
    return t;
}

// Drawbars at 16', 8', 5 1/3', 4', 2 2/3', 2', 1 3/5', 1 1/3', 1' (levels 0..8).
Tone organ(const int (&bars)[9], bool percussion) {
    static constexpr double kRatios[9] = {0.5, 1, 1.5, 2, 3, 4, 5, 6, 8};
    Tone t;
    t.loopFrames = 8820;
    t.attackFrames = percussion ? 5000 : 2048;
    t.noise = 0.04;
    t.noiseDecay = 0.003;
    t.noiseColor = 0.2;
    t.onsetSeconds = 0.003;
    std::vector<Partial> partials;
    // A bar at 0 adds no partial, and level equals sustain, so a drawn bar holds steady: bar 6
    // gives 0.75 throughout.
    for (int i = 0; i < 9; ++i)
        if (bars[i] > 0)
            partials.push_back({kRatios[i], bars[i] / 8.0, bars[i] / 8.0, 0.1});
    // A third harmonic that fades to nothing within the attack; that is why percussion asks for
    // more attack frames.
    if (percussion)
        partials.push_back({3, 0.9, 0.0, 0.15});
    t.partials = [partials](double) { return partials; };
    return t;
}

// A steady detuned sawtooth-like stack darkened above corner. A long loop gives a finer grid,
// which detuning needs: 11025 frames allow 4 Hz steps. A sub above zero adds a partial an octave
// below the fundamental.
Tone ensemble(int voices, double cents, double corner, double sub, int loop) {
    Tone t;
    t.loopFrames = loop;
    t.attackFrames = 2000;
    t.voices = voices;
    t.detuneCents = cents;
    t.onsetSeconds = 0.01;
    t.partials = [corner, sub](double f0) {
        std::vector<Partial> p = harmonics(40, [corner](int k, double f) {
            const double level = lowpass(f, corner) / k;
            return Partial{double(k), level, level, 0.1};
        }, f0);
        if (sub > 0.0)
            p.push_back({0.5, sub, sub, 0.1});
        return p;
    };
    return t;
}

// The formants are fixed frequencies in Hz, so harmonics are weighted anew for each root and the
// vowel stays in place from zone to zone instead of rising with the pitch.
Tone choir(double f1, double f2, double f3) {
    Tone t;
    t.loopFrames = 11025;
    t.attackFrames = 2000;
    t.voices = 3;
    t.detuneCents = 6.0;
    t.breath = 0.015;
    t.noiseColor = 0.6;
    t.onsetSeconds = 0.02;
    t.partials = [f1, f2, f3](double f0) {
        return harmonics(40, [f1, f2, f3](int k, double f) {
            const double level = formants(f, f1, f2, f3) / std::sqrt(double(k));
            return Partial{double(k), level, level, 0.1};
        }, f0);
    };
    return t;
}

// Leaves the root range at Tone's defaults; callers narrow it on the returned value. The partials
// are captured by copy because the function object outlives this call.
Tone struck(std::vector<Partial> partials, int attack, int loop, double noise) {
    Tone t;
    t.loopFrames = loop;
    t.attackFrames = attack;
    t.noise = noise;
    t.noiseDecay = 0.004;
    t.noiseColor = 0.3;
    t.onsetSeconds = 0.0005;
    t.partials = [partials](double) { return partials; };
    return t;
}

// The position is the plucking point as a fraction of the string, which weakens harmonics having a
// node there: 0.2 cuts k = 5, 10, 15, and 0.5 cuts the even ones. The 0.05 keeps them faintly
// present. The loop holds 8 percent of the starting level.
Tone plucked(double position, double brightness, int first, int last) {
    Tone t;
    t.loopFrames = 4410;
    t.attackFrames = 13230;
    t.onsetSeconds = 0.0005;
    t.noise = 0.02;
    t.noiseDecay = 0.003;
    t.firstRoot = first;
    t.lastRoot = last;
    t.partials = [position, brightness](double f0) {
        return harmonics(50, [position, brightness](int k, double f) {
            const double level = (std::abs(std::sin(kPi * k * position)) + 0.05) / std::pow(double(k), 1.1) *
                                 lowpass(f, brightness);
            return Partial{double(k), level, level * 0.08, 0.6 / (1.0 + 0.35 * k)};
        }, f0);
    };
    return t;
}

Tone bass(bool synth) {
    Tone t;
    t.loopFrames = 4410;
    t.attackFrames = synth ? 6615 : 13230;
    t.firstRoot = 24;
    // The top zone stretches from root 72 to key 127, a reach of about 17, so its partials must
    // stay below roughly 1060 Hz. With f0 at 520 Hz, just two harmonics remain.
    t.lastRoot = 72;
    t.onsetSeconds = 0.001;
    t.noise = synth ? 0.0 : 0.03;
    t.noiseDecay = 0.004;
    t.partials = [synth](double f0) {
        return harmonics(40, [synth](int k, double f) {
            if (synth) {
                const double level = 1.0 / k;
                // Starting through a 3000 Hz corner and settling at 350 Hz imitates a filter
                // closing during the attack, with no filter running over time.
                return Partial{double(k), level * lowpass(f, 3000.0), level * lowpass(f, 350.0), 0.08};
            }
            const double level = (std::abs(std::sin(kPi * k * 0.2)) + 0.1) / std::pow(double(k), 1.3);
            return Partial{double(k), level * lowpass(f, 2500.0), level * lowpass(f, 900.0) * 0.5, 0.25};
        }, f0);
    };
    return t;
}

Tone brass() {
    Tone t;
    t.loopFrames = 8820;
    t.attackFrames = 4410;
    t.voices = 2;
    t.detuneCents = 4.0;
    t.onsetSeconds = 0.015;
    t.partials = [](double f0) {
        return harmonics(40, [](int k, double f) {
            // The highs swell in after the start.
            const double level = lowpass(f, 2500.0) / k;
            // The start level is below the sustain, so the decay formula rises here; harmonics
            // well above 600 Hz begin the faintest.
            return Partial{double(k), level * lowpass(f, 600.0), level, 0.05};
        }, f0);
    };
    return t;
}

// Few harmonics, with noise in two parts: a burst that fades during the attack and a quieter
// breath that is looped with the tone.
Tone flute() {
    Tone t;
    t.loopFrames = 8820;
    t.attackFrames = 4410;
    t.firstRoot = 48;
    t.lastRoot = 108;
    t.noise = 0.08;
    t.noiseDecay = 0.04;
    t.noiseColor = 0.5;
    t.breath = 0.01;
    t.onsetSeconds = 0.03;
    t.partials = [](double) {
        return std::vector<Partial>{{1, 1.0, 1.0, 0.1}, {2, 0.25, 0.18, 0.1}, {3, 0.08, 0.05, 0.1}, {4, 0.02, 0.02, 0.1}};
    };
    return t;
}

// Kind 0 is a sine, 1 a sawtooth with all harmonics, 2 a square with the odd ones. The loop starts
// at frame 0, so the onset must be zero too: a ramp would lie inside the loop and repeat every
// cycle.
Tone wave(int kind) {
    Tone t;
    t.loopFrames = 2205;
    t.attackFrames = 0;
    t.onsetSeconds = 0.0;
    t.partials = [kind](double f0) {
        return harmonics(kind == 0 ? 1 : 200, [kind](int k, double) {
            const double level = kind == 2 && k % 2 == 0 ? 0.0 : 1.0 / k;
            return Partial{double(k), level, level, 0.1};
        }, f0);
    };
    return t;
}

// The pulse of a duty cycle (0.5: the square's odd harmonics) and the triangle, band-limited
// and looped like the other waveforms.
Tone pulse(double duty) {
    // Borrows the loop settings of the sawtooth and replaces the partials alone.
    Tone t = wave(1);
    t.partials = [duty](double f0) {
        return harmonics(200, [duty](int k, double) {
            // The sine is zero wherever k * duty is whole: a duty of 0.25 drops each fourth
            // harmonic, 0.125 each eighth.
            const double level = std::sin(kPi * k * duty) / k;
            return Partial{double(k), level, level, 0.1};
        }, f0);
    };
    return t;
}

Tone triangle() {
    Tone t = wave(1);
    t.partials = [](double f0) {
        return harmonics(99, [](int k, double) {
            // Odd harmonics fall with the square of k and alternate in sign: 1, -1/9, 1/25.
            // Without the alternation the peaks would not be those of a triangle.
            const double level = k % 2 == 0 ? 0.0 : ((k / 2) % 2 == 0 ? 1.0 : -1.0) / (double(k) * k);
            return Partial{double(k), level, level, 0.1};
        }, f0);
    };
    return t;
}

// Half a second of white noise in a single zone for the whole keyboard, looped from its first
// frame. The appended copy of that frame closes the loop.
std::vector<Zone> noiseZones(Noise& noise) {
    std::vector<double> signal(22050);
    for (double& v : signal)
        v = noise.next();
    Zone zone;
    zone.frames = toFrames(signal, 0.5 * 32767.0);
    zone.frames.push_back(zone.frames.front());
    zone.loopFrame = 0;
    zone.parameter.topKey = 127;
    zone.parameter.level = 0xFFFF;
    zone.parameter.rootKey = 60;
    return {zone};
}

// The drum kit: one unlooped zone per drum, each played at its own key; keys between
// drums play the next drum up, a little lower.
std::vector<Zone> drumZones(Noise& noise) {
    struct Drum {
        int key;
        double seconds;
        std::function<double(double t, Noise&)> sound;
    };
    // The closed integral of the falling frequency. Multiplying the momentary frequency by t
    // instead would give the wrong pitch while it sweeps. The rate must not be zero.
    auto sweep = [](double t, double from, double to, double rate) {
        // Phase of a sine whose frequency falls from `from` to `to` at `rate` per second.
        return 2.0 * kPi * (to * t + (from - to) * (1.0 - std::exp(-rate * t)) / rate);
    };
    // The drum functions share these two variables by reference, so each drum has to be rendered
    // frame by frame in order, and the state cleared before the next one.
    double low = 0.0; // state of the filters
    double band = 0.0;
    auto hiss = [&](Noise& n, double color) {
        low = color * low + (1.0 - color) * n.next();
        return low;
    };
    auto bright = [&](Noise& n) {
        const double x = n.next();
        // The difference of neighbouring noise samples, a simple high-pass that leaves mostly
        // hiss.
        const double y = x - band;
        band = x;
        return y;
    };
    // Averages six square waves at unrelated ratios, giving a clangorous tone between -1 and 1.
    auto metal = [](double t, double base) {
        static constexpr double kRatios[6] = {1.0, 1.342, 1.2312, 1.6532, 1.9523, 2.1523};
        double s = 0.0;
        for (double r : kRatios)
            s += std::sin(2.0 * kPi * base * r * t) > 0.0 ? 1.0 : -1.0;
        return s / 6.0;
    };
    // Keys must ascend, since each becomes a zone's top key and Pack refuses zones out of order.
    const std::vector<Drum> kit = {
        {35, 0.35, [&](double t, Noise&) { return std::sin(sweep(t, 140, 45, 30)) * std::exp(-t * 7); }},
        {36, 0.4, [&](double t, Noise& n) {
             return std::sin(sweep(t, 180, 52, 40)) * std::exp(-t * 8) + 0.3 * bright(n) * std::exp(-t * 400);
         }},
        {37, 0.08, [&](double t, Noise& n) {
             return (0.6 * std::sin(2 * kPi * 1700 * t) + 0.5 * bright(n)) * std::exp(-t * 70);
         }},
        {38, 0.3, [&](double t, Noise& n) {
             return 0.5 * std::sin(sweep(t, 330, 185, 30)) * std::exp(-t * 25) + 0.7 * hiss(n, 0.3) * std::exp(-t * 14);
         }},
        {39, 0.3, [&](double t, Noise& n) {
             // The envelope restarts every 10 ms for the first 30 ms, which makes three quick
             // bursts, and then leaves one longer tail.
             const double bursts = t < 0.03 ? std::exp(-std::fmod(t, 0.01) * 300) : std::exp(-(t - 0.03) * 15);
             return hiss(n, 0.4) * bursts;
         }},
        {40, 0.3, [&](double t, Noise& n) {
             return 0.4 * std::sin(sweep(t, 380, 220, 30)) * std::exp(-t * 30) + 0.8 * bright(n) * std::exp(-t * 18);
         }},
        {41, 0.35, [&](double t, Noise&) { return std::sin(sweep(t, 160, 85, 12)) * std::exp(-t * 7); }},
        {42, 0.12, [&](double t, Noise& n) { return (0.6 * bright(n) + 0.4 * metal(t, 420)) * std::exp(-t * 45); }},
        {44, 0.15, [&](double t, Noise& n) { return (0.6 * bright(n) + 0.4 * metal(t, 400)) * std::exp(-t * 35); }},
        {45, 0.35, [&](double t, Noise&) { return std::sin(sweep(t, 210, 115, 12)) * std::exp(-t * 7); }},
        {46, 0.45, [&](double t, Noise& n) { return (0.6 * bright(n) + 0.4 * metal(t, 420)) * std::exp(-t * 6); }},
        {48, 0.35, [&](double t, Noise&) { return std::sin(sweep(t, 280, 160, 12)) * std::exp(-t * 8); }},
        {49, 0.85, [&](double t, Noise& n) {
             return (0.7 * bright(n) + 0.5 * metal(t, 530)) * std::exp(-t * 3.2) * (1.0 - std::exp(-t * 400));
         }},
        {51, 0.7, [&](double t, Noise& n) {
             return (0.25 * bright(n) + 0.6 * metal(t, 610) + 0.3 * std::sin(2 * kPi * 3200 * t)) * std::exp(-t * 3.5);
         }},
        {56, 0.25, [&](double t, Noise&) {
             const double a = std::sin(2 * kPi * 540 * t) > 0 ? 1.0 : -1.0;
             const double b = std::sin(2 * kPi * 800 * t) > 0 ? 1.0 : -1.0;
             return 0.5 * (a + b) * std::exp(-t * 18);
         }},
        {127, 0.3, [&](double t, Noise&) { return std::sin(2 * kPi * 880 * t) * std::exp(-t * 9); }}, // a high tick
    };
    std::vector<Zone> zones;
    for (const Drum& drum : kit) {
        const size_t length = size_t(drum.seconds * kRate);
        std::vector<double> signal(length);
        low = band = 0.0;
        for (size_t n = 0; n < length; ++n)
            signal[n] = drum.sound(double(n) / kRate, noise);
        // At most a quarter of the drum: the 0.08 s one has 3528 frames and fades over 882, while
        // the longer ones use 1024.
        const size_t fade = std::min<size_t>(1024, length / 4);
        for (size_t k = 0; k < fade; ++k)
            signal[length - 1 - k] *= double(k) / double(fade);
        signal.back() = 0.0;
        Zone zone;
        zone.frames = toFrames(signal);
        zone.parameter.topKey = uint8_t(drum.key);
        zone.parameter.level = 0xFFFF;
        // Root and top key match, so a drum sounds as rendered at its own key; key 43 plays the
        // drum of 44 one semitone down. The last zone is rendered for key 84 instead.
        zone.parameter.rootKey = uint8_t(drum.key == 127 ? 84 : drum.key);
        zones.push_back(std::move(zone));
    }
    return zones;
}

} // namespace

std::vector<MultiSound> YorvinMultiSoundGenerator::Generate() {
    std::vector<MultiSound> sounds;
    uint32_t seed = 0x59A0u;
    // Each tone takes the next seed, so inserting one in the middle changes the noise of the tones
    // added after it. Names have to fit Pack's limit of 8 characters.
    auto add = [&](const char* name, const Tone& tone) { sounds.push_back({name, toneZones(tone, seed++)}); };
    add("Grand", piano(false));
    add("BrtPiano", piano(true));
    add("EPiano", electricPiano(false));
    add("FM EP", electricPiano(true));
    static constexpr int kJazz[9] = {8, 8, 8, 0, 0, 0, 0, 0, 0};
    static constexpr int kFull[9] = {8, 8, 8, 8, 8, 8, 8, 8, 8};
    static constexpr int kPipe[9] = {4, 8, 0, 6, 0, 5, 0, 0, 3};
    add("Organ", organ(kJazz, false));
    add("PercOrg", organ(kJazz, true));
    add("FullOrg", organ(kFull, false));
    add("PipeOrg", organ(kPipe, false));
    add("Strings", ensemble(3, 7.0, 3500.0, 0.0, 11025));
    add("WarmPad", ensemble(2, 10.0, 1400.0, 0.4, 11025));
    add("Choir", choir(800.0, 1150.0, 2900.0));
    add("Voices", choir(350.0, 870.0, 2250.0));
    // Partials this slow outlast the attack of 15000 frames, about 0.34 s, so toneZones bends
    // their decays to reach the sustain levels by then.
    Tone bell = struck({{0.5, 0.5, 0.05, 1.2}, {1, 1.0, 0.1, 0.9}, {1.2, 0.6, 0.05, 0.6}, {1.5, 0.4, 0.02, 0.4},
                        {2.0, 0.5, 0.03, 0.5}, {2.51, 0.3, 0.0, 0.2}, {3.0, 0.2, 0.0, 0.15}, {4.2, 0.2, 0.0, 0.08},
                        {5.4, 0.1, 0.0, 0.05}},
                       15000, 8820, 0.04);
    bell.firstRoot = 36;
    add("Bell", bell);
    Tone glock = struck({{1, 1.0, 0.15, 0.5}, {2.76, 0.5, 0.02, 0.15}, {5.4, 0.3, 0.0, 0.06}, {8.93, 0.2, 0.0, 0.03}},
                        11025, 4410, 0.03);
    glock.firstRoot = 48;
    add("Glocken", glock);
    Tone marimba = struck({{1, 1.0, 0.03, 0.25}, {4.0, 0.4, 0.0, 0.05}, {9.9, 0.15, 0.0, 0.02}}, 11025, 2205, 0.05);
    marimba.firstRoot = 36;
    marimba.lastRoot = 96;
    add("Marimba", marimba);
    Tone vibes = struck({{1, 1.0, 0.3, 0.6}, {4.0, 0.35, 0.02, 0.15}, {10.0, 0.1, 0.0, 0.04}}, 13230, 4410, 0.02);
    vibes.firstRoot = 48;
    vibes.lastRoot = 96;
    add("Vibes", vibes);
    add("FingBass", bass(false));
    add("SynBass", bass(true));
    add("Guitar", plucked(0.2, 5000.0, 36, 96));
    add("Harp", plucked(0.5, 3500.0, 36, 96));
    add("Brass", brass());
    add("Flute", flute());
    add("Saw", wave(1));
    add("Square", wave(2));
    add("Sine", wave(0));
    // Drums and Noise draw from this one generator in turn, so any change to a drum's length or
    // its draws also alters the Noise sound.
    Noise noise(0xD2u);
    sounds.push_back({"Drums", drumZones(noise)});
    sounds.push_back({"Noise", noiseZones(noise)});
    // The waveforms of the panel's chip section that the list above lacks.
    add("Triangle", triangle());
    add("Pulse 25", pulse(0.25));
    add("Pulse 12", pulse(0.125));
    return sounds;
}

// Each sound is checked in full before any of it is appended, but the sounds before it are already
// in the outputs, so on false the three vectors hold a partial bank and should be discarded.
bool YorvinMultiSoundGenerator::Pack(const std::vector<MultiSound>& sounds, std::vector<MultiSoundInfo>& master,
                                     std::vector<SampleParameter>& records, std::vector<int16_t>& pcm) {
    for (const MultiSound& sound : sounds) {
        auto refuse = [&](const char* why) {
            std::fprintf(stderr, "yorvin multisounds: \"%s\": %s\n", sound.name.c_str(), why);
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
            // Equal top keys pass; only a descending one is refused.
            if (i > 0 && sound.zones[i].parameter.topKey < sound.zones[i - 1].parameter.topKey)
                return refuse("zones must ascend by top key");
            frames += sound.zones[i].frames.size();
        }
        if (sound.zones.back().parameter.topKey < 120)
            return refuse("the last zone must cover key 120");
        // The limit applies to each multisound by itself, not to the whole pool.
        if (frames > kMaxFrames)
            return refuse("the samples need more than the buffer's 256000 frames");
        MultiSoundInfo info;
        // The length check above bounds this copy, which adds no terminating zero.
        std::memcpy(info.name, sound.name.data(), sound.name.size());
        // Has to be taken before this sound's records are appended, while records.size() is still
        // the index of its first one.
        info.sampleReference = MultiSoundInfo::MakeReference(int(records.size()), int(sound.zones.size()));
        master.push_back(info);
        for (const Zone& zone : sound.zones) {
            SampleParameter record = zone.parameter;
            const size_t first = pcm.size();
            const size_t last = first + zone.frames.size() - 1;
            pcm.insert(pcm.end(), zone.frames.begin(), zone.frames.end());
            // Offsets count bytes from the start of the shared pool, two per frame, and end points
            // at the last frame, not past it. A zone of 2206 frames placed at frame 100 has start
            // 200 and end 4610.
            record.start = uint32_t(first * 2);
            record.end = uint32_t(last * 2);
            if (zone.loopFrame >= 0 && first + size_t(zone.loopFrame) < last) {
                record.loopStart = uint32_t((first + size_t(zone.loopFrame)) * 2);
                // Makes the last frame equal the loop's first for every looped zone, whichever way
                // its frames were made.
                pcm[last] = pcm[first + size_t(zone.loopFrame)];
            } else {
                // Without a usable loop the loop start coincides with the end. A loopFrame at or
                // beyond the last frame ends up here as well.
                record.loopStart = record.end;
            }
            records.push_back(record);
        }
    }
    return true;
}

bool YorvinMultiSoundGenerator::Write(const std::string& folder, const std::string& bank) {
    std::vector<MultiSoundInfo> master;
    std::vector<SampleParameter> records;
    std::vector<int16_t> pcm;
    if (!Pack(Generate(), master, records, pcm))
        return false;
    auto write = [&](const std::string& suffix, const std::vector<uint8_t>& bytes) {
        const std::string path = folder + "/" + bank + suffix;
        // The folder must already exist, as opening a file stream doesn't create directories.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // A failed open also sets the stream's error state, so this one test covers both opening
        // and writing.
        if (!out) {
            std::fprintf(stderr, "yorvin multisounds: cannot write %s\n", path.c_str());
            return false;
        }
        return true;
    };
    // Stops at the first failure, so files written before it stay on disk.
    return write("_mspara.bin.mod", MultiSoundWriter::EncodeMaster(master)) &&
           write("_smplpara.bin.mod", MultiSoundWriter::EncodeSampleParameters(records)) &&
           write("_smpldata.bin.mod", MultiSoundWriter::EncodePCM(pcm));
}

} // namespace velmar::sorvik::tools
