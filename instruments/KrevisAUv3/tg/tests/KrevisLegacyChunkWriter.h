#pragma once

// Test-only writer of bank chunks in the two older layouts: a legacy image with marked
// header, global area, edit record and tail, deflated behind its header.

#include <cstring>
#include <vector>

#include <zlib.h>

#include "tg/KrevisAllData.h"

namespace krevis_test {

using velmar::sorvik::plugin::krevis::KrevisAllData;

inline std::vector<uint8_t> LegacyImage(const KrevisAllData::Layout& layout, int32_t version) {
    std::vector<uint8_t> image(layout.imageSize, 0);
    KrevisAllData::WriteI32(image.data() + 0, int32_t(KrevisAllData::kKindBank));
    KrevisAllData::WriteI32(image.data() + 16, int32_t(KrevisAllData::kProductCode));
    KrevisAllData::WriteI32(image.data() + 24, version);
    // Global values 0.25, 0.5, ...; an edit record with marked slots, values and misc.
    for (int i = 0; i < 23; ++i)
        KrevisAllData::WriteF32(image.data() + layout.globalArea + KrevisAllData::kGlobalValues +
                                    4 * size_t(i),
                                float(i % 4 + 1) * 0.25f);
    std::memcpy(image.data() + layout.globalArea + KrevisAllData::kCategoryNames, "OLD CATEGORY", 12);
    uint8_t* record = image.data() + layout.editRecord;
    std::memcpy(record + KrevisAllData::kProgName, "Old Name", 8);
    KrevisAllData::WriteF32(record + KrevisAllData::kProgFxSlots + KrevisAllData::kFxSlotValues, 0.375f);
    for (int i = 0; i < 164; ++i)
        KrevisAllData::WriteF32(record + KrevisAllData::kProgTimbre1 + 4 * size_t(i), float(i) / 164.0f);
    for (int i = 0; i < 4; ++i)
        KrevisAllData::WriteF32(record + KrevisAllData::kProgMisc + 4 * size_t(i), 0.125f * float(i + 1));
    // The last 64 bytes, marked; a selection of bank 1, program 7 just before them, where
    // the present layout keeps its selected bank and program.
    uint8_t* tail = image.data() + layout.imageSize - KrevisAllData::kTailSize;
    std::memset(tail, 0x5A, KrevisAllData::kTailSize);
    KrevisAllData::WriteI32(tail - 32, 1);
    KrevisAllData::WriteI32(tail - 28, 7);
    return image;
}

inline std::vector<uint8_t> Deflated(const std::vector<uint8_t>& image) {
    uLongf size = compressBound(uLong(image.size()));
    std::vector<uint8_t> chunk(32 + size);
    std::memcpy(chunk.data(), image.data(), 32);
    compress2(chunk.data() + 32, &size, image.data() + 32, uLong(image.size() - 32), Z_DEFAULT_COMPRESSION);
    chunk.resize(32 + size);
    KrevisAllData::WriteI32(chunk.data() + 4, int32_t(chunk.size() - 8));
    KrevisAllData::WriteI32(chunk.data() + 12, 1);
    return chunk;
}

} // namespace krevis_test
