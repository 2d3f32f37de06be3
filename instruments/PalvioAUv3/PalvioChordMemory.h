#pragma once

// The chord memory of a Palvio program: which keys, with which velocities, form the
// chord that "CHORD MEMORY" mode plays. Kept both as a table by key and as a list of
// the chord's keys in ascending order, so playing it never scans 128 entries.

#include <array>
#include <cstddef>

namespace velmar::sorvik::plugin::palvio {

class PalvioChordMemory {
public:
    static constexpr int kKeys = 128;

    struct Entry {
        int key = -128;
        int velocity = 0;
    };

    // Loads 128 signed bytes, byte k the velocity of key k (0 = not in the chord).
    // A negative byte cannot be a velocity and counts as not in the chord.
    void Load(const char* memory) noexcept;
    // Writes the table as 128 bytes.
    void Store(char* memory) const noexcept;

    int Count() const noexcept { return count_; }
    const Entry& At(int index) const noexcept { return list_[std::size_t(index & (kKeys - 1))]; }
    int Velocity(int key) const noexcept { return key >= 0 && key < kKeys ? table_[std::size_t(key)] : 0; }
    // The chord's lowest key, which a played key stands for; -1 when the chord is empty.
    int RootKey() const noexcept { return count_ > 0 ? list_[0].key : -1; }
    int PeakVelocity() const noexcept { return peakVelocity_; }

private:
    std::array<int, kKeys> table_{};
    std::array<Entry, kKeys> list_{};
    int count_ = 0;
    int peakVelocity_ = 0;
};

} // namespace velmar::sorvik::plugin::palvio
