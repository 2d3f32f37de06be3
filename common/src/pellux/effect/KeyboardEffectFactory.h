// Builds the effect of a type id for a slot of the given group mask: null when the type's group
// is not built (the slot then holds a placeholder). Delay effects register their need with the
// slot's shared delay memory.
#pragma once

#include <cstddef>
#include <memory>

#include "pellux/effect/BastelEffect.h"
#include "pellux/effect/SharedDelayMemory.h"

namespace velmar::pellux::effect {

std::unique_ptr<BastelEffect> CreateKeyboardEffect(int type, unsigned groupMask, SharedDelayMemory& memory);

// The amp simulator's display text of its parameter `index` (0..9, Edit1..Edit10) into `out`;
// false for another index.
bool AmpSimulatorValueText(int index, int value, char* out, size_t size) noexcept;

} // namespace velmar::pellux::effect
