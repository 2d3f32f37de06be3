// The engine's lookup tables: the constant ones (built once per process, the wave tables
// by inverse FFT and the measured curves by monotone cubic interpolation through their
// reference points) and the ones each engine builds for its sample rate.
#include "CVq40Dsp.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <mutex>
#include <numbers>
#include <vector>

// Fills the lookup tables in three stages. BuildConstantTables computes the static tables once for
// the process, BuildEngineTables fills an engine's rate-independent curves, and SetFs derives the
// coefficients and increments that depend on the sample rate. SetFs reads the level curve, so
// BuildEngineTables has to run before it. On a ready engine SetFs also replays the stored knob
// values whose results come from the tables it has just rebuilt.
float CVq40Dsp::fKbdCvTBL[128];
float CVq40Dsp::fBaseNoteTBL[1536];
float CVq40Dsp::fInvBaseVoltageTBL[1536];
float CVq40Dsp::fSemiNoteTBL[1201];
// One row per note number, so that high notes carry fewer harmonics. The 2049th sample repeats the
// first, which lets an interpolating reader cross the end of the period without wrapping.
float CVq40Dsp::fTriTBL[128][2049];
float CVq40Dsp::fSawTBL[128][2049];
int32_t CVq40Dsp::iSawTBL[128][2049];
float CVq40Dsp::fPwOffsetTBL[128][1025];
float CVq40Dsp::fVcaTBL[501];
float CVq40Dsp::VELMAR35LimiterTBL[513];
float CVq40Dsp::Vq40TriHarm[1024];

// The product of each pair is a length in units of 1/96 of a whole note: {3, 12} is 36/96, or 3/8.
// The order must match the display labels.
const tagVq40TempoSyncTime CVq40Dsp::tempoSyncTimes_[17] = {
    {8, 96}, {4, 96}, {2, 96}, {1, 96}, {3, 24}, {1, 48}, {3, 12}, {1, 32},  {1, 24},
    {3, 6},  {1, 16}, {1, 12}, {1, 8},  {1, 6},  {1, 4},  {1, 3},  {1, 1.5f}};

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kWaveLength = 2048;

// Copies the bit pattern unchanged. The one mask built this way, every bit set except the sign,
// has no ordinary float literal.
float constantBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

} // namespace

#define VQ40_LANES(x)                                                                                        \
    { x, x, x, x }
// Each constant is repeated over four lanes. Entries are found by position, so repeated values
// such as 0.8506913 cannot be merged without renumbering the rest.
const float CVq40Dsp::sm_mConstants[32][4] = {
    VQ40_LANES(0.01f),     VQ40_LANES(1e-5f),      VQ40_LANES(1e-4f),
    VQ40_LANES(0.083333f), VQ40_LANES(0.166666f),  VQ40_LANES(0.1f),
    VQ40_LANES(0.5f),      VQ40_LANES(0.95f),      VQ40_LANES(0.8506913f),
    VQ40_LANES(0.998f),    VQ40_LANES(0.8506913f), VQ40_LANES(0.8506913f),
    VQ40_LANES(1.0f),      VQ40_LANES(-1.0f),      VQ40_LANES(1.2848654f),
    VQ40_LANES(2.5f),      VQ40_LANES(30.0f),      VQ40_LANES(127.0f),
    VQ40_LANES(128.0f),    VQ40_LANES(500.0f),     VQ40_LANES(512.0f),
    VQ40_LANES(1024.0f),   VQ40_LANES(1500.0f),    VQ40_LANES(2048.0f),
    VQ40_LANES(1024.0f),   VQ40_LANES(1025.0f),    VQ40_LANES(constantBits(0x7FFFFFFFu)),
    VQ40_LANES(2.0f),      VQ40_LANES(1.5f),       VQ40_LANES(48.0f),
    VQ40_LANES(36.0f),     VQ40_LANES(0.6666f)};
#undef VQ40_LANES

namespace {

// In-place radix-2 FFT of a power-of-two length; `inverse` uses e^{+i...} without scaling.
void fft(std::vector<std::complex<double>>& a, bool inverse) {
    const size_t n = a.size();
    // Reorders the input by bit-reversed index, with j counting upwards from the top bit. The i <
    // j test swaps each pair once; a second swap would undo the first.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    // Butterfly passes combine blocks of doubling length. The halving scheme works only when n is
    // a power of two.
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = 2.0 * kPi / double(len) * (inverse ? 1.0 : -1.0);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0);
            for (size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Samples one period of Σ c_k cos(2πkφ) + s_k sin(2πkφ) on 2048 points.
void synthesize(const std::vector<double>& cosines, const std::vector<double>& sines, float* out) {
    std::vector<std::complex<double>> bins(kWaveLength);
    for (size_t k = 1; k < cosines.size() && k < kWaveLength / 2; ++k) {
        // Half of each harmonic goes to bin k and its conjugate to the mirrored bin, so the
        // imaginary parts cancel and the unscaled inverse yields c·cos + s·sin directly. Bin 0
        // stays empty, which leaves the wave without a DC part.
        bins[k] += std::complex<double>(cosines[k], -sines[k]) * 0.5;
        bins[kWaveLength - k] += std::complex<double>(cosines[k], sines[k]) * 0.5;
    }
    fft(bins, true);
    for (int n = 0; n < kWaveLength; ++n)
        out[n] = float(bins[n].real());
    out[kWaveLength] = out[0];
}

// Harmonics a row keeps: 1 .. max(⌊H⌋ − 1, 1), H = 22,050 / f_r.
int keptHarmonics(int row, double& h) {
    // Rows are MIDI note numbers, with row 69 at 440 Hz: h = 22050 / 440 = 50.1, and 49 harmonics
    // are kept. The limit is fixed at 22050 Hz rather than tied to an engine's rate, so all
    // engines can share the tables. The unrounded h goes back to the caller.
    const double f = 440.0 * std::pow(2.0, (row - 69) / 12.0);
    h = 22050.0 / f;
    return std::max(int(std::floor(h)) - 1, 1);
}

// Saw roll-off exp(−α k²) with α H² rising linearly with the row, fitted to the rows
// whose roll-off is known (60, 80 and 100).
double sawRollOff(int row, double h, int k) {
    // The line drops below zero under row 25, where the clamp leaves the harmonics without any
    // roll-off. At row 60 the factor at k = H is exp(−2.0225), about 0.13.
    const double c = std::max(2.0225 + 0.05772 * (row - 60), 0.0);
    return std::exp(-c / (h * h) * double(k) * double(k));
}

// Triangle roll-off exp(−β k²), ln β linear in the row through rows 80 and 100.
double triRollOff(int row, int k) {
    // Solves for β where the roll-off is 0.916 at harmonic 25 (row 80) and 0.186 at harmonic 7
    // (row 100), the highest harmonics kept in those rows.
    const double lnBeta80 = std::log(-std::log(0.916) / 625.0);
    const double lnBeta100 = std::log(-std::log(0.186) / 49.0);
    const double lnBeta = lnBeta80 + (lnBeta100 - lnBeta80) * (row - 80) / 20.0;
    return std::exp(-std::exp(lnBeta) * double(k) * double(k));
}

// Monotone cubic (Fritsch–Carlson) through the points; `startSlope` fixes the first slope.
class MonotoneCurve {
public:
    // Needs at least two points with strictly increasing x, since it divides by each interval.
    // After the moves the parameters are spent, so the body works on the members, and d_ can take
    // its size from x_ because x_ is declared first.
    MonotoneCurve(std::vector<double> x, std::vector<double> y, double startSlope = NAN)
        : x_(std::move(x)), y_(std::move(y)), d_(x_.size()) {
        const size_t n = x_.size();
        std::vector<double> delta(n - 1), h(n - 1);
        for (size_t i = 0; i + 1 < n; ++i) {
            h[i] = x_[i + 1] - x_[i];
            delta[i] = (y_[i + 1] - y_[i]) / h[i];
        }
        // NaN marks that no start slope was given; the first segment's own slope is used then.
        d_[0] = std::isnan(startSlope) ? delta[0] : startSlope;
        d_[n - 1] = delta[n - 2];
        for (size_t i = 1; i + 1 < n; ++i) {
            // At a peak, a valley or a flat stretch the slope is forced to zero, which prevents
            // overshoot between the points and a division by a zero delta below.
            if (delta[i - 1] * delta[i] <= 0.0) {
                d_[i] = 0.0;
            } else {
                const double w1 = 2.0 * h[i] + h[i - 1], w2 = h[i] + 2.0 * h[i - 1];
                // A weighted harmonic mean leans toward the flatter neighbour, which keeps the
                // curve monotone.
                d_[i] = (w1 + w2) / (w1 / delta[i - 1] + w2 / delta[i]);
            }
        }
    }

    // Finds the segment by linear search and evaluates the cubic Hermite form. Outside the points
    // the end segment is simply extended, so callers stay within the range.
    double operator()(double t) const {
        size_t i = 0;
        while (i + 2 < x_.size() && t > x_[i + 1])
            ++i;
        const double h = x_[i + 1] - x_[i];
        const double s = (t - x_[i]) / h;
        const double s2 = s * s, s3 = s2 * s;
        return (2 * s3 - 3 * s2 + 1) * y_[i] + (s3 - 2 * s2 + s) * h * d_[i] +
               (-2 * s3 + 3 * s2) * y_[i + 1] + (s3 - s2) * h * d_[i + 1];
    }

private:
    std::vector<double> x_, y_, d_;
};

// floor(…) of the tables: values under 1e-5 are raised to 1e-5.
float floorTiny(double x) {
    return float(std::max(x, 1e-5));
}

// One-pole low-pass coefficient and first-order high-pass coefficient for f at fs.
double omega(double f, double fs) {
    // Frequencies above half the sample rate are held at π, so the coefficient formulas do not
    // fold back.
    return f / fs > 0.5 ? kPi : 2.0 * kPi * f / fs;
}
double pole(double f, double fs) {
    // Comes from asking for half power at f, which gives p² − b·p + 1 = 0. The roots multiply to
    // 1, and the smaller one is taken, so p does not exceed 1: it is 1 at f = 0 and 3 − √8 = 0.17
    // at the Nyquist limit.
    const double b = 4.0 - 2.0 * std::cos(omega(f, fs));
    return (b - std::sqrt(b * b - 4.0)) / 2.0;
}
double hpc(double f, double fs) {
    const double w = omega(f, fs);
    return (1.0 - std::sin(w)) / std::cos(w);
}

void buildWaveTables() {
    // Harmonic amplitudes of the triangle: the measured first entries, then a tail fitted
    // so that row 0 spans −0.1 .. 0.0621.
    static const double kHead[16] = {0.6843, 1.0374, 0.0512, 0.0869, 0.0358, 0.0209, 0.0254, 0.0081,
                                     0.0174, 0.0058, 0.0116, 0.0056, 0.0077, 0.0056, 0.0054, 0.0053};
    // The tail meets the last measured entry at k = 15 and halves the index ratio from there: k =
    // 30 gives about 0.0025. This runs before the row loop, which reads the array.
    for (int k = 0; k < 1024; ++k)
        CVq40Dsp::Vq40TriHarm[k] = k < 16 ? float(kHead[k]) : float(0.0053 * std::pow(15.0 / k, 1.058));

    for (int r = 0; r < 128; ++r) {
        double h = 0.0;
        // Harmonics above the table's Nyquist are left out, as an inverse FFT of the
        // table's length gives.
        const int kept = std::min(keptHarmonics(r, h), kWaveLength / 2 - 1);
        std::vector<double> none(kept + 1, 0.0), sines(kept + 1, 0.0), cosines(kept + 1, 0.0);
        for (int k = 1; k <= kept; ++k) {
            const double g = k == 1 ? 1.0 : sawRollOff(r, h, k);
            // The alternating sign puts the jump in the middle of the period. Without roll-off the
            // sum approaches −0.54042·πφ, so the wave starts at 0 and reaches about −0.85 just
            // before the jump.
            sines[k] = (k % 2 ? -1.0 : 1.0) * 0.54042 * g / k;
            const double harm = k == 1 ? 1.0 : (k < 1024 ? CVq40Dsp::Vq40TriHarm[k] : 0.0) * triRollOff(r, k);
            cosines[k] = -0.06297 * harm;
        }
        synthesize(none, sines, CVq40Dsp::fSawTBL[r]);
        synthesize(cosines, none, CVq40Dsp::fTriTBL[r]);
        // The Q31 copy is clamped in double precision, because +1.0 would scale to 2^31, one more
        // than int32 can hold.
        for (int n = 0; n <= kWaveLength; ++n)
            CVq40Dsp::iSawTBL[r][n] = int32_t(
                std::clamp(double(CVq40Dsp::fSawTBL[r][n]) * 2147483648.0, -2147483648.0, 2147483647.0));

        // Pulse offset: minus the lowest level of S(φ) − S(φ + 0.5 + j/2048), found every
        // eighth width step and interpolated between.
        const float* s = CVq40Dsp::fSawTBL[r];
        float coarse[129];
        for (int step = 0; step <= 128; ++step) {
            // Step 128 shifts by a full period; the mask wraps it to zero, both samples coincide
            // and the offset is 0.
            const int shift = kWaveLength / 2 + step * 8;
            float lowest = 0.0f;
            for (int n = 0; n < kWaveLength; ++n)
                lowest = std::min(lowest, s[n] - s[(n + shift) & (kWaveLength - 1)]);
            coarse[step] = -lowest;
        }
        for (int j = 0; j <= 1024; ++j) {
            const int step = j / 8;
            const float frac = float(j % 8) / 8.0f;
            // Width 12 falls halfway between coarse steps 1 and 2. The last width takes its entry
            // directly, as there is no coarse[129] to interpolate toward.
            CVq40Dsp::fPwOffsetTBL[r][j] =
                step >= 128 ? coarse[128] : coarse[step] + frac * (coarse[step + 1] - coarse[step]);
        }
    }
}

void buildCurveTables() {
    const MonotoneCurve vca({45, 50, 100, 150, 200, 250, 300, 400, 500},
                            {1e-5, 0.00765, 0.11605, 0.23580, 0.35397, 0.46932, 0.58157, 0.79676, 1.0});
    // Entries 0 and 1 are exactly zero and 2..45 sit at the floor. The curve takes over from 46,
    // which stays inside its reference points.
    for (int i = 0; i <= 500; ++i)
        CVq40Dsp::fVcaTBL[i] = i < 2 ? 0.0f : i <= 45 ? 1e-5f : floorTiny(vca(i));

    // The limiter's gain: exactly 1 up to entry 20, then falling through its reference points.
    const MonotoneCurve limiter({20, 40, 51.2, 61.44, 64, 128, 192, 256, 320, 384, 448, 512},
                                {1.0, 0.99995, 0.9996, 0.9986, 0.99759, 0.75948, 0.54524, 0.42566, 0.35058,
                                 0.29912, 0.26166, 0.23354},
                                0.0);
    // The curve was given a start slope of 0, so it leaves the flat part at entry 20 without a
    // kink.
    for (int i = 0; i <= 512; ++i)
        CVq40Dsp::VELMAR35LimiterTBL[i] = i <= 20 ? 1.0f : float(limiter(i));
}

} // namespace

void CVq40Dsp::BuildConstantTables() {
    static std::once_flag once;
    // Engines may be created on several threads: the first caller builds the tables and the others
    // wait until they are complete.
    std::call_once(once, [] {
        for (int n = 0; n < 128; ++n)
            fKbdCvTBL[n] = float(std::pow(2.0, n / 12.0) / 120.0);
        // Splits a logarithm into octave and remainder. For i = 1000 the octave is 9: base note
        // 108 and factor 1/512, leaving 1.953, whose 12·log2 is 11.59, for a total of 119.59
        // semitones. Entries 0 and 1 share octave 0, which avoids log2(0).
        for (int i = 0; i < 1536; ++i) {
            const int octave = i < 2 ? 0 : int(std::floor(std::log2(double(i))));
            fBaseNoteTBL[i] = float(12 * octave);
            fInvBaseVoltageTBL[i] = float(std::ldexp(1.0, -octave));
        }
        for (int j = 0; j <= 1200; ++j)
            fSemiNoteTBL[j] = float(12.0 * std::log2(1.0 + j / 1200.0));
        buildWaveTables();
        buildCurveTables();
    });
}

void CVq40Dsp::BuildEngineTables() {
    for (int k = 0; k <= 128; ++k) {
        const double g = std::pow(2.0, k / 128.0) - 1.0;
        // A curve that starts slowly and ends at 1: at k = 64, g is 0.414 and the entry 0.243.
        // Later tables, including the time tables in SetFs, are computed from it.
        m_levelTbl[k] = k == 0 ? 1e-5f : float(std::max(0.5 * (g + g * g * g), 1e-5));
        const double d = k / 128.0;
        m_peakTbl[k] =
            k == 128 ? 1.1610008f : floorTiny(1.1610008 * d / (1.0 / (1.0 / (1.0 - d) + 50.0 / 11.0) + d));
        // Flat up to entry 88, then a quadratic fall that reaches 1.001 at entry 109, where the
        // constant part continues.
        m_peakCeilTbl[k] = k <= 88   ? 1.1610008f
                           : k < 110 ? float(1.1610008 - 0.16 * std::pow((k - 88) / 21.0, 2.0))
                                     : 1.001f;
        m_espGainTbl[k] =
            k == 0 ? 1e-5f : floorTiny(22.0 / ((1.28e-4 / k + 1e-6) * (1002200.0 - 7812.5 * k)));
        // Falls as the knob rises, from about 0.94 to 0.0713, so turning it up lowers the
        // threshold.
        m_espThresholdTbl[k] =
            k == 128 ? 0.0713f : floorTiny(0.07130434782608697 + 0.006793478260869566 * (128 - k));
    }
    for (int k = 0; k <= 128; ++k)
        m_espCvAdjustTbl[k] = floorTiny(0.08718396 + 0.8718396 * m_levelTbl[k]);
    for (int j = 0; j <= 1280; ++j) {
        // d stays within 0.001..0.999, so neither reciprocal exceeds about 1000.
        const double d = j == 1280 ? 0.999 : 0.001 + 0.0007796875 * j;
        m_mgDTbl[j] = float(d);
        m_mgInvDTbl[j] = float(1.0 / d);
        m_mgInvOneMinusDTbl[j] = float(1.0 / (1.0 - d));
    }
}

void CVq40Dsp::SetFs(float sampleRate) {
    // A non-finite rate becomes 44100 and others are clamped, so the divisions by fs below are
    // well defined.
    m_fs = std::isfinite(sampleRate) ? std::clamp(sampleRate, 1000.0f, 1536000.0f) : 44100.0f;
    const double fs = m_fs;
    m_noisePole1 = float(pole(4617.6483, fs));
    m_noisePole2 = float(pole(30.0, fs));
    for (auto* block : m_block)
        for (int l = 0; l < 4; ++l) {
            block->noisePole1[l] = m_noisePole1;
            block->noisePole2[l] = m_noisePole2;
        }
    for (int k = 0; k <= 128; ++k)
        m_mgIncTbl[k] = float((k == 128 ? 19.0 : 0.115 + 0.1475390625 * k) / fs);
    // Turns a time of a·l² + b seconds into an increment per sample. For the EG 1 attack at full
    // knob, 6.600495 s at 44100 Hz is about 3.4e-6; b sets the shortest time.
    auto rate = [&](float* table, double a, double b) {
        for (int k = 0; k <= 128; ++k) {
            const double l = m_levelTbl[k];
            table[k] = float(1.0 / ((a * l * l + b) * fs));
        }
    };
    rate(m_eg1DelayTbl, 13.6, 0.02244);
    rate(m_eg1AttackTbl, 6.6, 0.000495);
    rate(m_eg1ReleaseTbl, 6.6, 0.003795);
    rate(m_eg2HoldTbl, 20.0, 0.001);
    rate(m_eg2AttackTbl, 13.6, 0.004216);
    rate(m_eg2DecayTbl, 6.8, 0.00782);
    rate(m_eg2ReleaseTbl, 6.8, 0.00102);
    for (int k = 0; k <= 128; ++k)
        m_sustainTbl[k] = k == 128 ? 1.00034f : floorTiny(0.0078151606 * k);
    for (int i = 0; i <= 128; ++i) {
        // Semitone steps around 523.25 Hz at entry 64, from about 13 Hz up to 21096 Hz.
        const double f = i == 128 ? 21096.16364242367 : 523.2511306011972 * std::pow(2.0, (i - 64) / 12.0);
        m_lpfPoleTbl[i] = float(pole(f, fs));
        m_hpfCoefTbl[i] = float(hpc(f, fs));
        const double d = std::min(f / fs, 0.5);
        const double t = std::tan(kPi / 2.0 - kPi * d);
        const double a = std::cos(2.0 * kPi * d) * t + std::sin(2.0 * kPi * d);
        const double b = a - t - std::sin(4.0 * kPi * d) - std::cos(4.0 * kPi * d) * t;
        // With x = π·d this reduces to 1 − 2·sin(x): close to 1 at low frequencies and 0 at d =
        // 1/6. The max keeps rounding from handing the square root a negative number.
        m_fbCoefTbl[i] = float((std::sqrt(std::max(4.0 * a * a + 4.0 * a * b, 0.0)) - 2.0 * a) / (-2.0 * a));
    }
    // Phase increment in cycles per sample: row 69 is 440 / fs. The cap of 0.5 holds it at half a
    // cycle when the rate is low.
    for (int r = 0; r < 128; ++r)
        m_noteInc[r] = float(std::min(13.75 * std::pow(2.0, (r - 9) / 12.0) / fs, 0.5));
    for (int i = 0; i < 128; ++i)
        m_fineTbl[i] = float(m_globalTune * std::pow(2.0, i / 1536.0));
    for (int k = 0; k <= 128; ++k) {
        const double l = m_levelTbl[k];
        m_portaTbl[k] = float(4.0 / ((0.44 * l * l + 0.0001496) * fs));
    }
    m_shLag = float(1.0 - 9090.90909090909 / fs);
    for (int i = 0; i < 1024; ++i) {
        // u falls from 1.09 to nearly 0 over the table, so the time shrinks and the coefficient
        // drops as the index rises. The floor keeps it positive at low sample rates.
        const double u = 1.0909090909090908 - 0.001065340909090909 * i;
        m_mvcaTbl[i] =
            floorTiny(1.0 - 64.0 / ((0.0030296595883142746 + 0.004905163142985015 * u * u * u * u) * fs));
    }
    m_mvcaTbl[1024] = floorTiny(1.0 - 21124.4855 / fs);
    for (int k = 0; k <= 128; ++k) {
        // Entries 0 and 1 are equal because the divisor is held at 1. The frequency falls to about
        // 3183 Hz at the top of the knob.
        m_espSigPoleTbl[k] = float(pole(203718.327157626 / std::max(k, 1) + 1591.549430918953, fs));
        m_espLowCutTbl[k] =
            float(hpc(k == 128 ? 2412.565114514745 : std::pow(2.0, 0.08756567425569177 * k) + 46.283108, fs));
        m_espHighCut1Tbl[k] = float(
            pole(k == 128 ? 5303.716621739063 : std::pow(2.0, 0.09644131545954288 * k) + 103.02284, fs));
        m_espHighCut2Tbl[k] = float(
            pole(k == 128 ? 282.1724041984949 : std::pow(2.0, 0.06255864873318737 * k) + 24.836841, fs));
    }
    // The factor (1 + p) / 2 gives this DC blocker unity gain at the top of the spectrum. Both
    // numbers are stored in Q31.
    const double p = hpc(23.31, fs);
    m_espDcB0 = int64_t((0.5 * p + 0.5) * 2147483648.0);
    m_espDcP = int64_t(p * 2147483648.0);
    // One-pole coefficients of the form 1 − 1/(τ·fs): τ is 1 ms for the attack and 22 ms for the
    // release.
    m_espAttack = int64_t((1.0 - 999.99994 / fs) * 2147483648.0);
    m_espRelease = int64_t((1.0 - 45.454544 / fs) * 2147483648.0);
    m_espMono = int64_t(pole(350.0, fs) * 2147483648.0);
    // A full fade lasts 20 ms, which is 882 samples at 44100 Hz. The float and Q31 steps describe
    // the same slope.
    m_fadeStep = float(50.0 / fs);
    m_fadeStepFixed = int64_t(50.0 / fs * 2147483648.0);
    m_counter64 = 0;
    m_counter16 = 0;
    m_calcCoefCounter = 0;
    m_extModCounter = 0;

    // The rate-dependent settings follow the new tables.
    if (m_ready) {
        // These are the knobs whose setters copy values out of tables that change with fs. Sustain
        // (28) and the ESP knobs 33 and 34 read rate-independent ones and are left out. A new
        // rate-dependent knob has to be added here, or it keeps its value for the old rate.
        for (int id : {3, 21, 22, 23, 24, 25, 26, 27, 29, 30, 31, 32})
            CallSetter(id, m_params[id]);
    }
}
