// Auditioning stored sounds from the editor's browser: a program, kit, multisound or drum
// sound plays on the preview part (part 8 of the tone generator's buffer), a combination
// in parts 0..7 of the buffer; the edit data never changes, and the restores put the
// buffer back. The host also keeps the browser layer shown and each layer's last status.

#include "CQ9Host.h"

#include <cstddef>
#include <cstring>

#include "app/CQ9InitRecords.h"
#include "app/Q9Preset.h"

namespace velmar::q9app {

namespace {

constexpr int kPreviewPart = 8;
constexpr int kPreviewSection = 1 + kPreviewPart;

uint8_t* Bytes(void* record) noexcept {
    return static_cast<uint8_t*>(record);
}

} // namespace

void CQ9Host::ResetBrowser_() {
    m_iBrowserLayer = -1;
    std::memset(m_aBrowserStatus, 0, sizeof m_aBrowserStatus);
}

uint16_t CQ9Host::ModePartMask_() const noexcept {
    return uint16_t(0x100 | (GetDspMode() == 1 ? m_CurMulti.soundMask : m_CurCombi.perf.soundMask));
}

void CQ9Host::ApplyControlledTrackParametersToTGBuffer() {
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    switch (GetDspMode()) {
    case 2:
        m_TgData.timbre[0].ifxSwitch = m_ProgModeEdit.timbre.ifxSwitch;
        break;
    case 0:
        SetAudiblePartsMask(ModePartMask_());
        for (int p = 0; p < 8; ++p) {
            TIMBRE& t = m_TgData.timbre[p];
            const TIMBRE& e = m_CombiEdit.timbre[p];
            t.level = e.level, t.pan = e.pan, t.ifxSwitch = e.ifxSwitch;
        }
        break;
    case 1:
        SetAudiblePartsMask(ModePartMask_());
        for (int p = 0; p < 8; ++p) {
            TIMBRE& t = m_TgData.timbre[p];
            const TIMBRE& e = m_MultiEdit.timbre[p];
            t.level = e.level, t.pan = e.pan, t.ifxSwitch = e.ifxSwitch;
            t.send[0] = e.send[0], t.send[1] = e.send[1];
        }
        break;
    default:
        break;
    }
}

// Every buffer part but `except` that the edit data has on sounds again (the preview part
// always counts as on); program mode keeps its single part as it is.
void CQ9Host::PreviewPartsBackOn_(int except) {
    if (GetDspMode() == 2)
        return;
    for (int t = 0; t < kParts; ++t)
        if (t != except && (t == kPreviewPart || GetTimbreOnOff(t) == 0))
            SetTimbreOnOff(t, 0, true);
}

void CQ9Host::PreviewPartsOff_() {
    for (int t = 0; t < 8; ++t)
        SetTimbreOnOff(t, 1, true);
}

void CQ9Host::StopPreviewVoices_(int part) {
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    m_TG.TimbreSoundOff(part);
    m_TG.TimbreSoundOff(kPreviewPart);
}

// The preview part's insert section with no effects and the given pans.
void CQ9Host::PreviewSectionPlain_(int routing, int pan1, int pan2) {
    FxCall_(kPreviewSection, 2, 8, routing);
    FxCall_(kPreviewSection, 2, 0, 0);
    FxCall_(kPreviewSection, 2, 1, 0);
    FxCall_(kPreviewSection, 2, 6, pan1);
    FxCall_(kPreviewSection, 2, 7, pan2);
}

// Entry 8 as the default part entry on the channel and buses of `part`, sends off.
void CQ9Host::SoloPreviewEntry_(int part) {
    TIMBRE& e = m_TgData.timbre[kPreviewPart];
    const TIMBRE& source = m_TgData.timbre[part];
    const TIMBRE& buses = GetDspMode() == 0 ? m_CombiEdit.timbre[part & 7] : source;
    e = CQ9InitRecords::sm_mInitTimbreParam;
    e.channel = uint8_t(0x10 | (source.channel & 0x0F));
    e.busAB = buses.busAB;
    e.busCD = buses.busCD;
    e.send[0] = e.send[1] = 0;
}

void CQ9Host::LoadPreviewProgram(int part, int bank, int number) {
    if (part < 0 || part >= kParts)
        return;
    m_aiPartChange[kPreviewPart] = 1;
    SetTimbreOnOff(part, 1, true);
    StopPreviewVoices_(part);
    bank = Q9Preset::ClampSlot(bank);
    number = Q9Preset::ClampCount(number, m_aiProgNum[bank]);
    m_Preview.prog = 1;
    if (GetDspMode() == 0)
        SetAudiblePartsMask(ModePartMask_());
    m_Preview.combi = 0;
    const int type = Q9Preset::GetBankType(bank);
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        TIMBRE& entry = m_TgData.timbre[kPreviewPart];
        PROG& prog = m_TgData.prog[kPreviewPart];
        entry.programBank = uint8_t(bank);
        entry.programNumber = uint8_t(number);
        if (type == 1 || type == 2) {
            std::memset(&prog, 0, sizeof prog);
            if (const uint8_t* card = m_pPreset ? m_pPreset->GetProgramPointer(bank, number) : nullptr)
                std::memcpy(&prog, card, Q9Preset::kCardProgramSize);
            Q9Preset::FixPresetResonance(Bytes(&prog));
            Q9Preset::FixPresetFxPan(Bytes(&prog));
            Q9Preset::FixPresetFxNumber(Bytes(&prog));
        } else if (const PROG* full = FullProgram_(bank, number)) {
            prog = *full;
        }
    }
    if (type == 1 || type == 2) {
        PROG& prog = m_TgData.prog[kPreviewPart];
        if (prog.oscMode == 2) {
            LoadPreviewDrumKit(kPreviewPart, bank, prog.osc1Number);
        } else {
            LoadPreviewDrumKit(kPreviewPart, bank, 0);
            std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
            prog.ifx.pan[0] = 129;
            prog.ifx.pan[1] = 229;
        }
    } else if (type >= 3 && type <= 6) {
        UpdatePitchMgDuration(kPreviewPart, GetTempo(), 1);
        UpdateCutoffMgDuration(kPreviewPart, GetTempo(), 1);
        UpdateVdaMgDuration(kPreviewPart, GetTempo(), 1);
    }
    const int busAB = GetTrackParameter(part, 2), busCD = GetTrackParameter(part, 3);
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        TIMBRE& entry = m_TgData.timbre[kPreviewPart];
        entry.channel = uint8_t((entry.channel & 0xF0) | (m_TgData.timbre[part].channel & 0x0F));
        entry.busAB = uint8_t(busAB);
        entry.busCD = uint8_t(busCD);
        entry.ifxSwitch = 1;
    }
    SetIFxAllParameterToRVL(kPreviewPart);
    SetTimbreOnOff(kPreviewPart, 0, true);
    if (m_iBrowserLayer == 0 && m_aBrowserStatus[0].dataType == 1)
        SetPreviewSolo(GetPreviewSolo() != 0, false);
    m_aiPartChange[kPreviewPart] = 0;
}

void CQ9Host::SetPreviewSolo(bool solo, bool store) {
    if (store)
        m_Preview.solo = solo ? 1 : 0;
    if (solo) {
        PreviewPartsOff_();
    } else {
        const int mode = GetDspMode();
        ApplyControlledTrackParametersToTGBuffer();
        const int current = GetCurTrackNum();
        for (int t = 0; t < (mode == 2 ? 1 : 8); ++t)
            if (t != current && GetTimbreOnOff(t) == 0)
                SetTimbreOnOff(t, 0, true);
    }
    PostSetPreviewSolo(solo);
}

void CQ9Host::LoadPreviewCombination(int bank, int number) {
    m_iModeChange = 1;
    bank = Q9Preset::ClampSlot(bank);
    const int type = Q9Preset::GetBankType(bank);
    if (type >= 1 && type <= 5)
        number = Q9Preset::ClampCount(number, Q9Preset::GetCombinationCount(bank));
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        for (int p = 0; p < kParts; ++p)
            m_TG.TimbreSoundOff(p);
    }
    SetAudiblePartsMask(0x1FF);
    m_Preview.combi = 1;
    m_Preview.prog = 0;
    if ((type == 1 || type == 2) && m_pPreset) {
        if (const uint8_t* card = m_pPreset->GetCombinationPointer(bank, number)) {
            {
                std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
                std::memcpy(m_TgData.name, card, sizeof m_TgData.name);
                std::memcpy(&m_TgData.mfx, card + offsetof(COMBI, mfx), sizeof m_TgData.mfx);
                for (int p = 0; p < 8; ++p) {
                    std::memcpy(&m_TgData.timbre[p], card + offsetof(COMBI, timbre) + p * sizeof(TIMBRE), sizeof(TIMBRE));
                    std::memset(&m_TgData.prog[p], 0, sizeof(PROG));
                }
                std::memcpy(m_TgData.tail, card + offsetof(COMBI, category), sizeof m_TgData.tail);
                Q9Preset::FixPresetFxPanBlock(Bytes(&m_TgData.mfx));
                Q9Preset::FixPresetFxNumberBlock(Bytes(&m_TgData.mfx));
            }
            for (int p = 0; p < 8; ++p)
                LoadPreviewCardPart_(p, type);
        }
    } else if (type >= 3 && type <= 5) {
        const COMBI* full = type == 3
                                ? reinterpret_cast<const COMBI*>(
                                      m_pPreset ? m_pPreset->GetCombinationPointer(bank, number) : nullptr)
                                : ReadBankCombination(bank, number);
        if (full) {
            {
                std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
                std::memcpy(m_TgData.name, full->name, sizeof m_TgData.name);
                m_TgData.mfx = full->mfx;
                for (int p = 0; p < 8; ++p) {
                    m_TgData.timbre[p] = full->timbre[p];
                    m_TgData.prog[p] = full->prog[p];
                }
                std::memcpy(m_TgData.tail, full->category, sizeof m_TgData.tail);
            }
            for (int p = 0; p < 8; ++p) {
                UpdatePitchMgDuration(p, GetTempo(), 1);
                UpdateCutoffMgDuration(p, GetTempo(), 1);
                UpdateVdaMgDuration(p, GetTempo(), 1);
            }
            std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
            for (int p = 0; p < 8; ++p)
                BusConvertToTGOnPreview(p);
        }
    }
    for (int p = 0; p < 8; ++p)
        SetIFxAllParameterToRVL(p);
    SetMFxAllParameterToRVL();
    m_iModeChange = 0;
}

// Part p of a card combination in the buffer: the card program it names, converted, with
// its kit; a part not in use keeps its zero program.
void CQ9Host::LoadPreviewCardPart_(int p, int type) {
    const TIMBRE& t = m_TgData.timbre[p];
    if (t.channel > 15)
        return;
    const int b = t.programBank, n = t.programNumber;
    const uint8_t* source = nullptr;
    if (type == 1 || b >= 26)
        source = m_pPreset->GetProgramPointer(b, n);
    else
        source = m_pPreset->GetCardProgramRecord(long(Q9Preset::sm_aSlots[Q9Preset::ClampSlot(b)].firstProgram) + n);
    PROG& prog = m_TgData.prog[p];
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        if (source)
            std::memcpy(&prog, source, Q9Preset::kCardProgramSize);
        Q9Preset::FixPresetResonance(Bytes(&prog));
        Q9Preset::FixPresetFxPan(Bytes(&prog));
        Q9Preset::FixPresetFxNumber(Bytes(&prog));
    }
    if (prog.oscMode == 2) {
        LoadPreviewDrumKit(p, b, prog.osc1Number);
    } else {
        LoadPreviewDrumKit(p, b, 0);
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        prog.ifx.pan[0] = 129;
        prog.ifx.pan[1] = 229;
    }
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    BusConvertToTGOnPreview(p);
}

// A stored kit into the buffer's program of part t, factory kits with their pans
// converted (into the edit data too unless previewOnly); nothing for a slot without kits.
void CQ9Host::PutStoredKit_(int t, int bank, int kit, int previewOnly) {
    const auto* source = reinterpret_cast<const DRUMKIT*>(StoredDrumKit_(bank, kit));
    if (!source)
        return;
    PROG& prog = m_TgData.prog[t];
    prog.drumKit = *source;
    prog.drumKitBank = uint8_t(bank);
    prog.drumKitNumber = uint8_t(kit);
    if (Q9Preset::GetBankType(bank) <= 2)
        for (int e = 0; e < 128; ++e)
            ConvertPresetDrumPanToOutBus(t, e, prog.drumKit.keys[e].pan, previewOnly);
}

void CQ9Host::LoadPreviewDrumKit(int tgPart, int bank, int kit) {
    if (tgPart < 0 || tgPart >= kParts)
        return;
    bank = Q9Preset::ClampSlot(bank);
    kit = Q9Preset::ClampCount(kit, Q9Preset::GetDrumKitCount(bank));
    StopPreviewVoices_(tgPart);
    int routing = 2;
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        PutStoredKit_(tgPart, bank, kit, 1);
        const PROG& prog = m_TgData.prog[tgPart];
        routing = prog.oscMode == 2 ? (prog.ifx.switches >> 4) & 1 : 2;
    }
    FxCall_(1 + tgPart, 2, 8, routing);
    FxCall_(1 + tgPart, 2, 0, 0);
    FxCall_(1 + tgPart, 2, 1, 0);
    FxCall_(1 + tgPart, 2, 6, 0);
    FxCall_(1 + tgPart, 2, 7, 0);
}

// The kit preview alone on the preview part, from the initial program.
void CQ9Host::DrumKitPreviewSolo_(int part, int bank, int kit) {
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        m_TgData.prog[kPreviewPart] = CQ9InitRecords::sm_mInitTgProgParam;
        SoloPreviewEntry_(part);
    }
    LoadPreviewDrumKit(kPreviewPart, bank, kit);
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        m_TgData.prog[kPreviewPart].oscMode = 2;
    }
    PreviewSectionPlain_(0, 129, 229);
    PreviewPartsOff_();
    SetTimbreOnOff(kPreviewPart, 0, true);
}

// The kit preview in the part's own program, beside the other parts.
void CQ9Host::DrumKitPreviewInPart_(int part, int bank, int kit, bool previewPartFirst) {
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        m_TgData.prog[kPreviewPart] = m_TgData.prog[part];
        m_TgData.timbre[kPreviewPart] = m_TgData.timbre[part];
    }
    LoadPreviewDrumKit(kPreviewPart, bank, kit);
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        m_TgData.prog[kPreviewPart].oscMode = 2;
    }
    SetIFxAllParameterToRVL(kPreviewPart);
    if (previewPartFirst)
        SetTimbreOnOff(kPreviewPart, 0, true);
    PreviewPartsBackOn_(part);
    if (!previewPartFirst)
        SetTimbreOnOff(kPreviewPart, 0, true);
}

void CQ9Host::LoadPreviewDrumKitFromBrowser(int part, int bank, int kit) {
    if (part < 0 || part >= 8)
        return;
    m_Preview.drumKit = 1;
    SetTimbreOnOff(part, 1, true);
    if (m_Preview.soloDrumKit)
        DrumKitPreviewSolo_(part, bank, kit);
    else
        DrumKitPreviewInPart_(part, bank, kit, false);
}

void CQ9Host::SetPreviewSoloDrumKit(bool solo) {
    m_Preview.soloDrumKit = solo ? 1 : 0;
    const int part = Q9Clamp(GetCurTrackNum(), 0, 7);
    const int bank = m_TgData.prog[kPreviewPart].drumKitBank, kit = m_TgData.prog[kPreviewPart].drumKitNumber;
    if (solo) {
        DrumKitPreviewSolo_(part, bank, kit);
    } else {
        ApplyControlledTrackParametersToTGBuffer();
        DrumKitPreviewInPart_(part, bank, kit, true);
    }
}

void CQ9Host::LoadPreviewMultiSound(int part, int bank, int number) {
    if (part < 0 || part >= 8)
        return;
    m_Preview.multiSound = 1;
    SetTimbreOnOff(part, 1, true);
    StopPreviewVoices_(part);
    const bool solo = m_Preview.soloMultiSound != 0;
    bank = Q9Preset::ClampSlot(bank);
    number = Q9Preset::ClampCount(number, GetNumMultiSamplesInBank(bank));
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        PROG& prog = m_TgData.prog[kPreviewPart];
        prog = solo ? CQ9InitRecords::sm_mInitTgProgParam : m_TgData.prog[part];
        if (solo) {
            SoloPreviewEntry_(part);
            prog.osc1Bank = uint8_t(bank);
            prog.osc1Number = uint8_t(number);
        } else {
            m_TgData.timbre[kPreviewPart] = m_TgData.timbre[part];
            (m_iBrowserLayer == 2 ? prog.osc1Bank : prog.osc2Bank) = uint8_t(bank);
            (m_iBrowserLayer == 2 ? prog.osc1Number : prog.osc2Number) = uint8_t(number);
        }
    }
    if (solo) {
        PreviewSectionPlain_(2, 129, 229);
        PreviewPartsOff_();
    } else {
        SetIFxAllParameterToRVL(kPreviewPart);
        PreviewPartsBackOn_(part);
    }
    SetTimbreOnOff(kPreviewPart, 0, true);
}

void CQ9Host::SetPreviewSoloMultiSound(bool solo) {
    m_Preview.soloMultiSound = solo ? 1 : 0;
    const PROG& prog = m_TgData.prog[kPreviewPart];
    int bank = prog.osc1Bank, number = prog.osc1Number;
    if (!solo) {
        ApplyControlledTrackParametersToTGBuffer();
        if (m_iBrowserLayer != 2)
            bank = prog.osc2Bank, number = prog.osc2Number;
    }
    LoadPreviewMultiSound(Q9Clamp(GetCurTrackNum(), 0, 7), bank, number);
}

void CQ9Host::LoadPreviewDrumSound(int part, int bank, int number) {
    if (part < 0 || part >= 8)
        return;
    bank = Q9Preset::ClampSlot(bank);
    number = Q9Preset::ClampCount(number, GetNumDrumSamplesInBank(bank));
    m_Preview.drumSound = 1;
    SetTimbreOnOff(part, 1, true);
    StopPreviewVoices_(part);
    const auto setKey = [&](DRUMKIT_KEY& key) {
        key.bank = uint8_t(bank);
        key.numberHi = uint8_t((number >> 8) & 0xFF);
        key.numberLo = uint8_t(number & 0xFF);
    };
    if (m_Preview.soloDrumSound) {
        // Every key plays the sound.
        {
            std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
            PROG& prog = m_TgData.prog[kPreviewPart];
            prog = CQ9InitRecords::sm_mInitTgProgParam;
            prog.oscMode = 2;
            SoloPreviewEntry_(part);
            for (int e = 0; e < 128; ++e) {
                setKey(prog.drumKit.keys[e]);
                prog.drumKit.keys[e].key = uint8_t(e);
            }
        }
        PreviewSectionPlain_(0, 129, 229);
        PreviewPartsOff_();
    } else {
        ApplyControlledTrackParametersToTGBuffer();
        const int entry = GetCurDrumSampleIndex(GetCurTrackNum()) & 127;
        {
            std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
            m_TgData.prog[kPreviewPart] = m_TgData.prog[part];
            m_TgData.timbre[kPreviewPart] = m_TgData.timbre[part];
            setKey(m_TgData.prog[kPreviewPart].drumKit.keys[entry]);
        }
        SetIFxAllParameterToRVL(kPreviewPart);
        PreviewPartsBackOn_(part);
    }
    SetTimbreOnOff(kPreviewPart, 0, true);
}

void CQ9Host::SetPreviewSoloDrumSound(bool solo) {
    m_Preview.soloDrumSound = solo ? 1 : 0;
    const int part = Q9Clamp(GetCurTrackNum(), 0, 7);
    const DRUMKIT_KEY& key = m_TgData.prog[kPreviewPart].drumKit.keys[GetCurDrumSampleIndex(part) & 127];
    LoadPreviewDrumSound(part, key.bank, key.Number());
}

void CQ9Host::RestoreCombination() {
    const bool combination = GetDspMode() == 0;
    if (combination)
        SetAudiblePartsMask(ModePartMask_());
    m_Preview.combi = 0;
    if (!combination)
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        CopyCombiToTgBuffer_();
        for (int p = 0; p < kParts; ++p)
            m_TG.TimbreSoundOff(p);
        for (int p = 0; p < 8; ++p)
            BusConvertToTG(p);
    }
    for (int p = 0; p < 8; ++p)
        SetIFxAllParameterToRVL(p);
    SetMFxAllParameterToRVL();
}

void CQ9Host::RestoreProgram(int part) {
    m_Preview.prog = 0;
    SetTimbreOnOff(kPreviewPart, 1, true);
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        m_TG.TimbreSoundOff(kPreviewPart);
    }
    FxCall_(kPreviewSection, 2, 0, 0);
    FxCall_(kPreviewSection, 2, 1, 0);
    if (part >= 0 && part < 8 && GetTimbreOnOff(part) == 0)
        SetTimbreOnOff(part, 0, true);
}

// The end of a kit, multisound or drum-sound preview: the preview part goes quiet and
// the parts the edit data has on sound again.
void CQ9Host::RestorePreviewPart_() {
    SetTimbreOnOff(kPreviewPart, 1, true);
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        m_TG.TimbreSoundOff(kPreviewPart);
    }
    for (int t = 0; t < (GetDspMode() == 2 ? 1 : 8); ++t)
        if (GetTimbreOnOff(t) == 0)
            SetTimbreOnOff(t, 0, true);
}

void CQ9Host::RestoreDrumKit(int) {
    m_Preview.drumKit = 0;
    RestorePreviewPart_();
}

void CQ9Host::RestoreMultiSound(int) {
    m_Preview.multiSound = 0;
    RestorePreviewPart_();
}

void CQ9Host::RestoreDrumSound(int) {
    m_Preview.drumSound = 0;
    RestorePreviewPart_();
}

void CQ9Host::ShowBrowserLayer(int type, const tagQ9BrowserStatus* status) {
    m_iBrowserLayer = type;
    if (type >= 0 && type <= 8) {
        if (!status && type >= 2 && type <= 4) {
            // The host's own record of what the part uses.
            const int part = GetCurTrackNum();
            int bank = 0, number = 0, category = 0;
            uint8_t dataType = 2;
            if (type == 4) {
                bank = GetDrumSoundBank(part), number = GetDrumSoundNum(part);
                category = GetDrumSoundInst(bank, number);
                dataType = 3;
            } else if (type == 2) {
                bank = GetMultiSoundOsc1Bank(part), number = GetMultiSoundOsc1Num(part);
                category = GetMultiSoundInst(bank, number);
            } else {
                bank = GetMultiSoundOsc2Bank(part), number = GetMultiSoundOsc2Num(part);
                category = GetMultiSoundInst(bank, number);
            }
            tagQ9BrowserStatus& own = m_aBrowserStatus[type];
            own.category = uint32_t(category);
            own.character = 0;
            own.dataType = dataType;
            own.bank = bank;
            own.number = number;
            own.card = bank > 25 ? 1 : 0;
            own.validMask |= 0xF7;
        }
        if (!status)
            status = &m_aBrowserStatus[type];
        SaveBrowserStatus(type, status);
    }
    const int part = GetCurTrackNum();
    PostSetBrowserLayerType(part, type);
}

void CQ9Host::SaveBrowserStatus(int type, const tagQ9BrowserStatus* status) {
    if (type < 0 || type > 8 || !status)
        return;
    tagQ9BrowserStatus& record = m_aBrowserStatus[type];
    const tagQ9BrowserStatus given = *status;
    const uint32_t mask = given.validMask;
    if (mask & 0x01)
        record.category = given.category;
    if (mask & 0x02)
        record.character = given.character;
    if (mask & 0x04)
        record.dataType = given.dataType;
    if (mask & 0x08)
        record.subType = given.subType;
    if (mask & 0x10)
        record.bank = given.bank;
    if (mask & 0x20)
        record.number = given.number;
    if (mask & 0x80)
        record.card = given.card;
    record.validMask |= mask;
    if (type == 0 && m_iBrowserLayer != -1)
        PostSetBrowserDataType(GetCurTrackNum(), given.dataType);
}

void CQ9Host::HideBrowserLayer() {
    const int mode = GetDspMode();
    m_iBrowserLayer = -1;
    if (mode == 0)
        SetAudiblePartsMask(ModePartMask_());
    m_Preview.combi = m_Preview.prog = m_Preview.drumKit = m_Preview.multiSound = m_Preview.drumSound = 0;
    const int part = GetCurTrackNum();
    if (mode == 1 || mode == 2) {
        // The edit data's level, pan, switch and sends (program mode: the switch) return.
        RestoreProgram(part);
        ApplyControlledTrackParametersToTGBuffer();
    } else if (mode == 0) {
        RestoreCombination();
        RestoreProgram(part);
        SetAudiblePartsMask(ModePartMask_());
    }
    PostSetBrowserLayerType(part, -1);
}

// A new current part in combination and multi mode; a program preview shown in the
// browser moves along to it.
void CQ9Host::SetCurTrackNum(int track) {
    const int mode = GetDspMode();
    if (mode != 0 && mode != 1)
        return;
    uint8_t& current = mode == 0 ? m_CurCombi.perf.curTrack : m_CurMulti.curTrack;
    const int old = current;
    if (track == old)
        return;
    const bool browsing = mode == 0 ? m_iBrowserLayer == 0 && m_aBrowserStatus[0].dataType == 1 : m_iBrowserLayer == 1;
    if (browsing)
        RestoreProgram(old);
    if (track < 0 || track > 7)
        return;
    if ((GetTrackParameter(track, 11) & 15) != (GetTrackParameter(old, 11) & 15))
        ResetControllerNotices_();
    const int oldValue = GetProgramParameter(old, 0, 0, nullptr);
    current = uint8_t(track);
    if (browsing) {
        LoadPreviewProgram(track, m_TgData.timbre[kPreviewPart].programBank, m_TgData.timbre[kPreviewPart].programNumber);
        SetPreviewSolo(GetPreviewSolo() != 0, false);
    }
    const int newValue = GetProgramParameter(track, 0, 0, nullptr);
    PostSetCurTrackNum(track, newValue, oldValue);
    if (mode == 1)
        SetCombiProgram(m_MultiEdit.timbre[track].programNumber, 0);
}

void CQ9Host::PostSetCurTrackNum(int track, int newValue, int oldValue) {
    Notify([&](CQHSHostListener& l) { l.OnCurrentTrackChanged(track, newValue, oldValue); });
}

void CQ9Host::PostSetPreviewSolo(bool solo) {
    Notify([&](CQHSHostListener& l) { l.OnPreviewSolo(solo); });
}

void CQ9Host::PostSetBrowserLayerType(int part, int type) {
    Notify([&](CQHSHostListener& l) { l.OnBrowserLayerType(part, type); });
}

void CQ9Host::PostSetBrowserDataType(int part, int dataType) {
    Notify([&](CQHSHostListener& l) { l.OnBrowserDataType(part, dataType); });
}

} // namespace velmar::q9app
