/*
 * Collects a program's effect slot settings into two slots, rearranges them so the equaliser comes
 * first where there is room, and appends the rows of both. The original settings stay in the list,
 * so the result depends on later settings overriding earlier ones.
 */
#include "ToneSlot.h"

#include <array>
#include <utility>

namespace velmar::sorvik::tools {

namespace {

// The family's effect slots (type, switch, two edit values) and the slot ids used here.
constexpr int kSlotRows[2] = {109, 113};
constexpr int kBypass = 0;
constexpr int kTwoBandEq = 23;
constexpr float kFlat = 64.0f;

struct Slot {
    float type = kBypass, on = 0.0f, a = kFlat, b = kFlat;
};

} // namespace

std::vector<Setting> withToneSlot(std::vector<Setting> settings) {
    std::array<Slot, 2> slots;
    for (const Setting& s : settings)
        for (size_t k = 0; k < 2; ++k) {
            // Row 115 is 6 past slot 1's first row and is ignored there, but 2 past slot 2's, so
            // it sets that slot's first edit.
            const int at = s.flat - kSlotRows[k];
            if (at >= 0 && at < 4)
                (at == 0 ? slots[k].type : at == 1 ? slots[k].on : at == 2 ? slots[k].a : slots[k].b) = s.value;
        }
    const Slot eq{kTwoBandEq, 1.0f, kFlat, kFlat};
    if (slots[0].type == kTwoBandEq)
        return settings;
    // The swap keeps the equaliser's own edits, and an empty slot 1 simply becomes slot 2.
    if (slots[1].type == kTwoBandEq)
        std::swap(slots[0], slots[1]);
    else if (slots[0].type == kBypass)
        slots[0] = eq;
    else if (slots[1].type == kBypass)
        slots = {eq, slots[0]};
    else
        return settings;
    for (size_t k = 0; k < 2; ++k)
        settings.insert(settings.end(), {{kSlotRows[k], slots[k].type},
                                         {kSlotRows[k] + 1, slots[k].on},
                                         {kSlotRows[k] + 2, slots[k].a},
                                         {kSlotRows[k] + 3, slots[k].b}});
    return settings;
}

} // namespace velmar::sorvik::tools
