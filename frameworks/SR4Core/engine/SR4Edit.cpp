// Edit buffer bookkeeping: the modified check against the saved program, compare mode,
// the general bytes, writing and resetting programs.
#include <cstring>

#include "effects/FxUtility.h"
#include "engine/SR4Vst.h"

namespace SR4 {

void CSR4Vst::SetGeneralParameter(int index, int value, bool skipIfSame) {
    if (index < 0 || index > 31)
        return;
    if (skipIfSame && m_pAll->general[index] == int8_t(value))
        return;
    // The byte is stored before the handler runs, so code reached from there already reads the new
    // value. Storage narrows to eight signed bits (200 becomes -56), while the handler receives
    // the full int.
    m_pAll->general[index] = int8_t(value);
    ProcIfComplexParameter(kKindGeneral, index, value);
}

int CSR4Vst::GetGeneralParameter(int index) const {
    return index >= 0 && index <= 31 ? m_pAll->general[index] : 0;
}

// Reads from savedProgram, not the edit buffer. asInt affects program parameters only; effect
// values come back as stored, and kinds without a case give 0 even for a valid index.
float CSR4Vst::GetSavedProgParameter(int kind, int index, bool asInt) const {
    if (!CSR4Params::IsIndexInRange(kind, index))
        return 0.0f;
    const tagSR4ProgParam& saved = m_pAll->savedProgram;
    switch (kind) {
    case kKindProgram:
        return asInt ? float(CSR4Params::ConvertFloatToIntValue(kind, index, saved.params[index]))
                     : saved.params[index];
    case kKindFx1:
    case kKindFx2:
        // The slot is derived from the kind, which relies on kKindFx1 being 1 and kKindFx2 being
        // 2.
        return saved.fx[kind - 1].params[index];
    default:
        return 0.0f;
    }
}

// Returns true when the edit buffer matches the saved program; the loops stop at the first
// difference. It is not a pure query, because a difference found in compare mode also ends that
// mode.
bool CSR4Vst::CompareEditBuffer() {
    const tagSR4ProgParam& edit = m_pAll->editBuffer;
    const tagSR4ProgParam& saved = m_pAll->savedProgram;
    bool same = true;
    for (int i = 0; i < 109 && same; ++i) {
        // Both sides are compared in integer form, so a float difference too small to change the
        // integer does not count as an edit. Effect parameters below are compared as exact floats.
        if (CSR4Params::IsCompareParameter(kKindProgram, i) &&
            CSR4Params::ConvertFloatToIntValue(kKindProgram, i, edit.params[i]) !=
                CSR4Params::ConvertFloatToIntValue(kKindProgram, i, saved.params[i]))
            same = false;
    }
    // Only the effect parameters with the compare flag count (not the live DMod values, the slot
    // number or the parameters the effects do not use).
    for (int slot = 0; slot < 2 && same; ++slot) {
        const SQ7240FxProgramParam& a = edit.fx[slot];
        const SQ7240FxProgramParam& b = saved.fx[slot];
        for (int i = 0; i < 64 && same; ++i)
            if (CSR4Params::IsCompareParameter(kKindFx1 + slot, i) && a.params[i] != b.params[i])
                same = false;
        // strncmp ignores bytes behind the terminator of an effect name; the memcmp calls further
        // down count every byte of their fields.
        if (a.type != b.type || std::strncmp(a.name, b.name, sizeof a.name) != 0)
            same = false;
    }
    for (int i = 0; i < 4 && same; ++i) {
        if (CSR4Params::IsCompareParameter(kKindMisc, i) && edit.misc[i] != saved.misc[i])
            same = false;
    }
    if (same)
        same = std::memcmp(edit.chordMemory, saved.chordMemory, sizeof edit.chordMemory) == 0 &&
               std::memcmp(edit.name, saved.name, sizeof edit.name) == 0 &&
               std::memcmp(edit.author, saved.author, sizeof edit.author) == 0 &&
               std::memcmp(edit.comment, saved.comment, sizeof edit.comment) == 0 &&
               edit.category == saved.category && edit.compareByte == saved.compareByte;
    // In compare mode the edit buffer holds the saved sound, so a difference means that sound has
    // been edited. The flag is set before byte 4 is cleared, so that ProcComplexCompare(0) keeps
    // this edit instead of restoring the stashed one. With byte 4 at 0, its own call back into
    // this method does not enter here again.
    if (!same && m_pAll->general[4] != 0) {
        m_bCompareEdit = true;
        SetGeneralParameter(4, 0, true);
    }
    return same;
}

void CSR4Vst::SetProgParamModified(bool modified) {
    tagSR4SelectionStatus& status = m_pAll->status;
    if ((status.modified != 0) == modified)
        return;
    status.modified = modified ? 1 : 0;
    if (modified) {
        status.modifiedBank = status.bank;
        // The mark is removed only if it names the selected program. If it names bank 2 program 5
        // and program 6 is now selected, it stays at 2/5.
        status.modifiedProgram = status.program;
    } else if (status.modifiedBank == status.bank && status.modifiedProgram == status.program) {
        status.modifiedBank = -1;
        status.modifiedProgram = -1;
    }
}

// Switching on stashes the edit in compareBuffer and loads the saved program in its place.
// Switching off brings the stash back, unless m_bCompareEdit says that the saved sound was edited
// meanwhile; then the current buffer stays and the stash is dropped.
void CSR4Vst::ProcComplexCompare(int value) {
    const bool on = value != 0;
    if (on) {
        PullEditState();
        m_pAll->compareBuffer = m_pAll->editBuffer;
        m_pAll->editBuffer = m_pAll->savedProgram;
        RefreshAllParameters(false);
    } else {
        if (m_bCompareEdit) {
            m_bCompareEdit = false;
            PullEditState();
        } else {
            m_pAll->editBuffer = m_pAll->compareBuffer;
            RefreshAllParameters(false);
        }
        std::memset(&m_pAll->compareBuffer, 0, sizeof m_pAll->compareBuffer);
    }
    // Comes last because the check needs the edit buffer in its final state.
    SetProgParamModified(!CompareEditBuffer());
}

// Accepts banks 0 to 3 only, while the initialising and record-copying methods below accept 0 to
// 7.
bool CSR4Vst::CopyProgram(int bank, int program) {
    if (bank < 0 || bank > 3 || program < 0 || program > 127)
        return false;
    PullEditState();
    m_pAll->banks[bank].programs[program] = m_pAll->editBuffer;
    return true;
}

bool CSR4Vst::WriteProgram(int bank, int program) {
    if (!CopyProgram(bank, program))
        return false;
    tagSR4SelectionStatus& status = m_pAll->status;
    curProgram = program;
    status.program = program;
    // CopyProgram has already pulled the edit state, so the bank slot, savedProgram and the edit
    // buffer now agree.
    m_pAll->savedProgram = m_pAll->editBuffer;
    std::memset(&m_pAll->compareBuffer, 0, sizeof m_pAll->compareBuffer);
    status.modifiedBank = -1;
    status.modifiedProgram = -1;
    // Written directly rather than through SetGeneralParameter: a switch-off by way of
    // ProcComplexCompare would load the edit buffer from compareBuffer, which has just been
    // zeroed.
    m_pAll->general[4] = 0;
    SetProgram(bank, program, false);
    // Cleared after SetProgram, so the flag ends at 0 whatever that call did to it.
    status.modified = 0;
    return true;
}

// False means that nothing differed from the saved program, not that the reset failed.
bool CSR4Vst::ResetAllProgParameters() {
    if (CompareEditBuffer())
        return false;
    m_pAll->editBuffer = m_pAll->savedProgram;
    SetProgParamModified(false);
    RefreshAllParameters(false);
    return true;
}

// Program parameters return to their saved value in integer form, misc parameters go to 0, and
// other kinds are refused.
bool CSR4Vst::ResetProgParameter(int kind, int index) {
    if (!CSR4Params::IsIndexInRange(kind, index))
        return false;
    if (kind == kKindProgram) {
        SetProgParameter(kind, index, int(GetSavedProgParameter(kind, index, true)), false);
        return true;
    }
    if (kind == kKindMisc) {
        SetProgParameter(kind, index, 0, false);
        return true;
    }
    return false;
}

void CSR4Vst::InitializeEditBuffer(bool refresh, bool keepCompareAndSaved, bool recheck) {
    CSR4Params::InitializeProgParams(m_pAll->editBuffer);
    std::memset(m_pAll->status.reserved, 0, sizeof m_pAll->status.reserved);
    // Without keepCompareAndSaved the blank program also becomes the reference and bank 0 program
    // 0 is selected, so nothing counts as modified. With it, the old savedProgram survives and
    // recheck can flag the blank buffer as an edit.
    if (!keepCompareAndSaved) {
        m_pAll->compareBuffer = m_pAll->editBuffer;
        m_pAll->savedProgram = m_pAll->editBuffer;
        m_pAll->status.bank = 0;
        m_pAll->status.program = 0;
        curProgram = 0;
        m_pAll->status.modified = 0;
    }
    if (recheck)
        SetProgParamModified(!CompareEditBuffer());
    if (refresh)
        RefreshAllParameters(false);
}

void CSR4Vst::InitializeProgParams(int bank, int program, bool refresh) {
    if (bank < 0 || bank > 7 || program < 0 || program > 127)
        return;
    CSR4Params::InitializeProgParams(m_pAll->banks[bank].programs[program]);
    if (refresh)
        RefreshAllParameters(false);
}

void CSR4Vst::InitializeProgParamsFromBrowser(int bank, int program, bool refresh) {
    if (bank < 0 || bank > 7 || program < 0 || program > 127)
        return;
    CSR4Params::InitializeProgParams(m_pAll->banks[bank].programs[program]);
    // Unless general byte 1 is 1, the blank program also replaces the edit buffer and its saved
    // reference, even when the slot is not the selected one. InitializeProgParams leaves both
    // alone.
    if (m_pAll->general[1] != 1) {
        m_pAll->editBuffer = m_pAll->banks[bank].programs[program];
        m_pAll->savedProgram = m_pAll->editBuffer;
    }
    if (refresh)
        RefreshAllParameters(false);
}

// Resets the stored bank only; the edit buffer and savedProgram keep their contents even when this
// bank is selected.
void CSR4Vst::InitializeBankParams(int bank, bool refresh) {
    if (bank < 0 || bank > 7)
        return;
    for (auto& program : m_pAll->banks[bank].programs)
        CSR4Params::InitializeProgParams(program);
    std::memset(m_pAll->banks[bank].reserved, 0, sizeof m_pAll->banks[bank].reserved);
    if (refresh)
        RefreshAllParameters(false);
}

void CSR4Vst::InitializeGlobalParams(bool refresh) {
    CSR4Params::InitializeGlobalParams(m_pAll->global);
    if (refresh)
        RefreshAllParameters(false);
}

void CSR4Vst::InitializeAllParams(bool refresh) {
    CSR4Params::InitializeAllParams(*m_pAll);
    // curProgram lies outside the block that was just initialised, so it has to be reset
    // separately.
    curProgram = 0;
    if (refresh)
        RefreshAllParameters(false);
}

void CSR4Vst::InitializeUnusedValues() {
    for (int i : {3, 5, 6, 7})
        m_pAll->general[i] = 0;
}

// Leaves the edit buffer itself untouched: it marks the selected program as the modified one and
// empties the compare stash.
void CSR4Vst::ResetEditBuffer() {
    m_pAll->status.modifiedBank = m_pAll->status.bank;
    m_pAll->status.modifiedProgram = m_pAll->status.program;
    std::memset(&m_pAll->compareBuffer, 0, sizeof m_pAll->compareBuffer);
}

bool CSR4Vst::ResetGlobalParameter(int kind, int index) {
    if (!CSR4Params::IsIndexInRange(kind, index))
        return false;
    const auto* d = CSR4Params::GetParamDesc(kind, index);
    switch (kind) {
    case kKindGlobal: {
        // The default is in the row's own units; its integer form goes through the stored float.
        const float stored = d ? Q7240::CParameter::Regulate(d->def, d->min, d->max) : 0.0f;
        SetGlobalParameter(kind, index, CSR4Params::ConvertFloatToIntValue(kind, index, stored));
        return true;
    }
    case kKindTune: {
        // The default micro-tuning depends on the selected scale type, so the reset returns to
        // that scale's row. The mask keeps the row within 0 to 15.
        const int type = int(GetGlobalParameter(kKindGlobal, kScaleType, true));
        SetGlobalParameter(kind, index, int(CSR4Params::m_aiTuningScaleInitMicroTunes[type & 15][index]));
        return true;
    }
    case kKindHost:
    case kKindEditor:
        SetGlobalParameter(kind, index, d ? int(d->def) : 0);
        return true;
    case kKindCategoryName: {
        const auto* name = CSR4Params::GetCategoryNameParamDesc(index);
        // All 32 bytes are cleared before at most 16 are copied, so the name is terminated and no
        // old characters remain.
        std::memset(m_pAll->global.categoryNames[index], 0, 32);
        std::memcpy(m_pAll->global.categoryNames[index], name->defaultText, strnlen(name->defaultText, 16));
        return true;
    }
    default:
        return false;
    }
}

// The record has to lie outside the target slot, which is zeroed before the copy.
bool CSR4Vst::CopyProgData(const tagSR4ProgParam* record, int bank, int program, bool alsoEdit) {
    if (!record || bank < 0 || bank > 7 || program < 0 || program > 127)
        return false;
    tagSR4ProgParam& target = m_pAll->banks[bank].programs[program];
    std::memset(&target, 0, sizeof target);
    target = *record;
    const bool current = bank == m_pAll->status.bank && program == curProgram;
    // With general byte 1 at 1, only a copy onto the selected program reaches the edit buffer: if
    // 0/3 is selected, a record for 0/4 changes just the bank slot. The three buffers are set
    // alike, so the new program starts without differences.
    if (alsoEdit && (m_pAll->general[1] != 1 || current)) {
        m_pAll->editBuffer = *record;
        m_pAll->compareBuffer = *record;
        m_pAll->savedProgram = *record;
    }
    RefreshAllParameters(false);
    return true;
}

// Loads the record into the edit buffer and leaves savedProgram alone, so its differences count as
// edits at the next comparison. PasteEditBufferProgData goes the other way, from the edit buffer
// out to the caller's record.
void CSR4Vst::CopyEditBufferProgData(const tagSR4ProgParam* record) {
    if (!record)
        return;
    m_pAll->editBuffer = *record;
    RefreshAllParameters(false);
}

void CSR4Vst::PasteEditBufferProgData(tagSR4ProgParam* record) const {
    if (record)
        *record = m_pAll->editBuffer;
}

bool CSR4Vst::CopyBankData(const tagSR4BankParam* record, int bank) {
    if (!record || bank < 0 || bank > 7)
        return false;
    m_pAll->banks[bank] = *record;
    RefreshAllParameters(false);
    return true;
}

// Unlike CopyBankData, this also reloads the edit buffer and savedProgram from the new bank, so
// the selected program changes at once.
void CSR4Vst::CopyCurBankData(const tagSR4BankParam* record) {
    if (!record)
        return;
    const int bank = CSR4Params::NormalizeBank(m_pAll->status.bank);
    m_pAll->banks[bank] = *record;
    m_pAll->editBuffer = m_pAll->banks[bank].programs[curProgram & 127];
    m_pAll->savedProgram = m_pAll->editBuffer;
    RefreshAllParameters(false);
}

namespace {

// The runs of program parameters that the wrappers copy as one block.
struct Run {
    int first, count;
};

// Four parameters per oscillator: n = 2 gives 8 to 11. The callers check n before asking for a
// run.
Run vcoRun(int n) {
    return {4 * n, 4};
}
// n = 0 gives parameters 28 to 31 and n = 1 gives 32 to 35, the two groups that SwapEg exchanges.
Run egRun(int n) {
    return {28 + 4 * n, 4};
}
// Six parameters each: 43 to 48 for n = 0 and 49 to 54 for n = 1.
Run mgRun(int n) {
    return {43 + 6 * n, 6};
}

} // namespace

void CSR4Vst::CopyVcoData(const float* vco, int n) {
    if (!vco || n < 0 || n > 3)
        return;
    const Run r = vcoRun(n);
    std::memcpy(&m_pAll->editBuffer.params[r.first], vco, sizeof(float) * size_t(r.count));
    RefreshAllParameters(false);
}

void CSR4Vst::SetEgData(const float* eg, int n) {
    if (!eg || n < 0 || n > 1)
        return;
    const Run r = egRun(n);
    std::memcpy(&m_pAll->editBuffer.params[r.first], eg, sizeof(float) * size_t(r.count));
    RefreshAllParameters(false);
}

void CSR4Vst::SetMgData(const float* mg, int n) {
    if (!mg || n < 0 || n > 1)
        return;
    const Run r = mgRun(n);
    std::memcpy(&m_pAll->editBuffer.params[r.first], mg, sizeof(float) * size_t(r.count));
    RefreshAllParameters(false);
}

// The result is the number of bytes written, 16 for four floats, or 0 when the request is refused.
// GetMgSetting writes six floats, so its caller needs room for 24 bytes.
int CSR4Vst::GetVcoSetting(float* out, int n) const {
    if (!out || n < 0 || n > 3)
        return 0;
    std::memcpy(out, &m_pAll->editBuffer.params[vcoRun(n).first], 16);
    return 16;
}

int CSR4Vst::GetEgSetting(float* out, int n) const {
    if (!out || n < 0 || n > 1)
        return 0;
    std::memcpy(out, &m_pAll->editBuffer.params[egRun(n).first], 16);
    return 16;
}

int CSR4Vst::GetMgSetting(float* out, int n) const {
    if (!out || n < 0 || n > 1)
        return 0;
    std::memcpy(out, &m_pAll->editBuffer.params[mgRun(n).first], 24);
    return 24;
}

void CSR4Vst::CopyEffectData(const SQ7240FxProgramParam* block, int slot) {
    if (!block || slot < 0 || slot > 1)
        return;
    m_pAll->editBuffer.fx[slot] = *block;
    RefreshAllParameters(false);
}

void CSR4Vst::CopyChordMemoryData(const int8_t* chord) {
    if (!chord)
        return;
    // memmove allows the source to overlap the edit buffer's own chord memory. SetChordMemory is
    // then given the edit buffer's copy, not the caller's block.
    std::memmove(m_pAll->editBuffer.chordMemory, chord, 128);
    SetChordMemory(m_pAll->editBuffer.chordMemory);
    RefreshAllParameters(false);
}

// Both values of a pair are read before either is written, so no third buffer is needed. They
// travel in integer form: 28 changes places with 32, and so on up to 31 with 35.
void CSR4Vst::SwapEg() {
    for (int i = 0; i < 4; ++i) {
        const int filterEg = int(GetProgParameter(kKindProgram, 28 + i, true));
        const int ampEg = int(GetProgParameter(kKindProgram, 32 + i, true));
        SetProgParameter(kKindProgram, 28 + i, ampEg, false);
        SetProgParameter(kKindProgram, 32 + i, filterEg, false);
    }
    RefreshAllParameters(false);
}

void CSR4Vst::SwapMg() {
    for (int i = 0; i < 6; ++i) {
        const int first = int(GetProgParameter(kKindProgram, 43 + i, true));
        const int second = int(GetProgParameter(kKindProgram, 49 + i, true));
        SetProgParameter(kKindProgram, 43 + i, second, false);
        SetProgParameter(kKindProgram, 49 + i, first, false);
    }
    RefreshAllParameters(false);
}

void CSR4Vst::SetCategory(int category) {
    if (category < 0 || category > 15 || m_pAll->editBuffer.category == category)
        return;
    m_pAll->editBuffer.category = category;
    // The category is part of the comparison, so returning to the saved one clears the modified
    // flag if nothing else differs.
    SetProgParamModified(!CompareEditBuffer());
}

} // namespace SR4
