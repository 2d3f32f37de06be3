/*
 * Reads a sample file by hand: setup() checks the header and load() unscrambles the samples chunk
 * by chunk. The fields that describe the format are set only once every check has passed, so after
 * a refusal the channel count stays 0 and load() writes nothing. Refusals go to LoadProblems with
 * their reason.
 */
#include "samples/CorvoCrvoAudioReader.h"

#include <algorithm>
#include <vector>

#include "plugin/ByteReader.h"
#include "plugin/LoadProblems.h"
#include "plugin/SorvikPath.h"
#include "samples/CrvoScrambler.h"

namespace velmar::sorvik::plugin::corvo {

namespace {

// A refused sample leaves its pad or zone silent, so the instrument cannot sound as asked.
void refuse(const std::string& path, const std::string& why) {
    const std::string problem = "crvo sample: \"" + path + "\" refused: " + why;
    LoadProblems::reportAndPrint(problem);
}

} // namespace

void CorvoCrvoAudioReader::setup() {
    // Another extension is passed over without a report, and the reader stays empty.
    if (SorvikPath::Utility::GetPathExtension(path_) != "crvo")
        return;
    std::string why;
    file_ = fnd::RegularFile::open(path_, &why);
    if (!file_)
        return refuse(path_, why);
    uint8_t header[kHeaderSize] = {};
    // A short read is refused before any field of the header is used.
    if (file_->readAt(0, header, kHeaderSize) != kHeaderSize)
        return refuse(path_, "the header is incomplete");
    pelk::ByteReader reader(header, kHeaderSize);
    uint32_t version = 0, rate = 0, bits = 0, channels = 0, length = 0;
    reader.readU32(version);
    reader.readU32(rate);
    reader.readU32(bits);
    reader.readU32(channels);
    reader.readU32(length);
    if (version != 1)
        return refuse(path_, "unknown version");
    if (bits != 16 || channels < 1 || channels > 2 || rate < kMinimumRate || rate > kMaximumRate)
        return refuse(path_, "not 16-bit mono or stereo at a usable rate");
    position_ = kHeaderSize;
    // Computed in 64 bits, because a large length from the header times the frame size could
    // overflow 32 bits and slip past the check.
    if (uint64_t(kHeaderSize) + uint64_t(length) * channels * 2 > file_->size())
        return refuse(path_, "the file is shorter than its header says");
    rate_ = rate;
    bits_ = bits;
    channels_ = channels;
    length_ = length;
}

int CorvoCrvoAudioReader::load(int16_t* destination, uint32_t, uint32_t frames) {
    if (channels_ == 0 || bits_ != 16 || !file_)
        return 0;
    // Never reads past the length the header gives, even if the caller asks for more.
    frames = uint32_t(std::min<uint64_t>(frames, length_));
    const uint64_t frameBytes = channels_ * 2;
    std::vector<uint8_t> work(size_t(frameBytes * kChunkFrames), 0);
    for (uint32_t c = 0; c < frames; c += kChunkFrames) {
        const uint32_t n = std::min(frames - c, kChunkFrames);
        const size_t got = file_->readAt(position_, work.data(), size_t(n * frameBytes));
        position_ += got;
        // Bytes that did not arrive stay silent.
        std::fill(work.begin() + std::ptrdiff_t(got), work.begin() + std::ptrdiff_t(n * frameBytes),
                  uint8_t(0));
        for (uint32_t f = 0; f < n; ++f) {
            for (uint32_t h = 0; h < channels_; ++h) {
                const uint64_t at = (uint64_t(f) * channels_ + h) * 2;
                // The scrambling depends on a byte's position in the sample data, counted modulo
                // 256 and carried on across chunks. In stereo a frame has 4 bytes, so frame 64
                // starts at byte 256 and k is 0 again.
                const auto k = uint32_t((uint64_t(c + f) * frameBytes + h * 2) & 255u);
                const uint8_t low = CrvoScrambler::plain(work[at], k);
                // The low byte comes first in the file, and each of the two is unscrambled with
                // its own position.
                const uint8_t high = CrvoScrambler::plain(work[at + 1], (k + 1) & 255u);
                *destination++ = int16_t(uint16_t(low | (high << 8)));
            }
        }
    }
    return 0;
}

} // namespace velmar::sorvik::plugin::corvo
