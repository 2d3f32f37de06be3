// The layout of a plain 16-bit PCM WAVE file, read from its header, so that such a file
// (every factory sample) is read without the media libraries. Anything else (other
// sample sizes, extensible or compressed formats, RF64, a data chunk that runs past the
// end of the file or ends inside a frame) is left to the libraries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace fnd {
class RegularFile;
}

namespace af {

struct PcmWaveHeader {
    uint32_t sampleRate = 0;
    uint32_t channels = 0;
    uint64_t dataOffset = 0;
    uint64_t frames = 0;

    // The layout of `file` when it is a plain 16-bit PCM WAVE file of one or two channels.
    static std::optional<PcmWaveHeader> read(const fnd::RegularFile& file);
    // Why `file`, a WAVE file of integer or floating-point samples, cannot be read as what it
    // declares (a sample size of no whole 1 to 4 bytes, 32 or 64 bits for floating point, or
    // frames whose size is not its channels' samples, which the libraries would read at
    // another size and play as noise); empty for any other file.
    static std::string unsupportedSamples(const fnd::RegularFile& file);
};

} // namespace af
