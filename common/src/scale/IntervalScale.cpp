/*
 * Derives size, notes and both orders from the tables a subclass supplies; the degree indexes the
 * table directly, so it must lie within it.
 */
#include "scale/IntervalScale.h"

namespace scale {

uint64_t IntervalScale::GetScaleSize() const {
    return GetInterval().size();
}

int32_t IntervalScale::GetNote(int32_t degree) const {
    return GetInterval()[degree];
}

std::span<const int32_t> IntervalScale::GetPriorityOrder() const {
    return GetIntervalPriority();
}

std::span<const int32_t> IntervalScale::GetChordPriorityOrder() const {
    return GetChordIntervalPriority();
}

} // namespace scale
