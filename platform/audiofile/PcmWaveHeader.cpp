/*
 * Walks the chunk list of a RIFF file with reads at explicit offsets, for two separate questions.
 * read() goes on until the data chunk and returns a layout only if a 16-bit PCM format chunk came
 * before it. unsupportedSamples() stops at the first format chunk and checks whether its sizes
 * agree with each other. The two share no state, and an empty result from either means only that
 * it has nothing to say about the file.
 */
#include "audiofile/PcmWaveHeader.h"

#include <cstring>
#include <string>

#include "foundation/RegularFile.h"

namespace af {

namespace {

// Built byte by byte, so the host's byte order does not matter: 44 AC 00 00 gives 44100. The casts
// come before the shifts because a high byte shifted by 24 could overflow an int.
uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// Chunks before the data chunk looked at; a file with more goes to the libraries.
constexpr int kMaximumChunks = 64;

} // namespace

std::optional<PcmWaveHeader> PcmWaveHeader::read(const fnd::RegularFile& file) {
    uint8_t riff[12];
    if (file.readAt(0, riff, sizeof riff) != sizeof riff || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return std::nullopt;
    PcmWaveHeader header;
    bool haveFormat = false;
    uint64_t offset = 12;
    for (int chunk = 0; chunk < kMaximumChunks; ++chunk) {
        uint8_t head[8];
        if (file.readAt(offset, head, sizeof head) != sizeof head)
            return std::nullopt;
        // Held in 64 bits so that adding a size near 4 GiB to an offset does not wrap.
        const uint64_t size = le32(head + 4);
        const uint64_t body = offset + 8;
        if (std::memcmp(head, "fmt ", 4) == 0) {
            uint8_t format[16];
            // A second format chunk is refused, so the layout cannot change after it was checked.
            if (haveFormat || size < sizeof format ||
                file.readAt(body, format, sizeof format) != sizeof format)
                return std::nullopt;
            const uint16_t tag = le16(format), channels = le16(format + 2), blockAlign = le16(format + 12),
                           bits = le16(format + 14);
            header.sampleRate = le32(format + 4);
            header.channels = channels;
            if (tag != kFormatPcm || bits != 16 || (channels != 1 && channels != 2) ||
                blockAlign != 2 * channels || header.sampleRate < 1 || header.sampleRate > 384000)
                return std::nullopt;
            haveFormat = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            const uint64_t frameBytes = 2 * uint64_t(header.channels);
            // The test of haveFormat must come first: without a format chunk channels is 0, and
            // the remainder by frameBytes would divide by zero. With two channels, 17640 bytes
            // make 4410 frames.
            if (!haveFormat || size == 0 || body + size > file.size() || size % frameBytes != 0)
                return std::nullopt;
            header.dataOffset = body;
            header.frames = size / frameBytes;
            return header;
        }
        // Chunks are padded to an even length.
        offset = body + size + (size & 1);
    }
    return std::nullopt;
}

std::string PcmWaveHeader::unsupportedSamples(const fnd::RegularFile& file) {
    uint8_t riff[12];
    if (file.readAt(0, riff, sizeof riff) != sizeof riff || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return {};
    uint64_t offset = 12;
    for (int chunk = 0; chunk < kMaximumChunks; ++chunk) {
        uint8_t head[8];
        if (file.readAt(offset, head, sizeof head) != sizeof head)
            return {};
        const uint64_t size = le32(head + 4);
        if (std::memcmp(head, "fmt ", 4) == 0) {
            // The common fields, and an extensible format's sub-format tag (offset 24).
            uint8_t format[26] = {};
            // A plain format chunk has only 16 bytes, so no more than its declared size is read.
            const size_t length = size_t(size < sizeof format ? size : sizeof format);
            if (size < 16 || file.readAt(offset + 8, format, length) != length)
                return {};
            uint16_t tag = le16(format);
            if (tag == kFormatExtensible && length >= 26)
                tag = le16(format + 24);
            const uint16_t channels = le16(format + 2), blockAlign = le16(format + 12),
                           bits = le16(format + 14);
            const bool integer = tag == kFormatPcm, real = tag == kFormatFloat;
            if (!integer && !real)
                return {};
            // Integer samples fill whole bytes (12 bits in two), floating-point ones are 4 or 8.
            const uint32_t container = (uint32_t(bits) + 7) / 8;
            // 12 bits round up to a container of 2 bytes and pass; 40 bits need 5 and fail, and 0
            // bits fail the lower bound.
            const bool sizeKnown = integer ? bits >= 1 && container <= 4 : bits == 32 || bits == 64;
            if (!sizeKnown)
                return "declares " + std::to_string(bits) +
                       " bits a sample, which is no sample size it can be " + "read in";
            // Stereo with 7 bits has a 1-byte container and so needs frames of 2 bytes; a declared
            // 4 is reported here.
            if (channels == 0 || blockAlign != channels * container)
                return "declares " + std::to_string(bits) + " bits a sample but frames of " +
                       std::to_string(blockAlign) + " bytes for " + std::to_string(channels) +
                       " channels, so its samples cannot be told apart";
            return {};
        }
        offset += 8 + size + (size & 1);
    }
    return {};
}

} // namespace af
