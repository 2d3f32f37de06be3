/*
 * Both public overloads run one template that works in double and casts only the stored result, so
 * float and double tables follow the same curve. It takes the slope of each knot interval, derives
 * a tangent per knot, then evaluates the Hermite cubic at each integer index.
 */
#include "synth/MonotoneCubic.h"

#include <vector>

namespace velmar::sorvik::synth {

namespace {

template <typename T> void build(const int* index, const double* value, int count, T* out) noexcept {
    if (count < 2)
        return;
    std::vector<double> slope(static_cast<size_t>(count - 1));
    for (int k = 0; k + 1 < count; ++k)
        slope[size_t(k)] = (value[k + 1] - value[k]) / (index[k + 1] - index[k]);
    std::vector<double> tangent(static_cast<size_t>(count));
    tangent[0] = slope[0];
    tangent[size_t(count - 1)] = slope[size_t(count - 2)];
    for (int k = 1; k + 1 < count; ++k) {
        // A turn or a flat side gets a zero tangent, which prevents overshoot and keeps zero
        // slopes out of the divisions below.
        if (slope[size_t(k - 1)] * slope[size_t(k)] <= 0.0) {
            tangent[size_t(k)] = 0.0;
            continue;
        }
        const double h0 = index[k] - index[k - 1];
        const double h1 = index[k + 1] - index[k];
        // Weighted harmonic mean, leaning towards the shorter interval: h0 = 1, h1 = 3 and slopes
        // 1 and 2 give 12 / (7/1 + 5/2), about 1.26.
        const double w0 = 2.0 * h1 + h0;
        const double w1 = h1 + 2.0 * h0;
        tangent[size_t(k)] = (w0 + w1) / (w0 / slope[size_t(k - 1)] + w1 / slope[size_t(k)]);
    }
    for (int k = 0; k + 1 < count; ++k) {
        const int i0 = index[k];
        const int i1 = index[k + 1];
        const double h = i1 - i0;
        for (int i = i0; i <= i1; ++i) {
            const double t = (i - i0) / h;
            const double t2 = t * t;
            const double t3 = t2 * t;
            const double v = (2 * t3 - 3 * t2 + 1) * value[k] + (t3 - 2 * t2 + t) * h * tangent[size_t(k)] +
                             (-2 * t3 + 3 * t2) * value[k + 1] + (t3 - t2) * h * tangent[size_t(k + 1)];
            // Positions count from the first knot: knots 10 to 20 fill out[0] to out[10].
            out[i - index[0]] = static_cast<T>(v);
        }
    }
}

} // namespace

void MonotoneCubicTable(const int* knotIndex, const double* knotValue, int count, float* out) noexcept {
    build(knotIndex, knotValue, count, out);
}

void MonotoneCubicTable(const int* knotIndex, const double* knotValue, int count, double* out) noexcept {
    build(knotIndex, knotValue, count, out);
}

} // namespace velmar::sorvik::synth
