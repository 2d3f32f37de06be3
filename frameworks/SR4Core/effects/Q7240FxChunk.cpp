// Effect programs, the global block and the bank image: the chunks exchanged with the
// instrument and the host, their checks and repairs, and the VST fxp/fxb file loaders.
#include <algorithm>
#include <cstring>
#include <string>

#include "effects/Q7240FxVst.h"
#include "foundation/Bundle.h"
#include "util/Nqt.h"

namespace {

// Parameters holding a live modulation value rather than a setting; they are put back to 0.5 when
// a program is checked or copied to a slot.
constexpr int kDModValueParams[] = {6, 18, 22, 26, 30};
// The chunk data begins right after these headers, whose last four bytes hold its size.
constexpr uint32_t kBankHeaderBytes = 160;
constexpr uint32_t kProgramHeaderBytes = 60;

SQ7240FxGlobalParam makeInitGlobal() {
    SQ7240FxGlobalParam g{};
    g.tag = Q7240FourCC("glbl");
    g.size = 1016;
    g.version = kQ7240FxVersion;
    g.ccAssign[0] = 1;
    g.ccAssign[1] = 2;
    g.ccAssign[2] = 0x80 | 16;
    g.ccAssign[3] = 0x80 | 17;
    g.receive[0] = g.receive[1] = g.receive[2] = 1;
    return g;
}

// Container fields are big-endian on every platform. Each byte is widened before the shift, since
// a byte promoted to int could overflow when moved up by 24 bits.
uint32_t readBigEndian(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Refusals carry a message to the diagnostic trace, which prints nothing in this system.
void Trace(const char*, const char*) {}

struct FxChunkError {
    const char* message;
};

// Checks a VST container header; answers the chunk size or -1.
long CheckContainerHeader(const uint8_t* header, bool isProgram) {
    // Tests the magic at offset 0, the chunk type at 8 and the effect id at 16; the other header
    // fields are not examined. The returned size is still unchecked against the data, which is
    // left to the callers.
    if (readBigEndian(header) != Q7240FourCC("CcnK"))
        return -1;
    if (readBigEndian(header + 8) != (isProgram ? Q7240FourCC("FPCh") : Q7240FourCC("FBCh")))
        return -1;
    if (!CQ7240FxVst::IsFxIdValid(readBigEndian(header + 16)))
        return -1;
    return long(readBigEndian(header + (isProgram ? 56 : 156)));
}

} // namespace

const SQ7240FxGlobalParam CQ7240FxVst::sm_mInitGlobalParam = makeInitGlobal();

// Either id is accepted, for programs and banks alike.
bool CQ7240FxVst::IsFxIdValid(uint32_t id) {
    return id == Q7240FourCC("VQFX") || id == Q7240FourCC("VQFZ");
}

// Repairs the record in place, and a version of 0 is the only ground for refusal. As SetChunk
// zero-extends short data, a chunk that ends before its version field is refused here too.
bool CQ7240FxVst::CheckProgramParam(void* record) {
    auto* program = static_cast<SQ7240FxProgramParam*>(record);
    // Refused without throwing: this check also runs on the audio thread.
    if (program->version == 0) {
        Trace("CQ7240FxVst::CheckProgramParam() - %s", "Version incorrect!");
        return false;
    }
    // Centres the modulation values, so a loaded program does not bring along a controller
    // position from when it was saved.
    for (int index : kDModValueParams)
        program->params[index] = 0.5f;
    program->version = kQ7240FxVersion;
    // Guarantees an end for code that treats the name as a C string.
    program->name[sizeof program->name - 1] = '\0';
    // Non-numbers would travel into the algorithms' conversions; they read as 0.
    for (float& v : program->params)
        v = v == v ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    return true;
}

// Upgrades older blocks in place and never refuses. Versions up to 5 are replaced by the defaults
// as a whole; versions up to 45 keep their assignments but get the default receive switches and
// reserved area.
bool CQ7240FxVst::CheckGlobalParam(void* block) {
    auto* global = static_cast<SQ7240FxGlobalParam*>(block);
    if (global->version <= 5)
        *global = sm_mInitGlobalParam;
    if (global->version <= 45) {
        std::memcpy(global->receive, sm_mInitGlobalParam.receive, 4);
        std::memcpy(global->reserved2, sm_mInitGlobalParam.reserved2, sizeof global->reserved2);
    }
    global->version = kQ7240FxVersion;
    return true;
}

// Works directly on the caller's buffer, and a refusal can leave it partly repaired. SetChunk
// therefore passes a private copy.
bool CQ7240FxVst::CheckAllParam(void* data) {
    auto* bank = static_cast<SQ7240FxBankParam*>(data);
    try {
        // This has to run before CheckGlobalParam, which overwrites the version tested here. For
        // these older banks the edit buffer and the remembered program are taken from program 0
        // instead of from the data.
        if (bank->global.version <= 591680) {
            bank->currentProgram = 0;
            bank->modified = 0;
            std::memset(bank->reserved, 0, sizeof bank->reserved);
            bank->editBuffer = bank->programs[0];
            bank->remembered = bank->programs[0];
        }
        CheckGlobalParam(&bank->global);
        // One bad program refuses the whole bank.
        for (auto& program : bank->programs)
            if (!CheckProgramParam(&program))
                throw FxChunkError{"Bad program param."};
        if (!CheckProgramParam(&bank->editBuffer))
            throw FxChunkError{"Bad program param. (Edit Buffer)"};
        if (!CheckProgramParam(&bank->remembered))
            throw FxChunkError{"Bad program param. (Edit Buffer, Saved)"};
    } catch (const FxChunkError& error) {
        Trace("CQ7240FxVst::CheckAllParam() - %s", error.message);
        return false;
    }
    return true;
}

void CQ7240FxVst::GetGlobalBlock(SQ7240FxGlobalParam& block) const {
    // Starting from the defaults fills the tag, size and version, so only the live settings need
    // copying over them.
    block = sm_mInitGlobalParam;
    std::memcpy(block.ccAssign, m_aCCAssign, 4);
    std::memcpy(block.receive, m_aReceive, 4);
    block.marker = m_iMarker;
}

void CQ7240FxVst::SetGlobalBlock(const SQ7240FxGlobalParam& block) {
    std::memcpy(m_aCCAssign, block.ccAssign, 4);
    // Any nonzero switch becomes 1, so later code sees just 0 or 1 whatever the data held.
    for (int i = 0; i < 4; ++i)
        m_aReceive[i] = block.receive[i] != 0 ? 1 : 0;
    m_iMarker = block.marker;
}

// Hands out a pointer to a member buffer and returns its size in bytes. The object keeps
// ownership, and the next call of the same kind overwrites the contents, so the caller must copy
// them and not free them.
int CQ7240FxVst::GetChunk(void** data, bool isPreset) {
    if (!data)
        return 0;
    if (isPreset) {
        m_mProgramChunk = m_mEditBuffer;
        *data = &m_mProgramChunk;
        return int(sizeof m_mProgramChunk);
    }
    // The bank image carries the unsaved edit buffer and its remembered counterpart beside the
    // stored programs, so a restored session keeps edits that were never written to a slot.
    GetGlobalBlock(m_mBankChunk.global);
    std::copy(m_aPrograms.begin(), m_aPrograms.end(), m_mBankChunk.programs);
    m_mBankChunk.currentProgram = curProgram;
    m_mBankChunk.modified = m_bParameterModified ? 1 : 0;
    std::memset(m_mBankChunk.reserved, 0, sizeof m_mBankChunk.reserved);
    m_mBankChunk.editBuffer = m_mEditBuffer;
    m_mBankChunk.remembered = m_mRememberedProgram;
    *data = &m_mBankChunk;
    return int(sizeof m_mBankChunk);
}

// Answers 1 when the data was taken and 0 when it was refused. Everything is checked on a copy
// first, so a refused chunk leaves the current sound and settings as they were.
int CQ7240FxVst::SetChunk(void* data, int size, bool isPreset) {
    if (!data || size <= 0)
        return 0;
    if (isPreset) {
        // A program chunk also arrives with a MIDI program change on the audio thread, so its
        // zero-extended working copy lives on the stack rather than the heap.
        SQ7240FxProgramParam program{};
        // Surplus bytes are ignored and missing ones stay zero.
        std::memcpy(&program, data, std::min<size_t>(size_t(size), sizeof program));
        if (!CheckProgramParam(&program)) {
            Trace("CQ7240FxVst::SetChunk(program) - %s", "Bad chunk (program).");
            return 0;
        }
        // Only the working copies change; the stored slot keeps its program until WriteProgram,
        // and the sound is marked as modified.
        m_mEditBuffer = program;
        m_mRememberedProgram = program;
        Refresh();
        m_fHostTempo = 19.0f;
        MakeParameterModified(true);
        return 1;
    }
    // Parameter 13 survives a bank load: it is saved here before the edit buffer is replaced and
    // put back into both working copies afterwards. SetProgram treats it the same way.
    const float backMode = m_mEditBuffer.params[13];
    auto* bank = static_cast<SQ7240FxBankParam*>(NqtMemAlloc(sizeof(SQ7240FxBankParam)));
    bool accepted = false;
    try {
        if (!bank)
            throw FxChunkError{"Out of memory."};
        // Zeroing first gives short data defined contents, so programs it does not reach have
        // version 0 and are caught by the check.
        std::memset(bank, 0, sizeof *bank);
        std::memcpy(bank, data, std::min<size_t>(size_t(size), sizeof *bank));
        // Nothing live has been touched up to this point; the assignments below must stay behind
        // this test.
        if (!CheckAllParam(bank))
            throw FxChunkError{"Bad chunk (all data)."};
        SetGlobalBlock(bank->global);
        std::copy(bank->programs, bank->programs + kNumPrograms, m_aPrograms.begin());
        m_mEditBuffer = bank->editBuffer;
        m_mRememberedProgram = bank->remembered;
        m_mEditBuffer.params[13] = backMode;
        m_mRememberedProgram.params[13] = backMode;
        // The index comes from the data and later selects an array element, so it is forced into
        // range.
        curProgram = std::clamp(bank->currentProgram, 0, kNumPrograms - 1);
        Refresh();
        m_fHostTempo = 19.0f;
        MakeParameterModified(bank->modified != 0);
        UpdateDisplay(false);
        accepted = true;
    } catch (const FxChunkError& error) {
        Trace("CQ7240FxVst::SetChunk(bank) - %s", error.message);
    }
    // Reached by accepted and refused banks alike, which is why failures throw inside the block
    // instead of returning.
    NqtMemFree(bank);
    return accepted ? 1 : 0;
}

// Replaces the edit buffer with the stored program and so drops edits that were not written. An
// index out of range changes nothing.
void CQ7240FxVst::SetProgram(int program, int) {
    if (program < 0 || program >= kNumPrograms)
        return;
    curProgram = program;
    const float backMode = m_mEditBuffer.params[13];
    m_mEditBuffer = m_aPrograms[size_t(program)];
    m_mEditBuffer.params[13] = backMode;
    // Copied after parameter 13 is restored, so the remembered program matches the edit buffer
    // exactly and the modified flag can be cleared.
    m_mRememberedProgram = m_mEditBuffer;
    MakeParameterModified(false);
    Refresh();
    UpdateDisplay(false);
}

// Writes up to 16 characters and a terminator, so text needs room for 17 bytes; the unnamed size
// argument is not consulted. With useEditBuffer the current program answers with its unsaved name.
bool CQ7240FxVst::GetProgramNameIndexed(int index, char* text, int, bool useEditBuffer) const {
    if (index < 0 || index >= kNumPrograms || !text)
        return false;
    const char* name = useEditBuffer && index == curProgram ? m_mEditBuffer.name : m_aPrograms[size_t(index)].name;
    const size_t length = strnlen(name, 16);
    std::memcpy(text, name, length);
    text[length] = '\0';
    return true;
}

// Renames only the edit buffer; the slot takes the name when the program is written. Copying one
// byte less than the cleared field keeps a terminator, and longer names are cut.
void CQ7240FxVst::SetProgramName(const char* name) {
    if (!name)
        return;
    std::memset(m_mEditBuffer.name, 0, sizeof m_mEditBuffer.name);
    std::strncpy(m_mEditBuffer.name, name, sizeof m_mEditBuffer.name - 1);
}

// Stores the edit buffer with its modulation values centred, while the edit buffer itself keeps
// the live ones and the sound does not change.
bool CQ7240FxVst::CopyProgram(int destination) {
    if (destination < 0 || destination >= kNumPrograms)
        return false;
    SQ7240FxProgramParam& stored = m_aPrograms[size_t(destination)];
    stored = m_mEditBuffer;
    for (int index : kDModValueParams)
        stored.params[index] = 0.5f;
    // Only the current slot shares its contents with the remembered program; a copy to another
    // slot leaves it alone.
    if (destination == curProgram)
        m_mRememberedProgram = m_mEditBuffer;
    return true;
}

// Saves to the slot and makes it the current one. CopyProgram updates the remembered program only
// if the slot was already current, hence the assignment below.
bool CQ7240FxVst::WriteProgram(int index) {
    if (index < 0 || index >= kNumPrograms || !CopyProgram(index))
        return false;
    curProgram = index;
    m_mRememberedProgram = m_mEditBuffer;
    MakeParameterModified(false);
    m_bDisplayDirty = true;
    return true;
}

// With dontApply only the container header and size are tested; the programs inside are not looked
// at.
bool CQ7240FxVst::LoadChunkFromMemory(const void* image, unsigned long length, bool isProgram, bool dontApply) {
    const uint32_t headerBytes = isProgram ? kProgramHeaderBytes : kBankHeaderBytes;
    // Checking for a full header first keeps length - headerBytes below from wrapping around. An
    // image of 1160 bytes holding a bank can then carry a chunk of at most 1000 bytes.
    if (!image || length < headerBytes)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(image);
    const long chunkSize = CheckContainerHeader(bytes, isProgram);
    if (chunkSize <= 0 || (unsigned long)chunkSize > length - headerBytes || chunkSize > 0x7FFFFFFF)
        return false;
    if (dontApply)
        return true;
    // The cast only satisfies the signature: SetChunk copies from the data and does not write to
    // it.
    return SetChunk(const_cast<uint8_t*>(bytes + headerBytes), int(chunkSize), isProgram) != 0;
}

// Reads from the file's current position and leaves the file open for the caller. With dontApply
// the chunk is still read in full, so a short file is noticed, but its contents are not checked.
bool CQ7240FxVst::LoadChunk(Nqt::File* file, bool isProgram, bool dontApply) {
    if (!file || !file->IsOpened())
        return false;
    const uint32_t headerBytes = isProgram ? kProgramHeaderBytes : kBankHeaderBytes;
    // Sized for the larger bank header; a program header fills just the first 60 bytes.
    uint8_t header[kBankHeaderBytes];
    if (file->Read(header, headerBytes) != headerBytes)
        return false;
    const long chunkSize = CheckContainerHeader(header, isProgram);
    // The size from the file is bounded by what the file holds before anything is allocated.
    if (chunkSize <= 0 || (unsigned long)chunkSize > file->Remaining())
        return false;
    void* chunk = NqtMemAlloc((unsigned long)chunkSize);
    if (!chunk)
        return false;
    // SetChunk takes copies, so the buffer can be released whatever the result.
    bool result = file->Read(chunk, (unsigned long)chunkSize) == (unsigned long)chunkSize;
    if (result && !dontApply)
        result = SetChunk(chunk, int(chunkSize), isProgram) != 0;
    NqtMemFree(chunk);
    return result;
}

bool CQ7240FxVst::LoadChunk(const char* path, bool isProgram) {
    if (!path)
        return false;
    Nqt::File file;
    if (!file.Open(path, 1 | 8))
        return false;
    const bool result = LoadChunk(&file, isProgram, false);
    // The name is recorded only after success, so a failed load keeps the previous one.
    if (result)
        SetFileName(path, isProgram);
    file.Close();
    return result;
}

void CQ7240FxVst::SetFileName(const char* path, bool isProgram) {
    if (!path)
        return;
    char* target = isProgram ? m_sProgramFileName : m_sBankFileName;
    std::memset(target, 0, 1024);
    // One byte less than the cleared 1024 leaves a terminator; longer paths are cut.
    std::strncpy(target, path, 1023);
}

// A program's name comes from the stored slot, not from the edit buffer. Both kinds are cut to
// size - 1 characters and terminated.
void CQ7240FxVst::GetFileName(char* text, int size, bool isProgram) const {
    if (!text || size <= 0)
        return;
    std::string name;
    if (isProgram) {
        // The mask keeps the index within 0 to 127, and the length limit stops the read if the
        // name has no terminator.
        name = std::string("RVL-Z_") + std::string(m_aPrograms[size_t(curProgram & 127)].name,
                                                   strnlen(m_aPrograms[size_t(curProgram & 127)].name, 31));
    } else {
        name = std::string(m_sBankFileName, strnlen(m_sBankFileName, sizeof m_sBankFileName));
    }
    const size_t length = std::min(name.size(), size_t(size - 1));
    std::memcpy(text, name.data(), length);
    text[length] = '\0';
    // Bank names are left as they are because they may hold a full path, whose slashes would be
    // replaced.
    if (isProgram)
        CorrectFileName(text);
}

void CQ7240FxVst::GetPresetBankFileName(char* text, int size) {
    if (!text || size <= 0)
        return;
    const size_t length = std::min(std::strlen(kPresetBankFileName), size_t(size - 1));
    std::memcpy(text, kPresetBankFileName, length);
    text[length] = '\0';
}

void CQ7240FxVst::CorrectFileName(char* text) {
    if (!text)
        return;
    // The loop must stop at the terminator before strchr sees it, since strchr also matches the
    // terminating zero. "A/B:1" becomes "A_B_1".
    for (; *text; ++text)
        if (std::strchr("\"'*/:;<>?\\", *text))
            *text = '_';
}

// Answers false if the bundle lacks the resource. A successful load also records the bundle path
// as the bank file name.
bool CQ7240FxVst::LoadFactoryBank() {
    const std::string path = fnd::Bundle::main().pathForResource("RVL-Z", "fxb");
    return !path.empty() && LoadChunk(path.c_str(), false);
}
