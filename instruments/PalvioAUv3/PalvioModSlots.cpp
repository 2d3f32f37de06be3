#include "PalvioAUv3/PalvioModSlots.h"

#include <algorithm>

namespace velmar::sorvik::plugin::palvio {

namespace {

constexpr int kPlainSources = 13;
constexpr int kFirstEgProduct = 1 + kPlainSources;            // 14: VCF EG (+) alone
constexpr int kEgRun = 1 + kPlainSources;                     // base alone + 13 products
constexpr int kFirstMgProduct = kFirstEgProduct + 4 * kEgRun; // 70: MG 1 (+) alone
constexpr int kMgRun = 1 + kPlainSources + 4;                 // base alone + 13 + 4 EG products

} // namespace

PalvioModSlots::Route PalvioModSlots::Decode(int sourceText, int destination) noexcept {
    Route route;
    if (sourceText <= 0 || sourceText >= kSourceTexts || destination <= kDestNone ||
        destination >= kDestinations)
        return route;
    route.destination = destination;
    if (sourceText <= kPlainSources) {
        route.source = sourceText - 1;
        return route;
    }
    if (sourceText < kFirstMgProduct) {
        const int offset = sourceText - kFirstEgProduct;
        route.source = kSrcVcfEg + offset / kEgRun;
        const int factor = offset % kEgRun;
        route.modifier = factor == 0 ? -1 : factor - 1;
        return route;
    }
    const int offset = sourceText - kFirstMgProduct;
    route.source = kSrcMg1 + offset / kMgRun;
    const int factor = offset % kMgRun;
    if (factor == 0)
        route.modifier = -1;
    else if (factor <= kPlainSources)
        route.modifier = factor - 1;
    else
        route.modifier = kSrcVcfEg + (factor - 1 - kPlainSources);
    return route;
}

void PalvioModSlots::SetSlot(int slot, int sourceText, int destination) noexcept {
    if (slot < 0 || slot >= kSlots)
        return;
    slots_[size_t(slot)] = Decode(sourceText, destination);
}

void PalvioModSlots::Apply(int voice, const SourceTable& sources, const float* intensity) noexcept {
    if (voice < 0 || voice >= kVoices)
        return;
    float* values = values_[voice];
    std::fill(values + 1, values + kDestinations, 0.0f);
    for (int n = 0; n < kSlots; ++n) {
        const Route& route = slots_[size_t(n)];
        if (route.source < 0 || route.destination == kDestNone)
            continue;
        float amount = intensity[n] * sources[route.source][voice];
        if (route.modifier >= 0)
            amount *= sources[route.modifier][voice];
        float& value = values[route.destination];
        value = std::clamp(value + amount, -1.0f, 1.0f);
    }
}

} // namespace velmar::sorvik::plugin::palvio
