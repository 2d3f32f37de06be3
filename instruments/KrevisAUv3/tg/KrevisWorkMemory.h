#pragma once

// The tone generator's single work-memory block: buffers are listed as {pointer to set,
// size in bytes} requests, then one block of the summed size is allocated and each pointer
// receives its slice in the order of the requests. The block goes as a whole.

#include <cstddef>
#include <memory>
#include <vector>

namespace velmar::pellux::plugin {

class KrevisWorkMemory {
public:
    // Asks for `count` objects of T at *pointer. Slices are aligned for any T.
    template <typename T> void Request(T** pointer, size_t count) {
        requests_.push_back({reinterpret_cast<void**>(pointer), count * sizeof(T)});
    }
    // Allocates the block (zeroed) and hands out the slices; an empty list gives an empty block.
    void Allocate();
    size_t Size() const noexcept { return size_; }

private:
    struct Entry {
        void** pointer;
        size_t bytes;
    };
    static constexpr size_t kAlign = 64;
    std::vector<Entry> requests_;
    std::unique_ptr<std::byte[]> block_;
    size_t size_ = 0;
};

} // namespace velmar::pellux::plugin
