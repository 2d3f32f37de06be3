// Bank chunks of the keyboard from host projects: current, plain and legacy layouts, read
// into one long-lived image. A refused chunk must leave the image exactly as it was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tg/KrevisAllData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using velmar::sorvik::plugin::krevis::KrevisAllData;
    static KrevisAllData image;
    const std::vector<uint8_t> before(image.Image(), image.Image() + KrevisAllData::kImageSize);
    const std::vector<uint8_t> chunk(data, data + size);
    if (!image.SetChunkAllData(chunk.data(), chunk.size()) &&
        std::memcmp(before.data(), image.Image(), before.size()) != 0)
        __builtin_trap();
    const uint8_t* out = nullptr;
    image.GetChunk(&out, false);
    return 0;
}
