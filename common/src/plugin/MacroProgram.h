#pragma once

// One program of a bank: a 224-byte header (tag, name, creator, modification
// time, reserved, UUID) and a parameter block of 12-byte entries, each a
// little-endian float value followed by a 64-bit id parameter.

#include "plugin/uuidgen_k.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmar::pelk {

class ByteWriter;

class MacroProgram {
public:
    static constexpr size_t kHeaderSize = 224;
    static constexpr size_t kTextSize = 96;
    static constexpr size_t kEntrySize = 12;
    static constexpr uint32_t kTagCurrentState = 1024;
    static constexpr uint32_t kTagLoaded = 2;

    // Zero-filled, with a new UUID and the current time.
    explicit MacroProgram(uint32_t tag);

    MacroProgram(const MacroProgram&) = delete;
    MacroProgram& operator=(const MacroProgram&) = delete;

    // The generator every new program takes its UUID from.
    static velmar::ostin::uuidgen_k& uuidgen();

    void updateSize(unsigned long count);
    unsigned long parameterCount() const {
        return static_cast<unsigned long>(parameters.size() / kEntrySize);
    }

    float value(unsigned long index) const;
    uint64_t idParameter(unsigned long index) const;
    void setEntry(unsigned long index, float value, uint64_t idParameter);

    // Text is taken up to its first NUL and cut to 95 bytes; the rest of the
    // field is zero.
    void setName(std::string_view text) { setText_(name, text); }
    void setCreator(std::string_view text) { setText_(creator, text); }
    std::string getName() const { return getText_(name); }
    std::string getCreator() const { return getText_(creator); }

    void writeHeader(ByteWriter& writer) const;

    uint32_t tag = 0;
    std::array<char, kTextSize> name{};
    std::array<char, kTextSize> creator{};
    int32_t modificationTime = 0;
    std::array<uint8_t, 8> reserved{};
    velmar::ostin::uuidgen_k::value_type uuid{};
    std::vector<uint8_t> parameters;

private:
    static void setText_(std::array<char, kTextSize>& field, std::string_view text);
    static std::string getText_(const std::array<char, kTextSize>& field);
};

} // namespace velmar::pelk
