// The patchable two-oscillator synthesizer engine: keyboard, two envelope generators,
// modulation generator, sample-and-hold, modulation VCA, external signal processor,
// high-pass and low-pass filters, amplifier and output mixer, with a patch panel fed by
// the engine's own outputs or by values the host sends with sample time stamps.
#pragma once

#include <cstdint>
#include <string>

#include "CQ7240Dsp.h"

// One time-stamped call queued for the render loop.
struct tagVq40Event {
    uint32_t time = 0; // sample index within the render call in which it is due
    // Selects the action in ApplyEvent and with it which union member of a and b is meaningful.
    uint32_t type = 0;
    union {
        int32_t i;
        float f;
    } a{0}, b{0};
};
// Four 32-bit words per event make the ring 16384 × 16 = 262144 bytes, held inside the engine
// object itself.
static_assert(sizeof(tagVq40Event) == 16);

// The range is what ApplyEvent scales automation values to, and def is what the constructor sends
// to SetParameter.
struct tagVq40ParamDesc {
    char name[32];
    int32_t min;
    int32_t max;
    int32_t def;
};
static_assert(sizeof(tagVq40ParamDesc) == 44);

// A tempo-synced note value in 1/96 of a whole note: count × unit.
struct tagVq40TempoSyncTime {
    // A quarter note is 24 of these units, since 24 / 96 = 1/4; a count of 3 with unit 8 gives the
    // same length.
    int32_t count;
    float unit;
};

// Four voices (lanes); voice v lives in block v / 4, lane v % 4.
struct VOICE_PARAM {
    // Each field holds one value per lane, so voice 5 is found at index 1 of block 1. The struct
    // must stay plain data, because LaneStartState clears it with memset and copies it whole; a
    // member with its own constructor would break that.
    int note[4];
    int velocity[4];
    float kbdCvTarget[4];
    // Current keyboard value, as opposed to kbdCvTarget above, which is where it is heading.
    float kbdCv[4];
    float vco1Pitch[4];
    float vco2Pitch[4];
    float vco1Phase[4];
    float vco1RingPulse[4];
    float vco1Out[4];
    float vco2Phase[4];
    float vco2Out[4];
    float filterIn[4];
    float noiseRaw[4];
    float noiseFloor[4];
    // High-pass filter: coefficients, states, output.
    float hpfPole[4];
    float hpfFbCoef[4];
    float hpfPeak[4];
    float hpfCeil[4];
    float hpfPrevIn[4];
    float hpfS1[4];
    float hpfFb[4];
    float hpfFbHp[4];
    float hpfPrevT[4];
    float hpfOut[4];
    // Low-pass filter.
    float lpfPole[4];
    float lpfFbCoef[4];
    float lpfPeak[4];
    float lpfCeil[4];
    float lpfS1[4];
    float lpfS2[4];
    float lpfFb[4];
    float lpfFbHp[4];
    float lpfPrevT[4];
    float lpfOut[4];
    float eg1Level[4];
    float eg1Delay[4];
    int eg1State[4];
    float eg2Level[4];
    float eg2Hold[4];
    float vcaCtrl[4];
    float eg2FilterOut[4];
    int eg2State[4];
    float vcaOut[4];
    float mvcaSmooth[4];
    float mvcaCoef[4];
    // The fifteen patch points (ids 40..54): what each reads, and its step across lanes
    // (1 for the voice's own field, 0 for one value shared by all lanes).
    const float* patch[15];
    // Zero makes every lane read element 0 of the source, 1 makes lane 2 read element 2. The
    // pointers may refer to fields of the blocks themselves, which stays valid across a reset
    // because blocks never move while the engine lives.
    int patchStride[15];
    // Outputs, most of them patch sources.
    float outNoise[4];
    float outSlowNoise[4];
    float outEg1[4];
    float outEg1Minus[4];
    float outEg1Vca[4];
    float outEg1Rev[4];
    float outEg2Rev[4];
    float outSampleHold[4];
    float outMvca[4];
    float outEspAmp[4];
    float outEspGate[4];
    float outEspEnv[4];
    float outEspBand[4];
    float outEspFv[4];
    float outKbdCv[4];
    float outKbdTrig[4];
    float outMix1[4];
    float outMix2[4];
    float outMgB[4];
    float outMgA[4];
    float outWheel[4];
    float outMomentary[4];
    float released[4];
    float unisonDetune[4];
    float pitchClassOffset[4];
    // Cleared by LaneStartState, so bit 4 has to be written again after each new layout.
    int flags; // bits 0..3: lanes running; bit 4: VCA initial gain patched
    float noisePole1[4];
    float noisePole2[4];
    float zero[4];
    // One value per block rather than one per lane, unlike the arrays above.
    int64_t mixPrev1;
    int64_t mixPrev2;
};

class CVq40Dsp;

// Engine work memory handed to the oscillator kernels.
struct tagVq40DspRam {
    // A copy of sm_mConstants made by the constructor with a single memcpy, so both arrays must
    // keep the same shape.
    float constants[32][4];
    // The table pointers are borrowed: they lead to static tables or to arrays inside the engine,
    // and deleting this struct frees none of them.
    const float* kbdCvTable;
    // Points at the first element of a two-dimensional table, so entry i of row r lies at r × 2049
    // + i.
    const float* sawTable;
    const float* triTable;
    const float* pwOffsetTable;
    const float* noteIncrement;
    const float* fineTune;
    // Leads back to the engine that owns this memory, one reason why an engine can't simply be
    // copied.
    CVq40Dsp* engine;
    float wheel;
};

// Host calls either change state at once or queue an event. The render loops apply the queued
// events sample by sample and then run one RenderFrame per output sample, with the voice blocks as
// the shared state between the stages. The class has no locking of its own, so calls that change
// it must not overlap a render call on another thread.
class CVq40Dsp : public CQ7240Dsp {
public:
    // Ids 0 to 39 belong to the setters and 40 to 54 to the fifteen patch points, which leaves 55
    // and 56. It also sizes m_params and the description table.
    static constexpr int kNumParams = 57;
    static constexpr int kNumSources = 42;
    // Eight blocks of four lanes carry 32 voices. The clamp in ComputeLayout and the length of
    // m_nodes rest on the same number, so the three must change together.
    static constexpr int kMaxBlocks = 8;
    // Must stay a power of two, because the ring indices wrap with the mask kRingSize - 1.
    static constexpr int kRingSize = 16384;
    static constexpr uint32_t kVersion = 0x31313034;

    // Each enumerator is an index into the patch and patchStride arrays of a block, so the order
    // is part of the data layout.
    enum PatchPoint {
        kTotalIn,
        kVcoFreqIn,
        kExtSigIn,
        kHpfCutoffIn,
        kLpfCutoffIn,
        kVcaIniGainIn,
        kVcoCvIn,
        kVco2CvIn,
        kSampleHoldClkIn,
        kVcaCtrlIn,
        kEg1TrigIn,
        kKbdTrigIn,
        kSampleHoldIn,
        kVcaIn,
        kEspSigIn,
        // Comes to 15, the length written out in VOICE_PARAM; a new patch point has to lengthen
        // those arrays too.
        kNumPatchPoints
    };

    CVq40Dsp(float sampleRate, int numPoly);
    ~CVq40Dsp() override;
    // A copy would delete m_ram and m_blocks twice, and its m_ram would still point at the first
    // engine's tables.
    CVq40Dsp(const CVq40Dsp&) = delete;
    CVq40Dsp& operator=(const CVq40Dsp&) = delete;

    // Rendering: Process adds float samples, ProcessReplacing writes 16-bit samples.
    void Process(float** inputs, float** outputs, int frames) noexcept;
    // In both versions the input pointers are ignored and two output channels of at least `frames`
    // samples are needed.
    void ProcessReplacing(short** inputs, short** outputs, int frames) noexcept;

    // Base operations.
    void SetParameter(int id, int value) override;
    void SetGlobalParameter(int id, float value) override;
    void SetExtModValue(int index, float value, long time) override;
    void NoteOn(long time, int note, int velocity) override;
    void NoteOff(long time, int note, int velocity) override;
    void AllNoteOff(long time) override;
    void AllSoundOff(long time) override;
    void ResetAllControllers() override;
    void Resume() override;
    void Suspend() override;
    void SetFs(float sampleRate) override;
    void SetMgSync(int on) override;
    void SetMgPhaseCoef(float increment) override;
    uint32_t GetVersion() override { return m_version; }
    // Starts a fade rather than a cut. The engine keeps rendering while muted, so envelopes and
    // phases move on, whereas Suspend stops them.
    void SetMuteFlag(int on) override { m_mute = on != 0; }
    uint8_t IsActive() override { return m_active ? 1 : 0; }

    // Timed calls: each queues one event due at `time` samples into the next render call.
    void PitchBend(long time, int bend);
    void MultipleTriggerOut(long time, float value);
    void VoltageAOut(long time, float value);
    void VoltageBOut(long time, float value);
    void VoltageCOut(long time, float value);
    void PitchEvent(long time, float semitones);
    void OctaveEvent(long time, float semitones);
    // An index outside 0 to 15 is ignored, as it selects one of the sixteen m_triggerOut values.
    void TriggerOut(long time, float value, int index);
    // The value is mapped to the parameter's min and max when the event falls due;
    // SetParameterDirect below delivers it as given.
    void ParamAutomation(long time, int id, int value);
    void AnalogMixerOut(long time, float value);
    void SetParameterDirect(long time, int id, int value);
    void ResetMgPhaseFromSeq(long time);
    // Public, but driven by the render loops, which pass the sample index. Passing the largest
    // unsigned value empties the ring at once.
    void DecodeEvents(unsigned now) noexcept;

    // Immediate keyboard calls.
    void NoteOn(int note, int velocity);
    // The overloads without a time act immediately, and ApplyEvent uses them once a queued event
    // falls due. Leaving out the time argument therefore changes the behaviour, not just the
    // timing.
    void NoteOff(int note, int velocity);
    void AllNoteOff();
    void AllSoundOff();
    void PitchBend(int bend);
    void HoldOff();
    void QuickReleaseAllVoice();

    // Parameters and patch points.
    int GetParameter(int id) const;
    const tagVq40ParamDesc* GetParameterDescription(int id) const;
    std::string GetParameterValueExpression(int id, int value) const;
    static int ScaleValue(int value, int min, int max);
    float RegulateFromInt(int value, int count, int offset) const;
    int QuantizeToInt(float x, int count, int offset) const;
    static std::string getNumStr(int value, bool plus);
    void ResetPatch(long = 0);

    // Layout, tempo and status.
    void Setup();
    // Restarts every lane, so SetNumPoly and SetNumUniPoly cut off sounding notes.
    void SetVoiceNum();
    void SetNumPoly(int n);
    void SetNumUniPoly(int n);
    void SetKeyPolyMode(int mode);
    void SetKeyTriggerMode(int mode);
    void SetUnisonDetune(int x);
    void SetDrumMode(bool on) { m_drumMode = on; }
    void SetTempo(float bpm);
    void ResetMgPhase(float = 0.0f);
    void UpdateMgDuration(float = 0.0f);
    int GetLedStatus(int which) const;
    // Reading clears the sums, so two callers polling the same engine would each see just part of
    // the interval.
    float GetLedStatus2(float* out);
    void UpdateLedStatus();
    void InitLedStatus();

    // Accepted and stored without effect on the sound.
    void SetKeyTranspose(int semitones);
    // Converts cents to semitones: the constructor's 200 becomes 2.0.
    void SetPitchBendRange(int cents) { m_pitchBendRange = float(cents) * 0.01f; }
    void SetAnalog(int x) { m_analog = float(x) * 0.001f; }
    void SetUnisonSpread(int x) { m_unisonSpread = 0.1493087f * (1.0f + float(x) / 1000.0f); }
    void SetPan(int pan) { m_panValue = pan; }
    void SetExtModType1(int type);
    void SetExtModType2(int type);
    void SetExtModAtoVco1Pw(int x);
    void SetExtModAtoVco2Pitch(int x);
    void SetExtModAtoHpfFc(int x);
    void SetExtModAtoLpfFc(int x);
    void SetExtModAtoAmp(int x);
    void SetExtModBtoVcoTExt(int x);
    void SetExtModBtoHpfFc(int x);
    void SetExtModBtoHpfTExt(int x);
    void SetExtModBtoLpfFc(int x);
    void SetExtModBtoLpfTExt(int x);
    void SetExtAudioIn(int on) { m_extAudioIn = on; }
    void SetEspAudioIn(int on) { m_espAudioIn = on; }
    void SetFxInputGain(int tenthsDb);
    void SetFxOutputGain(int tenthsDb);

    void CreateOscTBL() {}
    void CalcExtMod() {}
    void DummyFunc(int) {}

    static float Limiter35(float u) noexcept;

    // Constant tables, built once per process by the first engine.
    static const tagVq40ParamDesc m_asVq40ParamDesc[kNumParams];
    static const tagVq40TempoSyncTime tempoSyncTimes_[17];
    static const float sm_mConstants[32][4];
    // Indexed by note number: the lanes start with note 60 and entry 60.
    static float fKbdCvTBL[128];
    static float fBaseNoteTBL[1536];
    static float fInvBaseVoltageTBL[1536];
    static float fSemiNoteTBL[1201];
    static float fTriTBL[128][2049];
    // Each of these wave tables takes 128 × 2049 × 4 = 1049088 bytes, which is why they are shared
    // by all engines instead of being held in each one.
    static float fSawTBL[128][2049];
    static int32_t iSawTBL[128][2049];
    static float fPwOffsetTBL[128][1025];
    static float fVcaTBL[501];
    static float VELMAR35LimiterTBL[513];
    static float Vq40TriHarm[1024];
    static void BuildConstantTables();

protected:
    using Kernel = void (CVq40Dsp::*)(tagVq40DspRam*, VOICE_PARAM*, int) noexcept;

    // Smoothed knob quantities, in their smoothing order.
    enum Smoothed {
        // The enumerators index both m_smooth and m_smoothTarget, so inserting one shifts the
        // meaning of every later slot.
        kSmMasterTune,
        kSmPitchMg,
        kSmPitchEg1,
        kSmPulseWidth,
        kSmVco2Tune,
        kSmVco1Level,
        kSmVco2Level,
        kSmHpfCutoff,
        kSmHpfPeak,
        kSmHpfMg,
        kSmHpfEg2,
        kSmLpfCutoff,
        kSmLpfPeak,
        kSmLpfMg,
        kSmLpfEg2,
        kSmSustain,
        kNumSmoothed
    };
    // External signal processor values smoothed in fixed point.
    enum EspValue {
        // Index into m_espTarget and m_espValue alike.
        kEspLevelA,
        kEspLevelB,
        kEspThreshold,
        kEspLowCut,
        kEspHighCut1,
        kEspHighCut2,
        kEspCvAdjust,
        kNumEsp
    };

    // Nodes are elements of m_nodes, linked into the active or the free list, so moving a voice
    // between lists needs no memory allocation in the render loop. A note of -1 marks a node
    // without a note.
    struct VoiceNode {
        int voice = 0;
        int note = -1;
        int velocity = 0;
        int held = 0;
        VoiceNode* next = nullptr;
    };

    // Queued by SetExtModValue: external modulation value a for source b (0 or 1).
    static constexpr uint32_t kExtModEvent = 15;

    // Construction and tables.
    void BuildEngineTables();
    // Derives the groups, voices per group, voices in use and block count from m_numPoly and
    // m_numUnison. It changes no lane, so callers follow it with LaneStartState.
    void ComputeLayout();
    float Knob(const float* table, int x) const noexcept;
    void PutEvent(long time, uint32_t type, int32_t a, int32_t b);
    // Drops infinities and NaN and limits the rest to ±10000, so a value of 1000000 is queued as
    // 10000. Integer events should use PutEvent directly.
    void PutEventF(long time, uint32_t type, float a, int32_t b);
    void ApplyEvent(const tagVq40Event& event) noexcept;
    // Keeps the patch connections and velocities and resets everything else. The tables from SetFs
    // must exist by then, as their first entries are copied into the lanes.
    void LaneStartState();
    void ResetVoiceList();
    void SetVoice(int note, int velocity, int voice);
    void ResetVoice(int voice);
    void ResetAllVoice();
    VoiceNode* PopFree(VoiceNode* node);
    void AppendActive(VoiceNode* node);
    void AppendFree(VoiceNode* node);
    void RecomputeSyncPeriod();
    // The stored number is already multiplied, so m_smoothTarget must not be read as the target
    // itself: a target of 1.0 is held as 0.1493087.
    void SetSmoothedTarget(int which, float target) { m_smoothTarget[which] = 0.1493087f * target; }
    float Level(int x) const noexcept { return Knob(m_levelTbl, x); }

    // Parameter setters (ids 0..39).
    void SetVco1WaveForm(int x);
    void SetVco1Pw(int x);
    void SetVco1Scale(int x);
    void SetPortamento(int x);
    void SetVco2WaveForm(int x);
    void SetVco2Pitch(int x);
    void SetVco2Scale(int x);
    void SetMasterTune(int x);
    void SetVco1Level(int x);
    void SetVco2Level(int x);
    void SetFmMgText(int x);
    void SetFmEg1Ext(int x);
    void SetHpfCutoff(int x);
    void SetHpfPeak(int x);
    void SetHpfMgText(int x);
    void SetHpfEg2Ext(int x);
    void SetLpfCutoff(int x);
    void SetLpfPeak(int x);
    void SetLpfMgText(int x);
    void SetLpfEg2Ext(int x);
    void SetMgWaveForm(int x);
    void SetMgFrequency(int x);
    void SetEg1Delay(int x);
    void SetEg1Attack(int x);
    void SetEg1Release(int x);
    void SetEg2Hold(int x);
    void SetEg2Attack(int x);
    void SetEg2Decay(int x);
    void SetEg2Sustain(int x);
    void SetEg2Release(int x);
    void SetEspSigLevel(int x);
    void SetEspLowCut(int x);
    void SetEspHighCut(int x);
    void SetEspCvAdjust(int x);
    void SetEspThreshold(int x);
    void SetVolume(int x);
    void SetWheel(int x);
    void SetMomentarySW(int x);
    void SetTempoSync(int x);
    void SetKeySync(int x);
    void CallSetter(int id, int value);

    // Patch points: a source pointer or null for the normalled connection.
    void SetPatchPoint(int point, const float* source, int stride);
    // Null stands for no cable, and PatchValue then returns the fallback that its caller supplies.
    void SetTExtIn(const float* source);
    void SetVcoFreqIn(const float* source);
    void SetExtSigIn(const float* source);
    void SetHpfCutoffIn(const float* source);
    void SetLpfCutoffIn(const float* source);
    void SetVcaInitGainIn(const float* source);
    void SetVcoCvIn(const float* source);
    void SetVco2CvIn(const float* source);
    void SetSampleHoldClkIn(const float* source);
    void SetVcaCtrlIn(const float* source);
    void SetEG1TrigIn(const float* source);
    void SetKbdTrigIn(const float* source);
    void SetSampleHoldIn(const float* source);
    void SetVcaIn(const float* source);
    void SetEspSigIn(const float* source);
    // Mixer inputs are held on the engine, not in the blocks, so a lane reset doesn't touch them.
    void SetMixerIn1(const float* source) { m_mixerIn1 = source; }
    void SetMixerIn2(const float* source) { m_mixerIn2 = source; }
    const float* SourcePointer(int source) const;
    void RoutePatch(int id, int source);
    // With stride 1, lane 3 reads p[3]; with stride 0 all lanes read p[0]. The pointer is tested
    // first, so an unpatched point never uses its stride. The point must lie in 0 to 14 and the
    // lane in 0 to 3.
    float PatchValue(const VOICE_PARAM& block, int point, int lane, float fallback) const noexcept {
        const float* p = block.patch[point];
        return p ? p[lane * block.patchStride[point]] : fallback;
    }
    bool IsMomentary(const float* p) const;

    // Per-sample steps.
    void EG1() noexcept;
    void EG2() noexcept;
    void NoiseSource() noexcept;
    void Noise() noexcept;
    void MG() noexcept;
    void SampleHold() noexcept;
    void MVCA() noexcept;
    void ESP() noexcept;
    // The fixed loop calls this and CalcCoef_1fs once per 64 samples, the float loop on every
    // sample. CalcCoef runs on every sample in both.
    void CalcCoefAlways() noexcept;
    void CalcCoef() noexcept;
    void CalcCoef_1fs() noexcept;
    float CvToSemitones(float cv) const noexcept;
    void UpdatePitch1(const VOICE_PARAM& block) noexcept;
    void UpdatePitch2(const VOICE_PARAM& block) noexcept;
    void VCO1_TRI_NO_RING(tagVq40DspRam*, VOICE_PARAM*, int) noexcept;
    void VCO1_SAW_NO_RING(tagVq40DspRam*, VOICE_PARAM*, int) noexcept;
    void VCO1_PW(tagVq40DspRam*, VOICE_PARAM*, int) noexcept;
    void VCO1_NOISE_NO_RING(tagVq40DspRam*, VOICE_PARAM*, int) noexcept;
    void VCO1_TRI_RING(tagVq40DspRam*, VOICE_PARAM*, int) noexcept;
    void VCO1_SAW_RING(tagVq40DspRam*, VOICE_PARAM*, int) noexcept;
    void VCO1_NOISE_RING(tagVq40DspRam*, VOICE_PARAM*, int) noexcept;
    void VCO2_SAW(tagVq40DspRam*, VOICE_PARAM*, int) noexcept;
    void VCO2_PW50(tagVq40DspRam*, VOICE_PARAM*, int) noexcept;
    void VCO2_PW05(tagVq40DspRam*, VOICE_PARAM*, int) noexcept;
    void VCO2_RING(tagVq40DspRam*, VOICE_PARAM*, int) noexcept;
    float Vco1RingPulse(float phase) const noexcept;
    void VCO_Mixer() noexcept;
    void HPF35() noexcept;
    void LPF35() noexcept;
    void VCA() noexcept;
    void MIXER() noexcept;
    bool BlockRunning(const VOICE_PARAM& block) const noexcept { return (block.flags & 0x11) != 0; }
    // Defined in the .cpp file, where both versions are used; the flag is a compile-time choice,
    // so the per-sample path carries no run-time test for it.
    template <bool kFixed> void RenderFrame() noexcept;

    uint32_t m_version = kVersion;
    bool m_ready = false; // construction finished
    float m_fs = 44100.0f;
    // Owned by the engine, allocated in the constructor and deleted in the destructor.
    tagVq40DspRam* m_ram = nullptr;
    VOICE_PARAM* m_blocks = nullptr;
    // Pointers to the elements of m_blocks, fixed after construction; they own nothing.
    VOICE_PARAM* m_block[kMaxBlocks] = {};
    Kernel m_vco1Kernels[8] = {};
    Kernel m_vco2Kernels[4] = {};
    // Called for every sample with all blocks in use, so it must never be null while rendering;
    // the constructor sets entry 0 first.
    Kernel m_vco1Kernel = nullptr;
    Kernel m_vco2Kernel = nullptr;

    // Voice layout.
    int m_numPoly = 1;
    // Holds the value as requested, like m_numPoly; ComputeLayout applies the limits. The four
    // numbers below are results of that method and shouldn't be set by hand.
    int m_numUnison = 1;
    int m_voicesInUse = 1;
    int m_noteGroups = 1;
    int m_voicesPerGroup = 1;
    int m_numBlocks = 1;

    // Keyboard.
    int m_heldNotes[129] = {};
    int m_keyLed = 0;
    VoiceNode m_nodes[32];
    VoiceNode* m_activeHead = nullptr;
    VoiceNode* m_activeTail = nullptr;
    VoiceNode* m_freeHead = nullptr;
    VoiceNode* m_freeTail = nullptr;
    int m_keyPolyMode = 0;
    int m_keyTriggerMode = 0;
    bool m_drumMode = false;
    int m_keySync = 0;
    int m_quickReleased = 0;
    // Remembered because a new layout zeroes the detune in the lanes and SetVoiceNum has to apply
    // it again.
    int m_unisonDetuneValue = 0;

    // Event ring and event-fed values.
    tagVq40Event m_ring[kRingSize];
    // Equal read and write indices mean an empty ring, and m_pending carries the number of waiting
    // events.
    int m_readIndex = 0;
    int m_writeIndex = 0;
    int m_pending = 0;
    float m_multipleTrigger = 0.33333f;
    float m_voltage[3] = {};
    float m_pitchOffset = 0.0f;
    float m_octaveOffset = 0.0f;
    float m_triggerOut[16] = {};
    float m_analogMixer = 0.0f;
    // Filled by event type kExtModEvent, with index 0 or 1 chosen by its second argument.
    float m_extModValue[2] = {};

    // Parameters.
    int m_params[kNumParams] = {};
    float m_smooth[kNumSmoothed] = {};
    float m_smoothTarget[kNumSmoothed] = {};
    int m_vco1Wave = 0;
    int m_vco2Wave = 0;
    float m_vco1Scale = -12.0f;
    float m_vco2Scale = -12.0f;
    float m_portamento = 0.0f;
    // At this value the wheel output is zero, since LaneStartState writes m_wheel - 0.6666.
    float m_wheel = 0.6666f;
    float m_wheelTarget = 0.0f;
    float m_pitchClassOffset[12] = {};
    float m_globalTune = 1.0f;
    const float* m_mixerIn1 = nullptr;
    const float* m_mixerIn2 = nullptr;
    // Kept outside the blocks so that bit 4 of their flags can be restored after a reset.
    bool m_vcaIniGainPatched = false;

    // Modulators.
    float m_mgPhase = 0.0f;
    float m_mgD = 0.5f;
    // 1 / m_mgD, and the next field is 1 / (1 - m_mgD). The three belong together: 0.5 goes with 2
    // and 2, while 0.25 would need 4 and about 1.333.
    float m_mgInvD = 2.0f;
    float m_mgInvOneMinusD = 2.0f;
    float m_mgPrevD = 0.5f;
    float m_mgFreeInc = 0.0f;
    float m_mgSyncInc = 0.0f;
    int m_mgSync = 0;
    float m_mgA = 0.0f;
    float m_mgB = 0.0f;
    int m_mgLed = 0;
    int m_tempo = 120;
    int m_tempoSync = 0;
    // Must stay within 0 to 16, the seventeen entries of tempoSyncTimes_.
    int m_tempoSyncIndex = 8;
    // Matches the default tempo and rate: a quarter note at 120 beats per minute lasts half a
    // second, or 22050 samples at 44100 Hz.
    float m_syncPeriod = 22050.0f;
    float m_eg1DelayRate = 0, m_eg1AttackRate = 0, m_eg1ReleaseRate = 0;
    float m_eg2HoldRate = 0, m_eg2AttackRate = 0, m_eg2DecayRate = 0, m_eg2ReleaseRate = 0;
    uint32_t m_noiseRegister = 1;

    // Oscillators.
    int m_row1 = 60, m_row2 = 60;
    float m_inc1 = 0.0f, m_inc2 = 0.0f;

    // Amplifier, mixer, output stage.
    float m_vcaGain = 0.0f;
    float m_vcaInc = 0.0f;
    int64_t m_masterLevel = 0;
    int64_t m_masterTarget = 0;
    // Position of the ramp from 0 to 1, not the gain, which is its square. Process uses this one
    // and ProcessReplacing uses m_fadeFixed, and neither updates the other.
    float m_fade = 0.0f;
    int64_t m_fadeFixed = 0;
    // Added or subtracted once per sample, so a complete fade takes 1 / m_fadeStep samples.
    float m_fadeStep = 0.0f;
    int64_t m_fadeStepFixed = 0;
    bool m_mute = false;
    bool m_active = false;
    float m_mixOut = 0.0f;
    // Result of the fixed-point path, where 2^31 corresponds to full scale in the 16-bit output.
    // Its size has to stay below 2^32, or the product with the fade gain in ProcessReplacing would
    // overflow.
    int64_t m_mixOutFixed = 0;
    // Ranges from 0 for left to 2 for right, with both channels at full level at 1.
    float m_panPosition = 1.0f;
    int m_panValue = 0;
    // Runs from 0 to 63 in the fixed loop. Resume and Suspend set it to zero, so the slow
    // coefficients are computed on the first sample after a restart.
    int m_counter64 = 0;
    int m_counter16 = 0;
    int m_calcCoefCounter = 0;
    int m_extModCounter = 0;

    // External signal processor.
    int64_t m_espTarget[kNumEsp] = {};
    int64_t m_espValue[kNumEsp] = {};
    int64_t m_espDcB0 = 0, m_espDcP = 0, m_espAttack = 0, m_espRelease = 0, m_espMono = 0;
    int64_t m_espPrevY = 0, m_espH = 0, m_espQ = 0, m_espEnv = 0;
    int64_t m_espPrevU1 = 0, m_espH1 = 0, m_espPrevU2 = 0, m_espH2 = 0;
    int64_t m_espL[4] = {};
    int64_t m_espPrevL4 = 0, m_espM = 0, m_espF1 = 0, m_espF2 = 0;
    bool m_espGateOn = false;
    bool m_espRunning = false;
    // Slot 0 shows the modulation generator and slot 1 the keyboard, both copied in by
    // UpdateLedStatus.
    int m_led[4] = {};
    float m_ledCount = 0.0f;
    float m_ledSum[4] = {};

    // Stored without effect on the sound.
    int m_keyTranspose = 0;
    float m_pitchBendRange = 2.0f;
    float m_pitchBend = 0.0f;
    float m_analog = 0.0f;
    float m_unisonSpread = 0.0f;
    int m_extModType[2] = {};
    float m_extModRoute[10] = {};
    int m_extAudioIn = 0;
    int m_espAudioIn = 0;
    float m_fxInputGain = 1.0f;
    float m_fxOutputGain = 1.0f;

    // Tables built by the constructor.
    float m_levelTbl[129] = {};
    // Valid indices run from 0 to 128 inclusive, hence 129 entries in the tables of this kind.
    float m_peakTbl[129] = {};
    float m_peakCeilTbl[129] = {};
    float m_mgDTbl[1281] = {};
    float m_mgInvDTbl[1281] = {};
    float m_mgInvOneMinusDTbl[1281] = {};
    float m_espGainTbl[129] = {};
    float m_espThresholdTbl[129] = {};
    float m_espCvAdjustTbl[129] = {};
    // Tables built by SetFs.
    float m_noisePole1 = 0.0f, m_noisePole2 = 0.0f;
    // m_ram keeps the address of this array and of m_fineTbl, so a rate change must refill them in
    // place.
    float m_noteInc[128] = {};
    float m_fineTbl[128] = {};
    float m_lpfPoleTbl[129] = {};
    float m_hpfCoefTbl[129] = {};
    float m_fbCoefTbl[129] = {};
    float m_portaTbl[129] = {};
    float m_mgIncTbl[129] = {};
    float m_eg1DelayTbl[129] = {}, m_eg1AttackTbl[129] = {}, m_eg1ReleaseTbl[129] = {};
    float m_eg2HoldTbl[129] = {}, m_eg2AttackTbl[129] = {}, m_eg2DecayTbl[129] = {},
          m_eg2ReleaseTbl[129] = {};
    float m_sustainTbl[129] = {};
    float m_mvcaTbl[1025] = {};
    float m_shLag = 0.0f;
    float m_espSigPoleTbl[129] = {};
    float m_espLowCutTbl[129] = {};
    float m_espHighCut1Tbl[129] = {};
    float m_espHighCut2Tbl[129] = {};
};
