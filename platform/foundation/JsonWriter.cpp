/*
 * Serialises a JSON value to compact text without whitespace. One recursive function appends every
 * part to a single string, choosing a helper by value type, and sorts object members so that equal
 * contents give equal text. The recursion goes as deep as the document is nested.
 */
#include "foundation/JsonWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "foundation/Data.h"

namespace fnd {

namespace {

void writeString(std::string& out, const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += kHex[(c >> 4) & 15];
                out += kHex[c & 15];
            } else {
                out += c; // UTF-8 passes through unchanged
            }
        }
    }
    out += '"';
}

// Integral values below 2^53 print as integers; everything else with 17
// significant digits, which reads back to the same double.
void writeReal(std::string& out, double value) {
    // JSON has no notation for NaN or infinity, so such a number reads back as null.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[64];
    std::to_chars_result result;
    // 3.0 prints as 3 and 0.1 as 0.10000000000000001. The magnitude test also keeps the cast to
    // int64_t in range.
    if (std::trunc(value) == value && std::fabs(value) < 9007199254740992.0)
        result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<int64_t>(value));
    else
        result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    out.append(buffer, result.ptr);
}

// The longest 64-bit value takes 20 characters, so the buffer suffices. to_chars writes no
// terminator; result.ptr marks the end.
template <typename Integer> void writeInteger(std::string& out, Integer value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void write(std::string& out, const nlohmann::json& json) {
    using T = nlohmann::json::value_t;
    switch (json.type()) {
    case T::null:
    case T::discarded:
        out += "null";
        break;
    case T::boolean:
        out += json.get<bool>() ? "true" : "false";
        break;
    case T::number_integer:
        writeInteger(out, json.get<int64_t>());
        break;
    // Kept apart from the signed case because values above the int64_t maximum would not survive
    // that conversion.
    case T::number_unsigned:
        writeInteger(out, json.get<uint64_t>());
        break;
    case T::number_float:
        writeReal(out, json.get<double>());
        break;
    case T::string:
        writeString(out, json.get_ref<const std::string&>());
        break;
    case T::binary: {
        const auto& binary = json.get_binary();
        // JSON has no binary type, so the bytes become a base64 string and read back as a string;
        // a binary subtype is not written.
        writeString(out, Data(std::vector<uint8_t>(binary.begin(), binary.end())).base64());
        break;
    }
    case T::array: {
        out += '[';
        bool first = true;
        for (const auto& element : json) {
            if (!first)
                out += ',';
            first = false;
            write(out, element);
        }
        out += ']';
        break;
    }
    case T::object: {
        // Sorted by the bytes of the names, whatever map the json type uses.
        std::vector<std::pair<const std::string*, const nlohmann::json*>> members;
        // Only pointers to names and values are collected, which avoids copying subtrees; they
        // stay valid because the document is not changed while it is written.
        members.reserve(json.size());
        for (auto it = json.begin(); it != json.end(); ++it)
            members.emplace_back(&it.key(), &it.value());
        // Byte order puts "Z" (0x5a) before "a" (0x61), independent of locale.
        std::sort(members.begin(), members.end(),
                  [](const auto& a, const auto& b) { return *a.first < *b.first; });
        out += '{';
        bool first = true;
        for (const auto& [name, element] : members) {
            if (!first)
                out += ',';
            first = false;
            writeString(out, *name);
            out += ':';
            write(out, *element);
        }
        out += '}';
        break;
    }
    }
}

} // namespace

std::string writeJson(const nlohmann::json& json) {
    std::string out;
    write(out, json);
    return out;
}

} // namespace fnd
