/*
 * Implements the VST 2 instrument that ties a host to a tone generator, two effect instances and
 * the parameter store m_pAll. A change is written to the edit buffer, forwarded to the generator
 * or effect, followed by its side effects on other parameters, and then reported to the host
 * unless it came from there. Rendering runs the generator, then the two effect slots in place,
 * then the generator's post stage. Program changes go through a short output mute during which
 * program values are queued. The effects call back through EffectMasterCallback, and their state
 * is copied into the edit buffer whenever it must be current. Initialize has to succeed before the
 * other methods are used.
 */
#include "engine/SR4Vst.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

#include "effects/Fx006Overdrive.h"
#include "effects/Fx007Equalizer.h"
#include "effects/FxUtility.h"
#include "engine/SR4Strings.h"

using Q7240::CParameter;

namespace {

// Packs four characters with the first in the highest byte, giving 0x56515352.
constexpr int32_t kUniqueId =
    int32_t(uint32_t('V') << 24 | uint32_t('Q') << 16 | uint32_t('S') << 8 | uint32_t('R'));

// Flushes denormals to zero for the scope of a render call.
class DenormalGuard {
public:
    // Bit 0x8000 flushes denormal results to zero and bit 0x0040 treats denormal inputs as zero.
    // The control register belongs to the calling thread, so the destructor restores the value
    // found here. On other processors the guard does nothing.
    DenormalGuard() {
#if defined(__x86_64__) || defined(__i386__)
        saved_ = _mm_getcsr();
        _mm_setcsr(saved_ | 0x8040);
#endif
    }
    ~DenormalGuard() {
#if defined(__x86_64__) || defined(__i386__)
        _mm_setcsr(saved_);
#endif
    }

private:
    unsigned saved_ = 0;
};

} // namespace

namespace SR4 {

CSR4Vst::CSR4Vst(audioMasterCallback audioMaster) : AudioEffectX(audioMaster, 128, kNumHostParams) {
    setUniqueID(kUniqueId);
    setNumInputs(0);
    setNumOutputs(2);
    canProcessReplacing(true);
    isSynth(true);
    programsAreChunks(true);
    editor = nullptr;
}

CSR4Vst::~CSR4Vst() {
    // The mutex is deleted after the generator and the effects, so it outlives both of them.
    m_pTG.reset();
    DestroyEffects();
    delete m_pMutex;
    NqtMemFree(m_pCompressed);
}

// Builds everything the other methods dereference, in order of need: generator, effects and mutex
// first, then the parameter store, then the calls that send it out. A false result leaves a partly
// built object that can only be deleted, as CreateSR4Instance does.
bool CSR4Vst::Initialize() {
    if (!m_pTG)
        m_pTG = std::make_unique<CSR4TG>();
    if (!CreateEffects())
        return false;
    if (!m_pMutex) {
        m_pMutex = new CNqtMutex;
        if (!m_pMutex->Create())
            return false;
    }
    m_pAll = std::make_unique<tagSR4AllParam>();
    CSR4Params::InitializeAllParams(*m_pAll);
    m_pAll->editBuffer = m_pAll->banks[0].programs[0];
    m_pAll->savedProgram = m_pAll->editBuffer;
    InitializeBrowserStatus();
    InitializeTG();
    // Returns without doing anything if bank 0, program 0 is already the current selection.
    SetProgram(0, 0, false);
    suspend();
    m_aiCCValue.fill(0);
    // Until this is set, automation and vendor calls from the effects are ignored, so nothing they
    // send during the setup above reaches the edit buffer.
    m_bEffectsReady = true;
    for (int slot = 0; slot < 2; ++slot) {
        SQ7240FxProgramParam init = CQ7240FxVst::sm_mInitProgramParam;
        m_vpEffect[size_t(slot)]->SetChunk(&init, int(sizeof init), true);
        void* data = nullptr;
        // The block is read back from the effect instead of copying init, so the edit, compare and
        // saved copies all hold exactly what the effect now reports.
        if (m_vpEffect[size_t(slot)]->GetChunk(&data, true) == int(sizeof(SQ7240FxProgramParam))) {
            std::memcpy(&m_pAll->editBuffer.fx[slot], data, sizeof(SQ7240FxProgramParam));
            m_pAll->compareBuffer.fx[slot] = m_pAll->editBuffer.fx[slot];
            m_pAll->savedProgram.fx[slot] = m_pAll->editBuffer.fx[slot];
        }
    }
    return true;
}

bool CSR4Vst::CreateEffects() {
    // Releases effects of an earlier call first, so calling this again does not leak. If the
    // second slot fails, the first stays in place and is freed by the destructor.
    DestroyEffects();
    for (int slot = 0; slot < 2; ++slot) {
        AEffect* effect = Q7240CreateEffectInstance(&CSR4Vst::EffectCallbackThunk, slot);
        if (!effect)
            return false;
        // Carries the owner to EffectMasterCallback, which answers 0 as long as this field is
        // null.
        effect->resvd1 = reinterpret_cast<intptr_t>(this);
        m_vpEffectAEffect[size_t(slot)] = effect;
        // The void pointer refers to the AudioEffect base, so it must be cast to that type before
        // going down to the derived class; a direct cast could give a wrong address.
        m_vpEffect[size_t(slot)] = static_cast<CQ7240FxVst*>(static_cast<AudioEffect*>(effect->object));
        m_abFxActive[size_t(slot)] = 1;
        m_abFxGlobalSwitch[size_t(slot)] = 1;
    }
    return true;
}

void CSR4Vst::DestroyEffects() {
    for (int slot = 1; slot >= 0; --slot) {
        delete m_vpEffect[size_t(slot)];
        m_vpEffect[size_t(slot)] = nullptr;
        m_vpEffectAEffect[size_t(slot)] = nullptr;
    }
}

// Sends the whole edit buffer and the global values straight to the generator, with the mute state
// machine idle and its queue emptied. Scale type 4 is the first user scale, so table 4 goes to
// user scale 0.
void CSR4Vst::InitializeTG() {
    m_iTGMuteState = 0;
    m_afPending.fill(0.0f);
    m_abPending.fill(0);
    for (int i = 0; i < 109; ++i)
        m_pTG->SetProgParameter(i, m_pAll->editBuffer.params[i], 0);
    for (int i = 0; i < 23; ++i)
        m_pTG->SetGlobalParameter(i, m_pAll->global.params[i], 0);
    for (int note = 0; note < 12; ++note)
        m_pTG->SetUserScale(0, note, m_pAll->global.microTunes[4][note]);
    m_pTG->SetChordMemory(reinterpret_cast<const char*>(m_pAll->editBuffer.chordMemory));
    m_pTG->m_fTempo = 120.0f;
    m_pTG->Resume();
}

// ---- host interface ----

void CSR4Vst::setSampleRate(float rate) {
    CNqtLock lock(m_pMutex);
    // Rates below 8000 are raised before the base class, effects and generator see them, so all of
    // them work with the same rate.
    if (rate < 8000.0f)
        rate = 8000.0f;
    AudioEffect::setSampleRate(rate);
    for (auto* effect : m_vpEffect)
        effect->SetSampleRate(rate);
    m_pTG->SetSampleRate(rate);
    // Sends every value again once the effects and the generator have the new rate.
    RefreshAllParameters(false);
}

void CSR4Vst::setBlockSize(int32_t frames) {
    CNqtLock lock(m_pMutex);
    // A minimum of one frame keeps the scratch at two samples or more, which process requires. The
    // scratch only grows; a smaller block size later leaves it as it is.
    AudioEffect::setBlockSize(std::max(frames, 1));
    // The accumulating path's scratch grows here, off the render thread.
    if (m_afScratch.size() < size_t(2 * blockSize))
        m_afScratch.assign(size_t(2 * blockSize), 0.0f);
    for (auto* effect : m_vpEffect)
        effect->SetBlockSize(blockSize);
}

void CSR4Vst::resume() {
    CNqtLock lock(m_pMutex);
    if (m_afScratch.size() < size_t(2 * blockSize))
        m_afScratch.assign(size_t(2 * blockSize), 0.0f);
    std::fill(m_afScratch.begin(), m_afScratch.end(), 0.0f);
    for (auto* effect : m_vpEffect)
        effect->resume();
    m_pTG->Resume();
    RefreshAllParameters(false);
    // Runs last, so the discarded audio is rendered with the parameters just sent.
    WarmUpProcess();
}

void CSR4Vst::suspend() {
    CNqtLock lock(m_pMutex);
    // Copies the effects' state into the edit buffer before they are suspended.
    SynchronizeEffects();
    for (auto* effect : m_vpEffect)
        effect->Suspend();
    AllSoundOff();
    m_pTG->Suspend();
    std::fill(m_afScratch.begin(), m_afScratch.end(), 0.0f);
}

void CSR4Vst::processReplacing(float** in, float** out, int32_t frames) {
    if (!out || frames <= 0)
        return;
    CNqtLock lock(m_pMutex);
    m_bInProcess = true;
    // A VST host's tempo becomes the host tempo the render clamps (the wrappers write it themselves).
    if (audioMaster)
        if (const VstTimeInfo* info = getTimeInfo(kVstTempoValid); info && (info->flags & kVstTempoValid))
            m_fHostTempo = float(info->tempo);
    ProcessReplacing(in, out, frames);
    m_bInProcess = false;
}

// Adds its output to what the buffers already hold, where processReplacing overwrites them. An
// unprepared scratch makes it return without touching the output.
void CSR4Vst::process(float** in, float** out, int32_t frames) {
    if (!out || frames <= 0 || m_afScratch.size() < 2)
        return;
    CNqtLock lock(m_pMutex);
    m_bInProcess = true;
    // A host block larger than the prepared size is rendered in pieces that fit the scratch.
    const int capacity = int(m_afScratch.size() / 2);
    // With room for 512 frames, a block of 1200 is rendered as 512, 512 and 176. Both channels
    // share the one scratch vector, the second starting at capacity.
    for (int done = 0; done < frames;) {
        const int n = std::min(capacity, frames - done);
        float* scratch[2] = {m_afScratch.data(), m_afScratch.data() + capacity};
        ProcessReplacing(in, scratch, n);
        for (int i = 0; i < n; ++i) {
            out[0][done + i] += scratch[0][i];
            out[1][done + i] += scratch[1][i];
        }
        done += n;
    }
    m_bInProcess = false;
}

int32_t CSR4Vst::processEvents(VstEvents* events) {
    CNqtLock lock(m_pMutex);
    if (events) {
        for (int32_t i = 0; i < events->numEvents; ++i) {
            const VstEvent* event = events->events[i];
            if (event && event->type == kVstMidiType) {
                const auto* midi = static_cast<const VstMidiEvent*>(event);
                // Negative frame offsets are moved to the start of the block.
                MidiProc(midi->midiData[0], midi->midiData[1], midi->midiData[2],
                         std::max(midi->deltaFrames, 0));
            }
        }
    }
    return 1;
}

void CSR4Vst::setParameter(int32_t index, float value) {
    CNqtLock lock(m_pMutex);
    const int kind = CSR4Params::ConvertUnivToIndivType(index);
    const int i = CSR4Params::ConvertUnivToIndivIndex(index);
    if (!CSR4Params::IsVstParameter(kind, i))
        return;
    // The call comes from this object's own report: in the VST 2 SDK setParameterAutomated calls
    // setParameter itself. The value is already stored, so the mark is used up and nothing else
    // happens. As the caller may hold the lock, the mutex must let one thread take it twice.
    if (m_bOwnReportMark) {
        m_bOwnReportMark = false;
        m_bHostSetMark = false;
        return;
    }
    m_bHostSetMark = true;
    // NaN is the one value that differs from itself; it becomes 0, because clamp would let it
    // through.
    value = value == value ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    // Program and misc values are turned into whole steps first, while effect values are passed on
    // as they are.
    if (kind == kKindProgram || kind == kKindMisc)
        SetProgParameter(kind, i, CSR4Params::ConvertFloatToIntValue(kind, i, value), false);
    else
        SetProgFxParameter(kind, i, value);
    // A value equal to the stored one stops before the report step; the mark must not linger.
    m_bHostSetMark = false;
}

float CSR4Vst::getParameter(int32_t index) {
    const int kind = CSR4Params::ConvertUnivToIndivType(index);
    const int i = CSR4Params::ConvertUnivToIndivIndex(index);
    return CSR4Params::IsVstParameter(kind, i) ? GetProgParameter(kind, i, false) : 0.0f;
}

bool CSR4Vst::canParameterBeAutomated(int32_t index) {
    return CSR4Params::IsVstParameter(CSR4Params::ConvertUnivToIndivType(index),
                                      CSR4Params::ConvertUnivToIndivIndex(index));
}

std::string CSR4Vst::GetParameterName(int universal) const {
    const int kind = CSR4Params::ConvertUnivToIndivType(universal);
    const int i = CSR4Params::ConvertUnivToIndivIndex(universal);
    return CSR4Params::IsVstParameter(kind, i) ? GetParameterName(kind, i) : "Unknown";
}

std::string CSR4Vst::GetParameterDisplay(int universal) const {
    const int kind = CSR4Params::ConvertUnivToIndivType(universal);
    const int i = CSR4Params::ConvertUnivToIndivIndex(universal);
    return CSR4Params::IsVstParameter(kind, i) ? GetProgParameterDisplay(kind, i) : "---";
}

std::string CSR4Vst::GetParameterName(int kind, int index) const {
    if (!CSR4Params::IsIndexInRange(kind, index))
        return {};
    if (kind == kKindFx1 || kind == kKindFx2) {
        const std::string prefix = kind == kKindFx1 ? "FX1 " : "FX2 ";
        if (index == 0)
            return prefix + "ON/OFF";
        const std::string name = Effect(kind - 1)->GetParameterName(index);
        // A parameter the effect has no name for reads "Unknown" without the slot prefix.
        return name.empty() ? "Unknown" : prefix + name;
    }
    const auto* d = kind == kKindCategoryName ? CSR4Params::GetCategoryNameParamDesc(index)
                                              : CSR4Params::GetParamDesc(kind, index);
    return d ? d->name : "";
}

std::string CSR4Vst::GetProgParameterDisplay(int kind, int index) const {
    if (!CSR4Params::IsIndexInRange(kind, index))
        return {};
    switch (kind) {
    case kKindProgram: {
        int cc[4];
        // Fetches the controllers assigned to the four MIDI sources, so that a patch source row
        // can show them by name.
        for (int k = 0; k < 4; ++k)
            cc[k] = int(GetGlobalParameter(kKindGlobal, kPatchMidi1CC + k, true));
        return CSR4Strings::ProgParameterDisplay(index, m_pAll->editBuffer.params[index], cc);
    }
    case kKindFx1:
    case kKindFx2: {
        std::string text = Effect(kind - 1)->GetParameterDisplay(index);
        for (char& c : text)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }
    case kKindMisc: {
        const int v = m_pAll->editBuffer.misc[index];
        // Row 2 is shown signed with two digits: -7 gives "-07" and 12 gives "+12".
        if (index == 2)
            return (v < 0 ? "-" : "+") + std::to_string(std::abs(v) / 10) + std::to_string(std::abs(v) % 10);
        return std::to_string(v);
    }
    default:
        return {};
    }
}

void CSR4Vst::getParameterName(int32_t index, char* text) {
    // Leaves seven characters plus the terminator, so "FX1 ON/OFF" arrives as "FX1 ON/".
    std::snprintf(text, 8, "%s", GetParameterName(int(index)).c_str());
}

void CSR4Vst::getParameterDisplay(int32_t index, char* text) {
    std::snprintf(text, 8, "%s", GetParameterDisplay(int(index)).c_str());
}

void CSR4Vst::getParameterLabel(int32_t index, char* text) {
    const int kind = CSR4Params::ConvertUnivToIndivType(index);
    const int i = CSR4Params::ConvertUnivToIndivIndex(index);
    if (!CSR4Params::IsVstParameter(kind, i))
        return;
    if (kind == kKindFx1 || kind == kKindFx2) {
        Effect(kind - 1)->getParameterLabel(i, text);
        return;
    }
    const auto* d = CSR4Params::GetParamDesc(kind, i);
    const std::string label = d ? std::string(d->label) : std::string();
    std::snprintf(text, 8, "%s", label.c_str());
}

void CSR4Vst::setProgram(int32_t program) {
    CNqtLock lock(m_pMutex);
    SetProgram(m_pAll->status.bank, program, false);
}

void CSR4Vst::setProgramName(char* name) {
    CNqtLock lock(m_pMutex);
    SetProgramName(name);
}

void CSR4Vst::getProgramName(char* name) {
    GetProgramNameIndexed(m_pAll->status.bank, curProgram, name, true);
}

bool CSR4Vst::getProgramNameIndexed(int32_t, int32_t index, char* text) {
    return GetProgramNameIndexed(m_pAll->status.bank, index, text, true);
}

bool CSR4Vst::copyProgram(int32_t destination) {
    CNqtLock lock(m_pMutex);
    if (destination < 0 || destination > 127)
        return false;
    // The effects and the generator hold the current effect blocks and chord, so both are read
    // into the edit buffer before it is copied. The destination in the current bank is
    // overwritten.
    SynchronizeEffects();
    m_pTG->GetChordMemory(reinterpret_cast<char*>(m_pAll->editBuffer.chordMemory));
    m_pAll->banks[m_pAll->status.bank].programs[destination] = m_pAll->editBuffer;
    return true;
}

bool CSR4Vst::getOutputProperties(int32_t index, VstPinProperties* properties) {
    if (index < 0 || index > 1 || !properties)
        return false;
    std::snprintf(properties->label, sizeof properties->label, "%s", "Brasko");
    properties->flags = kVstPinIsActive | kVstPinIsStereo;
    return true;
}

bool CSR4Vst::getEffectName(char* name) {
    std::snprintf(name, 32, "%s", "Brasko");
    return true;
}

bool CSR4Vst::getVendorString(char* text) {
    std::snprintf(text, 32, "%s", "VELMAR");
    return true;
}

bool CSR4Vst::getProductString(char* text) {
    std::snprintf(text, 32, "%s", "Brasko");
    return true;
}

int32_t CSR4Vst::getVendorVersion() {
    return 0x01010000;
}

// Answers 1 for a listed ability and -1, meaning no, for any other text and for null.
int32_t CSR4Vst::canDo(char* text) {
    static const char* const known[] = {"sendVstEvents", "sendVstMidiEvent", "receiveVstEvents",
                                        "receiveVstMidiEvent", "receiveVstTimeInfo"};
    if (text)
        for (const char* k : known)
            if (std::strcmp(text, k) == 0)
                return 1;
    return -1;
}

// ---- render ----

void CSR4Vst::UpdateTempo() {
    // Keeps the tempo within 20 to 400, so a host tempo of 500 is used as 400. The generator is
    // written only when the clamped value changes.
    const float clamped = std::clamp(m_fHostTempo, 20.0f, 400.0f);
    if (clamped != m_fCurrentTempo) {
        m_fCurrentTempo = clamped;
        m_pTG->m_fTempo = clamped;
    }
}

// The render path shared by process, processReplacing and WarmUpProcess. The caller holds the
// lock. Effects work in place on the output, so slot 1 receives what slot 0 produced.
void CSR4Vst::ProcessReplacing(float** in, float** out, int frames) {
    DenormalGuard denormals;
    UpdateTempo();
    m_pTG->ProcessReplacing(in, out, frames);
    for (int slot = 0; slot < 2; ++slot) {
        // A slot that is switched off globally is skipped entirely, so its release countdown
        // stands still too.
        if (!m_abFxGlobalSwitch[size_t(slot)])
            continue;
        if (m_aiFxRelease[size_t(slot)] >= 1)
            CheckFxMuteRelease(slot, frames);
        if (m_abFxActive[size_t(slot)])
            m_vpEffect[size_t(slot)]->ProcessReplacing(out, out, frames);
    }
    m_pTG->PostProcessReplacing(out, out, frames);
    // Comes after the audio, so the mute only changes state between blocks.
    CheckTGMute(frames);
}

void CSR4Vst::CheckFxMuteRelease(int slot, int frames) {
    int& count = m_aiFxRelease[size_t(slot)];
    count -= frames;
    if (count <= 0) {
        // With -1 the test in ProcessReplacing no longer holds, so the DSP is reset once per
        // countdown.
        count = -1;
        if (CQ7240FxDsp* dsp = m_vpEffect[size_t(slot)]->GetCurrentDsp())
            dsp->Reset();
    }
}

// Starts a two-step mute: program values are queued during step 1, sent at its end, and the output
// opens after step 2. At 48000 Hz, 20 ms is 960 frames. Starting again during a mute restarts the
// count and keeps what is queued.
void CSR4Vst::SetTGMute(int step1Ms, int step2Ms) {
    const int fs = int(getSampleRate());
    m_iTGMuteCount1 = fs * step1Ms / 1000;
    m_iTGMuteCount2 = fs * step2Ms / 1000;
    // Goes directly to the generator and leaves the edit buffer alone. The volume returns only
    // through a value queued during step 1, as RefreshAllParameters does by sending all program
    // rows.
    m_pTG->SetProgParameter(kMasterVolume, 0.0f, 0);
    m_iTGMuteState = 1;
    m_pTG->SetOutputMute(true);
}

// One counter serves both steps by running on below zero. With 960 frames per step and blocks of
// 256 it goes 704, 448, 192, -64, which ends step 1, then -320, -576, -832, -1088, which passes
// -960 and opens the output.
void CSR4Vst::CheckTGMute(int frames) {
    if (m_iTGMuteState == 1) {
        m_iTGMuteCount1 -= frames;
        if (m_iTGMuteCount1 <= 0) {
            m_iTGMuteState = 2;
            OnTGMuteStep1Released();
        }
    } else if (m_iTGMuteState == 2) {
        m_iTGMuteCount1 -= frames;
        if (m_iTGMuteCount1 <= -m_iTGMuteCount2) {
            m_iTGMuteState = 0;
            m_pTG->SetOutputMute(false);
        }
    }
}

// Sends the queued values once the old voices are silenced. The chord follows here because
// RefreshAllParameters leaves it out when it mutes.
void CSR4Vst::OnTGMuteStep1Released() {
    m_pTG->AllSoundOff();
    for (int i = 0; i < 109; ++i) {
        if (m_abPending[size_t(i)]) {
            m_pTG->SetProgParameter(i, m_afPending[size_t(i)], 0);
            m_abPending[size_t(i)] = 0;
        }
    }
    m_pTG->SetChordMemory(reinterpret_cast<const char*>(m_pAll->editBuffer.chordMemory));
}

// Renders at least a tenth of a second and throws it away. At 48000 Hz that is 4800 frames,
// rounded up to 19 blocks of 256. The buffer is cleared before each block because rendering writes
// into it.
void CSR4Vst::WarmUpProcess() {
    constexpr int kFrames = 256;
    const int total = int(getSampleRate() * 0.1f);
    if (total < 1)
        return;
    std::vector<float> buffer(4 * kFrames);
    float* in[2] = {buffer.data(), buffer.data() + kFrames};
    float* out[2] = {buffer.data() + 2 * kFrames, buffer.data() + 3 * kFrames};
    for (int done = 0; done < total; done += kFrames) {
        std::fill(buffer.begin(), buffer.end(), 0.0f);
        ProcessReplacing(in, out, kFrames);
    }
}

// ---- parameters ----

void CSR4Vst::SetProgParamToTG(int index, float value) {
    if (index < 0 || index >= int(m_afPending.size()))
        return;
    // In step 1 only the latest value of each row is kept, to be sent when the step ends. In step
    // 2 and outside a mute the generator is written at once.
    if (m_iTGMuteState == 1) {
        m_afPending[size_t(index)] = value;
        m_abPending[size_t(index)] = 1;
        return;
    }
    m_pTG->SetProgParameter(index, value, 0);
}

// Tells the host about a changed value. Changes from a controller are reported only if host
// setting 0 is on, and are wrapped in begin and end edit so that the host sees a complete gesture.
// A value the host has just set is not sent back: the first report to find the mark clears it and
// stops.
void CSR4Vst::ReportParameter(int kind, int index, float value, bool fromController) {
    if (fromController && m_pAll->global.host[0] == 0)
        return;
    if (m_bHostSetMark) {
        m_bHostSetMark = false;
        return;
    }
    const int universal = CSR4Params::ConvertIndivToUnivIndex(kind, index);
    if (universal < 0)
        return;
    // Makes the nested setParameter call return at once. It is cleared again below in case no such
    // call used it up.
    m_bOwnReportMark = true;
    if (fromController)
        beginEdit(universal);
    setParameterAutomated(universal, value);
    if (fromController)
        endEdit(universal);
    m_bOwnReportMark = false;
    m_bHostSetMark = false;
}

// Stores one program or misc value and carries out what follows from it. The edit buffer is
// written before the side effects run, because handlers such as ProcComplexTotalVoice read it
// back.
void CSR4Vst::SetProgParameter(int kind, int index, int value, bool fromController) {
    if (!CSR4Params::IsIndexInRange(kind, index) || (kind != kKindProgram && kind != kKindMisc))
        return;
    const float f = CSR4Params::ConvertIntToFloatValue(kind, index, value);
    // Besides saving work, this ends the chain when handlers set each other's parameters.
    if (IsParameterSameValue(kind, index, f, int(f)))
        return;
    if (kind == kKindProgram) {
        m_pAll->editBuffer.params[index] = f;
        SetProgParamToTG(index, f);
        value = CSR4Params::NormalizeProgParameter(false, index, value);
    } else {
        m_pAll->editBuffer.misc[index] = int(f);
    }
    ProcIfComplexParameter(kind, index, value);
    SetProgParamModified(!CompareEditBuffer());
    ReportParameter(kind, index, f, fromController);
}

// Unlike SetProgParameter this has no test for an unchanged value, so each call is forwarded and,
// unless the host set it, reported.
void CSR4Vst::SetProgFxParameter(int kind, int index, float value) {
    if (kind != kKindFx1 && kind != kKindFx2)
        return;
    if (index < 0 || index > 63)
        return;
    const int slot = kind - 1;
    m_pAll->editBuffer.fx[slot].params[index] = value;
    m_vpEffect[size_t(slot)]->SetParameter(index, value, 0);
    SetProgParamModified(!CompareEditBuffer());
    ProcIfComplexParameter(kind, index, int(value));
    if (m_bHostSetMark) {
        m_bHostSetMark = false;
        return;
    }
    m_bOwnReportMark = true;
    setParameterAutomated(CSR4Params::ConvertIndivToUnivIndex(kind, index), value);
    m_bOwnReportMark = false;
    m_bHostSetMark = false;
}

// Stores a global, tuning, host or editor value and runs its side effects. An unchanged value
// stops before them. Host and editor values are kept as bytes, so they are compared after the same
// narrowing: -1 is compared and stored as 255.
void CSR4Vst::SetGlobalParameter(int kind, int index, int value) {
    if (!CSR4Params::IsIndexInRange(kind, index))
        return;
    tagSR4GlobalParam& g = m_pAll->global;
    switch (kind) {
    case kKindGlobal: {
        value = CSR4Params::NormalizeGlobalParameter(kind, index, value);
        const float f = CSR4Params::ConvertIntToFloatValue(kind, index, value);
        if (IsParameterSameValue(kind, index, f, value))
            return;
        g.params[index] = f;
        SetGlobalParamToTG(kind, index, f);
        break;
    }
    case kKindTune: {
        value = CSR4Params::NormalizeGlobalParameter(kind, index, value);
        if (IsParameterSameValue(kind, index, 0.0f, value))
            return;
        // Tuning goes into the table of the selected scale type, so the same note index reaches
        // different data once the type changes.
        g.microTunes[CurrentScaleType()][index] = int8_t(value);
        SetGlobalParamToTG(kind, index, float(value));
        break;
    }
    case kKindHost:
        if (IsParameterSameValue(kind, index, 0.0f, uint8_t(value)))
            return;
        g.host[index] = uint8_t(value);
        break;
    case kKindEditor:
        if (IsParameterSameValue(kind, index, 0.0f, uint8_t(value)))
            return;
        g.editor[index] = uint8_t(value);
        break;
    default:
        break;
    }
    ProcIfComplexParameter(kind, index, value);
}

float CSR4Vst::GetProgParameter(int kind, int index, bool asInt) const {
    if (!CSR4Params::IsIndexInRange(kind, index))
        return 0.0f;
    switch (kind) {
    case kKindProgram: {
        const float f = m_pAll->editBuffer.params[index];
        return asInt ? float(CSR4Params::ConvertFloatToIntValue(kind, index, f)) : f;
    }
    case kKindFx1:
    case kKindFx2:
        return m_pAll->editBuffer.fx[kind - 1].params[index];
    case kKindMisc:
        return float(m_pAll->editBuffer.misc[index]);
    default:
        return 0.0f;
    }
}

float CSR4Vst::GetGlobalParameter(int kind, int index, bool asInt) const {
    if (!CSR4Params::IsIndexInRange(kind, index))
        return 0.0f;
    const tagSR4GlobalParam& g = m_pAll->global;
    switch (kind) {
    case kKindGlobal:
        return asInt ? float(CSR4Params::ConvertFloatToIntValue(kind, index, g.params[index]))
                     : g.params[index];
    case kKindTune: {
        const int type = CSR4Params::ConvertFloatToIntValue(kKindGlobal, kScaleType, g.params[kScaleType]);
        return float(g.microTunes[type][index]);
    }
    case kKindHost:
        return float(g.host[index]);
    case kKindEditor:
        return float(g.editor[index]);
    default:
        return 0.0f;
    }
}

// Floats are compared exactly, and value or integer is used depending on the kind. An index out of
// range counts as different.
bool CSR4Vst::IsParameterSameValue(int kind, int index, float value, int integer) const {
    if (!CSR4Params::IsIndexInRange(kind, index))
        return false;
    const tagSR4GlobalParam& g = m_pAll->global;
    switch (kind) {
    case kKindProgram:
        return m_pAll->editBuffer.params[index] == value;
    case kKindGlobal:
        return g.params[index] == value;
    case kKindMisc:
        return m_pAll->editBuffer.misc[index] == integer;
    case kKindTune:
        return g.microTunes[CurrentScaleType()][index] == integer;
    case kKindHost:
        return g.host[index] == integer;
    case kKindEditor:
        return g.editor[index] == integer;
    case kKindGeneral:
        return m_pAll->general[index] == integer;
    default:
        return false;
    }
}

void CSR4Vst::SetGlobalParamToTG(int kind, int index, float value) {
    if (!CSR4Params::IsIndexInRange(kind, index))
        return;
    if (kind == kKindGlobal) {
        m_pTG->SetGlobalParameter(index, value, 0);
    } else if (kind == kKindTune) {
        const int type = CurrentScaleType();
        // Types below 4 have no user scale in the generator, so their tuning is not sent. Type 5
        // writes user scale 1.
        if (type >= 4)
            m_pTG->SetUserScale(type - 4, index, int(value));
    }
}

// Runs the side effects of a change that is already stored. The handlers may call the setters
// again, which come back here for the dependent parameter.
void CSR4Vst::ProcIfComplexParameter(int kind, int index, int value) {
    switch (kind) {
    case kKindProgram:
        if (index == kKeyAssignMode)
            ProcComplexChordMemory(index, value);
        else if (index == kArpSwitch)
            ProcComplexArpeggiator(index, value);
        else if (index == kTotalVoices)
            ProcComplexTotalVoice(index, value);
        else if (index == kUnisonVoices)
            ProcComplexUnisonVoice(index, value);
        break;
    case kKindFx1:
        if (index == 0)
            ProcComplexProgFx1Switch(value);
        break;
    case kKindFx2:
        if (index == 0)
            ProcComplexProgFx2Switch(value);
        break;
    case kKindGlobal:
        if (index == kScaleType)
            ProcComplexScaleType(index, value);
        else if (index >= 6 && index <= 9)
            ProcComplexExtModSrcMidi(index, value);
        else if (index >= 10 && index <= 13)
            ProcComplexExtModPolarity(index, value);
        break;
    case kKindHost:
        if (index == 1)
            ProcComplexGlobalFx1Switch(value);
        else if (index == 2)
            ProcComplexGlobalFx2Switch(value);
        break;
    case kKindEditor:
        if (index == 3)
            ProcComplexCCAssign(value);
        break;
    case kKindGeneral:
        if (index == 4)
            ProcComplexCompare(value);
        else if (index == 7)
            ProcComplexProgramInfo(value);
        else if (index == 8)
            ProcComplexChordMemoryEdit(value);
        break;
    default:
        break;
    }
}

// Releases the key assign hold whenever the arpeggiator switch or, through ProcComplexChordMemory,
// the key assign mode changes.
void CSR4Vst::ProcComplexArpeggiator(int, int) {
    if (GetProgParameter(kKindProgram, kKeyAssignHold, true) >= 1.0f)
        SetProgParameter(kKindProgram, kKeyAssignHold, 0, false);
}

void CSR4Vst::ProcComplexChordMemory(int index, int value) {
    ProcComplexArpeggiator(index, value);
    if (value == kChordMemory)
        SynchronizeChordMemoryFromTG();
}

// Together with ProcComplexUnisonVoice this keeps the unison count no higher than the total.
// Lowering the total from 8 to 4 with unison at 8 sets unison to 4; the nested handler then finds
// 4 < 4 false and stops.
void CSR4Vst::ProcComplexTotalVoice(int, int value) {
    if (value < int(GetProgParameter(kKindProgram, kUnisonVoices, true)))
        SetProgParameter(kKindProgram, kUnisonVoices, value, false);
}

void CSR4Vst::ProcComplexUnisonVoice(int, int value) {
    if (int(GetProgParameter(kKindProgram, kTotalVoices, true)) < value) {
        SetProgParameter(kKindProgram, kTotalVoices, value, false);
        // The generator received the unison count before the larger total, so the count is sent
        // again now that the total has been raised.
        SetProgParamToTG(kUnisonVoices, m_pAll->editBuffer.params[kUnisonVoices]);
    }
}

void CSR4Vst::ProcComplexScaleType(int, int value) {
    if (value < 4 || value >= int(std::size(m_pAll->global.microTunes)))
        return;
    for (int note = 0; note < 12; ++note)
        m_pTG->SetUserScale(value - 4, note, m_pAll->global.microTunes[value][note]);
}

// Rows 6 to 9 assign controllers to MIDI sources 0 to 3, and a controller may serve only one of
// them. Setting row 8 to controller 7 while row 6 holds it sets row 6 to -1. That nested call
// skips the search because its value is -1, so the recursion ends.
void CSR4Vst::ProcComplexExtModSrcMidi(int index, int value) {
    if (index < 6 || index > 9)
        return;
    for (int other = 6; other <= 9; ++other)
        if (other != index && value != -1 && int(GetGlobalParameter(kKindGlobal, other, true)) == value)
            SetGlobalParameter(kKindGlobal, other, -1);
    const int controller = value < 0 ? 127 : (value & 0x7F);
    for (auto* effect : m_vpEffect)
        effect->SetGlobalParameterInt(index - 6,
                                      (effect->GetGlobalParameterInt(index - 6) & 0x80) | controller, 0);
}

void CSR4Vst::ProcComplexExtModPolarity(int index, int value) {
    if (index < 10 || index > 13)
        return;
    for (auto* effect : m_vpEffect)
        effect->SetGlobalParameterInt(
            index - 10, (effect->GetGlobalParameterInt(index - 10) & 0x7F) | (value ? 0x80 : 0), 0);
}

void CSR4Vst::ProcComplexProgramInfo(int value) {
    if (value != 0)
        for (int other : {6, 3})
            if (m_pAll->general[other] != 0)
                SetGeneralParameter(other, 0, true);
}

void CSR4Vst::ProcComplexChordMemoryEdit(int) {
    if (m_pAll->general[3] != 0)
        SetGeneralParameter(3, 0, true);
}

// Switching on cancels a pending countdown, so the DSP is not reset while in use. Switching off
// bypasses the slot at once and leaves the reset to CheckFxMuteRelease.
void CSR4Vst::ProcFxSwitch(int slot, bool on) {
    if (on) {
        m_aiFxRelease[size_t(slot)] = -1;
        m_abFxActive[size_t(slot)] = 1;
        return;
    }
    // Four seconds, rounded down to a multiple of 16 frames, before the DSP is cleared.
    m_aiFxRelease[size_t(slot)] = int(getSampleRate() * 20.0f / 5.0f) & ~15;
    if (CQ7240FxDsp* dsp = m_vpEffect[size_t(slot)]->GetCurrentDsp())
        dsp->InitVu();
    m_abFxActive[size_t(slot)] = 0;
}

void CSR4Vst::ProcGlobalFxSwitch(int slot, bool on) {
    AllSoundOff();
    if (on) {
        m_abFxGlobalSwitch[size_t(slot)] = 1;
        m_vpEffect[size_t(slot)]->EnableEffect();
    } else {
        m_vpEffect[size_t(slot)]->DisableEffect();
        m_abFxGlobalSwitch[size_t(slot)] = 0;
        // Reset here directly, since ProcessReplacing no longer runs the countdown for a slot that
        // is off.
        if (CQ7240FxDsp* dsp = m_vpEffect[size_t(slot)]->GetCurrentDsp())
            dsp->Reset();
    }
}

void CSR4Vst::SendFxBlock(int slot) {
    SQ7240FxProgramParam& block = m_pAll->editBuffer.fx[slot];
    // The block carries its slot number, which must be rewritten here because SwapEffect moves
    // blocks between slots.
    block.params[13] = float(slot);
    m_vpEffect[size_t(slot)]->SetChunk(&block, int(sizeof block), true);
    // Entry 0 is inverted: the value 0 means that the effect is on.
    m_abFxActive[size_t(slot)] = block.params[0] == 0.0f ? 1 : 0;
}

// Sends the whole parameter state to the generator and effects, then reads the effect blocks back
// so the edit buffer holds what was accepted. With mute set, program values wait in the queue
// until step 1 ends, while global values, tuning and effect blocks go out at once.
void CSR4Vst::RefreshAllParameters(bool mute) {
    if (mute)
        SetTGMute(20, 20);
    AllSoundOff();
    for (int i = 0; i < 109; ++i)
        SetProgParamToTG(i, m_pAll->editBuffer.params[i]);
    if (!mute) {
        m_pTG->SetChordMemory(reinterpret_cast<const char*>(m_pAll->editBuffer.chordMemory));
        // Reading the chord straight back leaves the edit buffer with the generator's own version
        // of it.
        m_pTG->GetChordMemory(reinterpret_cast<char*>(m_pAll->editBuffer.chordMemory));
    }
    for (int i = 0; i < 23; ++i)
        SetGlobalParamToTG(kKindGlobal, i, m_pAll->global.params[i]);
    const int type = CurrentScaleType();
    for (int note = 0; note < 12; ++note)
        SetGlobalParamToTG(kKindTune, note, m_pAll->global.microTunes[type][note]);
    for (int slot = 0; slot < 2; ++slot)
        SendFxBlock(slot);
    SynchronizeEffects();
    UpdateTempo();
    SetProgParamModified(!CompareEditBuffer());
}

// Selects one of 4 banks of 128 programs. Choosing the current program again returns false and
// reloads nothing, so edits survive.
bool CSR4Vst::SetProgram(int bank, int program, bool keepEditBuffer) {
    if (bank < 0 || bank > 3 || program < 0 || program > 127)
        return false;
    tagSR4SelectionStatus& status = m_pAll->status;
    if (bank == status.bank && program == curProgram)
        return false;
    curProgram = program;
    status.bank = bank;
    status.program = program;
    m_pAll->general[4] = 0;
    status.modifiedBank = bank;
    status.modifiedProgram = program;
    std::memset(&m_pAll->compareBuffer, 0, sizeof m_pAll->compareBuffer);
    ClearTempChordMemory();
    m_bCCFilter = true;
    m_pTG->ResetAllControllers();
    // Sends the modulation wheel, controller 1 on the first channel, back to zero so that its
    // position does not carry over to the new program.
    MidiProcCC(0xB0, 1, 0);
    m_aiCCValue[1] = 0;
    if (!keepEditBuffer)
        m_pAll->editBuffer = m_pAll->banks[bank].programs[program];
    // The first change is applied directly; later ones go through the mute.
    RefreshAllParameters(!m_bFirstProgramChange);
    m_bFirstProgramChange = false;
    m_pAll->savedProgram = m_pAll->banks[bank].programs[program];
    // RefreshAllParameters set this flag before savedProgram was replaced, so it has to be worked
    // out again.
    SetProgParamModified(!CompareEditBuffer());
    return true;
}

// ---- effects ----

void CSR4Vst::SynchronizeEffects() {
    for (int slot = 0; slot < 2; ++slot) {
        void* data = nullptr;
        if (m_vpEffect[size_t(slot)]->GetChunk(&data, true) == int(sizeof(SQ7240FxProgramParam)))
            std::memcpy(&m_pAll->editBuffer.fx[slot], data, sizeof(SQ7240FxProgramParam));
    }
}

int CSR4Vst::GetFxTypeIndex(int slot) const {
    return CQ7240FxVst::GetFxTypeIndex(Effect(slot)->GetFxType());
}

void CSR4Vst::GetFxLevel(FxLevel* levels) const {
    for (int slot = 0; slot < 2; ++slot) {
        CQ7240FxDsp* dsp = Effect(slot)->GetCurrentDsp();
        for (int c = 0; c < 2; ++c) {
            // Each slot fills four places, two inputs and then two outputs, so slot 1 uses 4 and 5
            // for input and 6 and 7 for output. A slot without a DSP reads 0.
            levels->levels[4 * slot + c] = dsp ? dsp->GetInputVu(c) : 0.0f;
            levels->levels[4 * slot + 2 + c] = dsp ? dsp->GetOutputVu(c) : 0.0f;
        }
    }
}

float CSR4Vst::Get4BandEQInfo(int slot, FxEQInfo* info) const {
    if (slot < 0 || slot > 1 || !info || !info->coefficients || GetFxTypeIndex(slot) != 6)
        return 0.0f;
    // The cast gives null if the slot has no DSP or one of another class, so the coefficients are
    // filled only by a matching equalizer. The result is 1 when they were filled and 0 otherwise.
    auto* eq = dynamic_cast<CFx007Dsp*>(Effect(slot)->GetCurrentDsp());
    if (!eq)
        return 0.0f;
    eq->Get4BandEQInfo(slot, info->coefficients);
    return 1.0f;
}

float CSR4Vst::Get3BandEQInfo(int slot, FxEQInfo* info) const {
    if (slot < 0 || slot > 1 || !info || !info->coefficients || GetFxTypeIndex(slot) != 5)
        return 0.0f;
    auto* drive = dynamic_cast<CFx006Dsp*>(Effect(slot)->GetCurrentDsp());
    if (!drive)
        return 0.0f;
    drive->Get3BandEQInfo(slot, info->coefficients);
    return 1.0f;
}

// Finds the slot whose DSP owns the given memory block, or -1 if neither does.
int CSR4Vst::GetFxSide(const void* ram) const {
    for (int slot = 0; slot < 2; ++slot) {
        CQ7240FxDsp* dsp = Effect(slot)->GetCurrentDsp();
        if (dsp && dsp->GetRam() == ram)
            return slot;
    }
    return -1;
}

void CSR4Vst::SwapEffect() {
    // The refresh below sends the edit buffer to the effects, so their current state must be in it
    // before the swap or recent changes would be lost.
    SynchronizeEffects();
    std::swap(m_pAll->editBuffer.fx[0], m_pAll->editBuffer.fx[1]);
    RefreshAllParameters(false);
}

void CSR4Vst::SetFxProgram(int slot, int program) {
    if (slot == 0 || slot == 1)
        m_vpEffect[size_t(slot)]->SetProgram(program, 0);
}

float CSR4Vst::GetCurrentDModValue(int slot, int index) const {
    const CQ7240FxDsp* dsp = Effect(slot)->GetCurrentDsp();
    if (!dsp)
        return 0.0f;
    const tagQ7240FxDspRam* ram = dsp->GetRam();
    // Index -1 selects the dry/wet value and 0 to 3 the modulation values; any other index gives
    // 0.
    if (index == -1)
        return ram->common[kRamDryWetValue].f;
    if (index >= 0 && index <= 3)
        return ram->common[kRamDModValue + index].f;
    return 0.0f;
}

// Acts as the host for the two effects. Host questions are passed on or answered from this object,
// while edits and vendor calls enter the parameter code with the effect's object pointer telling
// the slots apart.
intptr_t CSR4Vst::EffectMasterCallback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                       void* ptr, float opt) {
    auto* self = effect ? reinterpret_cast<CSR4Vst*>(effect->resvd1) : nullptr;
    if (!self)
        return 0;
    switch (opcode) {
    case audioMasterAutomate:
        if (self->m_bEffectsReady)
            self->AutomatedParameter(effect->object, index, opt);
        return 0;
    case audioMasterVersion:
        return self->getMasterVersion();
    case audioMasterCurrentId:
        return self->getCurrentUniqueId();
    case audioMasterGetTime: {
        if (VstTimeInfo* info = self->getTimeInfo(int32_t(value)); info && self->audioMaster)
            return reinterpret_cast<intptr_t>(info);
        // Without host time information the effects get the current tempo from a member, whose
        // address stays valid after the return. The next request overwrites it.
        self->m_mFallbackTime.flags = kVstTempoValid;
        self->m_mFallbackTime.tempo = self->m_fHostTempo;
        self->m_mFallbackTime.sampleRate = self->getSampleRate();
        return reinterpret_cast<intptr_t>(&self->m_mFallbackTime);
    }
    case audioMasterGetSampleRate:
        return intptr_t(self->getSampleRate());
    case audioMasterGetBlockSize:
        return self->getBlockSize();
    case audioMasterGetVendorString:
        if (ptr)
            std::strcpy(static_cast<char*>(ptr), "VELMAR");
        return 0;
    case audioMasterGetProductString:
        if (ptr)
            std::strcpy(static_cast<char*>(ptr), "Brasko");
        return 0;
    case audioMasterVendorSpecific:
        return self->VendorSpecific(effect->object, index, value);
    case audioMasterBeginEdit:
        self->BeginEditFx(effect->object, index);
        return 0;
    case audioMasterEndEdit:
        self->EndEditFx(effect->object, index);
        return 0;
    default:
        return 0;
    }
}

void CSR4Vst::AutomatedParameter(void* object, int index, float value) {
    SetProgFxParameter(FxSlotOf(object) == 0 ? kKindFx1 : kKindFx2, index, value);
}

// Handles two notices from an effect: 4 means that its state changed as a whole, and 0 that its
// type changed. The result is the new type, or 0 if it equals the stored one.
intptr_t CSR4Vst::VendorSpecific(void* object, int index, intptr_t value) {
    if (!m_bEffectsReady)
        return 0;
    if (index == 4) {
        SynchronizeEffects();
        SetProgParamModified(!CompareEditBuffer());
        return 0;
    }
    if (index == 0) {
        const int slot = FxSlotOf(object);
        if (uint32_t(value) == m_pAll->editBuffer.fx[slot].type)
            return 0;
        m_pAll->editBuffer.fx[slot].type = uint32_t(value);
        // A new type can bring new values, so the whole block is read back and not just the type.
        SynchronizeEffects();
        SetProgParamModified(!CompareEditBuffer());
        return value;
    }
    return 0;
}

} // namespace SR4

// Returns null if memory runs out or setup fails; a half-built instance is deleted here, because
// the host never gets a handle to it.
AEffect* CreateSR4Instance(audioMasterCallback audioMaster) {
    auto* instance = new (std::nothrow) SR4::CSR4Vst(audioMaster);
    if (!instance)
        return nullptr;
    if (!instance->Initialize()) {
        delete instance;
        return nullptr;
    }
    return instance->getAeffect();
}
