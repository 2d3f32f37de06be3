#pragma once

// The second-generation all-data block of the skeleton synthesizers (data version 1538)
// and its bank chunk: the block layout, little-endian field access, the save
// preparation (header, version, zeroed transient areas), deflate/inflate of the block
// behind its 32-byte header, the checks a chunk from a host project must pass, and the
// in-place upgrade of blocks of data version 1537 and lower.
//
// One object per instrument instance: the zlib stream and both buffers are its own, so
// instruments in one process can save and load at the same time. The block-sized work
// buffer exists only while a save or a load needs it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <zlib.h>

namespace velmar::sorvik::plugin::synth {

// A four-character code as a 32-bit integer, first character in the top byte.
constexpr uint32_t ChunkCode(const char (&c)[5]) noexcept {
    return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 |
           uint32_t(uint8_t(c[3]));
}

class SynthBankChunk {
public:
    static constexpr uint32_t kMagicBank = ChunkCode("fxb ");
    static constexpr uint32_t kMagicProgram = ChunkCode("fxp ");
    static constexpr int32_t kDataVersion = 1538;
    static constexpr int32_t kMigrateUpTo = 1537;
    static constexpr uint32_t kFlagDeflated = 1;

    // Chunk header.
    static constexpr size_t kHeaderSize = 32;
    static constexpr size_t kHeaderMagic = 0;
    static constexpr size_t kHeaderByteSize = 4;
    static constexpr size_t kHeaderFormat = 8;
    static constexpr size_t kHeaderFlags = 12;
    static constexpr size_t kHeaderCode = 16;
    static constexpr size_t kHeaderVersion = 20;

    // Program record.
    static constexpr size_t kProgramSize = 1440;
    static constexpr size_t kProgName = 32;
    static constexpr size_t kProgNameChars = 31;
    static constexpr size_t kProgText2 = 64;
    static constexpr size_t kProgText3 = 128;
    static constexpr size_t kProgTextSize = 64;
    static constexpr size_t kProgComparedByte = 199;
    static constexpr size_t kProgCategory = 200;
    static constexpr size_t kProgChordMemory = 224;
    static constexpr size_t kChordMemorySize = 128;
    static constexpr size_t kProgFxSlot = 352; // slot s (0, 1) at kProgFxSlot + s * kFxSlotSize
    static constexpr size_t kFxSlotSize = 296;
    static constexpr size_t kFxSlotText = 0;
    static constexpr size_t kFxSlotWord = 32;
    static constexpr size_t kFxSlotValues = 40;
    static constexpr int kFxSlotValueCount = 17;
    static constexpr size_t kProgParams = 944;
    static constexpr int kProgParamCount = 109;
    static constexpr size_t kProgMisc = 1380;
    static constexpr int kProgMiscCount = 4;

    // Banks.
    static constexpr int kBanks = 8;
    static constexpr int kProgramsPerBank = 128;
    static constexpr size_t kBankSize = 184384;
    static constexpr size_t kBankPrograms = 32;

    // The all-data block.
    static constexpr size_t kBlockSize = 1483744;
    static constexpr size_t kGlobalReserved = 1475104;
    static constexpr size_t kCCMap = 1475168;
    static constexpr size_t kGlobalParams = 1477344;
    static constexpr int kGlobalParamCount = 23;
    static constexpr size_t kMicroTunes = 1477436; // 16 rows x 12 signed bytes
    static constexpr size_t kHostSettings = 1477628;
    static constexpr size_t kEditorSettings = 1477636;
    static constexpr size_t kCategoryNames = 1477740; // 16 x 32 bytes
    static constexpr size_t kCategoryNameSize = 32;
    static constexpr size_t kEditBuffer = 1479328;
    static constexpr size_t kSecondBuffer = 1480768;
    static constexpr size_t kCompareBuffer = 1482208;
    static constexpr size_t kCurrentBank = 1483648;
    static constexpr size_t kCurrentProgram = 1483652;
    static constexpr size_t kEditedFlag = 1483656;
    static constexpr size_t kEditedBank = 1483660;
    static constexpr size_t kEditedProgram = 1483664;
    static constexpr size_t kGeneral = 1483680;
    static constexpr int kGeneralCount = 32;
    static constexpr size_t kDataVersionOffset = 1483712;

    static constexpr size_t kPayloadSize = kBlockSize - kHeaderSize;
    static constexpr size_t kCompBufSize = 1484000;
    static constexpr size_t kChunkGrowth = 16384;

    static constexpr size_t BankOffset(int bank) noexcept { return kHeaderSize + kBankSize * size_t(bank); }
    static constexpr size_t ProgramOffset(int bank, int program) noexcept {
        return BankOffset(bank) + kBankPrograms + kProgramSize * size_t(program);
    }

    static int32_t ReadI32(const uint8_t* at) noexcept {
        return int32_t(uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 |
                       uint32_t(at[3]) << 24);
    }
    static void WriteI32(uint8_t* at, int32_t value) noexcept {
        const uint32_t v = uint32_t(value);
        at[0] = uint8_t(v);
        at[1] = uint8_t(v >> 8);
        at[2] = uint8_t(v >> 16);
        at[3] = uint8_t(v >> 24);
    }
    static float ReadF32(const uint8_t* at) noexcept;
    static void WriteF32(uint8_t* at, float value) noexcept;

    // code: the instrument's four-character code ("HESP", "VARN", ...); name: how the
    // instrument calls itself in the diagnostics of refused chunks; dataVersion: what a
    // saved block records (the skeleton's first instrument saves a later one).
    SynthBankChunk(uint32_t code, const char* name, int32_t dataVersion = kDataVersion);
    ~SynthBankChunk();
    SynthBankChunk(const SynthBankChunk&) = delete;
    SynthBankChunk& operator=(const SynthBankChunk&) = delete;

    uint32_t Code() const noexcept { return code_; }

    // A chunk header: magic, byte size, format 1, flags, the instrument code, version 1.
    void WriteHeader(uint8_t* at, uint32_t magic, int32_t byteSize, uint32_t flags) const noexcept;

    // Brings a block into its saved form: header, data version 1538, the transient bytes
    // and the bank, program and reserved headers zeroed. Saving twice gives equal blocks.
    void PrepareForSave(uint8_t* block) const noexcept;

    // Deflates the block behind its header into the chunk buffer; false when the stream
    // could not be set up or finished, or the chunk buffer could not grow (the caller
    // then hands out the uncompressed block).
    bool Compress(const uint8_t* block, size_t size);
    const uint8_t* ChunkData() const noexcept { return chunk_.data(); }
    size_t ChunkSize() const noexcept { return chunkSize_; }
    // Ceiling for the chunk buffer's growth (for a host that limits memory, and tests).
    void SetChunkBufferLimit(size_t bytes) noexcept { chunkLimit_ = bytes; }

    // Checks a chunk from outside and returns the complete uncompressed block it holds
    // (a view into the chunk itself or into the work buffer), or null when the chunk is
    // refused: shorter than a header, a header that does not name this instrument's bank
    // (magic, code, format or version), an uncompressed block that is short, or a stream
    // that is damaged or inflates to anything but the whole block.
    const uint8_t* Unpack(const uint8_t* data, size_t size);
    // Frees the work buffer (what the last Unpack returned, once the caller has copied it);
    // the next Compress or Unpack makes it again. Between saves and loads an instance then
    // holds the all-data block once, in the instrument.
    void ReleaseWorkBuffer() noexcept { compBuffer_.reset(); }
    bool HasWorkBuffer() const noexcept { return compBuffer_ != nullptr; }

    static bool NeedsMigration(const uint8_t* block) noexcept {
        return ReadI32(block + kDataVersionOffset) <= kMigrateUpTo;
    }
    // Upgrades a block of data version 1537 or lower in place (the version field stays).
    static void MigrateOldData(uint8_t* block) noexcept;
    // Applies `change` to every stored program and to the program images (the second one
    // only when asked).
    static void ForEveryProgram(uint8_t* block, bool withSecondImage, void (*change)(uint8_t* program)) noexcept;

private:
    uint32_t code_;
    const char* name_;
    int32_t dataVersion_;
    z_stream stream_{};
    bool MakeWorkBuffer_() noexcept;

    std::unique_ptr<uint8_t[]> compBuffer_; // made for a save or a load only
    std::vector<uint8_t> chunk_;
    size_t chunkSize_ = 0;
    size_t chunkLimit_ = SIZE_MAX;
};

} // namespace velmar::sorvik::plugin::synth
