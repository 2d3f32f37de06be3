// The Saltrim tone generator: up to 128 voices of four oscillators in blocks of four
// lanes, a noise source, a four-stage ladder filter with a saturated resonance loop, two
// envelopes and two modulation generators per voice, the note manager with its four
// key-assign modes, a sample-accurate MIDI event queue, its own parameter store, and an
// output stage that ramps and soft-limits the stereo sum.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "tg/SR4Tables.h"

// Program parameter indices the engine reads.
enum SR4ProgIndex : int {
    kMasterVcoTune = 0,
    kVco1Waveform = 1, // VCO n: 4n+1 waveform, 4n+2 semitone, 4n+3 level, 4n tune (n > 0)
    kPortamentoTime = 16,
    kDetune = 17,
    kTranspose = 18,
    kPwmSrcBipolar = 19,
    kPwmSource = 20,
    kPwmIntensity = 21,
    kPwWidth = 22,
    kNoiseLevel = 23,
    kVcfCutoff = 24,
    kVcfResonance = 25,
    kVcfEgIntensity = 26,
    kVcfKbdTrack = 27,
    kVcfEgAttack = 28,
    kVcaEgAttack = 32,
    kVcoModulation = 36,
    kVcoModType = 37,
    kVcoModMode = 38,
    kXModIntensity = 39,
    kFreqModBipolar = 40,
    kFreqModSource = 41,
    kFreqModInt = 42,
    kMg1Waveform = 43, // MG n: 43 + 6n waveform, +1 frequency, +2 key sync, +3 tempo sync, +4 base, +5 times
    kBendRange = 55,
    kTriggerMode = 56,
    kAutoDamp = 57,
    kKeyAssignMode = 58,
    kKeyAssignHold = 59,
    kArpSwitch = 62,
    kTotalVoices = 88,
    kUnisonVoices = 89,
    kUnisonDetune = 90,
    kUnisonSpread = 91,
    kAnalog = 92,
    kPanpot = 93,
    kOutputVolume = 94,
    kMasterPanpot = 95,
    kMasterVolume = 96,
    kNumProgParams = 109,
};

enum SR4GlobalIndex : int {
    kMasterTune = 0,
    kScaleType = 1,
    kScaleKey = 2,
    kControlChange = 3,
    kProgramChange = 4,
    kAfterTouch = 5,
    kPatchMidi1CC = 6,
    kPatchPolarity1 = 10,
    kOutputGain = 14,
    kNumGlobalParams = 23,
};

enum SR4KeyAssign : int { kChordMemory = 0, kUnison = 1, kOriginalPoly = 2, kPoly = 3 };
enum SR4EgState : int { kEgAttack = 0, kEgDecay = 1, kEgRelease = 3, kEgKill = 4, kEgSteal = 5, kEgOff = 6 };

class CSR4TG {
public:
    static constexpr int kMaxVoices = 128;
    static constexpr int kBlocks = 32;
    static constexpr int kRingSize = 1024;
    // Samples the control runs ahead of the voice blocks at most: a voice block renders in
    // runs between the samples where the control touches it.
    static constexpr int kChunk = 256;
    static const int sm_aiStartPhase[128];
    static const float fAnalogTBL[256];

    struct Ramp4 {
        float cur[4] = {}, tgt[4] = {}, step[4] = {};
        int flag[4] = {};
    };
    // Four voices; every field holds one value per lane (lane = voice mod 4).
    struct VOICE_PARAM {
        int mask = 0;
        int note[4] = {}, velocity[4] = {}, gate[4] = {}, panPos[4] = {};
        float detune[4] = {}, analog[4] = {};
        int parkNote[4] = {}, parkVelocity[4] = {}, parkPan[4] = {}, parkMask[4] = {};
        float parkDetune[4] = {};
        int parkOscNote[4][4] = {};
        float xmodDepth[4] = {};
        // per oscillator [osc][lane]
        int oscGate[4][4] = {};
        float pitchTarget[4][4] = {};
        const float* table[4][4] = {};
        int row[4][4] = {};
        float glided[4][4] = {};
        float pitch[4][4] = {};
        float inc[4][4] = {};
        float phase[4][4] = {};
        float pulseOffset[4][4] = {};
        int pulseFlag[4][4] = {};
        float syncRatio[4][4] = {};
        float syncDepth[4][4] = {};
        int winRow[4][4] = {};
        Ramp4 level[4];
        float mix[4] = {};
        uint32_t noiseReg[4] = {};
        Ramp4 noise;
        Ramp4 lpf, apf, res;
        float s[4][4] = {}; // [stage][lane]
        float ap[4] = {};
        Ramp4 gainL, gainR;
        int vcfState[4] = {}, vcaState[4] = {};
        float vcfLevel[4] = {}, vcfMinusSus[4] = {}, vcaLevel[4] = {}, vcaMinusSus[4] = {};
        float mgPhase[2][4] = {}, mgUni[2][4] = {}, mgBi[2][4] = {}, mgHeld[2][4] = {};
        int mgReg[2][4] = {}, mgWrap[2][4] = {};
        float lastNoise[4] = {};
        int counter[4] = {};
        float vcfSustain[4] = {}, vcaSustain[4] = {};
    };

    struct Param {
        float step = 0.0f, current = 0.0f, target = 0.0f;
        int ivalue = 0, ramping = 0, changed = 0;
    };

    CSR4TG();
    ~CSR4TG();
    CSR4TG(const CSR4TG&) = delete;
    CSR4TG& operator=(const CSR4TG&) = delete;

    // Builds or fetches the tables of the rate; not on the render thread.
    void SetSampleRate(float fs);
    float GetSampleRate() const { return m_fs; }
    void Resume();
    void Suspend();
    void Setup();
    bool SetCpuOptimizeType(int kind);

    float SetProgParameter(int index, float value, int useDefault);
    float SetGlobalParameter(int index, float value, int useDefault);
    const Param& ProgParam(int index) const { return m_prog[index]; }
    const Param& GlobalParam(int index) const { return m_glob[index]; }
    void UpdateParameter();

    void MidiEvents(uint8_t status, uint8_t data1, uint8_t data2, int deltaFrames);
    void DecodeEvents(int frame);
    void ResetMIDIEvents();
    int PendingEvents() const { return m_iEventCount; }

    void ProcessReplacing(float** in, float** out, int n);
    void PostProcessReplacing(float** in, float** out, int n);
    virtual void PostProcessCPP(float** in, float** out, int n, float gain, float step);
    virtual void PostProcessReplacingCPP(float** in, float** out, int n, float gain, float step);
    void SetOutputMute(bool mute) { m_bMute = mute; }

    void NoteOn(int note, int velocity);
    void NoteOff(int note);
    void AllNoteOff();
    void AllSoundOff();
    void ResetAllVoice();
    void ResetAllControllers();
    void ResetVoiceList();
    void CheckVoiceNum(int force);
    void CheckKeyAssignMode();
    void CheckHoldSwitch();
    // Starts or stops the arpeggiator and follows its latch (switch or damper).
    void CheckArpSwitch();
    // One arpeggiator step, clocked by the common MG 2.
    void Arpeggiator();
    void ResetArpeggiator();
    void ResetArpNoteOnLatch();
    bool ArpRunning() const { return m_iArpRunning != 0; }
    // Binds the eight virtual patches to their sources and destinations.
    void CheckExtModSrcDest();

    bool SetChordMemory(const char* map);
    void GetChordMemory(char* out) const;
    void SetEditChordMemoryData(int note, int velocity);
    void SetChordMemoryData();
    bool SetUserScale(int scale, int pitchClass, int cents);
    int GetVcoLedStatus() const;
    float GetMg1LedStatus() const { return m_fCommonLed[0]; }
    float GetMg2LedStatus() const { return m_fCommonLed[1]; }

    float m_fTempo = 120.0f; // beats per minute, written by the instrument before each block

    // Introspection for tests and meters.
    int ActiveVoices() const { return m_iActiveVoices; }
    int VoiceGroups() const { return m_iVoiceGroups; }
    int UnisonVoices() const { return m_iUnisonVoices; }
    int AllocatedCount() const { return m_iAllocCount; }
    const VOICE_PARAM& Block(int b) const { return *m_pVoice[b]; }
    int LastNote() const { return m_iLastNote; }
    int HeldNoteCount() const { return m_iNoteCount; }
    float PitchBend() const { return m_fPitchBend; }
    int Damper() const { return m_iDamper; }
    const CSR4Tables* Tables() const { return m_pTables.get(); }
    // Whether the lanes of a block due at the same sample tick together in four-lane form
    // (the default) or one after another; both give the same voices.
    void SetLaneTicks(bool together) { m_bLaneTicks = together; }

    float RandomScale();

    // One sample of the four voices of a block, lanes added into accL[4] and accR[4].
    static void VoiceBlockSample(VOICE_PARAM& block, float* accL, float* accR);
    // The scalar reference of one lane, added into left and right.
    static void VoiceLaneSample(VOICE_PARAM& block, int lane, float* left, float* right);
    // `count` samples (at most kChunk) of a block with the plain oscillators (no sync, no
    // cross modulation), each added into accL[i] and accR[i] as VoiceBlockSample adds.
    static void RenderPlainRun(VOICE_PARAM& block, int count, float (*accL)[4], float (*accR)[4]);
    // Two blocks' runs together; the same sums as the first's run followed by the second's.
    static void RenderPlainRunPair(VOICE_PARAM& first, VOICE_PARAM& second, int count, float (*accL)[4],
                                   float (*accR)[4]);
    // The scalar reference of the plain oscillators of one lane for one sample.
    static void PlainOscillatorLaneSample(VOICE_PARAM& block, int lane);

private:
    struct VoiceNode {
        int voice = 0, note = -1, velocity = 0, held = 0, pan = 1;
        float detune = 0.0f;
        int next = -1;
    };
    struct NoteNode {
        int note = 0, velocity = 0, held = 0;
    };
    struct SlotNode {
        int note = -1, velocity = 0, held = 0, used = 0;
        uint32_t age = 0;
    };
    struct Event {
        int delta = 0, type = 0, d1 = 0, d2 = 0;
    };
    static constexpr int kPatchSignals = 22;
    struct Route {
        int source = 0, first = -1, second = -1, dest = 0;
    };

    float P(int i) const { return m_prog[i].current; }
    int PI(int i) const { return m_prog[i].ivalue; }
    float G(int i) const { return m_glob[i].current; }
    int GI(int i) const { return m_glob[i].ivalue; }
    // A voice's block for the control: first rendered up to the control's sample.
    VOICE_PARAM& V(int voice) {
        const int block = voice >> 2;
        if (m_aiRendered[block] < m_iSample)
            CatchUp(block);
        return *m_pVoice[block];
    }
    bool Sounding(int voice) const;

    void ExecuteEvent(const Event& e);
    void AllocVoice(int note, int velocity);
    int AllocOne();
    void DeallocOne(int voice);
    void AllocVoiceUnison(int note, int velocity, bool force);
    void AllocVoiceChord(int note, int velocity, bool force);
    void AllocVoiceOrgPoly(int note, int velocity, bool retrigger);
    void ReleaseVoice(int voice);
    void DeallocVoice(int note);
    void ReleaseAllAllocated();
    void MoveVoicesTo(int note, int velocity);
    void HoldOff();
    void HoldOffOrgPoly();
    void HoldOffNoteManager();
    void ResetVoiceOrgPoly(int slotMask, bool lastNote);
    void StartVoice(int voice, int note, int velocity, int pan, float detune, int start, int vcoMask,
                    const int* oscNotes);
    void SetVoice(int voice, int start, int vcoMask);
    void EndVoice(int voice);
    void UpdateVoice(int voice, int start);
    void UpdateOneVoice(int voice, int start);
    // The tick of the lanes of the block from voice `first` (a bit each), all four lanes at
    // once, as UpdateOneVoice would update them one after another; false, with nothing
    // changed, where a lane's envelope may end or restart its voice.
    bool UpdateBlock(int first, uint32_t lanes);
    void UpdateCommon();
    // The samples from `frame` on (at most `limit`) in which no event, control tick, glide
    // start or parameter glide is due; the control only counts through them.
    int QuietSamples(int frame, int limit) const;
    // Advances the tick counters and the glide countdown as `count` quiet samples would.
    void SkipQuietSamples(int count);
    void UpdateMG(int which, int voice);
    float TuningOffset(int note);
    // Renders blocks 0..block up to the control's sample; lower blocks never lag behind
    // higher ones, so every sample sums the blocks in their order.
    void CatchUp(int block);
    void CatchUpAll() { CatchUp(kBlocks - 1); }
    // Samples [from, to) of the chunk of one block: oscillators, then the voice block.
    void RenderBlock(int block, int from, int to);
    // 0 for the plain oscillators, else the routine of the modulation mode and type.
    int OscillatorRoutine() const;
    void NoteManagerOn(int note, int velocity);
    void NoteManagerOff(int note);
    int NoteManagerLatest() const;
    void RebuildChord();
    void RecordArpKey(int note, int velocity);
    void ResetArpScan();
    void ReleaseAllForced();

    float m_fs = 44100.0f;
    int m_iFs = 44100;
    float m_fSmooth = 1500.0f / 44100.0f;
    std::shared_ptr<const CSR4Tables> m_pTables;
    std::array<Param, kNumProgParams> m_prog{};
    std::array<Param, kNumGlobalParams> m_glob{};
    // Whether a parameter may still glide (UpdateParameter has work).
    bool m_bRamping = false;
    bool m_bLaneTicks = true;

    VOICE_PARAM* m_pVoice[kBlocks] = {};
    // The chunk being rendered: the control's sample, how far each block has rendered, and
    // the four lanes' sums of every sample (lanes added as the voice blocks add them).
    int m_iSample = 0;
    int m_aiRendered[kBlocks] = {};
    alignas(16) float m_afAccL[kChunk][4] = {};
    alignas(16) float m_afAccR[kChunk][4] = {};
    int m_iTotalVoices = 32, m_iUnisonVoices = 1, m_iVoiceGroups = 32, m_iActiveVoices = 32,
        m_iBlockCount = 8;
    int m_iKeyAssign = -1;
    int m_iHold = 0;

    // voice list: allocated in order (oldest first), free in order
    std::array<VoiceNode, kMaxVoices> m_aVoiceNode{};
    std::array<int, kMaxVoices> m_aAlloc{};
    int m_iAllocCount = 0;
    std::array<int, kMaxVoices> m_aFree{};
    int m_iFreeCount = 0;
    std::array<SlotNode, 4> m_aSlot{};
    uint32_t m_iSlotAge = 0;

    std::array<NoteNode, 128> m_aNotes{};
    int m_iNoteCount = 0;

    int m_iLastNote = 60, m_iGlideSource = 60, m_iGlideDelay = 2205, m_iGlideCountdown = 0;
    int m_iDampDelay = 75;

    // arpeggiator
    std::array<int, 128> m_aiLiveKeys{}, m_aiLatchKeys{};
    int m_iLiveCount = 0, m_iLatchCount = 0;
    int m_iArpPos = 0, m_iArpLastKey = 0, m_iArpOctave = 1, m_iArpDown = 0, m_iArpRegister = 0x6D70;
    int m_iArpRunning = 0, m_iArpLatch = 0;

    std::array<int, 128> m_aChordMap{};
    std::array<std::pair<int, int>, 128> m_aChord{};
    int m_iChordCount = 0;

    std::array<Route, 8> m_aRoute{};
    float m_afUserScale[12][12] = {};
    uint8_t m_iSerial = 0;

    // controller state
    int m_iDamper = 0;
    float m_fModWheel = 0.0f, m_fPitchBend = 0.0f, m_fPressure = 0.0f;
    std::array<float, 128> m_afKeyPressure{};
    float m_afPatchMidi[4] = {};
    std::array<Event, kRingSize> m_aRing{};
    int m_iRead = 0, m_iWrite = 0, m_iEventCount = 0;

    // common MGs and tempo clock
    float m_fCommonPhase[2] = {-1.0f, -1.0f};
    int m_iCommonTrigger[2] = {1, 1};
    int m_iCommonReg[2] = {0x6D70, 0x6D70};
    float m_fCommonLed[2] = {};
    int m_iCommonCounter = 0;
    double m_dTempoAcc[2] = {};
    double m_dTempoPeriod[2] = {1.0, 1.0};
    bool m_bKeySyncRequest[2] = {};

    // output stage
    float m_fGain = 0.0f;
    bool m_bMute = false, m_bPrevMute = true;
};
