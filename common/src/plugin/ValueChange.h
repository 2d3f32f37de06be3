#pragma once

// One parameter change inside a render block, at a sample offset.

#include <cstdint>

namespace velmar::pelk {

template <typename T> struct ValueChange {
    int32_t index = 0;
    T value{};
    uint32_t offset = 0;  // sample offset within the block
    uint64_t idValue = 0; // 64-bit identifier (sample, multisound), 0 for plain values
};

} // namespace velmar::pelk
