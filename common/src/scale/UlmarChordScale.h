#pragma once
// Chord-set scales: a major or natural-minor scale whose seven chords come from one set of the
// chord-set table instead of from chord qualities; the closed voicing stacks the scale's thirds.

#include "scale/DiatonicScale.h"

#include <cstddef>

namespace scale {

class UlmarChordScale : public DiatonicScale {
public:
    uint64_t GetChordSize() const override;
    Chord GetSorvikChord(int32_t degree) const override;
    // Set order, so that fewer steps keep the set's first chords.
    std::span<const int32_t> GetChordIntervalPriority() const override;

    // Notes of the set's first chord.
    virtual uint64_t GetNumChordSounds() const = 0;
    // Chord d of the set, in table order, with the degree's note as its root.
    Chord GetSorvikChordConcept(int32_t degree) const override = 0;

protected:
    // Answers for set s of the table; sets 0 to 7 are major, 8 to 15 minor.
    static std::span<const int32_t> SetIntervals(size_t set);
    static std::span<const int32_t> SetIntervalPriority(size_t set);
    static uint64_t SetNumChordSounds(size_t set);
    static Chord SetChord(size_t set, int32_t degree);
};

// The sixteen classes differ only in the set they play.
template <size_t Set> class UlmarChordSetScale : public UlmarChordScale {
public:
    std::span<const int32_t> GetInterval() const override { return SetIntervals(Set); }
    uint64_t GetNumChordSounds() const override { return SetNumChordSounds(Set); }
    std::span<const int32_t> GetIntervalPriority() const override { return SetIntervalPriority(Set); }
    Chord GetSorvikChordConcept(int32_t degree) const override { return SetChord(Set, degree); }
};

class UlmarMajor1Scale final : public UlmarChordSetScale<0> {};
class UlmarMajor2Scale final : public UlmarChordSetScale<1> {};
class UlmarMajor3Scale final : public UlmarChordSetScale<2> {};
class UlmarMajor4Scale final : public UlmarChordSetScale<3> {};
class UlmarMajor5Scale final : public UlmarChordSetScale<4> {};
class UlmarMajor6Scale final : public UlmarChordSetScale<5> {};
class UlmarMajor7Scale final : public UlmarChordSetScale<6> {};
class UlmarMajor8Scale final : public UlmarChordSetScale<7> {};
class UlmarMinor1Scale final : public UlmarChordSetScale<8> {};
class UlmarMinor2Scale final : public UlmarChordSetScale<9> {};
class UlmarMinor3Scale final : public UlmarChordSetScale<10> {};
class UlmarMinor4Scale final : public UlmarChordSetScale<11> {};
class UlmarMinor5Scale final : public UlmarChordSetScale<12> {};
class UlmarMinor6Scale final : public UlmarChordSetScale<13> {};
class UlmarMinor7Scale final : public UlmarChordSetScale<14> {};
class UlmarMinor8Scale final : public UlmarChordSetScale<15> {};

} // namespace scale
