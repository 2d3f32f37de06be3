/*
 * Takes the host's lower-case calls and passes them to the capitalised virtuals that a derived
 * plug-in overrides. Audio, MIDI, parameter, program and chunk calls hold the instance mutex
 * meanwhile, so rendering cannot overlap a state change made through them. Display refreshes
 * travel through m_bDisplayDirty: a bank chunk raises it and the next setProgram turns it into a
 * host callback.
 */
#include "effects/Q7240VstBase.h"

#include <cstring>
#include <vector>

CQ7240VstBase::CQ7240VstBase(audioMasterCallback callback, int numPrograms, int numParams)
    : AudioEffectX(callback, numPrograms, numParams) {
    // Copying at most size - 1 characters leaves the last byte at its zero initialiser, so the
    // name stays terminated.
    std::strncpy(m_sBankFileName, sm_sVstFileNameBankDefault, sizeof m_sBankFileName - 1);
    std::strncpy(m_sProgramFileName, sm_sVstFileNameProgramDefault, sizeof m_sProgramFileName - 1);
    m_pMutex = new CNqtMutex;
    m_pMutex->Create();
}

CQ7240VstBase::~CQ7240VstBase() {
    delete m_pMutex;
}

bool CQ7240VstBase::Initialize() {
    char name[64] = {};
    getEffectName(name);
    return OnInitialize();
}

void CQ7240VstBase::processReplacing(float** in, float** out, int32_t frames) {
    CNqtLock lock(m_pMutex);
    ProcessReplacing(in, out, frames);
}

void CQ7240VstBase::process(float** in, float** out, int32_t frames) {
    CNqtLock lock(m_pMutex);
    Process(in, out, frames);
}

// One lock covers the whole list, so its events reach MidiProc in list order with no audio block
// in between. A null list and null entries are skipped.
int32_t CQ7240VstBase::processEvents(VstEvents* events) {
    CNqtLock lock(m_pMutex);
    if (events) {
        for (int32_t i = 0; i < events->numEvents; ++i) {
            const VstEvent* event = events->events[i];
            if (event && event->type == kVstMidiType) {
                const auto* midi = static_cast<const VstMidiEvent*>(event);
                MidiProc(midi->midiData[0], midi->midiData[1], midi->midiData[2], midi->deltaFrames);
            }
        }
    }
    return 1;
}

void CQ7240VstBase::setParameter(int32_t index, float value) {
    CNqtLock lock(m_pMutex);
    SetParameter(index, value, 0);
}

void CQ7240VstBase::setProgram(int32_t program) {
    {
        CNqtLock lock(m_pMutex);
        SetProgram(program, 0);
    }
    // The inner scope has released the mutex by now, so the host callback runs without it.
    if (m_bDisplayDirty) {
        m_bDisplayDirty = false;
        updateDisplay();
    }
}

void CQ7240VstBase::setSampleRate(float rate) {
    CNqtLock lock(m_pMutex);
    if (rate < 8000.0f)
        rate = 8000.0f;
    AudioEffect::setSampleRate(rate);
    SetSampleRate(rate);
}

void CQ7240VstBase::setBlockSize(int32_t frames) {
    CNqtLock lock(m_pMutex);
    AudioEffect::setBlockSize(frames);
    SetBlockSize(frames);
}

void CQ7240VstBase::suspend() {
    CNqtLock lock(m_pMutex);
    Suspend();
}

// PreResume runs before the lock. Resume and the warm-up share one lock, so no host audio block
// can come between them.
void CQ7240VstBase::resume() {
    PreResume();
    CNqtLock lock(m_pMutex);
    Resume();
    WarmUpProcess();
}

int32_t CQ7240VstBase::getChunk(void** data, bool isPreset) {
    CNqtLock lock(m_pMutex);
    return GetChunk(data, isPreset);
}

int32_t CQ7240VstBase::setChunk(void* data, int32_t size, bool isPreset) {
    int32_t result;
    {
        CNqtLock lock(m_pMutex);
        result = SetChunk(data, size, isPreset);
    }
    // A bank chunk only raises the flag, whatever SetChunk returned.
    if (!isPreset)
        m_bDisplayDirty = true;
    return result;
}

void CQ7240VstBase::setProgramName(char* name) {
    CNqtLock lock(m_pMutex);
    SetProgramName(name);
}

void CQ7240VstBase::getProgramName(char* name) {
    if (name)
        GetProgramName(name, 24, true);
}

bool CQ7240VstBase::getProgramNameIndexed(int32_t, int32_t index, char* text) {
    return text && GetProgramNameIndexed(index, text, 24, true);
}

bool CQ7240VstBase::copyProgram(int32_t destination) {
    CNqtLock lock(m_pMutex);
    return CopyProgram(destination);
}

intptr_t CQ7240VstBase::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    if (opcode == effKeysRequired)
        return keysRequired();
    return AudioEffectX::dispatcher(opcode, index, value, ptr, opt);
}

void CQ7240VstBase::GetPluginNameForAppDataDir(char* text, int size) {
    if (!text || size <= 0)
        return;
    char name[64] = {};
    getEffectName(name);
    // The terminator needs one byte of size: with size 8 a 12-character name is cut to 7.
    const size_t n = strnlen(name, size_t(size - 1));
    std::memcpy(text, name, n);
    text[n] = '\0';
}

void CQ7240VstBase::MidiProc(uint8_t, uint8_t, uint8_t, int) {}

void CQ7240VstBase::UpdateDisplay(bool now) {
    m_bDisplayDirty = true;
    if (now) {
        m_bDisplayDirty = false;
        updateDisplay();
    }
}

// Renders about 0.1 s of silence in whole blocks: 44,100 Hz gives 4,410 frames, hence 18 blocks or
// 4,608 frames. It calls ProcessReplacing directly because resume already holds the mutex.
void CQ7240VstBase::WarmUpProcess() {
    constexpr int kFrames = 256;
    const int total = int(getSampleRate() * 0.1f);
    if (total < 1)
        return;
    std::vector<float> scratch(4 * kFrames);
    float* in[2] = {scratch.data(), scratch.data() + kFrames};
    float* out[2] = {scratch.data() + 2 * kFrames, scratch.data() + 3 * kFrames};
    for (int done = 0; done < total; done += kFrames) {
        // Input and output share this buffer, so it is cleared on each pass to keep the input
        // silent.
        std::fill(scratch.begin(), scratch.end(), 0.0f);
        ProcessReplacing(in, out, kFrames);
    }
}
