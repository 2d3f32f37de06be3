// The fields of a sample part as the pad engine and the drum machine both number them
// (19 per part), their integer ranges, and the arpeggiator's mode and speed texts and
// step divisors the two share.
#pragma once

#include <cstdint>
#include <string>

namespace velmar::sorvik::plugin::corvo {

enum PadPartField {
    kSample,
    kMute,
    kTrigMode,
    kRepeatType,
    kExAssign,
    kDirection,
    kStart,
    kEnd,
    kLength,
    kTranspose,
    kTune,
    kAttack,
    kHold,
    kDecay,
    kSustain,
    kRelease,
    kLevel,
    kPan,
    kSend,
    kPadPartFields
};

struct PadRange {
    int minimum = 0, maximum = 1;
};

// The longest envelope times in milliseconds; the fields hold 0.1 ms.
struct PadTimes {
    int32_t attack, hold, decay, release;
};

// The stored range of a field of a part among `parts`, with `sends` effect buses.
constexpr PadRange padPartRange(int field, int parts, PadTimes times, int sends) noexcept {
    switch (field) {
    case kRepeatType:
        return {0, 12};
    case kExAssign:
        return {0, parts - 1};
    case kLength:
        return {0, 100};
    case kTranspose:
        return {-2400, 2400};
    case kTune:
        return {-100, 100};
    case kAttack:
        return {0, 10 * times.attack};
    case kHold:
        return {0, 10 * times.hold};
    case kDecay:
        return {0, 10 * times.decay};
    case kRelease:
        return {0, 10 * times.release};
    case kSustain:
    case kLevel:
    case kPan:
        return {0, 127};
    case kSend:
        return {0, sends};
    default:
        return {0, 1};
    }
}

inline constexpr const char* kArpModeNames[4] = {"Up", "Down", "Up/Down", "As Played"};
inline constexpr const char* kArpSpeedNames[12] = {"1/1",  "1/2",  "1/2T",  "1/4",  "1/4T",  "1/8",
                                                   "1/8T", "1/16", "1/16T", "1/32", "1/32T", "1/64"};
// Whole notes divided by these give the arpeggiator's step (and the note repeat's).
inline constexpr int kArpDivisors[12] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64};

// "+n" for positive values.
inline std::string padSignedText(int value) {
    return (value > 0 ? "+" : "") + std::to_string(value);
}

} // namespace velmar::sorvik::plugin::corvo
