// The Saltrim instrument: a VST-2-style synthesizer holding the tone generator, two
// effect plug-ins in series behind it, the all-data image of programs and global
// settings, and a recursive mutex that serialises its host entry points.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effects/Q7240FxVst.h"
#include "engine/SR4Params.h"
#include "tg/SR4TG.h"
#include "util/NqtMutex.h"
#include "vst/AudioEffectX.h"

namespace SR4 {

struct FxLevel {
    float levels[8];
};

class CSR4Vst : public AudioEffectX {
public:
    static constexpr int kFxSwitchFrames16 = 16;

    explicit CSR4Vst(audioMasterCallback audioMaster);
    ~CSR4Vst() override;

    bool Initialize();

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
    void ResetAllControllers();
    void SetTGMute(int step1Ms, int step2Ms);

    // Effect slots.
    void SynchronizeEffects();
    int GetFxTypeIndex(int slot) const;
    void GetFxLevel(FxLevel* levels) const;
    int GetFxSide(const void* ram) const;
    void SwapEffect();
    void SetFxProgram(int slot, int program);
    // The current dry/wet (index -1) or DMod slot 0..3 value of a slot's effect; 0 otherwise.
    float GetCurrentDModValue(int slot, int index) const;
    void UpdateDisplay(bool flag) { m_bUpdateRequest = !flag; }
    bool CheckUpdateDisplay() {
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

    static intptr_t EffectMasterCallback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                         void* ptr, float opt);

private:
    static long long EffectCallbackThunk(AEffect* effect, int opcode, int index, long long value, void* ptr,
                                         float opt) {
        return (long long)EffectMasterCallback(effect, opcode, index, intptr_t(value), ptr, opt);
    }
    bool CreateEffects();
    void DestroyEffects();
    void InitializeTG();
    void SetProgParamToTG(int index, float value);
    void SendFxBlock(int slot);
    void ProcIfComplexParameter(int kind, int index, int value);
    void ProcFxSwitch(int slot, bool on);
    void ProcGlobalFxSwitch(int slot, bool on);
    void CheckFxMuteRelease(int slot, int frames);
    void CheckTGMute(int frames);
    void OnTGMuteStep1Released();
    void UpdateTempo();
    void AutomatedParameter(void* object, int index, float value);
    intptr_t VendorSpecific(void* object, int index, intptr_t value);
    void WarmUpProcess();
    void ReportParameter(int kind, int index, float value, bool fromController);

    std::unique_ptr<tagSR4AllParam> m_pAll;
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

AEffect* CreateSR4Instance(audioMasterCallback audioMaster);
