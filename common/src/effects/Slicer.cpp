#include "effects/Slicer.h"

#include "effects/Fx16RowFit.h"
#include "effects/Fx16Tables.h"
#include "effects/Pump.h"

#include <algorithm>
#include <cmath>

namespace velmar::sorvik::plugin::cadrix::effects {

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;

} // namespace

// About 0.37 % a step up to 63, 0.85 % a step up to 118 (twice unity), then
// steeply to four times unity at 127; geometric between the rows.
const Slicer::Table& Slicer::makeupTable() {
    static const Table table = fitTableThroughRows(
        {{0, 32767},
         {63, 41283},
         {118, 65534},
         {119, 69430},
         {120, 73559},
         {121, 77933},
         {122, 82567},
         {123, 87477},
         {124, 93755},
         {125, 100485},
         {126, 110214},
         {127, 131068}},
        [](int32_t v) { return double(v); }, [](int32_t y) { return std::log(double(y)); },
        [](double y) { return std::exp(y); });
    return table;
}

std::string Slicer::getTimeValueExpression(int value) {
    return Fx16Tables::divisionName(Fx16Tables::lfoDivision(value));
}

Slicer::Slicer() : Fx16Kernel<Slicer>({72, 64, 127, 12, 11}) {
    for (unsigned long index = 0; index < parameters_.size(); ++index)
        setParameter(index, parameters_[index]);
    level_ = levelTarget_.load();
}

int32_t Slicer::setParameter(unsigned long index, int32_t value) {
    if (!storeParameter_(index, value))
        return 0;
    const int32_t v = Fx16Tables::index(value);
    switch (index) {
    case 0:
        updateIncrement_();
        break;
    case 1:
        updateDuty_();
        break;
    case 2: {
        const int64_t open = Fx16Tables::linear(127 - v);
        floor_.store(static_cast<int32_t>((open * open) >> 15), kRelaxed);
        break;
    }
    case 3:
        levelTarget_.store(Pump::levelTable()[v], kRelaxed);
        break;
    case 4:
        envelopeCoefficient_.store(Fx16Tables::square(v), kRelaxed);
        break;
    default:
        break;
    }
    return value;
}

void Slicer::setTempo(float bpm) noexcept {
    tempo_.store(bpm, kRelaxed);
    updateIncrement_();
    updateDuty_();
}

void Slicer::updateIncrement_() noexcept {
    increment_.store(
        Fx16Tables::tempoSyncIncrement(tempo_.load(kRelaxed), Fx16Tables::lfoDivision(parameters_[0])),
        kRelaxed);
}

void Slicer::updateDuty_() noexcept {
    const int32_t hold = Fx16Tables::index(parameters_[1]);
    const int64_t share = Fx16Tables::linear(std::min(hold, 126));
    // The closed share of the cycle as a 32-bit phase (wrapping to negative above one half).
    const auto w = static_cast<int32_t>(static_cast<uint32_t>((share * 4294967294LL) >> 15));
    duty_.store(static_cast<int32_t>(static_cast<uint32_t>(w) + 2147483647u), kRelaxed);
    offset_.store(w < 0 ? (w >> 16) : (w >> 16) - 65536, kRelaxed);
    levelTarget_.store(makeupTable()[hold], kRelaxed);
}

void Slicer::reset() noexcept {
    restart_.store(true, kRelaxed);
    envelope_ = 0;
}

void Slicer::process(int16_t** io, uint32_t frames) noexcept {
    for (uint32_t i = 0; i < frames; ++i) {
        decodeEvents(i);
        level_ = (level_ * 32520 + int64_t{levelTarget_.load(kRelaxed)} * 247) >> 15;

        if (restart_.load(kRelaxed)) {
            restart_.store(false, kRelaxed);
            up_ = 0;
            down_ = 2147483647;
        }
        const uint32_t increment = increment_.load(kRelaxed);
        up_ += increment;
        down_ -= increment;
        const int64_t down = static_cast<int32_t>(down_);
        const int64_t dutyUp = static_cast<int32_t>(static_cast<uint32_t>(duty_.load(kRelaxed)) + up_);

        // 32767 while the gate is open, -1 while it is closed.
        const int64_t target = ((down >> 16) + (dutyUp >> 16) - offset_.load(kRelaxed)) >> 1;
        envelope_ -= envelopeCoefficient_.load(kRelaxed) * ((envelope_ >> 15) - target);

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
