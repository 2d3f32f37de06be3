// The wave-sequence instrument's "MVAL" chunks: the edit buffer and all data in the
// current and the three older layouts. The first byte picks the kind (0 edit buffer,
// 1 all data, 2..4 the older layouts of 100,488, 492,728 and 500,912 bytes, 5 all data
// cut by one byte); the rest patches that image: a 32-bit offset (modulo the size), a
// length byte and that many bytes, repeated. The current kinds start from what the host
// writes, so the patches land in meaningful records. A refused chunk must leave the
// host's state exactly as it was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"

#include "instruments/BrenikAUv3/host/BrenikHost.h"

namespace {

// The edit buffer or all data into `into`, whose room is kept from one input to the next.
void snapshotInto(BrenikHost& host, bool all, std::vector<uint8_t>& into) {
    void* out = nullptr;
    const int n = all ? host.GetAllData(&out) : host.GetBrenikEditBufferData(&out);
    const auto* p = static_cast<const uint8_t*>(out);
    if (n > 0)
        into.assign(p, p + n);
    else
        into.clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static BrenikHost host(nullptr, 16);
    if (size == 0) return 0;
    static const int kSizes[6] = {BrenikHost::kEditBufferSize, BrenikHost::kAllDataSize, 100488, 492728, 500912,
                                  BrenikHost::kAllDataSize - 1};
    // The host's edit buffer and all data as the previous input left them, taken again only
    // after a chunk was accepted: a refused input costs one snapshot rather than three.
    struct Kept {
        std::vector<uint8_t> image;
        bool fresh = false;
    };
    static Kept kept[2];
    const auto keptImage = [](bool all) -> const std::vector<uint8_t>& {
        Kept& k = kept[all];
        if (!k.fresh)
            snapshotInto(host, all, k.image), k.fresh = true;
        return k.image;
    };
    const int kind = data[0] % 6;
    static std::vector<uint8_t> image, after;
    image.clear();
    if (kind == 0)
        image.assign(keptImage(false).begin(), keptImage(false).end());
    else if (kind == 1 || kind == 5)
        image.assign(keptImage(true).begin(), keptImage(true).end());
    if (image.empty()) {
        image.assign(size_t(kSizes[kind]), 0);
        std::memcpy(image.data(), "MVAL", 4);
        image[8] = 1, image[9] = 6;
    }
    image.resize(size_t(kSizes[kind]));
    fuzz::applyPatches(image, data, size, 1);
    const bool editBuffer = kind == 0;
    const std::vector<uint8_t>& before = keptImage(!editBuffer);
    const bool accepted = editBuffer ? host.SetBrenikEditBufferData(image.data(), int(image.size())) != 0
                                     : host.SetAllData(image.data(), int(image.size()));
    if (!accepted) {
        snapshotInto(host, !editBuffer, after);
        if (after != before)
            __builtin_trap();
    }
    if (accepted) kept[0].fresh = kept[1].fresh = false;
    return 0;
}
