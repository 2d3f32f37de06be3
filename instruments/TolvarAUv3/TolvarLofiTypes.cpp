/*
 * Holds the lo-fi presets as constant tables: one gives the chain of three unit kinds for each
 * type, and one per kind gives that kind's parameter values for each type. A caller gets the kind
 * in a slot from getFxTypeIndex and passes it to getSingleFxParameter for the values. The type
 * number is the first index of every table and also the order of the names, so adding or moving a
 * type means changing all of them together.
 */
#include "TolvarLofiTypes.h"

namespace velmar::sorvik::plugin::tolvar::lofi {

namespace {

using Chain = std::array<int32_t, 3>;
// Rows are types and columns are slots: type 6 (Warm 1) holds kParametricEQ, kDecimator and
// kCompressor in slots 0, 1 and 2.
constexpr std::array<Chain, kTypes> kSingleFxLists = {{
    {kNoEffect, kNoEffect, kNoEffect},
    {kNoEffect, kDecimator, kNoEffect},
    {kNoEffect, kDecimator, kNoEffect},
    {kChorus, kDecimator, kIsolator},
    {kChorus, kDecimator, kIsolator},
    {kChorus, kDecimator, kIsolator},
    {kParametricEQ, kDecimator, kCompressor},
    {kNoEffect, kDecimator, kCompressor},
}};

// An empty {} row is filled with zeros, so a type whose chain lacks the kind reads 0 for all its
// parameters.
template <size_t N> using Presets = std::array<std::array<float, N>, kTypes>;

// The three Tape types share this preset and differ only in parameter 8, for example 70 for Tape
// 1.
constexpr std::array<float, 20> tapeChorus(float depth) {
    return {100, 100, 0, 0, 0, 0, 0, 0, depth, 0, 4, 0.14876f, 0, 6, 0, 0, 0, 0, 0, 0};
}
constexpr Presets<20> kChorusParams = {{{}, {}, {}, tapeChorus(70), tapeChorus(82), tapeChorus(92), {}, {}}};

constexpr Presets<6> kDecimatorParams = {{{},
                                          {100, 0, 0.8171f, 0, 12, 100},
                                          {100, 0, 0.69432f, 0, 8, 100},
                                          {100, 0, 1, 0, 16, 100},
                                          {100, 0, 1, 0, 12, 100},
                                          {100, 0, 0.66209f, 0, 6, 100},
                                          {100, 0, 1, 23, 12, 100},
                                          {100, 0, 1, 0, 10, 100}}};

constexpr Presets<7> kIsolatorParams = {{{},
                                         {},
                                         {},
                                         {100, 0.7648f, 0.552f, 74.5f, 95, 81.4f, 100},
                                         {100, 0.7648f, 0.552f, 64.7f, 95, 62.5f, 100},
                                         {100, 0.7731f, 0.3605f, 0, 95, 0, 100},
                                         {},
                                         {}}};

constexpr Presets<20> kParametricEQParams = {
    {{},
     {},
     {},
     {},
     {},
     {},
     {100, 100, 1, 1, 0.25204f, 1, 0, 1, 0.47785f, 1, 0, 1, 0.57223f, 1, 0, 1, 1, 0.80489f, 1, 6},
     {}}};

constexpr Presets<14> kCompressorParams = {
    {{},
     {},
     {},
     {},
     {},
     {},
     {100, 100, 0, 0, 2, 0.61191f, 1, 9.8f, -15.7f, 6, 0.428571f, 0.15508f, 0.5833f, 1},
     {100, 100, 0, 0, 2, 0.61191f, 1, 20, -18.8f, 6, 0.428571f, 0.15508f, 0.6f, 1}}};

} // namespace

int32_t getFxTypeIndex(int type, int slot) noexcept {
    if (type < 0 || type >= kTypes || slot < 0 || slot >= int(getNumFxSlot()))
        return kNoEffect;
    return kSingleFxLists[size_t(type)][size_t(slot)];
}

float getSingleFxParameter(int kind, int type, int parameter) noexcept {
    // The kind is tested before it indexes kKindParameters. Those counts are the only bound on the
    // parameter, so they must agree with the widths of the Presets tables: kIsolator has 7, so 6
    // is read and 7 gives 0.
    if (kind <= kNoEffect || kind >= kKinds || type < 0 || type >= kTypes || parameter < 0 ||
        parameter >= kKindParameters[kind])
        return 0.0f;
    const auto t = size_t(type), j = size_t(parameter);
    switch (kind) {
    case kChorus:
        return kChorusParams[t][j];
    case kDecimator:
        return kDecimatorParams[t][j];
    case kIsolator:
        return kIsolatorParams[t][j];
    case kParametricEQ:
        return kParametricEQParams[t][j];
    // Only kCompressor gets here, as the test above has turned away kinds outside the enum.
    default:
        return kCompressorParams[t][j];
    }
}

const std::array<std::string, kTypes>& getAllEffectNames() {
    // Built on the first call and shared from then on, so callers may keep the reference.
    static const std::array<std::string, kTypes> names = {"Bypass", "Digital 1", "Digital 2", "Tape 1",
                                                          "Tape 2", "Tape 3",    "Warm 1",    "Warm 2"};
    return names;
}

std::string getEffectName(unsigned index) {
    return index < unsigned(kTypes) ? getAllEffectNames()[index] : "invalid";
}

std::string getRoutingName(int index) {
    static const std::array<const char*, kRoutings> names = {"Bypass", "Lofi", "Effect", "Lofi + Effect"};
    return index >= 0 && index < kRoutings ? names[size_t(index)] : "";
}

} // namespace velmar::sorvik::plugin::tolvar::lofi
