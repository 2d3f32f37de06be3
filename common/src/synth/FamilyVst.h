#pragma once

// The family's instrument class as the runtime sees it: a VST-style synthesizer object that
// owns the tone generator, two insert-effect slots and the whole instrument memory (four
// banks of 128 programs, edit buffer, globals) as one all-data block that is also its bank
// chunk. It maps the runtime's flat parameters onto program, effect and misc parameters,
// keeps edit buffer, stored programs and tone generator consistent, fades around program
// changes, filters and books MIDI, follows the host tempo, and renders tone generator ->
// limiter -> integer effect slots -> float, in pieces of at most 2,048 frames.
//
// `F` describes a generation of the family (PalvioFamily, HespaFamily): its chunk, effect
// slot and work sample types, parameter tables, flat layout, default tone generator and
// identity, and the few places where the generations differ, as static hooks. The effect
// slots are reached through F's static functions once per block, never per sample.
// The definitions are in FamilyVstImpl.h, instantiated once per family.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plugin/MidiMessage.h"
#include "synth/FamilyToneGenerator.h"
#include "synth/SynthParameterFormat.h"
#include "vst/AudioEffectX.h"

namespace velmar::sorvik::plugin::synth {

// The description of a flat parameter handed to the runtime (32 bytes).
struct PARAM_INFO {
    char name[16] = {};
    float min = 0.0f;
    float max = 0.0f;
    float def = 0.0f;
    float step = 0.0f;
};

template <class F> class FamilyVst : public AudioEffectX, public F::Tables {
    using Tables = typename F::Tables;

public:
    using EffectType = typename F::Effect;
    using FamilyIdentity = typename F::Identity;
    using ChunkType = typename F::Chunk;
    using Tables::kFirstPCMRow;
    using Tables::kGlobalCategoryNameParamCount;
    using Tables::kGlobalParamCount;
    using Tables::kGlobalTuneParamCount;
    using Tables::kProgMiscParamCount;
    using Tables::kProgParamCount;
    using Tables::reservedDesc_;
    using Tables::sm_amGlobalCategoryNameParamDesc;
    using Tables::sm_amGlobalParamDesc;
    using Tables::sm_amGlobalTuneParamDesc;
    using Tables::sm_amProgMiscParamDesc;
    using Tables::sm_amProgParamDesc;

    static constexpr int kNumPrograms = 128;
    static constexpr int kNumParams = F::kNumParams;
    static constexpr int kBanks = 4;
    static constexpr int kFlatFx1 = 109;
    static constexpr int kFlatFx2 = F::kFlatFx2;
    static constexpr int kFlatMisc = F::kFlatMisc;
    static constexpr int kFxValues = F::kFxValues;
    static constexpr int kMaxFrames = 2048;
    static constexpr int kPendingMidi = 1024;

    // Parameter classes of SetProgParameter / SetGlobalParameter.
    enum ParamClass : int {
        kClassProgram = 0,
        kClassFx1 = 1,
        kClassFx2 = 2,
        kClassMisc = 3,
        kClassGlobal = 4,
        kClassMicroTune = 5,
        kClassHost = 6,
        kClassEditor = 7,
        kClassCategoryName = 8,
        kClassGeneral = 9
    };

    enum class MuteState { Idle, FadingOut, FadingIn };

    // Default control-change map: per controller the program parameter, -1 none.
    static const std::array<int8_t, 128> sm_aiCCToParameterTable;
    // Micro tunes in cents of the 16 scale types, C to B.
    static const int8_t m_aiTuningScaleInitMicroTunes[16][12];

    explicit FamilyVst(audioMasterCallback callback);
    FamilyVst(audioMasterCallback callback, FamilyIdentity identity);
    ~FamilyVst() override;

    // SDK operations.
    void suspend() override;
    void resume() override;
    void setSampleRate(float rate) override;
    void setBlockSize(int32_t frames) override;
    void processReplacing(float** inputs, float** outputs, int32_t frames) override;
    void setParameter(int32_t index, float value) override;
    float getParameter(int32_t index) override;
    void setProgram(int32_t program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    void getParameterLabel(int32_t index, char* label) override;
    void getParameterDisplay(int32_t index, char* text) override;
    int32_t getChunk(void** data, bool isPreset = false) override;
    int32_t setChunk(void* data, int32_t byteSize, bool isPreset = false) override;
    bool canParameterBeAutomated(int32_t index) override;
    bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override;
    int32_t processEvents(VstEvents* events) override;
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    int32_t getVendorVersion() override;
    bool copyProgram(int32_t destination) override;

    // Set-up.
    void Initialize();
    void CreateEffects();
    void InitializeAllParams(bool refresh);
    void InitializeBankParams(int bank, bool refresh);
    void InitializeGlobalParams(bool refresh);
    void InitializeEditBuffer(bool refresh, bool keepReference, bool compare);
    void InitializeTG();

    // Parameters.
    void SetProgParameter(int cls, int index, int intValue, bool fromController);
    void SetProgFxParameter(int slot, int index, float value);
    // Main thread: a flat effect-type value makes ready the memory its slot's type needs.
    void PrepareParameter(int32_t index, float value);
    void SetGlobalParameter(int cls, int index, int intValue);
    // The integer form of a global, micro tune (selected scale type), host, editor or
    // "General" setting; 0 for anything else.
    int GetGlobalParameter(int cls, int index) const;
    void ProcIfComplexParameter(int cls, int index, int intValue);
    void ProcComplexScaleType();
    int ConvertFloatToIntValue(int cls, int index, float value) const;
    float ConvertIntToFloatValue(int cls, int index, int value) const;
    void SynchronizeEffects();
    void SynchronizeChordMemoryFromTG();
    std::string GetParameterDisplay(int index);
    std::string GetProgParameterDisplay(int cls, int index);
    const PARAM_INFO* GetParameterDescription(int index);

    // Programs.
    bool SetProgram(int bank, int program, bool keepEditBuffer);
    bool WriteProgram(int bank, int program);
    void SetProgramName(const char* name);
    bool GetProgramNameIndexed(int bank, int program, char* text, bool useEditBuffer);
    bool CompareEditBuffer();
    void ProcComplexCompare(int on);
    void RefreshAllParameters(bool fade);

    // Rendering and time.
    void ProcessReplacing(float** inputs, float** outputs, int frames) noexcept;
    void Resume();
    void SetHostTempo(float bpm);
    void UpdateTimeInfo(bool force);
    float GetMg1LedStatus() const noexcept { return tg_->GetMg1LedStatus(); }
    float GetMg2LedStatus() const noexcept { return tg_->GetMg2LedStatus(); }
    // The instrument's description of program row `index`.
    PARAM_DESC ProgRowDesc(int index) const noexcept { return progRow_(index); }

    // Chunks.
    int32_t GetChunkAllData(void** data);
    bool SetChunkAllData(const void* data, size_t size);
    void SetAllData(const uint8_t* data, size_t size);
    bool CompressAllData(const uint8_t* block, size_t size);
    void MigrateOldData();

    // MIDI.
    void processMidiEvents(std::vector<velmar::pelk::MidiMessage>* messages);
    void MidiProcInternal(int status, int data1, int data2, int offset);
    void MidiPreProcCC(int controller, int value);
    void MidiProcCC(int controller, int value);
    void ResetAllControllers();

    // State read by the runtime, the editor and tests.
    int GetCurrentBank() const noexcept;
    int GetCurrentProgram() const noexcept;
    bool IsEdited() const noexcept;
    uint8_t GetGeneral(int index) const noexcept;
    const uint8_t* AllData() const noexcept { return allData_.get(); }
    // The tone generator as its own class (throws std::bad_cast for another class).
    template <class T> T& ToneGeneratorAs() {
        return dynamic_cast<FamilyToneGeneratorAdapter<T>&>(*tg_).Get();
    }
    FamilyToneGenerator& ToneGenerator() noexcept { return *tg_; }
    const FamilyIdentity& Identity() const noexcept { return identity_; }
    uint32_t InstrumentCode() const noexcept { return identity_.code; }
    EffectType& Effect(int slot) noexcept { return *effects_[size_t(slot == 2 ? 1 : 0)]; }
    bool EffectSwitch(int slot) const noexcept { return fxSwitch_[slot == 2 ? 1 : 0]; }
    MuteState GetMuteState() const noexcept { return muteState_; }
    float HostTempo() const noexcept { return hostTempo_; }
    int NotesDown() const noexcept { return notesDown_; }
    int NotesSounding() const noexcept { return notesSounding_; }
    int KeyVelocity(int key) const noexcept { return keyVelocity_[key & 127]; }
    int ControlValue(int controller) const noexcept { return ccValue_[controller & 127]; }
    int ChannelPressure() const noexcept { return channelPressure_; }
    int PitchBend() const noexcept { return pitchBend_; }
    bool ChordMemoryChanged() const noexcept { return chordMemoryChanged_; }
    bool ControllerAssign() const noexcept { return controllerAssign_; }
    ChunkType& Chunk() noexcept { return chunk_; }

private:
    // The block layout and the effect slots' sample type (named so as not to hide the
    // names derived instruments use for them).
    using Layout = typename F::Chunk;
    using WorkSample = typename F::Sample;

    static int fxIndex_(int flat) noexcept { return flat < kFlatFx2 ? flat - kFlatFx1 : flat - kFlatFx2; }
    uint8_t* block_(size_t offset) noexcept { return allData_.get() + offset; }
    const uint8_t* block_(size_t offset) const noexcept { return allData_.get() + offset; }
    uint8_t* editBuffer_() noexcept { return block_(Layout::kEditBuffer); }
    uint8_t* program_(int bank, int program) noexcept { return block_(Layout::ProgramOffset(bank, program)); }
    static float progValue_(const uint8_t* program, int index) noexcept;
    static void setProgValue_(uint8_t* program, int index, float value) noexcept;
    static float fxValue_(const uint8_t* program, int slot, int index) noexcept;
    static void setFxValue_(uint8_t* program, int slot, int index, float value) noexcept;
    float globalValue_(int index) const noexcept;
    int8_t& microTune_(int type, int key) noexcept;
    int8_t microTune_(int type, int key) const noexcept;
    int scaleType_() const noexcept;
    PARAM_DESC progRow_(int index) const noexcept;
    const PARAM_DESC* row_(int cls, int index) const noexcept;
    void setCurrent_(int bank, int program) noexcept;
    void buildInitProgram_(uint8_t* program) const;
    void synchronizeForSave_();
    void updateEditedState_();
    void reportToHost_(int flat, float value, bool frame);
    void sendProgParameter_(int index, float value) noexcept;
    void sendChordMemory_() noexcept;
    void setControllerParameter_(int controller, float value);
    void applyEffectsFromEditBuffer_();
    void clearMidiBookkeeping_() noexcept;
    void stopAllSound_() noexcept;
    void checkTGMute_(int frames) noexcept;
    void render_(float** outputs, int frames) noexcept;
    void sanitizeLoadedBlock_() noexcept;
    void midiEvent_(uint8_t status, uint8_t data1, uint8_t data2, int offset);
    bool midiPasses_(uint8_t status) const noexcept;

    FamilyIdentity identity_;
    std::unique_ptr<uint8_t[]> allData_;
    std::unique_ptr<FamilyToneGenerator> tg_;
    std::vector<std::unique_ptr<EffectType>> effects_;
    bool fxProcess_[2] = {};
    bool fxSwitch_[2] = {};
    // The Init program's slot values (all 0 unless F::kInitProgramTakesSlotDefaults).
    float initFxValues_[kFxValues] = {};
    Layout chunk_;
    std::unique_ptr<WorkSample[]> work_; // 2 x kMaxFrames

    int notesDown_ = 0;
    int notesSounding_ = 0;
    int keyCount_[128] = {};
    int keySounding_[128] = {};
    int keyVelocity_[128] = {};
    int ccValue_[128] = {};
    int channelPressure_ = 0;
    int pitchBend_ = 8192;

    float hostTempo_ = 120.0f;

    MuteState muteState_ = MuteState::Idle;
    int fadeOutLeft_ = 0;
    int fadeInLength_ = 0;
    float pendingValue_[Layout::kProgParamCount] = {};
    uint8_t pendingFlag_[Layout::kProgParamCount] = {};

    bool firstLoad_ = true;
    bool insideSetParameter_ = false;
    bool echoExpected_ = false;
    bool chordMemoryChanged_ = false;
    char tgChordMemory_[Layout::kChordMemorySize] = {};
    bool compareExited_ = false;
    bool controllerAssign_ = false;
    PARAM_INFO info_;

    // MIDI due after the first kMaxFrames of a long block, handed to the tone generator
    // when its piece of the block is rendered.
    struct PendingMidi {
        uint8_t status = 0;
        uint8_t data1 = 0;
        uint8_t data2 = 0;
        int offset = 0;
    };
    std::array<PendingMidi, kPendingMidi> pendingMidi_{};
    int pendingMidiCount_ = 0;
};

} // namespace velmar::sorvik::plugin::synth
