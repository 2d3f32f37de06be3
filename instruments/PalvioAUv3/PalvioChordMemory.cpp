/*
 * Converts a program's 128 chord bytes into a table and an ascending list with count and peak, and
 * writes the table back.
 */
#include "PalvioAUv3/PalvioChordMemory.h"

namespace velmar::sorvik::plugin::palvio {

void PalvioChordMemory::Load(const char* memory) noexcept {
    list_.fill(Entry{});
    count_ = 0;
    peakVelocity_ = 0;
    for (int key = 0; key < kKeys; ++key) {
        // Plain char may be unsigned; the cast makes byte 0xFF read as -1 everywhere, hence not in
        // the chord.
        const int velocity = static_cast<signed char>(memory[key]);
        table_[std::size_t(key)] = velocity > 0 ? velocity : 0;
        if (velocity <= 0)
            continue;
        list_[std::size_t(count_++)] = Entry{key, velocity};
        if (velocity > peakVelocity_)
            peakVelocity_ = velocity;
    }
}

void PalvioChordMemory::Store(char* memory) const noexcept {
    for (int key = 0; key < kKeys; ++key)
        memory[key] = static_cast<char>(table_[std::size_t(key)]);
}

} // namespace velmar::sorvik::plugin::palvio
