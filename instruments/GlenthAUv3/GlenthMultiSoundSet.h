#pragma once

// The Glenth multisounds: the bundle's "Glenth_*.bin.mod" files read by Glenth's own
// loader. A load walks one multisound's zone records in order and packs their samples
// into a PCM area from index 0, converting the records' byte offsets into sample indexes;
// records that start where an earlier one starts share its data, and the sample at a
// looped zone's end is a copy of its loop-start sample, so interpolation across the loop
// point needs no special case.
//
// Every multisound is loaded when the set is made (on the thread that builds the
// instrument, never the render thread); the set is immutable afterwards and shared by
// every tone generator reading the same files, so selecting a multisound while playing
// only points at data in memory. The limits hold against any files: at most 120
// multisounds, 100 zones each, 3,145,728 samples a multisound and 8 times that for the
// whole set; what lies beyond them is left out with a diagnostic on stderr.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "YorvinAUv3/YorvinMultiSoundSet.h"
#include "foundation/RegularFile.h"
#include "plugin/MultiSoundBank.h"
#include "plugin/MultiSoundInfo.h"
#include "plugin/SampleParameter.h"

namespace velmar::sorvik::plugin::glenth {

using yorvin::MultiSoundPaths;

class GlenthMultiSoundSet {
public:
    static constexpr int kMaxMultiSounds = 120;
    static constexpr int kRecords = 100;
    static constexpr uint64_t kPcmSamples = 3145728;
    static constexpr uint64_t kSetSamples = 8 * kPcmSamples;

    // The set of these files, loaded on first request and shared while anyone holds it.
    static std::shared_ptr<const GlenthMultiSoundSet> ForPaths(const MultiSoundPaths& paths);

    explicit GlenthMultiSoundSet(const MultiSoundPaths& paths);
    GlenthMultiSoundSet(const GlenthMultiSoundSet&) = delete;
    GlenthMultiSoundSet& operator=(const GlenthMultiSoundSet&) = delete;

    int GetMultiSoundCount() const noexcept { return int(master_.size()); }
    // The multisound's 8-character name; empty outside the list.
    std::string GetMultiSoundName(int index) const;
    // The loaded multisound: its samples (one guard sample past the packed ones) and its own
    // zone records, as many as the multisound lists (at most 100); null outside the list.
    const multisound::MultiSoundBuffer* Buffer(int index) const noexcept;

    // Loads multisound `index` (clamped to the master records, 0 when there are none) into
    // `pcm` (kPcmSamples samples) and `table` (kRecords records, reset first) from the
    // sample-parameter file and the open sample-data file (which may be null: the
    // records are converted all the same and the samples stay as they were). Returns the
    // number of samples written and, through `records`, how many zones the multisound has.
    static uint64_t LoadMultiSound(int index, const std::vector<multisound::MultiSoundInfo>& master,
                                   const std::string& sampleParameterPath, const fnd::RegularFile* data,
                                   int16_t* pcm, multisound::SampleParameter* table, int& records);

private:
    std::vector<multisound::MultiSoundInfo> master_;
    std::vector<std::unique_ptr<multisound::MultiSoundBuffer>> buffers_;
};

} // namespace velmar::sorvik::plugin::glenth
