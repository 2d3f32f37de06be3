// One keyboard effect slot: owns one instance of every effect type its group mask builds,
// plays the selected type in place on a stereo block, switches types with an 8 ms crossfade,
// glides between the dry and the effected signal when switched on or off, and passes the
// tempo and the block's messages on. Parameters arrive through `getParameterIF`.
//
// Values set from another thread (type, switch, edit values, tempo) are atomics; the render
// thread hands them to the effects at the start of its next block, so an effect's parameters
// and its processing never run on two threads at once. The work buffers are sized once for
// `kMaxBlockFrames`; a longer block is processed in parts. Fades and the immediate time after a
// switch are counted in frames, so the output does not depend on the block size.
#pragma once

#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <vector>

#include "pellux/effect/BastelEffect.h"
#include "pellux/effect/SharedDelayMemory.h"
#include "plugin/MidiMessage.h"

namespace velmar::pellux::effect {

class MultiEffectorParam;

class MultiEffector {
public:
    static constexpr int kTypeCount = 46;
    static constexpr int kParameterCount = 12;
    static constexpr unsigned kMaxBlockFrames = 4096;
    static constexpr float kWetGlide = 0.0031128880f;
    static constexpr float kCrossfadeSeconds = 0.008f;

    explicit MultiEffector(unsigned groupMask);
    ~MultiEffector();
    MultiEffector(const MultiEffector&) = delete;
    MultiEffector& operator=(const MultiEffector&) = delete;

    MultiEffectorParam* getParameterIF() noexcept { return parameterInterface_.get(); }
    // Index 0 type, 1 switch, 2..11 Edit1..Edit10; returns the value, 0 above 11.
    int SetParameter(unsigned index, int value) noexcept;
    int GetParameter(unsigned index) const noexcept;
    // False when the type's entry is a placeholder (its group was not built); id 0 is available.
    bool IsAvailable(unsigned type) const noexcept;
    void SetTempo(int tempoTimes10) noexcept;
    // Ends a crossfade, applies a pending switch without glide and resets the playing effect.
    void Reset() noexcept;
    // Hands the block's messages to every effect; a sequence start ends a crossfade and snaps
    // the wet share. An empty list leaves the effects' lists as they were.
    void processEvents(const std::vector<velmar::pelk::MidiMessage>* events) noexcept;
    void ProcessReplacing(float** channels, unsigned frames) noexcept;

    // Inspection.
    BastelEffect* effect(int type) const noexcept { return effects_[size_t(type)].get(); }
    BastelEffect* currentEffect() const noexcept { return current_; }
    bool crossfading() const noexcept { return crossfading_; }
    float crossfadeGain() const noexcept { return crossfadeGain_; }
    float wetGain() const noexcept { return wetGain_; }
    float wetTarget() const noexcept { return wetTarget_; }
    int immediateCounter() const noexcept { return immediateCounter_; }
    int tempo() const noexcept { return tempo_.load(); }
    const SharedDelayMemory& delayMemory() const noexcept { return delayMemory_; }
    // Replaces the entry of a type (tests put probes there); not while the slot renders.
    void ReplaceEffect(int type, std::unique_ptr<BastelEffect> effect) noexcept;

private:
    void processPart_(float** channels, unsigned frames) noexcept;
    void applyPending_() noexcept;
    void applySwitch_() noexcept;
    void snapWet_() noexcept;

    float sampleRate_ = 44100.0f;
    std::atomic<int> tempo_ = 1200;
    std::atomic<bool> tempoChanged_ = false;
    SharedDelayMemory delayMemory_;
    std::vector<std::unique_ptr<BastelEffect>> effects_;
    // The fade and work buffers, zeroed by calloc and written before they are read: blocks of
    // n frames keep only n frames of each resident.
    struct FreeFloats {
        void operator()(float* p) const noexcept { std::free(p); }
    };
    std::unique_ptr<float[], FreeFloats> buffers_;
    float* fadeOut_[2] = {};
    float* fadeIn_[2] = {};
    float* work_[2] = {};
    bool crossfading_ = false;
    float crossfadeGain_ = 0.0f;
    BastelEffect* current_ = nullptr;
    BastelEffect* previous_ = nullptr;
    bool on_ = true;
    std::atomic<int> pendingSwitch_ = 0;
    float wetTarget_ = 0.0f;
    float wetGain_ = 0.0f;
    std::atomic<int> requestedType_ = 0;
    std::atomic<bool> typeChangePending_ = true;
    // Edit values set since the last block, one bit per parameter index.
    std::atomic<unsigned> editsChanged_ = 0;
    int immediateCounter_ = -1;
    std::array<std::atomic<int>, kParameterCount> parameters_{};
    std::unique_ptr<MultiEffectorParam> parameterInterface_;
};

} // namespace velmar::pellux::effect
