/*
 * Computes the pitch, filter and waveform tables of one sample rate and shares finished sets
 * between callers. ForRate looks a rate up under a lock and has Build make a missing set. Build
 * works out the pitch and filter entries directly, then makes each waveform row by writing
 * harmonic amplitudes into a spectrum, running the inverse transform and rotating the result. All
 * rows must exist before normalise runs, since it scales a table by one peak taken over every row.
 */
#include "tg/SR4Tables.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kCutoffCentre = 523.2511306011972;

// Amplitudes of one row; `sine` is the imaginary spectrum, the result the row.
enum class Wave { Triangle, Saw, Window };

void buildRow(const CSR4IFFT& fft, Wave wave, int row, float fs, float* out) {
    double re[2048] = {}, im[2048] = {};
    // Number of harmonics of the row's pitch that fit below half the sample rate: row 69 is 440
    // Hz, so at 44100 Hz h is 50.1 and n is 50. The upper clamp keeps bins below 1024, the middle
    // of the spectrum.
    double h = double(fs) / (880.0 * std::pow(2.0, (row - 69) / 12.0));
    h = std::clamp(h, 1.0, 1023.0);
    const int n = int(h);
    const double k = wave == Wave::Triangle ? kPi / 1000.0 * 0.125
                     : wave == Wave::Saw    ? kPi / 1000.0 * 0.5
                                            : kPi / 100000.0 * 0.5;
    const double l = std::log(h * k);
    // Solved so that g(h) equals h * k, about 0.079 for the saw at h = 50.1, which rolls off the
    // top harmonics. Once h * k reaches 1, sigma is 0 and g stays 1.
    const double sigma = l < 0.0 ? std::sqrt(l / (-(std::log(2.0) / 2.0) * h * h)) : 0.0;
    auto g = [&](double m) { return std::exp(-(std::log(2.0) / 2.0) * (sigma * m) * (sigma * m)); };
    switch (wave) {
    case Wave::Triangle:
        im[1] = 8.0 / (kPi * kPi);
        // c counts odd harmonics; c = 512 gives 1023, so stopping before 513 stays in the lower
        // half of the spectrum.
        for (int c = 2; c < n && c != 513; ++c) {
            const int harmonic = 2 * c - 1;
            const double sign = (c + 1) % 2 == 0 ? 1.0 : -1.0;
            im[harmonic] = sign * 8.0 / (kPi * kPi * double(harmonic) * double(harmonic)) * g(c);
        }
        break;
    case Wave::Saw:
    case Wave::Window:
        im[1] = wave == Wave::Saw ? 2.0 / kPi : 2.0 * g(1) / kPi;
        for (int m = 2; m <= n - 1; ++m) {
            const double sign = (m + 1) % 2 == 0 ? 1.0 : -1.0;
            im[m] = sign * 2.0 * g(m) / (kPi * double(m));
        }
        break;
    }
    fft.Run(re, im);
    // An imaginary spectrum leaves a negated sine sum in re. A quarter-cycle turn starts the
    // triangle at its trough; half a cycle plus the negation makes the saw rise from the row's
    // start.
    for (int i = 0; i < 2048; ++i)
        out[i] = wave == Wave::Triangle ? float(re[(i + 512) % 2048]) : float(-re[(i + 1024) % 2048]);
}

void normalise(std::vector<float>& table) {
    float peak = 0.0f;
    for (float v : table)
        peak = std::max(peak, std::fabs(v));
    // One factor for all rows keeps their relative levels; an all-zero table keeps 1 and avoids
    // dividing by zero.
    const float scale = peak > 0.0f ? 0.5f / peak : 1.0f;
    for (int row = 0; row < CSR4Tables::kRows; ++row) {
        float* r = &table[size_t(row) * CSR4Tables::kColumns];
        for (int i = 0; i < 2048; ++i)
            r[i] *= scale;
        // Repeats the first column, so reading the sample after 2047 wraps without a test.
        r[2048] = r[0];
    }
}

// Divides the smoothed ramp by the ideal ramp from -1 to 1 and stores the ratio, relative to its
// peak, minus 1, so no shaped entry ends above 0. The divisor is zero at 1024, which takes its
// neighbour's value instead.
void shapeWindow(float* w) {
    for (int n = 0; n < 1024; ++n)
        w[n] /= 2.0f * (float(n) * (1.0f / 2048.0f)) - 1.0f;
    w[1024] = w[1023];
    for (int n = 1025; n < 2048; ++n)
        w[n] /= 2.0f * (float(n) * (1.0f / 2048.0f)) - 1.0f;
    float m = 0.0f;
    for (int n = 0; n < 2048; ++n)
        m = std::max(m, w[n]);
    if (m <= 0.0f)
        m = 1.0f;
    for (int n = 0; n < 2048; ++n)
        w[n] = w[n] / m - 1.0f;
}

} // namespace

CSR4IFFT::CSR4IFFT() {
    const double s1 = std::sin(kPi / 1024.0);
    const double c1 = 1.0 - std::cos(kPi / 1024.0);
    const double factor = 2.0 * (1.0 - std::cos(kPi / 1024.0));
    m_sine[0] = 0.0;
    m_sine[512] = 1.0;
    // Rotation recurrence: sine rising from index 0, cosine falling from index 512.
    double s = s1, sPrev = 0.0, c = 1.0 - c1, cPrev = 1.0;
    m_sine[1] = s;
    m_sine[511] = c;
    for (int k = 2; k <= 255; ++k) {
        const double sNext = 2.0 * s - sPrev - factor * s;
        const double cNext = 2.0 * c - cPrev - factor * c;
        sPrev = s;
        s = sNext;
        cPrev = c;
        c = cNext;
        m_sine[k] = s;
        m_sine[512 - k] = c;
    }
    m_sine[256] = 0.7071067811865476;
    for (int k = 513; k <= 1024; ++k)
        m_sine[k] = m_sine[1024 - k];
    // Fills a quarter cycle beyond 2048, so that index + 512 reads a cosine without wrapping.
    for (int k = 1025; k < 2560; ++k)
        m_sine[k] = -m_sine[k - 1024];
    int r = 0;
    m_bitReverse[0] = 0;
    // Counts up with the carry running from the top bit down: i = 1, 2, 3, 4 gives 1024, 512,
    // 1536, 256.
    for (int i = 1; i < 2048; ++i) {
        int bit = 1024;
        while (r & bit) {
            r -= bit;
            bit >>= 1;
        }
        r += bit;
        m_bitReverse[i] = r;
    }
}

void CSR4IFFT::Run(double* re, double* im) const {
    for (int i = 0; i < 2048; ++i) {
        const int j = m_bitReverse[i];
        if (j > i) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
    }
    for (int span = 1; span < 2048; span <<= 1) {
        const int step = 2048 / (2 * span);
        for (int k = 0; k < span; ++k) {
            const int index = k * step;
            const double ws = m_sine[index];
            const double wc = m_sine[index + 512];
            for (int i = k; i < 2048; i += 2 * span) {
                const int j = i + span;
                const double tr = re[j] * wc - im[j] * ws;
                const double ti = re[j] * ws + im[j] * wc;
                re[j] = re[i] - tr;
                im[j] = im[i] - ti;
                re[i] += tr;
                im[i] += ti;
            }
        }
    }
}

std::shared_ptr<CSR4Tables> CSR4Tables::Build(float fs) {
    auto t = std::make_shared<CSR4Tables>();
    t->fs = fs;
    // Table step per output sample through a 2048-point cycle, about 20.4 for row 69 at 44100 Hz;
    // the cap is half a cycle.
    for (int i = 0; i < kRows; ++i)
        t->fSemiTBL[i] =
            float(std::min(2048.0 * 440.0 * std::pow(2.0, (i - 69) / 12.0) / double(fs), 1024.0));
    for (int k = 0; k < 128; ++k)
        t->fCentTBL[k] = float(std::pow(2.0, k / 1536.0));
    t->fVcfLpfTBL.resize(kFilterSize);
    t->fVcfApfTBL.resize(kFilterSize);
    for (int j = 0; j < kFilterSize; ++j) {
        const double f = kCutoffCentre * std::pow(2.0, (j - 8192) / 1536.0);
        const double b = std::min(f / double(fs), 0.5);
        const double w = 2.0 * kPi * b;
        const double c = 2.0 - std::cos(w);
        // Pole of a one-pole low-pass that is 3 dB down at w. The floor equals the result at w =
        // pi, where c is 3.
        const double p = std::max(c - std::sqrt(c * c - 1.0), 0.17157399654388428);
        t->fVcfLpfTBL[size_t(j)] = float(p);
        const double d = p;
        const double h = std::pow(1.0 - d, 4.0);
        // o and m are the real and imaginary parts of (1 - d e^(-jw))^4, the denominator of four
        // equal stages. x and y add one sample of delay, and a is the first-order all-pass
        // coefficient that brings the total phase at w to a multiple of pi.
        const double o = 1.0 - 4.0 * d * std::cos(w) + 6.0 * d * d * std::cos(2.0 * w) -
                         4.0 * d * d * d * std::cos(3.0 * w) + d * d * d * d * std::cos(4.0 * w);
        const double m = 4.0 * d * std::sin(w) - 6.0 * d * d * std::sin(2.0 * w) +
                         4.0 * d * d * d * std::sin(3.0 * w) - d * d * d * d * std::sin(4.0 * w);
        const double x = h * (o * std::cos(w) - m * std::sin(w));
        const double y = -h * (o * std::sin(w) + m * std::cos(w));
        const double r = std::tan(std::atan2(y, x) + kPi / 2.0);
        const double tt = r * std::sin(w) - std::cos(w);
        const double a = (2.0 - std::sqrt(4.0 + 4.0 * tt * (r * std::sin(w) + std::cos(w)))) / (-2.0 * tt);
        t->fVcfApfTBL[size_t(j)] = float(a);
    }
    const size_t size = size_t(kRows) * kColumns;
    t->fTriTBL.assign(size, 0.0f);
    t->fSawTBL.assign(size, 0.0f);
    t->fWinTBL.assign(size, 0.0f);
    const CSR4IFFT fft;
    for (int row = 0; row < kRows; ++row) {
        buildRow(fft, Wave::Triangle, row, fs, &t->fTriTBL[size_t(row) * kColumns]);
        buildRow(fft, Wave::Saw, row, fs, &t->fSawTBL[size_t(row) * kColumns]);
        float* w = &t->fWinTBL[size_t(row) * kColumns];
        buildRow(fft, Wave::Window, row, fs, w);
        shapeWindow(w);
    }
    normalise(t->fTriTBL);
    normalise(t->fSawTBL);
    return t;
}

std::shared_ptr<const CSR4Tables> CSR4Tables::ForRate(float fs) {
    static std::mutex lock;
    static std::map<float, std::shared_ptr<const CSR4Tables>> cache;
    // Held during Build too, so threads asking for one rate share a single set. If Build throws,
    // the entry stays null and the next call tries again.
    std::lock_guard<std::mutex> guard(lock);
    auto& entry = cache[fs];
    if (!entry)
        entry = Build(fs);
    return entry;
}
