// The workstation's state blob as the hosting extension hands it back. The first byte
// picks the kind (0: the rest is the blob itself; 1: the host's own image, patched and
// compressed, so the patches reach the restore); a patch is a 32-bit offset (modulo the
// image size), a length byte and that many bytes, repeated. A refused blob must leave the
// host's state exactly as it was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <zlib.h>

#include "FuzzSupport.h"
#include "ZoltryFuzzHost.h"

using velmar::q9app::CQ9Host;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CQ9Host* const instance = fuzz::zoltryHost();
    if (!instance || size == 0)
        return 0;
    CQ9Host& host = *instance;
    // The host's state as the last accepted blob (or the start) left it, kept across inputs:
    // only a restore changes it, so each input takes one snapshot instead of three.
    static std::vector<uint8_t> kept = fuzz::zoltrySnapshot(host);
    // Kept from one input to the next with their room, as the image is 3.5 MB.
    static std::vector<uint8_t> image, blob, after;
    if (data[0] % 2 == 0) {
        blob.assign(data + 1, data + size);
    } else {
        image.assign(kept.begin(), kept.end());
        if (image.size() < 32)
            return 0;
        fuzz::applyPatches(image, data, size, 1);
        // Stored blocks: the restore inflates them as any other stream, and the 3.5 MB image
        // is not deflated anew for each input.
        uLongf n = compressBound(uLong(image.size() - 32));
        blob.resize(32 + n);
        std::memcpy(blob.data(), image.data(), 32);
        if (compress2(blob.data() + 32, &n, image.data() + 32, uLong(image.size() - 32), Z_NO_COMPRESSION) !=
            Z_OK)
            return 0;
        blob.resize(32 + n);
    }
    const bool taken = host.SetQ9AllData(blob);
    fuzz::zoltrySnapshotInto(host, after);
    if (!taken && after != kept)
        __builtin_trap();
    if (taken)
        kept.swap(after);
    return 0;
}
