// The drum PCM ROM of one resource folder ("CadrixPCM", "EltrumPCM"): the sample pool
// "drumdata.bin" and its drum-sample tables. Reads copy words from the pool held in memory
// (DrumPCMPool), so they allocate nothing and never touch a file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plugin/synth/vstxsynth/Q53710DrumDrumsample.h"

namespace velmar::sorvik::plugin::cadrix {

class DrumPCMPool;

class DrumPCMROM {
public:
    static constexpr char kPoolFileName[] = "drumdata.bin";

    // Path = resource directory / folder / "drumdata.bin"; the pool is shared with every other
    // ROM of the same path; the tables are loaded for the same folder.
    explicit DrumPCMROM(const std::string& folder);
    ~DrumPCMROM();
    DrumPCMROM(const DrumPCMROM&) = delete;
    DrumPCMROM& operator=(const DrumPCMROM&) = delete;

    // Reads `frames` (at most `capacity`) frames of `channels` channels into `out`,
    // interleaved: channel i's words start at word offsets[i] and go to out[i + k * channels].
    // out[channels * n] up to out[channels * capacity - 1] are zeroed. A channel stops at the
    // end of the pool and its missing frames are zero. Answers n = min(frames, capacity), or 0
    // (out untouched) when the pool could not be read. Allocates nothing.
    unsigned long readWithInterleaving(short* out, const unsigned long* offsets, unsigned long channels,
                                       unsigned long frames, unsigned long capacity);
    // The same with a length of its own for every channel: channel i is read for at most
    // lengths[i] frames and zero after that (a stereo sample's shorter right channel).
    unsigned long readWithInterleaving(short* out, const unsigned long* offsets, const unsigned long* lengths,
                                       unsigned long channels, unsigned long frames, unsigned long capacity);

    const std::string& path() const { return path_; }
    // False when "drumdata.bin" could not be read: every read answers 0.
    bool hasPool() const { return pool_ != nullptr; }
    // Words in the pool (0 without one).
    uint64_t poolWords() const;

    Q53710DrumDrumsample& drumsamples() { return drumsamples_; }
    const Q53710DrumDrumsample& drumsamples() const { return drumsamples_; }

private:
    std::string path_;
    std::shared_ptr<const DrumPCMPool> pool_;
    Q53710DrumDrumsample drumsamples_;
};

// What the drum kit is given by its instrument: the PCM ROM reader with its drum-sample
// tables.
using Q53710DrumSorvikClassDomainData = DrumPCMROM;

} // namespace velmar::sorvik::plugin::cadrix
