/*
 * Holds one instrument's all-data image and turns it into host chunks and back. On a save,
 * GetChunk stamps version and headers into the image, and CompressAllData deflates it through
 * work_ into chunk_. On a load, SetChunkAllData picks a layout by version, DecompressAllData
 * inflates into work_, and SetAllData or SetAllDataLegacy copies the result into the image and
 * ends in Loaded_, which tells the listener. Both directions use the same stream_ and work_
 * without a lock, so calls on one instance must not overlap.
 */
#include "KrevisAllData.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "KrevisParameters.h"
#include "plugin/ByteReader.h"

namespace velmar::sorvik::plugin::krevis {

// In each layout the edit record follows the global area directly (2003488 + 5248 = 2008736), and
// the work buffer is 256 bytes larger than the image. The image size here must equal kImageSize:
// DecompressAllData limits by the one, SetChunkAllData checks the other.
const KrevisAllData::Layout KrevisAllData::kCurrent{2014700, 2008736, 2003488, 2014956, "current"};
const KrevisAllData::Layout KrevisAllData::k0603{2063996, 2057888, 2052640, 2064252, "0603"};
const KrevisAllData::Layout KrevisAllData::k0605{2220100, 2213536, 2208288, 2220356, "0605"};

namespace {
constexpr size_t kChunkGrowth = 16416 - 32; // the output buffer grows to produced + 16,416

size_t pageSize() noexcept {
    static const size_t size = [] {
        const long page = sysconf(_SC_PAGESIZE);
        return page > 0 ? size_t(page) : size_t(4096);
    }();
    return size;
}

// The image bytes before the page that holds the global area: the blocks of programs,
// which an instance shares with the default image until it writes them.
size_t sharedBytes() noexcept {
    // Rounds down to a page: with 4096-byte pages 2003488 becomes 2002944, so the last 544 bytes
    // of the blocks belong to the tail that OwnTail_ makes private.
    return KrevisAllData::kGlobalArea - KrevisAllData::kGlobalArea % pageSize();
}

// The default image of the process in a sealed memory file, and a read-only view of it;
// made on first use, file -1 when the system gives none.
struct DefaultImage {
    int file = -1;
    const uint8_t* view = nullptr;
};

// The static is built once even when threads arrive together, so initialize matters only on the
// first call. A failure is kept as well and is not tried again.
const DefaultImage& defaultImage(void (*initialize)(uint8_t*)) {
    static const DefaultImage made = [initialize] {
        std::vector<uint8_t> image(KrevisAllData::kImageSize, 0);
        initialize(image.data());
        const int fd = memfd_create("krevis-default-image", MFD_CLOEXEC | MFD_ALLOW_SEALING);
        if (fd < 0)
            return DefaultImage{};
        size_t written = 0;
        while (written < image.size()) {
            const ssize_t n = write(fd, image.data() + written, image.size() - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            written += size_t(n);
        }
        void* view = MAP_FAILED;
        // Sealing has to follow the writing, because F_SEAL_WRITE refuses later writes to the
        // file.
        if (written == image.size() &&
            fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) == 0)
            view = mmap(nullptr, image.size(), PROT_READ, MAP_SHARED, fd, 0);
        if (view == MAP_FAILED) {
            close(fd);
            return DefaultImage{};
        }
        return DefaultImage{fd, static_cast<const uint8_t*>(view)};
    }();
    return made;
}
} // namespace

// Offset 24 is left alone, so a version already stored there survives.
void KrevisAllData::WriteHeader_(uint8_t* at, uint32_t kind, int32_t count) noexcept {
    WriteI32(at + 0, int32_t(kind));
    WriteI32(at + 4, count);
    WriteI32(at + 8, 1);
    WriteI32(at + 12, 0);
    WriteI32(at + 16, int32_t(kProductCode));
    WriteI32(at + 20, 1);
    WriteI32(at + 28, 0);
}

KrevisAllData::KrevisAllData() {
    InitializeAllParams();
}

KrevisAllData::~KrevisAllData() {
    ReleaseImage_();
}

bool KrevisAllData::MapDefaultImage_() noexcept {
    const DefaultImage& source = defaultImage(&KrevisAllData::InitializeImage_);
    if (source.file < 0)
        return false;
    void* view = mmap(nullptr, kImageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE, source.file, 0);
    if (view == MAP_FAILED)
        return false;
    image_ = static_cast<uint8_t*>(view);
    mapped_ = true;
    OwnTail_();
    return true;
}

void KrevisAllData::OwnTail_() noexcept {
    // The instance's own pages for what the render thread writes (the program buffers and
    // the selection) and reads on every block (the global area), made here.
    for (size_t at = sharedBytes(); at < kImageSize; at += pageSize()) {
        // Storing a byte back unchanged is enough to make the system copy the page; volatile keeps
        // the compiler from dropping the store.
        volatile uint8_t* byte = image_ + at;
        *byte = *byte;
    }
}

void KrevisAllData::ReleaseImage_() noexcept {
    if (mapped_)
        munmap(image_, kImageSize);
    mapped_ = false;
    image_ = nullptr;
}

void KrevisAllData::Put_(size_t at, const uint8_t* bytes, size_t length, const uint8_t* held) noexcept {
    const size_t page = pageSize();
    while (length > 0) {
        // Cuts at page boundaries. With 4096-byte pages, the 11756 bytes from 2002944 go as 4096,
        // 4096 and 3564, each compared and copied on its own.
        const size_t n = std::min(length, page - at % page);
        if (std::memcmp(held, bytes, n) != 0)
            std::memcpy(image_ + at, bytes, n);
        at += n;
        bytes += n;
        held += n;
        length -= n;
    }
}

// Looks before writing, since even zeros stored over zeros would make the system copy a shared
// page.
void KrevisAllData::Clear_(size_t at, size_t length) noexcept {
    for (size_t i = 0; i < length; ++i)
        if (image_[at + i] != 0) {
            std::memset(image_ + at, 0, length);
            return;
        }
}

float KrevisAllData::GlobalValue(int index) const noexcept {
    if (index < 0 || index >= kGlobalParamCount)
        return 0.0f;
    return ReadF32(image_ + kGlobalArea + kGlobalValues + 4 * size_t(index));
}

// The record is zeroed first, so bytes without a default, such as the name, end up zero. Both
// timbres get the same defaults.
void KrevisAllData::InitializeProgParams(uint8_t* record) {
    std::memset(record, 0, kProgramSize);
    for (int i = 0; i < kTimbreParamCount; ++i) {
        const float v = RegulatedDefault(sm_amProgParamDesc[i]);
        WriteF32(record + kProgTimbre1 + 4 * size_t(i), v);
        WriteF32(record + kProgTimbre2 + 4 * size_t(i), v);
    }
    for (int i = 0; i < kMiscParamCount; ++i)
        WriteF32(record + kProgMisc + 4 * size_t(i), RegulatedDefault(sm_amProgMiscParamDesc[i]));
}

void KrevisAllData::InitializeGlobalParams() {
    InitializeGlobalParams(image_);
}

void KrevisAllData::InitializeGlobalParams(uint8_t* image) {
    uint8_t* g = image + kGlobalArea;
    for (int i = 0; i < kGlobalParamCount; ++i)
        WriteF32(g + kGlobalValues + 4 * size_t(i), RegulatedDefault(sm_amGlobalParamDesc[i]));
    for (int row = 0; row < 16; ++row)
        std::memcpy(g + kMicroTunes + 12 * size_t(row), m_aiTuningScaleInitMicroTunes[row], 12);
    for (int i = 0; i < 8; ++i) {
        g[kSwitches + size_t(i)] = uint8_t(sm_amGlobalHostParamDesc[i].defaultValue);
        g[kSwitches + 8 + size_t(i)] = uint8_t(sm_amGlobalEditorParamDesc[i].defaultValue);
    }
    // Must come before the names: they are copied without a terminator, and these zeros end them.
    // A name therefore has to stay under 32 characters.
    std::memset(g + kCategoryNames, 0, kGlobalAreaSize - kCategoryNames);
    for (int i = 0; i < 16; ++i)
        std::memcpy(g + kCategoryNames + kCategoryNameSize * size_t(i), sm_amGlobalCategoryNameParamDesc[i],
                    std::strlen(sm_amGlobalCategoryNameParamDesc[i]));
}

// The bank header and the block headers are not written here, so the caller must pass zeroed
// memory. Each block ends in 32 bytes after its last program (32 + 128 * 1956 + 32 = 250432),
// which the offset of program 128 reaches.
void KrevisAllData::InitializeImage_(uint8_t* image) {
    for (int b = 0; b < kBlocks; ++b) {
        for (int p = 0; p < kProgramsPerBank; ++p)
            InitializeProgParams(image + ProgramOffset(b, p));
        std::memset(image + ProgramOffset(b, kProgramsPerBank), 0, kHeaderSize);
    }
    InitializeGlobalParams(image);
    for (size_t at : {kEditBuffer, kCompareBackup, kCompareBuffer})
        InitializeProgParams(image + at);
    std::memset(image + kSelection, 0, kImageSize - kSelection);
}

void KrevisAllData::InitializeAllParams() {
    // The image stays where it is: a mapped one drops the pages it wrote (its view shows
    // the default image's again), an own one is written afresh.
    if (mapped_) {
        // This discards the private copies of the tail too, so OwnTail_ has to make them again.
        madvise(image_, kImageSize, MADV_DONTNEED);
        OwnTail_();
    } else if (image_) {
        std::fill(ownImage_.begin(), ownImage_.end(), uint8_t(0));
        InitializeImage_(image_);
    } else if (!MapDefaultImage_()) {
        ownImage_.assign(kImageSize, 0);
        image_ = ownImage_.data();
        InitializeImage_(image_);
    }
    currentBank_ = 0;
    currentProgram_ = 0;
}

void KrevisAllData::SetHeaderFxb() noexcept {
    WriteHeader_(image_, kKindBank, int32_t(kImageSize - 8));
    auto clearHeader = [this](size_t at) {
        Clear_(at, kVersionField);
        Clear_(at + kVersionField + 4, kHeaderSize - kVersionField - 4);
    };
    for (int b = 0; b < kBlocks; ++b) {
        clearHeader(BlockOffset(b));
        for (int p = 0; p < kProgramsPerBank; ++p)
            clearHeader(ProgramOffset(b, p));
    }
    clearHeader(kGlobalArea);
    clearHeader(kGlobalArea + kHeaderSize);
}

// Frees the old buffer before asking for the new one, so the two are never held together. The new
// bytes are uninitialised.
bool KrevisAllData::MakeWorkBuffer_(size_t size) noexcept {
    work_.reset();
    workSize_ = 0;
    if (allocationFails_)
        return false;
    work_.reset(new (std::nothrow) uint8_t[size]);
    if (!work_)
        return false;
    workSize_ = size;
    return true;
}

// Only the bytes after the header are deflated; the header stays readable so that a load can
// choose a layout before inflating. chunkSize_ is zeroed first, so a failed call leaves no stale
// size.
bool KrevisAllData::CompressAllData(const uint8_t* image, size_t length) {
    chunkSize_ = 0;
    if (image == nullptr || length < kHeaderSize || !MakeWorkBuffer_(kCurrent.workBufferSize))
        return false;
    stream_ = z_stream{};
    if (deflateInit(&stream_, Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    stream_.next_in = const_cast<Bytef*>(image + kHeaderSize);
    stream_.avail_in = uInt(length - kHeaderSize);
    stream_.next_out = work_.get();
    stream_.avail_out = uInt(workSize_);
    // One call must finish the stream. When the output does not fit, the result is not
    // Z_STREAM_END and GetChunk falls back to the plain image. deflateEnd runs before that check,
    // so zlib's memory is freed either way.
    const int result = deflate(&stream_, Z_FINISH);
    const size_t produced = size_t(stream_.total_out);
    const bool closed = deflateEnd(&stream_) == Z_OK;
    if (result != Z_STREAM_END || !closed)
        return false;
    const size_t total = produced + kHeaderSize;
    // For 100000 produced bytes the total is 100032 and the buffer becomes 116416, so later saves
    // of up to 116384 produced bytes need no new memory.
    if (chunk_.size() < total) {
        try {
            chunk_.resize(total + kChunkGrowth);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    std::memcpy(chunk_.data(), image, kHeaderSize);
    WriteI32(chunk_.data() + 4, int32_t(total - 8));
    WriteI32(chunk_.data() + 12, ReadI32(image + 12) | 1);
    std::memcpy(chunk_.data() + kHeaderSize, work_.get(), produced);
    chunkSize_ = total;
    return true;
}

// A program chunk is the live edit buffer, not a copy, so later edits show through the returned
// pointer.
size_t KrevisAllData::GetChunk(const uint8_t** data, bool isPreset) {
    uint8_t* edit = EditBuffer();
    std::memset(edit + kProgScratch, 0, kProgScratchSize);
    if (isPreset) {
        WriteHeader_(edit, kKindProgram, int32_t(kProgramSize - 8));
        *data = edit;
        return kProgramSize;
    }
    // Written before SetHeaderFxb, which keeps offset 24, and before deflating, so the next load
    // finds kDataVersion and takes the current path.
    WriteI32(image_ + kVersionField, kDataVersion);
    WriteI32(image_ + kVersionCopy, kDataVersion);
    std::memset(image_ + kClearedState, 0, 4);
    SetHeaderFxb();
    const bool compressed = CompressAllData(image_, kImageSize);
    work_.reset();
    workSize_ = 0;
    if (compressed) {
        *data = chunk_.data();
        return chunkSize_;
    }
    // No memory to deflate: the plain image, which a load accepts as it is.
    *data = image_;
    return kImageSize;
}

size_t KrevisAllData::DecompressAllData(const Layout& layout, const uint8_t* data, size_t length) {
    if (length < kHeaderSize || !MakeWorkBuffer_(layout.workBufferSize))
        return 0;
    std::memset(work_.get(), 0, workSize_);
    stream_ = z_stream{};
    if (inflateInit(&stream_) != Z_OK)
        return 0;
    stream_.next_in = const_cast<Bytef*>(data + kHeaderSize);
    stream_.avail_in = uInt(length - kHeaderSize);
    // Leaves room for the header copied in below. The space exceeds the image by 256 bytes: a
    // slightly long stream can finish and is refused by the size test, a longer one never reaches
    // Z_STREAM_END.
    stream_.next_out = work_.get() + kHeaderSize;
    stream_.avail_out = uInt(workSize_ - kHeaderSize);
    const int result = inflate(&stream_, Z_FINISH);
    const size_t inflated = size_t(stream_.total_out);
    inflateEnd(&stream_);
    if (result != Z_STREAM_END || kHeaderSize + inflated > layout.imageSize)
        return 0;
    std::memcpy(work_.get(), data, kHeaderSize);
    WriteI32(work_.get() + 4, int32_t(inflated + 24));
    WriteI32(work_.get() + 12, ReadI32(data + 12) & ~1);
    return kHeaderSize + inflated;
}

bool KrevisAllData::SetChunkAllData(const uint8_t* data, size_t length) {
    if (data == nullptr || length < kHeaderSize) {
        std::fprintf(stderr, "Krevis: refused a bank chunk of %zu bytes: shorter than its header\n", length);
        return false;
    }
    velmar::pelk::ByteReader reader(data, length);
    uint32_t flags = 0;
    int32_t version = 0;
    reader.skip(12);
    reader.readU32(flags);
    reader.skip(8);
    reader.readI32(version);
    // The version is judged before the flag: 0 selects k0603, other values below 1792 select
    // k0605, and both are inflated whatever the flag says. These may inflate to less than a full
    // image, while the current layout must match kImageSize exactly.
    if (version < kDataVersion) {
        const Layout& layout = version == 0 ? k0603 : k0605;
        const size_t inflated = DecompressAllData(layout, data, length);
        if (inflated == 0) {
            work_.reset();
            std::fprintf(stderr, "Krevis: refused a bank chunk of layout %s (data version %d): it does not inflate\n",
                         layout.name, version);
            return false;
        }
        SetAllDataLegacy(layout, work_.get(), inflated);
        work_.reset();
        return true;
    }
    if ((flags & 1) == 0) {
        if (length != kImageSize) {
            std::fprintf(stderr, "Krevis: refused a plain bank chunk of %zu bytes (the image has %zu)\n", length,
                         kImageSize);
            return false;
        }
        SetAllData(data);
        return true;
    }
    const size_t inflated = DecompressAllData(kCurrent, data, length);
    if (inflated != kImageSize) {
        work_.reset();
        std::fprintf(stderr, "Krevis: refused a compressed bank chunk: it inflates to %zu of %zu bytes\n", inflated,
                     kImageSize);
        return false;
    }
    SetAllData(work_.get());
    work_.reset();
    return true;
}

// Two state bytes are saved before the copy and put back after Loaded_, so the listener runs while
// the loaded ones still stand there. Passing image_ itself copies nothing but still runs Loaded_.
void KrevisAllData::SetAllData(const uint8_t* image) {
    const uint8_t kept[2] = {image_[kKeptState], image_[kKeptState + 1]};
    if (image != image_ && mapped_) {
        // The blocks go back to the default image's pages, and only the pages that differ
        // from it are written (and so become the instance's own).
        const size_t shared = sharedBytes();
        // Must precede Put_, which skips pages equal to the default: a page changed earlier would
        // otherwise keep its old programs.
        madvise(image_, shared, MADV_DONTNEED);
        Put_(0, image, shared, defaultImage(&KrevisAllData::InitializeImage_).view);
        Put_(shared, image + shared, kImageSize - shared, image_ + shared);
    } else if (image != image_) {
        std::memcpy(image_, image, kImageSize);
    }
    Loaded_();
    image_[kKeptState] = kept[0];
    image_[kKeptState + 1] = kept[1];
}

// The eight blocks and the selection fields are not written, so stored programs stay and Loaded_
// reads the selection already in the image. The copied tail starts at 2014700 - 64 = 2014636,
// right on the two kept bytes, which is why they are saved here too.
void KrevisAllData::SetAllDataLegacy(const Layout& layout, const uint8_t* image, size_t length) {
    const uint8_t kept[2] = {image_[kKeptState], image_[kKeptState + 1]};
    // Full layout size, so the fixed offsets below can be read even when the inflated image is
    // short; missing bytes are zero.
    std::vector<uint8_t> legacy(layout.imageSize, 0);
    std::memcpy(legacy.data(), image, std::min(length, layout.imageSize));
    uint8_t* out = image_;
    std::memcpy(out, legacy.data(), kHeaderSize);
    std::memcpy(out + kGlobalArea, legacy.data() + layout.globalArea, kGlobalAreaSize);
    std::memcpy(out + kImageSize - kTailSize, legacy.data() + layout.imageSize - kTailSize, kTailSize);
    const uint8_t* record = legacy.data() + layout.editRecord;
    uint8_t* edit = out + kEditBuffer;
    std::memcpy(edit, record, kHeaderSize);
    std::memcpy(edit + kProgFxSlots, record + kProgFxSlots, 3 * kFxSlotSize);
    std::memcpy(edit + kProgTimbre1, record + kProgTimbre1, 2 * kTimbreParamCount * 4);
    // Compares addresses: a caller must pass k0605 itself, since a copy with equal numbers would
    // take the other branch.
    if (&layout == &k0605) {
        std::memcpy(edit + kProgMisc, record + kProgMisc, kProgramSize - kProgMisc);
    } else {
        // The oldest layout has no misc values; levels of 0 would silence the program, so
        // it takes the defaults of a new program.
        std::memset(edit + kProgMisc, 0, kProgramSize - kProgMisc);
        for (int i = 0; i < kMiscParamCount; ++i)
            WriteF32(edit + kProgMisc + 4 * size_t(i), RegulatedDefault(sm_amProgMiscParamDesc[i]));
    }
    Loaded_();
    image_[kKeptState] = kept[0];
    image_[kKeptState + 1] = kept[1];
}

void KrevisAllData::Loaded_() {
    uint8_t* image = image_;
    std::memset(image + kClearedState, 0, 4);
    const int32_t bank = ReadI32(image + kCurrentBank);
    const int32_t program = ReadI32(image + kCurrentProgram);
    // A selection that is out of range or already current leaves the compare buffers alone. With
    // 0/5 current and 2/10 in the image, the program at offset 520488 becomes the compare buffer,
    // and ProgramSelectedByLoad is called before AllDataLoaded.
    if (bank >= 0 && bank < kSelectableBanks && program >= 0 && program < kProgramsPerBank &&
        (bank != currentBank_ || program != currentProgram_)) {
        currentBank_ = bank;
        currentProgram_ = program;
        std::memset(image + kCompareBackup, 0, kProgramSize);
        std::memcpy(image + kCompareBuffer, image + ProgramOffset(bank, program), kProgramSize);
        if (listener_ != nullptr)
            listener_->ProgramSelectedByLoad(bank, program);
    }
    if (listener_ != nullptr)
        listener_->AllDataLoaded();
}

} // namespace velmar::sorvik::plugin::krevis
