#pragma once

// The workstation host object: owns the engine buffers, the tone generator, the effect
// sections, the edit data and state records of the three modes and the banks, and
// answers the plug-in object.

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/CQHSHost.h"
#include "app/Q9AllData.h"
#include "app/Q9BrowserStatus.h"
#include "app/Q9HostState.h"
#include "app/Q9Records.h"
#include "app/Q9SharedBank.h"
#include "tg/CQ9TG.h"

namespace velmar::q9app {

class Q9Preset;
class CQ9fx;
class CNqtFile;
struct tagQ9EditState;
struct tagQ9FxpData;
struct Q9_PROG;
struct Q9_COMBI;
struct Q9_GLOBAL;
struct Z7_GLOBAL;
struct Q9_DRUMKIT;
struct Z7_DRUMKIT;
struct Q9SyxLayout;

class CQ9Host : public CQHSHost {
public:
    static constexpr int kParts = 9;
    static constexpr int kBanks = 42;
    static constexpr int kEngineBufferCount = 80;
    static constexpr int32_t m_aiProgNum[kBanks] = {
        100, 100, 100, 50, 50, 50,  50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 100, 100, 100,
        100, 50,  50,  50, 50, 100, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 50, 50, 100, 50,  50};

    explicit CQ9Host(CQHSHostOwner* owner);
    ~CQ9Host() override;

    // False when a set-up allocation failed; the plug-in object then fails to initialise.
    bool IsValid() const noexcept { return m_bValid && m_TG.IsReady(); }
    void Initialize();

    void VstProcess(float** in, float** out, int n) override;
    void VstProcessReplacing(float** in, float** out, int n) override;
    void MidiInProc(unsigned char status, unsigned char data1, unsigned char data2, int offset) override;
    void Resume() override;
    void Suspend() override;
    // Reallocates the engine buffers, except when the size in force is asked again.
    void SetBlockSize(int n) override;
    void GetVendorName(char* text, int size) override;
    void GetPluginName(char* text, int size) override;
    int GetVersion() override { return 0x01070000; }

    virtual void BeginProcess() {}
    virtual void SetTempo(float tempo);
    virtual int GetMasterOutputNum() const { return m_iMasterOutputNum; }
    virtual void SetPanic();

    void SetMasterVolume(float volume);
    float GetMasterVolume() const noexcept { return m_fMasterVolume; }
    float GetTempo() const noexcept { return m_fTempo; }

    int GetCurrentCombiBank() const noexcept { return m_CurCombi.bank; }
    int GetCurrentCombiNumber() const noexcept { return m_CurCombi.number; }
    int GetCurrentBank(int part) const;
    int GetCurrentProgram(int part) const;
    int GetNumProgsInBank(int bank) const;
    bool LoadPresetData();

    // Mixer state of the render path.
    void SetAudiblePartsMask(uint16_t mask) noexcept { m_wAudibleParts = mask; }
    uint16_t GetAudiblePartsMask() const noexcept { return m_wAudibleParts; }
    void SetPartHold(int part, bool hold) noexcept;
    void SetGlobalHold(bool hold) noexcept { m_iGlobalHold = hold ? 1 : 0; }
    void SetOutputGain(float gain) noexcept { m_fOutputGain = gain; }
    float GetPartFadeGain(int part) const noexcept;
    float GetMasterReturnGain() const noexcept { return m_fMasterReturnGain; }
    // The tone generator's output channels of a part (0 main L, 1 main R, 2 alt L, 3 alt R).
    float* GetToneGeneratorBuffer(int part, int channel) const noexcept;
    // The edit data and the tone generator's view of the sounding performance.
    COMBI_EX& GetTgData() noexcept { return m_TgData; }
    tagQ9GlobalParam& GetGlobalParam() noexcept { return *m_pGlobal; }
    COMBI& GetCombiEdit() noexcept { return m_CombiEdit; }
    MULTI& GetMultiEdit() noexcept { return m_MultiEdit; }
    PROG_MODE& GetProgModeEdit() noexcept { return m_ProgModeEdit; }

    // One step of the click-free fade: in (31 samples to 1 from 0.001) or out (at most 52 to 0).
    static float FadeStep(float gain, bool in) noexcept {
        if (in) {
            gain = (gain < 0.001f ? 0.001f : gain) * 1.2505655f;
        } else {
            gain *= 0.7996382f;
        }
        return gain < 1e-5f ? 0.0f : (gain > 1.0f ? 1.0f : gain);
    }
    // True when the fade's next step leaves gain where it is, bit for bit (1 fading in, 0 out).
    static bool FadeHolds(float gain, bool in) noexcept {
        return std::bit_cast<uint32_t>(FadeStep(gain, in)) == std::bit_cast<uint32_t>(gain);
    }

    // Loading sounds into parts, writing, clearing and the start-up state. Banks are
    // clamped to 0..41 and numbers to the slot's count of that kind. A load copies the
    // stored sound into the tone generator's buffer and the edit data of the current
    // mode under the tone-generator lock, then tells the listeners; loads from the
    // render thread (program requests) read loaded images and banks only.
    static constexpr int kUserBanks = 4;      // slots 22..25
    static constexpr int kLibraryBanks = 4;   // slots 37, 38, 40, 41
    static constexpr int kBankItems = 50;     // combinations and programs per user or library slot
    static constexpr int kBankKits = 20;      // kits per user slot 22, 23 and per library slot
    static constexpr int kBestPrograms = 100; // slot 39
    virtual void LoadProgram(int part, int bank, int number, bool fromProgramChange);
    virtual void LoadCombination(int bank, int number);
    virtual void LoadDrumKit(int part, int bank, int kit);
    virtual void LoadMultiSound(int part, int oscillator, int bank, int number);
    virtual void LoadDrumSound(int part, int bank, int number);
    virtual void PostCombiNameToGui(int index, const char* name);
    virtual void PostProgNameToGui(int part, const char* name);
    virtual void PostLoadCombination(int bank, int number);
    virtual void PostLoadProgram(int part, int bank, int number);
    virtual void PostLoadMultiSoundOsc1(int part, const char* name);
    virtual void PostLoadMultiSoundOsc2(int part, const char* name);
    virtual void PostLoadDrumSound(int part, int index, const char* name);
    void SetCombiProgram(int number, int ignored);
    // Foreign program numbers of the cards of slots 26..36; false (nothing changed) for
    // other banks and numbers of 200 or more.
    static bool ConvertTsdProgNum(int& bank, int& number) noexcept;
    void BusConvertToTG(int part);
    void BusConvertToTGOnPreview(int part);
    void ConvertPanToOutBus(int part, int pan, int previewOnly);
    void ConvertPresetDrumPanToOutBus(int part, int entry, int pan, int previewOnly);
    // Bit 4 of byte 13 of the tone generator's part := off; unless bufferOnly the whole
    // byte is copied into the part's edit entry.
    virtual void SetTimbreOnOff(int part, int off, int bufferOnly);
    virtual int GetTimbreOnOff(int part);
    int GetNumCombisInBank(int bank) const;
    int GetNumDrumKitsInBank(int bank) const;
    static int GetNumMultiSamplesInBank(int bank) noexcept;
    static int GetNumDrumSamplesInBank(int bank) noexcept;
    std::string GetDrumKitNameInBank(int bank, int kit) const;
    static std::string GetMultiSampleNameInBank(int bank, int number);
    static std::string GetDrumSampleNameInBank(int bank, int number);

    virtual void WriteCombination(int bank, int number);
    virtual void WriteProgram(int part, int bank, int number);
    virtual void WriteDrumKit(int part, int bank, int kit);
    virtual void SetPreLoadData();
    virtual void ClearAll();
    virtual void PostClearAll();
    virtual void ClearPart(int part, bool notify);
    virtual void PostClearPart(int part);
    virtual void InitializeAll();
    virtual void InitializePart(int part);
    virtual void ApplyPerformanceToProgEdit(int part);
    virtual void InitializeProg(int part);
    virtual void ClearProg(int part);
    void SetOrgParameter(int part);
    bool IsClearable(int part);
    // Reads the best bank from a file of 100 full programs; false, bank unchanged, unless
    // the factory images are loaded and the whole file was read.
    bool LoadBest(const std::string& path);
    bool IsBestLoaded() const noexcept { return m_bBestLoaded; }

    // The host-held banks: user slots 22..25, library slots 37, 38, 40, 41 and slot 39;
    // null for other slots and numbers outside the bank. The user and library banks share
    // their initial records with every host of the process until they are first written:
    // the Get forms are for writing (main thread only; the record's bank takes a copy of
    // its own first, null when that fails), the Read forms for reading on any thread.
    COMBI* GetBankCombination(int bank, int number) noexcept;
    PROG* GetBankProgram(int bank, int number) noexcept;
    DRUMKIT* GetBankDrumKit(int bank, int kit) noexcept;
    const COMBI* ReadBankCombination(int bank, int number) const noexcept;
    const PROG* ReadBankProgram(int bank, int number) const noexcept;
    const DRUMKIT* ReadBankDrumKit(int bank, int kit) const noexcept;

    // Effect sections and effect parameters
    static constexpr int kFxSections = 10;
    // Section 0 is the master section, 1 + p the insert section of part p.
    CQ9fx* GetFxSection(int index) const noexcept {
        return index >= 0 && index < kFxSections ? m_apFx[index] : nullptr;
    }
    // Routing rows of a part's insert block (0..10) and of the master block (0..14);
    // sub 0 reads a balance's base value or a pan's position, else the stored balance or
    // the pan's on flag. Values are clamped; every set reaches the block, the tone
    // generator's copy and the effect section, and is announced.
    void SetIFxRoutingParameter(int part, int row, int sub, int value, void* data);
    void SetIFxRoutingComplexParameter(INSERT_FX* block, int part, int row, int sub, int value, int internal);
    int GetIFxRoutingParameter(int part, int row, int sub = 0, void* data = nullptr);
    void SetMFxRoutingParameter(int row, int sub, int value, void* data);
    void SetMFxRoutingComplexParameter(MASTER_FX* block, int row, int sub, int value, int internal);
    int GetMFxRoutingParameter(int row, int sub = 0, void* data = nullptr);
    // Effect parameter 0..7 of slot 0 or 1, stored by its kind.
    void SetIFxParameter(int part, int slot, int parameter, int index, int value, void* data);
    void SetMFxParameter(int slot, int parameter, int index, int value, void* data);
    int GetIFxParameter(int part, int slot, int parameter, int index, void* data);
    int GetMFxParameter(int slot, int parameter, int index, void* data);
    // The kind-driven store and read on one slot's parameter bytes (a 16-bit value also
    // takes the byte after its position); the store returns what the section receives.
    int SetFxParameter(int type, uint8_t* params, int position, int index, int value);
    int GetFxParameter(int type, const uint8_t* params, int position, int index) const;
    void PostSetIFxRoutingParameter(int part, int row);
    void PostSetMFxRoutingParameter(int row);
    void PostSetIFxParameter(int part, int slot, int parameter);
    void PostSetMFxParameter(int slot, int parameter);
    // Pushes the tone generator's copy of a block into its section.
    void SetIFxAllParameterToRVL(int part);
    void SetMFxAllParameterToRVL();
    // The master block in the current mode (null: none).
    MASTER_FX* GetMFxPtr();
    static const tagQ9ParamDesc sm_amIFxRoutingParamDesc[11];
    static const tagQ9ParamDesc sm_amMFxRoutingParamDesc[15];
    static const uint8_t sm_aiInitDryEffectBalance[35][2];

    Q9Preset* GetPreset() const noexcept { return m_pPreset; }
    CQ9TG& GetToneGenerator() noexcept { return m_TG; }
    static int32_t sm_iInstanceCount;
    static Q9Preset* gPreset;

private:
    void FreeEngineBuffers_();
    void Render_(float** out, int n, bool add);
    bool PartFadesIn_(int part) const noexcept;

    // Effect sections and effect parameters
    void CreateFxSections_();
    void FxCall_(int section, int slot, int id, int value);
    void SetIFxType_(INSERT_FX* block, int part, int slot, int value);
    void SetMFxType_(MASTER_FX* block, int slot, int value);
    void SetPanOrSwitchRow_(INSERT_FX* block, int section, int row, int sub, int value);
    void CopyIFxToTg_(int part, const INSERT_FX& block);
    void CopyMFxToTg_(const MASTER_FX& block);
    void PushFxBlock_(CQ9fx* section, const INSERT_FX& block, int routing);
    // The base balances of the part's insert block, kept in its base record.
    void SetIFxBaseBalance_(int part, int slot, int side, int value);
    int GetIFxBaseBalance_(int part, int slot, int side);
    CQ9fx* m_apFx[kFxSections] = {};

    bool m_bValid = true;
    CQ9TG m_TG;
    Q9Preset* m_pPreset = nullptr;
    CQHSHostOwner* m_pOwnerCopy = nullptr;
    float* m_apfBuffers[kEngineBufferCount] = {};
    int m_iBufferSize = 0;
    int32_t m_iMasterOutputNum = 0;
    uint16_t m_wAudibleParts = 0x1FF;
    uint16_t m_wRenderAudibleParts = 0x1FF;
    float m_afPartFadeGain[kParts] = {};
    int32_t m_aiPartHold[kParts] = {};
    int32_t m_iGlobalHold = 0;
    float m_fMasterReturnGain = 0.0f;
    COMBI_EX m_TgData{};
    tagQ9GlobalParam* m_pGlobal = nullptr;
    COMBI m_CombiEdit{};
    MULTI m_MultiEdit{};
    PROG_MODE m_ProgModeEdit{};
    float m_fOutputGain = 1.0f;
    float m_fCurrentOutputGain = 1.0f;
    float m_fMasterVolume = 1.0f;
    float m_fTempo = 0.0f;
    // Loading sounds into parts, writing, clearing and the start-up state.
    bool AllocateBanks_();
    bool AllocateBanksDone_() const noexcept;
    void FillBanks_(bool libraries);
    void ResetControllerNotices_();
    void SilencePart_(int part);
    void SetPreLoadProgram();
    void ClearPartRecords_(int part);
    void ClearPartData_(int part);
    void InitializePartData_(int part);
    void SendIFxTypes_(int part);
    void SendAllFxTypes_();
    void ExpandCardProgram_(int part, int bank);
    const PROG* FullProgram_(int bank, int number) const noexcept;
    void CopyCombiToTgBuffer_();
    void LoadCardCombinationPart_(int part, int type);
    // Clears the part's offset record (25 bytes) in the current mode.
    void ClearMainOffset_(int part);
    Q9SharedBank<COMBI> m_UserCombi, m_LibraryCombi;
    Q9SharedBank<PROG> m_UserProg, m_LibraryProg;
    Q9SharedBank<DRUMKIT> m_UserDrumKit, m_LibraryDrumKit;
    std::unique_ptr<PROG[]> m_pBestProg;
    bool m_bBestLoaded = false;
    // The kit entry a drum-sound load writes into, per part.

    // MIDI input, event queue, note information, modes, pages and the parameter families
    // (program, part, global and plug-in parameters).
public:
    // MIDI input and note information.
    void MidiInFromGUI(unsigned char status, unsigned char data1, unsigned char data2, int offset) override;
    void MidiEvents(unsigned char status, unsigned char data1, unsigned char data2, int offset);
    void DecodeEvents();
    void MidiProcControlChange(unsigned char channel, unsigned char controller, unsigned char value);
    int GetCurTrackNum() { return (this->*m_pfnGetCurTrackNum)(); }
    int GetCurTrackNumInCombiMode() { return m_CurCombi.perf.curTrack; }
    int GetCurTrackNumInMultiMode() { return m_CurMulti.curTrack; }
    int GetCurTrackNumInProgMode() { return 0; }
    TIMBRE* GetTimbrePtr() noexcept { return m_TgData.timbre; }
    virtual bool IsLearnShown(int) { return m_iLearnShown != 0; }
    void MidiMessageReceived(int part);
    void PostNoteOn(int note, int velocity);
    void PostNoteOff(int note, int velocity);
    void PostAllSoundOff();
    void PostAllNoteOff();
    void PostControlChange(int controller, int value);
    void PostControlModulationWheel(int controller, int value);
    void PostPitchBend(int data1, int data2);
    void KeyZoneOnReceived(int part, int note);
    void KeyZoneOffReceived(int part, int note);
    void VelocityZoneOnReceived(int part, int velocity);
    void VelocityZoneOffReceived(int part, int velocity);
    // Notices 59..66: a note (velocity for the velocity windows) received while the window
    // or centre key waits for one.
    void NoteOnReceivedInKeyWindowTop(int part, int note);
    void NoteOnReceivedInKeyWindowBottom(int part, int note);
    void NoteOnReceivedInVelWindowTop(int part, int velocity);
    void NoteOnReceivedInVelWindowBottom(int part, int velocity);
    void NoteOnReceivedInVdf1CenterKey(int part, int note);
    void NoteOnReceivedInVdf2CenterKey(int part, int note);
    void NoteOnReceivedInVda1CenterKey(int part, int note);
    void NoteOnReceivedInVda2CenterKey(int part, int note);
    // The note information of one message without the queue (nothing in the engine calls
    // it): the received-message notices, then what the decoder does for it.
    void UpdateNoteInfo(unsigned char status, unsigned char data1, unsigned char data2, int offset);
    void UpdateNoteInfo_NoteOn(int channel, int note, int velocity);
    void UpdateNoteInfo_NoteOff(int channel, int note, int velocity);
    void UpdateNoteInfo_ControlChange(int channel, int controller, int value);
    void UpdateNoteInfo_ProgramChange(int channel, int program, int);
    // The eight note-window flags: 0 key window top, 1 bottom, 2 velocity window top,
    // 3 bottom, 4/5 VDF 1/2 key-track centre, 6/7 VDA 1/2 key-track centre.
    void ReceiveNoteOnInKeyWindowTop(bool on) { m_abNoteWindow[0] = on; }
    void ReceiveNoteOnInKeyWindowBottom(bool on) { m_abNoteWindow[1] = on; }
    void ReceiveNoteOnInVelWindowTop(bool on) { m_abNoteWindow[2] = on; }
    void ReceiveNoteOnInVelWindowBottom(bool on) { m_abNoteWindow[3] = on; }
    void ReceiveNoteOnInVdf1KbdTrackCenter(bool on) { m_abNoteWindow[4] = on; }
    void ReceiveNoteOnInVdf2KbdTrackCenter(bool on) { m_abNoteWindow[5] = on; }
    void ReceiveNoteOnInVda1KbdTrackCenter(bool on) { m_abNoteWindow[6] = on; }
    void ReceiveNoteOnInVda2KbdTrackCenter(bool on) { m_abNoteWindow[7] = on; }
    bool IsKeyWindowTopReceivedNoteOn() const { return m_abNoteWindow[0]; }
    bool IsKeyWindowBottomReceivedNoteOn() const { return m_abNoteWindow[1]; }
    bool IsVelWindowTopReceivedNoteOn() const { return m_abNoteWindow[2]; }
    bool IsVelWindowBottomReceivedNoteOn() const { return m_abNoteWindow[3]; }
    bool IsVdf1KbdTrackCenterReceivedNoteOn() const { return m_abNoteWindow[4]; }
    bool IsVdf2KbdTrackCenterReceivedNoteOn() const { return m_abNoteWindow[5]; }
    bool IsVda1KbdTrackCenterReceivedNoteOn() const { return m_abNoteWindow[6]; }
    bool IsVda2KbdTrackCenterReceivedNoteOn() const { return m_abNoteWindow[7]; }
    const Q9NoteInfo& GetNoteInfo(int channel) const noexcept { return m_aNoteInfo[channel & 15]; }
    const Q9HostEventQueue& GetEventQueue() const noexcept { return m_EventQueue; }
    int GetPendingBank(int channel) const noexcept { return m_aiPendingBank[channel & 15]; }
    bool IsPendingBankSet(int channel) const noexcept { return m_abPendingBank[channel & 15] != 0; }
    // Rotary-speaker speed of effect section s (0 master, 1 + part) and slot; the rotary
    // effect reads it.
    bool IsRotarySpeakerFast(int section, int slot) const noexcept;

    // Browser previews, as far as MIDI and the parameter families consult them.
    struct PreviewState {
        int32_t combi = 0, prog = 0, drumKit = 0, multiSound = 0, drumSound = 0;
        uint8_t solo = 0, soloDrumKit = 1, soloMultiSound = 1, soloDrumSound = 1;
    };
    PreviewState& GetPreviewState() noexcept { return m_Preview; }
    int GetPreviewSolo() const noexcept { return m_Preview.solo; }
    int GetPreviewSoloDrumKit() const noexcept { return m_Preview.soloDrumKit; }
    int GetPreviewSoloMultiSound() const noexcept { return m_Preview.soloMultiSound; }
    int GetPreviewSoloDrumSound() const noexcept { return m_Preview.soloDrumSound; }

    // Modes and pages.
    // Modes 0..3 (combination, multi, program, global) are valid.
    bool IsModeValid(PMode mode) override { return uint32_t(mode) < 4; }
    bool IsPageValid(PPage) override { return true; }
    void OnPostSetMode(PMode newMode, PMode oldMode) override;
    void OnPostSetPage(PPage page, PPage oldPage) override;
    virtual void OnPostSetSampleRate(float rate);
    PPage GetPage() override { return (this->*m_pfnGetPage)(); }
    PPage GetPageInCombiMode() const noexcept;
    PPage GetPageInMultiMode() const noexcept;
    PPage GetPageInProgMode() const noexcept;
    PMode GetOldMode() const noexcept { return m_iOldMode; }
    // Read by the render thread: the mode as the last mode change installed it.
    PMode GetDspMode() const noexcept { return m_iCurMode == 3 ? m_iOldMode : m_iCurMode; }
    int GetNumPrograms() const noexcept { return 100; }
    int GetNumParameters(int category) const noexcept { return category == 0 ? 121 : 0; }
    int GetProgramIndex() const noexcept { return m_iProgramIndex; }
    int IsModeChanging() const noexcept { return m_iModeChange; }
    int GetPartChangeFlag(int part) const noexcept {
        return part >= 0 && part < kParts ? m_aiPartChange[part] : 0;
    }
    tagQ9CurCombiParam& GetCurCombiParam() noexcept { return m_CurCombi; }
    tagQ9CurMultiParam& GetCurMultiParam() noexcept { return m_CurMulti; }
    tagQ9CurProgModeParam& GetCurProgModeParam() noexcept { return m_CurProgMode; }
    void ResetUISelectorInCombiMode(int part);
    void ResetUISelectorInMultiMode(int part);
    void ResetUISelectorInProgMode();
    void SetCurEasyEditVdfCutoffResonanceNum(int part, int value) { SetEasyEdit_(part, 0, value); }
    void SetCurEasyEditVdfEgNum(int part, int value) { SetEasyEdit_(part, 1, value); }
    void SetCurEasyEditVdaEgNum(int part, int value) { SetEasyEdit_(part, 2, value); }
    int GetCurEasyEditVdfCutoffResonanceNum(int part) { return GetEasyEdit_(part, 0); }
    int GetCurEasyEditVdfEgNum(int part) { return GetEasyEdit_(part, 1); }
    int GetCurEasyEditVdaEgNum(int part) { return GetEasyEdit_(part, 2); }
    void SetCurPitch1EgPointSelect(int part, int point) { SetEgPointSelect_(part, 0, 4, point); }
    void SetCurPitch2EgPointSelect(int part, int point) { SetEgPointSelect_(part, 0, 6, point); }
    void SetCurVdf1EgPointSelect(int part, int point) { SetEgPointSelect_(part, 1, 4, point); }
    void SetCurVdf2EgPointSelect(int part, int point) { SetEgPointSelect_(part, 1, 6, point); }
    void SetCurVda1EgPointSelect(int part, int point) { SetEgPointSelect_(part, 2, 4, point); }
    void SetCurVda2EgPointSelect(int part, int point) { SetEgPointSelect_(part, 2, 6, point); }
    int GetCurPitch1EgPointSelect(int part) { return GetEgPointSelect_(part, 0, 4); }
    int GetCurPitch2EgPointSelect(int part) { return GetEgPointSelect_(part, 0, 6); }
    int GetCurVdf1EgPointSelect(int part) { return GetEgPointSelect_(part, 1, 4); }
    int GetCurVdf2EgPointSelect(int part) { return GetEgPointSelect_(part, 1, 6); }
    int GetCurVda1EgPointSelect(int part) { return GetEgPointSelect_(part, 2, 4); }
    int GetCurVda2EgPointSelect(int part) { return GetEgPointSelect_(part, 2, 6); }
    void SetCurMFxNum(int value);
    int GetCurMFxNum();
    void SetCurIFxNum(int part, int value);
    int GetCurIFxNum(int part) { return (this->*m_pfnGetCurIFxNum)(part); }
    int GetCurIFxNumInCombiMode(int part);
    int GetCurIFxNumInMultiMode(int part);
    int GetCurIFxNumInProgMode(int part);
    // The insert block of a part in the current mode (null: none, and for parts outside 0..8).
    INSERT_FX* GetIFxPtr(int part) {
        return part >= 0 && part < kParts ? (this->*m_pfnGetIFxPtr)(part) : nullptr;
    }
    INSERT_FX* GetIFxPtrInCombiMode(int part);
    INSERT_FX* GetIFxPtrInMultiMode(int part);
    INSERT_FX* GetIFxPtrInProgMode(int part);
    void SetCurDrumEditKbdChaseOnOff(int part, int value);
    int GetCurDrumEditKbdChaseOnOff(int part);
    void SetCurCombiNameString(const char* text);
    std::string GetCurCombiName() const;

    // Program parameters (ids 0..168) and the tempo-synced MG rate.
    static constexpr int kProgParams = 169;
    void SetProgramParameter(int part, int id, int index, int value, void* data, bool text = false);
    int GetProgramParameter(int part, int id, int index, void* data);
    PROG* GetTGProgDataPointer(int part);
    TIMBRE* GetTGTimbreDataPointer(int part);
    tagQ9ProgParam* GetProgDataPtrInCombiMode(int part);
    tagQ9ProgParam* GetProgDataPtrInMultiMode(int part);
    tagQ9ProgParam* GetProgDataPtrInProgMode(int part);
    void SetProgDataToTgBufferInCombiMode(int part);
    void SetProgDataToTgBufferInMultiMode(int part);
    void SetProgDataToTgBufferInProgMode(int part);
    void NotifyProgramParameterChanged(int part, int id);
    void ResetProgParamMargin(int part);
    virtual void SetCurDrumSampleIndex(int part, int index);
    virtual int GetCurDrumSampleIndex(int part);
    virtual void PostSetCurDrumSampleIndex(int part, int index);
    int GetLastProgParamId() const noexcept { return m_iLastProgParamId; }
    int GetProgParamMargin(int k) const noexcept { return m_aiProgMargin[k & 3]; }
    // Base values of the offset-applied program parameters of the current mode's part.
    ProgOrgParam* GetProgOrgParamPtr(int part);
    void UpdatePitchMgDuration(int part, float tempo, int fromTgBuffer) {
        UpdateMgDuration_(0, part, tempo, fromTgBuffer);
    }
    void UpdateCutoffMgDuration(int part, float tempo, int fromTgBuffer) {
        UpdateMgDuration_(1, part, tempo, fromTgBuffer);
    }
    void UpdateVdaMgDuration(int part, float tempo, int fromTgBuffer) {
        UpdateMgDuration_(2, part, tempo, fromTgBuffer);
    }
    static constexpr int32_t sm_aiMidiClocksPerNote[10] = {96, 48, 32, 24, 16, 12, 8, 6, 4, 3};
    static const tagQ9ProgParam sm_mInitProgParam;
    // The phase coefficient of one tempo-synced MG cycle of 16 - multiple base notes.
    static float MgPhaseCoefficient(float tempo, float rate, int baseNote, int multiple) noexcept;

    // Part (track) parameters (ids 0..27).
    static constexpr int kTrackParams = 28;
    void SetTrackParameter(int part, int id, int index, int value, void* data);
    int GetTrackParameter(int part, int id, int index = 0, void* data = nullptr);
    int NormalizeTrackParameter(int part, int id, int index, int value);
    void SetCombiPartParameter(int part, int id, int index, int value, void* data);
    void SetMultiPartParameter(int part, int id, int index, int value, void* data);
    void SetProgPartParameter(int part, int id, int index, int value, void* data);
    int GetCombiPartParameter(int part, int id, int index, void* data);
    int GetMultiPartParameter(int part, int id, int index, void* data);
    int GetProgPartParameter(int part, int id, int index, void* data);
    void NotifyTrackParameterChanged(int part, int id);
    void ResetMainParamMargin(int part);
    int GetMainParamMargin(int part) const noexcept {
        return part >= 0 && part < 8 ? m_aiMainMargin[part] : 0;
    }
    // The 25-byte offset record of a part of the current mode (bytes 0..7: ids 18..25).
    int8_t* GetMainOffsetPtr(int part);

    // Global parameters (ids 0..22).
    void SetGlobalParameter(int id, int index, int value, void* data);
    int GetGlobalParameter(int id, int index, void* data);
    void PostGlobalParameterChange(int a, int b, int c, void* data);
    float GetOutputGain() const noexcept { return m_fOutputGain; }

    // Plug-in parameters (index 0 master volume, 1 + 15 t + k the track parameters) and the
    // program list of the plug-in object.
    void SetParameter(int index, float value, int offset) override;
    void SetParameterAutomated(int index, float value, int offset) override;
    float GetParameter(int index) override;
    std::string GetParameterName(int index) override { return GetParameterNameStatic(index); }
    static std::string GetParameterNameStatic(int index);
    static int GetNumParametersStatic() noexcept { return 121; }
    std::string GetParameterDisplay(int index) override;
    void SetProgram(int number, int) override;
    int GetProgram() override { return m_iProgramIndex; }
    static int ConvertProgNumToBankAndNum(int flat, int* bank) noexcept;

    // The all-data image (filled in place, valid until the next call) and the compressed
    // state blob of the hosting extension.
    int GetAllData(void** out, bool legacyExport);
    // False, nothing changed, when the user banks it changes cannot have memory of their own.
    bool SetAllData(const tagQ9AllData* image, int size, bool restoreGlobal);
    bool GetQ9AllData(std::vector<uint8_t>& blob);
    bool SetQ9AllData(const std::vector<uint8_t>& blob);
    void PostLoadQ9All();

private:
    using SetPartFn = void (CQ9Host::*)(int, int, int, int, void*);
    using GetPartFn = int (CQ9Host::*)(int, int, int, void*);
    using BlockFn = tagQ9ProgParam* (CQ9Host::*)(int);
    using CopyFn = void (CQ9Host::*)(int);
    using OrgFn = void (CQ9Host::*)(int, int);
    using TrackFn = int (CQ9Host::*)();
    using IFxPtrFn = INSERT_FX* (CQ9Host::*)(int);
    using IFxNumFn = int (CQ9Host::*)(int);
    using PageFn = PPage (CQ9Host::*)() const noexcept;
    // The selections of part n in the mode's state record (program mode: its single fields).
    struct SelectionView {
        uint8_t *drumIndex, *kbdChase, *ifxNum, *selector, *easyEdit[3], *mute, *solo, *mask;
        uint8_t* page;
    };
    bool Selection_(PMode mode, int part, SelectionView& view);
    void SetEgPointSelect_(int part, int byte, int shift, int point);
    void SetEasyEdit_(int part, int byte, int value);
    int GetEasyEdit_(int part, int byte);
    void ResetUISelector_(PMode mode, int part);
    int GetEgPointSelect_(int part, int byte, int shift);
    void InstallModeRoutines_(PMode mode);
    void LoadTgBufferForMode_(PMode mode);
    template <PMode M> void SetupProgOrgParamFunctionTable();
    template <PMode M, int Field> void SetProgOrgParam_(int value, int part);
    void InitializeHostState_();
    void ResetEditingState_();
    // Under the effect lock, the insert sections of parts 0..parts-1 and then the master
    // section start afresh, their change flags cleared.
    void ResetEffectSections_(int parts);
    void UpdateMgDuration_(int mg, int part, float tempo, int fromTgBuffer);
    void QueueEvent_(int channel, int type, int a, int b);
    void DrainGuiMidi_();
    bool PartOnChannel_(int part, int channel) const noexcept;
    bool CcReceived_() const noexcept { return (m_pGlobal->switches & 4) != 0; }
    bool PcReceived_() const noexcept { return (m_pGlobal->switches & 2) != 0; }
    // The loads a decoded program change asks for: a combination (bank[0], number[0]) or
    // programs of up to eight parts.
    struct ProgramLoads {
        bool combination = false;
        int programs = 0;
        int part[8] = {}, bank[8] = {}, number[8] = {};
    };
    void DeferMessageReceived_(int channel);
    void QueueMessage_(int status, int a, int b, bool& learn, bool& soundControl);
    void DecodeEvent_(const Q9HostEvent& e, ProgramLoads& loads);
    void DecodeNoteOff_(int channel, int note);
    void DecodeNoteOn_(int channel, int note, int velocity);
    void DecodeRotarySpeaker_(int channel, int value);
    void DecodeProgramChange_(int channel, int program, ProgramLoads& loads);
    void SwitchRotarySpeakers_();
    // Notices found while the tone-generator lock is held, delivered once it is released.
    enum {
        kNoticeMidiReceived,
        kNoticeNoteOn,
        kNoticeNoteOff,
        kNoticeAllSoundOff,
        kNoticeAllNoteOff,
        kNoticeWheel,
        kNoticeBend,
        kNoticeKeyOn,
        kNoticeKeyOff,
        kNoticeVelocityOn,
        kNoticeVelocityOff,
        kNoticeDrumSampleIndex,
        kNoticeWindow, // + window 0..7
    };
    struct DeferredNotice {
        int16_t kind, a, b;
    };
    static constexpr int kDeferredNotices = 128;
    void Defer_(int kind, int a = 0, int b = 0) noexcept;
    void DeliverDeferred_();
    void PostNoteWindow_(int window, int part, int value);
    DeferredNotice m_aDeferred[kDeferredNotices] = {};
    int m_iDeferred = 0;
    uint32_t m_uRotarySwitch = 0; // bit 2 section + slot: a rotary speaker to switch
    void SetProgParam_(int part, int id, int index, int value);
    int GetProgParam_(tagQ9ProgParam* block, PROG* prog, int part, int id, int index);
    void SetProgParamBits_(tagQ9ProgParam* block, PROG* prog, int part, int id, int index, int value);
    template <PMode M> void SetPartParameter_(int part, int id, int index, int value, void* data);
    template <PMode M> int GetPartParameter_(int part, int id, int index, void* data);
    template <PMode M> void SetPartParam_(int part, int id, int value);
    template <PMode M> void SetPartMuteSolo_(int part, int id, int value);
    void CopyPartToTg_(PMode mode, int part);
    void ResendMainOffset_(int part, int id);
    void SetTrackParamAsPlugin_(int index, float value);
    int8_t* MainOffsetPtr_(PMode mode, int part);
    TIMBRE* PartTimbre_(PMode mode, int part);
    ProgOrgParam* ProgOrg_(PMode mode, int part);

    SetPartFn m_pfnSetPartParameter = nullptr;
    GetPartFn m_pfnGetPartParameter = nullptr;
    BlockFn m_pfnGetProgDataPtr = nullptr;
    CopyFn m_pfnSetProgDataToTgBuffer = nullptr;
    OrgFn m_apfnSetProgOrgParam[24] = {};
    TrackFn m_pfnGetCurTrackNum = nullptr;
    IFxPtrFn m_pfnGetIFxPtr = nullptr;
    IFxNumFn m_pfnGetCurIFxNum = nullptr;
    PageFn m_pfnGetPage = nullptr;

    Q9HostEventQueue m_EventQueue{};
    Q9GuiMidiQueue m_GuiMidi;
    Q9NoteInfo m_aNoteInfo[16] = {};
    int32_t m_aiRegisteredFlag[16] = {};
    uint8_t m_aucNrpnMsb[16] = {}, m_aucNrpnLsb[16] = {}, m_aucRpnMsb[16] = {}, m_aucRpnLsb[16] = {};
    int32_t m_aiPendingBank[16] = {};
    uint8_t m_abPendingBank[16] = {};
    int32_t m_iLearnShown = 0, m_iLearnMode = 0, m_iLearnTarget = 0;
    bool m_abNoteWindow[8] = {};
    bool m_abRotaryFast[kParts + 1][2] = {};
    PreviewState m_Preview;

    PMode m_iOldMode = 0;
    PMode m_iCurMode = 0;
    int32_t m_iModeChange = 0;
    int32_t m_aiPartChange[kParts] = {};
    int32_t m_iProgramIndex = 0;
    tagQ9CurCombiParam m_CurCombi{};
    tagQ9CurMultiParam m_CurMulti{};
    tagQ9CurProgModeParam m_CurProgMode{};

    int32_t m_iLastProgParamId = 0;
    int32_t m_aiProgMargin[4] = {};
    tagQ9ProgParam m_aCombiProgParam[8] = {}, m_aMultiProgParam[8] = {}, m_ProgModeProgParam{};
    ProgOrgParam m_aCombiOrg[8] = {}, m_aMultiOrg[8] = {}, m_ProgModeOrg{};
    int8_t m_aacCombiOffset[8][25] = {}, m_aacMultiOffset[8][25] = {}, m_acProgModeOffset[25] = {};
    int32_t m_iLastMainParamId = 0;
    int32_t m_aiMainMargin[8] = {};
    std::unique_ptr<tagQ9AllData> m_pAllData;
    std::mutex m_RestoreMutex; // held while SetQ9AllData runs
    Q9AllDataCodec m_Codec;

    // Names, category words, bank queries and the control-change assignment.
public:
    static constexpr int kAssignableControls = 96;
    // Learn (argument 0 unused): active 1 assigns the next controller received on a
    // part's channel to track parameter `id` while learn is shown.
    virtual void SetLearn(int, int active, int id, int shown);
    int GetLearnMode() const noexcept { return m_iLearnMode; }
    int GetLearnTarget() const noexcept { return m_iLearnTarget; }
    virtual int GetCombiBank();
    virtual int GetProgBank(int part);
    virtual int GetMultiSoundOsc1Bank(int part);
    virtual int GetMultiSoundOsc2Bank(int part);
    virtual int GetDrumSoundBank(int part);
    virtual int GetDrumKitBank(int part);
    virtual int GetCombiNum();
    virtual int GetProgNum(int part);
    virtual int GetMultiSoundOsc1Num(int part);
    virtual int GetMultiSoundOsc2Num(int part);
    virtual int GetDrumSoundNum(int part);
    virtual int GetDrumKitNum(int part);
    // Track parameter `id` (0..27) on controller 0..95; another controller frees it.
    virtual void SetTrackParamCC(int id, int control);
    virtual int GetTrackParamCC(int id);
    virtual void PostSetTrackParamCC(int assigned, int id, int control);
    virtual void SetDrumKitName(int part, const std::string& name, int);
    virtual void PostSetDrumKitName(int part, const char* name);
    // Names of stored items (12 characters, empty where the slot holds none).
    std::string GetCombiNameInBank(int bank, int number) const;
    std::string GetProgNameInBank(int bank, int number) const;
    virtual std::string GetDrumKitName(int part);
    virtual std::string GetWaveName(int part, int oscillator);
    virtual std::string GetDrumSampleName(int part);
    void SetTrackProgramName(int part, const std::string& name);
    void PostSetTrackProgramName(int part, char* name);
    std::string GetTrackProgramName(int part);
    // Category and character words (bank -1: the edit data); setters take user and
    // library slots only and keep the low 16 bits.
    void SetCombiInst(int bank, int number, unsigned value);
    void SetCombiCharacter(int bank, int number, unsigned value);
    void SetProgInst(int bank, int number, unsigned value);
    void SetProgCharacter(int bank, int number, unsigned value);
    void SetDrumKitInst(int bank, int kit, unsigned value);
    int GetCombiInst(int bank, int number);
    int GetCombiCharacter(int bank, int number);
    int GetProgInst(int bank, int number);
    int GetProgCharacter(int bank, int number);
    int GetDrumKitInst(int bank, int kit);
    int GetMultiSoundInst(int bank, int number);
    int GetDrumSoundInst(int bank, int number);
    void SetProgramParameterString(int part, int id, int index, const char* text, void* data);
    std::string GetProgramName() override;
    bool GetProgramNameIndexed(int category, int index, std::string& name);

private:
    const uint8_t* StoredCombination_(int bank, int number) const noexcept;
    const uint8_t* StoredProgram_(int bank, int number) const noexcept;
    const uint8_t* StoredDrumKit_(int bank, int kit) const noexcept;
    bool FactoryImagesLoaded_() const noexcept;
    void SetCombiWord_(int bank, int number, unsigned value, size_t offset);
    void SetProgWord_(int bank, int number, unsigned value, size_t offset);

    // Browser previews and the browser layer.
public:
    virtual void LoadPreviewProgram(int part, int bank, int number);
    virtual void LoadPreviewCombination(int bank, int number);
    virtual void LoadPreviewDrumKitFromBrowser(int part, int bank, int kit);
    virtual void LoadPreviewDrumKit(int tgPart, int bank, int kit);
    virtual void LoadPreviewMultiSound(int part, int bank, int number);
    virtual void LoadPreviewDrumSound(int part, int bank, int number);
    virtual void SetPreviewSolo(bool solo, bool store);
    virtual void SetPreviewSoloDrumKit(bool solo);
    virtual void SetPreviewSoloMultiSound(bool solo);
    virtual void SetPreviewSoloDrumSound(bool solo);
    virtual void RestoreCombination();
    virtual void RestoreProgram(int part);
    virtual void RestoreDrumKit(int);
    virtual void RestoreMultiSound(int);
    virtual void RestoreDrumSound(int);
    // Level, pan and switch (multi mode: sends) of the edit entries into the buffer.
    void ApplyControlledTrackParametersToTGBuffer();
    // Layer types 0..8; any other type is shown but keeps no status.
    void ShowBrowserLayer(int type, const tagQ9BrowserStatus* status);
    void HideBrowserLayer();
    // Copies the fields the status's valid mask names into the layer's record.
    void SaveBrowserStatus(int type, const tagQ9BrowserStatus* status);
    void PostSetPreviewSolo(bool solo);
    void PostSetBrowserLayerType(int part, int type);
    void PostSetBrowserDataType(int part, int dataType);
    // The current part of combination and multi mode (0..7).
    void SetCurTrackNum(int track);
    void PostSetCurTrackNum(int track, int newValue, int oldValue);
    int GetBrowserLayer() const noexcept { return m_iBrowserLayer; }
    const tagQ9BrowserStatus& GetBrowserStatus(int type) const noexcept {
        return m_aBrowserStatus[Q9Clamp(type, 0, 8)];
    }

private:
    void ResetBrowser_();
    uint16_t ModePartMask_() const noexcept;
    void PreviewPartsBackOn_(int except);
    void PreviewPartsOff_();
    void StopPreviewVoices_(int part);
    void PreviewSectionPlain_(int routing, int pan1, int pan2);
    void SoloPreviewEntry_(int part);
    void LoadPreviewCardPart_(int part, int type);
    void PutStoredKit_(int t, int bank, int kit, int previewOnly);
    void DrumKitPreviewSolo_(int part, int bank, int kit);
    void DrumKitPreviewInPart_(int part, int bank, int kit, bool previewPartFirst);
    void RestorePreviewPart_();
    int32_t m_iBrowserLayer = -1;
    tagQ9BrowserStatus m_aBrowserStatus[9] = {};

    // Card libraries and the best bank.
public:
    static constexpr size_t kLibraryImageSize = 1770260; // 100 combinations, 100 programs, 40 kits
    static constexpr size_t kBestImageSize = 186900;     // 100 programs
    // Fills the destination (kLibraryImageSize bytes) from the file, or with initial
    // records when there is no such file; false, destination unchanged, when the file
    // exists but cannot be read whole.
    bool LoadLibraryFile(const std::string& path, uint8_t* destination);
    bool SaveLibraryFile(const std::string& path, const uint8_t* source);
    // Library 1 (slots 37, 38) and library 2 (slots 40, 41); a library whose file cannot
    // be read keeps its records.
    void LoadLibrary(const std::string& path1, const std::string& path2);
    // False when a file could not be written; that file keeps its old contents.
    bool SaveLibrary(const std::string& path1, const std::string& path2);
    // Gives the best bank's programs the factory kit and best-bank multisound references
    // (kept in the bank), then writes them.
    bool SaveBest(const std::string& path);
    // Files: VST program and bank files, the item files and the SysEx dump import.
public:
    // The program chunk block of the current edit state (filled in place, valid until the
    // next call) and its restore; the restore takes a block whose header is checked.
    int GetFxpData(void** out);
    void SetFxpData(const tagQ9FxpData* block, int size);
    // A program (fxp) or bank (fxb) file on an open file. A load refuses the file, the
    // engine unchanged, unless headers, sizes and the inner block are ours and whole.
    bool LoadChunk(CNqtFile* file, bool program, bool validateOnly);
    bool SaveChunk(CNqtFile* file, bool program);
    static const uint8_t sm_aiVstFxpHeader[60];
    static const uint8_t sm_aiVstFxbHeader[160];

    // Item files: form 0 the raw all-data image, form 1 the bank file. Path forms record
    // the file name after a success; saves go through a temporary file.
    bool LoadQ9All(const std::string& path, bool bankFile);
    bool LoadQ9AllStealth(const std::string& name, const std::string& path, bool bankFile);
    bool LoadQ9All(CNqtFile* file, int form, bool validateOnly);
    bool SaveQ9All(const std::string& path);
    bool SaveQ9AllStealth(const std::string& name, const std::string& path, bool legacyExport);
    bool SaveQ9All(CNqtFile* file, int form, bool legacyExport);
    bool LoadQ9Combi(const std::string& path, bool validateOnly);
    bool LoadQ9Combi(CNqtFile* file, bool validateOnly);
    bool LoadQ9Multi(const std::string& path, bool validateOnly);
    bool LoadQ9Multi(CNqtFile* file, bool validateOnly);
    bool LoadQ9Prog(const std::string& path, bool validateOnly);
    bool LoadQ9Prog(CNqtFile* file, bool validateOnly);
    bool SaveQ9Combi(const std::string& path);
    bool SaveQ9Combi(CNqtFile* file);
    bool SaveQ9Multi(const std::string& path);
    bool SaveQ9Multi(CNqtFile* file);
    bool SaveQ9Prog(const std::string& path);
    bool SaveQ9Prog(CNqtFile* file);
    // The item blocks (filled in place, valid until the next call) and their restores.
    int GetQ9CombiData(void** out);
    int GetQ9MultiData(void** out);
    int GetQ9ProgData(void** out);
    void SetQ9CombiData(const void* block, int size);
    void SetQ9MultiData(const void* block, int size);
    void SetQ9ProgData(const void* block, int size);
    std::string GetQ9AllFileName() const { return m_sQ9AllFileName; }
    std::string GetQ9CombiFileName() const { return m_sQ9CombiFileName; }
    std::string GetQ9MultiFileName() const { return m_sQ9MultiFileName; }
    std::string GetQ9ProgFileName() const { return m_sQ9ProgFileName; }
    void SetQ9AllFileName(const std::string& name) { m_sQ9AllFileName = name; }
    void SetQ9CombiFileName(const std::string& name) { m_sQ9CombiFileName = name; }
    void SetQ9MultiFileName(const std::string& name) { m_sQ9MultiFileName = name; }
    void SetQ9ProgFileName(const std::string& name) { m_sQ9ProgFileName = name; }

    // SysEx dumps of both models. The file and path forms read at most 262,144 bytes and
    // answer false (no notice) when the dump fits no importable form or cannot be imported.
    bool ImportSyx(const std::string& path, int* type, bool validateOnly);
    bool ImportSyx(CNqtFile* file, int* type, bool validateOnly);
    // The dump type 0..5 or -1; the dump is cut after its first end byte.
    static int GetQ9SyxType(std::vector<uint8_t>& dump);
    // True when an importer took the dump.
    bool ImportSyx(const std::vector<uint8_t>& dump, int type);
    // False, with every bank as it was, when the dump ends early or a bank written into
    // cannot have its own copy of the shared records.
    bool ImportAllData(const uint8_t* dump, size_t size);
    bool ImportAllData50(const uint8_t* dump, size_t size);
    bool ImportAllCombination(const uint8_t* dump, size_t size);
    bool ImportAllCombination50(const uint8_t* dump, size_t size);
    bool ImportAllProgram(const uint8_t* dump, size_t size);
    bool ImportAllProgram50(const uint8_t* dump, size_t size);
    bool ImportCombination(const uint8_t* dump, size_t size);
    bool ImportProgram(const uint8_t* dump, size_t size);
    bool ImportGlobal(const uint8_t* dump, size_t size);
    bool ImportZ7AllData(const uint8_t* dump, size_t size);
    bool ImportZ7AllCombination(const uint8_t* dump, size_t size);
    bool ImportZ7AllProgram(const uint8_t* dump, size_t size);
    bool ImportZ7Combination(const uint8_t* dump, size_t size);
    bool ImportZ7Program(const uint8_t* dump, size_t size);
    bool ImportZ7Global(const uint8_t* dump, size_t size);
    // Dump records into the user banks: programs 0..199 into banks A..D, combinations
    // 0..99 into banks A and B, kits 0..3 into the first user kits. An index outside
    // them, and references past what the banks hold, are skipped.
    void ConvertProgStruct(const Q9_PROG* dump, int index);
    void ConvertCombiStruct(const Q9_COMBI* dump, int index);
    void ConvertZ7CombiStruct(const Q9_COMBI* dump, int index);
    void ConvertGlobalStruct(const Q9_GLOBAL* dump);
    void ConvertZ7GlobalStruct(const Z7_GLOBAL* dump);
    void ConvertDrumKitStruct(const Q9_DRUMKIT* dump, int kit);
    void ConvertZ7DrumKitStruct(const Z7_DRUMKIT* dump, int kit);

private:
    void GetEditState_(tagQ9EditState& state);
    void SetEditBuffers_(const tagQ9EditState& state);
    void SetEditRecords_(const tagQ9EditState& state, uint32_t version);
    bool AcceptedFxId_(uint32_t fxId);
    // Reads exactly one raw block of `size` bytes and checks its code, size field and id.
    bool ReadItemBlock_(CNqtFile* file, uint8_t* block, size_t size, uint32_t code);
    void WriteOwnHeader_(tagQ9ChunkHeader& header, uint32_t code, size_t blockSize);
    void SilenceAllParts_();
    void SetProgramIndexFromCombi_();
    void RebuildSoundingParts_(PMode mode);
    void UpdateMgDurations_(int part, float tempo);
    bool ImportDump_(const uint8_t* dump, size_t size, const Q9SyxLayout& layout);
    void ConvertCombi_(const Q9_COMBI* dump, int index, bool z7);
    void ConvertKitEntries_(const uint8_t* entries, int count, int kit, bool z7);
    void ConvertGlobal_(const uint8_t* dump);
    std::unique_ptr<uint8_t[]> m_pFxpData; // a tagQ9FxpData
    std::unique_ptr<uint8_t[]> m_pItemData;
    std::string m_sQ9AllFileName, m_sQ9CombiFileName, m_sQ9MultiFileName, m_sQ9ProgFileName;
};

} // namespace velmar::q9app
