/*
 * Runs a 16-bit stereo block in place through one current effect, crossfading on a type change and
 * gliding on a switch change. The type and switch setters leave their values in pending fields
 * under a mutex, and each processed piece picks them up before it touches a sample. The piece is
 * then copied to bufferW_, run through the effects there and mixed back over the dry input.
 * processEvents has to come before ProcessReplacing for the same block, because the latter hands
 * the stored events on piece by piece and then forgets them.
 */
#include "effects/CadrixMultiEffector.h"

#include "effects/CadrixFxMemoryUser.h"
#include "effects/CadrixFxSlotTable.h"
#include "effects/Fx16Tables.h"
#include "plugin/RenderThread.h"

#include <algorithm>

namespace velmar::sorvik::plugin::cadrix::effects {

using velmar::pelk::MidiMessage;
using velmar::pelk::SorvikDspEvent;

namespace {

constexpr int32_t kSequencerInfoRestart = 2;
constexpr int32_t kSequencerInfoReset = 3;

} // namespace

CadrixMultiEffector::CadrixMultiEffector() : CadrixMultiEffector(&CadrixFxSlotTable::createEffect) {}

// Both pending flags start out set, so the first block applies type 12 as a change from that
// effect to itself and, unless a reset has settled the switch before, glides the wet gain up from
// 0.
CadrixMultiEffector::CadrixMultiEffector(const EffectMaker& maker) {
    effects_.resize(CadrixFxSlotTable::kSlotCount);
    param_ = std::make_unique<MultiEffectorParam>(*this);
    values_[0].store(pendingType_);
    values_[1].store(switchState_ ? 1 : 0);
    for (int ch = 0; ch < 2; ++ch) {
        bufferA_[ch].assign(maxBlock_, 0);
        bufferB_[ch].assign(maxBlock_, 0);
        bufferW_[ch].assign(maxBlock_, 0);
    }

    for (int32_t slot : CadrixFxSlotTable::kCreationOrder) {
        // kCreationOrder decides when an effect is made, the slot id where it is kept. The
        // unique_ptr takes ownership of what the maker returns; a null leaves the slot empty,
        // which the loops over effects_ allow for.
        effects_[static_cast<size_t>(slot)].reset(maker(slot, &memory_));
        // The delays, the room reverb and the grain shifter keep their lines in
        // the host's memory; the gate reverb registers itself when created.
        if (slot >= 11 && slot <= 14)
            if (auto* user = dynamic_cast<CadrixFxMemoryUser*>(effects_[static_cast<size_t>(slot)].get()))
                memory_.addMemoryUser(user);
    }
    // The memory comes when a type that needs it is first applied; until then the first
    // effect, which sounds through the first crossfade, works in a start block.
    for (size_t slot = 0; slot < effects_.size(); ++slot)
        needsMemory_[slot] =
            memory_.needsMemory(dynamic_cast<const CadrixFxMemoryUser*>(effects_[slot].get()));
    // Stays the same for the life of the object: later checks compare against this pointer to
    // leave the first effect out of the claims on the memory.
    initialEffect_ = GetEffect(pendingType_);
    memory_.prepareMemory(dynamic_cast<CadrixFxMemoryUser*>(initialEffect_));
    for (auto& effect : effects_) {
        if (!effect)
            continue;
        // Each effect is reset while active and then put back to sleep, so that afterwards just
        // the current one is resumed.
        effect->Resume();
        effect->Reset();
        effect->Suspend();
    }

    CadrixFx* current = GetEffect(pendingType_);
    current_.store(current, std::memory_order_release);
    if (current)
        current->Resume();
    values_[2].store(0);
    values_[3].store(0);
    if (current) {
        current->SetParameter(2, 0);
        current->SetParameter(3, 0);
    }
}

CadrixMultiEffector::~CadrixMultiEffector() {
    // param_ was built on *this and the effects were given the address of memory_, so both go
    // while what they refer to still exists.
    param_.reset();
    effects_.clear();
}

// Null for an id outside the table as well as for an empty slot, so a non-null result also proves
// that the id is a valid index.
CadrixFx* CadrixMultiEffector::GetEffect(int32_t slot) const noexcept {
    return CadrixFxSlotTable::isSlot(slot) ? effects_[static_cast<size_t>(slot)].get() : nullptr;
}

int32_t CadrixMultiEffector::getStoredParameter(int32_t id) const noexcept {
    return id >= 0 && id < 4 ? values_[static_cast<size_t>(id)].load(std::memory_order_relaxed) : 0;
}

int32_t CadrixMultiEffector::SetParameter(uint64_t id, int32_t value) {
    switch (id) {
    case 0: {
        // Stored as given even if no effect has this id; the type change then makes the current
        // effect null and the dry signal passes through.
        values_[0].store(value);
        // Off the render thread the memory the type needs is made before the change is
        // published, so applying it never waits for the reserve.
        if (!velmar::pelk::RenderThread::current())
            PrepareType(value);
        std::lock_guard<std::recursive_mutex> lock(typeMutex_);
        // Compares with the last request, not with what is sounding. With 12 sounding, setting 5
        // and then 12 before the next block leaves the flag set, and 12 is crossfaded into itself;
        // setting 12 alone does nothing here.
        if (value != pendingType_) {
            pendingType_ = value;
            typeChangePending_.store(true, std::memory_order_release);
        }
        return value;
    }
    case 1: {
        values_[1].store(value);
        std::lock_guard<std::recursive_mutex> lock(switchMutex_);
        // Only 1 means on: a value of 2 is kept in values_ but switches the effect off.
        pendingSwitchState_ = value == 1;
        switchChangePending_.store(true, std::memory_order_release);
        return value;
    }
    case 2:
    case 3:
        // Reaches the current effect at once on the calling thread. The others get the stored
        // value when they become current, in applyPendingType_.
        values_[id].store(value);
        if (CadrixFx* current = GetCurrentEffect())
            current->SetParameter(id, value);
        return value;
    default:
        return 0;
    }
}

void CadrixMultiEffector::PrepareType(int32_t type) {
    CadrixFx* effect = GetEffect(type);
    if (effect == nullptr)
        return;
    // The index is within the array because effect is not null. The first effect is left out since
    // it has the start block to work in.
    if (effect != initialEffect_ && needsMemory_[static_cast<size_t>(type)])
        memory_.prepareClaim();
    effect->PrepareMemory();
}

void CadrixMultiEffector::SetTempo(int32_t tempo) {
    // Kept as well as passed on, so that an effect chosen later starts with this tempo.
    tempo_.store(tempo);
    if (CadrixFx* current = GetCurrentEffect())
        current->SetTempo(tempo_.load());
}

void CadrixMultiEffector::Trigger(CadrixFx::ETriggerType kind) noexcept {
    if (CadrixFx* current = GetCurrentEffect())
        current->Trigger(kind);
}

void CadrixMultiEffector::endCrossfadeAndSettleSwitch_() noexcept {
    crossfading_ = false;
    {
        std::lock_guard<std::recursive_mutex> lock(switchMutex_);
        switchState_ = pendingSwitchState_;
    }
    wetTarget_ = switchState_ ? kFullGain : 0;
    // wetGain_ carries 15 more fraction bits than wetTarget_. Setting it to the full target, 32767
    // * 32768 = 1073709056, which still fits 32 bits, makes mix_ start at the end value without a
    // glide.
    wetGain_ = switchState_ ? kFullGain * 32768 : 0;
}

void CadrixMultiEffector::processEvents(std::vector<MidiMessage>* messages) noexcept {
    eventCount_ = 0;
    if (messages == nullptr || messages->empty())
        return;

    for (const MidiMessage& message : *messages) {
        if (!message.isMidiSequencerEventCommand())
            continue;
        const int info = message.getMidiSequencerEventInfo();
        // Takes effect here, ahead of the whole block rather than at the message's frame, and also
        // for a reset that no longer fits in the list below.
        if (info == kSequencerInfoReset)
            endCrossfadeAndSettleSwitch_();
        if (info != kSequencerInfoReset && info != kSequencerInfoRestart)
            continue;
        // The effects hold one ring of events; further ones are left out
        // rather than written over events still pending.
        if (eventCount_ == kMaxEvents)
            continue;
        SorvikDspEvent& event = events_[eventCount_++];
        event = SorvikDspEvent{};
        event.type = info == kSequencerInfoReset ? SorvikDspEvent::kTypeReset : SorvikDspEvent::kTypeRestart;
        event.frameOffset = static_cast<int32_t>(static_cast<uint32_t>(message.getTime()));
    }
    // Linked once the count is known: three events give 0 to 1 to 2 to null. The pointers lead
    // into events_ itself, so the array has to stay put while the effects read it.
    for (size_t i = 0; i < eventCount_; ++i)
        events_[i].next = i + 1 < eventCount_ ? &events_[i + 1] : nullptr;
    // Messages without a sequencer event among them still pass a null list to the effects.
    passToAll_(eventCount_ != 0 ? &events_[0] : nullptr);
}

void CadrixMultiEffector::passToAll_(SorvikDspEvent* events) noexcept {
    // Suspended effects get the events too, not just the one that sounds.
    for (auto& effect : effects_)
        if (effect)
            effect->ProcessEvents(events);
}

void CadrixMultiEffector::handEvents_(uint32_t start) noexcept {
    // Events beyond the first piece of a long block are handed on again,
    // relative to the piece in which they fall.
    size_t count = 0;
    for (size_t i = 0; i < eventCount_; ++i) {
        if (events_[i].frameOffset < 0 || static_cast<uint32_t>(events_[i].frameOffset) < start)
            continue;
        // Works on copies, so events_ keeps its offsets from the start of the whole block for the
        // pieces still to come. For a piece starting at 4096, an event at frame 5000 becomes 904
        // and one at 100 is skipped.
        SorvikDspEvent& event = pieceEvents_[count++];
        event = events_[i];
        event.frameOffset = static_cast<int32_t>(static_cast<uint32_t>(events_[i].frameOffset) - start);
    }
    if (count == 0)
        return;
    for (size_t i = 0; i < count; ++i)
        pieceEvents_[i].next = i + 1 < count ? &pieceEvents_[i + 1] : nullptr;
    passToAll_(&pieceEvents_[0]);
}

void CadrixMultiEffector::ProcessReplacing(int16_t* left, int16_t* right, uint32_t frames) noexcept {
    // Blocks longer than the effects take are processed in pieces. An empty
    // block still applies pending changes.
    uint32_t start = 0;
    // 10000 frames run as 4096, 4096 and 1808. The first piece needs no handing on, as
    // processEvents has already given out the list with offsets from frame 0.
    do {
        if (start > 0)
            handEvents_(start);
        processBlock_(left + start, right + start, std::min(maxBlock_, frames - start), start);
        start += maxBlock_;
    } while (start < frames);
    // Without this, a following block with no call to processEvents would hand the old events on
    // again.
    eventCount_ = 0;
}

void CadrixMultiEffector::applyPendingSwitch_() noexcept {
    // Read before locking, so that a block with nothing pending takes no mutex. It is read again
    // under the lock, where the flag and the pending value belong together.
    if (!switchChangePending_.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::recursive_mutex> lock(switchMutex_);
    if (!switchChangePending_.load(std::memory_order_relaxed))
        return;
    switchState_ = pendingSwitchState_;
    // Moves the target alone; wetGain_ follows frame by frame in mix_.
    wetTarget_ = switchState_ ? kFullGain : 0;
    switchChangePending_.store(false, std::memory_order_relaxed);
}

void CadrixMultiEffector::applyPendingType_() noexcept {
    if (!typeChangePending_.load(std::memory_order_acquire))
        return;
    CadrixFx* incoming = nullptr;
    {
        std::unique_lock<std::recursive_mutex> lock(typeMutex_);
        if (!typeChangePending_.load(std::memory_order_relaxed))
            return;
        // Null for a type without an effect, which is a valid target: the crossfade then ends in
        // the dry signal. The returns below leave the flag set, so the next piece tries again.
        incoming = GetEffect(pendingType_);
        // A type whose memory is not there yet waits, the sounding effect going on, while
        // the reserve has none ready (more slots took one at once than it keeps); so does
        // the hall for its buffer. Only the first effect works in the start block.
        if (incoming != nullptr && incoming != initialEffect_ &&
            needsMemory_[static_cast<size_t>(pendingType_)] && !memory_.ensureMemory())
            return;
        if (incoming != nullptr && !incoming->AcquireMemory())
            return;
        crossfadeGain_ = kFullGain;
        crossfading_ = true;
        // Has to be read before current_ is overwritten in the next step.
        outgoingEffect_ = GetCurrentEffect();
        current_.store(incoming, std::memory_order_release);
        if (incoming)
            incoming->Resume();
        // Opens the span of fast time constants that processBlock_ counts off.
        framesSinceSwitch_ = 0;
        typeChangePending_.store(false, std::memory_order_relaxed);
    }
    // Edits and tempo set while another effect was current never reached this one, so they are
    // loaded now, after Reset and before it processes its first frame.
    if (incoming) {
        incoming->Reset();
        incoming->SetParameter(2, values_[2].load());
        incoming->SetParameter(3, values_[3].load());
        incoming->SetTempo(tempo_.load());
        incoming->UpdateTimeConstants(true);
    }
}

void CadrixMultiEffector::runEffects_(uint32_t frames) noexcept {
    CadrixFx* current = GetCurrentEffect();
    if (!crossfading_) {
        if (current) {
            int16_t* io[2] = {bufferW_[0].data(), bufferW_[1].data()};
            current->Process(io, frames);
        }
        return;
    }

    // The effects work in place, so each needs its own copy of the dry input while bufferW_ takes
    // the result. With no effect on one side, that side's copy stays dry.
    for (int ch = 0; ch < 2; ++ch) {
        std::copy_n(bufferW_[ch].data(), frames, bufferA_[ch].data());
        std::copy_n(bufferW_[ch].data(), frames, bufferB_[ch].data());
    }
    uint32_t position = 0;
    while (position < frames) {
        const uint32_t remaining = frames - position;
        if (!crossfading_) {
            if (current) {
                int16_t* io[2] = {bufferW_[0].data() + position, bufferW_[1].data() + position};
                current->Process(io, remaining);
            }
            return;
        }
        int32_t g = crossfadeGain_;
        const int32_t s = crossfadeStep_;
        // The piece ends where the weight reaches 0, so the crossfade ends on
        // the same frame whatever the lengths of the calls.
        const uint32_t left = s > 0 ? static_cast<uint32_t>((g + s - 1) / s) : remaining;
        // A full crossfade takes (32767 + 742) / 743 = 45 frames: after 44 steps the weight is 75,
        // and the next brings it to 0. The lower bound of 1 keeps the loop moving. Any frames
        // beyond go round again and are processed directly in bufferW_.
        const uint32_t n = std::min(remaining, std::max<uint32_t>(left, 1));

        // A switch to the effect already current crossfades it into itself; it
        // is processed once and its output stands for both.
        const bool same = outgoingEffect_ == current;
        if (current) {
            int16_t* b[2] = {bufferB_[0].data() + position, bufferB_[1].data() + position};
            current->Process(b, n);
        }
        if (same) {
            for (int ch = 0; ch < 2; ++ch)
                std::copy_n(bufferB_[ch].data() + position, n, bufferA_[ch].data() + position);
        } else if (outgoingEffect_) {
            int16_t* a[2] = {bufferA_[0].data() + position, bufferA_[1].data() + position};
            outgoingEffect_->Process(a, n);
        }
        for (uint32_t i = position; i < position + n; ++i) {
            // Squaring makes the outgoing effect fall quickly at first: at half weight, g = 16384,
            // u is 8192, a quarter, and the incoming effect already has 24575. The two weights add
            // up to kFullGain throughout.
            const int32_t u = (g * g) >> 15;
            for (int ch = 0; ch < 2; ++ch) {
                const int32_t out = (((kFullGain - u) * bufferB_[ch][i]) >> 15) + ((u * bufferA_[ch][i]) >> 15);
                bufferW_[ch][i] = static_cast<int16_t>(Fx16Tables::clampSample(out));
            }
            g = std::max(0, g - s);
        }
        crossfadeGain_ = g;
        if (g < 1) {
            crossfading_ = false;
            // An effect crossfaded into itself has to stay active, being the current one.
            if (outgoingEffect_ && outgoingEffect_ != current)
                outgoingEffect_->Suspend();
        }
        position += n;
    }
}

void CadrixMultiEffector::mix_(int16_t* left, int16_t* right, uint32_t frames) noexcept {
    int16_t* io[2] = {left, right};
    const int32_t target = wetTarget_;
    int32_t gain = wetGain_;
    for (uint32_t i = 0; i < frames; ++i) {
        int32_t w = gain >> 15;
        if (w != target) {
            // Each frame closes about 1/321 of the distance: from 0 to 32767 the first step adds
            // 3342234, which makes w 101. The 15 extra bits let the last small steps add up, so w
            // reaches the target exactly.
            gain += (target - w) * kSwitchGlide;
            w = gain >> 15;
        }
        // The effect has already run on this block even when w is 0, so its state moves on while
        // it is switched off.
        const int32_t dry = kFullGain - w;
        for (int ch = 0; ch < 2; ++ch) {
            const int32_t wet = w != 0 ? (w * bufferW_[ch][i]) >> 15 : 0;
            const int32_t out = dry != 0 ? wet + ((dry * io[ch][i]) >> 15) : wet;
            io[ch][i] = static_cast<int16_t>(Fx16Tables::clampSample(out));
        }
    }
    wetGain_ = gain;
}

void CadrixMultiEffector::processBlock_(int16_t* left, int16_t* right, uint32_t frames,
                                        uint32_t start) noexcept {
    applyPendingSwitch_();
    applyPendingType_();

    // The fast time constants end 44 frames after a type change: the block is
    // split there so that they end on that frame whatever the call lengths.
    uint32_t done = 0;
    while (done < frames) {
        uint32_t n = frames - done;
        // -1 means that no fast span is running, and the rest of the piece goes in one run.
        if (framesSinceSwitch_ != -1)
            n = std::min(n, static_cast<uint32_t>(kFastFrames - framesSinceSwitch_));
        // In a 64-frame block with a type change at its start, the runs are 44 and 20 frames, and
        // an event at frame 50 is handed on as 6 for the second.
        if (done > 0)
            handEvents_(start + done);
        std::copy_n(left + done, n, bufferW_[0].data());
        std::copy_n(right + done, n, bufferW_[1].data());
        runEffects_(n);
        mix_(left + done, right + done, n);
        done += n;
        if (framesSinceSwitch_ != -1) {
            framesSinceSwitch_ += static_cast<int32_t>(n);
            if (framesSinceSwitch_ >= kFastFrames) {
                framesSinceSwitch_ = -1;
                if (CadrixFx* current = GetCurrentEffect())
                    current->UpdateTimeConstants(false);
            }
        }
    }
}

void CadrixMultiEffector::Reset() noexcept {
    endCrossfadeAndSettleSwitch_();
    for (auto& effect : effects_) {
        if (!effect)
            continue;
        // A sleeping effect is woken for its reset and suspended again, so that each keeps the
        // active state it had.
        if (effect->IsActive()) {
            effect->Reset();
        } else {
            effect->Resume();
            effect->Reset();
            effect->Suspend();
        }
    }
}

} // namespace velmar::sorvik::plugin::cadrix::effects
