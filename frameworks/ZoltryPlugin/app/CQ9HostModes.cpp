// Modes and pages: the per-mode routines, the state each mode remembers for the editor,
// and the work of a mode change (routines switched, tone-generator buffer loaded, voices
// silenced, controllers reset).

#include <cstring>
#include <utility>

#include "app/CQ9Host.h"
#include "app/CQ9InitRecords.h"
#include "app/Q9NameText.h"
#include "fx/CQ9fx.h"

namespace velmar::q9app {

namespace {

// Keeps one state record for each of the combination, multi and program modes and switches the
// host between them through tables of member-function pointers. OnPostSetMode marks the parts as
// changing, installs the mode's routines, silences the voices, fills the tone-generator buffer
// from that mode's edit data, restores page, program index and controllers, and lastly lets
// ResetEffectSections_ clear the marks. The routines must be installed before the current track or
// page is asked for. The editor's selection accessors reach the right record through Selection_,
// which hands out pointers into it.
void PutPage(uint8_t* field, int32_t page) noexcept {
    std::memcpy(field, &page, sizeof page);
}

// The page is held as raw bytes in the state records, so it is copied rather than read through a
// cast pointer, which could be misaligned. The field must hold at least four bytes.
int32_t ReadPage(const uint8_t* field) noexcept {
    int32_t page = 0;
    std::memcpy(&page, field, sizeof page);
    return page;
}

// The starting record for multi mode and for the performance inside a combination: everything zero
// except page 4, kept 4 and a mask with all eight parts audible.
tagQ9CurMultiParam InitCurMultiParam() noexcept {
    tagQ9CurMultiParam r{};
    r.kept = 4;
    r.soundMask = 0xFF;
    PutPage(r.page, 4);
    return r;
}

} // namespace

// Built once by a lambda called on the spot: all zero except three entries per oscillator at 49.
// ResetEditingState_ copies it into the parts of each mode.
const tagQ9ProgParam CQ9Host::sm_mInitProgParam = [] {
    tagQ9ProgParam r{};
    for (auto& osc : r.osc) {
        osc.pitchEg[3] = 49;
        osc.vdf[10] = 49;
        osc.vda[8] = 49;
    }
    return r;
}();

// The host's MIDI, mode and parameter state at initialisation, with the combination
// mode's routines installed.
void CQ9Host::InitializeHostState_() {
    // Comes first because questions such as the current track go through the pointers installed
    // here.
    InstallModeRoutines_(0);
    m_EventQueue.read = m_EventQueue.write = m_EventQueue.count = 0;
    std::memset(m_aiRegisteredFlag, 0, sizeof m_aiRegisteredFlag);
    for (int ch = 0; ch < 16; ++ch)
        m_aucNrpnMsb[ch] = m_aucNrpnLsb[ch] = m_aucRpnMsb[ch] = m_aucRpnLsb[ch] = 0;
    std::memset(m_abNoteWindow, 0, sizeof m_abNoteWindow);
    std::memset(m_abRotaryFast, 0, sizeof m_abRotaryFast);
    m_iCurMode = GetMode();
    ResetEditingState_();
}

// What the editor and the parameter families remember of the session: note information,
// pending bank selects, learn state, previews and the browser layer, the mode state
// records, the program parameter blocks, offsets and base values, the editing scratch
// values and the file names. The start of a host and an editor's "new" both begin here.
void CQ9Host::ResetEditingState_() {
    // Held-note books are dropped without notices to the editor, so notes still sounding are
    // forgotten rather than released.
    std::memset(m_aNoteInfo, 0, sizeof m_aNoteInfo);
    for (int ch = 0; ch < 16; ++ch) {
        // The -1 is just a filler; the flag beside it decides whether a bank select is waiting.
        m_aiPendingBank[ch] = -1;
        m_abPendingBank[ch] = 0;
    }
    m_iLearnShown = m_iLearnMode = m_iLearnTarget = 0;
    m_Preview = PreviewState{};
    ResetBrowser_();
    m_iOldMode = 0;
    m_iModeChange = 0;
    std::memset(m_aiPartChange, 0, sizeof m_aiPartChange);
    m_iProgramIndex = 0;
    m_CurMulti = InitCurMultiParam();
    // The whole combination record is cleared first and its performance part filled afterwards;
    // the other order would wipe the mask and page again.
    m_CurCombi = tagQ9CurCombiParam{};
    m_CurCombi.perf = InitCurMultiParam();
    m_CurProgMode = tagQ9CurProgModeParam{};
    m_CurProgMode.kept = 4;
    m_CurProgMode.soundMask = 0xFF;
    PutPage(m_CurProgMode.page, 4);
    m_iLastProgParamId = 0;
    std::memset(m_aiProgMargin, 0, sizeof m_aiProgMargin);
    // Combination and multi mode have eight parts each with their own program parameters and base
    // values; program mode has a single set, filled after the loop.
    for (int p = 0; p < 8; ++p) {
        m_aCombiProgParam[p] = m_aMultiProgParam[p] = sm_mInitProgParam;
        m_aCombiOrg[p] = m_aMultiOrg[p] = CQ9InitRecords::sm_mInitProgOrgParam;
    }
    m_ProgModeProgParam = sm_mInitProgParam;
    m_ProgModeOrg = CQ9InitRecords::sm_mInitProgOrgParam;
    std::memset(m_aacCombiOffset, 0, sizeof m_aacCombiOffset);
    std::memset(m_aacMultiOffset, 0, sizeof m_aacMultiOffset);
    std::memset(m_acProgModeOffset, 0, sizeof m_acProgModeOffset);
    m_iLastMainParamId = 0;
    std::memset(m_aiMainMargin, 0, sizeof m_aiMainMargin);
    m_sQ9AllFileName.clear();
    m_sQ9CombiFileName.clear();
    m_sQ9MultiFileName.clear();
    m_sQ9ProgFileName.clear();
}

// Fills the 24 table entries at compile-time indices, so entry F writes field F of mode M without
// testing the mode on each call. A mode change must therefore fill the table again.
template <PMode M> void CQ9Host::SetupProgOrgParamFunctionTable() {
    [this]<size_t... F>(std::index_sequence<F...>) {
        ((m_apfnSetProgOrgParam[F] = &CQ9Host::SetProgOrgParam_<M, int(F)>), ...);
    }
    (std::make_index_sequence<24>{});
}

// Base values are stored as bytes into the mode's record of the part; the resonances keep
// their off flag (bit 7). Fields 20..23 are the insert-effect balances.
template <PMode M, int Field> void CQ9Host::SetProgOrgParam_(int value, int part) {
    // No record for the part means the value is dropped.
    ProgOrgParam* org = ProgOrg_(M, part);
    if (!org)
        return;
    // The field number is used as the byte offset, so the order and size of the record's members
    // are part of this contract.
    auto* bytes = reinterpret_cast<uint8_t*>(org);
    // Bit 7 survives the write: a stored 0x85 set to 10 becomes 0x80 | 0x0A = 0x8A.
    if (Field == 4 || Field == 5)
        bytes[Field] = uint8_t((bytes[Field] & 0x80) | (value & 0x7F));
    else
        bytes[Field] = uint8_t(value);
}

void CQ9Host::InstallModeRoutines_(PMode mode) {
    // One row of routines per mode, so that a mode's pointers are replaced together and do not mix
    // two modes.
    struct Routines {
        SetPartFn setPart;
        GetPartFn getPart;
        BlockFn block;
        CopyFn copy;
        TrackFn track;
        IFxPtrFn ifx;
        IFxNumFn ifxNum;
        PageFn page;
    };
    // The rows are indexed by mode number: combination 0, multi 1, program 2. Keep the order of
    // both rows and columns.
    static const Routines kRoutines[3] = {
        {&CQ9Host::SetCombiPartParameter, &CQ9Host::GetCombiPartParameter,
         &CQ9Host::GetProgDataPtrInCombiMode, &CQ9Host::SetProgDataToTgBufferInCombiMode,
         &CQ9Host::GetCurTrackNumInCombiMode, &CQ9Host::GetIFxPtrInCombiMode,
         &CQ9Host::GetCurIFxNumInCombiMode, &CQ9Host::GetPageInCombiMode},
        {&CQ9Host::SetMultiPartParameter, &CQ9Host::GetMultiPartParameter,
         &CQ9Host::GetProgDataPtrInMultiMode, &CQ9Host::SetProgDataToTgBufferInMultiMode,
         &CQ9Host::GetCurTrackNumInMultiMode, &CQ9Host::GetIFxPtrInMultiMode,
         &CQ9Host::GetCurIFxNumInMultiMode, &CQ9Host::GetPageInMultiMode},
        {&CQ9Host::SetProgPartParameter, &CQ9Host::GetProgPartParameter, &CQ9Host::GetProgDataPtrInProgMode,
         &CQ9Host::SetProgDataToTgBufferInProgMode, &CQ9Host::GetCurTrackNumInProgMode,
         &CQ9Host::GetIFxPtrInProgMode, &CQ9Host::GetCurIFxNumInProgMode, &CQ9Host::GetPageInProgMode},
    };
    // Any mode other than 1 and 2 gets the combination routines, which keeps the index inside the
    // table.
    const int m = mode == 1 || mode == 2 ? mode : 0;
    const Routines& r = kRoutines[m];
    m_pfnSetPartParameter = r.setPart;
    m_pfnGetPartParameter = r.getPart;
    m_pfnGetProgDataPtr = r.block;
    m_pfnSetProgDataToTgBuffer = r.copy;
    m_pfnGetCurTrackNum = r.track;
    m_pfnGetIFxPtr = r.ifx;
    m_pfnGetCurIFxNum = r.ifxNum;
    m_pfnGetPage = r.page;
    // The mode is a template argument and must be a constant, hence a branch for each value.
    if (m == 0)
        SetupProgOrgParamFunctionTable<0>();
    else if (m == 1)
        SetupProgOrgParamFunctionTable<1>();
    else
        SetupProgOrgParamFunctionTable<2>();
}

// Finishes a mode change. Modes 0 to 2 replace the sounding state, while mode 3, the global mode,
// leaves routines, buffer and voices as they are.
void CQ9Host::OnPostSetMode(PMode mode, PMode oldMode) {
    const float tempo = GetTempo();
    if (mode != 3) {
        {
            std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
            // The marks are set before anything is touched, so the renderer keeps the parts silent
            // until ResetEffectSections_ clears them.
            for (int p = 0; p < 8; ++p)
                m_aiPartChange[p] = 1;
            m_iModeChange = 1;
            m_iOldMode = oldMode;
            m_iCurMode = mode;
            // Must precede the GetCurTrackNum and page calls below, which would otherwise answer
            // for the mode just left.
            InstallModeRoutines_(mode);
            // All parts, the preview part included, are silenced before the buffer changes, so no
            // voice goes on playing with replaced program data.
            for (int p = 0; p < kParts; ++p)
                m_TG.TimbreSoundOff(p);
            LoadTgBufferForMode_(mode);
            for (int p = 0; p < (mode == 2 ? 1 : 8); ++p)
                ResetMainParamMargin(p);
            ResetProgParamMargin(GetCurTrackNum());
            // The stored mask covers the eight parts; 0x100 adds the preview part, which stays
            // audible. A mask of 0xFF becomes 0x1FF.
            const uint8_t mask = mode == 0 ? m_CurCombi.perf.soundMask
                                           : (mode == 1 ? m_CurMulti.soundMask : m_CurProgMode.soundMask);
            SetAudiblePartsMask(uint16_t(mask | 0x100));
        }
        // Goes back to the page that the new mode remembered; OnPostSetPage keeps it up to date.
        SetPageNoneAuthorized((this->*m_pfnGetPage)(), true);
        // The index comes from the combination itself or from the current part's program. The & 7
        // keeps the track inside the eight parts.
        m_iProgramIndex = mode == 0 ? m_CurCombi.number
                                    : (mode == 1 ? m_MultiEdit.timbre[m_CurMulti.curTrack & 7].programNumber
                                                 : m_ProgModeEdit.timbre.programNumber);
        if (GetOwner())
            GetOwner()->PostSetProgramIndex(m_iProgramIndex);
        {
            std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
            for (int ch = 0; ch < 16; ++ch)
                m_TG.ResetAllControllers(ch);
        }
        // The voices were cut without note-offs, so the editor is told to release all 128 keys and
        // to put bend at its centre (0, 64) and the wheel at 0.
        for (int note = 0; note < 128; ++note)
            Notify([&](CQHSHostListener& l) { l.OnNoteOff(note, 0); });
        Notify([](CQHSHostListener& l) { l.OnPitchBend(0, 64); });
        Notify([](CQHSHostListener& l) { l.OnModulationWheel(1, 0); });
    } else {
        {
            std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
            for (int p = 0; p < 8; ++p)
                m_aiPartChange[p] = 1;
            m_iModeChange = 1;
            // Forcing the global mode again keeps the performance that sounds under it.
            if (oldMode != 3)
                m_iOldMode = oldMode;
            m_iCurMode = mode;
        }
        // Page 10 is shown but not remembered, since OnPostSetPage stores pages for modes 0 to 2
        // alone.
        SetPageNoneAuthorized(10, true);
    }
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        for (int p = 0; p < 8; ++p) {
            // The durations depend on the tempo, so they are worked out again for all eight parts,
            // using the tempo read at the start.
            UpdatePitchMgDuration(p, tempo, 0);
            UpdateCutoffMgDuration(p, tempo, 0);
            UpdateVdaMgDuration(p, tempo, 0);
        }
    }
    // Program mode has a single part and sends its inserts alone; combination and multi mode send
    // eight parts and the master effects. The global mode sends nothing because the effects were
    // not replaced.
    if (mode == 2) {
        SetIFxAllParameterToRVL(0);
    } else if (mode != 3) {
        for (int p = 0; p < 8; ++p)
            SetIFxAllParameterToRVL(p);
        SetMFxAllParameterToRVL();
    }
    // The insert sections and then the master section start afresh.
    ResetEffectSections_(8);
}

// The render path holds a part silent while its change flag is set.
void CQ9Host::ResetEffectSections_(int parts) {
    std::lock_guard<std::recursive_mutex> lock(EffectLock());
    // Section 1 + p belongs to part p and section 0 is the master. A missing section is skipped,
    // yet its part's mark is still cleared, or the part would stay silent.
    for (int p = 0; p < parts; ++p) {
        if (m_apFx[1 + p])
            m_apFx[1 + p]->Reset();
        m_aiPartChange[p] = 0;
    }
    if (m_apFx[0])
        m_apFx[0]->Reset();
    // Cleared last, when all sections have been reset.
    m_iModeChange = 0;
}

// The tone generator's buffer from the edit data of a mode (part 8, the preview part, and
// its program keep their contents in combination and multi mode).
void CQ9Host::LoadTgBufferForMode_(PMode mode) {
    // Called with the tone-generator lock held and after the voices are silenced.
    if (mode == 0) {
        CopyCombiToTgBuffer_();
        // The bus settings need a separate conversion for each part once the combination has been
        // copied.
        for (int p = 0; p < 8; ++p)
            BusConvertToTG(p);
    } else if (mode == 1) {
        // A multi has no name or category data to bring, so those areas are cleared instead of
        // keeping the previous mode's contents.
        std::memset(m_TgData.name, 0, sizeof m_TgData.name);
        m_TgData.mfx = m_MultiEdit.mfx;
        for (int p = 0; p < 8; ++p) {
            m_TgData.timbre[p] = m_MultiEdit.timbre[p];
            m_TgData.prog[p] = m_MultiEdit.prog[p];
        }
        std::memset(m_TgData.tail, 0, sizeof m_TgData.tail);
    } else {
        const COMBI& init = CQ9InitRecords::sm_mInitCombiParam;
        // Program mode starts from initial records for all parts, the preview part included, and
        // then lays the edited program over part 0. The order matters: the defaults would
        // otherwise erase it.
        for (int p = 0; p < kParts; ++p) {
            m_TgData.timbre[p] = CQ9InitRecords::sm_mInitCombiTimbreParam;
            m_TgData.prog[p] = CQ9InitRecords::sm_mInitTgProgParam;
        }
        m_TgData.timbre[8].send[0] = m_TgData.timbre[8].send[1] = 0;
        std::memcpy(m_TgData.tail, init.category, sizeof m_TgData.tail);
        m_TgData.mfx = CQ9InitRecords::sm_mInitMFxEffectParam;
        m_TgData.mfx.bus[0] = m_TgData.mfx.bus[1] = 0;
        std::memcpy(m_TgData.name, init.name, sizeof m_TgData.name);
        m_TgData.prog[0] = m_ProgModeEdit.prog;
        m_TgData.timbre[0] = m_ProgModeEdit.timbre;
        const uint8_t channel = uint8_t(m_pGlobal->channel & 0x0F);
        // All parts move to the global channel while the upper four bits stay: 0xA3 with channel 5
        // becomes 0xA5.
        for (auto& t : m_TgData.timbre)
            t.channel = uint8_t((t.channel & 0xF0) | channel);
        // The edit data gets the same channel, so it agrees with the buffer.
        m_ProgModeEdit.timbre.channel = uint8_t((m_ProgModeEdit.timbre.channel & 0xF0) | channel);
    }
}

// Remembers the page under the current mode, which is how a later mode change finds its way back.
void CQ9Host::OnPostSetPage(PPage page, PPage) {
    switch (GetMode()) {
    case 0:
        PutPage(m_CurCombi.perf.page, page);
        break;
    case 1:
        PutPage(m_CurMulti.page, page);
        break;
    case 2:
        PutPage(m_CurProgMode.page, page);
        break;
    default:
        break;
    }
}

void CQ9Host::OnPostSetSampleRate(float rate) {
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    m_TG.SetSampleRate(rate);
}

PPage CQ9Host::GetPageInCombiMode() const noexcept {
    return ReadPage(m_CurCombi.perf.page);
}

PPage CQ9Host::GetPageInMultiMode() const noexcept {
    return ReadPage(m_CurMulti.page);
}

PPage CQ9Host::GetPageInProgMode() const noexcept {
    return ReadPage(m_CurProgMode.page);
}

// The selection fields of part n in the state record of a mode (0..2); false otherwise.
bool CQ9Host::Selection_(PMode mode, int part, SelectionView& v) {
    if (mode == 2) {
        tagQ9CurProgModeParam& r = m_CurProgMode;
        // The view holds pointers into the live record, so a write through it changes the mode's
        // state directly. The initialisers must follow the member order of SelectionView. The part
        // number is ignored here.
        v = {&r.drumSampleIndex,
             &r.drumEditKbdChase,
             &r.ifxNum,
             &r.selector,
             {&r.easyEditA, &r.easyEditB, &r.easyEditC},
             &r.mute,
             &r.solo,
             &r.soundMask,
             r.page};
        return true;
    }
    // The global mode and parts outside 0..7 have no selection; the view is then left unset and
    // must not be used.
    if ((mode != 0 && mode != 1) || part < 0 || part > 7)
        return false;
    tagQ9CurMultiParam& r = mode == 0 ? m_CurCombi.perf : m_CurMulti;
    v = {&r.drumSampleIndex[part],
         &r.drumEditKbdChase[part],
         &r.ifxNum[part],
         &r.selector[part],
         {&r.easyEditA[part], &r.easyEditB[part], &r.easyEditC[part]},
         &r.mute[part],
         &r.solo[part],
         &r.soundMask,
         r.page};
    return true;
}

// Clears the drum index, the keyboard chase, the selector and the easy-edit bytes. The effect
// number, mute, solo, mask and page stay.
void CQ9Host::ResetUISelector_(PMode mode, int part) {
    SelectionView v;
    if (!Selection_(mode, part, v))
        return;
    *v.drumIndex = *v.kbdChase = *v.selector = 0;
    *v.easyEdit[0] = *v.easyEdit[1] = *v.easyEdit[2] = 0;
}

void CQ9Host::ResetUISelectorInCombiMode(int part) {
    ResetUISelector_(0, part);
}

void CQ9Host::ResetUISelectorInMultiMode(int part) {
    ResetUISelector_(1, part);
}

void CQ9Host::ResetUISelectorInProgMode() {
    ResetUISelector_(2, 0);
}

// Bit 0 of easy-edit byte A, B or C (modes 0..2); the notice goes out in every mode.
void CQ9Host::SetEasyEdit_(int part, int byte, int value) {
    const int on = value > 0 ? 1 : 0;
    SelectionView v;
    // Just bit 0 changes, because the higher bits of the same byte can hold envelope-point
    // choices.
    if (Selection_(GetDspMode(), part, v))
        *v.easyEdit[byte] = uint8_t((*v.easyEdit[byte] & 0xFE) | on);
    Notify([&](CQHSHostListener& l) {
        if (byte == 0)
            l.OnEasyEditFilter(part, on);
        else if (byte == 1)
            l.OnEasyEditFilterEG(part, on);
        else
            l.OnEasyEditAmpEG(part, on);
    });
}

int CQ9Host::GetEasyEdit_(int part, int byte) {
    SelectionView v;
    return Selection_(GetDspMode(), part, v) ? *v.easyEdit[byte] & 1 : 0;
}

// Stores a point 0..3 in two bits of an easy-edit byte and limits other values. With shift 2 and
// point 3, 0x01 becomes 0x0D. The shift must be at least 1 to spare the on/off bit.
void CQ9Host::SetEgPointSelect_(int part, int byte, int shift, int point) {
    SelectionView v;
    if (!Selection_(GetDspMode(), part, v))
        return;
    uint8_t& b = *v.easyEdit[byte];
    b = uint8_t((b & ~(3 << shift)) | (Q9Clamp(point, 0, 3) << shift));
}

// Answers 0 where there is no selection, which looks the same as point 0.
int CQ9Host::GetEgPointSelect_(int part, int byte, int shift) {
    SelectionView v;
    return Selection_(GetDspMode(), part, v) ? (*v.easyEdit[byte] >> shift) & 3 : 0;
}

// Just combination and multi mode store the choice; the notice is sent in all modes with the value
// reduced to 0 or 1.
void CQ9Host::SetCurMFxNum(int value) {
    const PMode mode = GetDspMode();
    if (mode == 0)
        m_CurCombi.perf.mfxNum = value > 0 ? 1 : 0;
    else if (mode == 1)
        m_CurMulti.mfxNum = value > 0 ? 1 : 0;
    Notify([&](CQHSHostListener& l) { l.OnCurrentMasterEffect(value > 0 ? 1 : 0); });
}

int CQ9Host::GetCurMFxNum() {
    const PMode mode = GetDspMode();
    return mode == 0 ? m_CurCombi.perf.mfxNum : (mode == 1 ? m_CurMulti.mfxNum : 0);
}

void CQ9Host::SetCurIFxNum(int part, int value) {
    SelectionView v;
    // An unknown part changes nothing, although the notice below still goes out.
    if (Selection_(GetDspMode(), part, v))
        *v.ifxNum = value > 0 ? 1 : 0;
    Notify([&](CQHSHostListener& l) { l.OnCurrentInsertEffect(value > 0 ? 1 : 0); });
}

// A part outside 0..7 answers 0, the first slot, instead of reading past the array.
int CQ9Host::GetCurIFxNumInCombiMode(int part) {
    return part >= 0 && part < 8 ? m_CurCombi.perf.ifxNum[part] : 0;
}

int CQ9Host::GetCurIFxNumInMultiMode(int part) {
    return part >= 0 && part < 8 ? m_CurMulti.ifxNum[part] : 0;
}

int CQ9Host::GetCurIFxNumInProgMode(int) {
    return m_CurProgMode.ifxNum;
}

// Points into the edit data, not the tone generator's buffer. Null for a part outside 0..7, so
// callers must test it; the program-mode version ignores the part and is never null.
INSERT_FX* CQ9Host::GetIFxPtrInCombiMode(int part) {
    return part >= 0 && part < 8 ? &m_CombiEdit.prog[part].ifx : nullptr;
}

INSERT_FX* CQ9Host::GetIFxPtrInMultiMode(int part) {
    return part >= 0 && part < 8 ? &m_MultiEdit.prog[part].ifx : nullptr;
}

INSERT_FX* CQ9Host::GetIFxPtrInProgMode(int) {
    return &m_ProgModeEdit.prog.ifx;
}

void CQ9Host::SetCurDrumEditKbdChaseOnOff(int part, int value) {
    SelectionView v;
    {
        // Note decoding reads this flag under the same lock. The listeners are told after it is
        // released.
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        if (Selection_(GetDspMode(), part, v))
            *v.kbdChase = value > 0 ? 1 : 0;
    }
    Notify([&](CQHSHostListener& l) { l.OnDrumEditKeyboardChase(part, value > 0); });
}

int CQ9Host::GetCurDrumEditKbdChaseOnOff(int part) {
    SelectionView v;
    return Selection_(GetDspMode(), part, v) ? *v.kbdChase : 0;
}

// At most 13 characters, up to the first NUL, the rest zero-filled: a 13-character name
// has no terminator.
void CQ9Host::SetCurCombiNameString(const char* text) {
    if (!text)
        return;
    // The name is prepared outside the lock and starts zeroed, so a shorter name leaves no remains
    // of the old one.
    char name[13] = {};
    for (size_t i = 0; i < sizeof name && text[i]; ++i)
        name[i] = text[i];
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        std::memcpy(m_CombiEdit.name, name, sizeof name);
    }
    // Read back from the edit data, so listeners get the stored name, cut to 13 characters, not
    // the caller's text.
    const std::string shown = GetCurCombiName();
    Notify([&](CQHSHostListener& l) { l.OnCombinationNameChanged(shown); });
}

std::string CQ9Host::GetCurCombiName() const {
    // The fixed length matters because a full name has no terminator, and reading it as a plain C
    // string would run into the bytes behind it.
    return fix_ascii<13ul>(m_CombiEdit.name);
}

} // namespace velmar::q9app
