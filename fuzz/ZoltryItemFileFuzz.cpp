// The workstation's item files. The first byte picks the mode (its value / 8 modulo 3) and
// the kind (its value modulo 8: 0..3 the rest is an all-data, combination, multi or
// program file; 4..7 the host's own file of that kind, patched by the rest: a 32-bit
// offset modulo the file's size, a length byte and that many bytes, repeated). A refused
// file must leave the host's state exactly as it was.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "ZoltryFuzzHost.h"
#include "app/CNqtFile.h"

using velmar::q9app::CNqtFile;
using velmar::q9app::CQ9Host;

namespace {

// The item image of `kind` into `into`, whose room is kept (the all-data image is 3.5 MB).
void item(CQ9Host& host, int kind, std::vector<uint8_t>& into) {
    void* out = nullptr;
    int n = 0;
    switch (kind) {
    case 0:
        n = host.GetAllData(&out, false);
        break;
    case 1:
        n = host.GetQ9CombiData(&out);
        break;
    case 2:
        n = host.GetQ9MultiData(&out);
        break;
    default:
        n = host.GetQ9ProgData(&out);
        break;
    }
    const auto* p = static_cast<const uint8_t*>(out);
    if (out)
        into.assign(p, p + n);
    else
        into.clear();
}

bool load(CQ9Host& host, int kind, CNqtFile* file) {
    switch (kind) {
    case 0:
        return host.LoadQ9All(file, 0, false);
    case 1:
        return host.LoadQ9Combi(file, false);
    case 2:
        return host.LoadQ9Multi(file, false);
    default:
        return host.LoadQ9Prog(file, false);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CQ9Host* const instance = fuzz::zoltryHost();
    if (!instance || size == 0)
        return 0;
    CQ9Host& host = *instance;
    host.SetMode((data[0] / 8) % 3, false);
    // The mode is part of the state a refused load must leave: the state is kept anew.
    fuzz::zoltryCheckKeptState(host, false);
    const int kind = data[0] % 4;
    static std::vector<uint8_t> file;
    if (data[0] % 8 < 4) {
        file.assign(data + 1, data + size);
    } else {
        item(host, kind, file);
        fuzz::applyPatches(file, data, size, 1);
    }
    fuzz::zoltryLoadKeepsStateWhenRefused(host, file, "input.item",
                                          [&](CNqtFile* f) { return load(host, kind, f); });
    return 0;
}
