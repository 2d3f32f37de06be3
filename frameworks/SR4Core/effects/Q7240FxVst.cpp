/*
 * Hosts one object per effect type and renders through one of them at a time. Parameter changes go
 * to the current algorithm and into the edit buffer, which keeps the values across a change of
 * type. ChangeFxType starts a switch: the old algorithm goes on rendering for a short countdown,
 * then the new one takes over and gets its on/off value back after a second countdown, both driven
 * by Render. Two work blocks are enough, because only the current and the fading algorithm need
 * their contents. Type changes requested during a block, and modulation notifications raised on
 * the audio side, are held back until later.
 */
#include "effects/Q7240FxVst.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "effects/FxUtility.h"
#include "effects/Q7240FxFactory.h"
#include "foundation/NotificationCenter.h"

using Q7240::CParameter;

// The position in this table is the slot number used by sm_asFxName, by Q7240CreateFxDsp and by
// parameter 15. Moving an entry in one place alone would pair a type with another type's name or
// algorithm.
const uint32_t CQ7240FxVst::sm_aiFxType[kNumTypes] = {
    Q7240FourCC("nofx"), Q7240FourCC("dc1 "), Q7240FourCC("cp1 "), Q7240FourCC("mlt1"), Q7240FourCC("ml1 "),
    Q7240FourCC("odw1"), Q7240FourCC("eq1 "), Q7240FourCC("ex1 "), Q7240FourCC("tm1 "), Q7240FourCC("dm1 "),
    Q7240FourCC("fl1 "), Q7240FourCC("ps1 "), Q7240FourCC("tsle"), Q7240FourCC("mtd1"), Q7240FourCC("cd1 "),
    Q7240FourCC("bd1 "), Q7240FourCC("rvh1"), Q7240FourCC("rvh2"), Q7240FourCC("rvp1"), Q7240FourCC("rvp2"),
};

const char* const CQ7240FxVst::sm_asFxName[kNumTypes] = {
    "No Effect",
    "Dynamic Compressor",
    "Compressor",
    "Multi Band Limiter",
    "Mastering Limiter",
    "Overdrive/Hi.G+Wah",
    "4 Band EQ",
    "Exciter/Enhancer",
    "Talking Modulator",
    "Decimator",
    "Flanger",
    "Phaser",
    "Tamsel Ensemble",
    "MultiTap Chs/Dly",
    "Stereo/Cross Delay",
    "LCR BPM Delay",
    "Reverb-Hall",
    "Reverb-Smooth Hall",
    "Reverb-Wet Plate",
    "Reverb-Dry Plate",
};

namespace {

SQ7240FxProgramParam makeInitProgram() {
    SQ7240FxProgramParam p{};
    std::strncpy(p.name, "Init Program", sizeof p.name - 1);
    p.type = Q7240FourCC("nofx");
    p.version = kQ7240FxVersion;
    // This temporary object only supplies default values and gets no work block from here.
    CFx000Dsp defaults(nullptr, 1);
    for (int i = 0; i < 64; ++i)
        p.params[i] = defaults.GetParameterDefault(i);
    return p;
}

// Parameter 15 selects the type, and 16, 20, 24 and 28 select the sources of the four modulation
// slots.
constexpr int kNonAutomatable[] = {15, 16, 20, 24, 28};

} // namespace

const SQ7240FxProgramParam CQ7240FxVst::sm_mInitProgramParam = makeInitProgram();

CQ7240FxVst::CQ7240FxVst(audioMasterCallback callback, int side)
    : CQ7240VstBase(callback, kNumPrograms, kNumParams), m_iSide(side) {
    setUniqueID(int32_t(Q7240FourCC("VQFX")));
    setNumInputs(2);
    setNumOutputs(2);
    canProcessReplacing(true);
    programsAreChunks(true);
    for (auto& program : m_aPrograms)
        program = sm_mInitProgramParam;
    m_mEditBuffer = m_aPrograms[0];
    m_mRememberedProgram = m_mEditBuffer;
    SetChannelX(-1);
    // Runs before any algorithm has been created, so the null checks in SetParameter are needed
    // for the values it sends.
    ResetAllControllersProc();
    CreateFxInstances(side);
}

CQ7240FxVst::~CQ7240FxVst() {
    DestroyFxInstances();
}

// The bank must be loaded before program 0 is selected, and Refresh then pushes the selected
// values into the algorithm.
bool CQ7240FxVst::OnInitialize() {
    // Without its work memory or its mutex the plug-in cannot run safely.
    if (!m_pRam[0] || !m_pRam[1] || !m_pMutex || !m_pMutex->IsCreated())
        return false;
    LoadFactoryBank();
    SetProgram(0, 0);
    Refresh();
    Suspend();
    return true;
}

void CQ7240FxVst::CreateFxInstances(int side) {
    m_pRam[0] = CQ7240FxDsp::AllocDspRam();
    m_pRam[1] = CQ7240FxDsp::AllocDspRam();
    m_iRamIndex = 0;
    // Every slot receives an object, so m_apDsp can be indexed by any valid slot without a null
    // check. All of them start on block 0; ChangeFxType gives an algorithm its block when it
    // becomes current.
    for (int slot = 0; slot < kNumTypes; ++slot) {
        CQ7240FxDsp* dsp = Q7240CreateFxDsp(slot, m_pRam[0], 4);
        m_apDsp[size_t(slot)] = dsp ? dsp : new CFx000Dsp(m_pRam[0], 4);
        m_apDsp[size_t(slot)]->SetSide(side);
        m_apDsp[size_t(slot)]->SetDModNotify(&CQ7240FxVst::OnDModChanged, this);
    }
    m_pCurrentDsp = m_apDsp[0];
    m_pCurrentDsp->SetSampleRate(getSampleRate());
    m_pCurrentDsp->Reset();
}

void CQ7240FxVst::DestroyFxInstances() {
    m_pCurrentDsp = nullptr;
    m_pFadingDsp = nullptr;
    // The algorithms hold pointers into the work blocks, so they are deleted before the blocks are
    // freed.
    for (auto*& dsp : m_apDsp) {
        delete dsp;
        dsp = nullptr;
    }
    CQ7240FxDsp::FreeDspRam(m_pRam[0]);
    CQ7240FxDsp::FreeDspRam(m_pRam[1]);
    m_pRam[0] = m_pRam[1] = nullptr;
}

// A code no algorithm answers to falls back to the pass-through type, so it never indexes past the table.
int CQ7240FxVst::GetFxTypeIndex(uint32_t type) {
    for (int i = 0; i < kNumTypes; ++i)
        if (sm_aiFxType[i] == type)
            return i;
    return 0;
}

int CQ7240FxVst::GetSwitchLength() const {
    // Twenty milliseconds in samples, rounded down to a multiple of 16: at 44100 Hz, 882 becomes
    // 880.
    return int(getSampleRate() * 20.0f / 1000.0f) & ~15;
}

bool CQ7240FxVst::getEffectName(char* name) {
    std::snprintf(name, 32, "%s", "RVL-Z");
    return true;
}

bool CQ7240FxVst::getVendorString(char* text) {
    std::snprintf(text, 32, "%s", "VELMAR");
    return true;
}

bool CQ7240FxVst::getProductString(char* text) {
    std::snprintf(text, 32, "%s", "RVL-Z");
    return true;
}

int32_t CQ7240FxVst::getVendorVersion() {
    return 0x01030000;
}

int32_t CQ7240FxVst::canDo(char* text) {
    if (text && (std::strcmp(text, "receiveVstEvents") == 0 || std::strcmp(text, "receiveVstMidiEvent") == 0))
        return 1;
    return -1;
}

bool CQ7240FxVst::getInputProperties(int32_t index, VstPinProperties* properties) {
    if (index < 0 || index > 1 || !properties)
        return false;
    std::snprintf(properties->label, sizeof properties->label, "%s", index == 0 ? "Lch" : "Rch");
    properties->flags = kVstPinIsActive | kVstPinIsStereo;
    return true;
}

bool CQ7240FxVst::getOutputProperties(int32_t index, VstPinProperties* properties) {
    return getInputProperties(index, properties);
}

bool CQ7240FxVst::canParameterBeAutomated(int32_t index) {
    return std::find(std::begin(kNonAutomatable), std::end(kNonAutomatable), index) ==
           std::end(kNonAutomatable);
}

void CQ7240FxVst::getParameterName(int32_t index, char* text) {
    std::snprintf(text, 8, "%s", GetParameterName(index).c_str());
}

void CQ7240FxVst::getParameterLabel(int32_t index, char* text) {
    std::snprintf(text, 8, "%s", GetParameterLabel(index).c_str());
}

void CQ7240FxVst::getParameterDisplay(int32_t index, char* text) {
    // The text is cut to 7 characters and a terminator, so "Overdrive/Hi.G+Wah" arrives as
    // "Overdri".
    std::snprintf(text, 8, "%s", GetParameterDisplay(index).c_str());
}

bool CQ7240FxVst::string2parameter(int32_t index, char* text) {
    CNqtLock lock(m_pMutex);
    return m_pCurrentDsp && text && m_pCurrentDsp->StringToParameter(index, text);
}

void CQ7240FxVst::ConvertParamValueToString(int index, float value, char* text, int size) {
    if (!text || size <= 0)
        return;
    const std::string display =
        m_pCurrentDsp ? m_pCurrentDsp->GetParameterDisplay(index, value) : std::string();
    std::snprintf(text, size_t(size), "%s", display.c_str());
}

intptr_t CQ7240FxVst::vendorSpecific(int32_t code, intptr_t index, void* ptr, float) {
    if (code != 3 || !ptr)
        return 0;
    // The caller's record: the value, the size of its text area, then the text area.
    auto* record = static_cast<uint8_t*>(ptr);
    float value;
    int32_t size;
    // The fields are copied out with memcpy because the record is a plain byte area with no
    // promised alignment. A size of zero or less leaves the text untouched, yet the call still
    // returns 1.
    std::memcpy(&value, record, sizeof value);
    std::memcpy(&size, record + 4, sizeof size);
    CNqtLock lock(m_pMutex);
    ConvertParamValueToString(int(index), value, reinterpret_cast<char*>(record + 8), size);
    return 1;
}

void CQ7240FxVst::ResetParameterToDefault(int index) {
    if (index < 0 || index >= kNumParams)
        return;
    // For a current program within 0 to 127 this is the value in m_mRememberedProgram, not the
    // algorithm's GetParameterDefault.
    setParameterAutomated(index, GetParameter(curProgram, index));
}

std::string CQ7240FxVst::GetParameterName(int index) {
    return m_pCurrentDsp ? m_pCurrentDsp->GetParameterName(index) : std::string();
}

std::string CQ7240FxVst::GetParameterLabel(int index) {
    return m_pCurrentDsp ? m_pCurrentDsp->GetParameterLabel(index) : std::string();
}

std::string CQ7240FxVst::GetParameterDisplay(int index) {
    if (index < 0 || index > 63)
        return {};
    // Both indices show the name of the type in the edit buffer, whatever value their own
    // parameter holds.
    if (index == 10 || index == 15) {
        const int slot = GetFxTypeIndex(m_mEditBuffer.type);
        return slot >= 0 ? sm_asFxName[slot] : "";
    }
    if (index == 14)
        return "Generic PPC";
    if (index == 13)
        return {};
    return m_pCurrentDsp ? m_pCurrentDsp->GetParameterDisplay(index, m_mEditBuffer.params[index])
                         : std::string();
}

// A program number outside 0 to 127 selects the live edit buffer. The current program is answered
// from m_mRememberedProgram, so unsaved edits do not show in it.
float CQ7240FxVst::GetParameter(int program, int index) {
    if (index < 0 || index > 63)
        return 0.0f;
    if (index == 11)
        return CParameter::RegulateFromInt(m_iChannelX, 17, -1);
    if (program > 127 || program < 0)
        return m_mEditBuffer.params[index];
    if (program == curProgram)
        return m_mRememberedProgram.params[index];
    return m_aPrograms[size_t(program)].params[index];
}

void CQ7240FxVst::OnDModChanged(void* context, CQ7240FxDsp& dsp, int dmod) {
    auto* self = static_cast<CQ7240FxVst*>(context);
    if (&dsp != self->m_pCurrentDsp)
        return;
    // Posting allocates, so on the render path it waits for the next call from outside.
    if (self->m_bRenderPath)
        self->m_iPendingDMod = uint8_t(self->m_iPendingDMod | (1 << (dmod + 1)));
    else
        self->PostDModNotification(dmod);
}

void CQ7240FxVst::PostDModNotification(int dmod) {
    if (!m_pCurrentDsp)
        return;
    const tagQ7240FxDspRam* ram = m_pCurrentDsp->GetRam();
    fnd::Value info;
    info["iFxSide"] = m_pCurrentDsp->GetSide();
    info["iDMod"] = dmod;
    info["fDModValue"] = ram->common[dmod < 0 ? kRamDryWetValue : kRamDModValue + dmod].f;
    info["fDModAmount"] = ram->common[dmod < 0 ? kRamDryWetAmt : kRamDModAmt + dmod].f;
    info["fDModSource"] = int(ram->common[dmod < 0 ? kRamDryWetSrc : kRamDModSrc + dmod].i);
    // The dictionary is the notification's object, valid while it is delivered.
    fnd::NotificationCenter::defaultCenter().post(kDModNotificationName, &info);
}

void CQ7240FxVst::FlushDModNotifications() {
    if (m_bRenderPath || !m_iPendingDMod)
        return;
    const uint8_t pending = m_iPendingDMod;
    // Cleared before posting, so an observer that calls SetParameter, and with it this method,
    // does not send the same notifications again.
    m_iPendingDMod = 0;
    for (int dmod = -1; dmod <= 3; ++dmod)
        if (pending & (1 << (dmod + 1)))
            PostDModNotification(dmod);
}

void CQ7240FxVst::SetParameter(int index, float value, int time) {
    if (index < 0 || index > 63)
        return;
    FlushDModNotifications();
    value = std::clamp(value, 0.0f, 1.0f);
    switch (index) {
    case 0: {
        const float v = value >= 0.5f ? 1.0f : 0.0f;
        // During a switch the algorithm is held at 1 while the requested state goes into the edit
        // buffer; CheckMuteRelease2 applies it afterwards.
        if (m_pCurrentDsp)
            m_pCurrentDsp->SetParameter(0, m_fSwitchMute > 0.0f ? 1.0f : v, time);
        m_mEditBuffer.params[0] = v;
        return;
    }
    case 9:
    case 12:
    case 11: // the MIDI channel is fixed in this system
        return;
    case 13:
        // Once a 1 has been stored, the latch makes this case ignore later values.
        if (!m_bBackModeLatch) {
            const float q = float(CParameter::Quantize(value, 2, 0));
            m_mEditBuffer.params[13] = q;
            if (q >= 0.5f)
                m_bBackModeLatch = true;
        }
        return;
    case 15: {
        const uint32_t code = sm_aiFxType[CParameter::QuantizeToInt(value, kNumTypes, 0)];
        // Choosing the type already in use does nothing, so it does not reset the parameters to
        // their defaults.
        if (code != m_mEditBuffer.type)
            ChangeFxType(code, true, false);
        return;
    }
    default:
        break;
    }
    // The algorithm may return a different value from the one passed, and its answer is what gets
    // stored. While m_bDspReady is false the value goes only into the edit buffer, from which
    // ResetDsp can hand it over later.
    const float stored =
        m_bDspReady && m_pCurrentDsp ? m_pCurrentDsp->SetParameter(index, value, time) : value;
    m_mEditBuffer.params[index] = stored;
    if (stored != m_mRememberedProgram.params[index])
        MakeParameterModified(true);
}

void CQ7240FxVst::SetSampleRate(float rate) {
    // Rates under 8000 are raised to 8000. Only the current algorithm is told; another one gets
    // the rate in ResetDsp when it is switched in.
    sampleRate = rate < 8000.0f ? 8000.0f : rate;
    if (m_pCurrentDsp)
        m_pCurrentDsp->SetSampleRate(sampleRate);
}

void CQ7240FxVst::SetBlockSize(int frames) {
    if (m_pCurrentDsp)
        m_pCurrentDsp->SetBlockSize(frames);
}

void CQ7240FxVst::Suspend() {
    if (m_pCurrentDsp)
        m_pCurrentDsp->InitVu();
}

void CQ7240FxVst::Resume() {
    Refresh();
}

void CQ7240FxVst::Refresh() {
    ChangeFxType(m_mEditBuffer.type, false, true);
    // Parameter 15 is left out because ChangeFxType has just dealt with the type.
    for (int i = 0; i < 32; ++i)
        if (i != 15)
            SetParameter(i, m_mEditBuffer.params[i], 0);
    for (int i = 0; i < 9; ++i)
        SetGlobalParameterInt(i, GetGlobalParameterInt(i), 0);
}

void CQ7240FxVst::SetGlobalParameterInt(int index, int value, int) {
    if (index >= 0 && index <= 3) {
        // A controller number may serve only one slot, since MidiProcControlChangeDMod stops at
        // the first match. Assigning 7 to slot 2 while slot 0 has 7 turns slot 0 into 127 and
        // keeps its bit 7; 127 itself may repeat.
        for (int j = 0; j < 4; ++j) {
            if (j == index)
                continue;
            const int controller = m_aCCAssign[j] & 0x7F;
            if (controller != 127 && controller == (value & 0x7F))
                m_aCCAssign[j] = uint8_t((m_aCCAssign[j] & 0x80) | 127);
        }
        m_aCCAssign[index] = uint8_t(value);
    } else if (index >= 4 && index <= 7) {
        m_aReceive[index - 4] = value != 0 ? 1 : 0;
    } else if (index == 8) {
        m_iMarker = 1;
    }
}

int CQ7240FxVst::GetGlobalParameterInt(int index) const {
    if (index >= 0 && index <= 3)
        return m_aCCAssign[index];
    if (index >= 4 && index <= 7)
        return m_aReceive[index - 4];
    if (index == 8)
        return m_iMarker;
    return 0;
}

void CQ7240FxVst::ChangeFxType(uint32_t type, bool initParams, bool flag) {
    // Swapping algorithms or work blocks in the middle of a block would disturb the one rendering,
    // so the request is stored and Render carries it out at the end. A later request replaces an
    // earlier one.
    if (m_bInProcess) {
        m_iPendingType = type;
        m_bPendingInitParams = initParams;
        m_bPendingFlag = flag;
        return;
    }
    // A code no algorithm answers to (from a loaded program) plays as no effect.
    const int slot = GetFxTypeIndex(type);
    type = sm_aiFxType[slot];
    // If a switch is already running, its fading algorithm and countdown stay as they are and only
    // the destination changes. The 1 is sent straight to the algorithm, which leaves the on/off
    // choice in the edit buffer intact.
    if (!m_pFadingDsp) {
        m_pFadingDsp = m_pCurrentDsp;
        m_iSwitchCounter = GetSwitchLength();
        m_fSwitchMute = 1.0f;
        if (m_pFadingDsp)
            m_pFadingDsp->SetParameter(0, 1.0f, 0);
    }
    m_bDspReady = false;
    m_pCurrentDsp = m_apDsp[size_t(slot)];
    // The wanted algorithm is the one still rendering, so its reset waits for CheckMuteRelease1,
    // and m_bDspReady stays false until then.
    if (m_pCurrentDsp == m_pFadingDsp) {
        m_bSavedInitParams = initParams;
    } else {
        tagQ7240FxDspRam* ram = m_pRam[m_iRamIndex];
        // The new algorithm must not share a block with the fading one. If the fading one is on
        // block 0, the new one gets block 1, and a further change during the same fade reuses
        // block 1.
        if (m_pFadingDsp && m_pFadingDsp->GetRam() == ram) {
            m_iRamIndex ^= 1;
            ram = m_pRam[m_iRamIndex];
        }
        m_pCurrentDsp->SetRam(ram);
        // Set before ResetDsp, because SetParameter passes values to the algorithm only when this
        // is true.
        m_bDspReady = true;
        ResetDsp(initParams, true);
    }
    m_mEditBuffer.type = type;
    m_mEditBuffer.params[15] = CParameter::RegulateFromInt(slot, kNumTypes, 0);
    UpdateDisplay(false);
    hostVendorSpecific(0, intptr_t(type), nullptr, 0.0f);
}

void CQ7240FxVst::ResetDsp(bool initParams, bool newType) {
    if (newType) {
        m_pCurrentDsp->OnFxChanged();
        m_pCurrentDsp->SetSampleRate(getSampleRate());
    } else {
        m_pCurrentDsp->Reset();
    }
    // Both branches leave out 15, which could enter ChangeFxType again from within it. With
    // initParams, 8 to 14 are left out too and keep their edit buffer values.
    for (int i = 0; i < 64; ++i) {
        if (initParams) {
            if (i <= 7 || i >= 16)
                SetParameter(i, m_pCurrentDsp->GetParameterDefault(i), 0);
        } else if (i != 15) {
            SetParameter(i, m_mEditBuffer.params[i], 0);
        }
    }
    // Overrides the on/off value the loop may have sent, so the algorithm stays at 1 until
    // CheckMuteRelease2.
    m_pCurrentDsp->SetParameter(0, 1.0f, 0);
    // The new algorithm starts from the live controller positions, pressure and bend.
    for (int k = 0; k < 4; ++k) {
        const uint8_t controller = m_aCCAssign[k] & 0x7F;
        MidiProcControlChangeDMod(controller, m_aCCValues[controller]);
    }
    DModProc(7, 0.5f + 0.5f * CParameter::RegulateFromInt(m_iPressure - 1, 127, 0));
    DModProc(8, CParameter::RegulateFromInt(m_iPitchBend - 1, 16383, 0));
    // UpdateTimeInfo sends the tempo only when it differs from this field, so the next block
    // passes any valid host tempo other than 19 to the reset algorithm.
    m_fHostTempo = 19.0f;
}

// First half of a switch, counted in whole blocks: at 44100 Hz with 512 frames the counter goes
// 880, 368, then below zero and is set to 0, so the old algorithm renders two blocks.
void CQ7240FxVst::CheckMuteRelease1(int frames) {
    m_iSwitchCounter -= frames;
    if (m_iSwitchCounter <= 0) {
        m_iSwitchCounter = 0;
        m_pFadingDsp = nullptr;
        if (!m_bDspReady) {
            m_bDspReady = true;
            ResetDsp(m_bSavedInitParams, false);
        }
    }
}

// Second half: the counter goes on from 0 down to -n while the new algorithm renders. In the same
// example it passes -512 and reaches -1024, beyond -880, which releases the on/off value; after
// that the outer test stops the counting.
void CQ7240FxVst::CheckMuteRelease2(int frames) {
    const int n = GetSwitchLength();
    if (m_iSwitchCounter > -n) {
        m_iSwitchCounter -= frames;
        if (m_iSwitchCounter <= -n) {
            m_fSwitchMute = 0.0f;
            m_pCurrentDsp->SetParameter(0, m_mEditBuffer.params[0], 0);
        }
    }
}

void CQ7240FxVst::UpdateTimeInfo() {
    const VstTimeInfo* info = getTimeInfo(kVstTempoValid | kVstTransportChanged);
    if (info && (info->flags & kVstTempoValid) && float(info->tempo) != m_fHostTempo) {
        m_fHostTempo = float(info->tempo);
        m_pCurrentDsp->SetHostBpm(m_fHostTempo, 0);
    }
}

template <bool Accumulate> void CQ7240FxVst::Render(float** in, float** out, int frames) {
    if (!m_pCurrentDsp || frames <= 0)
        return;
    // The first flag makes OnDModChanged queue its notifications, the second makes ChangeFxType
    // postpone its work.
    m_bRenderPath = true;
    m_bInProcess = true;
    UpdateTimeInfo();
    CQ7240FxDsp* dsp = m_iSwitchCounter >= 1 && m_pFadingDsp ? m_pFadingDsp : m_pCurrentDsp;
    dsp->CheckVu();
    if constexpr (Accumulate)
        dsp->Process(in, out, frames);
    else
        dsp->ProcessReplacing(in, out, frames);
    // Event times count from the start of a block, so whatever is left in the queue is dropped
    // rather than applied in the next one.
    dsp->ClearAllEvents();
    if (dsp == m_pFadingDsp)
        CheckMuteRelease1(frames);
    else
        CheckMuteRelease2(frames);
    // Has to be cleared before the pending change is run, or ChangeFxType would postpone it again.
    // m_bRenderPath stays set, so notifications caused by the change are still queued.
    m_bInProcess = false;
    if (m_iPendingType != 0) {
        const uint32_t type = m_iPendingType;
        // Zero means no request is waiting.
        m_iPendingType = 0;
        ChangeFxType(type, m_bPendingInitParams, m_bPendingFlag);
    }
    m_bRenderPath = false;
}

void CQ7240FxVst::ProcessReplacing(float** in, float** out, int frames) {
    Render<false>(in, out, frames);
}

void CQ7240FxVst::Process(float** in, float** out, int frames) {
    Render<true>(in, out, frames);
}

AEffect* Q7240CreateEffectInstance(audioMasterCallback callback, int side) {
    CQ7240FxVst* effect = new (std::nothrow) CQ7240FxVst(callback, side);
    if (!effect)
        return nullptr;
    // On failure the object is deleted here, since the caller receives only null and could not
    // release it. On success it stays alive behind the returned AEffect.
    if (!effect->Initialize()) {
        delete effect;
        return nullptr;
    }
    return effect->getAeffect();
}
