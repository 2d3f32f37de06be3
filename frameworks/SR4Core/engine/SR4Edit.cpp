// Edit buffer bookkeeping: the modified check against the saved program, compare mode,
// the general bytes, writing and resetting programs.
#include <cstring>

#include "engine/SR4Vst.h"

namespace {

constexpr int kDModValueParams[] = {6, 18, 22, 26, 30};

bool isDModValue(int index) {
    for (int v : kDModValueParams)
        if (v == index)
            return true;
    return false;
}

} // namespace

namespace SR4 {

void CSR4Vst::SetGeneralParameter(int index, int value, bool skipIfSame) {
    if (index < 0 || index > 31)
        return;
    if (skipIfSame && m_pAll->general[index] == int8_t(value))
        return;
    m_pAll->general[index] = int8_t(value);
    ProcIfComplexParameter(kKindGeneral, index, value);
}

int CSR4Vst::GetGeneralParameter(int index) const {
    return index >= 0 && index <= 31 ? m_pAll->general[index] : 0;
}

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
        return saved.fx[kind - 1].params[index];
    default:
        return 0.0f;
    }
}

bool CSR4Vst::CompareEditBuffer() {
    const tagSR4ProgParam& edit = m_pAll->editBuffer;
    const tagSR4ProgParam& saved = m_pAll->savedProgram;
    bool same = true;
    for (int i = 0; i < 109 && same; ++i) {
        const auto* d = CSR4Params::GetParamDesc(kKindProgram, i);
        if (d && d->compare &&
            CSR4Params::ConvertFloatToIntValue(kKindProgram, i, edit.params[i]) !=
                CSR4Params::ConvertFloatToIntValue(kKindProgram, i, saved.params[i]))
            same = false;
    }
    // The live controller positions (DMod values) and the slot number are not part of a sound.
    for (int slot = 0; slot < 2 && same; ++slot) {
        const SQ7240FxProgramParam& a = edit.fx[slot];
        const SQ7240FxProgramParam& b = saved.fx[slot];
        for (int i = 0; i < 64 && same; ++i)
            if (i != 13 && !isDModValue(i) && a.params[i] != b.params[i])
                same = false;
        if (a.type != b.type || std::strncmp(a.name, b.name, sizeof a.name) != 0)
            same = false;
    }
    for (int i = 0; i < 4 && same; ++i) {
        const auto* d = CSR4Params::GetParamDesc(kKindMisc, i);
        if (d && d->compare && edit.misc[i] != saved.misc[i])
            same = false;
    }
    if (same)
        same = std::memcmp(edit.chordMemory, saved.chordMemory, sizeof edit.chordMemory) == 0 &&
               std::memcmp(edit.name, saved.name, sizeof edit.name) == 0 &&
               std::memcmp(edit.author, saved.author, sizeof edit.author) == 0 &&
               std::memcmp(edit.comment, saved.comment, sizeof edit.comment) == 0 &&
               edit.category == saved.category && edit.compareByte == saved.compareByte;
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
        status.modifiedProgram = status.program;
    } else if (status.modifiedBank == status.bank && status.modifiedProgram == status.program) {
        status.modifiedBank = -1;
        status.modifiedProgram = -1;
    }
}

void CSR4Vst::ProcComplexCompare(bool on) {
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
    SetProgParamModified(!CompareEditBuffer());
}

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
    m_pAll->savedProgram = m_pAll->editBuffer;
    std::memset(&m_pAll->compareBuffer, 0, sizeof m_pAll->compareBuffer);
    status.modifiedBank = -1;
    status.modifiedProgram = -1;
    m_pAll->general[4] = 0;
    SetProgram(bank, program, false);
    status.modified = 0;
    return true;
}

bool CSR4Vst::ResetAllProgParameters() {
    if (CompareEditBuffer())
        return false;
    m_pAll->editBuffer = m_pAll->savedProgram;
    SetProgParamModified(false);
    RefreshAllParameters(false);
    return true;
}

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

void CSR4Vst::SetCategory(int category) {
    if (category < 0 || category > 15 || m_pAll->editBuffer.category == category)
        return;
    m_pAll->editBuffer.category = category;
    SetProgParamModified(!CompareEditBuffer());
}

} // namespace SR4
