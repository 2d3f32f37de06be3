/*
 * Reads and writes a sliced audio loop kept as a RIFF/WAVE file with an extra "rxlp" chunk.
 * decode() walks the chunks, has readFormat and readLoopChunk check theirs, and converts samples
 * only after the walk, so the chunks may come in any order. A failure leaves its reason in the
 * error string and yields no container. encodeLoopContainer writes the same layout, so a field
 * moved on one side must move on the other.
 */
#include "rex/LoopContainer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "plugin/ByteReader.h"
#include "plugin/ByteWriter.h"

namespace rex {

namespace {

// The first letter goes into the lowest byte, as a little-endian read of the file delivers it:
// "RIFF" becomes 0x46464952. The array size of 5 admits four letters and the terminator.
constexpr uint32_t fourCC(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;

bool readU16(velmar::pelk::ByteReader& reader, uint16_t& out) {
    uint8_t b[2];
    if (!reader.readBytes(b, 2))
        return false;
    out = uint16_t(b[0] | b[1] << 8);
    return true;
}

struct Format {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
};

// Returning false lets a check record its reason and fail in one statement.
bool refuse(std::string& error, const char* reason) {
    error = reason;
    return false;
}

// The reader is taken by value, so the caller's copy does not move. decode() relies on the channel
// and bit-depth checks here for a frame size that is not zero.
bool readFormat(velmar::pelk::ByteReader chunk, Format& format, std::string& error) {
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    if (!readU16(chunk, format.tag) || !readU16(chunk, format.channels) || !chunk.readU32(format.rate) ||
        !chunk.readU32(byteRate) || !readU16(chunk, blockAlign) || !readU16(chunk, format.bits))
        return refuse(error, "the format chunk is cut short");
    if (format.channels != 1 && format.channels != 2)
        return refuse(error, "only one or two channels are supported");
    if (format.rate < 8000 || format.rate > 192000)
        return refuse(error, "the sample rate lies outside 8-192 kHz");
    const bool pcm = format.tag == kFormatPcm && (format.bits == 16 || format.bits == 24);
    const bool flt = format.tag == kFormatFloat && format.bits == 32;
    if (!pcm && !flt)
        return refuse(error, "the sample format is not 16-bit, 24-bit or float");
    // A stereo 24-bit frame, for example, must be given as 2 x 3 = 6 bytes.
    if (blockAlign != format.channels * (format.bits / 8))
        return refuse(error, "the frame size does not match the format");
    return true;
}

bool readLoopChunk(velmar::pelk::ByteReader chunk, REXInfo& info, std::vector<REXSliceInfo>& slices,
                   std::string& error) {
    uint32_t magic = 0, version = 0, count = 0;
    if (!chunk.readU32(magic) || !chunk.readU32(version) || magic != kLoopChunkMagic)
        return refuse(error, "the loop chunk has no loop header");
    if (version != kLoopChunkVersion)
        return refuse(error, "the loop chunk version is unknown");
    if (!chunk.readI32(info.tempo) || !chunk.readI32(info.originalTempo) || !chunk.readI32(info.ppqLength) ||
        !chunk.readI32(info.timeSignNumerator) || !chunk.readI32(info.timeSignDenominator) ||
        !chunk.readU32(count))
        return refuse(error, "the loop chunk is cut short");
    if (info.tempo <= 0 || info.originalTempo <= 0)
        return refuse(error, "the tempo is not above 0");
    if (info.ppqLength <= 0)
        return refuse(error, "the loop length is not above 0");
    // The time-signature code numerator x 10 + denominator must stay readable.
    if (info.timeSignNumerator < 1 || info.timeSignNumerator > 99 || info.timeSignDenominator < 1 ||
        info.timeSignDenominator > 9)
        return refuse(error, "the time signature does not fit its code");
    if (count == 0 || count > kLoopMaximumSlices)
        return refuse(error, "the slice count is out of range");
    // A table entry takes 8 bytes: 20 remaining bytes hold 2 entries, so a count of 3 is refused.
    // The check must stay ahead of the loop, whose reads are not tested one by one. Dividing the
    // remainder avoids an overflow in count * 8.
    if (chunk.remaining() / 8 < count)
        return refuse(error, "the slice table is cut short");
    slices.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        chunk.readI32(slices[i].ppqPosition);
        chunk.readI32(slices[i].sampleLength);
        if (slices[i].ppqPosition < 0 || slices[i].sampleLength < 0)
            return refuse(error, "a slice has a negative position or length");
        // Equal positions are refused too: 0, 240, 240 fails at the third slice.
        if (i > 0 && slices[i].ppqPosition <= slices[i - 1].ppqPosition)
            return refuse(error, "the slice positions are not ascending");
    }
    info.sliceCount = int32_t(count);
    return true;
}

// Gives a value from -1 to 1. p must point at a whole sample of a format readFormat has accepted,
// since whatever is neither float nor 16-bit is taken as 24-bit.
float decodeSample(const uint8_t* p, const Format& format) {
    if (format.tag == kFormatFloat) {
        float v;
        // Copying the bytes works at an address that is not aligned for a float.
        std::memcpy(&v, p, 4);
        // NaN and infinities become silence; std::clamp alone would let a NaN through.
        return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    }
    if (format.bits == 16)
        return float(int16_t(uint16_t(p[0] | p[1] << 8))) / 32768.0f;
    // The three bytes fill the top of the word so that the shift back down copies the sign: FF FF
    // FF becomes 0xFFFFFF00 and then -1.
    const int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
    return float(v) / 8388608.0f;
}

} // namespace

std::optional<LoopContainer> LoopContainer::decode(const uint8_t* data, size_t size, std::string& error) {
    velmar::pelk::ByteReader reader(data, size);
    uint32_t riff = 0, riffSize = 0, wave = 0;
    if (!reader.readU32(riff) || !reader.readU32(riffSize) || !reader.readU32(wave) ||
        riff != fourCC("RIFF") || wave != fourCC("WAVE")) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    Format format;
    LoopContainer loop;
    bool haveFormat = false, haveLoop = false;
    const uint8_t* audio = nullptr;
    size_t audioBytes = 0;
    // A chunk header takes 8 bytes, so the two reads below have enough data; a shorter tail is
    // ignored.
    while (reader.remaining() >= 8) {
        uint32_t id = 0, length = 0;
        reader.readU32(id);
        reader.readU32(length);
        const uint8_t* body = nullptr;
        if (!reader.readView(body, length)) {
            error = "a chunk runs past the end of the file";
            return std::nullopt;
        }
        // Chunks start at even offsets, and the pad byte after an odd body is not counted in its
        // length.
        if (length % 2 == 1)
            reader.skip(1);
        velmar::pelk::ByteReader chunk(body, length);
        // The first chunk of each kind counts; repeats and unknown ids are passed over.
        if (id == fourCC("fmt ") && !haveFormat) {
            if (!readFormat(chunk, format, error))
                return std::nullopt;
            haveFormat = true;
        } else if (id == fourCC("rxlp") && !haveLoop) {
            if (!readLoopChunk(chunk, loop.info, loop.slices, error))
                return std::nullopt;
            haveLoop = true;
        } else if (id == fourCC("data") && audio == nullptr) {
            // Only a pointer is kept during the walk, because the format needed to decode the
            // samples may come later.
            audio = body;
            audioBytes = length;
        }
    }
    if (!haveFormat || !haveLoop || audio == nullptr) {
        // An ordinary WAV file, with format and audio but no loop chunk, gets its own message.
        error = haveFormat && audio ? "not a usable loop: no loop chunk"
                                    : "not a usable loop: chunks are missing";
        return std::nullopt;
    }
    loop.info.channels = format.channels;
    loop.info.sampleRate = int32_t(format.rate);
    loop.info.bitDepth = format.bits;
    const size_t frameBytes = size_t(format.channels) * (format.bits / 8);
    // The division drops an incomplete last frame: 10 bytes at 4 per frame make 2 frames.
    const int64_t frames = int64_t(audioBytes / frameBytes);
    int64_t start = 0;
    loop.sliceStarts.reserve(loop.slices.size());
    for (const REXSliceInfo& slice : loop.slices) {
        // Slices lie back to back in the audio: lengths 100, 50 and 70 start at 0, 100 and 150.
        loop.sliceStarts.push_back(start);
        start += slice.sampleLength;
        if (start > frames) {
            error = "the slice lengths run past the audio data";
            return std::nullopt;
        }
    }
    // start now holds the sum of the slice lengths, so audio after the last slice is left out.
    loop.audio.assign(format.channels, std::vector<float>(size_t(start)));
    for (int64_t f = 0; f < start; ++f)
        for (int c = 0; c < format.channels; ++c)
            loop.audio[c][size_t(f)] =
                decodeSample(audio + size_t(f) * frameBytes + size_t(c) * (format.bits / 8), format);
    return loop;
}

// The spec should hold what decode() accepts: a bitDepth of 16, 24 or 32, and slice lengths that
// together fit the interleaved frames.
std::vector<uint8_t> encodeLoopContainer(const LoopContainerSpec& spec) {
    velmar::pelk::ByteWriter fmt;
    const bool isFloat = spec.bitDepth == 32;
    const uint16_t bytes = uint16_t(spec.bitDepth / 8);
    const uint16_t channels = uint16_t(spec.channels);
    const auto u16 = [](velmar::pelk::ByteWriter& w, uint16_t v) {
        w.writeU8(uint8_t(v));
        w.writeU8(uint8_t(v >> 8));
    };
    u16(fmt, isFloat ? kFormatFloat : kFormatPcm);
    u16(fmt, channels);
    fmt.writeU32(uint32_t(spec.sampleRate));
    fmt.writeU32(uint32_t(spec.sampleRate) * channels * bytes);
    u16(fmt, uint16_t(channels * bytes));
    u16(fmt, uint16_t(spec.bitDepth));

    velmar::pelk::ByteWriter loop;
    loop.writeU32(kLoopChunkMagic);
    loop.writeU32(kLoopChunkVersion);
    loop.writeI32(spec.tempo);
    loop.writeI32(spec.originalTempo);
    loop.writeI32(spec.ppqLength);
    loop.writeI32(spec.timeSignNumerator);
    loop.writeI32(spec.timeSignDenominator);
    loop.writeU32(uint32_t(spec.slices.size()));
    for (const REXSliceInfo& slice : spec.slices) {
        loop.writeI32(slice.ppqPosition);
        loop.writeI32(slice.sampleLength);
    }

    velmar::pelk::ByteWriter data;
    for (const float x : spec.interleaved) {
        const float v = std::clamp(x, -1.0f, 1.0f);
        if (isFloat) {
            data.writeF32(v);
        } else if (spec.bitDepth == 16) {
            // 1.0 scales to 32768, one more than an int16_t holds, so it is capped at 32767; -1.0
            // fits as -32768.
            u16(data, uint16_t(int16_t(std::lround(std::min(v * 32768.0f, 32767.0f)))));
        } else {
            const int32_t s = int32_t(std::lround(std::min(double(v) * 8388608.0, 8388607.0)));
            data.writeU8(uint8_t(s));
            data.writeU8(uint8_t(s >> 8));
            data.writeU8(uint8_t(s >> 16));
        }
    }

    velmar::pelk::ByteWriter file;
    const auto chunk = [&file](const char(&id)[5], const std::vector<uint8_t>& body) {
        file.writeU32(fourCC(id));
        file.writeU32(uint32_t(body.size()));
        file.writeBytes(body.data(), body.size());
        // Three mono 24-bit samples make 9 bytes, so a zero follows, while the size field still
        // says 9.
        if (body.size() % 2 == 1)
            file.writeU8(0);
    };
    file.writeU32(fourCC("RIFF"));
    // The size is not known yet; the loop at the end overwrites these four bytes.
    file.writeU32(0);
    file.writeU32(fourCC("WAVE"));
    chunk("fmt ", fmt.bytes());
    chunk("rxlp", loop.bytes());
    chunk("data", data.bytes());
    std::vector<uint8_t> out = file.take();
    // The id and the size field itself are not counted: a 96-byte file stores 88.
    const uint32_t riffSize = uint32_t(out.size() - 8);
    for (int i = 0; i < 4; ++i)
        out[4 + i] = uint8_t(riffSize >> (8 * i));
    return out;
}

} // namespace rex
