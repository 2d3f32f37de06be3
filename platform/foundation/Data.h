// A byte buffer with file helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fnd {

class Data {
public:
    Data() = default;
    explicit Data(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    Data(const void* bytes, size_t length);

    static Data fromString(std::string_view text);
    // The whole file, or nullopt when it cannot be read or is not a regular file.
    static std::optional<Data> fromFile(const std::string& path);
    // Atomic writes go to a temporary file beside the target and are renamed over it. A
    // symbolic link is followed to its target; a folder or special file is refused.
    bool writeToFile(const std::string& path, bool atomically = true) const;

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t>& mutableBytes() { return bytes_; }
    const uint8_t* data() const { return bytes_.data(); }
    size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    void append(const void* bytes, size_t length);
    std::string toString() const { return std::string(bytes_.begin(), bytes_.end()); }

    std::string base64() const;
    static std::optional<Data> fromBase64(std::string_view text);

    bool operator==(const Data&) const = default;

private:
    std::vector<uint8_t> bytes_;
};

} // namespace fnd
