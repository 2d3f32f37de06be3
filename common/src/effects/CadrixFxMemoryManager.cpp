#include "effects/CadrixFxMemoryManager.h"

#include "effects/CadrixFxMemoryUser.h"

namespace velmar::sorvik::plugin::cadrix::effects {

CadrixFxMemoryManager::CadrixFxMemoryManager() = default;

CadrixFxMemoryManager::~CadrixFxMemoryManager() = default;

int16_t* CadrixFxMemoryManager::allocMemoryBlock() noexcept {
    toggle_ = toggle_ == 0 ? 1 : 0;
    if (memory_.empty())
        return nullptr;
    return memory_.data() + static_cast<uint64_t>(toggle_) * blockSize_;
}

void CadrixFxMemoryManager::addMemoryUser(CadrixFxMemoryUser* user) {
    if (user == nullptr)
        return;
    user->SetMemoryAssigner(this);
    const uint64_t size = user->GetMemorySize();
    if (size > blockSize_) {
        blockSize_ = size;
        memory_.assign(2 * size, 0);
    }
}

} // namespace velmar::sorvik::plugin::cadrix::effects
