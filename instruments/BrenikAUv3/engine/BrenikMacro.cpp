#include "BrenikMacro.h"

#include <algorithm>

namespace {

// lo when the value is below lo, else the smaller of the value and hi.
float limit(float v, float lo, float hi) noexcept { return v < lo ? lo : std::min(v, hi); }

} // namespace

void BrenikMacro::AddEntry(int source, const Entry& entry) {
    int i = find_(source);
    if (i < 0) {
        sources_.push_back(source);
        curves_.emplace_back();
        i = int(sources_.size()) - 1;
    }
    curves_[size_t(i)].push_back(entry);
}

float BrenikMacro::Curve(int type, float a, float b, float x) noexcept {
    switch (type) {
    case 0:
        return limit(a + x, a, b);
    case 1:
        return limit(a - x, b, a);
    case 2:
        return a <= b ? limit(a + x * x, a, b) : limit(a + x * x, b, a);
    case 3:
        return limit((x - 1.0f) * (x - 1.0f), b, a);
    default:
        return x;
    }
}

void BrenikMacro::process(float x, int source) noexcept {
    const int i = find_(source);
    if (i < 0) return;
    for (Entry& entry : curves_[size_t(i)]) entry.output = Curve(entry.type, entry.a, entry.b, x);
}

float BrenikMacro::getValue(int source, int index, float scale) const noexcept {
    const int i = find_(source);
    if (i < 0 || index < 0 || size_t(index) >= curves_[size_t(i)].size()) return 0.0f;
    return curves_[size_t(i)][size_t(index)].output * scale;
}

int BrenikMacro::find_(int source) const noexcept {
    const auto it = std::find(sources_.begin(), sources_.end(), source);
    return it == sources_.end() ? -1 : int(it - sources_.begin());
}
