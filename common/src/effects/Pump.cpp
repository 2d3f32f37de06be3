#include "effects/Pump.h"

#include "effects/Fx16RowFit.h"
#include "effects/Fx16Tables.h"

#include <algorithm>
#include <cmath>

namespace velmar::sorvik::plugin::cadrix::effects {

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;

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

const Pump::Table& Pump::levelTable() {
    static const Table table = [] {
        Table t{};
        for (int32_t v = 0; v < 128; ++v)
            t[v] = static_cast<int32_t>(std::floor(32767.0 * std::exp2(6.0 * v / 127.0)));
        return t;
    }();
    return table;
}

std::string Pump::getTimeValueExpression(int value) {
    return Fx16Tables::divisionName(Fx16Tables::lfoDivision(value));
}

Pump::Pump() : Fx16Kernel<Pump>({72, 0, 85, 12, 13}) {
    for (unsigned long index = 0; index < parameters_.size(); ++index)
        setParameter(index, parameters_[index]);
    level_ = levelTarget_.load();
}

int32_t Pump::setParameter(unsigned long index, int32_t value) {
    if (!storeParameter_(index, value))
        return 0;
    const int32_t v = Fx16Tables::index(value);
    switch (index) {
    case 0:
        updateIncrement_();
        break;
    case 1:
        updateShape_();
        break;
    case 2: {
        const int64_t open = Fx16Tables::linear(127 - v);
        floor_.store(static_cast<int32_t>((open * open) >> 15), kRelaxed);
        break;
    }
    case 3:
        levelTarget_.store(levelTable()[v], kRelaxed);
        break;
    case 4:
        envelopeCoefficient_.store(Fx16Tables::square(v), kRelaxed);
        break;
    default:
        break;
    }
    return value;
}

void Pump::setTempo(float bpm) noexcept {
    tempo_.store(bpm, kRelaxed);
    updateIncrement_();
    updateShape_();
}

void Pump::updateIncrement_() noexcept {
    increment_.store(
        Fx16Tables::tempoSyncIncrement(tempo_.load(kRelaxed), Fx16Tables::lfoDivision(parameters_[0])),
        kRelaxed);
}

void Pump::updateShape_() noexcept {
    const int32_t mirrored = 127 - Fx16Tables::index(parameters_[1]);
    curveScale_.store(shapeTable()[mirrored], kRelaxed);
    levelTarget_.store(makeupTable()[mirrored], kRelaxed);
}

void Pump::reset() noexcept {
    restart_.store(true, kRelaxed);
    envelope_ = 0;
}

void Pump::process(int16_t** io, uint32_t frames) noexcept {
    for (uint32_t i = 0; i < frames; ++i) {
        decodeEvents(i);
        level_ = (level_ * 32520 + int64_t{levelTarget_.load(kRelaxed)} * 247) >> 15;

        if (restart_.load(kRelaxed)) {
            restart_.store(false, kRelaxed);
            down_ = 0;
            up_ = static_cast<uint32_t>(-2147483647);
        }
        const uint32_t increment = increment_.load(kRelaxed);
        up_ += increment;
        down_ -= increment;
        const int64_t up = static_cast<int32_t>(up_);
        const int64_t down = static_cast<int32_t>(down_);

        // -1 through the first half of the cycle, 32768 through the second.
        const int64_t step = ((up >> 16) + (down >> 16) + 32768) >> 1;
        // A parabola in the up phase: 0 in the middle of the cycle.
        const int64_t curve = (((up * up) >> 47) * curveScale_.load(kRelaxed)) >> 15;
        envelope_ -= envelopeCoefficient_.load(kRelaxed) * ((envelope_ >> 15) - std::min(step, curve));

        const int64_t e = envelope_ >> 15;
        const int64_t floor = floor_.load(kRelaxed);
        const int64_t gain = e + floor - ((e * floor) >> 15);
        for (int c = 0; c < 2; ++c) {
            const int64_t x = io[c][i];
            io[c][i] =
                static_cast<int16_t>(std::clamp<int64_t>((((x * gain) >> 15) * level_) >> 15, -32767, 32767));
        }
    }
}

} // namespace velmar::sorvik::plugin::cadrix::effects
