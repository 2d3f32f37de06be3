/*
 * Sizes one block of 16-bit samples by the largest registered user and hands out its halves in
 * turn. Registration has to finish before the block is claimed, because the size of a half is the
 * largest size seen.
 */
#include "effects32/Q53710FxMemoryManager.h"

#include "effects/EffectMemoryReserve.h"
#include "effects32/Q53710FxMemoryUser.h"

namespace velmar::VstXEffect {

using velmar::sorvik::plugin::cadrix::effects::EffectMemoryReserve;

Q53710FxMemoryManager::Q53710FxMemoryManager(Allocation allocation) noexcept : allocation_(allocation) {}

Q53710FxMemoryManager::~Q53710FxMemoryManager() {
    EffectMemoryReserve::release(memory_);
}

void Q53710FxMemoryManager::addMemoryUser(Q53710FxMemoryUser* user) {
    if (user == nullptr)
        return;
    user->setMemoryManager(this);
    const uint64_t size = user->getMemorySize();
    if (size > largestSize_) {
        largestSize_ = size;
        if (allocation_ == Allocation::Immediate) {
            EffectMemoryReserve::release(memory_);
            memory_ = new int16_t[2 * size]();
        }
    }
}

void Q53710FxMemoryManager::prepareMemory() {
    if (allocation_ == Allocation::OnDemand && largestSize_ > 0)
        claim_.setReserve(EffectMemoryReserve::forSize(2 * largestSize_));
}

bool Q53710FxMemoryManager::ensureMemory() noexcept {
    // An acquired block is kept, so later calls only test the pointer.
    if (memory_ == nullptr)
        memory_ = claim_.acquire();
    return memory_ != nullptr;
}

int16_t* Q53710FxMemoryManager::takeHalf() noexcept {
    // The selector starts at 0 and flips first, so with a largest size of 1000 the offsets run
    // 1000, 0, 1000.
    halfSelector_ = halfSelector_ == 0 ? 1 : 0;
    if (memory_ == nullptr)
        return nullptr;
    return memory_ + halfSelector_ * largestSize_;
}

} // namespace velmar::VstXEffect
