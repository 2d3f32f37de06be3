/*
 * Builds each hit by layering short voices (swept sines, seeded noise, detuned saws, ringing
 * filters) as mono float buffers at kRate. synthesize picks the recipe for a hit, lets the
 * character shift pitch, decay or seed, fades the end and hands the buffer to normalize, which
 * removes the offset and sets the peak. The voices keep no common level, so a sum may pass 1 until
 * normalize has run. No changing state outlives a call, so equal arguments give equal samples.
 */
#include "PadSampleSynth.h"

#include <algorithm>
#include <cmath>

namespace pad_samples {

namespace {

constexpr float kTwoPi = 6.2831853f;

// A seeded noise source in -1..1.
class Noise {
public:
    // The odd multiplier gives different seeds different start states, and the added 1 keeps seed
    // 0 from starting at 0.
    explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float next() {
        // A linear congruential step modulo 2^32, where the unsigned overflow is the modulo. Read
        // as signed and divided by 2^31, the state becomes a value in -1..1.
        state_ = state_ * 1664525u + 1013904223u;
        return float(int32_t(state_)) / 2147483648.0f;
    }

private:
    uint32_t state_;
};

Mono make(float seconds) {
    return Mono(size_t(seconds * float(kRate)), 0.0f);
}

// `seconds` is a time constant, not a length: the curve is at 0.37 after that time and at -60 dB
// after about 6.9 times it. It must be above zero.
float expDecay(size_t i, float seconds) {
    return std::exp(-float(i) / (seconds * float(kRate)));
}

} // namespace

// The glide is a time constant as well. With from 160, to 48 and glide 0.03, the pitch after 30 ms
// is 48 + 112 * 0.37, about 89 Hz.
Mono sweptSine(float seconds, float from, float to, float glide, float decay) {
    Mono out = make(seconds);
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float f = to + (from - to) * expDecay(i, glide);
        // The phase is summed sample by sample because the frequency changes; computing sin(2 pi f
        // t) from a moving f would give a wrong pitch.
        phase += kTwoPi * f / float(kRate);
        out[i] = std::sin(phase) * expDecay(i, decay);
    }
    return out;
}

namespace {

// Noise through a one-pole high pass (bright > 0.5) or low pass, with a decay.
Mono noiseBurst(float seconds, float decay, float brightness, uint32_t seed) {
    Mono out = make(seconds);
    Noise noise(seed);
    float low = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float n = noise.next();
        // `low` tracks the noise, and subtracting it leaves the highs. At brightness 0.9 the step
        // is 1 - 0.855 = 0.145, so `low` follows slowly and little is taken away. Exactly 0.5
        // still takes the low-pass branch.
        low += (n - low) * (1.0f - brightness * 0.95f);
        const float v = brightness > 0.5f ? n - low : low * 2.0f;
        out[i] = v * expDecay(i, decay);
    }
    return out;
}

// A resonant band pass (state-variable filter) over a signal.
Mono bandPass(const Mono& in, float hz, float q) {
    Mono out(in.size());
    // The cap at 18 kHz keeps the sine's argument below a quarter turn, so f still rises with hz
    // and stays under 2; at 9000 Hz it is about 1.2.
    const float f = 2.0f * std::sin(3.14159265f * std::min(hz, 18000.0f) / float(kRate));
    float low = 0, band = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        const float high = in[i] - low - band / q;
        // The order matters: `band` is updated from the old `low`, then `low` from the new `band`.
        // A larger q damps `band` less, so it rings longer around hz.
        band += f * high;
        low += f * band;
        out[i] = band;
    }
    return out;
}

// Square-wave partials: the metallic body of hats and cymbals.
Mono metallic(float seconds, float decay, float base, uint32_t seed) {
    static const float ratios[] = {1.0f, 1.4471f, 1.6170f, 1.9265f, 2.5028f, 2.6637f};
    Mono out = make(seconds);
    for (size_t i = 0; i < out.size(); ++i) {
        float v = 0;
        for (float r : ratios) {
            // The phase is worked out afresh from i, and the ratios are not whole numbers, so the
            // six squares do not line up as harmonics. seed % 7 moves their common start; the
            // character enters synthesize's seed as a multiple of 7, so this offset depends on the
            // hit alone.
            const float phase = std::fmod(float(i) * base * r / float(kRate) + float(seed % 7) * 0.1f, 1.0f);
            v += phase < 0.5f ? 1.0f : -1.0f;
        }
        out[i] = v / 6.0f * expDecay(i, decay);
    }
    return bandPass(out, 9000.0f, 1.2f);
}

} // namespace

// The result is as long as the longer input, the shorter one counting as silence after its end.
// Only b is scaled, so a 10 ms click can sit on a 500 ms body without cutting it.
Mono add(const Mono& a, const Mono& b, float gainB) {
    Mono out(std::max(a.size(), b.size()), 0.0f);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = (i < a.size() ? a[i] : 0.0f) + (i < b.size() ? b[i] * gainB : 0.0f);
    return out;
}

// Each note is two saws, 0.3% flat and 0.6% sharp: 220 Hz becomes 219.3 and 221.3 Hz, which beat
// about twice a second. The sum is not divided by the number of notes, so bigger chords come out
// louder until they are normalized.
Mono sawChord(const std::vector<float>& hz, float seconds, float decay, float brightness) {
    Mono out = make(seconds);
    std::vector<float> phases(hz.size() * 2, 0.0f);
    float low = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float v = 0;
        for (size_t k = 0; k < hz.size(); ++k) {
            for (int d = 0; d < 2; ++d) {
                float& p = phases[k * 2 + size_t(d)];
                p = std::fmod(p + hz[k] * (d ? 1.006f : 0.997f) / float(kRate), 1.0f);
                v += 2.0f * p - 1.0f;
            }
        }
        const float env = expDecay(i, decay);
        // The filter closes along with the level, so the chord darkens as it fades. The 0.02 floor
        // keeps it from shutting fully, and the minimum below holds the step at 1 or less so that
        // `low` never overshoots its input.
        const float cutoff = 0.02f + brightness * env;
        low += (v - low) * std::min(cutoff, 1.0f);
        // The 40-sample ramp starts from zero, so the attack does not click.
        out[i] = low * env * std::min(1.0f, float(i) / 40.0f);
    }
    return out;
}

Mono formantVoice(float hz, float seconds, const Formants& formants) {
    Mono source = make(seconds);
    float phase = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        // The pitch wavers by 1% either way at about 6.3 Hz (0.0009 radians a sample).
        phase = std::fmod(phase + hz * (1.0f + 0.01f * std::sin(float(i) * 0.0009f)) / float(kRate), 1.0f);
        // High for a tenth of the period and slightly negative for the rest, which nearly
        // balances: 0.1 * 1 - 0.9 * 0.1 = 0.01.
        source[i] = phase < 0.1f ? 1.0f : -0.1f;
    }
    // The three resonators run side by side on the same pulse, weighted 1, 0.6 and 0.3 from the
    // first formant to the third.
    Mono out = add(add(bandPass(source, formants.f1, 8), bandPass(source, formants.f2, 10), 0.6f),
                   bandPass(source, formants.f3, 12), 0.3f);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] *= std::min(1.0f, float(i) / 2000.0f) * std::min(1.0f, float(out.size() - i) / 4000.0f);
    return out;
}

Mono vowel(float hz, float seconds) {
    return formantVoice(hz, seconds, {730, 1090, 2440});
}

Mono fmBell(float hz, float seconds) {
    Mono out = make(seconds);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(kRate);
        // The modulation dies away three times as fast as the level, so the strike is rich in
        // overtones and the ring ends close to a plain sine. The 3.5 ratio puts the sidebands off
        // the harmonics of hz.
        const float index = 4.0f * expDecay(i, 0.4f);
        out[i] = std::sin(kTwoPi * hz * t + index * std::sin(kTwoPi * hz * 3.5f * t)) * expDecay(i, 1.2f);
    }
    return out;
}

Mono pluck(float hz, float seconds, uint32_t seed) {
    Mono out = make(seconds);
    // The period is cut to whole samples, so the pitch is approximate: 44100 / 220 = 200.45
    // becomes 200. hz must be above zero and no higher than kRate, since an empty line has no
    // sample to read.
    const size_t period = size_t(float(kRate) / hz);
    std::vector<float> line(period);
    Noise noise(seed);
    for (float& v : line)
        v = noise.next();
    for (size_t i = 0; i < out.size(); ++i) {
        const size_t at = i % period;
        const float next = line[(at + 1) % period];
        out[i] = line[at];
        // Averaging with the neighbour wears down the high partials first, and 0.996 makes the
        // whole string die away.
        line[at] = 0.996f * 0.5f * (line[at] + next);
    }
    return out;
}

// Adds to what is already there, so overlapping sounds sum. Growing `into` keeps its earlier
// samples and fills the gap with silence.
void mixAt(Mono& into, const Mono& sound, size_t frame, float gain) {
    if (into.size() < frame + sound.size())
        into.resize(frame + sound.size(), 0.0f);
    for (size_t i = 0; i < sound.size(); ++i)
        into[frame + i] += sound[i] * gain;
}

void normalize(Mono& sound, float peak) {
    // A one-pole high-pass at 10 Hz takes out the offset a pluck's noise burst, a pulse or a
    // crushed sound carries, well below any drum's fundamental.
    const double pole = 1.0 - 2.0 * 3.141592653589793 * 10.0 / kRate;
    double last = 0, out = 0;
    for (float& v : sound) {
        out = double(v) - last + pole * out;
        // `last` must take the unfiltered sample before v is overwritten, as the filter works on
        // differences of its input.
        last = v;
        v = float(out);
    }
    float loudest = 0;
    for (float v : sound)
        loudest = std::max(loudest, std::abs(v));
    // Silent or empty input stops here, before the division by the peak.
    if (loudest <= 0)
        return;
    for (float& v : sound)
        v *= peak / loudest;
}

Mono synthesize(Hit hit, int character) {
    const float c = float(character);
    // For characters 0..3 the second term stays below 31, so each pair of hit and character has
    // its own seed.
    const auto seed = uint32_t(int(hit) * 31 + character * 7 + 1);
    Mono out;
    switch (hit) {
    case Hit::Kick:
        out = add(sweptSine(0.5f, 160 + 20 * c, 48 + 4 * c, 0.03f, 0.18f + 0.04f * c),
                  noiseBurst(0.01f, 0.002f, 0.9f, seed), 0.3f);
        break;
    case Hit::Kick808:
        out = sweptSine(1.2f, 110, 46 + 3 * c, 0.04f, 0.45f);
        break;
    case Hit::KickHard:
        out = add(sweptSine(0.4f, 220, 55, 0.02f, 0.12f), noiseBurst(0.03f, 0.006f, 0.8f, seed), 0.5f);
        // Saturation flattens the loud part: 1 becomes 0.995 and 0.5 becomes 0.905, which
        // lengthens the audible body.
        for (float& v : out)
            v = std::tanh(v * 3.0f);
        break;
    case Hit::Snare:
        out = add(sweptSine(0.3f, 260 + 20 * c, 180 + 10 * c, 0.02f, 0.08f),
                  noiseBurst(0.35f, 0.09f + 0.02f * c, 0.7f, seed), 0.8f);
        break;
    case Hit::SnareTight:
        out = add(sweptSine(0.2f, 330, 230, 0.01f, 0.05f), noiseBurst(0.2f, 0.05f, 0.85f, seed), 1.0f);
        break;
    case Hit::Clap: {
        out = make(0.4f);
        // Three 12 ms bursts start 10 ms (441 frames) apart, and a fourth forms the tail. Separate
        // seeds keep them from being copies of each other.
        for (int burst = 0; burst < 4; ++burst)
            mixAt(out,
                  noiseBurst(burst == 3 ? 0.3f : 0.012f, burst == 3 ? 0.08f : 0.004f, 0.75f,
                             seed + uint32_t(burst)),
                  size_t(burst) * 441);
        out = bandPass(out, 1200 + 100 * c, 1.5f);
        break;
    }
    case Hit::Rim:
        out = add(sweptSine(0.08f, 1700, 1600, 0.01f, 0.012f), noiseBurst(0.04f, 0.004f, 0.9f, seed), 0.4f);
        break;
    case Hit::HatClosed:
        out = add(metallic(0.12f, 0.03f, 420 + 20 * c, seed), noiseBurst(0.1f, 0.02f, 0.95f, seed), 0.5f);
        break;
    case Hit::HatOpen:
        out = add(metallic(0.7f, 0.25f, 420 + 20 * c, seed), noiseBurst(0.6f, 0.2f, 0.95f, seed), 0.5f);
        break;
    case Hit::HatPedal:
        out = add(metallic(0.15f, 0.045f, 400, seed), noiseBurst(0.1f, 0.03f, 0.9f, seed), 0.3f);
        break;
    case Hit::TomLow:
    case Hit::TomMid:
    case Hit::TomHigh: {
        const float base = hit == Hit::TomLow ? 90.0f : hit == Hit::TomMid ? 130.0f : 180.0f;
        out = add(sweptSine(0.6f, base * 1.6f, base + 5 * c, 0.05f, 0.22f),
                  noiseBurst(0.05f, 0.01f, 0.6f, seed), 0.2f);
        break;
    }
    case Hit::Crash:
        out = add(metallic(1.8f, 0.7f, 340 + 15 * c, seed), noiseBurst(1.8f, 0.6f, 0.92f, seed), 0.8f);
        break;
    case Hit::Ride:
        out = add(metallic(1.5f, 0.6f, 520, seed), fmBell(2900, 1.5f), 0.08f);
        break;
    case Hit::Cowbell: {
        Mono a = sawChord({540, 800}, 0.35f, 0.1f, 0.6f);
        out = bandPass(a, 800, 3);
        break;
    }
    case Hit::Clave:
        out = sweptSine(0.12f, 2500, 2480, 0.01f, 0.02f);
        break;
    case Hit::CongaLow:
    case Hit::CongaHigh: {
        const float base = hit == Hit::CongaLow ? 190.0f : 280.0f;
        out = add(sweptSine(0.4f, base * 1.3f, base, 0.01f, 0.12f), noiseBurst(0.02f, 0.004f, 0.5f, seed),
                  0.3f);
        break;
    }
    case Hit::Bongo:
        out = sweptSine(0.25f, 520, 400 + 20 * c, 0.01f, 0.07f);
        break;
    case Hit::Shaker:
        out = noiseBurst(0.15f, 0.04f, 0.97f, seed);
        for (size_t i = 0; i < out.size(); ++i)
            out[i] *= std::min(1.0f, float(i) / 600.0f);
        break;
    case Hit::Tambourine:
        out = add(metallic(0.4f, 0.12f, 1900, seed), noiseBurst(0.3f, 0.08f, 0.97f, seed), 0.7f);
        break;
    case Hit::Agogo:
        // After 0.5 s the bell is still at about 66% of its level, so the fade at the end is what
        // finishes this hit.
        out = fmBell(920 + 40 * c, 0.5f);
        break;
    case Hit::Guiro: {
        out = make(0.35f);
        for (int scrape = 0; scrape < 12; ++scrape)
            mixAt(out, noiseBurst(0.02f, 0.006f, 0.8f, seed + uint32_t(scrape)), size_t(scrape) * 1200);
        break;
    }
    case Hit::Zap:
        out = sweptSine(0.3f, 3000, 80, 0.04f, 0.12f);
        break;
    case Hit::Noise:
        out = noiseBurst(0.8f, 0.25f, 0.6f, seed);
        break;
    case Hit::Blip:
        out = sweptSine(0.1f, 1200 + 200 * c, 1200 + 200 * c, 1.0f, 0.03f);
        break;
    case Hit::OrchestraStab:
        out = add(sawChord({130.8f, 196.0f, 261.6f, 329.6f, 392.0f}, 0.9f, 0.3f, 0.5f),
                  noiseBurst(0.05f, 0.01f, 0.5f, seed), 0.3f);
        break;
    case Hit::BrassStab:
        out = sawChord({174.6f, 220.0f, 261.6f, 349.2f}, 0.7f, 0.25f, 0.25f);
        break;
    case Hit::SynthChord:
        out = sawChord({220.0f, 261.6f, 329.6f, 392.0f}, 1.2f, 0.5f, 0.15f);
        break;
    case Hit::BassHit:
        out = sawChord({55.0f}, 0.8f, 0.35f, 0.1f);
        break;
    case Hit::VoxAh:
        out = vowel(196.0f, 1.2f);
        break;
    case Hit::Bell:
        out = fmBell(523.3f, 2.0f);
        break;
    case Hit::Pluck:
        out = pluck(220.0f, 1.2f, seed);
        break;
    case Hit::SubDrop:
        out = sweptSine(1.5f, 90, 30, 0.5f, 0.6f);
        break;
    case Hit::Metal:
        out = add(metallic(0.6f, 0.2f, 700, seed), fmBell(1375, 0.6f), 0.4f);
        break;
    }
    // A short fade at the end keeps every file free of a final click.
    for (size_t i = 0; i < std::min<size_t>(256, out.size()); ++i)
        out[out.size() - 1 - i] *= float(i) / 256.0f;
    // Comes last so that the peak is measured on the layered, shaped and faded sound. A Hit value
    // without a case leaves `out` empty, and the fade and this call both pass over it.
    normalize(out);
    return out;
}

} // namespace pad_samples
