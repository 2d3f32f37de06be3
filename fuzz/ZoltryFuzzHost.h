// Shared by the workstation's fuzz targets: one host behind its plug-in object per
// process, its whole state to compare before and after an input, and a file handed to a
// loader that must refuse it without a trace.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/CNqtFile.h"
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

// Writes `file` to the scratch folder and hands it, opened, to `load`; a file it refuses
// must leave the host's state exactly as it was.
template <typename Load>
void zoltryLoadKeepsStateWhenRefused(velmar::q9app::CQ9Host& host, const std::vector<uint8_t>& file,
                                     const std::string& name, Load&& load) {
    using velmar::q9app::CNqtFile;
    const std::string path = writeScratchFile(name, file.data(), file.size());
    const std::vector<uint8_t> before = zoltrySnapshot(host);
    CNqtFile in;
    if (in.Open(path.c_str(), CNqtFile::kRead | CNqtFile::kBinary) && !load(&in) &&
        zoltrySnapshot(host) != before)
        __builtin_trap();
}

} // namespace fuzz
