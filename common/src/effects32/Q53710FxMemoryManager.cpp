#include "effects32/Q53710FxMemoryManager.h"

#include "effects32/Q53710FxMemoryUser.h"

namespace velmar::VstXEffect {

Q53710FxMemoryManager::Q53710FxMemoryManager() = default;

Q53710FxMemoryManager::~Q53710FxMemoryManager() = default;

void Q53710FxMemoryManager::addMemoryUser(Q53710FxMemoryUser* user) {
    if (user == nullptr)
        return;
    user->setMemoryManager(this);
    const uint64_t size = user->getMemorySize();
    if (size > largestSize_) {
        largestSize_ = size;
        memory_.assign(2 * size, 0);
    }
}

int16_t* Q53710FxMemoryManager::takeHalf() noexcept {
    halfSelector_ = halfSelector_ == 0 ? 1 : 0;
    if (memory_.empty())
        return nullptr;
    return memory_.data() + halfSelector_ * largestSize_;
}

} // namespace velmar::VstXEffect
