// The effect plug-in of which the instrument holds two in series. It owns one instance
// of each of the twenty effect algorithms and plays one at a time, switching between
// them by four-character type code with a two-phase mute (fade the old one to dry,
// hold the new one bypassed, then let it in) so that a switch never clicks.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "effects/Q7240FxDsp.h"
#include "effects/Q7240VstBase.h"
#include "util/Nqt.h"

constexpr uint32_t Q7240FourCC(const char (&code)[5]) {
    return uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 |
           uint32_t(uint8_t(code[2])) << 8 | uint32_t(uint8_t(code[3]));
}

// One effect program: 296 bytes, little-endian.
struct SQ7240FxProgramParam {
    char name[32];
    uint32_t type;
    int32_t version;
    float params[64];
};
static_assert(sizeof(SQ7240FxProgramParam) == 296);

// The effect plug-in's global block: controller assignments and receive switches.
struct SQ7240FxGlobalParam {
    uint32_t tag;     // 'glbl'
    uint32_t size;    // 1,016
    int32_t version;
    uint32_t reserved0;
    uint8_t ccAssign[4]; // bits 0-6 controller (127 none), bit 7 bipolar
    uint8_t reserved1[12];
    uint8_t receive[4];
    uint8_t reserved2[12];
    uint8_t marker;
    uint8_t reserved3[975];
};
static_assert(sizeof(SQ7240FxGlobalParam) == 1024);

// The bank chunk: global block, 128 programs and the tail with the edit state.
struct SQ7240FxBankParam {
    SQ7240FxGlobalParam global;
    SQ7240FxProgramParam programs[128];
    int32_t currentProgram;
    int32_t modified;
    uint8_t reserved[8];
    SQ7240FxProgramParam editBuffer;
    SQ7240FxProgramParam remembered;
};
static_assert(sizeof(SQ7240FxBankParam) == 39520);

constexpr int32_t kQ7240FxVersion = 0x01030000;

class CQ7240FxVst : public CQ7240VstBase {
public:
    static constexpr int kNumTypes = 20;
    static constexpr int kNumParams = 64;
    static constexpr int kNumPrograms = 128;
    static const uint32_t sm_aiFxType[kNumTypes];
    static const char* const sm_asFxName[kNumTypes];
    static const SQ7240FxProgramParam sm_mInitProgramParam;
    static const SQ7240FxGlobalParam sm_mInitGlobalParam;
    static constexpr const char* kPresetBankFileName = "RVL-Z.fxb";
    static constexpr const char* kDModNotificationName = "SR4DModValueDidChange";

    CQ7240FxVst(audioMasterCallback callback, int side);
    ~CQ7240FxVst() override;

    bool OnInitialize() override;

    // Identity.
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    int32_t getVendorVersion() override;
    int32_t canDo(char* text) override;
    bool getInputProperties(int32_t index, VstPinProperties* properties) override;
    bool getOutputProperties(int32_t index, VstPinProperties* properties) override;
    float getParameter(int32_t index) override { return GetParameter(-1, index); }
    bool canParameterBeAutomated(int32_t index) override;
    void getParameterName(int32_t index, char* text) override;
    void getParameterLabel(int32_t index, char* text) override;
    void getParameterDisplay(int32_t index, char* text) override;
    bool string2parameter(int32_t index, char* text) override;
    // Code 3 fills the caller's record {float value; int32 size; char text[size]} with the
    // display of parameter `index` at that value and answers 1; other codes answer 0.
    intptr_t vendorSpecific(int32_t code, intptr_t index, void* ptr, float opt) override;

    void ProcessReplacing(float** in, float** out, int frames) override;
    void Process(float** in, float** out, int frames) override;
    void SetParameter(int index, float value, int time) override;
    float GetParameter(int program, int index) override;
    void ResetParameterToDefault(int index) override;
    int GetNumParams() override { return kNumParams; }
    int GetNumPrograms() override { return kNumPrograms; }
    uint32_t GetFxId() const override { return Q7240FourCC("VQFX"); }
    void SetProgram(int program, int flag) override;
    int GetChunk(void** data, bool isPreset) override;
    int SetChunk(void* data, int size, bool isPreset) override;
    void SetSampleRate(float rate) override;
    void SetBlockSize(int frames) override;
    void Suspend() override;
    void Resume() override;
    void MidiProc(uint8_t status, uint8_t data1, uint8_t data2, int deltaFrames) override;
    // MIDI turned into dynamic-modulation sources. MIDI arrives on the audio thread, so the
    // notifications of the changes it causes wait for PostPendingNotifications.
    bool MidiFilter(uint8_t status, uint8_t data1, uint8_t data2) const;
    void MidiProcInternal(uint8_t status, uint8_t data1, uint8_t data2, int deltaFrames);
    void MidiProcNoteOn(uint8_t status, uint8_t note, uint8_t velocity);
    void MidiProcNoteOff(uint8_t status, uint8_t note);
    void MidiProcControlChange(uint8_t status, uint8_t controller, uint8_t value);
    void MidiProcControlChangeDMod(uint8_t controller, uint8_t value);
    void MidiProcChannelPressure(uint8_t status, uint8_t value);
    void MidiProcPitchBend(uint8_t status, uint8_t lsb, uint8_t msb);
    void ResetAllControllersProc();
    void DModProc(int source, float value);
    // Posts the notifications held back on the audio thread; called from the user-interface side.
    void PostPendingNotifications() { FlushDModNotifications(); }
    int GetHeldNotes() const { return m_iHeldNotes; }

    std::string GetParameterName(int index);
    std::string GetParameterLabel(int index);
    std::string GetParameterDisplay(int index);
    void ConvertParamValueToString(int index, float value, char* text, int size);
    void SetGlobalParameterInt(int index, int value, int time);
    int GetGlobalParameterInt(int index) const;
    void Refresh();

    // Programs, chunks and files.
    static int GetChunkSize(bool isProgram) { return isProgram ? 296 : int(sizeof(SQ7240FxBankParam)); }
    static bool CheckProgramParam(void* record);
    static bool CheckGlobalParam(void* block);
    static bool CheckAllParam(void* bank);
    static bool IsFxIdValid(uint32_t id);
    static void CorrectFileName(char* text);
    bool GetProgramNameIndexed(int index, char* text, int size, bool useEditBuffer) const override;
    void SetProgramName(char* name) override { SetProgramName(static_cast<const char*>(name)); }
    void SetProgramName(const char* name);
    bool CopyProgram(int destination) override;
    bool WriteProgram(int index);
    bool WriteProgram() { return WriteProgram(curProgram); }
    // Loaders of VST fxp/fxb containers; each answers false when the file or its chunk is refused.
    bool LoadChunk(const char* path, bool isProgram);
    bool LoadChunk(Nqt::File* file, bool isProgram, bool dontApply);
    bool LoadChunkFromMemory(const void* image, unsigned long length, bool isProgram, bool dontApply);
    void SetFileName(const char* path, bool isProgram);
    void GetFileName(char* text, int size, bool isProgram) const;
    static void GetPresetBankFileName(char* text, int size);
    // Loads "RVL-Z.fxb" from the main bundle's resources when it is there.
    bool LoadFactoryBank();
    bool IsParameterModified() const { return m_bParameterModified; }
    const SQ7240FxProgramParam& GetStoredProgram(int index) const { return m_aPrograms[size_t(index & 127)]; }
    const SQ7240FxProgramParam& GetRememberedProgram() const { return m_mRememberedProgram; }

    void ChangeFxType(uint32_t type, bool initParams, bool flag);
    uint32_t GetFxType() const { return m_mEditBuffer.type; }
    static int GetFxTypeIndex(uint32_t type);
    void EnableEffect() { m_bEnabled = true; }
    void DisableEffect() { m_bEnabled = false; }
    bool IsEnabled() const { return m_bEnabled; }
    void AllNoteOffProc(int, bool) {
        m_aNoteVelocity.fill(0);
        m_iHeldNotes = 0;
    }
    CQ7240FxDsp* GetCurrentDsp() const { return m_pCurrentDsp; }
    CQ7240FxDsp* GetFadingDsp() const { return m_pFadingDsp; }
    int GetSwitchCounter() const { return m_iSwitchCounter; }
    float GetSwitchMute() const { return m_fSwitchMute; }
    int GetSwitchLength() const;
    const SQ7240FxProgramParam& GetEditBuffer() const { return m_mEditBuffer; }
    tagQ7240FxDspRam* GetRam(int index) const { return m_pRam[index & 1]; }
    int GetSide() const { return m_iSide; }

private:
    static void OnDModChanged(void* context, CQ7240FxDsp& dsp, int dmod);
    void PostDModNotification(int dmod);
    void FlushDModNotifications();
    void GetGlobalBlock(SQ7240FxGlobalParam& block) const;
    void SetGlobalBlock(const SQ7240FxGlobalParam& block);
    void CreateFxInstances(int side);
    void DestroyFxInstances();
    void ResetDsp(bool initParams, bool newType);
    void CheckMuteRelease1(int frames);
    void CheckMuteRelease2(int frames);
    void UpdateTimeInfo();
    template <bool Accumulate> void Render(float** in, float** out, int frames);

    int32_t m_iSide = 0;
    SQ7240FxProgramParam m_mEditBuffer{};
    SQ7240FxProgramParam m_mProgramChunk{};
    SQ7240FxProgramParam m_mRememberedProgram{};
    std::array<SQ7240FxProgramParam, kNumPrograms> m_aPrograms{};
    SQ7240FxBankParam m_mBankChunk{};
    CQ7240FxDsp* m_pCurrentDsp = nullptr;
    CQ7240FxDsp* m_pFadingDsp = nullptr;
    std::array<CQ7240FxDsp*, kNumTypes> m_apDsp{};
    tagQ7240FxDspRam* m_pRam[2] = {nullptr, nullptr};
    int32_t m_iRamIndex = 0;
    int32_t m_iSwitchCounter = 0;
    uint32_t m_iPendingType = 0;
    bool m_bPendingInitParams = false;
    bool m_bPendingFlag = false;
    float m_fSwitchMute = 0.0f;
    bool m_bDspReady = false;
    bool m_bSavedInitParams = false;
    float m_fHostTempo = 120.0f;
    bool m_bInProcess = false;
    bool m_bRenderPath = false; // inside a render call, pending switch included
    uint8_t m_iPendingDMod = 0; // notifications held back on the render path, bit dmod + 1
    std::array<uint8_t, 128> m_aCCValues{};
    std::array<uint8_t, 128> m_aNoteVelocity{};
    int32_t m_iHeldNotes = 0;
    int32_t m_iDamper = 0;
    int32_t m_iPitchBend = 8192;
    int32_t m_iPressure = 0;
    bool m_bBackModeLatch = false;
    bool m_bEnabled = true;
    uint8_t m_aCCAssign[4] = {0x01, 0x02, 0x90, 0x91};
    uint8_t m_aReceive[4] = {1, 1, 1, 1};
    uint8_t m_iMarker = 0;
};

// Creates an effect plug-in for the host callback; null when it cannot be made.
AEffect* Q7240CreateEffectInstance(audioMasterCallback callback, int side);
