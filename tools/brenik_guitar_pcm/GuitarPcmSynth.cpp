/*
 * Renders plucked-string and additive tones into float buffers and shapes them into samples that
 * can loop. A take starts in PluckString, a feedback delay line excited by one period of pluck, or
 * in AdditiveTone, a sum of table sines; Resonate, Drive and the one-pole filters colour it.
 * LoopFramesFor and PeriodLoopFrames pick loop lengths, HoldLevelFrom evens the level and
 * CrossfadeLoop closes the loop. CrossfadeLoop cuts the buffer one frame after the loop, so work
 * that needs the later tail must come before it. Noise generators are created per call, so equal
 * arguments give equal samples.
 */
#include "GuitarPcmSynth.h"

#include <algorithm>
#include <cmath>

namespace brenik_guitar_pcm {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Phase delay (samples) and magnitude of the loss filter (1 - s) + s z^-1 at w rad/sample.
double lossDelay(double s, double w) {
    return std::atan2(s * std::sin(w), (1.0 - s) + s * std::cos(w)) / w;
}
double lossGain(double s, double w) {
    return std::sqrt((1.0 - s) * (1.0 - s) + s * s + 2.0 * s * (1.0 - s) * std::cos(w));
}

// Cubic Lagrange read of y at the fractional time t (k - 1 .. k + 2 must be written).
double readAt(const Mono& y, double t) {
    const double k = std::floor(t);
    const double x = t - k;
    const auto i = ptrdiff_t(k);
    // Times outside the buffer read as 0, so a string can look back past its first frame and find
    // silence.
    auto at = [&y](ptrdiff_t n) { return n >= 0 && size_t(n) < y.size() ? double(y[size_t(n)]) : 0.0; };
    // The four weights sum to 1. At x = 0 they are 0, 1, 0, 0, which returns the stored sample; at
    // x = 0.5 they are -0.0625, 0.5625, 0.5625, -0.0625.
    const double c0 = -x * (x - 1.0) * (x - 2.0) / 6.0;
    const double c1 = (x + 1.0) * (x - 1.0) * (x - 2.0) / 2.0;
    const double c2 = -(x + 1.0) * x * (x - 2.0) / 2.0;
    const double c3 = (x + 1.0) * x * (x - 1.0) / 6.0;
    return c0 * at(i - 1) + c1 * at(i) + c2 * at(i + 1) + c3 * at(i + 2);
}

} // namespace

double KeyHz(double key) {
    return 440.0 * std::pow(2.0, (key - 69.0) / 12.0);
}

size_t Frames(double seconds) {
    return size_t(std::lround(std::max(0.0, seconds) * kRate));
}

float Noise::next() {
    // xorshift32, mapped to -1..1.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(double(state_) / 2147483648.0 - 1.0);
}

Mono PluckString(const StringSpec& spec, size_t frames, size_t startFrame) {
    Mono y(frames, 0.0f);
    if (startFrame >= frames || spec.hz <= 0.0) return y;
    // The filter's gain is the same for s and 1 - s, so weights above 0.5 would brighten the
    // string again instead of dulling it further.
    const double s = std::clamp(spec.damping, 0.0, 0.5);

    // The pluck: a triangle peaked at the pick point (the string's shape when released)
    // and noise combed at the pick point, smoothed, one period long, without offset.
    const double period0 = kRate / (spec.hz * (spec.glide ? spec.glide(0) : 1.0));
    const size_t length = std::max<size_t>(4, size_t(std::lround(period0)));
    // Keeping the apex inside 1..length - 1 leaves both slopes of the triangle at least one sample
    // wide, so neither division below is by zero. At 110 Hz the period is 436.36, length 436, and
    // a pick of 0.15 puts the apex at 65.
    const size_t apex = std::clamp<size_t>(size_t(std::lround(spec.pick * double(length))), 1, length - 1);
    Noise noise(spec.seed);
    std::vector<double> raw(length), pluck(length);
    for (double& v : raw) v = noise.next();
    double smooth = 0.0, mean = 0.0;
    for (size_t i = 0; i < length; ++i) {
        const double shape = i <= apex ? double(i) / double(apex) : double(length - i) / double(length - apex);
        const double combed = raw[i] - (i >= apex ? raw[i - apex] : 0.0);
        const double v = (1.0 - spec.noise) * shape + spec.noise * 0.5 * combed;
        smooth = spec.softness * smooth + (1.0 - spec.softness) * v;
        pluck[i] = smooth;
        mean += smooth;
    }
    mean /= double(length);

    double pitchHz = 0.0, delay = 0.0, feedback = 0.0;
    auto tune = [&](double hz) {
        const double w = 2.0 * kPi * hz / kRate;
        const double period = kRate / hz;
        // The loss filter delays the loop too, so its share is taken off the line: at 110 Hz with
        // s = 0.25 that is about 0.25 of 436.36 samples. At least 3 samples must remain because
        // readAt looks two samples past its position, and y[n - 1] is the newest one written.
        delay = std::max(3.0, period - lossDelay(s, w));
        // The loop is passed once per period, so each pass takes its share of the 60 dB: 110 Hz
        // and t60 = 2 give 220 passes at about 0.969. Dividing by the filter's gain restores what
        // it already removes at the pitch. The cap holds feedback below 1, since the filter passes
        // 0 Hz at full gain.
        feedback = std::min(0.99999, std::pow(10.0, -3.0 * period / (spec.t60 * kRate)) / lossGain(s, w));
        pitchHz = hz;
    };
    tune(spec.hz * (spec.glide ? spec.glide(0) : 1.0));
    double previous = 0.0;
    for (size_t n = startFrame; n < frames; ++n) {
        const size_t t = n - startFrame;
        if (spec.glide) {
            const double hz = spec.glide(t) * spec.hz;
            // Retuning costs several trigonometric and power calls, so it is done just when the
            // glide moves the pitch.
            if (hz != pitchHz) tune(hz);
        }
        const double excite = t < length ? (pluck[t] - mean) * spec.level : 0.0;
        const double delayed = readAt(y, double(n) - delay);
        const double filtered = (1.0 - s) * delayed + s * previous;
        // The one-zero filter needs the previous unfiltered input, so the raw delayed sample is
        // kept, not the filtered one.
        previous = delayed;
        y[n] = float(excite + feedback * filtered);
    }
    return y;
}

Mono Resonate(const Mono& in, const std::vector<Mode>& modes, double dry) {
    Mono out(in.size(), 0.0f);
    for (size_t i = 0; i < in.size(); ++i) out[i] = float(dry * in[i]);
    for (const Mode& m : modes) {
        // The pole radius makes the ringing fall 60 dB in t60 * kRate samples; 0.1 s is 4800
        // samples and gives r = 0.99856.
        const double r = std::pow(10.0, -3.0 / (m.t60 * kRate));
        const double c = 2.0 * r * std::cos(2.0 * kPi * m.hz / kRate);
        // This scales the resonance to a gain of about 1 at its centre whatever its decay, so
        // m.gain is the level the mode adds there.
        const double b = (1.0 - r * r) * 0.5;
        double y1 = 0, y2 = 0, x1 = 0, x2 = 0;
        for (size_t i = 0; i < in.size(); ++i) {
            const double x = in[i];
            const double y = b * (x - x2) + c * y1 - r * r * y2;
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            out[i] += float(m.gain * y);
        }
    }
    return out;
}

void LowPass(Mono& x, double hz) {
    const double a = std::exp(-2.0 * kPi * hz / kRate);
    double y = 0.0;
    for (float& v : x) v = float(y = (1.0 - a) * v + a * y);
}

void HighPass(Mono& x, double hz) {
    const double a = std::exp(-2.0 * kPi * hz / kRate);
    double low = 0.0;
    for (float& v : x) {
        // Same one-pole low pass as in LowPass; subtracting it leaves the rest of the signal.
        low = (1.0 - a) * v + a * low;
        v = float(v - low);
    }
}

void Drive(Mono& x, double drive, double cabinetHz) {
    HighPass(x, 90.0);
    const double norm = Peak(x);
    if (norm <= 0.0) return;
    // Dividing by the peak makes the drive act alike on quiet and loud takes, and dividing by
    // tanh(drive) puts the peak back at 1. With drive 3 a sample at half the peak comes out at
    // 0.91. The drive must not be 0.
    for (float& v : x) v = float(std::tanh(drive * v / norm) / std::tanh(drive));
    LowPass(x, cabinetHz);
    LowPass(x, cabinetHz * 1.6);
}

Mono AdditiveTone(double hz, const std::vector<Partial>& partials, size_t loopStart, size_t loopFrames,
                  uint32_t seed) {
    const size_t total = loopStart + loopFrames;
    Mono out(total, 0.0f);
    if (loopFrames == 0) return out;
    std::vector<double> table(loopFrames);
    for (size_t i = 0; i < loopFrames; ++i) table[i] = std::sin(2.0 * kPi * double(i) / double(loopFrames));
    Noise noise(seed);
    // The envelope settles on its steady value over the second half before the loop.
    const size_t settle = loopStart / 2;
    for (const Partial& p : partials) {
        const double ideal = p.ratio * hz * std::pow(2.0, p.detune / 1200.0) * double(loopFrames) / kRate;
        // Whole cycles per loop make the partial repeat exactly, at the cost of fine tuning. With
        // 440 Hz and 4800 frames a cycle is 10 Hz, so a detune of 5 cents (44.13 cycles) rounds
        // back to 44.
        const auto cycles = uint64_t(std::max(1.0, std::round(ideal)));
        // The phase is drawn before the test that drops partials near the Nyquist limit, so a
        // dropped one does not change the phases of those after it.
        const uint64_t phase = uint64_t(double(loopFrames) * 0.5 * (double(noise.next()) + 1.0)) % loopFrames;
        if (double(cycles) * kRate / double(loopFrames) > 0.45 * kRate) continue;
        const size_t attack = std::max<size_t>(1, Frames(p.attack));
        const double fall = std::exp(-1.0 / std::max(1.0, p.decay * kRate));
        double excess = p.peak - p.steady;
        for (size_t n = 0; n < total; ++n) {
            double a;
            if (n >= loopStart) a = p.steady;
            else {
                double moving = excess;
                if (n >= settle && loopStart > settle)
                    moving *= 0.5 + 0.5 * std::cos(kPi * double(n - settle) / double(loopStart - settle));
                a = p.steady + moving;
                if (n < attack) a *= std::sin(0.5 * kPi * double(n) / double(attack));
                // The excess starts to fall once the attack is over, so the ramp aims at the full
                // peak.
                if (n >= attack) excess *= fall;
            }
            out[n] += float(a * table[(cycles * n + phase) % loopFrames]);
        }
    }
    return out;
}

size_t LoopFramesFor(double hz, double approxSeconds) {
    // For key 60 and 0.1 s this gives 26 cycles in 4770 frames, which sounds at 261.635 Hz instead
    // of 261.626.
    const double cycles = std::max(1.0, std::round(hz * approxSeconds));
    return size_t(std::lround(cycles * kRate / hz));
}

std::vector<Partial> SawPartials(double hz, double top, double rolloff, double peak, double steady, double attack,
                                 double decay) {
    std::vector<Partial> out;
    for (int h = 1; h * hz <= top; ++h) {
        const double level = 1.0 / std::pow(double(h), rolloff);
        out.push_back({double(h), peak * level, steady * level, attack, decay, 0.0});
    }
    return out;
}

size_t PeriodLoopFrames(double hz, double approxSeconds) {
    const double period = kRate / hz;
    const double around = std::max(1.0, approxSeconds * kRate / period);
    size_t best = std::max<size_t>(1, size_t(std::lround(around * period)));
    double bestMiss = 1.0;
    for (int k = std::max(1, int(around * 0.75)); k <= int(around * 1.25) + 1; ++k) {
        const double exact = double(k) * period;
        const double miss = std::fabs(exact - std::round(exact));
        // The small margin keeps the shorter loop when two fit equally well. For 110 Hz and 0.1 s,
        // k runs from 8 to 14 and 11 periods win with exactly 4800 frames.
        if (miss < bestMiss - 1e-9) bestMiss = miss, best = size_t(std::lround(exact));
    }
    return best;
}

void HoldLevelFrom(Mono& x, size_t from, size_t window) {
    // A window of at least 2 frames keeps the hop above 0, without which the loop below would not
    // advance.
    if (window < 2 || from + window > x.size()) return;
    const size_t hop = window / 2;
    std::vector<double> centre, level;
    for (size_t start = from; start + window <= x.size(); start += hop) {
        double sum = 0.0;
        for (size_t i = start; i < start + window; ++i) sum += double(x[i]) * x[i];
        centre.push_back(double(start) + double(window) / 2.0);
        level.push_back(std::sqrt(sum / double(window)));
    }
    const double target = level.front();
    if (target <= 0.0) return;
    size_t j = 0;
    for (size_t n = from; n < x.size(); ++n) {
        const double t = double(n);
        while (j + 1 < centre.size() && centre[j + 1] <= t) ++j;
        double here = level[j];
        if (j + 1 < centre.size() && t > centre[j]) {
            const double f = (t - centre[j]) / (centre[j + 1] - centre[j]);
            // With centres 500 and 1000 and levels 0.2 and 0.1, frame 750 reads 0.15; for a target
            // of 0.2 its gain is 1.33.
            here = level[j] + f * (level[j + 1] - level[j]);
        }
        // Before the first window's centre the gain grows from 1, so nothing jumps at `from`.
        double gain = here > 1e-12 ? target / here : 1.0;
        if (t < centre.front()) gain = 1.0 + (gain - 1.0) * (t - double(from)) / (centre.front() - double(from));
        x[n] = float(x[n] * gain);
    }
}

void CrossfadeLoop(Mono& x, size_t loopStart, size_t loopFrames, size_t fade, bool equalPower) {
    // The cap by loopStart keeps the blended-in frames inside the buffer, and the cap by
    // loopFrames keeps the writes inside the loop.
    fade = std::min({fade, loopStart, loopFrames});
    if (x.size() < loopStart + loopFrames) x.resize(loopStart + loopFrames, 0.0f);
    const size_t end = loopStart + loopFrames;
    for (size_t i = 0; i < fade; ++i) {
        const double t = (double(i) + 0.5) / double(fade);
        const double out = equalPower ? std::cos(0.5 * kPi * t) : 1.0 - t;
        const double in = equalPower ? std::sin(0.5 * kPi * t) : t;
        const size_t at = end - fade + i;
        // With loopStart 1000, 4800 loop frames and a fade of 400, frames 5400..5799 take in
        // 600..999. The last one is then almost frame 999, which leads naturally into frame 1000.
        x[at] = float(out * x[at] + in * x[loopStart - fade + i]);
    }
    x.resize(end + 1);
    x[end] = x[loopStart];
}

void FadeOut(Mono& x, size_t frames) {
    frames = std::min(frames, x.size());
    for (size_t i = 0; i < frames; ++i) {
        // Counting from i + 1 makes the last frame exactly 0: four frames get gains 0.85, 0.5,
        // 0.15 and 0.
        const double t = double(i + 1) / double(frames);
        x[x.size() - frames + i] = float(x[x.size() - frames + i] * 0.5 * (1.0 + std::cos(kPi * t)));
    }
}

void MixInto(Mono& into, const Mono& sound, size_t frame, double gain) {
    if (into.size() < frame + sound.size()) into.resize(frame + sound.size(), 0.0f);
    for (size_t i = 0; i < sound.size(); ++i) into[frame + i] += float(sound[i] * gain);
}

double Peak(const Mono& x) {
    double peak = 0.0;
    for (float v : x) peak = std::max(peak, double(std::fabs(v)));
    return peak;
}

void Normalize(Mono& x, double peak) {
    const double loudest = Peak(x);
    if (loudest <= 0.0) return;
    for (float& v : x) v = float(v * peak / loudest);
}

} // namespace brenik_guitar_pcm
