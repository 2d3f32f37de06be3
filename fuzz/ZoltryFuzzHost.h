// Shared by the workstation's fuzz targets: one host behind its plug-in object per
// process, and its whole state to compare before and after an input.
#pragma once

#include <cstdint>
#include <vector>

#include "app/CQ9Vst.h"

namespace fuzz {

// Null when the host could not be set up.
inline velmar::q9app::CQ9Host* zoltryHost() {
    static velmar::q9app::CQ9Vst vst(nullptr);
    static const bool ready = vst.Initialize();
    return ready ? vst.GetHost() : nullptr;
}

inline std::vector<uint8_t> zoltrySnapshot(velmar::q9app::CQ9Host& host) {
    void* out = nullptr;
    const int n = host.GetAllData(&out, false);
    const auto* p = static_cast<const uint8_t*>(out);
    return out ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>();
}

} // namespace fuzz
