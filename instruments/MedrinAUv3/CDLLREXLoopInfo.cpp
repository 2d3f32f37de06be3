/*
 * Holds one loop's slice table and answers where a slice starts, where it ends and which slice
 * plays in its place. RTSetupLoopInfo builds the sample and fills the table from two parallel
 * arrays, after which SetupSliceInfo may overwrite single entries; in the other order the setup
 * would overwrite those again. No end is stored: the getters take the next slice's start, or the
 * end of the loop for the last slice. The alternate picks are static functions on a count and a
 * settings table, and the member versions pass in their own count.
 */
#include "CDLLREXLoopInfo.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "rex/RexLibrary.h"

CDLLSliceSettings CDLLSliceSettings::unpack(uint64_t word) noexcept {
    // A ninth setting byte would stop the build here, since the word and the struct must have
    // equal size.
    static_assert(sizeof(CDLLSliceSettings) == 8);
    return std::bit_cast<CDLLSliceSettings>(word);
}

uint64_t CDLLSliceSettings::pack() const noexcept {
    return std::bit_cast<uint64_t>(*this);
}

void CDLLREXLoopInfo::RTSetupLoopInfo(const NSREXPODTypes::VLoopParams& params,
                                      std::vector<unsigned char> bytes, const REXFileInfo* info) {
    InternalSetupLoopInfo(params, std::move(bytes), info);
}

void CDLLREXLoopInfo::InternalSetupLoopInfo(const NSREXPODTypes::VLoopParams& params,
                                            std::vector<unsigned char> bytes, const REXFileInfo* info) {
    // Depths up to 16 take two bytes per value and larger ones four, so 24-bit audio has to arrive
    // in four-byte values.
    const int bytesPerSample = info->bitDepth <= 16 ? 2 : 4;
    sample_ = std::make_shared<const RexorvoPCMSample>(std::move(bytes), bytesPerSample,
                                                       float(info->sampleRate), info->channels);
    ppqLength_ = params.ppqLength;
    tempo_ = int32_t(std::trunc(params.tempo));
    // The clamp keeps the loops over slices_ inside the array: a count of 120 becomes 92, and -3
    // becomes 0.
    sliceCount_ = std::min(std::max(params.sliceCount, 0), kRexMaxSlices);
    for (int i = 0; i < sliceCount_; ++i) {
        slices_[size_t(i)].frameStart = params.frameStarts[size_t(i)];
        slices_[size_t(i)].ppqPosition = params.ppqPositions[size_t(i)];
    }
}

void CDLLREXLoopInfo::SetupSliceInfo(int index, const NSREXPODTypes::VSliceParams& params) noexcept {
    if (index < 0 || index >= kRexMaxSlices)
        return;
    slices_[size_t(index)].frameStart = params.frameStart;
    slices_[size_t(index)].ppqPosition = params.ppqPosition;
}

void CDLLREXLoopInfo::ClearData() noexcept {
    // The old count bounds this loop, so it is zeroed last.
    for (int i = 0; i < sliceCount_; ++i)
        slices_[size_t(i)] = CDLLSliceInfo{};
    sample_.reset();
    ppqLength_ = 0;
    tempo_ = 20;
    sliceCount_ = 0;
}

CDLLREXLoopInfo::CDLLSliceInfo* CDLLREXLoopInfo::FindSliceAtIndexUnsafe(int i) noexcept {
    return &slices_[size_t(std::clamp(i, 0, kRexMaxSlices - 1))];
}

const CDLLREXLoopInfo::CDLLSliceInfo* CDLLREXLoopInfo::FindSliceAtIndex(int i) const noexcept {
    if (!sample_ || i < 0 || i >= sliceCount_)
        return nullptr;
    return &slices_[size_t(i)];
}

// The index is not checked; callers must have validated it, as TriggerVoice does through
// FindSliceAtIndex.
int32_t CDLLREXLoopInfo::GetSliceFrameStart(int i) const noexcept {
    return slices_[size_t(i)].frameStart;
}

int32_t CDLLREXLoopInfo::GetSliceFrameEnd(int i) const noexcept {
    // With starts 0, 11025 and 22050 in a 30000-frame sample, slice 1 ends at 22050 and slice 2 at
    // 30000.
    if (i + 1 < sliceCount_)
        return slices_[size_t(i + 1)].frameStart;
    return sample_ ? int32_t(sample_->frameCount()) : 0;
}

int32_t CDLLREXLoopInfo::GetSliceFrameLengthAtLoopTempo(int i) const noexcept {
    return GetSliceFrameEnd(i) - GetSliceFrameStart(i);
}

int32_t CDLLREXLoopInfo::GetSlicePPQEnd(int i) const noexcept {
    if (i + 1 < sliceCount_)
        return slices_[size_t(i + 1)].ppqPosition;
    return ppqLength_;
}

int32_t CDLLREXLoopInfo::GetSlicePPQLength(int i) const noexcept {
    // An index without a slice yields the whole loop's length rather than 0.
    if (!sample_ || i < 0 || i >= sliceCount_)
        return ppqLength_;
    return GetSlicePPQEnd(i) - slices_[size_t(i)].ppqPosition;
}

int CDLLREXLoopInfo::GetAlternateSliceIndex(int slice, int& chosen, const SliceSettingsTable& settings,
                                            RexRandomState& random) const noexcept {
    // Without a sample the count passed is 0, so the slice comes back unchanged.
    return AlternateSliceIndex(sample_ ? sliceCount_ : 0, slice, chosen, settings, random);
}

int CDLLREXLoopInfo::GetRandomSliceIndexInAltGroup(int group, int& chosen, const SliceSettingsTable& settings,
                                                   RexRandomState& random) const noexcept {
    return RandomSliceIndexInAltGroup(sliceCount_, group, chosen, settings, random);
}

int CDLLREXLoopInfo::AlternateSliceIndex(int count, int slice, int& chosen,
                                         const SliceSettingsTable& settings,
                                         RexRandomState& random) noexcept {
    if (slice < 0 || slice >= count) {
        chosen = slice;
        return slice;
    }
    const int group =
        CDLLSliceSettings::unpack(settings[size_t(slice)].load(std::memory_order_relaxed)).alternate;
    // Group 0 means the slice has no alternates.
    if (group == 0) {
        chosen = slice;
        return slice;
    }
    return RandomSliceIndexInAltGroup(count, group, chosen, settings, random);
}

int CDLLREXLoopInfo::RandomSliceIndexInAltGroup(int count, int group, int& chosen,
                                                const SliceSettingsTable& settings,
                                                RexRandomState& random) noexcept {
    int members[kRexMaxSlices];
    int n = 0;
    for (int i = 0; i < count && i < kRexMaxSlices; ++i)
        if (CDLLSliceSettings::unpack(settings[size_t(i)].load(std::memory_order_relaxed)).alternate == group)
            members[n++] = i;
    if (n == 0) {
        chosen = -1;
        return -1;
    }
    const int k = rex::scaleTruncClip(CalculateRandom16(random), n, 65536);
    int pick = members[k];
    // A repeat moves on to the next member, wrapping at the end: with members 2, 5, 9 and 9 played
    // last, drawing 9 again gives 2. A group of one wraps to itself and repeats.
    if (pick == chosen)
        pick = members[(k + 1) % n];
    chosen = pick;
    return pick;
}
