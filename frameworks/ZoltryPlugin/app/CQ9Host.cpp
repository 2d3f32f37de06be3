#include "CQ9Host.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/Q9Preset.h"

namespace velmar::q9app {

int32_t CQ9Host::sm_iInstanceCount = 0;
Q9Preset* CQ9Host::gPreset = nullptr;

namespace {

int Clamp(int v, int lo, int hi) noexcept {
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

CQ9Host::CQ9Host(CQHSHostOwner* owner) : CQHSHost(owner), m_pOwnerCopy(owner) {
    ++sm_iInstanceCount;
    if (!gPreset)
        gPreset = new (std::nothrow) Q9Preset();
    m_pPreset = gPreset;
    if (!m_pPreset)
        m_bValid = false;
    Initialize();
    SetTempo(120.0f);
}

CQ9Host::~CQ9Host() {
    FreeEngineBuffers_();
    if (sm_iInstanceCount == 1) {
        delete gPreset;
        gPreset = nullptr;
    }
    RemoveAllListeners();
    m_pOwnerCopy = nullptr;
    --sm_iInstanceCount;
}

void CQ9Host::Initialize() {
    m_fOutputGain = 1.0f;
    m_fCurrentOutputGain = 1.0f;
    m_fMasterVolume = 1.0f;
    std::memset(m_acMainOffset, 0, sizeof m_acMainOffset);
    std::memset(m_aiIFxRouting, 0, sizeof m_aiIFxRouting);
    LoadPresetData();
    Suspend();
}

bool CQ9Host::LoadPresetData() {
    if (m_pPreset)
        m_pPreset->LoadPresetData();
    return true;
}

void CQ9Host::FreeEngineBuffers_() {
    for (auto& buffer : m_apfBuffers) {
        std::free(buffer);
        buffer = nullptr;
    }
    m_iBufferSize = 0;
}

void CQ9Host::SetBlockSize(int n) {
    CQHSHost::SetBlockSize(n);
    if (n == m_iBufferSize && m_apfBuffers[0])
        return;
    FreeEngineBuffers_();
    if (n <= 0)
        return;
    for (auto& buffer : m_apfBuffers) {
        buffer = static_cast<float*>(std::calloc(size_t(n), sizeof(float)));
        if (!buffer) {
            FreeEngineBuffers_();
            m_bValid = false;
            return;
        }
    }
    m_iBufferSize = n;
}

void CQ9Host::GetVendorName(char* text, int size) {
    if (text && size > 0)
        std::snprintf(text, size_t(size), "%s", "VELMAR");
}

void CQ9Host::GetPluginName(char* text, int size) {
    if (text && size > 0)
        std::snprintf(text, size_t(size), "%s", "Q9");
}

void CQ9Host::VstProcessReplacing(float**, float** out, int n) {
    const int outs = 2 * m_iMasterOutputNum + 2;
    if (out)
        for (int c = 0; c < outs; ++c)
            if (out[c])
                std::memset(out[c], 0, sizeof(float) * size_t(n > 0 ? n : 0));
    m_fCurrentOutputGain = m_fOutputGain * m_fMasterVolume;
}

void CQ9Host::VstProcess(float**, float**, int) {
    m_fCurrentOutputGain = m_fOutputGain;
}

void CQ9Host::MidiInProc(unsigned char, unsigned char, unsigned char, int) {}

void CQ9Host::Resume() {
    { std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock()); }
    { std::lock_guard<std::recursive_mutex> lock(EffectLock()); }
}

void CQ9Host::Suspend() {
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
}

void CQ9Host::SetPanic() {
    { std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock()); }
    for (int note = 0; note < 128; ++note)
        Notify([&](CQHSHostListener& l) { l.OnNoteOff(note, 0); });
}

void CQ9Host::SetTempo(float tempo) {
    if (tempo == m_fTempo)
        return;
    m_fTempo = tempo;
}

void CQ9Host::SetTrackParameter(int track, int id, int, int value, void*) {
    if (track < 0 || track >= kParts || id < 18 || id > 24)
        return;
    m_acMainOffset[track][id - 18] = int8_t(Clamp(value, -50, 50));
    Notify([&](CQHSHostListener& l) { l.OnTrackParameterChanged(track, id); });
}

int CQ9Host::GetTrackParameter(int track, int id) const {
    if (track < 0 || track >= kParts || id < 18 || id > 24)
        return 0;
    return m_acMainOffset[track][id - 18];
}

void CQ9Host::SetIFxRoutingParameter(int part, int row, int, int value, void*) {
    if (part < 0 || part >= kParts || row < 0 || row >= 6)
        return;
    m_aiIFxRouting[part][row] = Clamp(value, 0, 100);
}

int CQ9Host::GetIFxRoutingParameter(int part, int row) const {
    if (part < 0 || part >= kParts || row < 0 || row >= 6)
        return 0;
    return m_aiIFxRouting[part][row];
}

void CQ9Host::SetMasterVolume(float volume) {
    m_fMasterVolume = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
}

int CQ9Host::GetNumProgsInBank(int bank) const {
    return m_aiProgNum[Clamp(bank, 0, kBanks - 1)];
}

void CQ9Host::LoadProgram(int part, int bank, int program, bool) {
    if (part < 0 || part >= kParts)
        return;
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    bank = Clamp(bank, 0, kBanks - 1);
    m_aiBank[part] = bank;
    m_aiProgram[part] = Clamp(program, 0, m_aiProgNum[bank] - 1);
    Notify([&](CQHSHostListener& l) { l.OnProgramLoaded(part, m_aiBank[part], m_aiProgram[part]); });
}

int CQ9Host::GetCurrentBank(int part) const {
    return part >= 0 && part < kParts ? m_aiBank[part] : 0;
}

int CQ9Host::GetCurrentProgram(int part) const {
    return part >= 0 && part < kParts ? m_aiProgram[part] : 0;
}

} // namespace velmar::q9app
