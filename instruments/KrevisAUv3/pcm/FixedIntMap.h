// A map from non-negative 32-bit keys to small values in a table sized once: lookups,
// insertions and removals never allocate, so the render thread may use it. Open
// addressing with linear probing; removal shifts the following entries back.
#pragma once

#include <cstdint>
#include <vector>

namespace velmar::pellux::PCM {

template <typename V> class FixedIntMap {
public:
    // Holds up to capacity entries.
    explicit FixedIntMap(size_t capacity) {
        size_t size = 16;
        while (size < capacity * 2)
            size *= 2;
        keys_.assign(size, kEmpty);
        values_.resize(size);
        mask_ = size - 1;
        capacity_ = capacity;
    }

    V* find(int32_t key) noexcept {
        for (size_t i = slot_(key);; i = (i + 1) & mask_) {
            if (keys_[i] == kEmpty)
                return nullptr;
            if (keys_[i] == key)
                return &values_[i];
        }
    }
    // False when the table is full; an existing key gets the new value.
    bool insert(int32_t key, const V& value) noexcept {
        size_t i = slot_(key);
        for (; keys_[i] != kEmpty; i = (i + 1) & mask_) {
            if (keys_[i] == key) {
                values_[i] = value;
                return true;
            }
        }
        if (size_ >= capacity_)
            return false;
        keys_[i] = key;
        values_[i] = value;
        ++size_;
        return true;
    }
    bool erase(int32_t key) noexcept {
        size_t i = slot_(key);
        for (; keys_[i] != key; i = (i + 1) & mask_) {
            if (keys_[i] == kEmpty)
                return false;
        }
        keys_[i] = kEmpty;
        --size_;
        // Moves back every later entry of the run that would no longer be found.
        for (size_t j = (i + 1) & mask_; keys_[j] != kEmpty; j = (j + 1) & mask_) {
            const size_t home = slot_(keys_[j]);
            if (((j - home) & mask_) >= ((j - i) & mask_)) {
                keys_[i] = keys_[j];
                values_[i] = values_[j];
                keys_[j] = kEmpty;
                i = j;
            }
        }
        return true;
    }
    size_t size() const noexcept { return size_; }

private:
    static constexpr int32_t kEmpty = -1;
    size_t slot_(int32_t key) const noexcept { return (uint32_t(key) * 2654435761u) & mask_; }

    std::vector<int32_t> keys_;
    std::vector<V> values_;
    size_t mask_ = 0;
    size_t capacity_ = 0;
    size_t size_ = 0;
};

} // namespace velmar::pellux::PCM
