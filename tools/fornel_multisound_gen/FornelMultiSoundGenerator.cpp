/*
 * Renders a fixed set of looped tones and drum hits as 16-bit samples, and describes them in C++
 * tables. planMultiSounds settles lengths, loop points and tuning without making a sample;
 * synthesize then walks one plan's zones in order and appends exactly the lengths planned. Tables
 * and sample files come from separate calls that meet only in the plan's positions, so a length
 * changed on one side shifts what the other side points at. Noise seeds are computed from zone
 * numbers, which makes the noise repeat from run to run.
 */
#include "FornelMultiSoundGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <numbers>
#include <sstream>

#include "FornelKeystream.h"
#include "foundation/MD5.h"

namespace velmar::sorvik::tools::fornel {

namespace {

using velmar::sorvik::plugin::fornel::FornelKeystream;
using velmar::sorvik::plugin::fornel::kFornelMultiSoundCount;
using velmar::sorvik::plugin::fornel::kFornelSampleRate;
using velmar::sorvik::plugin::fornel::kFornelZoneLooped;
using velmar::sorvik::plugin::fornel::kFornelZoneOneShot;

constexpr double kRate = kFornelSampleRate;
constexpr double kPi = std::numbers::pi;

struct Entry {
    const char* name;
    Timbre timbre;
};

// The melodic multisounds in table order; the tags name the source-title group.
constexpr Entry kMelodic[] = {
    {"GA PULSE BASS", Timbre::Pulse25}, {"GA LEAD 1", Timbre::Pulse50},      {"GA LEAD 2", Timbre::Pulse25},
    {"GA LEAD 3", Timbre::Pulse12},     {"GA TRI BASS", Timbre::Triangle},   {"GA TRIANGLE", Timbre::Triangle},
    {"GA BELL 1", Timbre::Bell},        {"GA BELL 2", Timbre::Marimba},      {"GA PIANO", Timbre::Keys},
    {"GA E.PIANO", Timbre::EPiano},     {"GA STRINGS", Timbre::Strings},     {"GA BRASS", Timbre::Brass},
    {"GA CHORD MAJ", Timbre::ChordMajor}, {"GA CHORD MIN", Timbre::ChordMinor}, {"GA PLUCK", Timbre::Pluck},
    {"GA ORGAN", Timbre::Organ},        {"GA SEQ 1", Timbre::Pulse12},       {"GA SEQ 2", Timbre::Pulse25},
    {"GA SAW LEAD", Timbre::Saw},       {"GA SINE", Timbre::Sine},           {"GA HARP", Timbre::Pluck},
    {"GA FLUTE", Timbre::Flute},        {"GA VOX", Timbre::Vox},
    {"GB BASS", Timbre::Pulse50},       {"GB LEAD", Timbre::Saw},            {"GB BELL", Timbre::Bell},
    {"GB STRINGS", Timbre::Strings},
    {"GC BASS 1", Timbre::Triangle},    {"GC BASS 2", Timbre::Pulse12},      {"GC LEAD 1", Timbre::Pulse50},
    {"GC LEAD 2", Timbre::Saw},         {"GC PIANO", Timbre::Keys},          {"GC BELL", Timbre::Bell},
    {"GC MARIMBA", Timbre::Marimba},    {"GC STRINGS", Timbre::Strings},     {"GC BRASS", Timbre::Brass},
    {"GC CHORD", Timbre::ChordMajor},   {"GC PLUCK", Timbre::Pluck},         {"GC SEQ", Timbre::Pulse25},
    {"GF BASS", Timbre::Saw},           {"GF LEAD", Timbre::Pulse25},        {"GF ORGAN", Timbre::Organ},
    {"GF CHORD", Timbre::ChordMinor},   {"GF PAD", Timbre::Strings},
    {"GE NOISE WHITE", Timbre::Noise},  {"GE NOISE METAL", Timbre::MetalNoise}, {"GE NOISE LOW", Timbre::LowNoise},
    {"GE WIND", Timbre::Wind},          {"GE ZAP", Timbre::Buzz},            {"GE BASS", Timbre::Pulse50},
    {"GE LEAD", Timbre::Pulse12},       {"GE BELL", Timbre::Bell},           {"GE KEYS", Timbre::EPiano},
    {"GE BRASS", Timbre::Brass},
    {"GD LEAD", Timbre::Saw},           {"GD BASS", Timbre::Triangle},       {"GD STRINGS", Timbre::Strings},
};
// planMultiSounds uses the literal 57 both as the end of this table and as the number of the first
// drum kit, so adding an entry means changing it there too.
static_assert(std::size(kMelodic) == 57);

// This array and the two below are parallel, indexed by kit number 0 to 5 (multisound number minus
// 57).
constexpr const char* kDrumNames[] = {"GF KIT [DRUM]", "GD KIT [DRUM]", "GA KIT [DRUM]",
                                      "GB KIT [DRUM]", "GE KIT [DRUM]", "GC KIT [DRUM]"};
// With the first keys below, kit 0 covers keys 36 to 71 and kit 1 keys 27 to 92. The last kit's 9
// must match the nine-entry drum list in planMultiSounds.
constexpr int kDrumZones[] = {36, 66, 30, 30, 30, 9};
constexpr int kDrumFirstKey[] = {36, 27, 36, 36, 36, 36};

// kDrumKinds is the count, not a drum. The order of the others is the index order of kDrumSeconds.
enum Drum { Kick, Snare, Clap, HatClosed, HatOpen, Tom, Crash, Ride, Cowbell, Blip, Shaker, Rim, kDrumKinds };

// General MIDI drum keys 35-81 onto our drums; other keys play blips.
int drumKindForKey(int key) {
    // Index 0 is key 35, so key 38 reads entry 3, Snare. Kit 1 reaches beyond both ends of the
    // map: its keys 27 to 34 and 82 to 92 become blips.
    static constexpr int kMap[] = {Kick,  Kick,      Rim,   Snare,   Clap,   Snare,  Tom,   HatClosed,
                                   Tom,   HatClosed, Tom,   HatOpen, Tom,    Tom,    Crash, Tom,
                                   Ride,  Crash,     Ride,  Shaker,  Crash,  Cowbell, Crash, Shaker,
                                   Ride,  Tom,       Tom,   Tom,     Tom,    Tom,    Tom,   Cowbell,
                                   Cowbell, Shaker,  Shaker, Blip,   Blip,   Blip,   Blip,  Rim,
                                   Rim,   Blip,      Blip,  Shaker,  Shaker, Cowbell, Crash};
    if (key >= 35 && key < 35 + int(std::size(kMap)))
        return kMap[key - 35];
    return Blip;
}

// Length of a hit by Drum value; planMultiSounds turns it into samples, so a Kick takes 0.3 *
// 48000 = 14400.
constexpr double kDrumSeconds[kDrumKinds] = {0.3, 0.22, 0.2, 0.06, 0.3, 0.28, 0.45, 0.35, 0.15, 0.12, 0.1, 0.06};

double keyFrequency(double key) { return 440.0 * std::pow(2.0, (key - 69.0) / 12.0); }

// Chooses the long attack in planMultiSounds and the struck transient in appendPitchedZone. Brass
// is not included: it keeps the short attack but gets a transient of its own.
bool isStruck(Timbre t) {
    return t == Timbre::Bell || t == Timbre::Keys || t == Timbre::EPiano || t == Timbre::Pluck ||
           t == Timbre::Marimba;
}

bool isNoise(Timbre t) {
    return t == Timbre::Noise || t == Timbre::MetalNoise || t == Timbre::LowNoise || t == Timbre::Wind;
}

// How many voices a loop period holds: chords loop over the common period of 4:5:6.
int periodsPerLoop(Timbre t) { return t == Timbre::ChordMajor ? 4 : t == Timbre::ChordMinor ? 10 : 1; }

// Needs 32 bytes at out. The name is cut or blank-padded to 24 characters and the last 8 bytes
// stay zero.
void padName(char* out, const std::string& name) {
    std::memset(out, 0, 32);
    std::memset(out, ' ', 24);
    std::memcpy(out, name.data(), std::min<size_t>(name.size(), 24));
}

// Console-style noise: a 15-bit shift register, one bit per step.
class ChipNoise {
public:
    // The forced low bit keeps the register from being zero, a state it could never leave. Seeds
    // that differ only in bit 0 or above bit 14 give the same noise.
    explicit ChipNoise(uint32_t seed) : reg_((seed & 0x7FFF) | 1) {}
    double next() {
        // The two lowest bits are XORed and fed back in at bit 14. From 1 the feedback is 1, the
        // register becomes 0x4000 and the output is -1. The sequence repeats after 32767 steps.
        const uint32_t bit = (reg_ ^ (reg_ >> 1)) & 1;
        reg_ = (reg_ >> 1) | (bit << 14);
        return (reg_ & 1) ? 1.0 : -1.0;
    }
    // A value in -1..1 from eight steps.
    double sample() {
        // Eight steps build a number from 0 to 255, and the scaling maps 0 to -1 and 255 to 1.
        // Since 8 and 32767 share no factor, the values repeat only after 32767 calls, longer than
        // the 26401 samples of a noise zone.
        int v = 0;
        for (int i = 0; i < 8; ++i)
            v = (v << 1) | (next() > 0 ? 1 : 0);
        return (v - 127.5) / 127.5;
    }

private:
    uint32_t reg_;
};

// Amplitude of harmonic h (1-based) of the loop wave; negative values flip the phase.
double harmonic(Timbre t, int h) {
    switch (t) {
    // The pulse cases share one formula, sin(pi * h * duty) * 2 / (pi * h). With a duty of 0.25
    // the fundamental is about 0.45 and harmonic 4 falls to zero apart from rounding.
    case Timbre::Pulse50: return std::sin(kPi * h * 0.5) * 2.0 / (kPi * h);
    case Timbre::Pulse25: return std::sin(kPi * h * 0.25) * 2.0 / (kPi * h);
    case Timbre::Pulse12: return std::sin(kPi * h * 0.125) * 2.0 / (kPi * h);
    // Odd harmonics fall with the square of h and alternate in sign: h = 1 gives 0.81, h = 3 gives
    // -0.09. Without the alternation the sines would not add up to a triangle.
    case Timbre::Triangle: return h % 2 ? ((h / 2) % 2 ? -1.0 : 1.0) * 8.0 / (kPi * kPi * h * h) : 0.0;
    case Timbre::Saw: return (h % 2 ? 1.0 : -1.0) * 2.0 / (kPi * h);
    case Timbre::Sine: return h == 1 ? 1.0 : 0.0;
    case Timbre::Organ: {
        // Indexed by harmonic number; entry 0 is never read because h starts at 1, and harmonics
        // above 8 are silent.
        static constexpr double kBars[] = {0, 1.0, 0.8, 0.6, 0.5, 0, 0.35, 0, 0.3};
        return h < int(std::size(kBars)) ? kBars[h] * 0.6 : 0.0;
    }
    // The partials are whole harmonics so that they close after one loop period. The inharmonic
    // part of a struck sound exists only in the attack that appendPitchedZone adds.
    case Timbre::Bell: return h == 1 ? 1.0 : h == 3 ? 0.35 : h == 5 ? 0.2 : h == 9 ? 0.1 : 0.0;
    case Timbre::Marimba: return h == 1 ? 1.0 : h == 4 ? 0.25 : h == 10 ? 0.06 : 0.0;
    case Timbre::Keys: return 0.9 / std::pow(h, 1.6);
    case Timbre::EPiano: return h == 1 ? 1.0 : h == 2 ? 0.25 : h == 3 ? 0.08 : h == 7 ? 0.05 : 0.0;
    case Timbre::Strings: return (h % 2 ? 1.0 : -1.0) * 1.6 / (kPi * std::pow(h, 1.25));
    // A bell curve centred on harmonic 3 weights the spectrum: the curve is 1 there and about 0.61
    // at harmonic 6.
    case Timbre::Brass: return (h % 2 ? 1.0 : -1.0) * 1.2 * std::exp(-0.5 * std::pow((h - 3.0) / 3.0, 2.0)) / std::sqrt(h);
    case Timbre::Pluck: return (h % 2 ? 1.0 : 0.4) * 1.3 / (h * std::sqrt(h));
    case Timbre::Flute: return h == 1 ? 1.0 : h == 2 ? 0.2 : h == 3 ? 0.08 : 0.0;
    case Timbre::Vox: {
        // Two formants over a pulse spectrum.
        const double f = h;
        return (1.0 / f) * (std::exp(-0.5 * std::pow((f - 3.0) / 1.2, 2.0)) + 0.6 * std::exp(-0.5 * std::pow((f - 8.0) / 2.0, 2.0)) + 0.3);
    }
    case Timbre::Buzz: return std::sin(kPi * h * 0.07) * 2.0 / (kPi * h);
    // Noise and drums have no harmonics here. Chords would also end up silent, which is why
    // loopWave asks for Pulse50 in their place.
    default: return 0.0;
    }
}

// One loop period of a pitched timbre, band-limited to the top of its zone.
std::vector<double> loopWave(Timbre t, int length, double rootFrequency, double topFrequency) {
    // Each partial makes a whole number of cycles in `length` samples, so the wave joins its own
    // start without a step. Anything added here must keep to whole cycles.
    std::vector<double> wave(size_t(length), 0.0);
    const int voices = periodsPerLoop(t);
    static constexpr int kMajor[] = {4, 5, 6};
    static constexpr int kMinor[] = {10, 12, 15}; // 10:12:15, over a period of ten cycles
    const bool chord = voices > 1;
    const int* ratios = t == Timbre::ChordMinor ? kMinor : kMajor;
    const int count = chord ? 3 : 1;
    const double base = kRate / length;
    // Playing the top key raises the partials by topFrequency / rootFrequency, so the limit is
    // lowered by that factor. With the top six keys above the root the factor is 1.41 and partials
    // stop near 12.7 kHz.
    const double limit = 18000.0 * rootFrequency / topFrequency;
    for (int v = 0; v < count; ++v) {
        const int ratio = chord ? ratios[v] : 1;
        const Timbre voice = chord ? Timbre::Pulse50 : t;
        // h * ratio is the partial's cycles per loop. The second test keeps it below half the
        // sample rate even where the first would let it through, as can happen in very short
        // loops.
        for (int h = 1; h * ratio * base < limit && h * ratio * 2 < length; ++h) {
            const double a = harmonic(voice, h);
            if (a == 0.0)
                continue;
            // Counted in cycles, since it sits inside the factor 2 pi: the three chord voices are
            // offset by 0, 0.3 and 0.6. A constant offset does not disturb the loop's closure.
            const double phase = chord ? 0.3 * v : 0.0;
            for (int i = 0; i < length; ++i)
                wave[size_t(i)] += a * std::sin(2.0 * kPi * (double(h * ratio) * i / length + phase));
        }
    }
    return wave;
}

void normalize(std::vector<double>& x, double rmsTarget, double peakLimit) {
    double sum = 0.0, peak = 0.0;
    for (double v : x) {
        sum += v * v;
        peak = std::max(peak, std::abs(v));
    }
    // Silent or empty input leaves here, before the divisions by the size, the RMS and the peak.
    if (peak <= 0.0)
        return;
    const double rms = std::sqrt(sum / double(x.size()));
    // The smaller gain wins, so the peak limit overrides the loudness target. A sine of peak 1 has
    // an RMS of 0.707 and gets 0.57; a spiky signal with peak 1 and RMS 0.1 would ask for 4 and
    // gets 0.9.
    const double gain = std::min(rmsTarget / rms, peakLimit / peak);
    for (double& v : x)
        v *= gain;
}

void appendPitchedZone(std::vector<int16_t>& out, const MultiSoundPlan& plan, const ZonePlan& zp, uint32_t seed) {
    const Timbre t = plan.timbre;
    const int a = zp.attackLength, l = zp.loopLength;
    // Attack, loop and one more sample that repeats the loop's first. This must equal zone.end -
    // zone.start + 1 as planMultiSounds lays it out, or the later zones of the multisound shift.
    const int total = a + l + 1;
    std::vector<double> x(size_t(total), 0.0);
    ChipNoise noise(seed);
    if (isNoise(t)) {
        // A looped run of noise, filtered by kind; the seam is crossfaded.
        double lp = 0.0, bp1 = 0.0, bp2 = 0.0;
        std::vector<double> comb(97, 0.0);
        for (int i = 0; i < total; ++i) {
            double n = noise.sample();
            switch (t) {
            case Timbre::MetalNoise: {
                // Each slot holds the output of 97 samples ago, so the noise rings at multiples of
                // about 495 Hz (48000 / 97).
                double& c = comb[size_t(i) % comb.size()];
                c = n + 0.7 * c;
                n = c * 0.5;
                break;
            }
            case Timbre::LowNoise: lp += 0.08 * (n - lp); n = lp * 3.0; break;
            case Timbre::Wind:
                // bp2 sums up bp1 and is subtracted from its input, which cancels slow drift and
                // leaves a band of noise around 360 Hz.
                bp1 += 0.05 * (n - bp1 - 0.9 * bp2);
                bp2 += 0.05 * bp1;
                n = bp1 * 4.0;
                break;
            default: break;
            }
            x[size_t(i)] = n;
        }
        // The fade reads the samples before the loop start, so it must not be longer than the
        // attack. Planned noise zones have a loop of 24000 and an attack of 2400, which gives a
        // fade of 2000: samples 24400 to 26399 blend towards 400 to 2399.
        const int fade = std::min(2000, l / 4);
        for (int i = 0; i < fade; ++i) {
            const double w = double(i) / fade;
            // The samples just before the loop's end blend into those before its start.
            const size_t endPos = size_t(a + l - fade + i), startPos = size_t(a - fade + i);
            x[endPos] = x[endPos] * (1.0 - w) + x[startPos] * w;
        }
        x[size_t(a + l)] = x[size_t(a)];
    } else {
        // Below, the index is brought back above zero because % keeps the sign of a negative
        // number. With a = 2400 and l = 1000, sample 0 gives -400 and then 600. Samples a and a +
        // l both read wave[0], so the end repeats the loop start.
        const std::vector<double> wave = loopWave(t, l, keyFrequency(zp.zone.rootKey), keyFrequency(zp.zone.topKey));
        // The wave runs through the attack into the loop, so the loop starts on its phase.
        for (int i = 0; i < total; ++i)
            x[size_t(i)] = wave[size_t(((i - a) % l + l) % l)];
        if (isStruck(t) || t == Timbre::Brass) {
            // A struck transient (noise and inharmonic partials) that dies before the loop.
            const double f = zp.frequency / periodsPerLoop(t);
            for (int i = 0; i < a; ++i) {
                // env is the cube of what is left of the attack: 1 at the start, 0.125 halfway,
                // and 0 where the loop begins. The partials at 2.76 and 5.4 times the pitch would
                // not close in the loop, so they have to be gone by then.
                const double s = double(i) / kRate, rest = 1.0 - double(i) / a;
                const double env = rest * rest * rest;
                double tr = 0.0;
                if (t == Timbre::Brass)
                    tr = 0.4 * std::sin(2.0 * kPi * f * 2.0 * s) * std::exp(-s * 30.0);
                else
                    tr = 0.5 * std::sin(2.0 * kPi * f * 2.76 * s) * std::exp(-s * 12.0) +
                         0.3 * std::sin(2.0 * kPi * f * 5.4 * s) * std::exp(-s * 20.0) +
                         0.25 * noise.sample() * std::exp(-s * 150.0);
                // A struck wave starts 1.8 times louder and settles to its plain level at the
                // loop; Brass keeps its level and gains only a brief octave.
                x[size_t(i)] = x[size_t(i)] * (t == Timbre::Brass ? 1.0 : 1.0 + 0.8 * env) + tr * env;
            }
        }
    }
    // A millisecond's fade-in keeps the first sample clean.
    for (int i = 0; i < std::min(48, total); ++i)
        x[size_t(i)] *= double(i) / 48.0;
    // Comes after the seam and the fades because one gain for the whole zone leaves the loop's
    // joins intact.
    normalize(x, 0.4, 0.9);
    for (double v : x)
        out.push_back(int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0)));
}

// `kit` only varies the seed and the tuning; synthesize passes the multisound's first zone index
// for it, 347 for the first kit, not 0 to 5.
void appendDrumZone(std::vector<int16_t>& out, const ZonePlan& zp, int kit, int index) {
    const int total = zp.zone.end - zp.zone.start + 1;
    std::vector<double> x(size_t(total), 0.0);
    ChipNoise noise(uint32_t(0x1234 + kit * 977 + index * 131));
    // Shifts the drum by -3 to 3 quarter tones, a factor of about 0.92 to 1.09, so that repeated
    // drums in a kit differ.
    const double tune = std::pow(2.0, ((index * 5 + kit * 3) % 7 - 3) / 24.0);
    // phase is in cycles and is summed sample by sample, because the pitch of several drums
    // glides; multiplying the current frequency by the elapsed time would bend the pitch wrongly.
    double phase = 0.0, lp = 0.0, hp = 0.0, prev = 0.0;
    for (int i = 0; i < total; ++i) {
        const double s = double(i) / kRate;
        double v = 0.0;
        switch (zp.drumKind) {
        case Kick: {
            // With tune at 1 the pitch drops from 185 Hz towards 45 Hz.
            const double f = 45.0 * tune + 140.0 * std::exp(-s * 35.0);
            phase += f / kRate;
            v = std::sin(2.0 * kPi * phase) * std::exp(-s * 9.0) + 0.3 * noise.sample() * std::exp(-s * 300.0);
            break;
        }
        case Snare: {
            phase += 185.0 * tune / kRate;
            v = 0.5 * std::sin(2.0 * kPi * phase) * std::exp(-s * 25.0) + 0.7 * noise.sample() * std::exp(-s * 14.0);
            break;
        }
        case Clap: {
            // Three bursts start 10 ms apart, each falling to about 5% before the next, and a
            // slower tail follows from 30 ms on.
            const double burst = s < 0.03 ? std::exp(-std::fmod(s, 0.01) * 300.0) : std::exp(-(s - 0.03) * 18.0);
            v = noise.sample() * burst;
            break;
        }
        case HatClosed:
        case HatOpen:
        case Shaker: {
            const double n = noise.next();
            // A one-pole high-pass over the raw one-bit noise; prev must be updated after it is
            // used here.
            hp = 0.6 * (hp + n - prev);
            prev = n;
            // The closed hat dies fastest and the open one rings on. The shaker also swells over
            // its first 5 ms, when s * 200 reaches 1.
            const double decay = zp.drumKind == HatClosed ? 70.0 : zp.drumKind == HatOpen ? 9.0 : 35.0;
            v = hp * std::exp(-s * decay) * (zp.drumKind == Shaker ? std::min(1.0, s * 200.0) : 1.0);
            break;
        }
        case Tom: {
            // The pitch follows the key within its octave: at tune 1, key 41 gives 130 Hz and
            // starts 1.6 times higher. It wraps at the octave, so key 48 is back at 70 Hz.
            const double base = 70.0 + 12.0 * (zp.zone.topKey % 12) * tune;
            phase += (base + base * 0.6 * std::exp(-s * 20.0)) / kRate;
            v = std::sin(2.0 * kPi * phase) * std::exp(-s * 10.0);
            break;
        }
        case Crash:
        case Ride: {
            const double n = noise.sample();
            // lp follows the slow part of the noise, and n - lp below leaves the bright part.
            lp += 0.5 * (n - lp);
            // Multiplying two sines yields their difference and sum, 1080 and 7380 Hz at tune 1,
            // which sounds metallic. Only the Ride uses it.
            const double tone = std::sin(2.0 * kPi * 3150.0 * s) * std::sin(2.0 * kPi * 4230.0 * tune * s);
            v = zp.drumKind == Crash ? (n - lp) * 1.4 * std::exp(-s * 6.0)
                                     : (0.5 * (n - lp) + 0.5 * tone) * std::exp(-s * 8.0);
            break;
        }
        case Cowbell: {
            const double a = std::fmod(s * 540.0 * tune, 1.0) < 0.5 ? 1.0 : -1.0;
            const double b = std::fmod(s * 800.0 * tune, 1.0) < 0.5 ? 1.0 : -1.0;
            v = 0.4 * (a + b) * std::exp(-s * 22.0);
            break;
        }
        case Rim: {
            phase += 1700.0 * tune / kRate;
            v = (std::sin(2.0 * kPi * phase) + 0.4 * noise.sample()) * std::exp(-s * 90.0);
            break;
        }
        default: { // Blip: a square with a falling pitch, the console's sound effect
            // Key 27 starts at 420 Hz; the pitch steps up by 40 Hz a key and starts over every 24
            // keys.
            const double f = (300.0 + 40.0 * (zp.zone.topKey % 24)) * std::exp(-s * 8.0);
            phase += f / kRate;
            v = (std::fmod(phase, 1.0) < 0.5 ? 0.6 : -0.6) * std::exp(-s * 18.0);
            break;
        }
        }
        x[size_t(i)] = v;
    }
    for (int i = 0; i < std::min(24, total); ++i)
        x[size_t(i)] *= double(i) / 24.0;
    // The last milliseconds fade so a one-shot never stops on a step.
    const int tail = std::min(240, total);
    for (int i = 0; i < tail; ++i)
        x[size_t(total - 1 - i)] *= double(i) / tail;
    normalize(x, 0.4, 0.9);
    for (double v : x)
        out.push_back(int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0)));
}

} // namespace

// The number is the multisound's place in the plan, used alike by the tables and the written
// files.
std::string fileNameFor(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "FornelPCM%03d.bin", number);
    return name;
}

std::vector<MultiSoundPlan> planMultiSounds() {
    std::vector<MultiSoundPlan> plans;
    // Runs on across the multisounds, because firstZone indexes the single joined zone table.
    // position below restarts at 0 for each, as sample positions count within one file.
    int zoneIndex = 0;
    int sevens = 0; // the melodic multisounds that get seven zones
    for (int m = 0; m < kFornelMultiSoundCount; ++m) {
        MultiSoundPlan plan;
        plan.firstZone = zoneIndex;
        int32_t position = 0;
        if (m < 57) {
            plan.name = kMelodic[m].name;
            plan.timbre = kMelodic[m].timbre;
            // The numbered cases are tested first; of the rest, the first thirty (2 to 31) take
            // seven zones and later ones six. That makes 347 melodic zones.
            int zones = 6;
            if (m == 0)
                zones = 7;
            else if (m == 1)
                zones = 6;
            else if (m == 42)
                zones = 5;
            else if (m >= 44 && m <= 48)
                zones = 1;
            else if (sevens < 30)
                zones = 7, ++sevens;
            for (int z = 0; z < zones; ++z) {
                ZonePlan zp;
                FornelZone& zone = zp.zone;
                // Spreads the top keys evenly from 18 to 127. Seven zones get 18, 36, 54, 73, 91,
                // 109 and 127, each rooted six keys below its top; a lone zone covers the keyboard
                // from root 60.
                const int top = zones == 1 ? 127 : int(std::lround(18.0 + z * (127.0 - 18.0) / (zones - 1)));
                const int root = zones == 1 ? 60 : top - 6;
                zone.topKey = uint8_t(top);
                zone.rootKey = uint8_t(root);
                zone.flags = kFornelZoneLooped;
                zone.melodic = 64;
                // The loop's own frequency, not the note's: a major chord's loop lasts four
                // periods of its lowest voice, so it repeats at a quarter of the key's frequency.
                const double nominal = keyFrequency(root) / periodsPerLoop(plan.timbre);
                if (isNoise(plan.timbre)) {
                    zp.loopLength = 24000;
                    zp.attackLength = 2400;
                    zp.frequency = keyFrequency(root);
                } else {
                    zp.loopLength = int(std::lround(kRate / nominal));
                    // A fixed length in place of the computed 2935. It is set before `actual` is
                    // taken, so the fine tune makes up for it with -30.
                    if (m == 0 && z == 0)
                        zp.loopLength = 2910;
                    // Whole-sample loops miss the pitch, most of all high up. At root 67 the loop
                    // is 122 samples where 122.45 would be exact, which gives a fine tune of -13;
                    // at root 121 it is 5 samples instead of 5.41 and the correction reaches -274.
                    const double actual = kRate / zp.loopLength;
                    // The fine tune (half cents) takes the loop's rounding error back out.
                    zone.fineTune = int16_t(std::lround(-2400.0 * std::log2(actual / nominal)));
                    zp.frequency = actual * periodsPerLoop(plan.timbre);
                    zp.attackLength = isStruck(plan.timbre) ? 9600 : 2400;
                    if (m == 0 && z == 0)
                        zp.attackLength = 125215;
                }
                // Positions count samples in the file, and `end` is inclusive. With an attack of
                // 2400 and a loop of 2935 the first zone has loopStart 2400 and end 5335; the next
                // starts at 5337, leaving 5336 for the zero between them.
                zone.start = position;
                zone.loopStart = zone.altStart = position + zp.attackLength;
                zone.end = zone.loopStart + zp.loopLength;
                // The reverse pair swaps the ends: it starts at the zone's last sample and stops
                // at its first.
                zone.reverseEnd = position;
                zone.reverseStart = zone.end;
                position = zone.end + 2;
                plan.zones.push_back(zp);
            }
        } else {
            const int kit = m - 57;
            plan.name = kDrumNames[kit];
            plan.timbre = Timbre::Drums;
            for (int z = 0; z < kDrumZones[kit]; ++z) {
                ZonePlan zp;
                FornelZone& zone = zp.zone;
                const int key = kDrumFirstKey[kit] + z;
                // One key per zone, so the hit plays at its recorded pitch. appendDrumZone also
                // reads topKey to pitch toms and blips.
                zone.topKey = zone.rootKey = uint8_t(key);
                zone.flags = kFornelZoneOneShot;
                // A hit is peak-normalised like a sustained tone but sounds for a fraction of
                // the time: the level correction's top (+6 dB) brings the kits to the others.
                zone.levelCorrection = 99;
                // The last kit takes its drums by position and not by key; at() is not used, so
                // its zone count must not exceed nine.
                zp.drumKind = kit == 5 ? std::array<int, 9>{Kick, Snare, HatClosed, HatOpen, Tom, Tom, Clap, Crash, Blip}[size_t(z)]
                                       : drumKindForKey(key);
                const int length = int(kDrumSeconds[zp.drumKind] * kRate);
                zone.start = zone.altStart = position;
                // One-shots have no repeated loop sample, so the zone is exactly `length` samples
                // long and loopStart rests on the last one.
                zone.end = zone.loopStart = position + length - 1;
                zone.reverseEnd = position;
                zone.reverseStart = zone.end;
                position = zone.end + 2;
                plan.zones.push_back(zp);
            }
        }
        // position already lies past the gap after the last zone, and synthesize writes no zero
        // there. A single zone ending at 5335 leaves position 5337 and a count of 5336.
        plan.sampleCount = position - 1;
        zoneIndex += int(plan.zones.size());
        plans.push_back(std::move(plan));
    }
    return plans;
}

std::vector<int16_t> synthesize(const MultiSoundPlan& plan) {
    std::vector<int16_t> out;
    out.reserve(size_t(plan.sampleCount));
    for (size_t z = 0; z < plan.zones.size(); ++z) {
        const ZonePlan& zp = plan.zones[z];
        // Zones lie two samples apart: the gap holds one zero.
        if (z > 0)
            out.push_back(0);
        if (plan.timbre == Timbre::Drums)
            appendDrumZone(out, zp, plan.firstZone, int(z));
        else
            appendPitchedZone(out, plan, zp, uint32_t(plan.firstZone * 7919 + z * 104729 + 1));
    }
    return out;
}

std::string tablesSource(const std::vector<MultiSoundPlan>& plans) {
    std::ostringstream s;
    s << "// Generated by tools/fornel_multisound_gen: the multisound descriptors and zones.\n\n"
         "#include \"FornelMultiSound.h\"\n\n"
         "namespace velmar::sorvik::plugin::fornel {\n\n"
         "const FornelMultiSoundDesc kFornelMultiSounds[kFornelMultiSoundCount] = {\n";
    for (size_t m = 0; m < plans.size(); ++m) {
        char name[32];
        padName(name, plans[m].name);
        // Exactly 24 characters are taken so that the blanks stay in the table; the zeros after
        // them are left out.
        s << "    {\"" << std::string(name, 24) << "\", \"" << fileNameFor(int(m)) << "\", " << plans[m].firstZone
          << ", " << plans[m].zones.size() << "},\n";
    }
    // Zones are printed in plan order, which is what makes each firstZone valid. If the plan
    // outgrows kFornelZoneCount the generated source does not compile, but missing zones would
    // silently be filled with zeros.
    s << "};\n\nconst FornelZone kFornelZones[kFornelZoneCount] = {\n";
    for (const MultiSoundPlan& plan : plans)
        for (const ZonePlan& zp : plan.zones) {
            const FornelZone& z = zp.zone;
            // The values initialise FornelZone by position, so their order must follow its
            // members. The int casts make the stream print byte-sized fields as numbers and not as
            // characters.
            s << "    {" << z.pitchCorrection << ", " << int(z.topKey) << ", " << int(z.rootKey) << ", " << z.fineTune
              << ", " << z.loopPitch << ", " << int(z.flags) << ", " << int(z.levelCorrection) << ", "
              << int(z.melodic) << ", {}, " << z.start << ", " << z.altStart << ", " << z.loopStart << ", " << z.end
              << ", " << z.reverseEnd << ", " << z.reverseStart << "},\n";
        }
    s << "};\n\n} // namespace velmar::sorvik::plugin::fornel\n";
    return s.str();
}

bool writeMultiSoundFiles(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "fornel_multisound_gen: cannot create %s\n", folder.string().c_str());
        return false;
    }
    const std::vector<MultiSoundPlan> plans = planMultiSounds();
    std::vector<std::string> names;
    for (size_t m = 0; m < plans.size(); ++m) {
        const std::vector<int16_t> samples = synthesize(plans[m]);
        std::vector<uint8_t> bytes(samples.size() * 2);
        for (size_t i = 0; i < samples.size(); ++i) {
            // Low byte first, whatever the machine's byte order: -2 is 0xFFFE and is stored as FE
            // FF.
            bytes[2 * i] = uint8_t(uint16_t(samples[i]) & 0xFF);
            bytes[2 * i + 1] = uint8_t(uint16_t(samples[i]) >> 8);
        }
        // Scrambles the finished bytes in place, one call per file, so this has to stay between
        // the byte split and the write.
        FornelKeystream::Apply(bytes.data(), bytes.size());
        const std::filesystem::path path = folder / fileNameFor(int(m));
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // The first failure ends the run: files already written stay in the folder, and the digest
        // list is not written.
        if (!file) {
            std::fprintf(stderr, "fornel_multisound_gen: cannot write %s\n", path.string().c_str());
            return false;
        }
        // Only files that passed the check are listed. Each stream closes at the end of its loop
        // pass, so the files are complete on disk before the digest list is made.
        names.push_back(fileNameFor(int(m)));
    }
    // The list of the files' digests comes last, so a reader can tell a whole file from a
    // damaged one.
    if (!fnd::writeDigestList(folder.string(), names, fnd::kDigestListName)) {
        std::fprintf(stderr, "fornel_multisound_gen: cannot write the digests into %s\n",
                     folder.string().c_str());
        return false;
    }
    return true;
}

} // namespace velmar::sorvik::tools::fornel
