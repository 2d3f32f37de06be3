#pragma once
// Scales whose notes and priority orders are constant tables; the scale's size is the table's length.

#include "scale/ScaleConcept.h"

namespace scale {

class IntervalScale : public ScaleConcept {
public:
    uint64_t GetScaleSize() const override;
    int32_t GetNote(int32_t degree) const override;
    std::span<const int32_t> GetPriorityOrder() const override;
    std::span<const int32_t> GetChordPriorityOrder() const override;

    // Semitones above the key, one per degree.
    virtual std::span<const int32_t> GetInterval() const = 0;
    virtual std::span<const int32_t> GetIntervalPriority() const = 0;
    virtual std::span<const int32_t> GetChordIntervalPriority() const = 0;
};

// Answers the tables from static members of Scale: kIntervals, kPriority, and kChordPriority where
// the chords rank differently from the notes. Family is the base that turns tables into chords.
template <typename Scale, typename Family> class TableScale : public Family {
public:
    std::span<const int32_t> GetInterval() const override { return Scale::kIntervals; }
    std::span<const int32_t> GetIntervalPriority() const override { return Scale::kPriority; }
    std::span<const int32_t> GetChordIntervalPriority() const override {
        if constexpr (requires { Scale::kChordPriority; })
            return Scale::kChordPriority;
        else
            return Scale::kPriority;
    }
};

} // namespace scale
