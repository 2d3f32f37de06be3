// SysEx messages for the tests: the frame of a function code around given data bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "host/BrenikSysEx.h"

namespace velmar::brenik::testing {

using Bytes = std::vector<uint8_t>;

// A whole message of `function` carrying `data` (padded with zeros to its size), with the
// channel nibble and, for headers of 6 and 7 bytes, the bank and number bytes.
inline Bytes sysExMessage(uint8_t function, Bytes data = {}, uint8_t bank = 0, uint8_t number = 0,
                          uint8_t channel = 0) {
    const BrenikSysExFormat format = SysExFormat(function);
    data.resize(format.dataBytes());
    Bytes m = {0xF0, 0x42, uint8_t(0x30 | (channel & 0x0F)), 0x28, function};
    if (format.header > 5)
        m.push_back(bank);
    if (format.header > 6)
        m.push_back(number);
    for (uint8_t byte : data) {
        m.push_back(byte & 0x0F);
        m.push_back(byte >> 4);
    }
    m.push_back(SysExChecksum(m.data() + format.header, m.size() - format.header));
    m.push_back(0xF7);
    return m;
}

inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace velmar::brenik::testing
