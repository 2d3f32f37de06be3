#include "plugin/PitchTable.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace velmar::sorvik::plugin::components {

namespace {

constexpr int kOctaveEntries = 216;
constexpr int kUnityIndex = 88;
constexpr int kFractionEntries = 512;
constexpr int kFractionCentre = 256;

// floor(8192 * 2^((k - 88) / 12)): whole semitones from -88 to +127.
std::array<int32_t, kOctaveEntries> makeOctaveTable() {
    std::array<int32_t, kOctaveEntries> table{};
    for (int k = 0; k < kOctaveEntries; ++k)
        table[k] = static_cast<int32_t>(std::floor(8192.0 * std::exp2((k - kUnityIndex) / 12.0)));
    return table;
}

// 32768 * (2^(f / 3072) - 1) truncated, f = -256..255 (steps of 1/256 semitone).
// Seven negative entries of the stored table lie one closer to zero than the
// exact value; they are kept so that existing sounds play at the same pitch.
std::array<int32_t, kFractionEntries> makeFractionTable() {
    std::array<int32_t, kFractionEntries> table{};
    for (int f = -kFractionCentre; f < kFractionCentre; ++f)
        table[f + kFractionCentre] =
            static_cast<int32_t>(std::trunc(32768.0 * (std::exp2(f / 3072.0) - 1.0)));
    constexpr struct {
        int f;
        int32_t value;
    } kStored[] = {{-225, -1621}, {-224, -1614}, {-203, -1466}, {-189, -1367},
                   {-161, -1168}, {-147, -1068}, {-129, -939}};
    for (const auto& entry : kStored)
        table[entry.f + kFractionCentre] = entry.value;
    return table;
}

// Built at load time so the render thread never pays for it.
const std::array<int32_t, kOctaveEntries> kOctave = makeOctaveTable();
const std::array<int32_t, kFractionEntries> kFraction = makeFractionTable();

} // namespace

int PitchTable::Calculate(float semitones) noexcept {
    // Keep the integer conversion defined; the table saturates long before
    // these limits and the fraction of such large floats is already zero.
    if (std::isnan(semitones))
        semitones = 0.0f;
    semitones = std::fmax(-16777216.0f, std::fmin(semitones, 16777216.0f));

    const int whole = static_cast<int>(semitones);
    int k = whole + kUnityIndex;
    if (k < 0)
        k = 0;
    if (k > kOctaveEntries - 1)
        k = kOctaveEntries - 1;
    const int f = static_cast<int>((semitones - static_cast<float>(whole)) * 255.0f);

    // 64-bit product: base * fraction exceeds 32 bits above about +87 semitones.
    const int64_t base = kOctave[k];
    return static_cast<int>(base + ((base * kFraction[f + kFractionCentre]) >> 15));
}

} // namespace velmar::sorvik::plugin::components
