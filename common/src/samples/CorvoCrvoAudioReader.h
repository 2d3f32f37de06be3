// The reader of ".crvo" factory sample files: a 32-byte little-endian header (version 1,
// rate, 16 bits, 1 or 2 channels, length in frames, three unused words) and scrambled
// 16-bit samples, read in chunks of 1024 frames. A header that is not of that form, or that
// promises more data than the file holds, or a path that is not a regular file, is refused
// with one line on standard error and recorded as a load problem.
#pragma once

#include <optional>
#include <string>

#include "foundation/RegularFile.h"
#include "samples/ICorvoAudioReader.h"

namespace velmar::sorvik::plugin::corvo {

class CorvoCrvoAudioReader : public ICorvoAudioReader {
public:
    static constexpr uint32_t kHeaderSize = 32;
    static constexpr uint32_t kChunkFrames = 1024;
    static constexpr uint32_t kMinimumRate = 1000;
    static constexpr uint32_t kMaximumRate = 192000;

    explicit CorvoCrvoAudioReader(std::string path) : path_(std::move(path)) {}

    void setup() override;
    uint32_t rate() override { return uint32_t(rate_); }
    uint32_t channel() override { return uint32_t(channels_); }
    uint32_t length() override { return uint32_t(length_); }
    int load(int16_t* destination, uint32_t offset, uint32_t frames) override;

private:
    std::optional<fnd::RegularFile> file_;
    uint64_t position_ = 0; // of the next chunk in the file
    std::string path_;
    uint64_t rate_ = 0;
    uint64_t bits_ = 0;
    uint64_t channels_ = 0;
    uint64_t length_ = 0;
};

} // namespace velmar::sorvik::plugin::corvo
