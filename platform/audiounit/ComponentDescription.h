#pragma once

// The identity of an audio-unit component: type, subtype and manufacturer as
// four-character codes.

#include <cstdint>
#include <string>
#include <string_view>

#include "audiounit/AudioTypes.h"

namespace au {

// "aumu" -> 0x61756d75: the first character is the most significant byte.
constexpr FourCharCode fourCharCode(std::string_view code) {
    FourCharCode value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<uint8_t>(i < code.size() ? code[i] : ' ');
    return value;
}

// The four characters of a code, most significant byte first.
std::string fourCharString(FourCharCode code);
// A code as a message shows it: its four characters in quotes when all are printable,
// otherwise its value in hex ("0x00000001").
std::string fourCharDisplay(FourCharCode code);

struct ComponentDescription {
    FourCharCode componentType = 0;
    FourCharCode componentSubType = 0;
    FourCharCode componentManufacturer = 0;
    uint32_t componentFlags = 0;
    uint32_t componentFlagsMask = 0;

    bool operator==(const ComponentDescription&) const = default;
};

constexpr FourCharCode kAudioUnitType_MusicDevice = fourCharCode("aumu");

} // namespace au
