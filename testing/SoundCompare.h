// Level and likeness of two renders, for tests that compare what a setting does to a sound.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace sound_compare {

// How much two renders differ, relative to their energy: 0 for the same sound.
inline double difference(const std::vector<float>& x, const std::vector<float>& y) {
    double d = 0, e = 0;
    for (size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
        d += double(x[i] - y[i]) * double(x[i] - y[i]);
        e += double(x[i]) * x[i] + double(y[i]) * y[i];
    }
    return e > 0 ? d / e : 0.0;
}

inline double rms(const std::vector<float>& x) {
    double e = 0;
    for (float v : x)
        e += double(v) * v;
    return x.empty() ? 0.0 : std::sqrt(e / double(x.size()));
}

} // namespace sound_compare
