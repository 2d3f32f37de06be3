#pragma once

// The keyboard's persistent state: the all-data image (four selectable banks of 128
// programs in eight stored blocks, the global area, the edit, compare-backup and compare
// buffers and the selection state), its defaults, and its exchange with the host as a bank
// chunk (deflated when possible) or a single program chunk. Two older layouts are read and
// brought to the present one.
//
// Chunks come from host projects and are checked before anything is copied: a refused
// chunk leaves the image as it was and prints one line on standard error. The zlib stream
// and the work buffer belong to each instance, so two instruments can save at once.
//
// Memory: the default image is made once per process in a sealed memory file, and each
// instance maps it privately. The system copies a page for the instance on its first write,
// so the pages of the eight blocks an instance never changes stay shared. A load puts the
// blocks back on the default pages and writes only the pages that differ from them; a save
// leaves the block headers alone where they are already clear. The pages from the global
// area on (the program buffers, the selection) are the instance's own from the start, so the
// render thread's writes there never copy a page. Where no memory file can be made, the
// image is the instance's own allocation.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <zlib.h>

#include "synth/SynthBankChunk.h"

namespace velmar::sorvik::plugin::krevis {

// What the owner does once a bank chunk is in: cut sound, reset and refresh the engine.
class KrevisAllDataListener {
public:
    virtual ~KrevisAllDataListener() = default;
    // A different stored program became current (bank 0..3, program 0..127).
    virtual void ProgramSelectedByLoad(int /*bank*/, int /*program*/) {}
    // The image was replaced; every parameter is to be sent to the engine again.
    virtual void AllDataLoaded() {}
};

class KrevisAllData {
public:
    // A stored image layout, current or legacy.
    struct Layout {
        size_t imageSize;
        size_t editRecord;
        size_t globalArea;
        size_t workBufferSize;
        const char* name;
    };
    static const Layout kCurrent; // tagSR4AllParam
    static const Layout k0603;    // tagSR4AllParam_0603
    static const Layout k0605;    // tagSR4AllParam_0605

    static constexpr uint32_t kKindBank = 0x66786220;    // "fxb "
    static constexpr uint32_t kKindProgram = 0x66787020; // "fxp "
    static constexpr uint32_t kProductCode = 0x51524E20; // "QRN "
    static constexpr int32_t kDataVersion = 1792;
    static constexpr size_t kHeaderSize = 32;
    static constexpr size_t kVersionField = 24;

    static constexpr size_t kProgramSize = 1956;
    static constexpr size_t kProgName = 32;
    static constexpr size_t kProgNameChars = 17;
    static constexpr size_t kProgScratch = 224;
    static constexpr size_t kProgScratchSize = 128;
    static constexpr size_t kProgFxSlots = 352; // three slot blocks of 296 bytes
    static constexpr size_t kFxSlotSize = 296;
    static constexpr size_t kFxSlotValues = 40;
    static constexpr size_t kProgTimbre1 = 1240;
    static constexpr size_t kProgTimbre2 = 1568;
    static constexpr size_t kProgMisc = 1896;

    static constexpr size_t kImageSize = 2014700;
    static constexpr int kBlocks = 8;
    static constexpr int kSelectableBanks = 4;
    static constexpr int kProgramsPerBank = 128;
    static constexpr size_t kBlockStride = 250432;
    static constexpr size_t kGlobalArea = 2003488;
    static constexpr size_t kGlobalAreaSize = 5248;
    static constexpr size_t kGlobalValues = 3264; // inside the global area
    static constexpr size_t kMicroTunes = 3356;
    static constexpr size_t kSwitches = 3548;
    static constexpr size_t kCategoryNames = 3660;
    static constexpr size_t kCategoryNameSize = 32;
    static constexpr size_t kEditBuffer = 2008736;
    static constexpr size_t kCompareBackup = 2010692;
    static constexpr size_t kCompareBuffer = 2012648;
    static constexpr size_t kSelection = 2014604;
    static constexpr size_t kCurrentBank = kSelection;
    static constexpr size_t kCurrentProgram = kSelection + 4;
    static constexpr size_t kLastBank = kSelection + 8;
    static constexpr size_t kLastProgram = kSelection + 12;
    static constexpr size_t kClearedState = kSelection + 16; // four state bytes cleared on save and load
    static constexpr size_t kKeptState = 2014636;             // two state bytes a load keeps
    static constexpr size_t kVersionCopy = 2014668;
    static constexpr size_t kTailSize = 64;

    static constexpr size_t BlockOffset(int block) noexcept { return kHeaderSize + kBlockStride * size_t(block); }
    static constexpr size_t ProgramOffset(int bank, int program) noexcept {
        return BlockOffset(bank) + kHeaderSize + kProgramSize * size_t(program);
    }

    // Little-endian fields, as every stored format of the runtime reads them.
    static int32_t ReadI32(const uint8_t* at) noexcept { return synth::SynthBankChunk::ReadI32(at); }
    static void WriteI32(uint8_t* at, int32_t value) noexcept { synth::SynthBankChunk::WriteI32(at, value); }
    static float ReadF32(const uint8_t* at) noexcept { return synth::SynthBankChunk::ReadF32(at); }
    static void WriteF32(uint8_t* at, float value) noexcept { synth::SynthBankChunk::WriteF32(at, value); }

    KrevisAllData();
    ~KrevisAllData();
    KrevisAllData(const KrevisAllData&) = delete;
    KrevisAllData& operator=(const KrevisAllData&) = delete;

    void SetListener(KrevisAllDataListener* listener) noexcept { listener_ = listener; }

    uint8_t* Image() noexcept { return image_; }
    const uint8_t* Image() const noexcept { return image_; }
    uint8_t* EditBuffer() noexcept { return image_ + kEditBuffer; }
    uint8_t* Program(int bank, int program) noexcept { return image_ + ProgramOffset(bank, program); }
    // Whether the image is a private view of the process's default image.
    bool SharesDefaultImage() const noexcept { return mapped_; }
    float GlobalValue(int index) const noexcept;
    int CurrentBank() const noexcept { return currentBank_; }
    int CurrentProgram() const noexcept { return currentProgram_; }
    // The owner's selection, which a loaded image is compared with.
    void SetSelection(int bank, int program) noexcept {
        currentBank_ = bank;
        currentProgram_ = program;
    }

    // Defaults: every program of the eight blocks, the globals, the three program buffers,
    // the selection state zeroed.
    void InitializeAllParams();
    static void InitializeProgParams(uint8_t* record);
    void InitializeGlobalParams();

    // The chunk for the host: a program chunk (the edit buffer, 1,956 bytes, never deflated)
    // or the bank chunk (deflated, or the plain image when deflating is not possible). The
    // memory stays valid until the next call.
    size_t GetChunk(const uint8_t** data, bool isPreset);
    // Reads a bank chunk; false when refused (the image is then unchanged).
    bool SetChunkAllData(const uint8_t* data, size_t length);

    // Steps of the exchange, public for the tests and the fuzz target.
    void SetHeaderFxb() noexcept;
    bool CompressAllData(const uint8_t* image, size_t length);
    const uint8_t* CompressedData() const noexcept { return chunk_.data(); }
    size_t CompressedSize() const noexcept { return chunkSize_; }
    // Inflates a chunk of `layout` into the work buffer; the inflated image's length, or 0.
    size_t DecompressAllData(const Layout& layout, const uint8_t* data, size_t length);
    void SetAllData(const uint8_t* image);
    void SetAllDataLegacy(const Layout& layout, const uint8_t* image, size_t length);
    // For tests: a work buffer that cannot be allocated.
    void SetAllocationFails(bool fails) noexcept { allocationFails_ = fails; }

private:
    // Every program, the globals, the three program buffers and the selection at their
    // defaults, into image (kImageSize bytes).
    static void InitializeImage_(uint8_t* image);
    static void InitializeGlobalParams(uint8_t* image);
    // Maps a private view of the default image (no image yet); false when there is no
    // default image or no mapping.
    bool MapDefaultImage_() noexcept;
    // Makes the pages from the global area on the instance's own.
    void OwnTail_() noexcept;
    void ReleaseImage_() noexcept;
    // Copies bytes to image offset `at`, page by page, skipping the pages where `held` (what
    // the image holds there) has them already.
    void Put_(size_t at, const uint8_t* bytes, size_t length, const uint8_t* held) noexcept;
    // Zeroes bytes at `at` unless they are zero.
    void Clear_(size_t at, size_t length) noexcept;
    bool MakeWorkBuffer_(size_t size) noexcept;
    // kind, count, 1, flags 0, the product code, 1; offset 24 kept, offset 28 zero.
    static void WriteHeader_(uint8_t* at, uint32_t kind, int32_t count) noexcept;
    void Loaded_();

    uint8_t* image_ = nullptr;
    bool mapped_ = false;             // image_ maps the default image
    std::vector<uint8_t> ownImage_; // the image where no mapping could be made
    z_stream stream_{};
    std::unique_ptr<uint8_t[]> work_;
    size_t workSize_ = 0;
    std::vector<uint8_t> chunk_;
    size_t chunkSize_ = 0;
    int currentBank_ = 0;
    int currentProgram_ = 0;
    bool allocationFails_ = false;
    KrevisAllDataListener* listener_ = nullptr;
};

} // namespace velmar::sorvik::plugin::krevis
