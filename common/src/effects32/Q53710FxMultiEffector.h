#pragma once

// One insert-effect slot of a synthesizer. It owns one effect of every type in
// its type set, chooses the active one by parameter 0 ("FxType", an index into
// the set), forwards parameters 1..14 to it and renders the instrument's 32-bit
// integer stereo block (16-bit range) through it. A type change is applied at
// the next block with a 45-frame crossfade; all effects share one delay memory
// of two halves, taken from the process's reserve when a type that needs it is
// first applied (see EffectMemoryReserve), or made before a type change chosen
// off the render thread is published. Type and switch requests may come from
// any thread and are handed to the render thread under two recursive mutexes;
// parameter values and the tempo are atomics.

#include "effects32/IParameter.h"
#include "effects32/Q53710FxEffector.h"
#include "effects32/Q53710FxMemoryManager.h"
#include "plugin/MidiMessage.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace velmar::VstXEffect {

// Effect type numbers known to the factory.
enum Q34150EffectTypes : int32_t {
    kFxBase = 0,
    kFxFilterEgLfo = 1,
    kFxHPF = 2,
    kFxBPF = 3,
    kFxLPF = 4,
    kFxMono2BandEQ = 5,
    kFxCompressor = 6,
    kFxDrive = 7,
    kFxDistortion = 8,
    kFxDecimator = 9,
    kFxDecimator2 = 10,
    kFxChorus = 11,
    kFxFlanger = 12,
    kFxPhaser = 13,
    kFxTremolo = 14,
    kFxGrainShifter = 15,
    kFxGrainShifter2 = 16,
    kFxReverb = 17,
    kFxRoomReverb = 18,
    kFxBpmSyncDelay = 19,
    kFxStereoModDelay = 20,
    kFxStereo2BandEQ = 21,
    kFxFilterEgLfoStereo = 22,
    kFxReverbSmoothHall = 23,
    kFxStereoDistortion = 24,
    kFxBase25 = 25,
    kFxBase26 = 26,
    kFxBase27 = 27,
};

class Q53710FxMultiEffector : public IParameter, public Q53710FxMemoryManager {
public:
    static constexpr int32_t kBlockLimit = 2048;
    static constexpr int32_t kCrossfadeStep = 743;
    static constexpr int32_t kParameterCount = 17;
    static constexpr int32_t kSwitchId = 16;
    static constexpr int32_t kSettleFrames = 44;

    // The list of type numbers a slot registers, in menu order.
    class TypeSetManager {
    public:
        TypeSetManager(const int32_t* types, uint64_t count) noexcept : types_(types), count_(count) {}
        virtual ~TypeSetManager();
        const int32_t* getTypes() const noexcept { return types_; }
        uint64_t getCount() const noexcept { return count_; }

    private:
        const int32_t* types_;
        uint64_t count_;
    };
    // The 23 entries every synthesizer's slots use.
    class DefaultTypeSetManager : public TypeSetManager {
    public:
        static constexpr std::array<int32_t, 23> kTypes = {0,  17, 19, 6,  2,  3,  4,  15, 16, 10, 11, 12,
                                                           13, 20, 18, 14, 21, 7,  23, 24, 25, 26, 27};
        DefaultTypeSetManager() noexcept : TypeSetManager(kTypes.data(), kTypes.size()) {}
    };

    // Null selects the default type set.
    explicit Q53710FxMultiEffector(const TypeSetManager* typeSet = nullptr);
    ~Q53710FxMultiEffector() override;
    Q53710FxMultiEffector(const Q53710FxMultiEffector&) = delete;
    Q53710FxMultiEffector& operator=(const Q53710FxMultiEffector&) = delete;

    // The effect of a type number, or null for a number the factory does not know.
    static std::unique_ptr<Q53710FxEffector> createEffect(Q34150EffectTypes type);

    // 0 FxType (clamped index, returned), 1..14 the edit effect's parameters,
    // 16 the switch (always on); anything else returns 0.
    int32_t SetParameter(int32_t id, int32_t value);
    // Not on the render thread: makes the delay memory the type of (clamped) index `index`
    // needs unless this slot has it, so that choosing the type later, on any thread,
    // changes it in the next block without drawing on the reserve.
    void PrepareType(int32_t index);
    // The indices of the type parameter, 0 to TypeCount() - 1.
    int32_t TypeCount() const noexcept { return getEffectCount(); }
    // Renders io[0] (left) and io[1] (right) in place; blocks above 2048 frames pass untouched.
    void Process(int32_t** io, uint32_t frames) noexcept;
    // Host tempo in BPM x 10; reaches the current effect at the next block.
    void SetTempo(int32_t tempo) noexcept;
    // Ends a crossfade, the wet path full at once, every effect reset in registration order.
    void Reset() noexcept;
    // The block's MIDI: a sequencer event with info 3 ends a crossfade; every
    // effect's event queue is emptied.
    void processEvents(const velmar::pelk::MidiMessage* messages, size_t count) noexcept;
    void processEvents(const std::vector<velmar::pelk::MidiMessage>& messages) noexcept {
        processEvents(messages.data(), messages.size());
    }

    // Parameter view, ids 0..16.
    int32_t getNumParameter() override;
    // Writes the accepted value back into value.
    int32_t setParameter(int32_t id, int32_t& value) override;
    // Ids outside 0..16 clamp to that range.
    int32_t getParameter(int32_t id) override;
    std::string getValueExpression(int32_t id, int32_t value) override;
    const ParameterDescription* getParameterDescription(int32_t id) override;
    int32_t getIdFromName(const char* name) override;

    int32_t getEffectCount() const noexcept { return static_cast<int32_t>(effects_.size()); }
    Q53710FxEffector* getEffect(int32_t index) const noexcept;
    Q53710FxEffector* getCurrentEffect() const noexcept { return current_; }
    Q53710FxEffector* getEditEffect() const noexcept { return edit_.load(std::memory_order_acquire); }
    bool isCrossfading() const noexcept { return crossfading_; }
    int32_t getCrossfadeGain() const noexcept { return crossfadeGain_; }
    int32_t getTempo() const noexcept { return tempo_.load(std::memory_order_acquire); }

private:
    void registerEffector(int32_t type);
    void applyPendingSwitch_() noexcept;
    void applyPendingType_() noexcept;
    void runEffect_(Q53710FxEffector* effect, std::array<std::vector<int16_t>, 2>& buffer, uint32_t from,
                    uint32_t frames) noexcept;
    void crossfade_(uint32_t frames) noexcept;
    // Runs the effects over a piece of a block and mixes it into the input.
    void processPiece_(int32_t* left, int32_t* right, uint32_t frames) noexcept;
    void endCrossfade_() noexcept;

    std::vector<std::unique_ptr<Q53710FxEffector>> effects_;
    // Per effect: whether it works in the delay memory.
    std::vector<bool> needsMemory_;
    int32_t blockLimit_ = kBlockLimit;
    std::array<std::vector<int16_t>, 2> oldBuffer_;
    std::array<std::vector<int16_t>, 2> newBuffer_;
    std::array<std::vector<int16_t>, 2> inputBuffer_;
    int32_t crossfadeStep_ = kCrossfadeStep;
    bool crossfading_ = false;
    int32_t crossfadeGain_ = 0;
    Q53710FxEffector* current_ = nullptr;
    Q53710FxEffector* outgoing_ = nullptr;
    std::atomic<Q53710FxEffector*> edit_ = nullptr;
    bool on_ = true;
    bool pendingOn_ = true;
    std::atomic<bool> switchPending_ = true;
    int32_t wetTarget_ = 0;
    int64_t wetState_ = 0;
    int32_t requestedType_ = 0;
    int32_t framesSinceChange_ = -1;
    std::atomic<bool> typeChangePending_ = true;
    std::recursive_mutex typeMutex_;
    std::recursive_mutex switchMutex_;
    std::atomic<int32_t> tempo_ = 1200;
    int32_t appliedTempo_ = -1;
    std::array<std::atomic<int32_t>, kParameterCount> values_{};
    DefaultTypeSetManager defaultTypeSet_;
    const TypeSetManager* typeSet_ = nullptr;
    // Rebuilt on each query of parameter 0 (main thread only).
    ParameterDescription fxTypeDescription_{"FxType", 0, 0, 0};
};

} // namespace velmar::VstXEffect
