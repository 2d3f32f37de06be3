#pragma once

// A two-slot effect section: two effect DSPs joined in parallel or in series, smoothed
// input gains, a 2 x 2 pan matrix, silence detection that skips idle slots, and type and
// routing changes that fade instead of clicking. Four inputs and four outputs (two
// stereo pairs), engine blocks of up to 32 samples (longer calls are split). Every slot
// holds one instance of each of the 35 types on the slot's shared work memory.
//
// Not locked: the host serialises editing calls with rendering.

#include <cstdint>

#include "fx/CQ9fxDsp.h"
#include "fx/Q9fxTypes.h"

namespace velmar::q9app {

// The section's gains, targets and work buffers in one block.
struct tagQ9fxRoutingRam {
    float inGain[4], inCoef[4], inTarget[4];
    float mixGain[4], mixCoef[4], mixTarget[4];
    float offset[4];
    float limit[4], one[4], minusOne[4];
    float masterGain, masterCoef, masterTarget;
    float zero;
    float buffer[8][32];
    float* bufferPtr[8];
};
static_assert(sizeof(tagQ9fxRoutingRam) == 1264);

// The section queues its own events in the DSPs' format.
using tagQ9fxSectionEvent = tagQ9fxDspEvent;

struct tagQ9fxSectionSetting {
    int32_t minimum;
    int32_t maximum;
    int32_t defaultValue;
};

class CQ9fx {
public:
    static constexpr int kSlots = 2;
    static constexpr int kSectionParams = 12;
    static constexpr int kDspParams = 32;
    static constexpr int kBlock = 32;
    static constexpr int kIdle = 500;

    CQ9fx();
    virtual ~CQ9fx();
    CQ9fx(const CQ9fx&) = delete;
    CQ9fx& operator=(const CQ9fx&) = delete;

    virtual bool getEffectName(char* text);
    virtual bool getVendorString(char* text);
    virtual bool getProductString(char* text);
    virtual int getVendorVersion() { return 1000; }
    virtual int getPlugCategory() { return 1; }
    // 0..11 section parameters, 12..43 slot 0's DSP ids 0..31, 44..75 slot 1's.
    virtual void setParameter(int index, float value);
    virtual float getParameter(int index);
    // The host's integer interface: slot 2 the section, 0 and 1 a DSP parameter.
    virtual void SetParameter(int slot, int id, int value, int sampleOffset);
    virtual int GetParameter(int slot, int id);
    virtual void Reset();
    virtual void SetMasterLevel(float level, int sampleOffset);
    virtual float GetMasterLevel() { return m_fMasterLevel; }
    virtual int GetFxDefaultParameter(int type, int id);
    // Four inputs to four outputs; effectsOn 0 bypasses both slots.
    virtual void processReplacing(float** inputs, float** outputs, int count, int effectsOn);
    virtual bool IsFxBusActivated(int bus);

    // False when a work memory, an instance or the routing memory could not be allocated;
    // a slot without its memory passes its input through.
    bool IsValid() const noexcept;
    int GetActiveRouting() const noexcept { return m_iRouting; }
    int GetRequestedRouting() const noexcept { return m_iRequestedRouting; }
    int GetFxType(int slot) const noexcept { return slot == 0 || slot == 1 ? m_aiType[slot] : 0; }
    CQ9fxDsp* GetCurrentDsp(int slot) const noexcept {
        return slot == 0 || slot == 1 ? m_apCurrent[slot] : nullptr;
    }
    int GetSilenceCount(int slot) const noexcept { return slot == 0 || slot == 1 ? m_aiSilence[slot] : 0; }
    const tagQ9fxRoutingRam& GetRoutingRam() const noexcept { return *m_pRouting; }
    float GetCachedParameter(int slot, int id) const noexcept;

    static const tagQ9fxSectionSetting sm_aParamSettings[kSectionParams];
    static const tagQ9fxRoutingRam sm_InitRoutingRam;

    // Parts of the protocol the section runs itself.
    void ChangeRoutingSelect();
    void ChangeFxType(int slot);
    void setFxParameter(int slot, int id, float value);
    void SetInputLevel(int pair, float level);
    void UpdateMixLevel(int pair, int sampleOffset);
    void MuteMixLevel() noexcept;
    void MuteInputLevel() noexcept;
    bool InputLevelsMuted() const noexcept;
    bool BothFxInputsMuted() const noexcept;
    bool FxInputsMuted(int slot) const noexcept;
    void AddEventFloat(int sampleOffset, float* target, float value) noexcept;
    void DecodeEvent(int sample) noexcept;
    void ClearAllEvents() noexcept;

private:
    void CreateFxInstances();
    void DestroyFxInstances();
    void ProcessBlock_(float** inputs, float** outputs, int count, int effectsOn);
    void RoutingParallel_(float** in, float** out, int n, bool on);
    void RoutingSeries_(float** in, float** out, int n, bool on, bool matrix);
    void Prologue_(float** in, int n, int channels) noexcept;
    bool GainsSettled_(const float* gain, const float* coefficient, const float* target) const noexcept;
    void EndOfBlock_();
    void RunSlot_(int slot, float** in, float** out, int channel, int n);
    void AdvanceMixGains_() noexcept;
    bool SlotRuns_(int slot) const noexcept;
    void CountSilence_(int slot, bool active) noexcept;
    void SetInputTarget_(int pair, float level) noexcept;
    float PreScaled_(float coefficient, float target) const noexcept;
    void StoreSection_(int id, int step);

    tagQ9fxRoutingRam* m_pRouting = nullptr;
    float m_afParam[kSectionParams] = {};
    int m_iRouting = 1;
    int m_iRequestedRouting = 1;
    int m_aiType[kSlots] = {};
    float m_fMasterLevel = 1.0f;
    int m_aiPan[2] = {};
    float m_afPanExtra[2][2] = {};
    CQ9fxDsp* m_apCurrent[kSlots] = {};
    CQ9fxDsp* m_apDsp[kSlots][kQ9fxTypes] = {};
    tagQ9fxDspRam* m_apRam[kSlots] = {};
    int m_aiSilence[kSlots] = {};
    int m_iSecondPairActive = 0;
    float m_afCache[kSlots][kDspParams] = {};
    CQ9fxEventList m_Events{1};
};

} // namespace velmar::q9app
