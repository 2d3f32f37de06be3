#pragma once

// The thirty effects of an insert slot, addressed by slot id 0..29: each
// slot's name (the value text of the slot's type parameter), the captions of
// its two edit values, and how its effect is created.

#include "effects/CadrixFx.h"

#include <array>
#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

class CadrixFxMemoryAssigner;

struct CadrixFxSlot {
    const char* name = "";
    const char* edit1Caption = "";
    const char* edit2Caption = "";
};

class CadrixFxSlotTable {
public:
    static constexpr int32_t kSlotCount = 30;
    static constexpr int32_t kDefaultSlot = 12; // "Short Delay"

    // The order in which a slot host creates its effects.
    static constexpr std::array<int32_t, kSlotCount> kCreationOrder = {
        0, 1, 2, 3, 12, 13, 11, 14, 15, 4, 22, 21, 23, 17, 25,
        26, 27, 29, 24, 6, 7, 5, 18, 20, 19, 16, 8, 28, 9, 10,
    };

    static constexpr bool isSlot(int32_t slot) noexcept { return slot >= 0 && slot < kSlotCount; }
    // Null outside 0..29.
    static const CadrixFxSlot* slot(int32_t slot) noexcept;

    // Creates the effect of a slot; slots whose effect keeps its delay lines in
    // shared memory and registers itself take the assigner. Null outside 0..29.
    static CadrixFx* createEffect(int32_t slot, CadrixFxMemoryAssigner* assigner);
};

} // namespace velmar::sorvik::plugin::cadrix::effects
