#include "PalvioAUv3/PalvioChunk.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "plugin/ByteReader.h"
#include "plugin/CParameter.h"

namespace velmar::sorvik::plugin::palvio {

float PalvioChunk::ReadF32(const uint8_t* at) noexcept {
    const uint32_t bits = uint32_t(ReadI32(at));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void PalvioChunk::WriteF32(uint8_t* at, float value) noexcept {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteI32(at, int32_t(bits));
}

void PalvioChunk::WriteHeader(uint8_t* at, uint32_t magic, int32_t byteSize, uint32_t flags) noexcept {
    WriteI32(at + kHeaderMagic, int32_t(magic));
    WriteI32(at + kHeaderByteSize, byteSize);
    WriteI32(at + kHeaderFormat, 1);
    WriteI32(at + kHeaderFlags, int32_t(flags));
    WriteI32(at + kHeaderCode, int32_t(kInstrumentCode));
    WriteI32(at + kHeaderVersion, 1);
    std::memset(at + 24, 0, 8);
}

PalvioChunk::PalvioChunk() : compBuffer_(new uint8_t[kCompBufSize]()) {}

PalvioChunk::~PalvioChunk() = default;

bool PalvioChunk::Compress(const uint8_t* block, size_t size) {
    if (block == nullptr || size != kBlockSize)
        return false;
    stream_ = z_stream{};
    if (deflateInit(&stream_, Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    stream_.next_in = const_cast<Bytef*>(block + kHeaderSize);
    stream_.avail_in = uInt(kPayloadSize);
    stream_.next_out = compBuffer_.get();
    stream_.avail_out = uInt(kCompBufSize);
    const int result = deflate(&stream_, Z_FINISH);
    const size_t compressed = size_t(stream_.total_out);
    const bool closed = deflateEnd(&stream_) == Z_OK;
    if (result != Z_STREAM_END || !closed)
        return false;

    if (chunk_.size() < kHeaderSize + compressed) {
        const size_t wanted = compressed + kChunkGrowth;
        if (wanted > chunkLimit_)
            return false;
        try {
            chunk_.resize(wanted);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    std::memcpy(chunk_.data(), block, kHeaderSize);
    WriteI32(chunk_.data() + kHeaderByteSize, int32_t(compressed + 24));
    WriteI32(chunk_.data() + kHeaderFlags, ReadI32(block + kHeaderFlags) | int32_t(kFlagDeflated));
    std::memcpy(chunk_.data() + kHeaderSize, compBuffer_.get(), compressed);
    chunkSize_ = compressed + kHeaderSize;
    return true;
}

const uint8_t* PalvioChunk::Unpack(const uint8_t* data, size_t size) {
    velmar::pelk::ByteReader reader(data, size);
    uint32_t magic = 0, format = 0, flags = 0, code = 0;
    int32_t byteSize = 0;
    reader.readU32(magic);
    reader.readI32(byteSize);
    reader.readU32(format);
    reader.readU32(flags);
    reader.readU32(code);
    if (!reader.ok() || size < kHeaderSize) {
        std::fprintf(stderr, "PalvioVst: refused a chunk of %zu bytes: no header\n", size);
        return nullptr;
    }
    if (magic != kMagicBank || code != kInstrumentCode) {
        std::fprintf(stderr, "PalvioVst: refused a chunk that is not a Palvio bank\n");
        return nullptr;
    }

    if ((flags & kFlagDeflated) == 0) {
        if (size < kBlockSize || byteSize != int32_t(kBlockSize - 8)) {
            std::fprintf(stderr, "PalvioVst: refused a bank chunk of %zu bytes (size field %d)\n", size,
                         byteSize);
            return nullptr;
        }
        return data;
    }

    // The stream is the byte size less the 24 header bytes after the size field.
    if (byteSize < 24 || size_t(byteSize) - 24 > size - kHeaderSize) {
        std::fprintf(stderr, "PalvioVst: refused a compressed chunk whose size field %d exceeds its %zu bytes\n",
                     byteSize, size);
        return nullptr;
    }
    const size_t streamSize = size_t(byteSize) - 24;
    stream_ = z_stream{};
    if (inflateInit(&stream_) != Z_OK)
        return nullptr;
    stream_.next_in = const_cast<Bytef*>(data + kHeaderSize);
    stream_.avail_in = uInt(streamSize);
    stream_.next_out = compBuffer_.get() + kHeaderSize;
    stream_.avail_out = uInt(kCompBufSize - kHeaderSize);
    const int result = inflate(&stream_, Z_FINISH);
    const size_t inflated = size_t(stream_.total_out);
    inflateEnd(&stream_);
    if (result != Z_STREAM_END || inflated != kPayloadSize) {
        std::fprintf(stderr, "PalvioVst: refused a compressed chunk (zlib %d, %zu of %zu bytes)\n", result,
                     inflated, kPayloadSize);
        return nullptr;
    }
    std::memcpy(compBuffer_.get(), data, kHeaderSize);
    WriteI32(compBuffer_.get() + kHeaderByteSize, int32_t(inflated + 24));
    WriteI32(compBuffer_.get() + kHeaderFlags, int32_t(flags & ~kFlagDeflated));
    return compBuffer_.get();
}

void PalvioChunk::ForEveryProgram_(uint8_t* block, bool includeUndo, void (*change)(uint8_t* program)) noexcept {
    for (int b = 0; b < kBanks; ++b)
        for (int p = 0; p < kProgramsPerBank; ++p)
            change(block + ProgramOffset(b, p));
    change(block + kEditBuffer);
    if (includeUndo)
        change(block + kUndoBuffer);
    change(block + kReference);
}

namespace {

uint8_t* param(uint8_t* program, int index) {
    return program + PalvioChunk::kProgParams + 4 * size_t(index);
}

// Re-indexes a list parameter: the old count of choices keeps its indexes in the new count.
void remap(uint8_t* program, int index, int oldCount, int newCount, int shift) {
    const int q = CParameter::QuantizeToInt(PalvioChunk::ReadF32(param(program, index)), oldCount, 0);
    PalvioChunk::WriteF32(param(program, index), CParameter::RegulateFromInt(q + shift, newCount, 0));
}

void clearFxSlots(uint8_t* program) {
    std::memset(program + PalvioChunk::kProgFxSlot, 0, 2 * PalvioChunk::kFxSlotSize);
}

} // namespace

void PalvioChunk::MigrateOldData(uint8_t* block) noexcept {
    const int32_t version = ReadI32(block + kDataVersionOffset);
    if (version <= 1279)
        ForEveryProgram_(block, true, [](uint8_t* p) {
            for (int row : {1, 5, 9, 13})
                remap(p, row, 4, 5, 0);
        });
    if (version <= 1280)
        ForEveryProgram_(block, false, [](uint8_t* p) {
            WriteF32(param(p, 94), std::fabs(ReadF32(param(p, 94))) * 0.70710677f);
        });
    if (version <= 1281)
        ForEveryProgram_(block, true, [](uint8_t* p) { remap(p, 37, 3, 4, 0); });
    if (version <= 1535)
        ForEveryProgram_(block, true, clearFxSlots);
    if (version <= 1536)
        ForEveryProgram_(block, true, [](uint8_t* p) { remap(p, 101, 3, 6, 1); });
    if (version <= 1537)
        ForEveryProgram_(block, true, [](uint8_t* p) { WriteF32(param(p, 105), 0.5f); });
    if (version <= 1538)
        ForEveryProgram_(block, true, clearFxSlots);
}

} // namespace velmar::sorvik::plugin::palvio
