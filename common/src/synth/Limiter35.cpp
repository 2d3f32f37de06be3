#include "synth/Limiter35.h"

#include "synth/MonotoneCubic.h"

namespace velmar::sorvik::synth {

namespace {

// Characteristic gains of the limiter (index i over |x| = i/512): exactly 1 up to 26,
// then falling smoothly to the ceiling, equal at 511 and 512.
constexpr int kKnotIndex[] = {0, 26, 32, 48, 64, 80, 96, 112, 128, 160, 192, 256, 320, 384, 448, 511, 512};
constexpr double kKnotGain[] = {1.0,       1.0,       0.9999934, 0.9997799, 0.9975866, 0.9797894,
                                0.9191635, 0.8370008, 0.7594805, 0.6354362, 0.5452365, 0.4256643,
                                0.3505754, 0.2991237, 0.2616581, 0.2335365, 0.2335365};
constexpr int kKnots = sizeof(kKnotIndex) / sizeof(kKnotIndex[0]);
static_assert(kKnotIndex[0] == 0 && kKnotGain[0] == 1.0 && kKnotIndex[1] == int(kLimiter35Unity) &&
                  kKnotGain[1] == 1.0,
              "the gains are 1 up to kLimiter35Unity");

std::array<float, 513> build()
{
    std::array<float, 513> table{};
    MonotoneCubicTable(kKnotIndex, kKnotGain, kKnots, table.data());
    return table;
}

} // namespace

const std::array<float, 513>& Limiter35Table()
{
    static const std::array<float, 513> table = build();
    return table;
}

} // namespace velmar::sorvik::synth
