#pragma once

// One insert-effect slot of an instrument. It owns the thirty slot effects,
// one of which is current, and processes the instrument's 16-bit stereo block
// in place through it. A type change crossfades from the old effect to the new
// one within 45 frames; the switch glides between the dry signal and the
// effect. Type and switch changes are marked on any thread and applied by the
// render thread at the start of the next block. The delays' memory, and the
// hall's buffer, are made when a type that needs them is chosen off the render
// thread, or else taken from the process's reserves when it is first applied.

#include "effects/CadrixFx.h"
#include "effects/CadrixFxMemoryManager.h"
#include "effects/CadrixFxSlotTable.h"
#include "effects/MultiEffectorParam.h"
#include "effects/SorvikDspEvent.h"
#include "plugin/MidiMessage.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace velmar::sorvik::plugin::cadrix::effects {

class CadrixMultiEffector {
public:
    static constexpr uint32_t kMaxBlock = 4096;
    static constexpr int32_t kCrossfadeStep = 743;
    static constexpr int32_t kFullGain = 32767;
    static constexpr int32_t kSwitchGlide = 102;
    // Frames after a type change during which the incoming effect glides fast.
    static constexpr int32_t kFastFrames = 44;
    // Events handed to the effects per block; the effects hold no more.
    static constexpr size_t kMaxEvents = 256;

    // Creates the effect of a slot id; the assigner is the host's memory manager.
    using EffectMaker = std::function<CadrixFx*(int32_t slot, CadrixFxMemoryAssigner* assigner)>;

    // Builds the slot over the library's thirty effects.
    CadrixMultiEffector();
    // Builds the slot over the effects the maker creates.
    explicit CadrixMultiEffector(const EffectMaker& maker);
    virtual ~CadrixMultiEffector();
    CadrixMultiEffector(const CadrixMultiEffector&) = delete;
    CadrixMultiEffector& operator=(const CadrixMultiEffector&) = delete;

    // Owned by the slot; never freed by callers.
    MultiEffectorParam* getParameterIF() noexcept { return param_.get(); }

    // Id 0 type, 1 switch, 2 Edit1, 3 Edit2; values are stored as given.
    // Returns the value for ids 0..3, 0 for any other id.
    int32_t SetParameter(uint64_t id, int32_t value);
    // Not on the render thread: makes the memory the effect of slot id `type` works in
    // unless this slot has it, so that choosing the type later, on any thread, changes it
    // in the next block without drawing on the reserves.
    void PrepareType(int32_t type);
    // The slot ids of the type parameter, 0 to TypeCount() - 1.
    static constexpr int32_t TypeCount() noexcept { return CadrixFxSlotTable::kSlotCount; }
    // Tempo in tenths of a beat per minute.
    void SetTempo(int32_t tempo);
    // Restarts the current effect's cycle (drum sequencers).
    void Trigger(CadrixFx::ETriggerType kind) noexcept;

    // The MIDI of the next block: internal sequencer messages become timed
    // events for every effect.
    void processEvents(std::vector<velmar::pelk::MidiMessage>* messages) noexcept;
    void ProcessReplacing(int16_t* left, int16_t* right, uint32_t frames) noexcept;
    void Reset() noexcept;

    int32_t getStoredParameter(int32_t id) const noexcept;
    CadrixFx* GetEffect(int32_t slot) const noexcept;
    CadrixFx* GetCurrentEffect() const noexcept { return current_.load(std::memory_order_acquire); }
    int32_t GetTempo() const noexcept { return tempo_.load(std::memory_order_relaxed); }
    bool IsCrossfading() const noexcept { return crossfading_; }
    // Whether the delays' memory has been taken from the reserve.
    bool HasEffectMemory() const noexcept { return memory_.HasMemory(); }

private:
    // `start` is the piece's first frame within the ProcessReplacing block.
    void processBlock_(int16_t* left, int16_t* right, uint32_t frames, uint32_t start) noexcept;
    void applyPendingSwitch_() noexcept;
    void applyPendingType_() noexcept;
    void runEffects_(uint32_t frames) noexcept;
    void mix_(int16_t* left, int16_t* right, uint32_t frames) noexcept;
    void endCrossfadeAndSettleSwitch_() noexcept;
    void handEvents_(uint32_t start) noexcept;
    void passToAll_(velmar::pelk::SorvikDspEvent* events) noexcept;

    CadrixFxMemoryManager memory_{CadrixFxMemoryManager::Allocation::OnDemand};
    std::vector<std::unique_ptr<CadrixFx>> effects_;
    // Per slot: whether the effect works in the memory.
    std::array<bool, CadrixFxSlotTable::kSlotCount> needsMemory_{};
    // The effect current from construction, which may work in the start block.
    CadrixFx* initialEffect_ = nullptr;
    uint32_t maxBlock_ = kMaxBlock;
    std::vector<int16_t> bufferA_[2]; // outgoing effect during a crossfade
    std::vector<int16_t> bufferB_[2]; // incoming effect during a crossfade
    std::vector<int16_t> bufferW_[2]; // the effect signal
    int32_t crossfadeStep_ = kCrossfadeStep;
    bool crossfading_ = false;
    int32_t crossfadeGain_ = 0;
    std::atomic<CadrixFx*> current_ = nullptr;
    CadrixFx* outgoingEffect_ = nullptr;
    bool switchState_ = true;
    bool pendingSwitchState_ = true;
    std::atomic<bool> switchChangePending_ = true;
    int32_t wetTarget_ = 0;
    int32_t wetGain_ = 0;
    int32_t pendingType_ = 12;
    int32_t framesSinceSwitch_ = -1;
    std::atomic<bool> typeChangePending_ = true;
    std::recursive_mutex typeMutex_;
    std::recursive_mutex switchMutex_;
    std::array<std::atomic<int32_t>, 4> values_{};
    std::atomic<int32_t> tempo_ = 1200;
    std::unique_ptr<MultiEffectorParam> param_;

    // The sequencer events of the coming block, kept so that a block longer
    // than the effects take can be handed on in pieces. The effects read the list
    // last handed to them in place, so neither array changes until the next one goes out.
    std::array<velmar::pelk::SorvikDspEvent, kMaxEvents> events_{};
    size_t eventCount_ = 0;
    std::array<velmar::pelk::SorvikDspEvent, kMaxEvents> pieceEvents_{};
};

} // namespace velmar::sorvik::plugin::cadrix::effects
