#pragma once

// Every multisound source of the Yorvin files, each loaded into its own one-buffer
// MultiSoundBank when the first tone generator of the process is made (on the thread
// that builds instruments, never the render thread). The set is immutable afterwards and
// shared by every tone generator using the same files, so selecting a source on the
// render thread only points at data already in memory. A buffer holds what its source
// needs (at most 256000 samples and 100 records, one guard sample beyond).

#include <memory>
#include <string>
#include <vector>

#include "plugin/MultiSoundBank.h"

namespace velmar::sorvik::plugin::yorvin {

struct MultiSoundPaths {
    std::string master;
    std::string sampleParameters;
    std::string pcm;

    // The bundle paths of "<name>_mspara.bin.mod" and its siblings; empty where absent.
    static MultiSoundPaths ForName(const std::string& name);
};

class YorvinMultiSoundSet {
public:
    static constexpr unsigned long long kBufferSamples = 256000;
    static constexpr int kBufferRecords = 100;
    // Sources beyond this many in a master file are left out.
    static constexpr int kMaxSources = 128;

    // The set of these files, loaded on first request and shared while anyone holds it.
    static std::shared_ptr<const YorvinMultiSoundSet> ForPaths(const MultiSoundPaths& paths);

    explicit YorvinMultiSoundSet(const MultiSoundPaths& paths);
    YorvinMultiSoundSet(const YorvinMultiSoundSet&) = delete;
    YorvinMultiSoundSet& operator=(const YorvinMultiSoundSet&) = delete;

    int GetMultiSoundSourceCount() const noexcept { return int(banks_.size()); }
    // The source's 8-character name; empty outside the list.
    std::string GetMultiSoundName(int source) const;
    // The one-buffer bank holding the source; null outside the list.
    const multisound::MultiSoundBank* Bank(int source) const noexcept;

private:
    std::vector<std::unique_ptr<multisound::MultiSoundBank>> banks_;
};

} // namespace velmar::sorvik::plugin::yorvin
