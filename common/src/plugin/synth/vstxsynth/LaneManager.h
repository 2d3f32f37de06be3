#pragma once

// Maps notes to lanes and lanes to the eight voices, keeps the active voices together at the
// front of the voice list (so only the groups holding them are computed), drives the voice
// processing of each block and turns the voices' peak meters into lane levels.

#include "plugin/synth/vstxsynth/StereoDrumSynthIAccessorTmplt.h"
#include "plugin/synth/vstxsynth/StereoDrumSynthProcessorAOSOA.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace velmar::sorvik::plugin::cadrix {

class Q53710DrumParameterInfo;
class Q53710DrumSorvikDomainData;

class LaneManager {
public:
    using Accessor = StereoDrumSynth::IAccessorTmplt<StereoDrumSynth::ProcessorAOSOA>;
    static constexpr int kVoices = 8;
    static constexpr int kMaxLanes = 16;
    static constexpr int kFirstNote = 36;

    LaneManager(Q53710DrumSorvikDomainData* domainData, int laneCount) noexcept;

    void addProcessor(int slot, Accessor* accessor) noexcept;
    void addPartInfo(int lane, Q53710DrumParameterInfo* info) noexcept;
    Q53710DrumParameterInfo* getPartInfoByPartID(int lane) const noexcept;

    void NoteOn(int note, int velocity) noexcept;
    void KeyOn(int lane, int velocity) noexcept;
    void NoteOff(int note, int velocity) noexcept;
    // Renders n frames into four consecutive buses (`stride` int32 per frame), limited to
    // the 16-bit range. Finished voices leave the active list on the engine's 64-frame
    // grid, so voice choice never depends on how a block is cut into calls.
    void Process(int32_t** buses, int n, int stride) noexcept;
    // The lane's peak over the last block after its pan: channel 0 left, 1 right. Safe to
    // read from another thread.
    int32_t getAudioLevel(int lane, int channel) const noexcept;
    void DisableAll() noexcept;

    int getResetLane(int lane) const noexcept;
    void scanLane() noexcept;
    void swapToLastLane(int position) noexcept;
    void scanAudioLevel() noexcept;

    int activeCount() const noexcept { return active_; }
    int laneCount() const noexcept { return laneCount_; }
    Accessor* voice(int position) const noexcept { return voices_[size_t(position)]; }

private:
    // The lane's "ExAssign", -1 without a value array.
    int32_t exclusiveGroup_(int lane) const noexcept;
    void resetVoice_(const Accessor& voice) noexcept;
    // Renders one piece that does not cross the 64-frame grid.
    void processPiece_(int32_t** buses, int n, int stride) noexcept;

    Q53710DrumSorvikDomainData* domainData_;
    std::array<Q53710DrumParameterInfo*, kMaxLanes> parts_{};
    std::array<Accessor*, kVoices> voices_{};
    int active_ = 0;
    int laneCount_;
    std::array<std::atomic<int32_t>, kMaxLanes> levelL_{};
    std::array<std::atomic<int32_t>, kMaxLanes> levelR_{};
    // Frames rendered since construction.
    uint64_t clock_ = 0;
};

} // namespace velmar::sorvik::plugin::cadrix
