/*
 * Passes a block request on together with the user's identity, so the assigner can tell which
 * effect asks.
 */
#include "effects/CadrixFxMemoryUser.h"

#include "effects/CadrixFxMemoryAssigner.h"

namespace velmar::sorvik::plugin::cadrix::effects {

CadrixFxMemoryUser::~CadrixFxMemoryUser() = default;

int16_t* CadrixFxMemoryUser::TakeMemoryBlock() noexcept {
    return assigner_ != nullptr ? assigner_->allocMemoryBlockFor(this) : nullptr;
}

} // namespace velmar::sorvik::plugin::cadrix::effects
