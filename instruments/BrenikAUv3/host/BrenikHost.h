// The engine host of the wave-sequence instrument: it holds the performance memory (four
// banks of 50 performances kept as LZ4 blocks, patch and wave-sequence banks, the
// multisample list), the edit performance the tone generator plays in place, every
// editable parameter and the global settings; it loads performances and patches, reads and
// writes the "MVAL" chunks, and renders the tone generator through the multi-effect.
//
// Threads: process, processReplacing, processEvents and MidiEvents run on the render
// thread under the core's critical section. Every operation from another thread that
// rewrites what a block reads (the edit performance, its effect parameters, the store) is
// prepared first and applied under that critical section in a short copy; a load that
// starts on the render thread (program change, bank select, NRPN) uses a record and LZ4
// scratch allocated at construction, and its wave requests wait for ServiceDeferredWork.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BrenikLibrarySink.h"
#include "BrenikSharedBank.h"
#include "engine/BrenikRecords.h"
#include "engine/BrenikTG.h"
#include "fx/BrenikFx.h"
#include "fx/BrenikFxParamConverter.h"
#include "vst/AudioEffectX.h"

class BrenikCore;

// The global settings of the edit-buffer chunk, with their values after construction.
struct BrenikGlobalSettings {
    float masterVolume = 1.0f;
    float masterTuning = 440.0f;
    int32_t assignA = 1, assignB = 2, joyXCc = 16, joyYCc = 17;
    int32_t bipolarA = 0, bipolarB = 0, filterControllers = 0, filterProgram = 0, filterAftertouch = 0;
    int32_t transpose = 0, bendRange = 2, tempoSync = 1;
    std::array<int32_t, 144> tuningTable{};
    int32_t globalSwitch = 0;
    float outputGain = 2.0f;
};

// Old wave-sequence bank of the 500,912-byte all-data layout: 256-slot step tables.
struct BRENIK_MV_BLOCK_EX {
    BRENIK_WAVESEQ Header[32];
    BRENIK_WAVESTEP Steps[32][256];
    char Name[32][8];
};
static_assert(sizeof(BRENIK_MV_BLOCK_EX) == 140064);

class BrenikHost : public BrenikTGHost, public BrenikLibrarySink {
public:
    static constexpr int kEditBufferSize = 75336;
    static constexpr int kAllDataSize = 12378480;
    static constexpr int kAllDataBody = 12303160;
    static constexpr int kLoadedStateSize = 82;
    static constexpr int kPerformanceSize = int(sizeof(progbrenik));

    BrenikHost(BrenikCore* core, int voices);
    ~BrenikHost() override;
    BrenikHost(const BrenikHost&) = delete;
    BrenikHost& operator=(const BrenikHost&) = delete;

    virtual void setSampleRate(float rate);
    virtual void setBlockSize(int frames);
    virtual float getSampleRate() { return sampleRate_; }
    virtual int processEvents(VstEvents* events);
    virtual void process(float** inputs, float** outputs, int frames);
    virtual void processReplacing(float** inputs, float** outputs, int frames);

    // --- tone generator callbacks and pass-through operations ---
    double GetSampleRate() const override { return sampleRate_; }
    void SetFxDModValue(int source, float value, int offset) override;
    void SetPitchBendRange(int range) override;
    void SetMasterVolume(float volume) override;
    void SetFxFootSwitch(bool on, int offset) override;
    void SetBankIndex(int bank) override;
    void SetProgramIndex(int program) override;
    void ReciveNRPNMessage(int param, int part, int value) override;

    void MidiEvents(int status, int data1, int data2, int offset, int flag);
    void suspend();
    void resume();
    void SetTempo(double bpm) { tg_.SetTempo(bpm); }
    float GetMasterVolume() const noexcept { return globals_.masterVolume; }
    void setGlobalOutputGain(float gain);
    float GetGlobalOutputGain() const noexcept { return globals_.outputGain; }
    void SetVoiceNum(int voices) { tg_.SetVoiceNum(voices); }
    int GetVoiceNum() const noexcept { return tg_.RequestedVoiceNum(); }
    void SetJoyStickValue(bool xAxis, int value, int offset);
    int GetJoyStickValue(bool xAxis) const noexcept { return int(int8_t(tg_.JoyStickValue(xAxis))); }
    void setXAxisModDestination(int destination);
    void setYAxisModDestination(int destination);
    int getXAxisModDestination() const noexcept { return xDest_; }
    int getYAxisModDestination() const noexcept { return yDest_; }
    void enableGlobalMidiOmniMode(bool omni);
    int getNumberOfCurrentVoices(int part) const { return tg_.numberOfVoices(part); }
    int getCurrentWaveSeqStep(int k, int part, int osc) const { return tg_.currentWaveSeqStep(k, part, osc); }
    void getCurrentWaveSeqSteps(int part, int osc, int* steps, int count) const {
        tg_.currentWaveSeqSteps(part, osc, steps, count);
    }
    void setBankAvailability(int bank, bool available) { BrenikTG::setBankAvailability(bank, available); }
    void DisposeDataChunk() { dataChunk_.reset(); }

    // Marks the calling thread as the render thread for its lifetime, as processReplacing
    // does: a load started there decodes into the record kept for it (allocating nothing)
    // and leaves its wave requests to the editing thread.
    class RenderScope {
    public:
        RenderScope() noexcept;
        ~RenderScope();
        RenderScope(const RenderScope&) = delete;
        RenderScope& operator=(const RenderScope&) = delete;

    private:
        bool outer_;
    };

    // --- performance memory and loading ---
    bool setCurPerformance(int bank, int performance);
    int LoadPerformance(int bank, int performance, int effectsFlag);
    bool LoadPatch(int part, int bank, int patch);
    void LoadFeldaneMSWaveData();
    // Work a render-thread load left for the editing thread (its wave requests).
    void ServiceDeferredWork();
    int setCurPerfPartMute(int mask);
    int setCurPerfPartSolo(int mask);
    int setCurPartOscMute(int mask);
    bool isActivePart(int part) const;
    int CurrentBank() const noexcept { return curBank_; }
    int CurrentPerformance() const noexcept { return curPerf_; }
    int PartMuteMask() const noexcept { return partMute_; }
    int PartSoloMask() const noexcept { return partSolo_; }
    int OscMuteMask() const noexcept { return oscMute_; }
    bool Outputs34() const noexcept { return outputs34_ != 0; }
    void SetOutputs34(bool on) noexcept { outputs34_ = on ? 1 : 0; }

    // --- parameter families ---
    int setPartParameter(int part, int index, int value);
    int getPartParameter(const partbrenik* part, int index) const;
    int getPartParameter(int part, int index) const;
    int setPatchParameter(int part, int index, int value);
    int getPatchParameter(int part, int index) const;
    int getOscParameter(int part, int osc, int index) const;
    int setWaveSeqParameter(int part, int osc, int index, int value);
    int getWaveSeqParameter(int part, int osc, int index) const;
    int getWaveSeqStepParameter(int part, int osc, int position, int index) const;
    int getWaveSeqStepNum(int part, int osc) const;
    BrenikTG::WaveformData getWaveSeqStepWaveform(int part, int osc, int position, float& rate) const;
    // The multi-effect's parameter index of value k (0..13) of an effect type's section, -1
    // where the type has no such value; the named maps answer for the types that use them.
    static int GetFxParamIndex(int type, int k);
    static int GetKeyedReverbParamIndex(int k);
    static int GetStereoDelayParamIndex(int k);
    static int GetDualMonoDelayParamIndex(int k);
    static int GetStereoExciterParamIndex(int k);
    static int GetDistortionParamIndex(int k);
    static int GetStereoPhaserParamIndex(int k);
    static int GetRotarySpeakerParamIndex(int k);
    static int GetModPanParamIndex(int k);
    static int GetEqualizerParamIndex(int k);
    static int GetModDelayParamIndex(int k);
    static int GetDelayReverbParamIndex(int k);
    static int GetDelayChorusParamIndex(int k);
    static int GetDelayDistortionParamIndex(int k);
    static int GetDelayPhaserParamIndex(int k);
    static int GetDelayRotaryParamIndex(int k);
    static int GetPitchShifterParamIndex(int k);
    static int GetModPitchShifterParamIndex(int k);
    static int GetCompressorParamIndex(int k);
    static int GetVocoderDelayParamIndex(int k);

    // --- wave sequences and names ---
    static bool UpdateMvCount(BRENIK_WAVESEQ& header, BRENIK_WAVESTEP* slots);
    static bool UpdateMvMod(BRENIK_WAVESEQ& header, BRENIK_WAVESTEP* slots);
    static void UpdateMvMarkers(BRENIK_WAVESEQ& header, BRENIK_WAVESTEP* slots);
    static int InsertWaveSeqStep(BRENIK_WAVESEQ& header, BRENIK_WAVESTEP* slots, int position, int bank, int wave,
                                 int duration, int crossfade, int level, int semitones, int fine, int startOffset);
    static int getOscWaveNum(const INDIV_BRENIK* osc);
    int getOscRealWaveBank(const tagPATCH_BRENIK* patch, int osc) const;
    void setOscWaveBank(tagPATCH_BRENIK* patch, int osc, int bank);
    int getWaveName(int bank, int wave, char* text) const;
    int getPerfName(int bank, int performance, char* text) const;
    int getPatchName(int bank, int patch, char* text) const;
    // The shortened form of a multisample name (the wave-name rules), at most 10 characters.
    static std::string ShortenWaveName(std::string name);
    // The derived mix-envelope fields of segment k (1..4), and of all four.
    static void UpdateMixSegment(tagPATCH_BRENIK& patch, int segment);
    static void UpdateMixEnvelope(tagPATCH_BRENIK& patch);

    // --- chunks ---
    int GetBrenikEditBufferData(void** out);
    int GetAllData(void** out);
    int SetBrenikEditBufferData(void* data, int size);
    bool SetAllData(void* data, int size);
    void ReloadEditBuffer();
    static void ConvertWaveSeqExToBrenik(const BRENIK_MV_BLOCK_EX* ex, std::vector<tagmvblockbrenik>& out);
    bool AllDataLoaded() const noexcept { return allDataLoaded_; }

    // --- card library, memory data, SysEx (read and written by the library half) ---
    // "Factory.cards" at path (the main bundle's when empty) into banks 0..2; false when
    // missing or refused, the banks as they were.
    bool LoadLibrary(const std::string& path);
    int GetRamData(int bank, void* destination, int size);
    int GetRamDataHeaderSize() const;
    int CheckRamData(const void* header) const;
    bool SetRamData(int bank, const void* data, unsigned long size);
    int GetMvSysExType(const uint8_t* data, size_t length) const;
    bool ImportSysExFile(const uint8_t* data, size_t length, int requestedType, int bank, int number);

    bool StorePerformance(int bank, int index, const progbrenik& performance) override;
    bool StorePatch(int bank, int index, const tagPATCH_BRENIK& patch) override;
    bool StoreWaveSequence(int bank, int index, const tagmvblockbrenik& sequence) override;
    bool StoreEditPerformance(const progbrenik& performance) override;
    void StoreGlobals(const BrenikLibraryGlobals& globals) override;
    void Commit() override;
    void Discard() override;
    void ReportRefused(const std::string& why) override;
    bool ReadPerformance(int bank, int index, progbrenik& out) const override;
    bool ReadPatch(int bank, int index, tagPATCH_BRENIK& out) const override;
    bool ReadWaveSequence(int bank, int index, tagmvblockbrenik& out) const override;
    const tagmvblockbrenik* Multisample(int entry) const override;
    int WaveCount() const override;
    void UpdateWaveSeqTiming(tagmvblockbrenik& block) const override;
    // The checks every store applies; false, with one line on standard error, when refused.
    static bool CheckWaveSequence(const tagmvblockbrenik& sequence, const char* what);
    static bool CheckPatch(const tagPATCH_BRENIK& patch, const char* what);
    static bool CheckPerformance(const progbrenik& performance, const char* what);

    // --- inspection ---
    const progbrenik& EditPerformance() const noexcept { return edit_.perf; }
    const BRENIK_FX_PARAM& EditFxParam() const noexcept { return edit_.fx; }
    const std::array<int32_t, kLoadedStateSize>& LoadedState() const noexcept { return loadedState_; }
    const BrenikGlobalSettings& Globals() const noexcept { return globals_; }
    const tagPATCH_BRENIK& BankPatch(int bank, int patch) const { return patchBanks_[size_t(bank)][size_t(patch)]; }
    const tagmvblockbrenik& BankWaveSeq(int bank, int seq) const { return waveSeqBanks_[size_t(bank)][size_t(seq)]; }
    const std::vector<tagmvblockbrenik>& MultisampleList() const noexcept { return multisampleList_.Get(); }
    unsigned long StoredLength(int bank, int performance) const { return store_[size_t(bank)][size_t(performance)].length; }
    BrenikTG& TG() noexcept { return tg_; }
    BrenikFx& Fx() noexcept { return fx_; }
    int MidiChannel() const noexcept { return midiChannel_; }
    bool Omni() const noexcept { return omni_; }

private:
    struct StoredBlock {
        std::unique_ptr<unsigned char[]> block;
        unsigned long length = 0;
    };
    struct EditBuffer {
        progbrenik perf;
        BRENIK_FX_PARAM fx;
    };
    // What the library readers stored since the last commit, applied together at Commit:
    // a bank of patches or wave sequences is copied at its first store (empty: untouched),
    // a performance block is set when stored.
    struct PendingLibrary {
        std::array<BrenikSharedBank<tagPATCH_BRENIK>::Pending, NUM_BRENIK_BANKS> patches;
        std::array<BrenikSharedBank<tagmvblockbrenik>::Pending, NUM_BRENIK_BANKS> waveSeqs;
        std::array<std::array<StoredBlock, NUM_BRENIK_PERFORMANCES>, NUM_BRENIK_BANKS> blocks;
        std::array<std::array<std::array<char, 17>, NUM_BRENIK_PERFORMANCES>, NUM_BRENIK_BANKS> names{};
        std::vector<BrenikLibraryGlobals> globals;
    };
    // Holds the core's critical section (when there is a core) around a short change of
    // what the render thread reads; recursive, so loads started on the render thread pass.
    class EditGuard {
    public:
        explicit EditGuard(BrenikCore* core);
        ~EditGuard();
        EditGuard(const EditGuard&) = delete;
        EditGuard& operator=(const EditGuard&) = delete;

    private:
        BrenikCore* core_;
    };

    void notify_(int id, int a = 0, int b = 0, int c = 0, int d = 0);
    int setMuteMasks_(int partMute, int partSolo, int oscMute, bool notify);
    void resetForSelection_();
    void buildWaveSeqBanks_();
    void buildPatchBanks_();
    void buildPerformanceBanks_();
    void InsertWaveSeqDataInPatchData(std::vector<tagPATCH_BRENIK>& patches) const;
    const tagmvblockbrenik* waveSeqBlock_(int bankCode, int wave) const;
    bool decodeStored_(int bank, int performance, progbrenik& out) const;
    static bool compress_(const progbrenik& performance, StoredBlock& out);
    void setPerformanceName_(int bank, int index, const progbrenik& performance);
    bool applyEditPerformance_(const progbrenik& performance, bool effects, int bank = -1, int index = -1);
    void applyFxParams_();
    void recordLoadedState_();
    void applyGlobalSettings_(const uint8_t* body);
    void writeEditBody_(uint8_t* body, bool withChannel) const;
    void readEditBody_(const uint8_t* body, bool withChannel);
    void applyTGControllers_();
    void applyLibraryGlobals_(const BrenikLibraryGlobals& globals);
    PendingLibrary& pending_();
    bool setAllDataCurrent_(const uint8_t* data);
    bool setAllDataOld_(const uint8_t* data, int size);
    partbrenik* part_(int part) noexcept { return part >= 0 && part < 8 ? &edit_.perf.Part[part] : nullptr; }
    const partbrenik* part_(int part) const noexcept { return part >= 0 && part < 8 ? &edit_.perf.Part[part] : nullptr; }
    const tagmvblockbrenik* partOscSeq_(int part, int osc) const;

    float sampleRate_ = 44100.0f;
    int voices_ = 16;
    BrenikCore* core_ = nullptr;
    BrenikTG tg_;
    BrenikFx fx_;
    std::unique_ptr<uint8_t[]> dataChunk_;
    std::unique_ptr<std::array<uint8_t, kEditBufferSize>> editChunk_; // made by the first edit-buffer save
    std::array<std::array<StoredBlock, NUM_BRENIK_PERFORMANCES>, NUM_BRENIK_BANKS> store_;
    std::array<std::array<std::array<char, 17>, NUM_BRENIK_PERFORMANCES>, NUM_BRENIK_BANKS> perfNames_{};
    // The banks and the multisample list, shared with every host of the process that holds
    // the same records.
    std::array<BrenikSharedBank<tagPATCH_BRENIK>, NUM_BRENIK_BANKS> patchBanks_;
    std::array<BrenikSharedBank<tagmvblockbrenik>, NUM_BRENIK_BANKS> waveSeqBanks_;
    BrenikSharedBank<tagmvblockbrenik> multisampleList_;
    int curBank_ = 0, curPerf_ = 0;
    int partMute_ = 0, partSolo_ = 0, oscMute_ = 0, afterOscMute_ = 0;
    int xDest_ = 1, yDest_ = 2;
    BrenikGlobalSettings globals_;
    int8_t reservedGroup_[2] = {};
    uint8_t reservedByte_ = 0;
    uint8_t externalClock_ = 0, outputs34_ = 0;
    int midiChannel_ = 0;
    bool omni_ = true;
    std::unique_ptr<EditBuffer> edit_storage_;
    EditBuffer& edit_;
    std::array<int32_t, kLoadedStateSize> loadedState_{};
    std::array<std::vector<float>, 8> bus_;
    // The record render-thread loads decode into, allocated once (each load clears it first).
    std::unique_ptr<progbrenik> renderScratch_;
    bool allDataLoaded_ = false;
    bool inRender_ = false;
    std::atomic<bool> wavesPending_{false};
    std::unique_ptr<PendingLibrary> library_;
};
