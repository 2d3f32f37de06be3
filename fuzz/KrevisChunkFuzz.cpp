// Bank chunks of the keyboard from host projects: current, plain and legacy layouts, read
// into one long-lived image. A refused chunk must leave the image exactly as it was; an
// accepted one is written back out as a chunk.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tg/KrevisAllData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using velmar::sorvik::plugin::krevis::KrevisAllData;
    static KrevisAllData image;
    // The image as the last accepted chunk (or the start) left it, kept across inputs so a
    // refused input costs a comparison rather than a copy of the whole image.
    static std::vector<uint8_t> kept(image.Image(), image.Image() + KrevisAllData::kImageSize);
    const std::vector<uint8_t> chunk(data, data + size);
    if (!image.SetChunkAllData(chunk.data(), chunk.size())) {
        if (std::memcmp(kept.data(), image.Image(), kept.size()) != 0)
            __builtin_trap();
        return 0;
    }
    const uint8_t* out = nullptr;
    image.GetChunk(&out, false);
    std::memcpy(kept.data(), image.Image(), kept.size());
    return 0;
}
