#include "effects/Slicer.h"

#include "effects/Fx16RowFit.h"
#include "effects/Fx16Tables.h"

#include <algorithm>
#include <cmath>

namespace velmar::sorvik::plugin::cadrix::effects {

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

Slicer::Slicer() : TempoGateKernel<Slicer>({72, 64, 127, 12, 11}) {
    applyParameters_();
}

void Slicer::updateCycleShape_() noexcept {
    const int32_t hold = Fx16Tables::index(parameters_[1]);
    const int64_t share = Fx16Tables::linear(std::min(hold, 126));
    // The closed share of the cycle as a 32-bit phase (wrapping to negative above one half).
    const auto w = static_cast<int32_t>(static_cast<uint32_t>((share * 4294967294LL) >> 15));
    duty_.store(static_cast<int32_t>(static_cast<uint32_t>(w) + 2147483647u), kRelaxed);
    offset_.store(w < 0 ? (w >> 16) : (w >> 16) - 65536, kRelaxed);
    levelTarget_.store(makeupTable()[hold], kRelaxed);
}

void Slicer::process(int16_t** io, uint32_t frames) noexcept {
    processCycle_(io, frames, 0, 2147483647, [this](uint32_t upPhase, uint32_t downPhase) {
        const int64_t down = static_cast<int32_t>(downPhase);
        const int64_t dutyUp = static_cast<int32_t>(static_cast<uint32_t>(duty_.load(kRelaxed)) + upPhase);
        // 32767 while the gate is open, -1 while it is closed.
        return int64_t{((down >> 16) + (dutyUp >> 16) - offset_.load(kRelaxed)) >> 1};
    });
}

} // namespace velmar::sorvik::plugin::cadrix::effects
