/*
 * Saves the engine's user state as one image and restores it. Saving fills the host's image in
 * GetAllData, then deflates its body behind a readable header. Restoring goes the other way:
 * SetQ9AllData tests the header, inflates, tests the identity and content, and only then lets
 * SetAllData change the host, with the listeners told last. Record copies run under the tone
 * generator lock, while the SetMode calls and effect updates stand outside those locked scopes.
 * Within SetAllData the order counts: banks and edit buffers first, then the mode, then the
 * records and buffers that depend on it.
 */
#include "Q9AllData.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include <zlib.h>

#include "app/CQ9Host.h"
#include "app/CQ9InitRecords.h"
#include "app/Q9NameText.h"

namespace velmar::q9app {

namespace q9data {

// Zeroing the whole header first leaves the flags and reserved bytes at 0, so a new header
// describes an uncompressed body. The version is written to both of its fields.
void WriteHeader(tagQ9ChunkHeader& h, uint32_t code, uint32_t size, uint32_t version,
                 uint32_t fxId) noexcept {
    std::memset(&h, 0, sizeof h);
    PutBE32(h.code, code);
    PutBE32(h.size, size);
    PutBE32(h.version, version);
    PutBE32(h.fxId, fxId);
    PutBE32(h.version2, version);
}

// Copies bytes 0..9, 15..206 and 465..494, the last range ending with the 495-byte record. Bytes
// 10..14 and 207..464 of the destination keep their values, so a change to the record's layout
// must move these offsets too.
void RestoreGlobal(tagQ9GlobalParam& to, const tagQ9GlobalParam& from) noexcept {
    auto* d = reinterpret_cast<uint8_t*>(&to);
    const auto* s = reinterpret_cast<const uint8_t*>(&from);
    std::memcpy(d, s, 10);
    std::memcpy(d + 15, s + 15, 192);
    std::memcpy(d + 465, s + 465, 30);
}

// Each state record keeps its old single-byte page at a different index: 3 for the combination, 1
// for the multi and 0 for the program mode.
void ReadPages(const tagQ9EditState& s, uint32_t version, uint32_t (&page)[3]) noexcept {
    page[0] = ReadPage(s.combiPage, s.curCombi[3], version);
    page[1] = ReadPage(s.multiPage, s.curMulti[1], version);
    page[2] = ReadPage(s.progModePage, s.curProgMode[0], version);
}

void WritePage(Q9MaskedWord& word, const uint8_t* field) noexcept {
    const uint32_t v = GetLE32(field);
    // A field of 4 is stored as mask 0 and value 4; a field of 0 or 11 clears the mask alone.
    if (v >= 1 && v <= 10)
        PutMasked(word, v);
    else
        PutLE32(word.mask, 0);
}

StoredModes ReadModes(const tagQ9AllData& image, uint32_t version) noexcept {
    StoredModes m{};
    // Version 0x00060100 still reads bytes 0 and 2; 0x00060101 reads the 32-bit fields, of which
    // only the mode is masked. The values are returned without a range test, so the caller has to
    // limit them.
    if (version <= kVersionSingleModeBytes) {
        m.mode = image.oldModeBytes[0];
        m.oldMode = image.oldModeBytes[2];
    } else {
        m.mode = Unmask(image.mode);
        m.oldMode = GetLE32(image.oldMode);
    }
    ReadPages(image.edit, version, m.page);
    return m;
}

namespace {

// A name field: printable characters, then NULs only; false for anything else.
bool NameField(const char (&name)[13], bool& empty) noexcept {
    size_t length = 0;
    // Bounded by the field size, so a name that fills all 13 bytes without a terminator does not
    // run into the next field.
    while (length < sizeof name && name[length] != 0)
        ++length;
    for (size_t i = 0; i < sizeof name; ++i) {
        const auto c = uint8_t(name[i]);
        // Before the first NUL a byte must lie in 0x20..0x7F, and after it each byte must be 0:
        // "AB" followed by eleven NULs passes, but a stray byte behind the first NUL fails. The
        // unsigned cast keeps bytes above 0x7F from comparing as negative.
        if (i < length ? c < 0x20 || c > 0x7F : c != 0)
            return false;
    }
    empty = length == 0;
    return true;
}

} // namespace

bool PlausibleImage(const tagQ9AllData& image, uint32_t version) noexcept {
    // Older images have no masked mode word, so its mask is tested only for versions that read it.
    if (version > kVersionSingleModeBytes && GetLE32(image.mode.mask) != 0)
        return false;
    const tagQ9EditState& edit = image.edit;
    // The OR of the three masks is 0 only when each of them is.
    if (version > kVersionSinglePageBytes &&
        (GetLE32(edit.combiPage.mask) | GetLE32(edit.multiPage.mask) | GetLE32(edit.progModePage.mask)) != 0)
        return false;
    // An all-zero body passes every single name test, as an empty name is allowed; this flag is
    // what turns such a body down.
    bool anyName = false;
    const auto name = [&anyName](const char(&field)[13]) {
        bool empty = true;
        if (!NameField(field, empty))
            return false;
        anyName = anyName || !empty;
        return true;
    };
    for (int b = 0; b < 4; ++b)
        for (int n = 0; n < 50; ++n)
            if (!name(image.combi[b][n].name) || !name(image.prog[b][n].name))
                return false;
    for (const DRUMKIT& kit : image.drumKit)
        if (!name(kit.name))
            return false;
    if (!name(edit.combiEdit.name) || !name(edit.progModeEdit.prog.name))
        return false;
    return anyName;
}

} // namespace q9data

using namespace q9data;

bool Q9AllDataCodec::Compress(const tagQ9AllData& image, size_t size, std::vector<uint8_t>& out) {
    out.clear();
    std::unique_lock<std::mutex> lock(m_Mutex, std::try_to_lock);
    // The lower bound keeps the subtraction of the header size from wrapping, and the upper bound
    // keeps the read inside the image.
    if (!lock.owns_lock() || size < sizeof(tagQ9ChunkHeader) || size > sizeof image)
        return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&image);
    // compressBound gives the largest size the deflated body can take, so the buffer is big enough
    // before compression and is cut to the real length afterwards.
    uLongf length = compressBound(uLong(size - sizeof(tagQ9ChunkHeader)));
    try {
        out.resize(sizeof(tagQ9ChunkHeader) + length);
    } catch (const std::bad_alloc&) {
        out.clear();
        return false;
    }
    if (compress2(out.data() + sizeof(tagQ9ChunkHeader), &length, bytes + sizeof(tagQ9ChunkHeader),
                  uLong(size - sizeof(tagQ9ChunkHeader)), Z_DEFAULT_COMPRESSION) != Z_OK) {
        out.clear();
        return false;
    }
    out.resize(sizeof(tagQ9ChunkHeader) + length);
    std::memcpy(out.data(), bytes, sizeof(tagQ9ChunkHeader));
    auto& header = *reinterpret_cast<tagQ9ChunkHeader*>(out.data());
    // The size field counts everything after the code and size fields: 32 - 8 = 24 header bytes
    // plus the body. A deflated body of 1000 bytes gives a field of 1024 in a blob of 1032.
    PutBE32(header.size, uint32_t(length + 24));
    PutBE32(header.flags, GetBE32(header.flags) | 1);
    return true;
}

bool Q9AllDataCodec::Decompress(const uint8_t* block, size_t size, tagQ9AllData& dest, size_t* trailing) {
    std::unique_lock<std::mutex> lock(m_Mutex, std::try_to_lock);
    if (!lock.owns_lock() || !block || size < sizeof(tagQ9ChunkHeader))
        return false;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    auto* out = reinterpret_cast<uint8_t*>(&dest);
    z.next_in = const_cast<Bytef*>(block + sizeof(tagQ9ChunkHeader));
    // zlib counts its input in a 32-bit field, so a larger size is capped instead of being cut to
    // its low bits.
    z.avail_in = uInt(std::min<size_t>(size - sizeof(tagQ9ChunkHeader), UINT32_MAX));
    // Straight into the image's body: a stream that is longer fills it without ending.
    z.next_out = out + sizeof(tagQ9ChunkHeader);
    z.avail_out = kAllDataBody;
    // Z_FINISH asks for the whole stream in one call, and Z_STREAM_END comes back only when the
    // stream ended and its checksum matched.
    const int result = inflate(&z, Z_FINISH);
    const uLong length = z.total_out;
    // Worked out before the stream is closed. For a block of 1050 bytes whose stream used 1000,
    // 1050 - 32 - 1000 leaves 18 trailing bytes.
    const size_t left = size - sizeof(tagQ9ChunkHeader) - size_t(z.total_in);
    inflateEnd(&z);
    // Both tests are needed: a stream that is too short ends normally but with the wrong length,
    // and one that is too long fills the body without reaching its end.
    if (result != Z_STREAM_END || length != kAllDataBody)
        return false;
    if (trailing)
        *trailing = left;
    // The header is copied only once the body is accepted, so a failed call leaves the
    // destination's header untouched.
    std::memcpy(out, block, sizeof(tagQ9ChunkHeader));
    PutBE32(dest.header.size, uint32_t(length + 24));
    PutBE32(dest.header.flags, GetBE32(dest.header.flags) & ~1u);
    return true;
}

namespace {

std::mutex& SharedRestoreMutex() {
    static std::mutex mutex;
    return mutex;
}

// Created empty on first use and filled by the first restore that needs it. Touch it only while
// holding SharedRestoreMutex, since hosts on other threads use the same image.
std::unique_ptr<tagQ9AllData>& SharedRestoreImage() {
    static std::unique_ptr<tagQ9AllData> image;
    return image;
}

} // namespace

// A null `out` only asks for the size. Otherwise the pointer handed back belongs to the host and
// the next call overwrites its contents, so a caller that needs the data longer must copy it. A
// result of 0 means the image could not be allocated.
int CQ9Host::GetAllData(void** out, bool legacyExport) {
    if (!out)
        return int(kAllDataSize);
    *out = nullptr;
    if (!m_pAllData)
        m_pAllData.reset(new (std::nothrow) tagQ9AllData());
    if (!m_pAllData)
        return 0;
    tagQ9AllData& d = *m_pAllData;
    const int32_t fxId = GetOwner() ? GetOwner()->GetFxId() : 0;
    WriteHeader(d.header, kCodeAllData, kAllDataSizeField, uint32_t(GetVersion()), uint32_t(fxId));
    const COMBI* const combis = m_UserCombi.Read();
    const PROG* const progs = m_UserProg.Read();
    const DRUMKIT* const kits = m_UserDrumKit.Read();
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    for (int b = 0; b < 4; ++b)
        for (int n = 0; n < 50; ++n) {
            COMBI& c = d.combi[b][n];
            PROG& p = d.prog[b][n];
            // Banks lie end to end with 50 records each, so bank 2, item 7 is record 107. A bank
            // that gives no records is saved as initial ones.
            c = combis ? combis[50 * b + n] : CQ9InitRecords::sm_mInitCombiParam;
            p = progs ? progs[50 * b + n] : CQ9InitRecords::sm_mInitTgProgParam;
            // The export changes are made to the copies in the image, so the live banks keep their
            // own values.
            if (legacyExport) {
                for (auto& t : c.timbre)
                    if (t.programBank == 39)
                        t.programBank = 0;
                fix_vrc_combi(&c);
                fix_vrc_prog(&p);
            }
        }
    for (int k = 0; k < 40; ++k)
        d.drumKit[k] = kits ? kits[k] : CQ9InitRecords::sm_mInitTgDrumkitParam;
    // Must come before the export changes below, which work on the edit buffers as copied here.
    GetEditState_(d.edit);
    if (legacyExport) {
        for (auto& t : d.edit.combiEdit.timbre)
            if (t.programBank == 39)
                t.programBank = 0;
        for (auto& t : d.edit.multiEdit.timbre)
            if (t.programBank == 39)
                t.programBank = 0;
        fix_vrc_combi(&d.edit.combiEdit);
        fix_vrc_multi(&d.edit.multiEdit);
        if (d.edit.progModeEdit.timbre.programBank == 39)
            d.edit.progModeEdit.timbre.programBank = 0;
        fix_vrc_prog(&d.edit.progModeEdit.prog);
    }
    d.global = *m_pGlobal;
    d.oldModeBytes[0] = 0x00, d.oldModeBytes[1] = 0x63, d.oldModeBytes[2] = 0x00;
    const PMode mode = GetMode(), old = GetOldMode();
    // A mode outside 0..3 is saved as 0, and the previous mode is limited in the same way on the
    // next line.
    PutMasked(d.mode, uint32_t(mode >= 0 && mode <= 3 ? mode : 0));
    PutLE32(d.oldMode, uint32_t(old >= 0 && old <= 3 ? old : 0));
    std::memset(d.reserved, 0, sizeof d.reserved);
    *out = &d;
    return int(kAllDataSize);
}

// Takes the image as already accepted and does no identity or content test itself; SetQ9AllData
// does those first. The unnamed size argument is not used.
bool CQ9Host::SetAllData(const tagQ9AllData* image, int, bool restoreGlobal) {
    if (!image)
        return false;
    const tagQ9AllData& d = *image;
    // Banks whose records the image changes take their copies first; without the memory for
    // them nothing is applied.
    const auto writable = [](auto& bank, const auto& records) {
        return bank.Read() && (std::memcmp(bank.Read(), records, sizeof records) == 0 || bank.Write());
    };
    if (!writable(m_UserCombi, d.combi) || !writable(m_UserProg, d.prog) ||
        !writable(m_UserDrumKit, d.drumKit))
        return false;
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        // The parts are silenced before the records they may be playing from are replaced, all
        // within one hold of the lock.
        for (int p = 0; p < kParts; ++p)
            m_TG.TimbreSoundOff(p);
        // Banks the image leaves as they are (the initial records) stay shared.
        static_assert(sizeof d.combi == sizeof(COMBI) * kUserBanks * kBankItems &&
                      sizeof d.prog == sizeof(PROG) * kUserBanks * kBankItems &&
                      sizeof d.drumKit == sizeof(DRUMKIT) * 2 * kBankKits);
        m_UserCombi.Put(0, d.combi, kUserBanks * kBankItems);
        m_UserProg.Put(0, d.prog, kUserBanks * kBankItems);
        m_UserDrumKit.Put(0, d.drumKit, 2 * kBankKits);
        SetEditBuffers_(d.edit);
        if (restoreGlobal)
            RestoreGlobal(*m_pGlobal, d.global);
    }
    const StoredModes stored = ReadModes(d, GetBE32(d.header.version));
    // Modes 0..3 are accepted, but the previous mode only up to 2, because it is the one entered
    // before mode 3. A stored mode 3 with previous mode 1 runs SetMode(1) and then SetMode(3); a
    // stored mode 9 becomes 0.
    const PMode mode = stored.mode <= 3 ? PMode(stored.mode) : 0;
    const PMode old = stored.oldMode <= 2 ? PMode(stored.oldMode) : 0;
    if (mode != GetMode() && (m_Preview.combi || m_Preview.prog || m_Preview.drumKit ||
                              m_Preview.multiSound || m_Preview.drumSound))
        HideBrowserLayer();
    // Global mode keeps the routines of the mode before it, which is entered first.
    if (mode == 3)
        SetMode(old, true);
    SetMode(mode, true);
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        // Set after the SetMode calls, so the value from the image is the one that stands whatever
        // those calls did to it.
        m_iOldMode = old;
        SetEditRecords_(d.edit, GetBE32(d.header.version));
        const PMode dsp = GetDspMode();
        LoadTgBufferForMode_(dsp);
        const float tempo = GetTempo();
        // DSP mode 2 plays a single part and the others eight, which the later loops follow too.
        for (int p = 0; p < (dsp == 2 ? 1 : 8); ++p) {
            UpdatePitchMgDuration(p, tempo, 0);
            UpdateCutoffMgDuration(p, tempo, 0);
            UpdateVdaMgDuration(p, tempo, 0);
        }
        // The index comes from the record that the DSP mode uses. The & 7 keeps the track inside
        // the eight timbres: a stored 9 selects timbre 1.
        m_iProgramIndex = dsp == 0 ? m_CurCombi.number
                                   : (dsp == 1 ? m_MultiEdit.timbre[m_CurMulti.curTrack & 7].programNumber
                                               : m_ProgModeEdit.timbre.programNumber);
    }
    // Called after the locked scope above has ended, so the owner does not run under the lock
    // taken there.
    if (GetOwner())
        GetOwner()->PostSetProgramIndex(m_iProgramIndex);
    SetGlobalParameter(13, m_pGlobal->outputGain, 0, nullptr);
    const PMode dsp = GetDspMode();
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        for (int p = 0; p < (dsp == 2 ? 1 : 8); ++p) {
            ResetProgParamMargin(p);
            ResetMainParamMargin(p);
        }
    }
    for (int p = 0; p < (dsp == 2 ? 1 : 8); ++p)
        SetIFxAllParameterToRVL(p);
    if (dsp != 2)
        SetMFxAllParameterToRVL();
    SetPageNoneAuthorized(GetPage(), false);
    return true;
}

bool CQ9Host::GetQ9AllData(std::vector<uint8_t>& blob) {
    blob.clear();
    void* image = nullptr;
    // The returned size doubles as the success sign, as GetAllData gives 0 when it has no image.
    if (GetAllData(&image, false) != int(kAllDataSize) || !image)
        return false;
    return m_Codec.Compress(*static_cast<const tagQ9AllData*>(image), kAllDataSize, blob);
}

// A blob from outside is inflated into an image of its own, every byte of which it then
// fills, and applied only when it is whole and ours; a refused blob changes nothing and
// sends no notice.
bool CQ9Host::SetQ9AllData(const std::vector<uint8_t>& blob) {
    // Needed before the header is read in place, and it keeps the later size() - 8 from wrapping.
    if (blob.size() < sizeof(tagQ9ChunkHeader))
        return false; // "Failed to decompress data."
    // Data of a later version than this one is refused, not read as if it were this one's;
    // the size field gives the blob's own length (or, as some writers keep it, the image's).
    const auto& stored = *reinterpret_cast<const tagQ9ChunkHeader*>(blob.data());
    // The header is never compressed, so data of a wrong version or size can be turned down before
    // the large image is inflated.
    const uint32_t version = GetBE32(stored.version);
    if (version > uint32_t(GetVersion()))
        return false;
    const uint32_t sizeField = GetBE32(stored.size);
    // A blob of 1032 bytes must carry 1024 here, or else 3507060, the image size less 8.
    if (sizeField != blob.size() - 8 && sizeField != kAllDataSizeField)
        return false; // "Bad chunk size."
    // A restore that runs while another one of this host does fails at once. The image it
    // inflates into (3.5 MB) is one per process, kept for the next restore; a restore that
    // finds it in use by another host's takes one of its own for the time it runs.
    std::unique_lock<std::mutex> busy(m_RestoreMutex, std::try_to_lock);
    if (!busy.owns_lock())
        return false;
    // Held until the function returns, so the shared image cannot be overwritten by another host
    // while SetAllData still reads from it.
    std::unique_lock<std::mutex> shared(SharedRestoreMutex(), std::try_to_lock);
    std::unique_ptr<tagQ9AllData> own;
    std::unique_ptr<tagQ9AllData>& slot = shared.owns_lock() ? SharedRestoreImage() : own;
    if (!slot)
        slot.reset(new (std::nothrow) tagQ9AllData());
    tagQ9AllData* const image = slot.get();
    size_t trailing = 0;
    // Bytes left over behind the compressed stream also refuse the blob, so it must end exactly
    // where its stream does.
    if (!image || !m_Codec.Decompress(blob.data(), blob.size(), *image, &trailing) || trailing != 0)
        return false; // "Failed to decompress data."
    const tagQ9ChunkHeader& h = image->header;
    if (GetBE32(h.code) != kCodeAllData)
        return false; // "Bad chunk ID."
    if (GetBE32(h.size) != kAllDataSizeField)
        return false; // "Bad chunk size."
    const uint32_t fxId = GetBE32(h.fxId);
    // The legacy id is accepted without asking the owner; any other id needs an owner that
    // recognises it, so a host without one takes legacy data only.
    if (fxId != kFxIdLegacy && !(GetOwner() && GetOwner()->IsFxIdValid(int32_t(fxId))))
        return false; // "Bad FX ID."
    // The last test before the host is changed; a refusal up to here has touched only the image.
    if (!PlausibleImage(*image, version))
        return false;
    if (!SetAllData(image, int(kAllDataSize), true))
        return false;
    // Sent only after SetAllData has succeeded, so listeners that read the host back find the
    // restored state.
    PostLoadQ9All();
    return true;
}

void CQ9Host::PostLoadQ9All() {
    Notify([](CQHSHostListener& l) { l.OnAllDataLoaded(); });
}

} // namespace velmar::q9app
