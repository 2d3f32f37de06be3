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

// The host's whole state into `into`, whose room is kept: a 3.5 MB buffer mapped afresh for
// each input costs more than the input.
inline void zoltrySnapshotInto(velmar::q9app::CQ9Host& host, std::vector<uint8_t>& into) {
    void* out = nullptr;
    const int n = host.GetAllData(&out, false);
    const auto* p = static_cast<const uint8_t*>(out);
    if (out)
        into.assign(p, p + n);
    else
        into.clear();
}

inline std::vector<uint8_t> zoltrySnapshot(velmar::q9app::CQ9Host& host) {
    std::vector<uint8_t> state;
    zoltrySnapshotInto(host, state);
    return state;
}

// The host's state as the previous input left it. Only what an input loads changes the
// state, so the snapshot taken after each load is the one the next input is checked
// against: one snapshot of the 3.5 MB image an input instead of two.
inline std::vector<uint8_t>& zoltryKeptState(velmar::q9app::CQ9Host& host) {
    static std::vector<uint8_t> kept = zoltrySnapshot(host);
    return kept;
}

// Counts the changes of the kept state, so what a target makes from the state (a saved
// file) is made again only after one.
inline uint64_t& zoltryStateChanges() {
    static uint64_t changes = 0;
    return changes;
}

// After a load that was `refused` (or that only validated), the state must be the kept
// one; either way the state now is kept for the next input.
inline void zoltryCheckKeptState(velmar::q9app::CQ9Host& host, bool refused) {
    std::vector<uint8_t>& kept = zoltryKeptState(host);
    static std::vector<uint8_t> now;
    zoltrySnapshotInto(host, now);
    if (now != kept) {
        if (refused)
            __builtin_trap();
        ++zoltryStateChanges();
        kept.swap(now);
    }
}

// Writes `file` to the scratch folder and hands it, opened, to `load`; a file it refuses
// must leave the host's state exactly as it was.
template <typename Load>
void zoltryLoadKeepsStateWhenRefused(velmar::q9app::CQ9Host& host, const std::vector<uint8_t>& file,
                                     const std::string& name, Load&& load) {
    using velmar::q9app::CNqtFile;
    const std::string path = writeScratchFile(name, file.data(), file.size());
    zoltryKeptState(host);
    CNqtFile in;
    const bool refused = in.Open(path.c_str(), CNqtFile::kRead | CNqtFile::kBinary) && !load(&in);
    zoltryCheckKeptState(host, refused);
}

} // namespace fuzz
