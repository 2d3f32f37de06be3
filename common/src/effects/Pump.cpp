#include "effects/Pump.h"

#include "effects/Fx16RowFit.h"
#include "effects/Fx16Tables.h"

#include <algorithm>
#include <cmath>

namespace velmar::sorvik::plugin::cadrix::effects {

namespace {

const auto kIndex = [](int32_t v) { return double(v); };
const auto kToLog = [](int32_t y) { return std::log(double(y)); };
const auto kFromLog = [](double y) { return std::exp(y); };

} // namespace

// Grows slowly, then steeply to a plain step at 127; geometric between the rows.
const Pump::Table& Pump::shapeTable() {
    static const Table table = fitTableThroughRows({{0, 32767},
                                                    {10, 32847},
                                                    {30, 39296},
                                                    {50, 83149},
                                                    {70, 226317},
                                                    {90, 561664},
                                                    {104, 1115048},
                                                    {127, 2114111767}},
                                                   kIndex, kToLog, kFromLog);
    return table;
}

// 3.17 times at Edit2 = 127 falling to 1.26 times at Edit2 = 0.
const Pump::Table& Pump::makeupTable() {
    static const Table table = fitTableThroughRows(
        {{0, 104031}, {38, 64999}, {64, 51827}, {93, 44112}, {127, 41285}}, kIndex, kToLog, kFromLog);
    return table;
}

Pump::Pump() : TempoGateKernel<Pump>({72, 0, 85, 12, 13}) {
    applyParameters_();
}

void Pump::updateCycleShape_() noexcept {
    const int32_t mirrored = 127 - Fx16Tables::index(parameters_[1]);
    curveScale_.store(shapeTable()[mirrored], kRelaxed);
    levelTarget_.store(makeupTable()[mirrored], kRelaxed);
}

void Pump::process(int16_t** io, uint32_t frames) noexcept {
    processCycle_(io, frames, static_cast<uint32_t>(-2147483647), 0,
                  [this](uint32_t upPhase, uint32_t downPhase) {
                      const int64_t up = static_cast<int32_t>(upPhase);
                      const int64_t down = static_cast<int32_t>(downPhase);
                      // -1 through the first half of the cycle, 32768 through the second.
                      const int64_t step = ((up >> 16) + (down >> 16) + 32768) >> 1;
                      // A parabola in the up phase: 0 in the middle of the cycle.
                      const int64_t curve = (((up * up) >> 47) * curveScale_.load(kRelaxed)) >> 15;
                      return std::min(step, curve);
                  });
}

} // namespace velmar::sorvik::plugin::cadrix::effects
