#pragma once

// The workstation host object: owns the engine buffers and the mixer, and answers the
// plug-in object. The tone generator, the effect sections and the edit data of the
// three modes hang off it as they are built; until they are, the render path writes
// silence and the program and effect setters keep only the values they were given.

#include <cstdint>
#include <memory>
#include <string>

#include "app/CQHSHost.h"
#include "app/Q9Records.h"
#include "tg/CQ9TG.h"

namespace velmar::q9app {

class Q9Preset;
class CQ9fx;

class CQ9Host : public CQHSHost {
public:
    static constexpr int kParts = 9;
    static constexpr int kBanks = 42;
    static constexpr int kEngineBufferCount = 80;
    static constexpr int32_t m_aiProgNum[kBanks] = {100, 100, 100, 50, 50, 50, 50, 50, 50, 50, 50,
                                                    50,  50,  50,  50, 50, 50, 50, 100, 100, 100, 100,
                                                    50,  50,  50,  50, 100, 20, 20, 20, 20, 20, 20,
                                                    20,  20,  20,  20, 50, 50, 100, 50, 50};

    explicit CQ9Host(CQHSHostOwner* owner);
    ~CQ9Host() override;

    // False when a set-up allocation failed; the plug-in object then fails to initialise.
    bool IsValid() const noexcept { return m_bValid && m_TG.IsReady(); }
    void Initialize();

    void VstProcess(float** in, float** out, int n) override;
    void VstProcessReplacing(float** in, float** out, int n) override;
    void MidiInFromGUI(unsigned char, unsigned char, unsigned char, int) override {}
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

    // Part (track) parameters: ids 18..24 are the sound-shaping offsets -50..50.
    void SetTrackParameter(int track, int id, int index, int value, void* data);
    int GetTrackParameter(int track, int id) const;
    void SetMasterVolume(float volume);
    float GetMasterVolume() const noexcept { return m_fMasterVolume; }
    float GetTempo() const noexcept { return m_fTempo; }

    int GetCurrentBank(int part) const;
    int GetCurrentProgram(int part) const;
    int GetNumProgsInBank(int bank) const;
    void LoadLibrary(const std::string&, const std::string&) {}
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
    static float FadeStep(float gain, bool in) noexcept;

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
    // Modes 0..3 (combination, multi, program, global) are valid.
    bool IsModeValid(PMode mode) override { return unsigned(mode) < 4; }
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
    // null for other slots and numbers outside the bank.
    COMBI* GetBankCombination(int bank, int number) const noexcept;
    PROG* GetBankProgram(int bank, int number) const noexcept;
    DRUMKIT* GetBankDrumKit(int bank, int kit) const noexcept;
    // The part's base values in the current mode (null outside modes 0..2 and parts 0..7).
    ProgOrgParam* GetOrgParam(int part) noexcept { return EditPart_(part).org; }
    int GetProgramIndex() const noexcept { return m_iProgramIndex; }
    // The kit entry (key) of the part that LoadDrumSound writes, 0..127.
    void SetDrumSoundEntry(int part, int entry) noexcept {
        if (part >= 0 && part < kParts)
            m_aiDrumSoundEntry[part] = entry < 0 ? 0 : (entry > 127 ? 127 : entry);
    }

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
    // The insert block of a part and the master block in the current mode (null: none).
    INSERT_FX* GetIFxPtr(int part);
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
    // Until the modes and part parameters arrive: the mode, the selected effects and the
    // base balances (per mode and part: effect 1 L, effect 2 L, effect 1 R, effect 2 R).
    int FxDspMode_();
    int FxCurIFxNum_(int part);
    int FxCurMFxNum_();
    int FxDryEffectOffset_(int part);
    void SetIFxBaseBalance_(int part, int field, int value);
    int GetIFxBaseBalance_(int part, int field);
    CQ9fx* m_apFx[kFxSections] = {};
    uint8_t m_aaIFxBaseBalance[3][kParts][4] = {};

    bool m_bValid = true;
    CQ9TG m_TG;
    Q9Preset* m_pPreset = nullptr;
    CQHSHostOwner* m_pOwnerCopy = nullptr;
    float* m_apfBuffers[kEngineBufferCount] = {};
    int m_iBufferSize = 0;
    int32_t m_iMasterOutputNum = 0;
    uint16_t m_wAudibleParts = 0x1FF;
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
    int8_t m_acMainOffset[kParts][8] = {};
    // Loading sounds into parts, writing, clearing and the start-up state.
    bool AllocateBanks_();
    bool AllocateBanksDone_() const noexcept;
    void FillBanks_(bool libraries);
    int DspMode_() const noexcept;
    struct EditPart {
        TIMBRE* timbre = nullptr;
        PROG* prog = nullptr;
        ProgOrgParam* org = nullptr;
    };
    EditPart EditPart_(int part) noexcept;
    TIMBRE* EditTimbre_(int part) noexcept { return EditPart_(part).timbre; }
    PROG* EditProg_(int part) noexcept { return EditPart_(part).prog; }
    void ResetControllerNotices_();
    void SilencePart_(int part);
    void LoadProgModeToTgBuffer_();
    void SetPreLoadProgram();
    void ClearPartRecords_(int part);
    void ExpandCardProgram_(int part, int bank);
    const PROG* FullProgram_(int bank, int number) const noexcept;
    void CopyCombiToTgBuffer_();
    void LoadCardCombinationPart_(int part, int type);
    std::unique_ptr<COMBI[]> m_pUserCombi, m_pLibraryCombi;
    std::unique_ptr<PROG[]> m_pUserProg, m_pLibraryProg, m_pBestProg;
    std::unique_ptr<DRUMKIT[]> m_pUserDrumKit, m_pLibraryDrumKit;
    ProgOrgParam m_aCombiOrg[8] = {}, m_aMultiOrg[8] = {}, m_ProgModeOrg = {};
    int32_t m_aiPartChange[kParts] = {};
    int32_t m_iModeChange = 0;
    int32_t m_iProgramIndex = 0;
    bool m_bBestLoaded = false;
    // The kit entry a drum-sound load writes into, per part.
    int32_t m_aiDrumSoundEntry[kParts] = {};
};

} // namespace velmar::q9app
