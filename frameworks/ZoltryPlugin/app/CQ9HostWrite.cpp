// Writing the edit data into the user and library banks, clearing and initialising
// parts, the parts' base values, and the start-up state of the host.

#include "CQ9Host.h"

#include <cstring>

#include "app/CQ9InitRecords.h"
#include "app/Q9Preset.h"
#include "fx/CQ9fx.h"

namespace velmar::q9app {

namespace {

bool IsWritable(int bank) noexcept {
    const int type = Q9Preset::GetBankType(bank);
    return type == 4 || type == 5;
}

void SetClearedName(PROG& prog) noexcept {
    std::memset(prog.name, '-', 12);
    prog.name[12] = 0;
}

void SetInitPianoName(PROG& prog) noexcept {
    std::memcpy(prog.name, "Init Piano  ", 12);
    prog.name[12] = 0;
}

// The base values the part's main offsets shift, taken from its program.
void CopyBaseValues(ProgOrgParam& org, const PROG& prog) noexcept {
    for (int k = 0; k < 2; ++k) {
        const PROG_OSC_EG& o = prog.osc[k];
        org.vdaLevel[k] = o.vda.level;
        org.vdfCutoff[k] = o.vdf.cutoff;
        org.vdfResonance[k] = o.vdf.resonance;
        org.vdfEgIntensity[k] = o.vdf.egIntensity;
        org.attack[k] = o.vdf.attackTime, org.attack[2 + k] = o.vda.attackTime;
        org.decay[k] = o.vdf.decayTime, org.decay[2 + k] = o.vda.decayTime;
        org.release[k] = o.vdf.releaseTime, org.release[2 + k] = o.vda.releaseTime;
    }
    std::memcpy(org.ifxBalance, prog.ifx.balance, sizeof org.ifxBalance);
}

} // namespace

void CQ9Host::SetOrgParameter(int part) {
    ProgOrgParam* org = GetProgOrgParamPtr(part);
    const PROG* prog = GetTGProgDataPointer(part);
    if (org && prog)
        CopyBaseValues(*org, *prog);
}

void CQ9Host::ClearMainOffset_(int part) {
    if (int8_t* offsets = GetMainOffsetPtr(part))
        std::memset(offsets, 0, 25);
}

// The part's offsets of the current mode cleared and its base record reset.
void CQ9Host::ClearPartRecords_(int part) {
    ClearMainOffset_(part);
    if (ProgOrgParam* org = GetProgOrgParamPtr(part))
        *org = CQ9InitRecords::sm_mInitProgOrgParam;
}

void CQ9Host::ApplyPerformanceToProgEdit(int part) {
    ClearMainOffset_(part);
    SetOrgParameter(part);
}

// The writes into the banks, and the edit buffers and base records they read and set, are
// under the tone-generator lock: a program change in the render call loads from the banks
// into the same buffers under it. The slot is found first, outside the lock: that may give
// its bank a copy of its own (which holds the same bytes), too long a wait for the render call.
void CQ9Host::WriteCombination(int bank, int number) {
    COMBI* slot = IsWritable(bank) ? GetBankCombination(bank, number) : nullptr;
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    for (int p = 0; p < 8; ++p) {
        ClearMainOffset_(p);
        SetOrgParameter(p);
    }
    if (slot)
        *slot = m_CombiEdit;
}

void CQ9Host::WriteProgram(int part, int bank, int number) {
    PROG* slot = IsWritable(bank) && GetTGTimbreDataPointer(part) ? GetBankProgram(bank, number) : nullptr;
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    TIMBRE* entry = GetTGTimbreDataPointer(part);
    if (!entry) {
        SetOrgParameter(part);
        return;
    }
    ClearMainOffset_(part);
    entry->programBank = uint8_t(bank);
    entry->programNumber = uint8_t(number);
    SetOrgParameter(part);
    if (slot)
        *slot = *GetTGProgDataPointer(part);
}

void CQ9Host::WriteDrumKit(int part, int bank, int kit) {
    PROG* prog = GetTGProgDataPointer(part);
    if (!prog)
        return;
    DRUMKIT* slot = IsWritable(bank) ? GetBankDrumKit(bank, kit) : nullptr;
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    prog->drumKitBank = uint8_t(bank);
    prog->drumKitNumber = uint8_t(kit);
    if (slot)
        *slot = prog->drumKit;
}

// The routing and the two effect types of the tone generator's part into its insert
// section, so a cleared or initialised part no longer plays through the old effects.
void CQ9Host::SendIFxTypes_(int part) {
    if (part < 0 || part >= kParts || !m_apFx[1 + part])
        return;
    INSERT_FX block;
    int routing = 2;
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        block = m_TgData.prog[part].ifx;
        if (m_TgData.prog[part].oscMode == 2)
            routing = (block.switches >> 4) & 1;
    }
    std::lock_guard<std::recursive_mutex> lock(EffectLock());
    m_apFx[1 + part]->SetParameter(2, 8, routing, 0);
    m_apFx[1 + part]->SetParameter(2, 0, block.type[0], 0);
    m_apFx[1 + part]->SetParameter(2, 1, block.type[1], 0);
}

// Every insert section as above, and the master section's two types from the buffer.
void CQ9Host::SendAllFxTypes_() {
    for (int p = 0; p < kParts; ++p)
        SendIFxTypes_(p);
    if (!m_apFx[0])
        return;
    INSERT_FX block;
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        block = m_TgData.mfx.slots;
    }
    std::lock_guard<std::recursive_mutex> lock(EffectLock());
    m_apFx[0]->SetParameter(2, 0, block.type[0], 0);
    m_apFx[0]->SetParameter(2, 1, block.type[1], 0);
}

void CQ9Host::ClearPartData_(int part) {
    const int mode = GetDspMode();
    TIMBRE* entry = GetTGTimbreDataPointer(part);
    PROG* prog = GetTGProgDataPointer(part);
    if (!entry || !prog || part < 0 || part >= kParts)
        return;
    *prog = CQ9InitRecords::sm_mInitTgProgParam;
    *entry = mode == 0 ? CQ9InitRecords::sm_mInitCombiTimbreParam : CQ9InitRecords::sm_mInitTimbreParam;
    if (mode != 0)
        entry->ifxSwitch = 0;
    ClearPartRecords_(part);
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        m_TgData.prog[part] = *prog;
        m_TgData.timbre[part] = *entry;
    }
    SetClearedName(*prog);
    if (mode == 0)
        BusConvertToTG(part);
    SetTimbreOnOff(part, 1, false);
}

void CQ9Host::ClearPart(int part, bool notify) {
    ClearPartData_(part);
    SendIFxTypes_(part);
    if (notify)
        PostClearPart(part);
}

void CQ9Host::PostClearPart(int part) {
    Notify([&](CQHSHostListener& l) { l.OnPartCleared(part); });
}

void CQ9Host::PostClearAll() {
    Notify([](CQHSHostListener& l) { l.OnEverythingCleared(); });
}

void CQ9Host::ClearAll() {
    const int mode = GetDspMode();
    if (mode == 2) {
        ClearPartData_(0);
    } else if (mode == 0 || mode == 1) {
        {
            std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
            (mode == 0 ? m_CombiEdit.mfx : m_MultiEdit.mfx) = CQ9InitRecords::sm_mInitMFxEffectParam;
            m_TgData.mfx = CQ9InitRecords::sm_mInitMFxEffectParam;
        }
        if (mode == 0) {
            std::memset(m_CombiEdit.category, 0, 8);
            std::memcpy(m_CombiEdit.name, "------------", 13);
        }
        for (int p = 0; p < 8; ++p)
            ClearPartData_(p);
    }
    SendAllFxTypes_();
    PostClearAll();
}

bool CQ9Host::IsClearable(int part) {
    const TIMBRE* entry = GetTGTimbreDataPointer(part);
    return entry && !entry->IsOff();
}

// The initial program and part entry, keeping the part's MIDI channel and output buses,
// which go back through the mode's part setter and are announced; the part sounds.
void CQ9Host::InitializePartData_(int part) {
    TIMBRE* entry = GetTGTimbreDataPointer(part);
    PROG* prog = GetTGProgDataPointer(part);
    if (!entry || !prog || part < 0 || part >= kParts)
        return;
    const int channel = (this->*m_pfnGetPartParameter)(part, 11, 0, nullptr);
    const int busAB = (this->*m_pfnGetPartParameter)(part, 2, 0, nullptr);
    const int busCD = (this->*m_pfnGetPartParameter)(part, 3, 0, nullptr);
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        *prog = CQ9InitRecords::sm_mInitTgProgParam;
        *entry = GetDspMode() == 0 ? CQ9InitRecords::sm_mInitCombiTimbreParam
                                   : CQ9InitRecords::sm_mInitTimbreParam;
    }
    (this->*m_pfnSetPartParameter)(part, 11, 0, channel, nullptr);
    NotifyTrackParameterChanged(part, 11);
    (this->*m_pfnSetPartParameter)(part, 2, busAB, 0, nullptr);
    NotifyTrackParameterChanged(part, 2);
    (this->*m_pfnSetPartParameter)(part, 3, busCD, 0, nullptr);
    NotifyTrackParameterChanged(part, 3);
    ClearPartRecords_(part);
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        m_TgData.prog[part] = *prog;
        m_TgData.timbre[part] = *entry;
    }
    LoadDrumKit(part, 0, 0);
    if (GetDspMode() == 0)
        BusConvertToTG(part);
    SetTimbreOnOff(part, 0, false);
}

void CQ9Host::InitializePart(int part) {
    InitializePartData_(part);
    SetIFxAllParameterToRVL(part);
}

void CQ9Host::InitializeAll() {
    const int mode = GetDspMode();
    const int parts = mode == 2 ? 1 : (mode >= 0 ? 8 : 0);
    for (int p = 0; p < parts; ++p) {
        InitializePartData_(p);
        if (PROG* prog = GetTGProgDataPointer(p))
            SetInitPianoName(*prog);
    }
    if (mode == 0)
        std::memcpy(m_CombiEdit.name, "Init Combi", 11);
    SendAllFxTypes_();
}

void CQ9Host::InitializeProg(int part) {
    PROG* prog = GetTGProgDataPointer(part);
    if (!prog || part < 0 || part >= kParts)
        return;
    *prog = CQ9InitRecords::sm_mInitTgProgParam;
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    m_TgData.prog[part] = *prog;
}

void CQ9Host::ClearProg(int part) {
    InitializeProg(part);
    if (GetTGProgDataPointer(part))
        SetTimbreOnOff(part, 1, false);
}

// The first factory program with the first factory kit, as program 0 of bank 0 of multi
// part 0 and of the program-mode part.
void CQ9Host::SetPreLoadProgram() {
    if (!m_pPreset || !m_pPreset->IsLoaded())
        return;
    PROG prog{};
    std::memcpy(&prog, m_pPreset->GetProgramPointer(0, 0), Q9Preset::kCardProgramSize);
    Q9Preset::FixPresetResonance(reinterpret_cast<uint8_t*>(&prog));
    Q9Preset::FixPresetFxPan(reinterpret_cast<uint8_t*>(&prog));
    Q9Preset::FixPresetFxNumber(reinterpret_cast<uint8_t*>(&prog));
    std::memcpy(&prog.drumKit, m_pPreset->GetDrumKitPointer(0, 0), sizeof prog.drumKit);
    m_MultiEdit.prog[0] = prog;
    m_MultiEdit.timbre[0].programBank = m_MultiEdit.timbre[0].programNumber = 0;
    m_ProgModeEdit.prog = prog;
    m_ProgModeEdit.timbre.programBank = m_ProgModeEdit.timbre.programNumber = 0;
    // Their base values follow, so the first offset moves from the program's own values.
    CopyBaseValues(m_aMultiOrg[0], prog);
    CopyBaseValues(m_ProgModeOrg, prog);
}

// The tone generator's buffer as program mode plays it: initial parts around the
// program-mode part, which listens on the global channel.
void CQ9Host::SetPreLoadData() {
    *m_pGlobal = CQ9InitRecords::sm_mInitGlobalParam;
    if (GetDspMode() == 2)
        SetGlobalParameter(6, m_pGlobal->channel, 0, nullptr);
    SetGlobalParameter(20, 0, 0, nullptr);
    m_fOutputGain = m_fCurrentOutputGain = 1.0f;
    // The effect sections start afresh: no tail of the previous session is heard.
    ResetEffectSections_(kParts);
    ResetEditingState_();
    m_fTempo = 0.0f;
    SetAudiblePartsMask(0x1FF);
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        for (int p = 0; p < kParts; ++p) {
            m_TgData.timbre[p] = CQ9InitRecords::sm_mInitCombiTimbreParam;
            m_TgData.prog[p] = CQ9InitRecords::sm_mInitTgProgParam;
        }
        TIMBRE& preview = m_TgData.timbre[8];
        preview.busAB = preview.busCD = 1;
        preview.ifxSwitch = 1;
        preview.send[0] = preview.send[1] = 0;
        const COMBI& combi = CQ9InitRecords::sm_mInitCombiParam;
        std::memcpy(m_TgData.name, combi.name, sizeof m_TgData.name);
        m_TgData.mfx = combi.mfx;
        std::memcpy(m_TgData.tail, combi.category, sizeof m_TgData.tail);
    }
    m_CombiEdit = CQ9InitRecords::sm_mInitCombiParam;
    m_MultiEdit = CQ9InitRecords::sm_mInitTgMultiParam;
    m_ProgModeEdit = CQ9InitRecords::sm_mInitTgProgModeParam;
    for (int p = 0; p < 8; ++p) {
        TIMBRE& t = m_MultiEdit.timbre[p];
        t.busAB = 1, t.busCD = 2;
        t.channel = uint8_t(0x10 + p);
        SetClearedName(m_MultiEdit.prog[p]);
    }
    m_MultiEdit.timbre[0].channel &= uint8_t(~0x10);
    m_ProgModeEdit.timbre.busAB = m_ProgModeEdit.timbre.busCD = 1;
    m_ProgModeEdit.timbre.channel &= uint8_t(~0x10);
    FillBanks_(false);
    Suspend();
    SetTempo(120.0f);

    SetMode(0, true);
    LoadCombination(0, 0);
    SetPreLoadProgram();
    SetPage(4, false);
    SetMode(2, true);
    // The first program of the best bank when its file was read, else the first factory one.
    LoadProgram(0, m_bBestLoaded ? 39 : 0, 0, false);
    Notify([](CQHSHostListener& l) { l.OnAllDataLoaded(); });
}

} // namespace velmar::q9app
