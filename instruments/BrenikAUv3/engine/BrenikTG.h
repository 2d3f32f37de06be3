// The wave-sequence tone generator: 256 voices in 64 blocks of four lanes, the pitch and
// filter tables, the MIDI event ring decoded at sample positions, the per-sample render loop
// with its 1, 14 and 42 ms clocks and the wave-sequence clock, the joystick axes with their
// modulation table, note and voice allocation over eight parts, voice set-up, wave
// sequences, envelopes and the four stereo output accumulators.
//
// Threads: ProcessReplacing and MidiEvents run under the owner's lock on the render thread
// and never allocate, lock or wait. Joystick, axis destinations, the requested voice count
// and bank availability are atomics, read by the render thread at a sub-block boundary.
// Bank select, program change and NRPN messages are recorded, not executed: the owner calls
// ApplyHostRequests after each sub-block. Wave loads and releases (LoadFeldaneMSWaveData,
// DeleteFeldaneWaveData) belong to the editing thread and only queue work for the bank
// reader; a step whose block has not arrived plays silence.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "BrenikBufferManager.h"
#include "BrenikMacro.h"
#include "BrenikRecords.h"
#include "pcm/FeldaneSampleBankReader.h"

// What the tone generator asks of its owner (the engine host; tests give a stub).
class BrenikTGHost {
public:
    virtual ~BrenikTGHost() = default;
    // The engine sample rate.
    virtual double GetSampleRate() const { return 44100.0; }
    // Dynamic-modulation source of the effects, at a sample offset of the current sub-block.
    virtual void SetFxDModValue(int /*source*/, float /*value*/, int /*offset*/) {}
    virtual void SetPitchBendRange(int /*semitones*/) {}
    virtual void SetMasterVolume(float /*gain*/) {}
    virtual void SetFxFootSwitch(bool /*on*/, int /*offset*/) {}
    // These three load performances or patches; they arrive through ApplyHostRequests.
    virtual void SetBankIndex(int /*bank*/) {}
    virtual void SetProgramIndex(int /*program*/) {}
    virtual void ReciveNRPNMessage(int /*msb*/, int /*lsb*/, int /*value*/) {}
};

class BrenikTG {
public:
    static constexpr int kMaxVoices = 256;
    static constexpr int kBlocks = kMaxVoices / 4;
    static constexpr int kEventRingSize = 1024;
    static constexpr int kSubBlock = 32;
    static constexpr int kScopeBuses = 32;
    static constexpr int kModSources = 13;
    static constexpr int kVoiceStartDelay = 32;
    static constexpr uint32_t kSilentLoop = 0x6BFFFC;

    // One voice lane's wave layer.
    struct Layer {
        int32_t block[4], pos[4], loopStart[4], end[4], loops[4], on[4], pitch[4], sampleGain[4];
        float frac[4], inc[4], level[4], basePitch[4];
    };

    // Four voices side by side: every field holds one value per lane.
    struct VoiceFields {
        uint32_t laneMask;
        int32_t sounding[4];
        int32_t wsOrdinal[4];
        int32_t modSrc[kModSources][4];
        int32_t zero[4];
        float eq1Coef[7][4], eq1State[10][4], eq2Coef[7][4], eq2State[10][4];
        float* out[4];
        // identity
        int32_t voice[4], part[4], oscCount[4], slot[4], note[4], velocity[4], curvedVel[4], muted[4];
        int32_t sibling[4][4], keyPos[4], transpose[4], microKey[4], hardSync[4], wheelRange[4];
        int32_t pitchAmt[2][4], filterAmt[2][4], ampAmt[2][4], mixXAmt[2][4], mixYAmt[2][4];
        int32_t patchOutput[4], slope[4], startPitch[4], pitchOffset[4], gate[4];
        const int32_t* srcLfoRate[2][4];
        const int32_t* srcLfoAmt[2][4];
        const int32_t* srcPitch[2][4];
        const int32_t* srcFilter[2][4];
        const int32_t* srcAmp[2][4];
        const int32_t* srcMixX[2][4];
        const int32_t* srcMixY[2][4];
        const int32_t* srcWave[4];
        const partbrenik* partRec[4];
        const tagPATCH_BRENIK* patchRec[4];
        const INDIV_BRENIK* oscRec[4];
        // envelopes: amp (stages 0-2 moving, 3 sustain, 4 release, 5 fast stop), Env1
        int32_t ampStage[4], envStage[4];
        float ampPhase[4], ampRate[4][4], ampLevel[4][4], ampStart[4], ampTarget[4];
        float envPhase[4], envRate[4][4], envLevel[5][4], envStart[4], envTarget[4], envDepth[4];
        // ramps: present, target, per-sample step
        float ampP[4], ampT[4], ampS[4];
        float envP[4], envT[4], envS[4];
        float cutP[4], cutT[4], cutS[4];
        float resP[4], resT[4], resS[4];
        float gainP[2][4], gainT[2][4], gainS[2][4];
        float fadeP[2][4], fadeT[2][4], fadeS[2][4];
        float mixP[4], mixT[4], mixS[4];
        // filter
        float fy[4][4], fbPrev[4], emphPrev[4], cutoffBase[4], exciter[4], filterType[4], resonance[4];
        // output
        float gainL[4], gainR[4], voiceLevel[4], mixGain[4];
        int32_t route1[4], route2[4], display[4], headroom[4];
        // mix envelope (slot-0 voices)
        int32_t mixStage[4], mixRemain[4], mixCount[4], mixX[4], mixY[4], mixRepeats[4];
        // LFOs and pitch ramp
        int32_t lfoPhase[2][4], lfoDelay[2][4], lfoAmount[2][4], lfoFadeStep[2][4], lfoTarget[2][4];
        int32_t lfoOut[2][4], lfoShape[2][4], lfoRate[2][4];
        int32_t rampDepth[4], rampRate[4], rampPhase[4];
        // pitch base of the voice update (tuning, detune, pitch sources), approached by a
        // quarter of its last change at every envelope update
        float pitchBase[4], pitchStep[4], pitchTarget[4];
        // per-voice update counters
        int32_t envCounter[4], voiceCounter[4];
        // wave sequence
        int32_t wsActive[4], wsStep[4], wsDir[4], wsRepeatsLeft[4], wsLayer[4], wsLayerStep[2][4];
        int32_t wsPhase[4], wsRatio[4], wsLoopStart[4], wsLoopEnd[4], wsRepeats[4], wsBackForth[4];
        int32_t wsModSrc[4], wsModAmt[4], wsStartAmt[4], wsStartTime[4], wsTotalTime[4];
        int32_t wsDynPos[4], wsDynLast[4], wsRestart[2][4];
        float wsRemain[4], wsXfLen[4], wsXfProg[4];
        Layer layer[2];
    };
    struct VOICE_PARAM : VoiceFields {
        uint8_t reserved[5168 - sizeof(VoiceFields)];
    };

    struct BRENIK_VOICE_LIST {
        int voiceNumber = 0;
        int group = 0;
        int part = -1;
        int oscCount = 1;
        int slot = 0;
        int note = -1;
        int velocity = 0;
        int curvedVelocity = 0;
        int sustained = 0;
        int waveBank = 0;
        int waveNum = 0;
        int waveSeq = 0;
        const partbrenik* partRec = nullptr;
        const tagPATCH_BRENIK* patchRec = nullptr;
        const INDIV_BRENIK* oscRec = nullptr;
        int sibling[4] = {-1, -1, -1, -1};
        int muted = 0;
        BRENIK_VOICE_LIST* next = nullptr;
    };

    // Requests the render loop recorded for the owner (bank select, program change, NRPN).
    struct HostRequests {
        static constexpr int kMaxNrpn = 64;
        int bank = -1;
        int program = -1;
        int nrpnCount = 0;
        int nrpnDropped = 0;
        std::array<std::array<int, 3>, kMaxNrpn> nrpn{};
    };

    explicit BrenikTG(BrenikTGHost* host = nullptr);
    ~BrenikTG();
    BrenikTG(const BrenikTG&) = delete;
    BrenikTG& operator=(const BrenikTG&) = delete;

    void Setup() noexcept;
    void SetTempo(double tempo) noexcept;
    void SetDataPtr(progbrenik* data) noexcept { data_ = data; }
    void SetHost(BrenikTGHost* host) noexcept { host_ = host ? host : &nullHost_; }
    void SetVoiceNum(int n) noexcept;
    void SetVoiceNumImmediately(int n) noexcept;
    void InitializeVoiceOsc1FeldaneEQs(VOICE_PARAM* block, int lane) noexcept;
    void InitializeVoiceOsc2FeldaneEQs(VOICE_PARAM* block, int lane) noexcept;
    void Resume() noexcept { ResetAllControllers(); }
    void Suspend() noexcept { ResetAllControllers(); }

    void ResetJoyStickValue() noexcept {}
    void SetJoyStickValue(bool xAxis, int value, int = 0) noexcept;
    void updateModMatrix(int value, int destination) noexcept;
    int32_t* getModSrc(int voice, int type) noexcept;
    void setXAxisModDestination(int destination) noexcept;
    void setYAxisModDestination(int destination) noexcept;
    // The source slots of a destination; returns how many (0 to 2) were written.
    static int convertModMatrixIndex(int destination, int slots[2]) noexcept;

    // MIDI intake. Returns the number of events queued; a message that finds the ring full
    // is dropped and counted, never overwriting queued events.
    int MidiEvents(unsigned char status, unsigned char data1, unsigned char data2, int offset, int internal) noexcept;
    void DecodeEvents(unsigned int sampleIndex) noexcept;
    void ProcessReplacing(float** inputs, float** outputs, int n) noexcept;
    // Executes the requests recorded by the last sub-blocks on the owner's side.
    void ApplyHostRequests();
    const HostRequests& PendingHostRequests() const noexcept { return requests_; }

    int numberOfVoices(int part) const noexcept;
    int currentWaveSeqStep(int k, int part, int osc) const noexcept;
    // currentWaveSeqStep(k, part, osc) for every k < count, in one pass over the voices.
    void currentWaveSeqSteps(int part, int osc, int* steps, int count) const noexcept;
    static bool getBankAvailability(int bank) noexcept;
    static void setBankAvailability(int bank, bool available) noexcept;
    static int GetFELDANEWaveNum() noexcept;
    static std::string GetApplicationResourcePath();
    static bool ReadFELDANEPCMBank(const std::string& path);
    static Clarent::FeldaneSampleBankReader& BankReader();

    // Wave data (editing thread).
    int LoadFeldaneMSWaveData(int bank, int wave);
    void DeleteFeldaneWaveData();
    struct WaveformData {
        std::shared_ptr<const Clarent::FeldaneSampleBankReader::SampleVector> samples;
        float sampleRate = 0.0f;
    };
    WaveformData getFeldaneWaveformPtr(int bank, int wave, int key) const;
    const std::deque<int>& LoadedSamples() const noexcept { return loadedSamples_; }
    // The zone of a bank-3 wave (limited to the wave count) that plays a key, and its sample;
    // both null when there is none.
    struct ZoneChoice {
        const Clarent::feldane::ZoneRecord* zone = nullptr;
        const Clarent::feldane::SampleRecord* sample = nullptr;
    };
    static ZoneChoice FindZone(int wave, int key) noexcept;

    // Notes and voices (render thread, through DecodeEvents; public for the owner and tests).
    void NoteOn(int note, int velocity, int offset) noexcept;
    void NoteOff(int note, int offset) noexcept;
    void AllNoteOff() noexcept;
    void AllSoundOff() noexcept;
    void ResetAllControllers() noexcept;
    void ResetMIDIEvents() noexcept;
    void ResetVoiceList() noexcept;
    void ResetPartDelayList() noexcept;
    void ResetVoiceDelayList() noexcept;
    void HoldOffNoteManager() noexcept;
    void HoldOff() noexcept;
    void NoteOnDelayHoldOff() noexcept;
    bool QuickResetVoice(int voice) noexcept;
    void ResetVoice(int voice) noexcept;
    int DeallocOne(int voice) noexcept;
    int Random() noexcept;

    // State for the owner, the editor and tests.
    int CurrentVoiceNum() const noexcept { return currentVoices_; }
    int RequestedVoiceNum() const noexcept { return requestedVoices_.load(std::memory_order_acquire); }
    double Tempo() const noexcept { return tempo_; }
    int PitchBend() const noexcept { return pitchBend_; }
    int PitchBendRange() const noexcept { return bendRange_; }
    int Bank() const noexcept { return bank_; }
    int Program() const noexcept { return program_; }
    int Sustain() const noexcept { return sustain_; }
    int ModSlot(int slot) const noexcept { return slot >= 0 && slot < 11 ? modSlots_[slot].load(std::memory_order_relaxed) : 0; }
    int DroppedEvents() const noexcept { return droppedEvents_; }
    int QueuedEvents() const noexcept { return eventCount_; }
    int RandomState() const noexcept { return random_; }
    int HeldKeys() const noexcept { return heldCount_; }
    int NrpnValue(int msb, int lsb) const noexcept { return nrpnTable_[size_t(msb * 8 + lsb)]; }
    uint64_t WaveSequenceTicks() const noexcept { return wsTicks_; }
    // The external clock: the samples between the last two MIDI clocks and the increment.
    int LastClockSamples() const noexcept { return lastClockCount_; }
    float ClockIncrement() const noexcept { return clockIncrement_; }
    const BRENIK_VOICE_LIST& VoiceEntry(int voice) const noexcept { return voiceList_[size_t(voice & 255)]; }
    const VOICE_PARAM& Block(int index) const noexcept { return *blocks_[size_t(index & 63)]; }
    bool VoiceSounding(int voice) const noexcept;
    bool VoiceActive(int voice) const noexcept;
    float VoiceGain(int voice) const noexcept;
    float VoiceAmpLevel(int voice) const noexcept;
    float LayerIncrement(int voice, int layer) const noexcept;
    float MixGain(int voice) const noexcept;
    bool VoicePending(int voice) const noexcept;
    void SetMuteState(int editedPart, uint32_t partMute, uint32_t oscMute, bool muteOverride) noexcept;
    void SetMasterTuning(float hz) noexcept;
    // The editor's sound-edit knobs (0-127, centre 64 changes nothing), read by the voice
    // set-up and update: LFO rate and depth, Env1 rates, cutoff, resonance, amp-envelope rates.
    enum SoundEdit { kEditLfo, kEditEnvelope, kEditCutoff, kEditResonance, kEditAmp, kSoundEdits };
    void SetSoundEditOffset(SoundEdit which, int value) noexcept;
    int SoundEditOffset(SoundEdit which) const noexcept;
    float MasterTuning() const noexcept { return masterTuning_; }
    void SetGlobalTranspose(int semitones) noexcept { globalTranspose_ = semitones < -24 ? -24 : semitones > 24 ? 24 : semitones; }
    void SetTempoSync(bool sync, bool externalClock) noexcept { tempoSync_ = sync, externalClockOn_ = externalClock; }
    void SetOmni(bool omni, int channel) noexcept { omni_ = omni, channel_ = channel & 15; }
    // The owner's global settings: controller numbers, their flags and the bend range.
    void SetControllers(int assignA, int assignB, int joyXCc, int joyYCc) noexcept {
        assignA_ = assignA, assignB_ = assignB, joyXCc_ = joyXCc, joyYCc_ = joyYCc;
    }
    void SetControllerFlags(bool bipolarA, bool bipolarB, bool filterControllers, bool filterProgram,
                            bool filterAftertouch) noexcept {
        bipolarA_ = bipolarA, bipolarB_ = bipolarB, filterControllers_ = filterControllers;
        filterProgram_ = filterProgram, filterAftertouch_ = filterAftertouch;
    }
    void SetBendRange(int semitones) noexcept { bendRange_ = semitones; }
    int JoyStickValue(bool xAxis) const noexcept { return (xAxis ? joyX_ : joyY_).load(std::memory_order_relaxed); }
    int32_t* TuningTable() noexcept { return tuningTable_.data(); }
    // The scope history of the lanes, kept from the first call of PrepareDrawBuffers (main
    // thread, when something will draw it) on; null before.
    void PrepareDrawBuffers();
    const BrenikBufferManager* DrawBuffers() const noexcept { return bufferManager_.get(); }

    // Tables (values computed at construction).
    double semitone(int k) const noexcept { return semitoneTable_[size_t(k)]; }
    double fine(int k) const noexcept { return fineTable_[size_t(k)]; }
    float filterCoefficient(int i) const noexcept { return filterTable_->coefficient[size_t(i)]; }
    float filterResonance(int i) const noexcept { return filterTable_->resonance[size_t(i)]; }
    // Filter table rule: the frequency (cycles per sample) of index i in 1/64 semitones and
    // the one-pole coefficient of a frequency, floored at 0.17157399654388428.
    static double FilterFrequency(int i) noexcept;
    static double FilterPole(double c) noexcept;
    // The render loops in their eight-lane and three-operand forms where the processor has
    // them (the default); off, in their four-lane forms. Both give the same output.
    static void UseWideVectors(bool on) noexcept;
    static bool WideVectors() noexcept;
    // One per-sample step of four ramps: value + step, held at the target.
    static void StepRamp(float* present, const float* target, const float* step) noexcept;
    static float RampStep(float present, float target) noexcept { return (target - present) * 0.0024414063f; }
    static float RateTable(int i) noexcept;
    static float LevelCurve(int i) noexcept;
    static float SquaredGain(int i) noexcept;
    static int PitchRampRate(int i) noexcept;
    static int PitchRampCurve(int i) noexcept;
    static float Env1FallCurve(int i) noexcept;
    static int LfoRate(int i) noexcept;
    static int LfoFade(int i) noexcept;
    static float PanLeft(int p) noexcept;
    static float PanRight(int p) noexcept;
    static int MicroTuneTable(int table, int index) noexcept; // 2 pure major, 3 pure minor
    // Four-oscillator vector-mix gains (of 65535) for a mix position.
    static void VectorGains(int x, int y, int gains[4]) noexcept;
    // Mix positions are signed 8.24 values (point byte << 24: 0 the centre, 0x80 and 0x7F
    // the edges). The patch's per-update slopes are taken between the points as unsigned
    // bytes, which is the signed move unless the points lie on both sides of 0x7F/0x80:
    // such a segment moves through the centre, by the signed distance over its count.
    static int64_t MixSlope(int32_t patchSlope, uint8_t from, uint8_t to, int count) noexcept;
    // One move of a mix position, held at the edge points 0x80 and 0x7F instead of
    // wrapping to the other edge.
    static int32_t MixMove(int32_t position, int64_t step) noexcept;

private:
    struct HeldKey {
        int note = 0, velocity = 0;
        uint8_t mark = 0;
        HeldKey* next = nullptr;
    };
    struct DelayedNote {
        int group = 0, part = -1, note = -1, velocity = 0;
        uint8_t mark = 0;
        int remaining = 0;
        DelayedNote* next = nullptr;
    };
    struct VoiceStart {
        BRENIK_VOICE_LIST* entry = nullptr;
        int remaining = 0;
        VoiceStart* next = nullptr;
    };
    struct Event {
        int32_t countdown = 0, channel = 0, type = 0;
        int32_t data[3] = {};
    };
    template <class Node> struct Pool {
        std::array<Node, kMaxVoices> nodes{};
        Node* head = nullptr;
        Node* tail = nullptr;
        Node* freeHead = nullptr;
        int count = 0;
        void reset(int capacity) noexcept;
        Node* take() noexcept;
        void append(Node* node) noexcept;
        void remove(Node* node, Node* prev) noexcept;
    };

    // Wave-sequence chain helpers: bounded, cycle-safe.
    static const BRENIK_WAVESTEP* stepAt(const tagmvblockbrenik& seq, int link) noexcept;
    static int stepAtOrdinal(const tagmvblockbrenik& seq, int ordinal) noexcept;

    VOICE_PARAM& blockOf(int voice) noexcept { return *blocks_[size_t(voice >> 2)]; }
    void queueEvent_(int channel, int type, int d1, int d2, int d3, int offset) noexcept;
    bool channelAccepted_(int channel) const noexcept { return omni_ || channel == channel_; }
    void fxMod_(int source, float value, int offset) noexcept { host_->SetFxDModValue(source, value, offset); }
    void applyVoiceCount_(int n) noexcept;
    void setAxisDestination_(bool xAxis, int destination) noexcept;
    // Calls update(block, lane) for every sounding lane whose counter reaches the period.
    template <class Update> void forEachDueLane_(int32_t (VoiceFields::*counter)[4], int period, Update update) noexcept;

    // allocation
    void NoteManager(int note, int velocity) noexcept;
    void recomputeHeld_() noexcept;
    bool SearchNote(int priority, int loKey, int hiKey, int loVel, int hiVel, int& note, int& velocity) const noexcept;
    void AllocPatch(int group, int part, int note, int velocity, int sustained) noexcept;
    void AllocMonoPatch(int group, int part, int note, int velocity, int sustained) noexcept;
    BRENIK_VOICE_LIST* AllocOne() noexcept;
    void DeallocPart(int group, int part, int note) noexcept;
    int DeallocMonoPart(int group, int part, int note) noexcept;
    void ClearNoteOnDelay(int note) noexcept;
    void VoiceDelayIn(BRENIK_VOICE_LIST* entry) noexcept;
    void VoiceDelayOut() noexcept;
    void removeFromStartQueue_(int voice) noexcept;
    void DelayOut() noexcept;
    bool legatoRetune_(BRENIK_VOICE_LIST& entry, int key, int velocity, bool setVelocity) noexcept;
    bool legatoPart_(int part, int key, int velocity, bool setVelocity) noexcept;
    int microTuning_(int part, int key, bool forVoice) noexcept;
    bool moveActiveToFree_(int voice) noexcept;
    bool partPlays_(int part, int note, int velocity) const noexcept;

    // voice set-up and wave sequences
    void SetVoice(BRENIK_VOICE_LIST* entry) noexcept;
    void InitWaveSequence(const INDIV_BRENIK& osc, int voice) noexcept;
    int NextWSStep(int voice) noexcept;
    void StartWSStep(int voice, int layer) noexcept;
    void SetWaveform(int voice, int bank, int wave, int key, int start, int layer) noexcept;
    void CalcDynamicStart(int voice) noexcept;
    void UpdateWaveSequence() noexcept;
    void setVoiceEnvelopes_(VOICE_PARAM& b, int l, const INDIV_BRENIK& osc) noexcept;
    void setEnvelopeRates_(VOICE_PARAM& b, int l, const INDIV_BRENIK& osc, bool* skipEnv, bool* skipAmp) noexcept;
    int soundEditRate_(SoundEdit which) const noexcept;
    float pitchBaseTarget_(const VOICE_PARAM& b, int l) const noexcept;
    void setVoiceOutput_(VOICE_PARAM& b, int l) noexcept;
    void setVoiceFilterTarget_(VOICE_PARAM& b, int l) noexcept;
    void setLayerGains_(VOICE_PARAM& b, int l) noexcept;
    void startMix_(int voice) noexcept;
    void writeMixGains_(int voice) noexcept;
    void silenceVoice_(VOICE_PARAM& b, int l) noexcept;

    // envelopes, voice update, rendering
    void UpdateEnvelope() noexcept;
    void UpdateVoice() noexcept;
    void UpdateMixEnvelope() noexcept;
    void UpdateFxDModSrcEnvelope(int offset) noexcept;
    // Renders samples [start, start + count) of the sub-block into acc (the four buses).
    void TG(int start, int count, float (&acc)[4][kSubBlock]) noexcept;
    void updateEnvelopeLane_(VOICE_PARAM& b, int l) noexcept;
    void updateVoiceLane_(VOICE_PARAM& b, int l) noexcept;
    void updatePitch_(VOICE_PARAM& b, int l) noexcept;
    // No voice allocated, starting or delayed and no event queued: a sub-block is silence.
    bool silent_() const noexcept;
    // No running wave sequence and both layers on the silent loop.
    static bool playsNothing_(const VOICE_PARAM& b, int l) noexcept;
    // The samples after the control step of one that need no control step of their own
    // (no event, clock, timer or lane update due), at most `limit`; advances the clocks,
    // timers and lane counters over them as their own steps would.
    int quietSamples_(int limit, double ticksPerMinute, float ms1, float ms14, float ms42) noexcept;
    // One block's voices over a stretch of samples in which no control step runs: the
    // ramps, the layers' samples and their mix into the filters (prepareBlock_), then the
    // filters of a few blocks side by side (filterBlocks_) and their outputs (outputBlock_).
    struct BlockRun;
    bool prepareBlock_(VOICE_PARAM& b, const Clarent::FeldaneSampleBankReader& reader, int count, bool synced,
                       BlockRun& run) noexcept;
    template <int N> void stepBlocks_(BlockRun* const* runs, int count) noexcept;
    // Whether no lane of a block reaches its zone's end or reads outside its block in the
    // stretch; such blocks step and read in one pass (stepReadBlocks_).
    static bool readsClear_(const BlockRun& run, int count) noexcept;
    // Writes the values of the run's held ramps that are not written yet.
    static void fillHeld_(BlockRun& run, int count) noexcept;
    template <int Layers> static void stepReadGroup_(BlockRun* const* runs, int n, int count) noexcept;
    template <int N, int Layers> static void stepReadBlocks_(BlockRun* const* runs, int count) noexcept;
    static void readBlock_(BlockRun& run, int count) noexcept;
    static void mixLayers_(BlockRun& run, const float (*raw)[kSubBlock][4], int count) noexcept;
    template <int N> static void filterBlocks_(BlockRun* const* runs, int count) noexcept;
    void outputBlock_(const BlockRun& run, int start, int count, float (&acc)[4][kSubBlock]) noexcept;
    // A layer's read that reached its zone's end: a loop wraps (restarting a hard-synced
    // patch's siblings), a one-shot stops.
    void endLayer_(VOICE_PARAM& b, int l, int k) noexcept;

    BrenikTGHost nullHost_;
    BrenikTGHost* host_ = &nullHost_;
    progbrenik* data_ = nullptr;

    std::array<VOICE_PARAM*, kBlocks> blocks_{};
    std::array<BRENIK_VOICE_LIST, kMaxVoices> voiceList_{};
    BRENIK_VOICE_LIST* activeHead_ = nullptr;
    BRENIK_VOICE_LIST* activeTail_ = nullptr;
    BRENIK_VOICE_LIST* freeHead_ = nullptr;
    BRENIK_VOICE_LIST* freeTail_ = nullptr;
    Pool<HeldKey> held_;
    Pool<DelayedNote> delayed_;
    Pool<VoiceStart> starts_;
    int heldCount_ = 0, highestKey_ = -1, lowestKey_ = 128, lastKey_ = -1;

    std::atomic<int> requestedVoices_{32};
    int currentVoices_ = 32, blockCount_ = 8;

    float out_[4] = {};
    float scope_[kScopeBuses][kSubBlock] = {};
    uint32_t scopeUsed_ = 0; // the buses of scope_ a voice added to in this sub-block
    std::unique_ptr<BrenikBufferManager> bufferManager_;
    std::atomic<BrenikBufferManager*> drawBuffers_{nullptr}; // what the render thread appends to

    std::array<double, 177> semitoneTable_{};
    std::array<double, 128> fineTable_{};
    // The filter's coefficient and resonance for each of 8192 cutoffs, one table per process.
    struct FilterTable {
        std::array<float, 8192> coefficient, resonance;
    };
    static const FilterTable& SharedFilterTable();
    const FilterTable* filterTable_ = &SharedFilterTable();

    // MIDI settings and controller state
    bool omni_ = true;
    int channel_ = 0;
    int assignA_ = 1, assignB_ = 2, joyXCc_ = 16, joyYCc_ = 17;
    bool bipolarA_ = false, bipolarB_ = false;
    bool filterControllers_ = false, filterProgram_ = false, filterAftertouch_ = false;
    int bendRange_ = 2;
    bool tempoSync_ = false, externalClockOn_ = false;
    float masterTuning_ = 440.0f, tuningRatio_ = 0.99999994f;
    int globalTranspose_ = 0;
    std::array<int32_t, 144> tuningTable_{};
    int modWheel_ = 0, foot_ = 0, volume_ = 100, pan_ = 64, lastCc12_ = 0, sustain_ = 0;
    int assignAValue_ = 0, assignBValue_ = 0, bank_ = 0, program_ = 0, pitchBend_ = 0, aftertouch_ = 0;
    std::array<uint8_t, 128> polyAftertouch_{};
    bool nrpnMode_ = false;
    int rpnLsb_ = 127, rpnMsb_ = 127, nrpnLsb_ = 127, nrpnMsb_ = 127;
    std::array<int32_t, 48> nrpnTable_{};
    bool footSwitch_ = false;
    int editedPart_ = -1;
    uint32_t partMute_ = 0, oscMute_ = 0;
    bool muteOverride_ = false;

    std::array<Event, kEventRingSize> events_{};
    int readIndex_ = 0, writeIndex_ = 0, eventCount_ = 0, droppedEvents_ = 0;
    HostRequests requests_;

    // joystick and modulation table
    std::array<std::atomic<int>, 11> modSlots_{};
    std::array<std::atomic<int>, kSoundEdits> soundEdit_{64, 64, 64, 64, 64};
    std::atomic<int> xDest_{1}, yDest_{2}, joyX_{64}, joyY_{64};
    BrenikMacro macro_;

    // clocks
    double clock_ = -2646000.0, tempo_ = 0.0, effectiveTempo_ = 104.1666641;
    float clockIncrement_ = 0.0013333333f;
    int samplesSinceClock_ = 0, lastClockCount_ = 0;
    bool clockFlag_ = false;
    float subCounter_[3] = {};
    uint64_t wsTicks_ = 0;
    int random_ = 21845;
    float masterGain_ = 1.0f / 262144.0f;
    double sampleRate_ = 44100.0;

    std::deque<int> loadedSamples_;

    static std::atomic<int> brenikInstNum;
    static std::array<std::atomic<bool>, 4> bankAvailable_;
};

static_assert(sizeof(BrenikTG::VOICE_PARAM) == 5168);
