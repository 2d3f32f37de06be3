/*
 * Passes a request for delay memory to the manager, so each call switches to the other half.
 */
#include "effects32/Q53710FxMemoryUser.h"

#include "effects32/Q53710FxMemoryManager.h"

namespace velmar::VstXEffect {

Q53710FxMemoryUser::~Q53710FxMemoryUser() = default;

int16_t* Q53710FxMemoryUser::getMemoryBlock() noexcept {
    return manager_ != nullptr ? manager_->takeHalf() : nullptr;
}

} // namespace velmar::VstXEffect
