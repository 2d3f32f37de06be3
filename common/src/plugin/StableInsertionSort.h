#pragma once

// Sorts a block's event list in place: stable (events that compare equal keep their
// arrival order), without allocation, and quick on the nearly sorted lists blocks bring.

#include <cstddef>

namespace velmar::pelk {

template <class T, class Less> void stableInsertionSort(T* events, size_t count, Less less) noexcept {
    for (size_t i = 1; i < count; ++i) {
        const T event = events[i];
        size_t j = i;
        while (j > 0 && less(event, events[j - 1])) {
            events[j] = events[j - 1];
            --j;
        }
        events[j] = event;
    }
}

} // namespace velmar::pelk
