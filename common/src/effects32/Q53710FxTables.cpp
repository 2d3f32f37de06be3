#include "effects32/Q53710FxTables.h"

#include "effects/Fx16RowFit.h"

#include <cmath>

namespace velmar::VstXEffect {

namespace {

// Below 89 the table moves geometrically between the rows the controls are
// known by; from 89 to 126 it follows 2684354 + 21378 (i - 89)^2 with a linear
// correction that makes row 100 exact; 127 is 2^25.
std::array<uint32_t, 128> makeLfoIncrement() {
    using velmar::sorvik::plugin::cadrix::effects::fitTableThroughRows;
    const auto low = fitTableThroughRows(
        {{1, 1}, {30, 26416}, {40, 81419}, {50, 184195}, {64, 489708}, {80, 1456568}, {89, 2684354}},
        [](int32_t v) { return static_cast<double>(v); }, [](int32_t y) { return std::log(static_cast<double>(y)); },
        [](double y) { return std::exp(y); });
    std::array<uint32_t, 128> t{};
    for (int32_t i = 1; i <= 89; ++i)
        t[i] = static_cast<uint32_t>(low[i]);
    const auto rule = [](int32_t i) { return 2684354.0 + 21378.0 * (i - 89) * (i - 89); };
    const double at100 = 5271112.0 - rule(100);
    for (int32_t i = 90; i <= 126; ++i) {
        const double correction = i <= 100 ? at100 * (i - 89) / 11.0 : at100 * (126 - i) / 26.0;
        t[i] = static_cast<uint32_t>(std::lround(rule(i) + correction));
    }
    t[127] = 33554432u;
    return t;
}

} // namespace

const std::array<uint32_t, Q53710FxTables::kValueCount> Q53710FxTables::kLfoIncrement = makeLfoIncrement();

} // namespace velmar::VstXEffect
