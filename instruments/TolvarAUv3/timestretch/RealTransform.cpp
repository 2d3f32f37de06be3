#include "RealTransform.h"

#include <cmath>

#include "PhaseWrap.h"

namespace verrickProTSM {

namespace {

using lanes::F4;

// Real and imaginary parts of the four bins from `c` on.
inline void loadBins(const kiss_fft_cpx* c, F4& re, F4& im) noexcept {
    const F4 a = lanes::Load(&c[0].r), b = lanes::Load(&c[2].r);
#if defined(__clang__)
    re = __builtin_shufflevector(a, b, 0, 2, 4, 6);
    im = __builtin_shufflevector(a, b, 1, 3, 5, 7);
#else
    re = __builtin_shuffle(a, b, lanes::I4{0, 2, 4, 6});
    im = __builtin_shuffle(a, b, lanes::I4{1, 3, 5, 7});
#endif
}

inline void storeBins(kiss_fft_cpx* c, F4 re, F4 im) noexcept {
#if defined(__clang__)
    lanes::Store(&c[0].r, __builtin_shufflevector(re, im, 0, 4, 1, 5));
    lanes::Store(&c[2].r, __builtin_shufflevector(re, im, 2, 6, 3, 7));
#else
    lanes::Store(&c[0].r, __builtin_shuffle(re, im, lanes::I4{0, 4, 1, 5}));
    lanes::Store(&c[2].r, __builtin_shuffle(re, im, lanes::I4{2, 6, 3, 7}));
#endif
}

inline F4 reversed(F4 v) noexcept {
#if defined(__clang__)
    return __builtin_shufflevector(v, v, 3, 2, 1, 0);
#else
    return __builtin_shuffle(v, lanes::I4{3, 2, 1, 0});
#endif
}

// The four bins N/2 - k - 3 to N/2 - k, lane j holding bin N/2 - k - j.
inline void loadMirror(const kiss_fft_cpx* c, int k, F4& re, F4& im) noexcept {
    loadBins(c + (RealTransform::kHalf - k - 3), re, im);
    re = reversed(re);
    im = reversed(im);
}

inline void storeMirror(kiss_fft_cpx* c, int k, F4 re, F4 im) noexcept {
    storeBins(c + (RealTransform::kHalf - k - 3), reversed(re), reversed(im));
}

} // namespace

RealTransform::RealTransform() {
    forward_ = kiss_fft_alloc(kHalf, 0, nullptr, nullptr);
    inverse_ = kiss_fft_alloc(kHalf, 1, nullptr, nullptr);
    makeTwiddles(forwardTwiddles_, false);
    makeTwiddles(inverseTwiddles_, true);
}

RealTransform::~RealTransform() {
    kiss_fft_free(forward_);
    kiss_fft_free(inverse_);
}

void RealTransform::makeTwiddles(Twiddles& t, bool inverse) noexcept {
    // As kiss_fftr_alloc makes them, in double and then rounded.
    for (int k = 0; k < kHalf / 2; ++k) {
        double phase = -3.14159265358979323846264338327 * (double(k + 1) / kHalf + 0.5);
        if (inverse)
            phase *= -1;
        t.r[size_t(k)] = float(std::cos(phase));
        t.i[size_t(k)] = float(std::sin(phase));
    }
}

void RealTransform::Forward(const float* time, kiss_fft_cpx* spectrum) noexcept {
    kiss_fft(forward_, reinterpret_cast<const kiss_fft_cpx*>(time), buffer_.data());
    const kiss_fft_cpx dc = buffer_[0];
    spectrum[0].r = dc.r + dc.i;
    spectrum[kHalf].r = dc.r - dc.i;
    spectrum[0].i = spectrum[kHalf].i = 0;
    // Bins k and N/2 - k together, k from 1 to N/4 four at a time; the last four end on the
    // middle bin, whose mirror value (stored second) is kiss_fftr's.
    for (int k = 1; k <= kHalf / 2; k += 4) {
        F4 pr, pi, nr, ni;
        loadBins(&buffer_[size_t(k)], pr, pi);
        loadMirror(buffer_.data(), k, nr, ni);
        // Bin k and the conjugate of its mirror: their sum and difference.
        const F4 sumR = pr + nr, sumI = pi - ni;
        const F4 differenceR = pr - nr, differenceI = pi + ni;
        const F4 wr = lanes::Load(&forwardTwiddles_.r[size_t(k - 1)]);
        const F4 wi = lanes::Load(&forwardTwiddles_.i[size_t(k - 1)]);
        // The library's own order of the additions.
        const F4 twI = differenceI * wr + differenceR * wi;
        storeBins(&spectrum[size_t(k)], ((sumR + differenceR * wr) - differenceI * wi) * 0.5f,
                  (sumI + twI) * 0.5f);
        storeMirror(spectrum, k, ((sumR + differenceI * wi) - differenceR * wr) * 0.5f,
                    ((ni - pi) + twI) * 0.5f);
    }
}

void RealTransform::Inverse(const kiss_fft_cpx* spectrum, float* time) noexcept {
    buffer_[0].r = spectrum[0].r + spectrum[kHalf].r;
    buffer_[0].i = spectrum[0].r - spectrum[kHalf].r;
    for (int k = 1; k <= kHalf / 2; k += 4) {
        F4 fr, fi, nr, ni;
        loadBins(&spectrum[size_t(k)], fr, fi);
        loadMirror(spectrum, k, nr, ni);
        const F4 evenR = fr + nr, evenI = fi - ni;
        const F4 differenceR = fr - nr, differenceI = fi + ni;
        const F4 wr = lanes::Load(&inverseTwiddles_.r[size_t(k - 1)]);
        const F4 wi = lanes::Load(&inverseTwiddles_.i[size_t(k - 1)]);
        const F4 oddI = differenceI * wr + differenceR * wi;
        storeBins(&buffer_[size_t(k)], (evenR + differenceR * wr) - differenceI * wi, evenI + oddI);
        storeMirror(buffer_.data(), k, (evenR + differenceI * wi) - differenceR * wr, (ni - fi) + oddI);
    }
    kiss_fft(inverse_, buffer_.data(), reinterpret_cast<kiss_fft_cpx*>(time));
}

} // namespace verrickProTSM
