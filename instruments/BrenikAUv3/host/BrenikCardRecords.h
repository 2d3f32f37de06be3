// The hardware's record forms that memory cards and SysEx dumps carry: the 426-byte patch
// (patch head and four oscillator heads, no wave sequences) and the 181-byte performance
// (head and the first 18 bytes of each part, no patch copies).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/BrenikRecords.h"

namespace velmar::brenik {

constexpr size_t kOldPatchHeadSize = offsetof(tagPATCH_BRENIK, Osc);
constexpr size_t kOldOscHeadSize = offsetof(INDIV_BRENIK, WaveSeq);
constexpr size_t kOldPatchSize = kOldPatchHeadSize + NUM_BRENIK_OSCS * kOldOscHeadSize;
constexpr size_t kOldPerformanceHeadSize = offsetof(progbrenik, Part);
constexpr size_t kOldPartSize = 18;
static_assert(kOldPatchSize == 426);
static_assert(kOldPerformanceHeadSize + NUM_BRENIK_PARTS * kOldPartSize == kCompactPerformanceSize);

inline void WriteOldPatch(const tagPATCH_BRENIK& patch, uint8_t* old) {
    std::memcpy(old, &patch, kOldPatchHeadSize);
    for (int osc = 0; osc < NUM_BRENIK_OSCS; ++osc)
        std::memcpy(old + kOldPatchHeadSize + osc * kOldOscHeadSize, &patch.Osc[osc], kOldOscHeadSize);
}

// The heads of an old patch over a patch; the wave-sequence blocks are left as they are.
inline void ReadOldPatch(const uint8_t* old, tagPATCH_BRENIK& patch) {
    std::memcpy(&patch, old, kOldPatchHeadSize);
    for (int osc = 0; osc < NUM_BRENIK_OSCS; ++osc)
        std::memcpy(&patch.Osc[osc], old + kOldPatchHeadSize + osc * kOldOscHeadSize, kOldOscHeadSize);
}

inline void WriteOldPerformance(const progbrenik& performance, uint8_t* old) {
    std::memcpy(old, &performance, kOldPerformanceHeadSize);
    for (int p = 0; p < NUM_BRENIK_PARTS; ++p)
        std::memcpy(old + kOldPerformanceHeadSize + p * kOldPartSize, &performance.Part[p], kOldPartSize);
}

} // namespace velmar::brenik
