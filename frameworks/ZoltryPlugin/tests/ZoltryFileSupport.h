#pragma once

// Files as bytes for the file-format tests, and the host's whole state to compare.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/CQ9Host.h"

namespace zoltry_test {

using Bytes = std::vector<uint8_t>;

inline Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The host's all-data image: every bank, edit buffer, state record and the global block.
inline Bytes Snapshot(velmar::q9app::CQ9Host& host) {
    void* image = nullptr;
    const int n = host.GetAllData(&image, false);
    const auto* p = static_cast<const uint8_t*>(image);
    return image ? Bytes(p, p + n) : Bytes();
}

} // namespace zoltry_test
