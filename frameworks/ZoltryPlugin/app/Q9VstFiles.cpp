/*
 * Saves and loads the engine's state as VST program and bank files. SaveChunk puts a filled-in
 * file header before a chunk: the edit state from GetFxpData for a program, the compressed
 * all-data image for a bank. LoadChunk checks both the file header and the block inside it before
 * SetFxpData or SetAllData applies anything. The edit state is copied out and back under the tone
 * generator lock, and after a program is loaded the sounding parts, effects and program index are
 * rebuilt from it.
 */
#include "app/Q9VstFiles.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <zlib.h>

#include "app/CNqtFile.h"
#include "app/CQ9Host.h"

namespace velmar::q9app {

namespace q9data {

// Slots span 50 or 100 programs, so an index can't be had by multiplying: slot 3 starts at 300,
// slot 4 at 350, slot 18 at 1050 and slot 19 at 1150. Number 7 of slot 4 is index 357.
const int32_t kSlotFirstIndex[42] = {0,    100,  200,  300,  350,  400,  450,  500,  550,  600,  650,
                                     700,  750,  800,  850,  900,  950,  1000, 1050, 1150, 1250, 1350,
                                     1400, 1450, 1500, 1550, 1600, 1700, 1800, 1900, 2000, 2100, 2200,
                                     2300, 2400, 2500, 2600, 2700, 2800, 2900, 3000, 3100};

} // namespace q9data

using namespace q9data;

namespace {

// The largest compressed bank chunk: the image's header and the deflate bound of its body.
const size_t kMaxCompressedBank = sizeof(tagQ9ChunkHeader) + compressBound(kAllDataBody);

} // namespace

// Templates: the bytes not listed are zero. SaveChunk copies one and fills in the plug-in id at
// byte 16, the count at byte 24 and the chunk size in the last four bytes.
const uint8_t CQ9Host::sm_aiVstFxpHeader[60] = {'C', 'c', 'n', 'K', 0, 0, 0, 0, 'F', 'P', 'C', 'h',
                                                0,   0,   0,   1,   0, 0, 0, 0, 0,   0,   0,   1};
const uint8_t CQ9Host::sm_aiVstFxbHeader[160] = {'C', 'c', 'n', 'K', 0, 0, 0, 0, 'F', 'B', 'C', 'h',
                                                 0,   0,   0,   1,   0, 0, 0, 0, 0,   0,   0,   1};

void CQ9Host::GetEditState_(tagQ9EditState& s) {
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    s.combiEdit = m_CombiEdit;
    s.multiEdit = m_MultiEdit;
    s.progModeEdit = m_ProgModeEdit;
    // The records are copied raw, and their page fields are then written once more by WritePage,
    // so the page calls have to come after the copies.
    std::memcpy(s.curCombi, &m_CurCombi, sizeof s.curCombi);
    std::memcpy(s.curMulti, &m_CurMulti, sizeof s.curMulti);
    std::memcpy(s.curProgMode, &m_CurProgMode, sizeof s.curProgMode);
    WritePage(s.combiPage, m_CurCombi.perf.page);
    WritePage(s.multiPage, m_CurMulti.page);
    WritePage(s.progModePage, m_CurProgMode.page);
    // Rows 0 to 7 belong to the combination's parts, rows 8 to 15 to the multi's and row 16 to
    // program mode. SetEditRecords_ reads them back by the same numbering.
    for (int p = 0; p < 8; ++p) {
        std::memcpy(s.mainOffset[p], m_aacCombiOffset[p], 25);
        std::memcpy(s.mainOffset[8 + p], m_aacMultiOffset[p], 25);
        s.progOrg[p] = m_aCombiOrg[p];
        s.progOrg[8 + p] = m_aMultiOrg[p];
    }
    std::memcpy(s.mainOffset[16], m_acProgModeOffset, 25);
    s.progOrg[16] = m_ProgModeOrg;
}

void CQ9Host::SetEditBuffers_(const tagQ9EditState& s) {
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    m_CombiEdit = s.combiEdit;
    m_MultiEdit = s.multiEdit;
    m_ProgModeEdit = s.progModeEdit;
}

void CQ9Host::SetEditRecords_(const tagQ9EditState& s, uint32_t version) {
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    uint32_t page[3];
    // How the pages are stored depends on the version of the block, so they are read into locals
    // first and put into the records after the raw copies, which would overwrite them.
    ReadPages(s, version, page);
    std::memcpy(&m_CurCombi, s.curCombi, sizeof s.curCombi);
    std::memcpy(&m_CurMulti, s.curMulti, sizeof s.curMulti);
    std::memcpy(&m_CurProgMode, s.curProgMode, sizeof s.curProgMode);
    PutLE32(m_CurCombi.perf.page, page[0]);
    PutLE32(m_CurMulti.page, page[1]);
    PutLE32(m_CurProgMode.page, page[2]);
    for (int p = 0; p < 8; ++p) {
        std::memcpy(m_aacCombiOffset[p], s.mainOffset[p], 25);
        std::memcpy(m_aacMultiOffset[p], s.mainOffset[8 + p], 25);
        m_aCombiOrg[p] = s.progOrg[p];
        m_aMultiOrg[p] = s.progOrg[8 + p];
    }
    std::memcpy(m_acProgModeOffset, s.mainOffset[16], 25);
    m_ProgModeOrg = s.progOrg[16];
}

// Used for the id inside a bank image. The legacy id passes even without an owner; any other id
// needs an owner that accepts it.
bool CQ9Host::AcceptedFxId_(uint32_t fxId) {
    return fxId == kFxIdLegacy || (GetOwner() && GetOwner()->IsFxIdValid(int32_t(fxId)));
}

// The header of a block this host writes: code, size field, version and plug-in id.
void CQ9Host::WriteOwnHeader_(tagQ9ChunkHeader& header, uint32_t code, size_t blockSize) {
    // The size field leaves out the code and itself: a program block of 34106 bytes carries 34098,
    // the value LoadChunk checks for.
    WriteHeader(header, code, uint32_t(blockSize - 8), uint32_t(GetVersion()),
                uint32_t(GetOwner() ? GetOwner()->GetFxId() : 0));
}

// SetFxpData calls this with the lock already held, which works because the mutex is recursive.
void CQ9Host::SilenceAllParts_() {
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    for (int p = 0; p < kParts; ++p)
        m_TG.TimbreSoundOff(p);
}

void CQ9Host::UpdateMgDurations_(int part, float tempo) {
    UpdatePitchMgDuration(part, tempo, 0);
    UpdateCutoffMgDuration(part, tempo, 0);
    UpdateVdaMgDuration(part, tempo, 0);
}

// The program index of the combination the state record names: its slot's first flat
// index plus its number.
void CQ9Host::SetProgramIndexFromCombi_() {
    // The bank is clamped to the table before the lookup. Bank 4 with number 7 gives 350 + 7 =
    // 357.
    m_iProgramIndex = kSlotFirstIndex[Q9Clamp(m_CurCombi.bank, 0, kBanks - 1)] + m_CurCombi.number;
    if (GetOwner())
        GetOwner()->PostSetProgramIndex(m_iProgramIndex);
    SetPage(GetPage(), false);
}

// The eight parts of a combination or multi from its edit buffer into what sounds, with
// their modulation durations, margins and effect blocks.
void CQ9Host::RebuildSoundingParts_(PMode mode) {
    {
        // The lock covers the parts, durations and margins and is released before the effect
        // settings are sent below.
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        LoadTgBufferForMode_(mode);
        const float tempo = GetTempo();
        for (int p = 0; p < 8; ++p) {
            UpdateMgDurations_(p, tempo);
            ResetProgParamMargin(p);
        }
        ResetMainParamMargin(0);
    }
    for (int p = 0; p < 8; ++p)
        SetIFxAllParameterToRVL(p);
    SetMFxAllParameterToRVL();
}

// With a null argument only the block size is returned and nothing is built. Otherwise the block
// belongs to the host and is reused, so the next call overwrites what an earlier one handed out.
int CQ9Host::GetFxpData(void** out) {
    if (!out)
        return int(kFxpDataSize);
    *out = nullptr;
    if (!m_pFxpData)
        m_pFxpData.reset(new (std::nothrow) uint8_t[kFxpDataSize]());
    // The caller's pointer is already null here; SaveChunk takes that as a failure.
    if (!m_pFxpData)
        return 0;
    auto& d = *reinterpret_cast<tagQ9FxpData*>(m_pFxpData.get());
    WriteOwnHeader_(d.header, kCodeFxp, kFxpDataSize);
    GetEditState_(d.state);
    std::memset(d.reserved, 0, sizeof d.reserved);
    *out = &d;
    return int(kFxpDataSize);
}

// Applies the block without checking it; the code and size are LoadChunk's business. The size
// argument is ignored.
void CQ9Host::SetFxpData(const tagQ9FxpData* block, int) {
    if (!block)
        return;
    {
        // One lock spans silencing and replacing, so no other holder sees new buffers beside old
        // records. The helpers take it again.
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        SilenceAllParts_();
        SetEditBuffers_(block->state);
        SetEditRecords_(block->state, GetBE32(block->header.version));
    }
    // Mode 2 plays one program in part 0; the other modes rebuild eight parts from their edit
    // buffer.
    const PMode dsp = GetDspMode();
    if (dsp != 2) {
        RebuildSoundingParts_(dsp);
    } else {
        {
            std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
            m_TgData.prog[0] = m_ProgModeEdit.prog;
            m_TgData.timbre[0] = m_ProgModeEdit.timbre;
            UpdateMgDurations_(0, GetTempo());
            // The global channel replaces the low half of each timbre's channel byte and the high
            // half stays: 0x35 with global channel 2 becomes 0x32.
            const uint8_t channel = uint8_t(m_pGlobal->channel & 0x0F);
            for (auto& t : m_TgData.timbre)
                t.channel = uint8_t((t.channel & 0xF0) | channel);
            // The edit buffer was copied into part 0 above, so it gets the same channel to stay in
            // step with what sounds.
            m_ProgModeEdit.timbre.channel = uint8_t((m_ProgModeEdit.timbre.channel & 0xF0) | channel);
            ResetProgParamMargin(0);
            ResetMainParamMargin(0);
        }
        SetIFxAllParameterToRVL(0);
    }
    SetProgramIndexFromCombi_();
}

// Every check comes before anything is applied, so a refused file leaves the engine as it
// was: the header and its identifier, a chunk size the block can have (the program block
// exactly, an uncompressed bank image exactly, a compressed one at most its bound), the
// whole chunk read, and the inner block's code, size and identifier.
bool CQ9Host::LoadChunk(CNqtFile* file, bool program, bool validateOnly) {
    if (!file)
        return false;
    const size_t headerSize = program ? kFxpHeaderSize : kFxbHeaderSize;
    uint8_t header[kFxbHeaderSize] = {};
    if (file->Read(header, headerSize) != headerSize)
        return false; // "The file you specified is invalid."
    if (std::memcmp(header, "CcnK", 4) != 0)
        return false; // "The file you specified is not a VST bank or program file."
    // The flag must agree with the file: a bank offered as a program is refused, and the reverse.
    if (std::memcmp(header + 8, program ? "FPCh" : "FBCh", 4) != 0)
        return false; // "The file you specified has bad header."
    if (!GetOwner() || GetBE32(header + 16) != uint32_t(GetOwner()->GetFxId()))
        return false; // "The file you specified is not a Q9 file."
    // The chunk size is the last field of either header: bytes 56 to 59 of a program file, 156 to
    // 159 of a bank.
    const uint32_t size = GetBE32(header + headerSize - 4);
    // Bounds the allocation below. The lower limit for a compressed bank also makes sure that the
    // inner header can be read from the chunk.
    const bool sizeFits =
        program ? size == kFxpDataSize
                : size == kAllDataSize || (size > sizeof(tagQ9ChunkHeader) && size <= kMaxCompressedBank);
    if (!sizeFits)
        return false; // "The file you specified is invalid."
    std::unique_ptr<uint8_t[]> chunk(new (std::nothrow) uint8_t[size]);
    if (!chunk || file->Read(chunk.get(), size) != size)
        return false; // "The file you specified is invalid."
    const auto& inner = *reinterpret_cast<const tagQ9ChunkHeader*>(chunk.get());
    if (program) {
        if (GetBE32(inner.code) != kCodeFxp || GetBE32(inner.size) != kFxpDataSize - 8)
            return false;
        if (!validateOnly)
            SetFxpData(reinterpret_cast<const tagQ9FxpData*>(chunk.get()), int(size));
        return true;
    }
    // Owns the decompressed image. It is declared out here because image may point into it until
    // SetAllData has returned.
    std::unique_ptr<tagQ9AllData> inflated;
    const tagQ9AllData* image = nullptr;
    // Bit 0 of the flags marks a compressed bank.
    if (GetBE32(inner.flags) & 1) {
        inflated.reset(new (std::nothrow) tagQ9AllData());
        if (!inflated || !m_Codec.Decompress(chunk.get(), size, *inflated))
            return false;
        image = inflated.get();
    } else {
        // An image read in place must be complete. The earlier test also let smaller, compressed
        // sizes through.
        if (size != kAllDataSize)
            return false;
        image = reinterpret_cast<const tagQ9AllData*>(chunk.get());
    }
    // Both paths meet here, so a decompressed image is checked just like one read in place.
    if (GetBE32(image->header.code) != kCodeAllData || GetBE32(image->header.size) != kAllDataSizeField ||
        !AcceptedFxId_(GetBE32(image->header.fxId)))
        return false;
    return validateOnly || SetAllData(image, int(kAllDataSize), true);
}

bool CQ9Host::SaveChunk(CNqtFile* file, bool program) {
    if (!file || !GetOwner())
        return false;
    uint8_t header[kFxbHeaderSize] = {};
    const size_t headerSize = program ? kFxpHeaderSize : kFxbHeaderSize;
    std::memcpy(header, program ? sm_aiVstFxpHeader : sm_aiVstFxbHeader, headerSize);
    PutBE32(header + 16, uint32_t(GetOwner()->GetFxId()));
    // A program file counts parameters, a bank file counts programs.
    PutBE32(header + 24, uint32_t(program ? GetNumParameters(0) : GetNumPrograms()));
    const void* chunk = nullptr;
    size_t size = 0;
    std::vector<uint8_t> compressed;
    void* data = nullptr;
    if (program) {
        size = size_t(GetFxpData(&data));
        chunk = data;
    } else {
        if (GetAllData(&data, false) != int(kAllDataSize) || !data ||
            !m_Codec.Compress(*static_cast<const tagQ9AllData*>(data), kAllDataSize, compressed))
            return false;
        chunk = compressed.data();
        size = compressed.size();
    }
    // Also catches GetFxpData returning 0 when it had no memory.
    if (!chunk || size == 0)
        return false;
    // Written last because the size of a bank chunk is known only after compression. The chunk is
    // not written if the header could not be.
    PutBE32(header + headerSize - 4, uint32_t(size));
    return file->Write(header, headerSize) == headerSize && file->Write(chunk, size) == size;
}

} // namespace velmar::q9app
