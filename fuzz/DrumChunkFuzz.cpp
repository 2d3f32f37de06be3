// A lane drum kit's chunk as a host hands it back: the first byte picks the block given to
// the kit (bit 0: the current 158,964-byte or the earlier 158,448-byte layout, the rest of the
// input copied in and zero-filled; bit 1: the input as it stands, at its own size). A loaded
// chunk must come back at the current size, and every program must stay selectable.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "foundation/Bundle.h"
#include "plugin/synth/vstxsynth/SorvikDrumKit.h"

namespace {

using namespace velmar::sorvik::plugin::cadrix;

SorvikDrumKit& kit() {
    // No drum data: the kit's lanes are silent and Wave clamps to -1, the rest is whole.
    static DrumPCMROM rom("FuzzChunkPCM");
    static SorvikDrumKit drums(44100.0f, &rom, 8, 64);
    return drums;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool bundle = (fnd::Bundle::setMain(fuzz::scratchFolder() + "/Bundle"), true);
    (void)bundle;
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    std::vector<uint8_t> block;
    if (mode & 2) {
        block.assign(data + 1, data + size);
    } else {
        block.assign((mode & 1) ? CadrixSerializer::kChunkSize : CadrixSerializer::kEarlierChunkSize, 0);
        std::copy(data + 1, data + std::min(size, block.size() + 1), block.begin());
    }
    SorvikDrumKit& drums = kit();
    const int32_t result =
        drums.setChunk(block.empty() ? nullptr : block.data(), int32_t(block.size()), false);
    void* out = nullptr;
    if (drums.getChunk(&out, false) != CadrixSerializer::kChunkSize || !out)
        std::abort();
    if (result > 0) {
        for (int program : {-1, 0, 64, 127, 300}) {
            drums.setProgram(program);
            (void)drums.getProgramName(drums.getProgram()).size();
        }
        (void)drums.getProgramName().size();
    }
    return 0;
}
