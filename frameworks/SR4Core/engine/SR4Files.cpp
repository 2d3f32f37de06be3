// The instrument's byte images: host chunks (deflated bank chunk, program chunk), the own
// "sr4*" and CC-map files and the VST fxp/fxb containers, with their headers and checks.
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <string>

#include "engine/SR4Vst.h"

namespace {

// Moves the live instrument image in m_pAll to and from bytes, for the plug-in host and for disk.
// Host chunks and saved files get a 32-byte header of id, size, version and unique id, and
// incoming ones are checked against it before a Set method copies them in and refreshes sound and
// parameters. The bank chunk is deflated behind its clear header through one process-wide buffer,
// under codecMutex. Own files are stamped on a private copy, host chunks in place in the live
// image. The fxp and fxb containers wrap those same chunks in a big-endian header, so their
// loaders end in SetChunk or SetChunkBankProg.
constexpr uint32_t kIdAll = Q7240FourCC("sr4a");
constexpr uint32_t kIdBank = Q7240FourCC("sr4b");
constexpr uint32_t kIdProg = Q7240FourCC("sr4p");
constexpr uint32_t kIdGlobal = Q7240FourCC("sr4g");
constexpr uint32_t kIdCCMap = Q7240FourCC("cmap");
constexpr uint32_t kIdFxb = Q7240FourCC("fxb ");
constexpr uint32_t kIdFxp = Q7240FourCC("fxp ");
constexpr uint32_t kUniqueId = Q7240FourCC("VQSR");
constexpr uint32_t kVersion = 0x01010000;
// Images whose version word, read as signed, lies below this limit pass the fxp and fxb checks
// without a match on the unique id. Images stamped here carry kVersion, which is above it, so they
// take the strict branch.
constexpr int32_t kOldVersionLimit = 0x00050301;

constexpr unsigned long kAllBytes = sizeof(SR4::tagSR4AllParam);
constexpr unsigned long kBankBytes = sizeof(SR4::tagSR4BankParam);
constexpr unsigned long kProgBytes = sizeof(SR4::tagSR4ProgParam);
constexpr unsigned long kGlobalBytes = sizeof(SR4::tagSR4GlobalParam);
// 32 header bytes plus 128 bytes of map. The range starts at global.ccMapHeader and runs on into
// the fields behind it, so that layout must stay contiguous.
constexpr unsigned long kCCMapBytes = 160;
// Output limit for both directions: a deflated or inflated body that does not fit in this many
// bytes makes the call fail.
constexpr unsigned long kCodecBytes = 1484000;
// The chunk size sits in the last four bytes of either container header, at offset 56 for fxp and
// 156 for fxb, which is why the code reads it at headerBytes - 4.
constexpr unsigned long kFxpHeaderBytes = 60;
constexpr unsigned long kFxbHeaderBytes = 160;

// The values index m_asFileName directly, where each slot holds 1024 bytes including the
// terminator.
enum FileNameSlot { kNameChunk = 0, kNameAll = 1, kNameBank = 2, kNameProg = 3, kNameGlobal = 4, kNameCCMap = 5 };

// Copies through memcpy because the image may sit at any alignment. The word is in the machine's
// own byte order, unlike the container headers, which go through readBigEndian.
uint32_t readWord(const void* image, size_t offset) {
    uint32_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(image) + offset, 4);
    return v;
}

void writeWord(void* image, size_t offset, uint32_t v) {
    std::memcpy(static_cast<uint8_t*>(image) + offset, &v, 4);
}

uint32_t readBigEndian(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

void writeBigEndian(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// Lays out the 32-byte header: id at 0, size at 4, version at 8 and 20, unique id at 16. Clearing
// first also resets the flag word at 12, whose lowest bit marks a deflated body. The size field
// leaves out the first 8 bytes, so a 160-byte CC map stores 152.
void stampHeader(void* image, uint32_t id, uint32_t sizeField) {
    std::memset(image, 0, 32);
    writeWord(image, 0, id);
    writeWord(image, 4, sizeField);
    writeWord(image, 8, kVersion);
    writeWord(image, 16, kUniqueId);
    writeWord(image, 20, kVersion);
}

// The version word is not compared here. With checkSize false the sizeField argument is ignored,
// and a null image fails before anything is read.
bool checkHeader(const void* image, uint32_t id, uint32_t sizeField, bool checkSize) {
    return image && readWord(image, 0) == id && (!checkSize || readWord(image, 4) == sizeField) &&
           readWord(image, 16) == kUniqueId;
}

// The process-wide codec buffer and the mutex that serialises every deflate and inflate.
std::mutex& codecMutex() {
    static std::mutex mutex;
    return mutex;
}

// Shared by every instance for the life of the library; freed when the library is unloaded, so
// a host that closes the framework leaves nothing behind.
uint8_t* codecBuffer() {
    // Callers must hold codecMutex while they use the result. The static is built once, so a
    // failed allocation stays null for later calls too, and both codec methods test for it.
    struct Buffer {
        uint8_t* data = static_cast<uint8_t*>(NqtMemAlloc(kCodecBytes));
        ~Buffer() { NqtMemFree(data); }
    };
    static Buffer buffer;
    return buffer.data;
}

// Zeroes the headers inside the image so that stamps left by earlier single-program or bank
// exports do not end up in an all-data image. The outer header is left to stampHeader.
void clearNestedHeadersAll(SR4::tagSR4AllParam& all) {
    for (auto& bank : all.banks) {
        std::memset(&bank.header, 0, 32);
        for (auto& program : bank.programs)
            std::memset(&program.header, 0, 32);
    }
    std::memset(&all.global.header, 0, 32);
    std::memset(&all.global.ccMapHeader, 0, 32);
}

} // namespace

namespace SR4 {

// ---- headers and checks ----

void CSR4Vst::SetHeaderAllData(void* image) {
    auto* all = static_cast<tagSR4AllParam*>(image);
    clearNestedHeadersAll(*all);
    stampHeader(image, kIdAll, uint32_t(kAllBytes - 8));
}

void CSR4Vst::SetHeaderBankData(void* image) {
    auto* bank = static_cast<tagSR4BankParam*>(image);
    for (auto& program : bank->programs)
        std::memset(&program.header, 0, 32);
    stampHeader(image, kIdBank, uint32_t(kBankBytes - 8));
}

void CSR4Vst::SetHeaderProgData(void* image) {
    stampHeader(image, kIdProg, uint32_t(kProgBytes - 8));
}

void CSR4Vst::SetHeaderGlobalData(void* image) {
    // Clears bytes 24 to 63 while stampHeader clears 0 to 31, so the first 64 bytes hold nothing
    // but the stamped fields.
    std::memset(static_cast<uint8_t*>(image) + 24, 0, 40);
    stampHeader(image, kIdGlobal, uint32_t(kGlobalBytes - 8));
}

void CSR4Vst::SetHeaderCCMapData(void* image) {
    stampHeader(image, kIdCCMap, uint32_t(kCCMapBytes - 8));
}

void CSR4Vst::SetHeaderFxb(void* image) {
    clearNestedHeadersAll(*static_cast<tagSR4AllParam*>(image));
    stampHeader(image, kIdFxb, uint32_t(kAllBytes - 8));
}

void CSR4Vst::SetHeaderFxp(void* image) {
    stampHeader(image, kIdFxp, uint32_t(kProgBytes - 8));
}

bool CSR4Vst::CheckAllParam(const void* image) {
    // The size field is not compared for this kind. LoadImageFromFile still demands kAllBytes of
    // data before this check runs.
    return checkHeader(image, kIdAll, 0, false);
}
bool CSR4Vst::CheckBankParam(const void* image) {
    return checkHeader(image, kIdBank, uint32_t(kBankBytes - 8), true);
}
bool CSR4Vst::CheckProgParam(const void* image) {
    return checkHeader(image, kIdProg, uint32_t(kProgBytes - 8), true);
}
bool CSR4Vst::CheckGlobalParam(const void* image) {
    return checkHeader(image, kIdGlobal, uint32_t(kGlobalBytes - 8), true);
}
bool CSR4Vst::CheckCCMapParam(const void* image) {
    return checkHeader(image, kIdCCMap, uint32_t(kCCMapBytes - 8), true);
}
// Tests neither id nor size. SetChunkAllData therefore checks both itself before it relies on this
// result.
bool CSR4Vst::CheckFxbParam(const void* image) {
    return image && (int32_t(readWord(image, 8)) < kOldVersionLimit || readWord(image, 16) == kUniqueId);
}
// An old version word is enough on its own, whatever the id. Callers that must refuse other image
// kinds have to compare the id as well, as SetChunk does.
bool CSR4Vst::CheckFxpParam(const void* image) {
    return image && (int32_t(readWord(image, 8)) < kOldVersionLimit ||
                     checkHeader(image, kIdFxp, uint32_t(kProgBytes - 8), true));
}

// ---- host chunks ----

int32_t CSR4Vst::getChunk(void** data, bool isPreset) {
    CNqtLock lock(m_pMutex);
    return GetChunk(data, isPreset);
}

int32_t CSR4Vst::setChunk(void* data, int32_t size, bool isPreset) {
    CNqtLock lock(m_pMutex);
    return SetChunk(data, size, isPreset);
}

// Runs before the edit buffer, a stored program or the whole image is handed out, so those getters
// follow both synchronisers. GetBankData, GetGlobalData and GetCCMapData do not call it.
void CSR4Vst::PullEditState() {
    SynchronizeChordMemoryFromTG();
    SynchronizeEffects();
}

int CSR4Vst::GetChunk(void** data, bool isPreset) {
    if (!data)
        return 0;
    if (!isPreset)
        return GetChunkAllData(data);
    PullEditState();
    // The header is stamped in the live edit buffer, and the caller gets a pointer to that buffer
    // rather than a copy.
    SetHeaderFxp(&m_pAll->editBuffer);
    *data = &m_pAll->editBuffer;
    return int(kProgBytes);
}

// Deflates everything after the 32-byte header into the shared buffer, then assembles header and
// body in m_pCompressed. The header stays readable so that the receiver can test id and flag
// before inflating.
bool CSR4Vst::CompressAllData(const uint8_t* image, int size) {
    if (!image || size < 32)
        return false;
    std::lock_guard<std::mutex> lock(codecMutex());
    uint8_t* buffer = codecBuffer();
    z_stream stream{};
    if (!buffer || deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*>(image + 32);
    stream.avail_in = uInt(size - 32);
    stream.next_out = buffer;
    stream.avail_out = uInt(kCodecBytes);
    // One Z_FINISH call must consume the whole input. Any result other than Z_STREAM_END means the
    // output did not fit or the stream failed, and no partial chunk is kept.
    const bool ended = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    const unsigned long c = stream.total_out;
    // deflateEnd runs before the result is tested, so zlib's state is released on the failure path
    // too.
    const bool clean = deflateEnd(&stream) == Z_OK;
    if (!ended || !clean)
        return false;
    const unsigned long total = c + 32;
    // The buffer grows only when needed, with 16384 bytes to spare beyond the total (c + 16416
    // against c + 32), so small changes in compressed size do not reallocate. Growing invalidates
    // a pointer returned by an earlier call.
    if (m_iCompressedCapacity < total) {
        NqtMemFree(m_pCompressed);
        m_pCompressed = static_cast<uint8_t*>(NqtMemAlloc(c + 16416));
        m_iCompressedCapacity = m_pCompressed ? c + 16416 : 0;
        m_iCompressedSize = 0;
    }
    if (!m_pCompressed)
        return false;
    std::memcpy(m_pCompressed, image, 32);
    std::memcpy(m_pCompressed + 32, buffer, c);
    // Size and flag are patched in the copy, not in the source image, which stays marked as
    // uncompressed. A body of 1000 bytes gives a total of 1032 and a size field of 1024.
    writeWord(m_pCompressed, 4, uint32_t(total - 8));
    writeWord(m_pCompressed, 12, readWord(m_pCompressed, 12) | 1u);
    m_iCompressedSize = total;
    return true;
}

// Reverses CompressAllData into a buffer supplied by the caller, which must have room for
// kAllBytes. On failure out is left untouched, because the data is inflated into the shared buffer
// first.
bool CSR4Vst::DecompressAllData(const uint8_t* data, int size, tagSR4AllParam* out) {
    if (!data || !out || size < 32)
        return false;
    std::lock_guard<std::mutex> lock(codecMutex());
    uint8_t* buffer = codecBuffer();
    z_stream stream{};
    if (!buffer || inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*>(data + 32);
    stream.avail_in = uInt(size - 32);
    stream.next_out = buffer;
    stream.avail_out = uInt(kCodecBytes);
    const int result = inflate(&stream, Z_FINISH);
    const unsigned long n = stream.total_out;
    inflateEnd(&stream);
    // The stream must be complete and must fit behind the header. A shorter body is accepted here
    // and padded with zeros.
    if (result != Z_STREAM_END || n + 32 > kAllBytes)
        return false;
    auto* bytes = reinterpret_cast<uint8_t*>(out);
    std::memset(bytes, 0, kAllBytes);
    std::memcpy(bytes, data, 32);
    std::memcpy(bytes + 32, buffer, n);
    // The size field is rebuilt from the inflated length, n + 32 - 8. A full body has n =
    // kAllBytes - 32 and yields kAllBytes - 8, the value SetChunkAllData requires, so a shorter
    // body is refused there.
    writeWord(bytes, 4, uint32_t(n + 24));
    writeWord(bytes, 12, readWord(bytes, 12) & ~1u);
    return true;
}

int CSR4Vst::GetChunkAllData(void** data) {
    void* image = nullptr;
    GetAllData(&image);
    // GetAllData returned m_pAll itself, so this stamps the same image that is compressed next.
    SetHeaderFxb(image);
    const bool compressed = CompressAllData(reinterpret_cast<const uint8_t*>(m_pAll.get()), int(kAllBytes));
    // If compression fails, the host gets the plain image instead. Its flag word is zero from the
    // stamp, so SetChunkAllData will not try to inflate it.
    if (compressed) {
        *data = m_pCompressed;
        return int(m_iCompressedSize);
    }
    *data = m_pAll.get();
    return int(kAllBytes);
}

int CSR4Vst::SetChunk(const void* data, int size, bool isPreset) {
    if (!data || size < 32)
        return 0;
    if (!isPreset)
        return SetChunkAllData(data, size);
    // Only a whole program image goes into the edit buffer; a bank image is refused here.
    const uint32_t id = readWord(data, 0);
    // CheckFxpParam insists on the fxp id unless the version is old, so an "sr4p" image gets
    // through here only with a version word below kOldVersionLimit.
    if ((id != kIdFxp && id != kIdProg) || (unsigned long)size < kProgBytes || !CheckFxpParam(data))
        return 0;
    return SetProgData(data, size) ? 1 : 0;
}

// Accepts a plain or deflated image and works on a temporary until all checks pass. A chunk
// refused by them leaves the current sounds as they were.
int CSR4Vst::SetChunkAllData(const void* data, int size) {
    if (!data || size < 32)
        return 0;
    // Kind check before anything is replaced: only an all-data image, whole, takes the bank path.
    const uint32_t id = readWord(data, 0);
    // CheckFxbParam does not look at the id, so this test is what keeps a single program from
    // being taken as a full image.
    if (id != kIdFxb && id != kIdAll)
        return 0;
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint8_t* inflated = nullptr;
    const void* image = data;
    unsigned long length = (unsigned long)size;
    if (readWord(data, 12) & 1u) {
        inflated = static_cast<uint8_t*>(NqtMemAlloc(kAllBytes));
        if (!inflated || !DecompressAllData(bytes, size, reinterpret_cast<tagSR4AllParam*>(inflated))) {
            NqtMemFree(inflated);
            return 0;
        }
        image = inflated;
        // DecompressAllData fills the whole buffer, zero-padded, so its length is kAllBytes.
        // Whether the body was complete shows in the rebuilt size field tested below.
        length = kAllBytes;
    }
    const bool whole = readWord(image, 4) == uint32_t(kAllBytes - 8) && length >= kAllBytes;
    const bool accepted = whole && CheckFxbParam(image) && SetAllData(image, int(length));
    NqtMemFree(inflated);
    return accepted ? 1 : 0;
}

// With stamp false the header in the edit buffer is left as it is. GetProgData uses that form to
// obtain the raw image.
int CSR4Vst::GetChunkProgData(void** data, bool stamp) {
    if (!data)
        return 0;
    PullEditState();
    if (stamp)
        SetHeaderFxp(&m_pAll->editBuffer);
    *data = &m_pAll->editBuffer;
    return int(kProgBytes);
}

// With check false, header and minimum size are not tested, and SetProgData then refuses only null
// data or a size of zero or less.
int CSR4Vst::SetChunkProgData(const void* data, int size, bool check) {
    if (!data || (check && (size < 32 || !CheckFxpParam(data))))
        return 0;
    return SetProgData(data, size) ? 1 : 0;
}

// Serves a stored program without going through the edit buffer. The header is stamped in the bank
// slot itself, and the pointer refers to that slot.
int CSR4Vst::GetChunkBankProg(void** data, int bank, int program) {
    if (!data || bank < 0 || bank > 7 || program < 0 || program > 127)
        return 0;
    PullEditState();
    tagSR4ProgParam& stored = m_pAll->banks[bank].programs[program];
    SetHeaderFxp(&stored);
    *data = &stored;
    return int(kProgBytes);
}

int CSR4Vst::SetChunkBankProg(const void* data, int size, int bank, int program) {
    if (!data || size < 32 || !CheckFxpParam(data))
        return 0;
    return SetProgData(data, size, bank, program) ? 1 : 0;
}

// Parses a container held in memory. The magic at offset 8 must be the opaque-chunk kind for the
// requested type, so an fxb passed as a preset is refused.
bool CSR4Vst::LoadChunkFromMemory(const void* data, unsigned long length, bool isPreset, bool checkOnly) {
    const unsigned long headerBytes = isPreset ? kFxpHeaderBytes : kFxbHeaderBytes;
    if (!data || length < headerBytes)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (readBigEndian(bytes) != Q7240FourCC("CcnK") ||
        readBigEndian(bytes + 8) != (isPreset ? Q7240FourCC("FPCh") : Q7240FourCC("FBCh")) ||
        readBigEndian(bytes + 16) != kUniqueId)
        return false;
    // In this mode the answer rests on the header's magics and unique id alone; neither the chunk
    // size nor the chunk is examined.
    if (checkOnly)
        return true;
    const unsigned long chunkSize = readBigEndian(bytes + headerBytes - 4);
    // length is at least headerBytes here, so the subtraction cannot wrap. The upper bound
    // protects the cast to int below, and bytes after the chunk are allowed.
    if (chunkSize > length - headerBytes || chunkSize > 0x7FFFFFFF)
        return false;
    return SetChunk(bytes + headerBytes, int(chunkSize), isPreset) != 0;
}

// ---- raw images ----

int CSR4Vst::GetAllData(void** data) {
    if (!data)
        return 0;
    PullEditState();
    // These entries are cleared both on the way out and in ApplyLoadedAllData, so they do not
    // travel with an image.
    for (int i : {3, 5, 6, 7})
        m_pAll->general[i] = 0;
    *data = m_pAll.get();
    return int(kAllBytes);
}

int CSR4Vst::GetBankData(void** data) {
    if (!data)
        return 0;
    *data = &m_pAll->banks[CSR4Params::NormalizeBank(m_pAll->status.bank)];
    return int(kBankBytes);
}

int CSR4Vst::GetProgData(void** data) {
    return GetChunkProgData(data, false);
}

int CSR4Vst::GetProgData(void** data, int bank, int program) {
    if (!data || bank < 0 || bank > 7 || program < 0 || program > 127)
        return 0;
    PullEditState();
    *data = &m_pAll->banks[bank].programs[program];
    return int(kProgBytes);
}

int CSR4Vst::GetGlobalData(void** data) {
    if (!data)
        return 0;
    *data = &m_pAll->global;
    return int(kGlobalBytes);
}

int CSR4Vst::GetCCMapData(void** data) {
    if (!data)
        return 0;
    *data = &m_pAll->global.ccMapHeader;
    return int(kCCMapBytes);
}

namespace {

// Copies at most `size` bytes of the source into a fixed-size target, zero-padding the rest.
void copyPadded(void* target, unsigned long bytes, const void* source, int size) {
    const unsigned long n = size > 0 ? std::min<unsigned long>(bytes, (unsigned long)size) : 0;
    // memmove allows the source to overlap the target, which happens when a caller passes back a
    // pointer obtained from a getter. With a 160-byte target and size 100, 100 bytes are copied
    // and 60 are zeroed.
    std::memmove(target, source, n);
    std::memset(static_cast<uint8_t*>(target) + n, 0, bytes - n);
}

} // namespace

bool CSR4Vst::SetAllData(const void* data, int size) {
    if (!data || size <= 0)
        return false;
    // These two values belong to the running session, so they are saved across the copy and the
    // loaded ones are dropped. CheckFileExtension reads the second to decide which files it
    // accepts.
    const int8_t mode = m_pAll->general[0];
    const int8_t browser = m_pAll->general[1];
    copyPadded(m_pAll.get(), kAllBytes, data, size);
    m_pAll->general[0] = mode;
    m_pAll->general[1] = browser;
    return ApplyLoadedAllData();
}

// Brings the rest of the instrument in line with an image already copied into m_pAll. The
// selection is normalised first because SetProgram and the fallback both use it.
bool CSR4Vst::ApplyLoadedAllData() {
    tagSR4AllParam& all = *m_pAll;
    for (int i : {3, 5, 6, 7})
        all.general[i] = 0;
    // A loaded selection outside the banks would index past them; it is brought into range.
    all.status.bank = CSR4Params::NormalizeBank(all.status.bank);
    all.status.program = CSR4Params::NormalizeProgram(all.status.program);
    AllSoundOff();
    // If SetProgram returns false, the program number and the parameters are brought up to date by
    // hand, so the new image takes effect either way.
    if (!SetProgram(all.status.bank, all.status.program, true)) {
        curProgram = all.status.program;
        RefreshAllParameters(false);
    }
    SetProgParamModified(!CompareEditBuffer());
    // A set flag in the image turns the display on; a cleared one leaves it as it was.
    if (all.global.editor[3])
        m_bShowCCAssign = true;
    // Slots 0 and 1 take their switches from host[1] and host[2]. The switch is processed only
    // where the loaded state differs from the current one.
    for (int slot = 0; slot < 2; ++slot) {
        const bool on = all.global.host[1 + slot] != 0;
        if (on != IsFxGlobalOn(slot))
            ProcGlobalFxSwitch(slot, on);
    }
    return true;
}

bool CSR4Vst::SetBankData(const void* data, int size) {
    if (!data || size <= 0)
        return false;
    const int bank = CSR4Params::NormalizeBank(m_pAll->status.bank);
    copyPadded(&m_pAll->banks[bank], kBankBytes, data, size);
    // The mask keeps the index within the bank's 128 programs whatever curProgram holds.
    const tagSR4ProgParam& program = m_pAll->banks[bank].programs[curProgram & 127];
    // All three working copies start from the same loaded program, replacing any edits to the
    // previous one.
    m_pAll->editBuffer = program;
    m_pAll->savedProgram = program;
    m_pAll->compareBuffer = program;
    AllSoundOff();
    RefreshAllParameters(false);
    SetProgParamModified(!CompareEditBuffer());
    return true;
}

// Replaces the edit buffer alone. The stored program, savedProgram and compareBuffer keep their
// contents, and the modified flag is then set from CompareEditBuffer.
bool CSR4Vst::SetProgData(const void* data, int size) {
    if (!data || size <= 0)
        return false;
    copyPadded(&m_pAll->editBuffer, kProgBytes, data, size);
    // The temporary chord memory is kept equal to the loaded program's before the refresh runs.
    std::memcpy(m_aiTempChordMemory.data(), m_pAll->editBuffer.chordMemory, 128);
    AllSoundOff();
    RefreshAllParameters(false);
    SetProgParamModified(!CompareEditBuffer());
    return true;
}

bool CSR4Vst::SetProgData(const void* data, int size, int bank, int program) {
    if (!data || size <= 0 || bank < 0 || bank > 7 || program < 0 || program > 127)
        return false;
    copyPadded(&m_pAll->banks[bank].programs[program], kProgBytes, data, size);
    // The slot now holds a complete padded image, so it is passed on at full size. The program
    // therefore also becomes the edit buffer, even if another bank or program is selected.
    return SetProgData(&m_pAll->banks[bank].programs[program], int(kProgBytes));
}

bool CSR4Vst::SetGlobalData(const void* data, int size) {
    if (!data || size <= 0)
        return false;
    // The CC map lies inside the global block, so loading global data replaces the map too.
    copyPadded(&m_pAll->global, kGlobalBytes, data, size);
    AllSoundOff();
    RefreshAllParameters(false);
    if (m_pAll->global.editor[3])
        m_bShowCCAssign = true;
    return true;
}

bool CSR4Vst::SetCCMapData(const void* data, int size) {
    if (!data || size <= 0)
        return false;
    copyPadded(&m_pAll->global.ccMapHeader, kCCMapBytes, data, size);
    AllSoundOff();
    RefreshAllParameters(false);
    return true;
}

// ---- files ----

template <typename Check, typename Apply>
bool CSR4Vst::LoadImageFromFile(const char* path, unsigned long bytes, int nameSlot, bool checkOnly, Check check,
                                Apply apply) {
    if (!path)
        return false;
    Nqt::File file;
    if (!file.Open(path, 1 | 8))
        return false;
    // A file shorter than the image is refused before anything is allocated.
    if (file.Remaining() < bytes)
        return false;
    void* buffer = NqtMemAlloc(bytes);
    if (!buffer)
        return false;
    bool ok = file.Read(buffer, bytes) == bytes && check(buffer);
    if (ok && !checkOnly)
        ok = apply(buffer);
    NqtMemFree(buffer);
    file.Close();
    // The name is recorded after a successful check-only call as well, since ok then reflects the
    // check alone.
    if (ok && nameSlot >= 0) {
        std::memset(m_asFileName[size_t(nameSlot)], 0, 1024);
        std::strncpy(m_asFileName[size_t(nameSlot)], path, 1023);
    }
    return ok;
}

bool CSR4Vst::LoadAllDataFromFile(const char* path, bool checkOnly) {
    return LoadImageFromFile(path, kAllBytes, kNameAll, checkOnly, CheckAllParam,
                             [this](void* b) { return SetAllData(b, int(kAllBytes)); });
}

bool CSR4Vst::LoadBankDataFromFile(const char* path, bool checkOnly) {
    return LoadImageFromFile(path, kBankBytes, kNameBank, checkOnly, CheckBankParam,
                             [this](void* b) { return SetBankData(b, int(kBankBytes)); });
}

bool CSR4Vst::LoadProgDataFromFile(const char* path, bool checkOnly) {
    return LoadImageFromFile(path, kProgBytes, kNameProg, checkOnly, CheckProgParam,
                             [this](void* b) { return SetProgData(b, int(kProgBytes)); });
}

bool CSR4Vst::LoadProgDataFromFile(const char* path, int bank, int program, bool checkOnly) {
    // The range is tested before the file is opened, so a bad slot fails even when checkOnly is
    // set.
    if (bank < 0 || bank > 7 || program < 0 || program > 127)
        return false;
    return LoadImageFromFile(path, kProgBytes, kNameProg, checkOnly, CheckProgParam, [&](void* b) {
        return SetProgData(b, int(kProgBytes), bank, program);
    });
}

bool CSR4Vst::LoadGlobalDataFromFile(const char* path, bool checkOnly) {
    return LoadImageFromFile(path, kGlobalBytes, kNameGlobal, checkOnly, CheckGlobalParam,
                             [this](void* b) { return SetGlobalData(b, int(kGlobalBytes)); });
}

bool CSR4Vst::LoadCCMapDataFromFile(const char* path, bool checkOnly) {
    return LoadImageFromFile(path, kCCMapBytes, kNameCCMap, checkOnly, CheckCCMapParam,
                             [this](void* b) { return SetCCMapData(b, int(kCCMapBytes)); });
}

bool CSR4Vst::SaveImageToFile(const char* path, const void* image, unsigned long bytes) {
    if (!path || !image)
        return false;
    // Written beside the target and renamed over it, so a failed save leaves the old file.
    const std::string temp = std::string(path) + ".tmp";
    Nqt::File file;
    if (!file.Open(temp.c_str(), 2 | 8))
        return false;
    const bool written = file.Write(image, bytes) == bytes;
    const bool closed = file.Close();
    // A failed close counts as a failed write. The temporary is removed on each of these failures.
    if (!written || !closed || std::rename(temp.c_str(), path) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

namespace {

// Copying at most 1023 bytes into a cleared slot guarantees the terminator. path must not point
// into the slot, since the slot is wiped before it is read.
void rememberName(char* slot, const char* path) {
    std::memset(slot, 0, 1024);
    std::strncpy(slot, path, 1023);
}

} // namespace

bool CSR4Vst::SaveAllDataToFile(const char* path) {
    void* data = nullptr;
    GetAllData(&data);
    auto* copy = static_cast<uint8_t*>(NqtMemAlloc(kAllBytes));
    if (!copy)
        return false;
    // The copy takes the "sr4a" header and the cleared inner headers, so saving does not restamp
    // the live image.
    std::memcpy(copy, data, kAllBytes);
    SetHeaderAllData(copy);
    const bool ok = SaveImageToFile(path, copy, kAllBytes);
    NqtMemFree(copy);
    if (ok)
        rememberName(m_asFileName[kNameAll], path);
    return ok;
}

bool CSR4Vst::SaveBankDataToFile(const char* path) {
    void* data = nullptr;
    GetBankData(&data);
    auto* copy = static_cast<uint8_t*>(NqtMemAlloc(kBankBytes));
    if (!copy)
        return false;
    std::memcpy(copy, data, kBankBytes);
    SetHeaderBankData(copy);
    const bool ok = SaveImageToFile(path, copy, kBankBytes);
    NqtMemFree(copy);
    if (ok)
        rememberName(m_asFileName[kNameBank], path);
    return ok;
}

bool CSR4Vst::SaveProgDataToFile(const char* path) {
    void* data = nullptr;
    GetProgData(&data);
    tagSR4ProgParam copy;
    std::memcpy(&copy, data, kProgBytes);
    SetHeaderProgData(&copy);
    const bool ok = SaveImageToFile(path, &copy, kProgBytes);
    if (ok)
        rememberName(m_asFileName[kNameProg], path);
    return ok;
}

bool CSR4Vst::SaveGlobalDataToFile(const char* path) {
    auto* copy = static_cast<uint8_t*>(NqtMemAlloc(kGlobalBytes));
    if (!copy)
        return false;
    std::memcpy(copy, &m_pAll->global, kGlobalBytes);
    SetHeaderGlobalData(copy);
    const bool ok = SaveImageToFile(path, copy, kGlobalBytes);
    NqtMemFree(copy);
    if (ok)
        rememberName(m_asFileName[kNameGlobal], path);
    return ok;
}

bool CSR4Vst::SaveCCMapDataToFile(const char* path, bool remember) {
    // The range is a plain byte count rather than a struct, so the copy spans the map header and
    // the 128 bytes after it.
    uint8_t copy[kCCMapBytes];
    std::memcpy(copy, &m_pAll->global.ccMapHeader, kCCMapBytes);
    SetHeaderCCMapData(copy);
    const bool ok = SaveImageToFile(path, copy, kCCMapBytes);
    if (ok && remember)
        rememberName(m_asFileName[kNameCCMap], path);
    return ok;
}

// Reads from the file's current position and leaves it behind the chunk, without closing the file.
// With checkOnly the chunk is still read, so a truncated one is noticed, but its own header is not
// tested.
bool CSR4Vst::LoadChunkFromFile(Nqt::File* file, bool isPreset, bool checkOnly) {
    if (!file || !file->IsOpened())
        return false;
    const unsigned long headerBytes = isPreset ? kFxpHeaderBytes : kFxbHeaderBytes;
    uint8_t header[kFxbHeaderBytes];
    if (file->Read(header, headerBytes) != headerBytes)
        return false;
    if (readBigEndian(header) != Q7240FourCC("CcnK") ||
        readBigEndian(header + 8) != (isPreset ? Q7240FourCC("FPCh") : Q7240FourCC("FBCh")) ||
        readBigEndian(header + 16) != kUniqueId)
        return false;
    const unsigned long chunkSize = readBigEndian(header + headerBytes - 4);
    // Bounded by the file before anything is allocated.
    if (chunkSize == 0 || chunkSize > file->Remaining() || chunkSize > 0x7FFFFFFF)
        return false;
    void* chunk = NqtMemAlloc(chunkSize);
    if (!chunk)
        return false;
    bool ok = file->Read(chunk, chunkSize) == chunkSize;
    if (ok && !checkOnly)
        ok = SetChunk(chunk, int(chunkSize), isPreset) != 0;
    NqtMemFree(chunk);
    return ok;
}

bool CSR4Vst::LoadChunkFromFile(const char* path, bool isPreset) {
    if (!path)
        return false;
    Nqt::File file;
    if (!file.Open(path, 1 | 8))
        return false;
    const bool ok = LoadChunkFromFile(&file, isPreset, false);
    file.Close();
    // Only bank chunks record a file name; a preset takes its name from the program itself, as
    // GetChunkFileName shows.
    if (ok && !isPreset)
        rememberName(m_asFileName[kNameChunk], path);
    return ok;
}

bool CSR4Vst::LoadChunkFromFile(const char* path, int bank, int program) {
    if (!path || bank < 0 || bank > 7 || program < 0 || program > 127)
        return false;
    Nqt::File file;
    if (!file.Open(path, 1 | 8))
        return false;
    uint8_t header[kFxpHeaderBytes];
    if (file.Read(header, kFxpHeaderBytes) != kFxpHeaderBytes || readBigEndian(header) != Q7240FourCC("CcnK") ||
        readBigEndian(header + 8) != Q7240FourCC("FPCh") || readBigEndian(header + 16) != kUniqueId)
        return false;
    const unsigned long chunkSize = readBigEndian(header + 56);
    if (chunkSize < 32 || chunkSize > file.Remaining() || chunkSize > 0x7FFFFFFF)
        return false;
    void* chunk = NqtMemAlloc(chunkSize);
    if (!chunk)
        return false;
    bool ok = file.Read(chunk, chunkSize) == chunkSize;
    if (ok) {
        const uint32_t id = readWord(chunk, 0);
        // CheckFxpParam would accept any id with an old version, and SetChunkBankProg asks for
        // just 32 bytes, so kind and full length are settled here.
        ok = (id == kIdFxp || id == kIdProg) && chunkSize >= kProgBytes &&
             SetChunkBankProg(chunk, int(chunkSize), bank, program) != 0;
    }
    NqtMemFree(chunk);
    return ok;
}

bool CSR4Vst::SaveChunkToFile(Nqt::File* file, bool isPreset) {
    if (!file || !file->IsOpened())
        return false;
    const unsigned long headerBytes = isPreset ? kFxpHeaderBytes : kFxbHeaderBytes;
    // The array is sized for the larger header and serves both kinds; for a preset only its first
    // 60 bytes are written.
    uint8_t header[kFxbHeaderBytes] = {};
    writeBigEndian(header, Q7240FourCC("CcnK"));
    writeBigEndian(header + 8, isPreset ? Q7240FourCC("FPCh") : Q7240FourCC("FBCh"));
    writeBigEndian(header + 12, 1);
    writeBigEndian(header + 16, kUniqueId);
    writeBigEndian(header + 20, 1);
    // This count means host parameters in a preset and programs in a bank.
    writeBigEndian(header + 24, isPreset ? uint32_t(kNumHostParams) : 128u);
    if (isPreset)
        std::memcpy(header + 28, m_pAll->editBuffer.name, strnlen(m_pAll->editBuffer.name, 17));
    void* chunk = nullptr;
    // The chunk is fetched before the header is written, because the size of a deflated bank is
    // known only afterwards.
    const int size = GetChunk(&chunk, isPreset);
    if (size <= 0 || !chunk)
        return false;
    writeBigEndian(header + headerBytes - 4, uint32_t(size));
    return file->Write(header, headerBytes) == headerBytes &&
           file->Write(chunk, (unsigned long)size) == (unsigned long)size;
}

bool CSR4Vst::SaveChunkToFile(const char* path, bool isPreset, bool remember) {
    if (!path)
        return false;
    const std::string temp = std::string(path) + ".tmp";
    Nqt::File file;
    if (!file.Open(temp.c_str(), 2 | 8))
        return false;
    const bool written = SaveChunkToFile(&file, isPreset);
    const bool closed = file.Close();
    if (!written || !closed || std::rename(temp.c_str(), path) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    if (!isPreset && remember)
        rememberName(m_asFileName[kNameChunk], path);
    return true;
}

bool CSR4Vst::SaveChunkToFile(const char* path, int bank, int program) {
    if (!path || bank < 0 || bank > 7 || program < 0 || program > 127)
        return false;
    void* chunk = nullptr;
    // This stamps the stored program as fxp, so the chunk passes the checks when it is loaded
    // again.
    if (GetChunkBankProg(&chunk, bank, program) != int(kProgBytes))
        return false;
    uint8_t image[kFxpHeaderBytes + kProgBytes] = {};
    writeBigEndian(image, Q7240FourCC("CcnK"));
    writeBigEndian(image + 8, Q7240FourCC("FPCh"));
    writeBigEndian(image + 12, 1);
    writeBigEndian(image + 16, kUniqueId);
    writeBigEndian(image + 20, 1);
    writeBigEndian(image + 24, uint32_t(kNumHostParams));
    const char* name = m_pAll->banks[bank].programs[program].name;
    std::memcpy(image + 28, name, strnlen(name, 17));
    writeBigEndian(image + 56, uint32_t(kProgBytes));
    std::memcpy(image + kFxpHeaderBytes, chunk, kProgBytes);
    return SaveImageToFile(path, image, sizeof image);
}

void CSR4Vst::SetChunkFileName(const char* name, bool isPreset) {
    if (!isPreset && name)
        rememberName(m_asFileName[kNameChunk], name);
}

void CSR4Vst::GetChunkFileName(char* text, int size, bool isPreset) const {
    if (!text || size <= 0)
        return;
    std::string name;
    if (isPreset)
        name.assign(m_pAll->editBuffer.name, strnlen(m_pAll->editBuffer.name, 17));
    else
        name.assign(m_asFileName[kNameChunk], strnlen(m_asFileName[kNameChunk], 1024));
    // One byte is reserved for the terminator, so size 1 yields an empty string. A longer name is
    // cut.
    const size_t n = std::min(name.size(), size_t(size - 1));
    std::memcpy(text, name.data(), n);
    text[n] = '\0';
    if (isPreset)
        CQ7240FxVst::CorrectFileName(text);
}

int CSR4Vst::StringCompareNCS(const char* a, const char* b, int n) {
    for (int i = 0; i < n; ++i) {
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF, and char may be signed.
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca - cb;
        // Both characters are equal at this point, so a zero means both strings have ended and
        // nothing past the terminators is read. "FXP" against "fxb" stops at the third letter and
        // returns 14.
        if (ca == 0)
            return 0;
    }
    return 0;
}

// Returns the index in kExtensions, or -1 if there is no match. The order is part of the contract:
// 0 is sr4all, 5 is fxb.
int CSR4Vst::CheckFileExtension(const char* path) const {
    if (!path)
        return -1;
    const char* dot = std::strrchr(path, '.');
    // Without a dot the whole path is compared, so a file named just "fxb" matches.
    const char* extension = dot ? dot + 1 : path;
    static const char* const kExtensions[] = {"sr4all", "sr4bank", "sr4prog", "sr4global", "cmap", "fxb", "fxp"};
    int found = -1;
    for (int i = 0; i < 7; ++i) {
        // Equal length is required first, since the comparison covers only the known extension's
        // characters and "fxbx" would otherwise match "fxb".
        if (std::strlen(extension) == std::strlen(kExtensions[i]) &&
            StringCompareNCS(extension, kExtensions[i], int(std::strlen(kExtensions[i]))) == 0)
            found = i;
    }
    const int browser = m_pAll->general[1];
    // In these two browser modes only the all-data kinds, sr4all and fxb, are let through.
    if ((browser == 0 || browser == 1) && found != 0 && found != 5)
        return -1;
    return found;
}

void CSR4Vst::GetPluginNameForAppDataDir(char* text, int size) {
    if (!text || size <= 0)
        return;
    // 6 is the length of the literal without its terminator. A buffer of 4 receives three letters
    // and the terminator.
    const size_t n = std::min<size_t>(6, size_t(size - 1));
    std::memcpy(text, "Brasko", n);
    text[n] = '\0';
}

} // namespace SR4
