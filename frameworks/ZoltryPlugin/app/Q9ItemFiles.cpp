/*
 * Moves the whole state and single combinations, multis or programs between files and the host's
 * live records. Loading opens a path, reads a fixed-size block into temporary memory, checks its
 * header and only then hands it to a setter, so a rejected block changes nothing live. Saving runs
 * the other way: a getter fills a block owned by the host and the file form writes it out. Getters
 * and setters copy records under the tone generator lock. The remembered file name changes only
 * after the operation has succeeded.
 */
#include "app/Q9ItemFiles.h"

#include <cstring>
#include <memory>
#include <new>

#include "app/CNqtFile.h"
#include "app/CQ9Host.h"

namespace velmar::q9app {

using namespace q9data;

namespace {

constexpr int kReadMode = CNqtFile::kRead | CNqtFile::kBinary;

// Opens `path` for reading, runs the file form on it and closes it.
template <typename F> bool LoadFromPath(const std::string& path, F&& fileForm) {
    // The result is held until the file is closed, so a rejected block and an accepted one both
    // leave through Close.
    CNqtFile file;
    if (!file.Open(path.c_str(), kReadMode))
        return false; // "Failed to open file."
    const bool ok = fileForm(&file);
    file.Close();
    return ok;
}

// Offsets of the three item blocks inside the host's item buffer; each keeps its own, so
// a page word not written keeps what that kind's block held.
constexpr size_t kCombiItemAt = 0;
// Packed end to end: 15877 for the multi block, 15877 + 15850 = 31727 for the program block, 33757
// bytes in all.
constexpr size_t kMultiItemAt = kCombiItemAt + sizeof(tagQ9CombiItem);
constexpr size_t kProgItemAt = kMultiItemAt + sizeof(tagQ9MultiItem);
constexpr size_t kItemBufferSize = kProgItemAt + sizeof(tagQ9ProgItem);

// Each entry of `arrays` is the byte offset of an eight-byte array, one byte per part, so `part`
// must be 0..7.
void ClearPartSelections(uint8_t* record, const int (&arrays)[6], int part) noexcept {
    for (int at : arrays)
        record[at + part] = 0;
}

} // namespace

// Reads one raw block of exactly `size` bytes into `block` and checks its header: code,
// size field and an accepted identifier.
bool CQ9Host::ReadItemBlock_(CNqtFile* file, uint8_t* block, size_t size, uint32_t code) {
    // A short read fails here, but may already have filled part of `block`; callers therefore pass
    // temporary memory, never a live record.
    if (!file || file->Read(block, size) != size)
        return false; // "Failed to read data."
    const auto& h = *reinterpret_cast<const tagQ9ChunkHeader*>(block);
    if (GetBE32(h.code) != code)
        return false; // "Bad chunk ID."
    // The size field leaves out the first eight bytes of the block: a combination item of 15877
    // bytes must carry 15869.
    if (GetBE32(h.size) != size - 8)
        return false;                      // "Bad chunk size."
    return AcceptedFxId_(GetBE32(h.fxId)); // else "Bad FX ID."
}

bool CQ9Host::LoadQ9All(const std::string& path, bool bankFile) {
    return LoadQ9AllStealth(path, path, bankFile);
}

// `path` is the file that is read and `name` the one remembered, so a load can come from one place
// and show another. A bank file takes form 1, other files form 0.
bool CQ9Host::LoadQ9AllStealth(const std::string& name, const std::string& path, bool bankFile) {
    const bool ok = LoadFromPath(path, [&](CNqtFile* f) { return LoadQ9All(f, bankFile ? 1 : 0, false); });
    if (ok)
        m_sQ9AllFileName = name;
    return ok;
}

// The all-data notice follows only a load that was applied.
bool CQ9Host::LoadQ9All(CNqtFile* file, int form, bool validateOnly) {
    // Form 0 is the raw image, form 1 the chunk form; other values fall through with `ok` still
    // false. With validateOnly, form 0 stops after the header check, while form 1 passes the flag
    // on to LoadChunk.
    bool ok = false;
    if (form == 0) {
        // A failed allocation gives a null image and thus a plain false, without an exception.
        std::unique_ptr<tagQ9AllData> image(new (std::nothrow) tagQ9AllData());
        ok = image &&
             ReadItemBlock_(file, reinterpret_cast<uint8_t*>(image.get()), kAllDataSize, kCodeAllData);
        if (ok && !validateOnly)
            ok = SetAllData(image.get(), int(kAllDataSize), true);
    } else if (form == 1) {
        ok = LoadChunk(file, false, validateOnly);
    }
    if (ok && !validateOnly)
        PostLoadQ9All();
    return ok;
}

bool CQ9Host::SaveQ9All(const std::string& path) {
    return SaveQ9AllStealth(path, path, false);
}

// Path saves use form 0, the raw image; the chunk form is reached only through the file overload
// below.
bool CQ9Host::SaveQ9AllStealth(const std::string& name, const std::string& path, bool legacyExport) {
    const bool ok = WriteUserFile(path, [&](CNqtFile& f) { return SaveQ9All(&f, 0, legacyExport); });
    if (ok)
        m_sQ9AllFileName = name;
    return ok;
}

bool CQ9Host::SaveQ9All(CNqtFile* file, int form, bool legacyExport) {
    if (!file)
        return false;
    // The chunk form takes no legacyExport, so that flag affects form 0 alone.
    if (form == 1)
        return SaveChunk(file, false);
    if (form != 0)
        return false;
    void* image = nullptr;
    // The getter supplies the memory, and nothing is freed here. Any size other than the full
    // image is refused before a byte is written.
    if (GetAllData(&image, legacyExport) != int(kAllDataSize) || !image)
        return false;
    return file->Write(image, kAllDataSize) == kAllDataSize; // else "Failed to Q9All save data."
}

// The three item kinds share their path forms and their raw read.
#define Q9_ITEM_FILE_FORMS(Kind, Item, Code, FileName)                                                       \
    bool CQ9Host::LoadQ9##Kind(const std::string& path, bool validateOnly) {                                 \
        const bool ok = LoadFromPath(path, [&](CNqtFile* f) { return LoadQ9##Kind(f, validateOnly); });      \
        if (ok)                                                                                              \
            FileName = path;                                                                                 \
        return ok;                                                                                           \
    }                                                                                                        \
    bool CQ9Host::LoadQ9##Kind(CNqtFile* file, bool validateOnly) {                                          \
        auto block = std::make_unique<uint8_t[]>(sizeof(Item));                                              \
        if (!ReadItemBlock_(file, block.get(), sizeof(Item), Code))                                          \
            return false;                                                                                    \
        if (!validateOnly)                                                                                   \
            SetQ9##Kind##Data(block.get(), int(sizeof(Item)));                                               \
        return true;                                                                                         \
    }                                                                                                        \
    bool CQ9Host::SaveQ9##Kind(const std::string& path) {                                                    \
        const bool ok = WriteUserFile(path, [&](CNqtFile& f) { return SaveQ9##Kind(&f); });                  \
        if (ok)                                                                                              \
            FileName = path;                                                                                 \
        return ok;                                                                                           \
    }                                                                                                        \
    bool CQ9Host::SaveQ9##Kind(CNqtFile* file) {                                                             \
        void* block = nullptr;                                                                               \
        if (!file || GetQ9##Kind##Data(&block) != int(sizeof(Item)) || !block)                               \
            return false;                                                                                    \
        return file->Write(block, sizeof(Item)) == sizeof(Item);                                             \
    }

// Each line generates four methods: load and save, by path and by open file. sizeof(Item) sets the
// read length, the size check and the write length together, so a changed struct changes the
// accepted file size too.
Q9_ITEM_FILE_FORMS(Combi, tagQ9CombiItem, kCodeCombiItem, m_sQ9CombiFileName)
Q9_ITEM_FILE_FORMS(Multi, tagQ9MultiItem, kCodeMultiItem, m_sQ9MultiFileName)
Q9_ITEM_FILE_FORMS(Prog, tagQ9ProgItem, kCodeProgItem, m_sQ9ProgFileName)

#undef Q9_ITEM_FILE_FORMS

namespace {

// One zeroed buffer is allocated on first use and then reused for all three kinds. A pointer into
// it stays usable, but the next getter call of the same kind overwrites what it shows.
template <typename Item> Item* ItemBlock(std::unique_ptr<uint8_t[]>& buffer, size_t at) {
    if (!buffer)
        buffer.reset(new (std::nothrow) uint8_t[kItemBufferSize]());
    return buffer ? reinterpret_cast<Item*>(buffer.get() + at) : nullptr;
}

} // namespace

// The edit buffer, the state record with its page and the part records of a combination
// or multi item, and back.
template <typename Item, typename Edit, typename State>
void FillPerformanceItem(Item& d, const Edit& edit, const State& state, const uint8_t* page,
                         const int8_t (&offset)[8][25], const ProgOrgParam (&org)[8]) {
    d.edit = edit;
    // sizeof d.state ends just before the record's own page bytes: 95 of 99 bytes for a
    // combination, 93 of 97 for a multi. The page travels separately in the masked word that
    // follows.
    std::memcpy(d.state, &state, sizeof d.state);
    WritePage(d.page, page);
    std::memcpy(d.mainOffset, offset, sizeof d.mainOffset);
    std::memcpy(d.progOrg, org, sizeof d.progOrg);
    std::memset(d.reserved, 0, sizeof d.reserved);
}

// Inverse of FillPerformanceItem, except that the reserved bytes are ignored. The caller must hold
// the tone generator lock and pass the `page` that belongs to `state`.
template <typename Item, typename Edit, typename State>
void RestorePerformanceItem(const Item& d, Edit& edit, State& state, uint8_t* page, size_t oldPageByte,
                            int8_t (&offset)[8][25], ProgOrgParam (&org)[8]) {
    edit = d.edit;
    std::memcpy(&state, d.state, sizeof d.state);
    // The state copy above does not reach the page bytes, so they are set here. oldPageByte is the
    // index of `kept` within the state: 1 for a multi, 3 for a combination, whose bank and number
    // come first.
    PutLE32(page, ReadPage(d.page, d.state[oldPageByte], GetBE32(d.header.version)));
    std::memcpy(offset, d.mainOffset, sizeof d.mainOffset);
    std::memcpy(org, d.progOrg, sizeof d.progOrg);
}

// With a null `out` it only reports the block size and builds nothing. Otherwise `*out` points
// into the host's item buffer, which the caller must not free; 0 and a null pointer mean that the
// buffer could not be allocated.
int CQ9Host::GetQ9CombiData(void** out) {
    if (!out)
        return int(sizeof(tagQ9CombiItem));
    auto* d = ItemBlock<tagQ9CombiItem>(m_pItemData, kCombiItemAt);
    if (!(*out = d))
        return 0;
    WriteOwnHeader_(d->header, kCodeCombiItem, sizeof *d);
    // Held through the whole copy, so the edit buffer, state, offsets and base values belong to
    // the same moment for all code that takes this lock.
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    FillPerformanceItem(*d, m_CombiEdit, m_CurCombi, m_CurCombi.perf.page, m_aacCombiOffset, m_aCombiOrg);
    return int(sizeof *d);
}

int CQ9Host::GetQ9MultiData(void** out) {
    if (!out)
        return int(sizeof(tagQ9MultiItem));
    auto* d = ItemBlock<tagQ9MultiItem>(m_pItemData, kMultiItemAt);
    if (!(*out = d))
        return 0;
    WriteOwnHeader_(d->header, kCodeMultiItem, sizeof *d);
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    FillPerformanceItem(*d, m_MultiEdit, m_CurMulti, m_CurMulti.page, m_aacMultiOffset, m_aMultiOrg);
    return int(sizeof *d);
}

// Takes the current part of the sounding mode, with the same null and failure results as the two
// getters above.
int CQ9Host::GetQ9ProgData(void** out) {
    if (!out)
        return int(sizeof(tagQ9ProgItem));
    auto* d = ItemBlock<tagQ9ProgItem>(m_pItemData, kProgItemAt);
    if (!(*out = d))
        return 0;
    WriteOwnHeader_(d->header, kCodeProgItem, sizeof *d);
    std::memset(d->reserved, 0, sizeof d->reserved);
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    const PMode mode = GetDspMode();
    // The clamp keeps the index inside the eight-part arrays. Program mode has a single part and
    // does not use it.
    const int part = Q9Clamp(GetCurTrackNum(), 0, 7);
    const TIMBRE* timbre = nullptr;
    if (mode == 0) {
        d->prog = m_CombiEdit.prog[part];
        // 25 bytes are one part's row of the offset table.
        std::memcpy(d->mainOffset, m_aacCombiOffset[part], 25);
        d->progOrg = m_aCombiOrg[part];
        timbre = &m_CombiEdit.timbre[part];
    } else if (mode == 1) {
        d->prog = m_MultiEdit.prog[part];
        std::memcpy(d->mainOffset, m_aacMultiOffset[part], 25);
        d->progOrg = m_aMultiOrg[part];
        timbre = &m_MultiEdit.timbre[part];
    } else if (mode == 2) {
        d->prog = m_ProgModeEdit.prog;
        std::memcpy(d->mainOffset, m_acProgModeOffset, 25);
        d->progOrg = m_ProgModeOrg;
        timbre = &m_ProgModeEdit.timbre;
    }
    // Program number and bank are not taken from the PROG record but from the part's timbre, so
    // they are copied separately.
    if (timbre) {
        d->programNumber = timbre->programNumber;
        d->programBank = timbre->programBank;
    }
    return int(sizeof *d);
}

// A combination or multi into its edit buffer and records. What sounds is rebuilt from it
// only while its mode sounds; in another mode the item waits in the edit buffer for the
// mode change, which loads it.
void CQ9Host::SetQ9CombiData(const void* block, int) {
    if (!block)
        return;
    {
        // Silencing and copying share one lock scope, so no other holder of the lock meets a
        // half-replaced combination. The scope ends before the sounding parts are rebuilt.
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        SilenceAllParts_();
        // A whole performance clears the entries of all channels; a single program, further down,
        // clears at most its own channel's entry.
        std::memset(m_abPendingBank, 0, sizeof m_abPendingBank);
        RestorePerformanceItem(*static_cast<const tagQ9CombiItem*>(block), m_CombiEdit, m_CurCombi,
                               m_CurCombi.perf.page, 3, m_aacCombiOffset, m_aCombiOrg);
    }
    if (GetDspMode() == 0)
        RebuildSoundingParts_(0);
    // Runs in whatever mode sounds, after the new bank and number are in m_CurCombi.
    SetProgramIndexFromCombi_();
}

void CQ9Host::SetQ9MultiData(const void* block, int) {
    if (!block)
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        SilenceAllParts_();
        std::memset(m_abPendingBank, 0, sizeof m_abPendingBank);
        RestorePerformanceItem(*static_cast<const tagQ9MultiItem*>(block), m_MultiEdit, m_CurMulti,
                               m_CurMulti.page, 1, m_aacMultiOffset, m_aMultiOrg);
    }
    if (GetDspMode() == 1)
        RebuildSoundingParts_(1);
    // Applies the page again once the restored record is in place, whether or not the multi
    // sounds.
    SetPage(GetPage(), false);
}

// The program into the current part of the sounding mode, with its bank and number, its
// records, the part's selections cleared, the part on and its insert effects restarted.
void CQ9Host::SetQ9ProgData(const void* block, int) {
    if (!block)
        return;
    const auto& d = *static_cast<const tagQ9ProgItem*>(block);
    const PMode mode = GetDspMode();
    // Outside modes 0..2 there is no part to receive the program, so nothing is touched.
    if (mode < 0 || mode > 2)
        return;
    const int part = mode == 2 ? 0 : Q9Clamp(GetCurTrackNum(), 0, 7);
    const float tempo = GetTempo();
    // Byte offsets of drumSampleIndex, drumEditKbdChase, selector and easyEditA to easyEditC in
    // the state records. The combination's are two higher because bank and number come first. For
    // part 3 of a combination, bytes 7, 15, 58, 66, 74 and 82 are cleared. These tables must
    // follow any change to the record layout.
    static constexpr int kCombiArrays[6] = {4, 12, 55, 63, 71, 79};
    static constexpr int kMultiArrays[6] = {2, 10, 53, 61, 69, 77};
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        // Only the part that is about to change is silenced; the others play on.
        m_TG.TimbreSoundOff(part);
        TIMBRE& tg = m_TgData.timbre[part];
        // Writes the edit buffer and the tone generator's copy together, so program, bank and
        // number agree in both.
        const auto store = [&](PROG& editProg, TIMBRE& editTimbre, int8_t* offset, ProgOrgParam& org) {
            editProg = d.prog;
            m_TgData.prog[part] = d.prog;
            editTimbre.programBank = tg.programBank = d.programBank;
            editTimbre.programNumber = tg.programNumber = d.programNumber;
            std::memcpy(offset, d.mainOffset, 25);
            org = d.progOrg;
        };
        if (mode == 0) {
            // The mask limits the index to 0..15. In a combination the entry of the global channel
            // is kept; the multi and program branches have no such exception.
            const int channel = m_CombiEdit.timbre[part].channel & 0x0F;
            if (channel != (m_pGlobal->channel & 0x0F))
                m_abPendingBank[channel] = 0;
            store(m_CombiEdit.prog[part], m_CombiEdit.timbre[part], m_aacCombiOffset[part],
                  m_aCombiOrg[part]);
            ClearPartSelections(reinterpret_cast<uint8_t*>(&m_CurCombi), kCombiArrays, part);
            // Comes after `store`, when the part's records already hold the new program.
            UpdateMgDurations_(part, tempo);
        } else if (mode == 1) {
            m_abPendingBank[m_MultiEdit.timbre[part].channel & 0x0F] = 0;
            store(m_MultiEdit.prog[part], m_MultiEdit.timbre[part], m_aacMultiOffset[part],
                  m_aMultiOrg[part]);
            ClearPartSelections(reinterpret_cast<uint8_t*>(&m_CurMulti), kMultiArrays, part);
            UpdateMgDurations_(part, tempo);
        } else {
            m_abPendingBank[m_ProgModeEdit.timbre.channel & 0x0F] = 0;
            store(m_ProgModeEdit.prog, m_ProgModeEdit.timbre, m_acProgModeOffset, m_ProgModeOrg);
            // The program-mode record has single bytes instead of per-part arrays, so no offset
            // table is needed.
            m_CurProgMode.drumSampleIndex = 0;
            m_CurProgMode.selector = 0;
            UpdateMgDurations_(part, tempo);
        }
    }
    // The lock is released for this call and the parameter setter after it, then taken again for
    // the remaining tone generator fields.
    SetTimbreOnOff(part, 0, 0);
    if (mode == 0)
        SetCombiPartParameter(part, 6, 0, 0, nullptr);
    else if (mode == 1)
        SetMultiPartParameter(part, 6, 0, 0, nullptr);
    else
        SetProgPartParameter(part, 6, 0, 0, nullptr);
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        m_TgData.timbre[part].ifxSwitch = 1;
        ResetProgParamMargin(part);
        ResetMainParamMargin(0);
    }
    // Last, because the insert effect switch has to be on and the new program stored before the
    // effect parameters are sent.
    SetIFxAllParameterToRVL(part);
}

} // namespace velmar::q9app
