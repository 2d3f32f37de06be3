/*
 * Serves delay memory in two halves by turns, with a smaller start block standing in until the
 * full memory arrives. Registration fixes the block size, prepareMemory picks the reserve and
 * makes the start block, and ensureMemory later puts the real memory in its place. The requests
 * and that late move share startHalf_, which records where the start block's contents belong.
 */
#include "effects/CadrixFxMemoryManager.h"

#include <algorithm>

#include "effects/CadrixFxMemoryUser.h"
#include "effects/EffectMemoryReserve.h"

namespace velmar::sorvik::plugin::cadrix::effects {

CadrixFxMemoryManager::CadrixFxMemoryManager(Allocation allocation) : allocation_(allocation) {}

CadrixFxMemoryManager::~CadrixFxMemoryManager() {
    EffectMemoryReserve::release(memory_);
    delete[] startBlock_;
}

int16_t* CadrixFxMemoryManager::allocMemoryBlock() noexcept {
    return allocMemoryBlockFor(nullptr);
}

int16_t* CadrixFxMemoryManager::allocMemoryBlockFor(CadrixFxMemoryUser* user) noexcept {
    // The first request gets half 1, since toggle_ starts at 0. It flips before the memory check
    // so that startHalf_ can name the half this request would have had.
    toggle_ = toggle_ == 0 ? 1 : 0;
    if (memory_ != nullptr)
        return memory_ + static_cast<uint64_t>(toggle_) * blockSize_;
    if (user == nullptr || user != startUser_ || startBlock_ == nullptr)
        return nullptr;
    startHalf_ = toggle_;
    return startBlock_;
}

void CadrixFxMemoryManager::addMemoryUser(CadrixFxMemoryUser* user) {
    if (user == nullptr)
        return;
    user->SetMemoryAssigner(this);
    const uint64_t size = user->GetMemorySize();
    users_.emplace_back(user, size);
    if (size > blockSize_) {
        blockSize_ = size;
        if (allocation_ == Allocation::Immediate) {
            // Pointers into the old memory die here, which is why registration has to end before a
            // user takes a block.
            EffectMemoryReserve::release(memory_);
            memory_ = new int16_t[2 * size]();
        }
    }
}

bool CadrixFxMemoryManager::needsMemory(const CadrixFxMemoryUser* user) const noexcept {
    return std::any_of(users_.begin(), users_.end(),
                       [user](const auto& entry) { return entry.first == user && entry.second > 0; });
}

void CadrixFxMemoryManager::prepareMemory(CadrixFxMemoryUser* startUser) {
    if (allocation_ != Allocation::OnDemand || blockSize_ == 0 || memory_ != nullptr)
        return;
    claim_.setReserve(EffectMemoryReserve::forSize(2 * blockSize_));
    for (const auto& [user, size] : users_) {
        if (user != startUser || size == 0 || startBlock_ != nullptr)
            continue;
        startUser_ = startUser;
        startWords_ = size;
        startBlock_ = new int16_t[size]();
    }
}

bool CadrixFxMemoryManager::ensureMemory() noexcept {
    if (memory_ != nullptr)
        return true;
    if ((memory_ = claim_.acquire()) == nullptr)
        return false;
    if (startBlock_ != nullptr) {
        int16_t* half = memory_ + static_cast<uint64_t>(startHalf_) * blockSize_;
        std::copy_n(startBlock_, startWords_, half);
        // The user learns the new address only after the copy. The start block itself stays
        // allocated until the destructor, so nothing is freed here.
        startUser_->MoveMemoryBlock(startBlock_, half);
    }
    return true;
}

} // namespace velmar::sorvik::plugin::cadrix::effects
