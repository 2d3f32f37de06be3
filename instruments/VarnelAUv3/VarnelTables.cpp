/*
 * Computes every table that depends on the sample rate: phase increments per note, filter
 * coefficients and three sets of wavetable rows. ForRate looks a rate up in a process-wide map
 * under a lock and calls Build on the first request. Build stores the rate first, because each
 * fill step divides by it, and the steps are otherwise independent of each other. For the
 * wavetables, the builder's constructor prepares sine and bit-reversal tables. CreateOscTBL then
 * writes one spectrum per row into the shared re/im buffers, runs RunIFFT over them in place and
 * copies the real part out.
 */
#include "VarnelAUv3/VarnelTables.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace velmar::quenrel {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Half of ln 2, so exp(-kHalfLn2 * u * u) falls to 1/sqrt(2) at u = 1.
constexpr double kHalfLn2 = 0.34657359027997264;
constexpr double kC5 = 523.2511306011972;

enum class Wave { Triangle, Saw, Window };

// Fills fSemiTBL and fCentTBL.
void buildPitchTables(VarnelRateTables& t)
{
    // Each entry is the step through a 2048-sample cycle per output sample. At 48000 Hz, n = 69
    // gives 2048 * 440 / 48000 = 18.77. The cap of 1024 is half a cycle, the Nyquist limit, and at
    // that rate it takes effect at row 139 alone.
    for (int n = 0; n < kWaveRows; ++n)
        t.fSemiTBL[static_cast<size_t>(n)] =
            static_cast<float>(std::min(2048.0 * 440.0 * std::pow(2.0, (n - 69) / 12.0) / t.sampleRate, 1024.0));
    // There are 128 steps to the semitone, as 1536 = 12 * 128. Entry 64 is a quarter tone, about
    // 1.0293, and the table ends one step short of the next semitone.
    for (int k = 0; k < 128; ++k)
        t.fCentTBL[static_cast<size_t>(k)] = static_cast<float>(std::pow(2.0, k / 1536.0));
}

// The SR4 ladder's pole and feedback all-pass tables, 1536 steps per octave around C5.
void buildLadderTables(VarnelRateTables& t)
{
    t.fVcfLpfTBL.assign(kVcfTableSize, 0.0f);
    t.fVcfApfTBL.assign(kVcfTableSize, 0.0f);
    double lastAllPass = 0.0;
    // The index runs 5 1/3 octaves either side of C5, from about 13 Hz to 21.1 kHz. It must
    // ascend, because the fallback below reuses the coefficient of the next lower frequency.
    for (int i = -kVcfTableCentre; i <= kVcfTableCentre; ++i) {
        const double f = kC5 * std::pow(2.0, i / 1536.0);
        const double w = std::min(f / t.sampleRate, 0.5);
        const double omega = 2.0 * kPi * w;
        const double s = std::sin(omega);
        const double c = std::cos(omega);
        const double b = 4.0 - 2.0 * c;
        // The smaller root of p^2 - b*p + 1 = 0, which gives a one-pole low-pass half its power at
        // omega. The roots multiply to 1, so this one never exceeds 1. The floor is 3 - 2*sqrt(2),
        // the root's value at the Nyquist limit where b = 6.
        const double p = std::max((b - std::sqrt(b * b - 4.0)) / 2.0, 0.17157399654388428);

        const double g = std::pow(1.0 - p, 4.0);
        const double p2 = p * p;
        const double p3 = p2 * p;
        const double p4 = p3 * p;
        // reD and imD are the real and imaginary parts of (1 - p*e^(-i*omega))^4, the denominator
        // of four equal poles in series, multiplied out.
        const double reD = 1.0 - 4.0 * p * c + 6.0 * p2 * std::cos(2 * omega) - 4.0 * p3 * std::cos(3 * omega) +
                           p4 * std::cos(4 * omega);
        const double imD = 4.0 * p * s - 6.0 * p2 * std::sin(2 * omega) + 4.0 * p3 * std::sin(3 * omega) -
                           p4 * std::sin(4 * omega);
        const double x = -g * (reD * s + imD * c);
        const double y = g * (reD * c - imD * s);
        // The phase at omega of the four poles plus one sample of delay; x and y carry the extra
        // rotation by omega.
        const double phi = std::atan2(x, y);
        const double tn = std::tan(phi + kPi / 2.0);
        const double q = s * tn - c;
        // Solves a quadratic for the first-order all-pass (z^-1 - a) / (1 - a*z^-1) whose phase at
        // omega brings the total with phi to a whole multiple of pi.
        double allPass = (2.0 - std::sqrt(4.0 + 4.0 * (s * tn + c) * q)) / (-2.0 * q);
        // At the Nyquist limit the formula divides by zero; the coefficient stays where it was.
        if (!std::isfinite(allPass))
            allPass = lastAllPass;
        lastAllPass = allPass;
        t.fVcfLpfTBL[static_cast<size_t>(i + kVcfTableCentre)] = static_cast<float>(p);
        t.fVcfApfTBL[static_cast<size_t>(i + kVcfTableCentre)] = static_cast<float>(allPass);
    }
}

// Entries for k = 88 to 109. The first and last equal the constants used below and above that
// range, so the limit has no jump where the pieces meet.
constexpr double kVq40Limit[22] = {1.161001, 1.160638, 1.159550, 1.157736, 1.155196, 1.151931, 1.147940, 1.143223,
                                   1.137781, 1.131613, 1.124720, 1.117100, 1.108756, 1.099685, 1.089889, 1.079368,
                                   1.068121, 1.056148, 1.043449, 1.030025, 1.015875, 1.001000};

void buildVq40Tables(VarnelRateTables& t)
{
    double lastFeedback = 0.0;
    for (int k = 0; k < kVq40TableSize; ++k) {
        // One entry per semitone with C5 at k = 64, covering the same frequency span as the ladder
        // tables.
        const double f = kC5 * std::pow(2.0, (k - 64) / 12.0);
        const double angle = f / t.sampleRate > 0.5 ? kPi : 2.0 * kPi * f / t.sampleRate;
        const double a = 4.0 - 2.0 * std::cos(angle);
        t.vq40Pole[static_cast<size_t>(k)] = static_cast<float>((a - std::sqrt(a * a - 4.0)) / 2.0);

        const double w = std::min(f / t.sampleRate, 0.5);
        const double tn = std::tan(kPi / 2.0 - kPi * w);
        const double A = std::sin(2 * kPi * w) + tn * std::cos(2 * kPi * w);
        const double B = A - tn - std::sin(4 * kPi * w) - tn * std::cos(4 * kPi * w);
        // A reduces to cot(pi * w), which is zero at w = 0.5, but rounding leaves about 1e-16
        // there and the quotient comes out finite. That is why w is tested as well as isfinite. At
        // 32000 Hz, entries 124 to 128 repeat entry 123.
        double feedback = (std::sqrt(4 * A * A + 4 * A * B) - 2 * A) / (-2 * A);
        // At or above the Nyquist limit A vanishes; the coefficient keeps its last value.
        if (!std::isfinite(feedback) || w >= 0.5)
            feedback = lastFeedback;
        lastFeedback = feedback;
        t.vq40Feedback[static_cast<size_t>(k)] = static_cast<float>(feedback);

        t.vq40Limit[static_cast<size_t>(k)] =
            static_cast<float>(k < 88 ? 1.161001 : (k < 110 ? kVq40Limit[k - 88] : 1.001));

        // k = 128 is kept out because 1 / (1 - x) would divide by zero; it gets 1.1610008, the
        // value the curve approaches. k = 64 gives about 0.889, and k = 0 would give 0 but is
        // raised to 1e-5.
        if (k < 128) {
            const double x = k / 128.0;
            const double curve = 1.1610008 * x / (1.0 / (1.0 / (1.0 - x) + 4.545454545454546) + x);
            t.vq40Resonance[static_cast<size_t>(k)] = static_cast<float>(std::max(curve, 1e-5));
        } else {
            t.vq40Resonance[static_cast<size_t>(k)] = 1.1610008f;
        }
    }
}

} // namespace

VarnelWaveBuilder::VarnelWaveBuilder()
{
    // Sine table by the two-term recurrence for pi/1024: entry k = sin(pi k / 1024).
    const double alpha = 4.706190423828488e-6; // 2 sin^2(pi/2048)
    const double beta = 0.003067956762965976;  // sin(pi/1024)
    double s = 0.0;
    double c = 1.0;
    sine_[0] = 0.0;
    for (int k = 1; k < 256; ++k) {
        // Both new values must come from the old c and s, hence the temporaries.
        const double nc = c - (alpha * c + beta * s);
        const double ns = s - (alpha * s - beta * c);
        c = nc;
        s = ns;
        sine_[static_cast<size_t>(k)] = s;
        // cos(pi k / 1024) equals sin(pi (512 - k) / 1024), so one pass fills both halves of the
        // quarter wave. Entries 256 and 512 are not reached by the loop and are set by hand.
        sine_[static_cast<size_t>(512 - k)] = c;
    }
    sine_[256] = 0.7071067811865476;
    sine_[512] = 1.0;
    for (int k = 513; k <= 1024; ++k)
        sine_[static_cast<size_t>(k)] = sine_[static_cast<size_t>(1024 - k)];
    // Ascending order matters: entries from 2048 on read ones this loop has already negated. The
    // table runs a quarter cycle past 2048 so that a cosine can be read at an offset of 512.
    for (int k = 1024; k < 2560; ++k)
        sine_[static_cast<size_t>(k)] = -sine_[static_cast<size_t>(k - 1024)];

    // Bit reversal by carrying from the top bit.
    int j = 0;
    for (int i = 0; i < kPoints; ++i) {
        bitReverse_[static_cast<size_t>(i)] = j;
        int bit = kPoints / 2;
        // Adds one to j with the carry moving downwards, so j goes 0, 1024, 512, 1536. After the
        // last index every bit is set; bit then reaches 0 and ends the loop.
        while (bit >= 1 && (j & bit)) {
            j ^= bit;
            bit >>= 1;
        }
        j |= bit;
    }
}

void VarnelWaveBuilder::RunIFFT()
{
    for (int i = 0; i < kPoints; ++i) {
        const int r = bitReverse_[static_cast<size_t>(i)];
        // Swapping only when i < r exchanges each pair once; a second swap would undo the first.
        if (i < r) {
            std::swap(re[static_cast<size_t>(i)], re[static_cast<size_t>(r)]);
            std::swap(im[static_cast<size_t>(i)], im[static_cast<size_t>(r)]);
        }
    }
    for (int m = 1; m < kPoints; m *= 2) {
        const int stride = kPoints / (2 * m);
        for (int k = 0; k < m; ++k) {
            const size_t t = static_cast<size_t>(k * stride);
            const double c = sine_[t + 512]; // cos(2 pi t / 2048)
            const double d = sine_[t];       // sin(2 pi t / 2048)
            for (int j = k; j < kPoints; j += 2 * m) {
                const size_t a = static_cast<size_t>(j);
                const size_t b = static_cast<size_t>(j + m);
                // tr and ti are taken before any write, and the b outputs are written before a is
                // overwritten, since both need the old a.
                const double tr = re[b] * c - im[b] * d;
                const double ti = re[b] * d + im[b] * c;
                re[b] = re[a] - tr;
                im[b] = im[a] - ti;
                re[a] += tr;
                im[a] += ti;
            }
        }
    }
}

void VarnelWaveBuilder::CreateOscTBL(VarnelRateTables& tables)
{
    const double sr = tables.sampleRate;
    auto build = [&](Wave wave, std::vector<float>& out) {
        out.assign(static_cast<size_t>(kWaveRows * kWaveRowLength), 0.0f);
        const double k = wave == Wave::Triangle ? 0.00039269908169872416
                                                : (wave == Wave::Saw ? 0.0015707963267948967 : 0.000015707963267948967);
        for (int row = 0; row < kWaveRows; ++row) {
            // The number of harmonics of this row's note that fit below Nyquist. Row 69 at 48000
            // Hz gives 54.5. Low rows are held at 1023, below the transform's middle bin, and very
            // high rows at 1, which leaves just the fundamental.
            const double h = std::clamp(sr / (880.0 * std::pow(2.0, (row - 69) / 12.0)), 1.0, 1023.0);
            const int n = static_cast<int>(h);
            const double b = std::log(h * k);
            // Chosen so that gain(h) = h * k. For the saw, whose harmonics fall as 2 / (pi * x),
            // the level at x = h is then 0.001 whatever the row, and for the window 0.00001. Once
            // h * k reaches 1 there is no taper.
            const double width = b >= 0.0 ? 0.0 : std::sqrt(b / (-kHalfLn2 * h * h));
            auto gain = [&](double x) { return std::exp(-kHalfLn2 * (width * x) * (width * x)); };

            // The transform overwrites both arrays, so each row has to start from zeros.
            re.fill(0.0);
            im.fill(0.0);
            if (wave == Wave::Triangle) {
                im[1] = 0.8105694691387022;
                if (n >= 3)
                    for (int ordinal = 2; ordinal <= std::min(n - 1, 512); ++ordinal) {
                        const int harmonic = 2 * ordinal - 1;
                        const double value = 8.0 * gain(ordinal) / (kPi * kPi * harmonic * harmonic);
                        im[static_cast<size_t>(harmonic)] = ordinal % 2 == 0 ? -value : value;
                    }
            } else {
                im[1] = wave == Wave::Saw ? 0.6366197723675814 : gain(1.0) * 2.0 / kPi;
                if (n >= 3)
                    for (int harmonic = 2; harmonic <= n - 1; ++harmonic) {
                        const double value = 2.0 * gain(harmonic) / (kPi * harmonic);
                        im[static_cast<size_t>(harmonic)] = harmonic % 2 == 0 ? -value : value;
                    }
            }
            RunIFFT();

            float* dst = out.data() + static_cast<size_t>(row) * kWaveRowLength;
            // A purely imaginary spectrum yields a sum of negated sines in re. Reading a quarter
            // cycle on starts the triangle at its trough; reading half a cycle on and negating
            // gives a ramp rising from -1 to 1 with its jump at the row's ends.
            for (int j = 0; j < kPoints; ++j) {
                if (wave == Wave::Triangle)
                    dst[j] = static_cast<float>(re[static_cast<size_t>((j + 512) % kPoints)]);
                else
                    dst[j] = static_cast<float>(-re[static_cast<size_t>((j + 1024) % kPoints)]);
            }
            if (wave == Wave::Window) {
                // Divide by the ideal ramp, then scale so the row is 0 where it follows the
                // ramp and falls towards -1 where the edge is smoothed.
                for (int j = 0; j < kPoints; ++j)
                    if (j != 1024)
                        dst[j] = static_cast<float>(dst[j] / (j / 1024.0 - 1.0));
                // The ideal ramp is zero at the middle sample, which the division skips, so its
                // neighbour's value stands in.
                dst[1024] = dst[1023];
                float peak = 0.0f;
                for (int j = 0; j < kPoints; ++j)
                    peak = std::max(peak, dst[j]);
                for (int j = 0; j < kPoints; ++j)
                    dst[j] = peak > 0.0f ? dst[j] / peak - 1.0f : -1.0f;
                dst[kPoints] = dst[0];
            }
        }
        // One peak is shared by all rows of the table, so they keep their relative levels and the
        // loudest reaches 0.5. The closing copy of sample 0 comes after scaling so that
        // interpolation past sample 2047 meets the scaled value.
        if (wave != Wave::Window) {
            float peak = 0.0f;
            for (int row = 0; row < kWaveRows; ++row)
                for (int j = 0; j < kPoints; ++j)
                    peak = std::max(peak, std::fabs(out[static_cast<size_t>(row * kWaveRowLength + j)]));
            const float scale = 0.5f / peak;
            for (int row = 0; row < kWaveRows; ++row) {
                float* dst = out.data() + static_cast<size_t>(row) * kWaveRowLength;
                for (int j = 0; j < kPoints; ++j)
                    dst[j] *= scale;
                dst[kPoints] = dst[0];
            }
        }
    };
    build(Wave::Triangle, tables.fTriTBL);
    build(Wave::Saw, tables.fSawTBL);
    build(Wave::Window, tables.fWinTBL);
}

std::unique_ptr<VarnelRateTables> VarnelRateTables::Build(double sampleRate)
{
    auto tables = std::make_unique<VarnelRateTables>();
    tables->sampleRate = sampleRate;
    buildPitchTables(*tables);
    buildLadderTables(*tables);
    buildVq40Tables(*tables);
    VarnelWaveBuilder builder;
    builder.CreateOscTBL(*tables);
    return tables;
}

std::shared_ptr<const VarnelRateTables> VarnelRateTables::ForRate(double sampleRate)
{
    // Sets are kept for the life of the process: a rate once used is usually used again,
    // and a set another tone generator renders from must never go away under it.
    static std::mutex mutex;
    static std::map<double, std::shared_ptr<const VarnelRateTables>> sets;
    std::lock_guard lock(mutex);
    // A new rate inserts an empty slot, filled while the lock is held, so concurrent callers wait
    // instead of building twice. If Build throws, the slot stays empty and the next call tries
    // again.
    auto& slot = sets[sampleRate];
    if (!slot)
        slot = Build(sampleRate);
    return slot;
}

} // namespace velmar::quenrel
