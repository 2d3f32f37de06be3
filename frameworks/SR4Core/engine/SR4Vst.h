// The Saltrim instrument: a VST-2-style synthesizer holding the tone generator, two
// effect plug-ins in series behind it, the all-data image of programs and global
// settings, and a recursive mutex that serialises its host entry points.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effects/Q7240FxVst.h"
#include "engine/SR4Params.h"
#include "tg/SR4TG.h"
#include "util/Nqt.h"
#include "util/NqtMutex.h"
#include "vst/AudioEffectX.h"

namespace SR4 {

struct FxLevel {
    float levels[8];
};

// Equaliser curve of an effect slot: the effects leave the leading member alone and write
// b0, b1, b2, a1, a2 per band into the caller's array.
struct FxEQInfo {
    uint64_t reserved;
    float* coefficients;
};

class CSR4Vst : public AudioEffectX {
public:
    static constexpr int kFxSwitchFrames16 = 16;

    explicit CSR4Vst(audioMasterCallback audioMaster);
    ~CSR4Vst() override;

    bool Initialize();
    // Sends the edit buffer, the global record and the chord memory to the tone generator.
    void InitializeTG();

    // Host interface.
    void setSampleRate(float rate) override;
    void setBlockSize(int32_t frames) override;
    void resume() override;
    void suspend() override;
    void processReplacing(float** in, float** out, int32_t frames) override;
    void process(float** in, float** out, int32_t frames) override;
    int32_t processEvents(VstEvents* events) override;
    void setParameter(int32_t index, float value) override;
    float getParameter(int32_t index) override;
    void setProgram(int32_t program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override;
    bool copyProgram(int32_t destination) override;
    bool canParameterBeAutomated(int32_t index) override;
    void getParameterName(int32_t index, char* text) override;
    void getParameterDisplay(int32_t index, char* text) override;
    void getParameterLabel(int32_t index, char* text) override;
    // Full-length texts of a host parameter ("Unknown" and "---" for any other index).
    std::string GetParameterName(int universal) const;
    std::string GetParameterDisplay(int universal) const;
    // Full-length texts by kind and index.
    std::string GetParameterName(int kind, int index) const;
    std::string GetProgParameterDisplay(int kind, int index) const;
    bool getOutputProperties(int32_t index, VstPinProperties* properties) override;
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    int32_t getVendorVersion() override;
    int32_t canDo(char* text) override;

    // Render path (also the warm-up's).
    void ProcessReplacing(float** in, float** out, int frames);
    void MidiProc(uint8_t status, uint8_t data1, uint8_t data2, int deltaFrames);

    // Parameters.
    void SetProgParameter(int kind, int index, int value, bool fromController);
    void SetProgFxParameter(int kind, int index, float value);
    void SetGlobalParameter(int kind, int index, int value);
    float GetProgParameter(int kind, int index, bool asInt) const;
    float GetGlobalParameter(int kind, int index, bool asInt) const;
    bool SetProgram(int bank, int program, bool keepEditBuffer);
    void RefreshAllParameters(bool mute);
    void AllSoundOff();
    void AllNoteOff();
    void ResetAllControllers();
    void ClearNoteInfos();
    bool MidiFilter(uint8_t status, uint8_t data1, uint8_t data2) const;
    void MidiProcInternal(uint8_t status, uint8_t data1, uint8_t data2, int deltaFrames);
    void MidiProcNoteOn(uint8_t status, uint8_t note, uint8_t velocity);
    void MidiProcNoteOff(uint8_t status, uint8_t note);
    void MidiPreProcCC(uint8_t status, uint8_t controller, uint8_t value);
    void MidiProcCC(uint8_t status, uint8_t controller, uint8_t value);
    void MidiProcProgramChange(uint8_t, uint8_t program) { SetProgram(m_pAll->status.bank, program & 0x7F, false); }
    void MidiProcDamper(uint8_t status, uint8_t controller, uint8_t value);
    void MidiProcDamperChanged(bool down, int);
    static float MidiProcChannelPressureExtModSrc(uint8_t, uint8_t value);
    static float MidiProcChannelPressure(uint8_t status, uint8_t value) {
        return MidiProcChannelPressureExtModSrc(status, value);
    }
    void MidiProcPitchBend(uint8_t, uint8_t, uint8_t, int) {}
    void MidiProcPitchBendExtModSrc(uint8_t, uint8_t, uint8_t, int) {}
    void MidiProcCCModulation(uint8_t, uint8_t, uint8_t, int) {}
    void MidiProcCCExtModSrc(uint8_t, uint8_t, uint8_t, int) {}
    void MidiProcDataEntryMsb(uint8_t, uint8_t, uint8_t, int) {}
    static bool IsAssignableCC(int controller);
    void SetParameterCC(int parameter, int controller);
    int GetParameterCC(int parameter) const;
    void SetCCParam(int controller, int parameter);
    int GetCCParam(int controller) const;
    void ShowCCAssign(bool flag) { m_bShowCCAssign = flag; }
    int NoteOnCount() const { return m_iNoteOnCount; }
    int NoteOnCountWithDamper() const { return m_iNoteOnCountDamper; }
    int NoteOnCountOf(int note) const { return m_aiNoteOn[size_t(note & 127)]; }
    int NoteSoundingCountOf(int note) const { return m_aiNoteSounding[size_t(note & 127)]; }
    int NoteVelocityOf(int note) const { return m_aiNoteVelocity[size_t(note & 127)]; }
    int CCValue(int controller) const { return m_aiCCValue[size_t(controller & 127)]; }
    void SetCCValue(int controller, int value) { m_aiCCValue[size_t(controller & 127)] = value & 127; }
    // The NRPN and RPN registers (0 NRPN MSB, 1 NRPN LSB, 2 RPN MSB, 3 RPN LSB).
    void SetParameterNumberRegister(int which, int value) { m_aiParamNumber[size_t(which & 3)] = value & 127; }
    int GetParameterNumberRegister(int which) const { return m_aiParamNumber[size_t(which & 3)]; }
    bool SetCpuOptimizeType(int type) {
        if (!m_pTG->SetCpuOptimizeType(type))
            return false;
        m_iCpuOptimizeType = type;
        return true;
    }
    int GetCpuOptimizeType() const { return m_iCpuOptimizeType; }
    // The four browser position records kept for the embedding program; the engine never reads them.
    struct BrowserStatus {
        int32_t program, bank;
        uint8_t mode;
        int32_t last;
    };
    void InitializeBrowserStatus() {
        for (auto& record : m_aBrowserStatus)
            record = {-1, -1, 255, 31};
    }
    const BrowserStatus& GetBrowserStatus(int which) const { return m_aBrowserStatus[size_t(which & 3)]; }
    void InitializeFileName() {
        for (auto& name : m_asFileName)
            std::memset(name, 0, sizeof name);
    }
    int PitchBend() const { return m_iPitchBend; }
    int ChannelPressure() const { return m_iChannelPressure; }
    void SetTGMute(int step1Ms, int step2Ms);

    // Host chunks and images (the setters copy; the caller keeps its buffer).
    int32_t getChunk(void** data, bool isPreset) override;
    int32_t setChunk(void* data, int32_t size, bool isPreset) override;
    int GetChunk(void** data, bool isPreset);
    int GetChunkAllData(void** data);
    int SetChunk(const void* data, int size, bool isPreset);
    int SetChunkAllData(const void* data, int size);
    int GetChunkProgData(void** data, bool stamp);
    int SetChunkProgData(const void* data, int size, bool check);
    int GetChunkBankProg(void** data, int bank, int program);
    int SetChunkBankProg(const void* data, int size, int bank, int program);
    bool LoadChunkFromMemory(const void* data, unsigned long length, bool isPreset, bool checkOnly);
    int GetAllData(void** data);
    int GetBankData(void** data);
    int GetProgData(void** data);
    int GetProgData(void** data, int bank, int program);
    int GetGlobalData(void** data);
    int GetCCMapData(void** data);
    bool SetAllData(const void* data, int size);
    bool SetBankData(const void* data, int size);
    bool SetProgData(const void* data, int size);
    bool SetProgData(const void* data, int size, int bank, int program);
    bool SetGlobalData(const void* data, int size);
    bool SetCCMapData(const void* data, int size);
    static void SetHeaderAllData(void* image);
    static void SetHeaderBankData(void* image);
    static void SetHeaderProgData(void* image);
    static void SetHeaderGlobalData(void* image);
    static void SetHeaderCCMapData(void* image);
    static void SetHeaderFxb(void* image);
    static void SetHeaderFxp(void* image);
    static bool CheckAllParam(const void* image);
    static bool CheckBankParam(const void* image);
    static bool CheckProgParam(const void* image);
    static bool CheckGlobalParam(const void* image);
    static bool CheckCCMapParam(const void* image);
    static bool CheckFxbParam(const void* image);
    static bool CheckFxpParam(const void* image);
    // Files: each answers false on any failure and leaves the data as it was when the
    // failure comes before the apply step.
    bool LoadAllDataFromFile(const char* path, bool checkOnly);
    bool LoadBankDataFromFile(const char* path, bool checkOnly);
    bool LoadProgDataFromFile(const char* path, bool checkOnly);
    bool LoadProgDataFromFile(const char* path, int bank, int program, bool checkOnly);
    bool LoadGlobalDataFromFile(const char* path, bool checkOnly);
    bool LoadCCMapDataFromFile(const char* path, bool checkOnly);
    bool SaveAllDataToFile(const char* path);
    bool SaveBankDataToFile(const char* path);
    bool SaveProgDataToFile(const char* path);
    bool SaveGlobalDataToFile(const char* path);
    bool SaveCCMapDataToFile(const char* path, bool remember);
    bool LoadChunkFromFile(const char* path, bool isPreset);
    bool LoadChunkFromFile(const char* path, int bank, int program);
    bool SaveChunkToFile(const char* path, bool isPreset, bool remember);
    bool SaveChunkToFile(const char* path, int bank, int program);
    bool LoadChunkFromFile(Nqt::File* file, bool isPreset, bool checkOnly);
    bool SaveChunkToFile(Nqt::File* file, bool isPreset);
    void SetChunkFileName(const char* name, bool isPreset);
    void GetChunkFileName(char* text, int size, bool isPreset) const;
    // The remembered names: 0 chunk, 1 all data, 2 bank, 3 program, 4 global, 5 CC map.
    const char* GetRememberedFileName(int which) const { return m_asFileName[size_t(std::clamp(which, 0, 5))]; }
    void SetRememberedFileName(int which, const char* name) {
        if (!name)
            return;
        char* slot = m_asFileName[size_t(std::clamp(which, 0, 5))];
        const size_t n = strnlen(name, 1024);
        std::memcpy(slot, name, n);
        std::memset(slot + n, 0, 1024 - n);
    }
    int CheckFileExtension(const char* path) const;
    static int StringCompareNCS(const char* a, const char* b, int n);
    static void GetPluginNameForAppDataDir(char* text, int size);
    // Offered for the embedding program and does nothing: the buffer is left as it was.
    void GetPluginSupportPath(char*, unsigned long, bool) {}
    void LoadTemplateProgram(int) {}

    // Edit buffer, compare and program operations.
    void SetGeneralParameter(int index, int value, bool skipIfSame);
    int GetGeneralParameter(int index) const;
    float GetSavedProgParameter(int kind, int index, bool asInt) const;
    bool CompareEditBuffer();
    void SetProgParamModified(bool modified);
    bool IsCompareEdited() const { return m_bCompareEdit; }
    bool CopyProgram(int bank, int program);
    bool WriteProgram(int bank, int program);
    bool ResetAllProgParameters();
    bool ResetProgParameter(int kind, int index);
    void PullEditState();
    bool IsShowCCAssign() const { return m_bShowCCAssign; }
    void SetCategory(int category);
    void InitializeEditBuffer(bool refresh, bool keepCompareAndSaved, bool recheck);
    void InitializeProgParams(int bank, int program, bool refresh);
    void InitializeProgParamsFromBrowser(int bank, int program, bool refresh);
    void InitializeBankParams(int bank, bool refresh);
    void InitializeGlobalParams(bool refresh);
    void InitializeAllParams(bool refresh);
    void InitializeUnusedValues();
    void ResetEditBuffer();
    bool ResetGlobalParameter(int kind, int index);

    // Copy, paste and swap for the wrappers.
    bool CopyProgData(const tagSR4ProgParam* record, int bank, int program, bool alsoEdit);
    void CopyEditBufferProgData(const tagSR4ProgParam* record);
    void PasteEditBufferProgData(tagSR4ProgParam* record) const;
    bool CopyBankData(const tagSR4BankParam* record, int bank);
    void CopyCurBankData(const tagSR4BankParam* record);
    void CopyVcoData(const float* vco, int n);
    void SetEgData(const float* eg, int n);
    void SetMgData(const float* mg, int n);
    int GetVcoSetting(float* out, int n) const;
    int GetEgSetting(float* out, int n) const;
    int GetMgSetting(float* out, int n) const;
    void CopyEffectData(const SQ7240FxProgramParam* block, int slot);
    void CopyChordMemoryData(const int8_t* chord);
    void SwapEg();
    void SwapMg();
    bool LockMutex() { return m_pMutex && m_pMutex->Lock(); }
    bool UnlockMutex() { return m_pMutex && m_pMutex->Unlock(); }
    void SetControlChangeFilter(bool on) { m_bCCFilter = on; }
    bool GetControlChangeFilter() const { return m_bCCFilter; }

    // Program information, category search and the chord-memory edit cycle.
    bool GetProgramNameIndexed(int bank, int program, char* text, bool useEdit) const;
    void SetProgramName(const char* name);
    void SetAuthor(const char* text);
    void SetComment(const char* text);
    void GetAuthor(char* text) const;
    void GetComment(char* text) const;
    // A stored program's texts (or the edit buffer's for the current selection with
    // `useEdit`), 24 characters at most and terminated, as `GetAuthor` writes them.
    void GetAuthorIndexed(int bank, int program, char* text, bool useEdit) const;
    void GetCommentIndexed(int bank, int program, char* text, bool useEdit) const;
    int GetCategory(int bank, int program) const;
    std::string GetCategoryName() const { return GetCategoryName(m_pAll->editBuffer.category); }
    std::string GetCategoryName(int category) const;
    void SetCategoryName(int category, const char* text);
    void SetProgramSelectMode(int mode) { m_iProgramSelectMode = mode; }
    int GetProgramSelectMode() const { return m_iProgramSelectMode; }
    bool SearchNextProgByCategory();
    bool SearchPrevProgByCategory();
    void SetChordMemory(const void* chord);
    const int8_t* GetChordMemory();
    void SynchronizeChordMemoryFromTG();
    void EditChordMemory(int note, int velocity);
    void WriteChordMemory();
    void CancelChordMemory();
    void ClearTempChordMemory();
    void LoadChordMemoryTemplate(int index);
    // Record copies for the wrappers: a stored program over the edit buffer or the saved
    // program (nothing is refreshed), and the compare buffer cleared.
    void RetrieveProgramToCurrent(int bank, int program) {
        if (bank >= 0 && bank <= 7 && program >= 0 && program <= 127)
            m_pAll->editBuffer = m_pAll->banks[bank].programs[program];
    }
    void RememberCurrentProgram(int bank, int program) {
        if (bank >= 0 && bank <= 7 && program >= 0 && program <= 127)
            m_pAll->savedProgram = m_pAll->banks[bank].programs[program];
    }
    void ClearTempProgramParams() { std::memset(&m_pAll->compareBuffer, 0, sizeof m_pAll->compareBuffer); }
    bool IsChordMemoryEdited() const { return m_bChordMemoryEdited; }
    // The physical value of a program parameter, " (" text ")", or empty.
    std::string GetProgParameterDisplayDetail(int index) const;
    std::string GetGlobalParameterDisplay(int kind, int index) const;
    // Short value names for the compact user interface; `value` is a list index.
    std::string GetParameterString(int kind, int index, int value) const;
    std::string GetParameterDisplay(int kind, int index) const;
    void GetParameterLabel(int kind, int index, char* text);

    // Parameter plumbing the wrappers expose: the equality check of the setters, the
    // tone-generator sends and the complex-parameter step with its handlers.
    bool IsParameterSameValue(int kind, int index, float value, int integer) const;
    void SetProgParamToTG(int index, float value);
    void SetGlobalParamToTG(int kind, int index, float value);
    void ProcIfComplexParameter(int kind, int index, int value);
    void ProcComplexArpeggiator(int index, int value);
    void ProcComplexChordMemory(int index, int value);
    void ProcComplexTotalVoice(int index, int value);
    void ProcComplexUnisonVoice(int index, int value);
    // The argument is the switch's integer form; the slot follows the stored switch value.
    void ProcComplexProgFx1Switch(int) { ProcFxSwitch(0, m_pAll->editBuffer.fx[0].params[0] == 0.0f); }
    void ProcComplexProgFx2Switch(int) { ProcFxSwitch(1, m_pAll->editBuffer.fx[1].params[0] == 0.0f); }
    void ProcComplexScaleType(int index, int value);
    void ProcComplexExtModPolarity(int index, int value);
    void ProcComplexExtModSrcMidi(int index, int value);
    void ProcComplexGlobalFx1Switch(int value) { ProcGlobalFxSwitch(0, value != 0); }
    void ProcComplexGlobalFx2Switch(int value) { ProcGlobalFxSwitch(1, value != 0); }
    void ProcComplexKeyFocus(int) {}
    void ProcComplexToolTipFadeOut(int) {}
    void ProcComplexCCAssign(int value) { m_bShowCCAssign = value != 0; }
    void ProcComplexCompare(int value);
    void ProcComplexProgramInfo(int value);
    void ProcComplexChordMemoryEdit(int value);

    // The bank chunk codec: deflates an image after its 32-byte header into the instance's
    // compressed buffer, and inflates such a chunk into a whole, zero-filled image.
    bool CompressAllData(const uint8_t* image, int size);
    bool DecompressAllData(const uint8_t* data, int size, tagSR4AllParam* out);
    const uint8_t* CompressedData() const { return m_pCompressed; }
    int CompressedSize() const { return int(m_iCompressedSize); }

    // Effect slots.
    void SynchronizeEffects();
    int GetFxTypeIndex(int slot) const;
    void GetFxLevel(FxLevel* levels) const;
    // When the slot plays the four-band EQ (20 floats) or the drive with its three-band EQ
    // (15 floats), fills `info` and answers 1; otherwise fills nothing and answers 0.
    float Get4BandEQInfo(int slot, FxEQInfo* info) const;
    float Get3BandEQInfo(int slot, FxEQInfo* info) const;
    int GetFxSide(const void* ram) const;
    void SwapEffect();
    void SetFxProgram(int slot, int program);
    // The current dry/wet (index -1) or DMod slot 0..3 value of a slot's effect; 0 otherwise.
    float GetCurrentDModValue(int slot, int index) const;
    void UpdateDisplay(bool flag) { m_bUpdateRequest = !flag; }
    // Polled from the user-interface side: also posts the effects' held-back notifications.
    bool CheckUpdateDisplay() {
        for (auto* effect : m_vpEffect)
            if (effect && !m_bInProcess)
                effect->PostPendingNotifications();
        const bool was = m_bUpdateRequest;
        m_bUpdateRequest = false;
        return was;
    }
    CQ7240FxVst* Effect(int slot) const { return m_vpEffect[size_t(slot & 1)]; }
    bool IsFxActive(int slot) const { return m_abFxActive[size_t(slot & 1)] != 0; }
    bool IsFxGlobalOn(int slot) const { return m_abFxGlobalSwitch[size_t(slot & 1)] != 0; }
    int FxReleaseCountdown(int slot) const { return m_aiFxRelease[size_t(slot & 1)]; }

    // State for the wrappers, the host and tests.
    void SetHostTempo(float bpm) { m_fHostTempo = bpm; }
    float GetHostTempo() const { return m_fCurrentTempo; }
    bool IsInProcess() const { return m_bInProcess; }
    CSR4TG* TG() const { return m_pTG.get(); }
    const tagSR4AllParam& AllParam() const { return *m_pAll; }
    int TGMuteState() const { return m_iTGMuteState; }
    int TGMuteCount() const { return m_iTGMuteCount1; }

    // The effects' host requests: automation, vendor-specific notices and edit gestures
    // (reported as host parameters 109 + index for effect 1 and 173 + index for effect 2).
    void AutomatedParameter(void* object, int index, float value);
    intptr_t VendorSpecific(void* object, int index, intptr_t value);
    bool BeginEditFx(void* object, int index) { return beginEdit(index + (FxSlotOf(object) ? 173 : 109)); }
    bool EndEditFx(void* object, int index) { return endEdit(index + (FxSlotOf(object) ? 173 : 109)); }

    static intptr_t EffectMasterCallback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                         void* ptr, float opt);

private:
    static long long EffectCallbackThunk(AEffect* effect, int opcode, int index, long long value, void* ptr,
                                         float opt) {
        return (long long)EffectMasterCallback(effect, opcode, index, intptr_t(value), ptr, opt);
    }
    bool CreateEffects();
    void DestroyEffects();
    void SendFxBlock(int slot);
    void ProcFxSwitch(int slot, bool on);
    void ProcGlobalFxSwitch(int slot, bool on);
    void CheckFxMuteRelease(int slot, int frames);
    void CheckTGMute(int frames);
    void OnTGMuteStep1Released();
    void UpdateTempo();
    // The current scale type, bounded to the rows of the micro-tune table.
    int CurrentScaleType() const {
        return std::clamp(
            CSR4Params::ConvertFloatToIntValue(kKindGlobal, kScaleType, m_pAll->global.params[kScaleType]), 0,
            15);
    }
    int FxSlotOf(const void* object) const {
        return object == static_cast<AudioEffect*>(m_vpEffect[0]) ? 0 : 1;
    }
    void WarmUpProcess();
    void ReportParameter(int kind, int index, float value, bool fromController);

    bool ApplyLoadedAllData();
    template <typename Check, typename Apply>
    bool LoadImageFromFile(const char* path, unsigned long bytes, int nameSlot, bool checkOnly, Check check,
                           Apply apply);
    bool SaveImageToFile(const char* path, const void* image, unsigned long bytes);

    std::unique_ptr<tagSR4AllParam> m_pAll;
    std::array<char[1024], 6> m_asFileName{};
    uint8_t* m_pCompressed = nullptr;
    unsigned long m_iCompressedCapacity = 0;
    unsigned long m_iCompressedSize = 0;
    bool m_bCompareEdit = false;
    int m_iProgramSelectMode = 0;
    std::array<int, 4> m_aiParamNumber{127, 127, 127, 127};
    int m_iCpuOptimizeType = 0;
    std::array<BrowserStatus, 4> m_aBrowserStatus{};
    std::array<int8_t, 128> m_aiTempChordMemory{};
    bool m_bChordMemoryEdited = false;
    int m_iNoteOnCount = 0;
    int m_iNoteOnCountDamper = 0;
    std::array<int, 128> m_aiNoteOn{};
    std::array<int, 128> m_aiNoteSounding{};
    std::array<int, 128> m_aiNoteVelocity{};
    bool m_bShowCCAssign = false;
    std::unique_ptr<CSR4TG> m_pTG;
    int m_iTGMuteState = 0;
    int m_iTGMuteCount1 = 0;
    int m_iTGMuteCount2 = 0;
    std::array<float, 109> m_afPending{};
    std::array<uint8_t, 109> m_abPending{};
    bool m_bFirstProgramChange = true;
    std::array<CQ7240FxVst*, 2> m_vpEffect{};
    std::array<AEffect*, 2> m_vpEffectAEffect{};
    bool m_bEffectsReady = false;
    std::array<int, 2> m_aiFxRelease{-1, -1};
    std::array<uint8_t, 2> m_abFxActive{};
    std::array<uint8_t, 2> m_abFxGlobalSwitch{};
    CNqtMutex* m_pMutex = nullptr;
    bool m_bCCFilter = false;
    std::array<int, 128> m_aiCCValue{};
    int m_iPitchBend = 8192;
    int m_iChannelPressure = 0;
    float m_fCurrentTempo = 120.0f;
    float m_fHostTempo = 120.0f;
    bool m_bInProcess = false;
    bool m_bHostSetMark = false;
    bool m_bOwnReportMark = false;
    std::vector<float> m_afScratch; // 2 x block size, the accumulating path's
    VstTimeInfo m_mFallbackTime{};
    bool m_bUpdateRequest = false;
};

} // namespace SR4

// Creates and initialises an instrument for a VST host; null when that fails.
extern "C" __attribute__((visibility("default"))) AEffect* CreateSR4Instance(audioMasterCallback audioMaster);
