// One loop slot's loop: its rendered audio, length in ticks (15360 per quarter note),
// tempo and slice table (first frames and PPQ positions). A loader builds a record whole
// (set up, then its slices) and publishes it; from then on it is never written, so the
// render thread, the voices and the editor's snapshot read it without locks. The slices'
// eight setting bytes live apart, in the engine's settings table (CDLLSliceSettings), so
// edits made during a load survive.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "CalculateRandom16.h"
#include "RexorvoPCMSample.h"

inline constexpr int kRexMaxSlices = 92;

// The eight setting bytes of one slice, packed into one 64-bit word (byte 0 transpose ...
// byte 7 output pair) so that one atomic word carries a slice's settings.
struct CDLLSliceSettings {
    int8_t transpose = 0;
    uint8_t level = 100;
    int8_t pan = 0;
    uint8_t decay = 127;
    uint8_t reverse = 0;
    int8_t filterOffset = 0;
    int8_t alternate = 0;
    uint8_t outputPair = 0;

    static CDLLSliceSettings unpack(uint64_t word) noexcept;
    uint64_t pack() const noexcept;
};

// The settings of one slot's 92 slices; written on the render thread, read anywhere.
using SliceSettingsTable = std::array<std::atomic<uint64_t>, kRexMaxSlices>;

namespace NSREXPODTypes {
struct VSliceParams {
    int32_t frameStart = 0;
    int32_t ppqPosition = 0;
    CDLLSliceSettings settings;
};
static_assert(sizeof(VSliceParams) == 16);

struct VLoopParams {
    int32_t ppqLength = 0;
    float tempo = 0.0f;
    int32_t sliceCount = 0;
    std::array<VSliceParams, kRexMaxSlices> slices{};
    std::array<int32_t, kRexMaxSlices> frameStarts{};
    std::array<int32_t, kRexMaxSlices> ppqPositions{};
};
} // namespace NSREXPODTypes

struct REXFileInfo {
    int32_t channels = 0;
    int32_t sampleRate = 0;
    int32_t bitDepth = 0;
};

class CDLLREXLoopInfo {
public:
    struct CDLLSliceInfo {
        int32_t frameStart = 0;
        int32_t ppqPosition = 0;
    };

    CDLLREXLoopInfo() = default;

    // Takes the loop parameters and the audio bytes; builds the sample.
    void RTSetupLoopInfo(const NSREXPODTypes::VLoopParams& params, std::vector<unsigned char> bytes,
                         const REXFileInfo* info);

    // Frame start and PPQ position of slice `index` (0-91) from a loader's record; the
    // setting bytes stay in the engine's settings table.
    void SetupSliceInfo(int index, const NSREXPODTypes::VSliceParams& params) noexcept;
    // Empties the record: no sample, length 0, tempo 20, no slices (their positions 0).
    void ClearData() noexcept;

    const CDLLSliceInfo* FindSliceAtIndex(int i) const noexcept;
    // Slice `i` of the table whatever the loop holds (the index is kept within 0-91).
    CDLLSliceInfo* FindSliceAtIndexUnsafe(int i) noexcept;
    const RexorvoPCMSample* GetSample() const noexcept { return sample_.get(); }
    std::shared_ptr<const RexorvoPCMSample> ShareSample() const noexcept { return sample_; }
    int32_t GetPPQLength() const noexcept { return ppqLength_; }
    int32_t GetTempo() const noexcept { return tempo_; }
    int32_t GetSliceCount() const noexcept { return sliceCount_; }
    int32_t GetSliceFrameStart(int i) const noexcept;
    int32_t GetSliceFrameEnd(int i) const noexcept;
    int32_t GetSliceFrameLengthAtLoopTempo(int i) const noexcept;
    int32_t GetSlicePPQEnd(int i) const noexcept;
    int32_t GetSlicePPQLength(int i) const noexcept;

    // The slice to play for `slice`: itself, or a member of its alternate group other than
    // the one played last (`chosen`, updated).
    int GetAlternateSliceIndex(int slice, int& chosen, const SliceSettingsTable& settings,
                               RexRandomState& random) const noexcept;
    int GetRandomSliceIndexInAltGroup(int group, int& chosen, const SliceSettingsTable& settings,
                                      RexRandomState& random) const noexcept;

    // The same picks for a loop of `count` slices, for readers of a snapshot of the record.
    static int AlternateSliceIndex(int count, int slice, int& chosen, const SliceSettingsTable& settings,
                                   RexRandomState& random) noexcept;
    static int RandomSliceIndexInAltGroup(int count, int group, int& chosen,
                                          const SliceSettingsTable& settings,
                                          RexRandomState& random) noexcept;

private:
    void InternalSetupLoopInfo(const NSREXPODTypes::VLoopParams& params, std::vector<unsigned char> bytes,
                               const REXFileInfo* info);

    std::shared_ptr<const RexorvoPCMSample> sample_;
    int32_t ppqLength_ = 0;
    int32_t tempo_ = 20;
    int32_t sliceCount_ = 0;
    std::array<CDLLSliceInfo, kRexMaxSlices> slices_{};
};
