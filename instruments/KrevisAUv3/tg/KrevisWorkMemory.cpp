/*
 * Lays the requested buffers out in one zeroed block with two walks over the same list, which must
 * round sizes alike: 100 bytes take 128 in both.
 */
#include "KrevisWorkMemory.h"

#include <cstdint>
#include <cstring>

namespace velmar::pellux::plugin {

void KrevisWorkMemory::Allocate() {
    size_t total = 0;
    for (const auto& r : requests_)
        total += (r.bytes + kAlign - 1) / kAlign * kAlign;
    size_ = total;
    // The extra kAlign bytes leave room to round the start up.
    block_.reset(total ? new std::byte[total + kAlign]() : nullptr);
    if (!block_) {
        for (const auto& r : requests_)
            *r.pointer = nullptr;
        return;
    }
    auto base = reinterpret_cast<uintptr_t>(block_.get());
    base = (base + kAlign - 1) / kAlign * kAlign;
    size_t offset = 0;
    for (const auto& r : requests_) {
        *r.pointer = reinterpret_cast<void*>(base + offset);
        offset += (r.bytes + kAlign - 1) / kAlign * kAlign;
    }
}

} // namespace velmar::pellux::plugin
