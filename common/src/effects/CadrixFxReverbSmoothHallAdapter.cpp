/*
 * Passes a slot's calls on to a hall that sits inside an adapter. Audio, edit values, resets,
 * resume and suspend go through the adapter, while the two memory calls go straight to the hall.
 */
#include "effects/CadrixFxReverbSmoothHallAdapter.h"

namespace velmar::sorvik::plugin::cadrix::effects {

CadrixFxReverbSmoothHallAdapter::CadrixFxReverbSmoothHallAdapter() {
    auto hall = std::make_unique<CadrixFxReverbSmoothHall>(CadrixFxReverbSmoothHall::Buffer::OnDemand);
    // The plain pointer is taken before the move, which leaves hall null. It stays valid as long
    // as adapter_ does.
    hall_ = hall.get();
    adapter_ = std::make_unique<velmar::pelk::FastEffectAdapter>(std::move(hall));
}

CadrixFxReverbSmoothHallAdapter::~CadrixFxReverbSmoothHallAdapter() = default;

void CadrixFxReverbSmoothHallAdapter::Process(int16_t** io, uint32_t frames) noexcept {
    adapter_->ProcessReplacingInteger(io, io, frames);
}

int32_t CadrixFxReverbSmoothHallAdapter::SetParameter(uint64_t id, int32_t value) {
    // Ids 2 and 3 become hall parameters 0 and 1. The test precedes the subtraction because id is
    // unsigned: 0 - 2 would wrap. A value of 64 arrives as about 0.504.
    if (id != 2 && id != 3)
        return 0;
    adapter_->SetParameter(id - 2, static_cast<float>(value) * kValueScale);
    return value;
}

void CadrixFxReverbSmoothHallAdapter::Reset() noexcept {
    adapter_->Reset();
}

bool CadrixFxReverbSmoothHallAdapter::AcquireMemory() noexcept {
    return hall_->AcquireBuffer();
}

void CadrixFxReverbSmoothHallAdapter::PrepareMemory() {
    hall_->PrepareBuffer();
}

void CadrixFxReverbSmoothHallAdapter::Resume() noexcept {
    adapter_->Resume();
}

void CadrixFxReverbSmoothHallAdapter::Suspend() noexcept {
    adapter_->Suspend();
}

bool CadrixFxReverbSmoothHallAdapter::IsActive() const noexcept {
    return adapter_->IsActive();
}

void CadrixFxReverbSmoothHallAdapter::UpdateTimeConstants(bool) noexcept {}

void CadrixFxReverbSmoothHallAdapter::Trigger(ETriggerType kind) noexcept {
    if (kind == ETriggerType::kReset)
        Reset();
}

} // namespace velmar::sorvik::plugin::cadrix::effects
