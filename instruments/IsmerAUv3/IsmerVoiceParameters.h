// The 22 parameters of one Ismer voice (`sp2`): their order, which is also their order
// in a stored program, and their names and ranges.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmar::sorvik::plugin::ismer {

enum IsmerParam : int {
    kPitch = 0,
    kSubPitch,
    kLoLimit,
    kHiLimit,
    kWave,
    kModDepth,
    kModSpeed,
    kModType,
    kBalance,
    kAttack,
    kDecay,
    kInitPhase,
    kNoiseColor,
    kNoiseDecay,
    kNoiseLevel,
    kPunch,
    kLowBoost,
    kLevel,
    kPan,
    kNoiseType,
    kMute,
    kFxSend,
    kVoiceParameterCount
};

struct sp2 {
    std::array<int32_t, kVoiceParameterCount> values{};
    int32_t& operator[](int index) noexcept { return values[std::size_t(index)]; }
    int32_t operator[](int index) const noexcept { return values[std::size_t(index)]; }
};
static_assert(sizeof(sp2) == 88, "a voice record is 22 int32 values");

struct IsmerParameterDescription {
    const char* name = nullptr;
    int32_t minimum = 0;
    int32_t maximum = 0;
};

// Name, minimum 0 and maximum of each parameter, in parameter order.
extern const std::array<IsmerParameterDescription, kVoiceParameterCount> kIsmerVoiceDescriptions;
// What a newly built voice starts with.
extern const sp2 kIsmerVoiceDefaults;

} // namespace velmar::sorvik::plugin::ismer
