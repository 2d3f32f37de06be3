// The wave-sequence instrument's multi-effect rack: four input channels, two effect slots
// in parallel or series, a final mix with master level and output gain. Every type of
// both slots exists from construction; a type or routing change waits until the inputs
// and the effect have faded, then swaps the algorithm and replays its parameters.
// Parameter changes reach the audio at sample offsets through event lists.
#pragma once

#include <memory>

#include "BrenikFxDsp.h"

class BrenikFx {
public:
    static constexpr int kNumTypes = 56;
    static constexpr int kNumMasterParams = 16;
    static constexpr int kNumFxParams = 32;
    static constexpr int kMaxFrames = 65536;
    static constexpr int kEventCapacity = 1024;

    BrenikFx();
    virtual ~BrenikFx();
    BrenikFx(const BrenikFx&) = delete;
    BrenikFx& operator=(const BrenikFx&) = delete;

    // Flat index: 0..15 master, 16..47 slot 0, 48..79 slot 1; normalised values.
    virtual void setParameter(int index, float value);
    virtual float getParameter(int index);
    virtual void getParameterLabel(int index, char* text);
    virtual void getParameterDisplay(int index, char* text);
    virtual void getParameterName(int index, char* text);
    // The value of a dynamic-modulation source (1..14) for every slot that reads it.
    virtual void SetDModValue(int source, float value, int offset);
    // Integer entry: slot 2 is the master parameters, 0/1 the algorithm parameters.
    virtual void SetParameter(int slot, int index, int value, int offset);
    virtual int GetParameter(int slot, int index);
    virtual void Reset();
    virtual void SetMasterLevel(float level, int offset);
    virtual float GetMasterLevel();
    virtual int GetFxDefaultParameter(int type, int index);
    virtual void SetOutputGain(float gain, int offset);
    virtual float GetOutputGain();
    // in and out: four channels of count floats; process adds to the main outputs.
    virtual void process(float** in, float** out, int count);
    virtual void processReplacing(float** in, float** out, int count);

    // Inspection for tests and the host.
    int FxType(int slot) const noexcept { return m_aiFxType[slot & 1]; }
    int Routing() const noexcept { return m_iRouting; }
    BrenikFxDsp* CurrentFx(int slot) const noexcept { return m_apCurrentFx[slot & 1]; }
    float MasterTargetTerm() const noexcept;
    float InputGain(int i) const noexcept;
    float MixGain(int i) const noexcept;
    float MasterGain() const noexcept;

    static const char sm_aFxName[kNumTypes][32];
    static const char sm_aParamName[kNumMasterParams][32];
    static const int sm_aParamSettings[kNumMasterParams][3];
    static const char sm_aProcessTypeName[2][32];

private:
    struct MixRecord {
        int iLevel = 0;
        int iDModSrc = 0;
        float fDModAmount = 0.0f;
        float fDModValue = 0.0f;
    };
    struct RoutingRam;
    using RenderFn = void (BrenikFx::*)(float**, float**, int);

    void CreateFxInstances();
    void ChangeRoutingSelect();
    void ChangeFxType(int slot);
    void UpdateMixTargets();
    void SetInputTarget(int i, float gain) noexcept;
    void SetMixTarget(int i, float gain) noexcept;
    void SetMasterTarget(float gain, int offset) noexcept;
    void StoreMaster(int index, int step);
    int QuantizeMaster(int index, float value) const;
    void DispatchEvents(int n) noexcept;
    void RenderInputs(float** in, int count) noexcept;
    void RenderParallel(float** in, float** out, int count, bool adding) noexcept;
    void RenderSeries(float** in, float** out, int count, bool adding) noexcept;
    bool SilentSeries_(float** in, int count) const noexcept;
    void processParallelCPP(float** in, float** out, int count);
    void processSeriesCPP(float** in, float** out, int count);
    void processReplacingParallelCPP(float** in, float** out, int count);
    void processReplacingSeriesCPP(float** in, float** out, int count);
    void EndBlock();
    void ProcessBlock(float** in, float** out, int count, bool adding);

    float m_afMasterParam[kNumMasterParams] = {};
    int m_iProcessType = 0;
    int m_iRouting = 1;
    int m_iRequestedRouting = 1;
    int m_aiFxType[2] = {};
    float m_fMasterLevel = 0.0f;
    float m_fOutputGain = 1.0f;
    MixRecord m_aMix[2];
    BrenikFxDsp* m_apCurrentFx[2] = {};
    BrenikFxDsp* m_apFxInstance[2][kNumTypes] = {};
    tagBrenikFxDspRam* m_apDspRam[2] = {};
    std::unique_ptr<FxEvent[]> m_apSlotEvents[2];
    float m_afStoredParam[2][kNumFxParams] = {};
    float m_afDModSrcValue[15] = {};
    FxEvent* m_pEvents = nullptr;
    int m_iEventRead = 0;
    int m_iEventCount = 0;
    int m_iEventCapacity = kEventCapacity;
    RoutingRam* m_pRoutingRam = nullptr;
    RenderFn m_pfnProcessParallel = nullptr;
    RenderFn m_pfnProcessSeries = nullptr;
    RenderFn m_pfnProcessReplacingParallel = nullptr;
    RenderFn m_pfnProcessReplacingSeries = nullptr;
};

// The algorithm object of an effect type for one slot, on the slot's work memory. Types
// not built yet, and the vocoder-delay types in slot 1, are "No Effect" objects.
BrenikFxDsp* CreateBrenikFxDsp(int type, int slot, tagBrenikFxDspRam* ram, int capacity);
