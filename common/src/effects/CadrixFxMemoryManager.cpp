#include "effects/CadrixFxMemoryManager.h"

#include "effects/CadrixFxMemoryUser.h"
#include "effects/EffectMemoryReserve.h"

namespace velmar::sorvik::plugin::cadrix::effects {

CadrixFxMemoryManager::CadrixFxMemoryManager(Allocation allocation) noexcept : allocation_(allocation) {}

CadrixFxMemoryManager::~CadrixFxMemoryManager() {
    EffectMemoryReserve::release(memory_);
    delete[] startBlock_;
}

int16_t* CadrixFxMemoryManager::allocMemoryBlock() noexcept {
    return allocMemoryBlockFor(0);
}

int16_t* CadrixFxMemoryManager::allocMemoryBlockFor(uint64_t words) noexcept {
    toggle_ = toggle_ == 0 ? 1 : 0;
    if (memory_ == nullptr)
        return startBlock_ != nullptr && words <= startWords_ ? startBlock_ : nullptr;
    return memory_ + static_cast<uint64_t>(toggle_) * blockSize_;
}

void CadrixFxMemoryManager::addMemoryUser(CadrixFxMemoryUser* user) {
    if (user == nullptr)
        return;
    const uint64_t size = user->GetMemorySize();
    user->SetMemoryAssigner(this, size);
    if (size > blockSize_) {
        blockSize_ = size;
        if (allocation_ == Allocation::Immediate) {
            EffectMemoryReserve::release(memory_);
            memory_ = new int16_t[2 * size]();
        }
    }
}

void CadrixFxMemoryManager::prepareMemory(uint64_t startWords) {
    if (allocation_ != Allocation::OnDemand || blockSize_ == 0)
        return;
    reserve_ = &EffectMemoryReserve::forSize(2 * blockSize_);
    if (startWords > 0 && startBlock_ == nullptr) {
        startWords_ = startWords;
        startBlock_ = new int16_t[startWords]();
    }
}

bool CadrixFxMemoryManager::ensureMemory() noexcept {
    if (memory_ == nullptr && reserve_ != nullptr)
        memory_ = reserve_->take();
    return memory_ != nullptr;
}

} // namespace velmar::sorvik::plugin::cadrix::effects
