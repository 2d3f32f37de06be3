#pragma once

// The workstation's PCM tone generator: sixteen voices playing 16-bit multisamples and
// drum samples through an eight-tap interpolator, a resonant four-pole low-pass and an
// amplifier with pan, summed into a main and an alternate stereo pair per part. The
// sample data is shared by every instance (read once at set-up, never on the render
// thread); MIDI arrives through an event ring decoded at block starts; voices start 32
// samples after they are taken, so a stolen voice can fade out; envelopes, MGs, pitch,
// filter and gain are updated every 660 samples and ramped per sample.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "app/Q9Records.h"

namespace velmar::q9app {

class CQ9TG {
public:
    static constexpr int kSemitones = 177;
    static constexpr int kFine = 128;
    static constexpr int kFilterSteps = 8192;
    static constexpr float kPoleFloor = 0.171574f;
    // The interpolator reads this many words past a position.
    static constexpr int kInterpolatorReach = 7;

    static constexpr int kMaxVoices = 16;
    static constexpr int kLaneBlocks = 64;
    static constexpr int kParts = 9;
    static constexpr int kChannels = 16;
    static constexpr int kEventRing = 1024;
    static constexpr int kControlStep = 660;
    static constexpr int kStartDelay = 32;
    static constexpr int kOutputs = 36;

    // Four voices side by side, one array element per lane: what the renderer reads.
    struct VOICE_PARAM {
        uint32_t activeMask; // render-active bit per lane
        const int16_t* base[4];
        uint32_t pos[4], loopStart[4], end[4];
        int32_t loopOn[4], endFlag[4];
        float frac[4], inc[4];
        const int16_t* kernel[4]; // rows 0..4 of one interpolation kernel, 8 taps each
        float y1[4], y2[4], y3[4], y4[4], J[4];
        float pole[4], poleT[4], poleS[4];
        float ap[4], apT[4], apS[4];
        float res[4];
        float gain[4], gainT[4], gainS[4];
        float panL[4], panLT[4], panLS[4];
        float panR[4], panRT[4], panRS[4];
        float* busL[4];
        float* busR[4];
    };

    // Samples a run may hold: the voices' state stays in registers across a run, and the
    // buses are summed for the run before they are written out.
    static constexpr int kRun = 32;
    static constexpr int kBuses = 2 * kParts * 2;
    // One run of each lane group's filter input and ramped coefficients, and its outputs.
    struct RunLanes {
        float x[kRun][4], pole[kRun][4], ap[kRun][4], gain[kRun][4], panL[kRun][4], panR[kRun][4];
        float outL[kRun][4], outR[kRun][4];
    };

    struct VOICE_LIST {
        int voice = 0, timbre = -1, channel = 0, partner = -1, note = 0, velocity = 0, damperHeld = 0, layer = 0,
            group = -1;
        VOICE_LIST* next = nullptr;
    };

    CQ9TG();
    ~CQ9TG();
    CQ9TG(const CQ9TG&) = delete;
    CQ9TG& operator=(const CQ9TG&) = delete;

    // The largest data file a sample address can reach: loop starts hold 26 bits of 16-bit words.
    static constexpr uint64_t kMaxPcmBytes = uint64_t(1) << 27;
    // Loads and descrambles the shared data when it is empty; 0 when it was already there.
    static int LoadPcmData();
    static const std::vector<uint8_t>& GetPcmData() noexcept { return sPcmData; }
    // Words of sample data (16-bit), the bound every sample address is checked against.
    static size_t GetPcmWords() noexcept { return sPcmData.size() / 2; }
    // True when a sample with these addresses can be played without reading outside the data.
    static bool IsSampleInside(int64_t start, int64_t loopStart, int64_t end) noexcept;

    void SetSampleRate(float rate);
    void SetDataPtr(COMBI_EX* data, tagQ9GlobalParam* global) noexcept {
        m_pCombiEx = data;
        m_pGlobal = global;
    }
    // False when the voice lanes could not be allocated at construction.
    bool IsReady() const noexcept { return m_pBlocks != nullptr; }
    void Setup();
    void Resume();
    void Suspend();
    static int DetermineMaxVoicesByDevice() noexcept { return 16; }

    // MIDI and voices.
    void MidiEvents(uint8_t status, uint8_t data1, uint8_t data2, int sampleOffset) noexcept;
    void DecodeEvents() noexcept;
    void TimbreSoundOff(int part) noexcept;
    void SetPitchMgPhaseCoef(int part, float value) noexcept;
    void SetCutoffMgPhaseCoef(int part, float value) noexcept;
    void SetVdaMgPhaseCoef(int part, float value) noexcept;
    // The stored phase advance per control step of MG 0 (pitch), 1 (filter) or 2 (amplifier).
    int GetMgPhaseCoef(int mg, int part) const noexcept {
        if (part < 0 || part >= kParts)
            return 0;
        return mg == 0 ? m_aiPitchMgCoef[part] : (mg == 1 ? m_aiCutoffMgCoef[part] : m_aiVdaMgCoef[part]);
    }
    void NoteOn(int channel, int note, int velocity) noexcept;
    void NoteOff(int channel, int note) noexcept;
    void AllNoteOff(int channel) noexcept;
    void AllSoundOff(int channel) noexcept;
    void ResetAllControllers(int channel) noexcept;
    void ResetMIDIEvents(int channel) noexcept;
    void ChannelSoundOff(int channel) noexcept;
    void HoldOffNoteManager(int channel) noexcept;
    void HoldOff(int channel) noexcept;
    void ResetVoiceList() noexcept;
    void ResetVoiceDelayList() noexcept;
    bool QuickResetVoice(int voice) noexcept;
    void ResetVoice(int voice) noexcept;
    bool DeallocOne(int voice) noexcept;

    // Rendering: 36 outputs, part k on 4k..4k+3 (main left, right, alternate left, right).
    void ProcessReplacing(float** inputs, float** outputs, int frames) noexcept;
    void Process(float** inputs, float** outputs, int frames) noexcept;
    uint32_t GetActivity() const noexcept { return m_uActivity; }
    // The AVX2 form of the sample read, on from construction where the processor has it;
    // off, the four-lane form it equals (tests compare them).
    void UseAvx2Kernels(bool on) noexcept;
    bool UsesAvx2Kernels() const noexcept { return m_bAvx2Kernels; }
    // The AVX-512 form that reads two lane groups at once, on with the AVX2 form where the
    // processor has it; off, the AVX2 form reads each group (the same samples).
    void UseAvx512Kernels(bool on) noexcept;
    bool UsesAvx512Kernels() const noexcept { return m_bAvx512Kernels; }

    // State for the host and tests.
    struct ChannelState {
        int modWheel = 0, cc2 = 0, volume = 127, pan = 64, expression = 127, damper = 0, cc92 = 0, cc32 = 0,
            program = 0, bend = 0, pressure = 0, bendRange = 2;
        int rpnMode = -1, rpnLsb = 127, rpnMsb = 127, nrpnLsb = 127, nrpnMsb = 127;
        uint8_t polyPressure[128] = {};
        int nrpn[6][8] = {};
    };
    const ChannelState& Channel(int channel) const noexcept { return m_aChannel[channel & 15]; }
    const VOICE_LIST& Voice(int voice) const noexcept { return m_aVoiceList[voice & 15]; }
    bool VoiceHeld(int voice) const noexcept;
    bool VoicePending(int voice) const noexcept;
    bool LaneActive(int voice) const noexcept { return (Block(voice).activeMask >> (voice & 3)) & 1u; }
    const VOICE_PARAM& Block(int voice) const noexcept { return m_pBlocks[(voice & 15) >> 2]; }
    float LaneIncrement(int voice) const noexcept { return Block(voice).inc[voice & 3]; }
    float LaneGain(int voice) const noexcept { return Block(voice).gain[voice & 3]; }
    int AmpState(int voice) const noexcept;
    int HeldNotes() const noexcept { return m_iHeldNoteCount; }
    int HeldVoices() const noexcept { return m_iHeldCount; }
    int QueuedEvents() const noexcept { return m_iEventCount; }
    bool m_bCc32Hold = false; // controller 32 is not stored while set

    const double* GetSemitoneTable() const noexcept { return m_adSemitone; }
    const double* GetFineTable() const noexcept { return m_adFine; }
    const float* GetPoleTableA() const noexcept { return m_pfPoleA.data(); }
    const float* GetAllpassTableB() const noexcept { return m_pfAllpassB.data(); }
    const float* GetPoleTableC() const noexcept { return m_pfPoleC.data(); }
    uint16_t GetRandomScaleRegister() const noexcept { return m_wRandomScale; }
    COMBI_EX* GetDataPtr() const noexcept { return m_pCombiEx; }

    static int sInstNum;

private:
    struct Envelope {
        int state = 5, phase = 0, rate = 0, start = 0, span = 0, value = 0, level = 0;
        bool rising = true, jumped = false;
    };
    struct Modulator {
        int phase = 0, random = 0x6D31, value = 0, held = 0, intensity = 0, fadeRate = 0, fadeCounter = 0;
        bool running = false;
    };
    struct VoiceControl {
        const TIMBRE* timbre = nullptr;
        const PROG* prog = nullptr;
        const PROG_OSC_EG* osc = nullptr;
        int part = 0, layer = 0, key = 0, note = 0, velocity = 0, channel = 0;
        bool drum = false, noteOn = false, alternate = false, fastFade = false;
        int basePitch = 0, countdown = kControlStep, endCounter = -1;
        int zoneLevel = 0x8000, zoneDecay = 0x8000, zoneCutoff = 0, zoneResonance = 0;
        float panX = 0.0f;
        int lastCutoff = -1, lastAmplitude = -1;
        Envelope env[3]; // pitch, filter, amplifier
        Modulator mg[3]; // pitch, filter, amplifier
    };
    struct TgMidiEvent {
        int time = 0, channel = 0, type = 0;
        uint8_t data[3] = {};
        int value = 0;
    };
    struct HeldNote {
        int channel = 0, note = 0, velocity = 0, damperHeld = 0;
        HeldNote* next = nullptr;
    };
    struct VoiceDelayEntry {
        VOICE_LIST* node = nullptr;
        int countdown = 0;
        bool released = false; // released before it started: its envelopes release as it starts
    };

    // events and lists
    void queue_(int channel, int type, int d0, int d1 = 0, int d2 = 0, int value = 0) noexcept;
    void NoteManager(int channel, int note, int velocity) noexcept;
    bool SearchNote(int channel, int keyLow, int keyHigh, int velLow, int velHigh, int* note, int* velocity) const noexcept;
    void AllocProg(int part, int note, int velocity, int group) noexcept;
    VOICE_LIST* AllocOne() noexcept;
    void DeallocPart(int part, int note) noexcept;
    int DeallocMonoPart(int part, int note) noexcept;
    int DeallocGroup(int part, int group) noexcept;
    void VoiceDelayIn(VOICE_LIST* node) noexcept;
    void VoiceDelayOut() noexcept;
    void ClearVoiceDelay(int voice) noexcept;
    // Marks the voice's pending start as released; false when none is pending.
    bool MarkPendingStartReleased_(int voice) noexcept;
    int drumKey_(int part, int note) const noexcept;
    void unlinkHeld_(VOICE_LIST* node) noexcept;
    void appendFree_(VOICE_LIST* node) noexcept;
    void appendHeld_(VOICE_LIST* node) noexcept;
    bool inFree_(const VOICE_LIST* node) const noexcept;
    const VOICE_LIST* oldestHeldOfPart_(int part) const noexcept;
    template <typename Match> void soundOff_(Match who) noexcept;

    // voices
    void SetVoice(VOICE_LIST* node) noexcept;
    void UpdateVoice() noexcept;
    void updateLane_(int v) noexcept;
    void SetMultiSound(int v, int bank, int multisound, int key, int fine, int octave, int panController) noexcept;
    void SetDrumSound(int v, int key, int fine, int panController) noexcept;
    void silenceLane_(int v) noexcept;
    void startEnvelope_(int v, int which) noexcept;
    void enterSegment_(Envelope& e, int to, int timeIndex, bool linearFall) noexcept;
    void stepEnvelope_(int v, int which) noexcept;
    void nextSegment_(int v, int which) noexcept;
    int segmentTime_(int v, int which, int segment) const noexcept;
    void startMg_(int v, int which) noexcept;
    void stepMg_(int v, int which) noexcept;
    int mgController_(int v, int which) const noexcept;
    int afterTouch_(int v) const noexcept;
    void updatePitch_(int v) noexcept;
    void updateFilterCoef_(int v, bool atRest) noexcept;
    void updateAmpCoef_(int v, bool atRest) noexcept;
    void updatePan_(int v, bool atRest) noexcept;
    int RandomScale() noexcept;

    // rendering
    void render_(float** outputs, int frames, bool add) noexcept;
    // Samples after the current one whose control and start calls would only count down
    // (at most `limit`), and those calls' count-downs for that many samples.
    int quietSamples_(int limit) const noexcept;
    void countDown_(int samples) noexcept;
    // Renders `frames` (1..kRun) samples of every active lane into the run's buses; the
    // bits of the buses written are returned, the others hold nothing.
    uint64_t TG_IP92(int blocks, int frames) noexcept;

    struct BlockDeleter {
        void operator()(VOICE_PARAM* p) const noexcept;
    };
    std::unique_ptr<VOICE_PARAM[], BlockDeleter> m_pBlocksOwner;
    VOICE_PARAM* m_pBlocks = nullptr;
    int m_iMaxVoices = kMaxVoices, m_iBlocksInUse = kMaxVoices / 4;
    VoiceControl m_aVoice[kMaxVoices];

    VOICE_LIST m_aVoiceList[kMaxVoices];
    VOICE_LIST *m_pHeldHead = nullptr, *m_pHeldTail = nullptr, *m_pFreeHead = nullptr, *m_pFreeTail = nullptr;
    int m_iHeldCount = 0;
    // Pending voice starts, oldest first.
    VoiceDelayEntry m_aDelay[kMaxVoices];
    int m_iDelayCount = 0;
    HeldNote m_aHeldNote[kMaxVoices];
    HeldNote *m_pNoteHead = nullptr, *m_pNoteTail = nullptr, *m_pNoteFreeHead = nullptr, *m_pNoteFreeTail = nullptr;
    int m_iHeldNoteCount = 0;

    TgMidiEvent m_aEvents[kEventRing];
    int m_iEventRead = 0, m_iEventWrite = 0, m_iEventCount = 0, m_iQueueTime = 0;
    ChannelState m_aChannel[kChannels];
    int m_aiPitchMgCoef[kParts], m_aiCutoffMgCoef[kParts], m_aiVdaMgCoef[kParts];
    // The bus a lane adds to is named by its place here (set, part, side).
    float m_afBus[2][kParts][2] = {};
    // One run of the buses, in the order of m_afBus.
    float m_afRunBus[kBuses][kRun] = {};
    RunLanes m_aRun[kMaxVoices / 4];

    static std::vector<uint8_t> sPcmData;
    static std::recursive_mutex sMutex;

    double m_adSemitone[kSemitones] = {};
    double m_adFine[kFine] = {};
    std::vector<float> m_pfPoleA;
    std::vector<float> m_pfAllpassB;
    std::vector<float> m_pfPoleC;
    float m_fRate = 31250.0f;
    COMBI_EX* m_pCombiEx = nullptr;
    tagQ9GlobalParam* m_pGlobal = nullptr;
    uint16_t m_wRandomScale = 0x594F;
    int m_iActivityCountdown = 3125;
    uint32_t m_uActivity = 0;
    bool m_bAvx2Kernels = false;
    bool m_bAvx512Kernels = false;
};

} // namespace velmar::q9app
