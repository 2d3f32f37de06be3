/*
 * Saves and restores an instrument's whole data block as a bank chunk. For a save, PrepareForSave
 * normalises the block, then Compress deflates all but the header into chunk_, which keeps the
 * result until a later successful Compress replaces it. For a load, Unpack validates the chunk and
 * returns a view of a plain block; the caller copies it and can then run MigrateOldData on the
 * copy if its version is old. Both directions share stream_ and the work buffer, so calls on one
 * object must not overlap.
 */
#include "synth/SynthBankChunk.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "plugin/ByteReader.h"
#include "plugin/CParameter.h"

namespace velmar::sorvik::plugin::synth {

namespace {

// Parameters are consecutive four-byte floats: index 94 lies at 944 + 376 = 1320 in the record.
// The index is not checked.
uint8_t* param(uint8_t* program, int index) {
    return program + SynthBankChunk::kProgParams + 4 * size_t(index);
}

// Re-indexes a list parameter: index q of oldCount choices becomes q + shift of newCount.
void remap(uint8_t* program, int index, int oldCount, int newCount, int shift) {
    // The stored value depends on the number of choices, so it must be decoded with the old count
    // before being encoded with the new one, even when the shift is 0.
    const int q = CParameter::QuantizeToInt(SynthBankChunk::ReadF32(param(program, index)), oldCount, 0);
    SynthBankChunk::WriteF32(param(program, index), CParameter::RegulateFromInt(q + shift, newCount, 0));
}

// Every stored program and the program images (the second one only when asked).
template <typename Change> void forEveryProgram(uint8_t* block, bool withSecondImage, Change&& change) {
    using C = SynthBankChunk;
    for (int b = 0; b < C::kBanks; ++b)
        for (int p = 0; p < C::kProgramsPerBank; ++p)
            change(block + C::ProgramOffset(b, p));
    change(block + C::kEditBuffer);
    if (withSecondImage)
        change(block + C::kSecondBuffer);
    change(block + C::kCompareBuffer);
}

} // namespace

float SynthBankChunk::ReadF32(const uint8_t* at) noexcept {
    // Going through ReadI32 keeps the file's byte order on any host, and the memcpy copies the bit
    // pattern without an aliasing cast.
    const uint32_t bits = uint32_t(ReadI32(at));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void SynthBankChunk::WriteF32(uint8_t* at, float value) noexcept {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteI32(at, int32_t(bits));
}

// Only the pointer to name is kept, so the string must outlive this object.
SynthBankChunk::SynthBankChunk(uint32_t code, const char* name, int32_t dataVersion)
    : code_(code), name_(name != nullptr ? name : "instrument"), dataVersion_(dataVersion) {}

bool SynthBankChunk::MakeWorkBuffer_() noexcept {
    if (!compBuffer_)
        compBuffer_.reset(new (std::nothrow) uint8_t[kCompBufSize]);
    return compBuffer_ != nullptr;
}

void SynthBankChunk::ForEveryProgram(uint8_t* block, bool withSecondImage, void (*change)(uint8_t* program)) noexcept {
    forEveryProgram(block, withSecondImage, change);
}

SynthBankChunk::~SynthBankChunk() = default;

void SynthBankChunk::WriteHeader(uint8_t* at, uint32_t magic, int32_t byteSize,
                                 uint32_t flags) const noexcept {
    WriteI32(at + kHeaderMagic, int32_t(magic));
    WriteI32(at + kHeaderByteSize, byteSize);
    WriteI32(at + kHeaderFormat, 1);
    WriteI32(at + kHeaderFlags, int32_t(flags));
    WriteI32(at + kHeaderCode, int32_t(code_));
    WriteI32(at + kHeaderVersion, 1);
    std::memset(at + 24, 0, 8);
}

void SynthBankChunk::PrepareForSave(uint8_t* block) const noexcept {
    // The size field leaves out the magic and itself, hence the 8 bytes less: 1483736 for a full
    // block.
    WriteHeader(block, kMagicBank, int32_t(kBlockSize - 8), 0);
    // This must be above kMigrateUpTo, or NeedsMigration would report the saved block as old when
    // it is loaded.
    WriteI32(block + kDataVersionOffset, dataVersion_);
    for (size_t transient : {size_t(3), size_t(5), size_t(6), size_t(7)})
        block[kGeneral + transient] = 0;
    for (int b = 0; b < kBanks; ++b) {
        std::memset(block + BankOffset(b), 0, kBankPrograms);
        // Clears just the 32-byte record header; the program name starts right after it, at
        // kProgName.
        for (int p = 0; p < kProgramsPerBank; ++p)
            std::memset(block + ProgramOffset(b, p), 0, kHeaderSize);
    }
    std::memset(block + kGlobalReserved, 0, kCCMap - kGlobalReserved);
}

// Reuses and then frees the work buffer, so a pointer into it from an earlier Unpack is no longer
// valid after this call.
bool SynthBankChunk::Compress(const uint8_t* block, size_t size) {
    if (block == nullptr || size != kBlockSize || !MakeWorkBuffer_())
        return false;
    // The compressed stream is copied into the chunk buffer; the work buffer goes after.
    struct Release {
        // The destructor frees the work buffer on every return below, failures included.
        SynthBankChunk& chunk;
        ~Release() { chunk.ReleaseWorkBuffer(); }
    } release{*this};
    // Zeroed allocator fields make zlib use its default allocation functions.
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
    // The work buffer is only 288 bytes larger than the payload. A block that hardly compresses
    // can run out of room; deflate then stops short of Z_STREAM_END and the save counts as not
    // compressed. The stream has already been ended by then, so nothing leaks.
    if (result != Z_STREAM_END || !closed)
        return false;

    if (chunk_.size() < kHeaderSize + compressed) {
        // The buffer grows with slack so that slightly larger later saves need no reallocation:
        // 100000 compressed bytes need 100032 and request 116416. The limit is tested against the
        // request including slack.
        const size_t wanted = kHeaderSize + compressed + kChunkGrowth;
        if (wanted > chunkLimit_)
            return false;
        try {
            chunk_.resize(wanted);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    std::memcpy(chunk_.data(), block, kHeaderSize);
    // Equals the stream length plus 24, which Unpack subtracts again: 100000 compressed bytes are
    // recorded as 100024. The header itself stays uncompressed so that it can be checked before
    // inflating.
    WriteI32(chunk_.data() + kHeaderByteSize, int32_t(kHeaderSize + compressed - 8));
    WriteI32(chunk_.data() + kHeaderFlags, ReadI32(block + kHeaderFlags) | int32_t(kFlagDeflated));
    std::memcpy(chunk_.data() + kHeaderSize, compBuffer_.get(), compressed);
    // Kept apart from chunk_.size(), which includes the slack and never shrinks.
    chunkSize_ = kHeaderSize + compressed;
    return true;
}

const uint8_t* SynthBankChunk::Unpack(const uint8_t* data, size_t size) {
    if (data == nullptr || size < kHeaderSize) {
        std::fprintf(stderr, "%s: refused a chunk of %zu bytes: shorter than its header\n", name_, size);
        return nullptr;
    }
    velmar::pelk::ByteReader reader(data, size);
    uint32_t magic = 0, format = 0, flags = 0, code = 0, version = 0;
    int32_t byteSize = 0;
    reader.readU32(magic);
    reader.readI32(byteSize);
    reader.readU32(format);
    reader.readU32(flags);
    reader.readU32(code);
    reader.readU32(version);
    if (!reader.ok() || magic != kMagicBank || code != code_ || format != 1 || version != 1) {
        std::fprintf(stderr, "%s: refused a chunk whose header does not name its bank\n", name_);
        return nullptr;
    }

    if ((flags & kFlagDeflated) == 0) {
        if (size < kBlockSize || byteSize != int32_t(kBlockSize - 8)) {
            std::fprintf(stderr, "%s: refused a bank chunk of %zu bytes (size field %d)\n", name_, size,
                         byteSize);
            return nullptr;
        }
        // No copy is made: this view lives only as long as the caller's chunk. Bytes beyond the
        // block are tolerated.
        return data;
    }

    // The stream is the size field less the 24 header bytes after it.
    if (byteSize < 24 || size_t(byteSize) - 24 > size - kHeaderSize) {
        std::fprintf(stderr, "%s: refused a compressed chunk whose size field %d exceeds its %zu bytes\n",
                     name_, byteSize, size);
        return nullptr;
    }
    // The check for at least 24 came first, so this subtraction cannot wrap.
    const size_t streamSize = size_t(byteSize) - 24;
    if (!MakeWorkBuffer_()) {
        std::fprintf(stderr, "%s: refused a compressed chunk: no memory to inflate it\n", name_);
        return nullptr;
    }
    std::memset(compBuffer_.get(), 0, kCompBufSize);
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
    // The output room is 256 bytes more than the payload, so an oversized stream either ends with
    // a different total or fails to reach its end; both are refused without writing past the
    // buffer.
    if (result != Z_STREAM_END || inflated != kPayloadSize) {
        std::fprintf(stderr, "%s: refused a compressed chunk (zlib %d, %zu of %zu bytes)\n", name_, result,
                     inflated, kPayloadSize);
        return nullptr;
    }
    // Rebuilds the header of a plain block, with the full size and the deflate flag cleared, so
    // callers need not know which form the chunk had.
    std::memcpy(compBuffer_.get(), data, kHeaderSize);
    WriteI32(compBuffer_.get() + kHeaderByteSize, int32_t(kBlockSize - 8));
    WriteI32(compBuffer_.get() + kHeaderFlags, int32_t(flags & ~kFlagDeflated));
    return compBuffer_.get();
}

void SynthBankChunk::MigrateOldData(uint8_t* block) noexcept {
    // Read once, and the steps build on each other in order: a block at 1279 passes through all of
    // them, one at 1537 only the last. As the version field is not advanced, a second run would
    // shift and scale values again, so migrate a block once.
    const int32_t version = ReadI32(block + kDataVersionOffset);
    // PCM became the fifth oscillator waveform.
    if (version <= 1279)
        forEveryProgram(block, true, [](uint8_t* p) {
            for (int row : {1, 5, 9, 13})
                remap(p, row, 4, 5, 0);
        });
    // "Output Volume" took a new curve; the second image keeps its value.
    if (version <= 1280)
        forEveryProgram(block, false, [](uint8_t* p) {
            // The sign is dropped as well: both 0.5 and -0.5 become about 0.354.
            WriteF32(param(p, 94), std::fabs(ReadF32(param(p, 94))) * 0.70710677f);
        });
    // "VPM" became the fourth VCO modulation type.
    if (version <= 1281)
        forEveryProgram(block, true, [](uint8_t* p) { remap(p, 37, 3, 4, 0); });
    // Clears both effect slots, 592 bytes from offset 352 up to the parameters at 944.
    if (version <= 1535)
        forEveryProgram(block, true, [](uint8_t* p) { std::memset(p + kProgFxSlot, 0, 2 * kFxSlotSize); });
    // "LPF12" was inserted before the three older filter types.
    if (version <= 1536)
        forEveryProgram(block, true, [](uint8_t* p) { remap(p, 101, 3, 6, 1); });
    // The old value of parameter 105 is replaced, not converted.
    if (version <= 1537)
        forEveryProgram(block, true, [](uint8_t* p) { WriteF32(param(p, 105), 0.5f); });
}

} // namespace velmar::sorvik::plugin::synth
