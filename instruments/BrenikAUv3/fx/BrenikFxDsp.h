// Base of every algorithm of the two-slot multi-effect: the shared work memory (constant
// area, common area, 2 MB effect area), the common parameters 0..19 (footswitch, Dry/Wet
// and four dynamic-modulation slots), the smoothed effect level that fades an effect in and
// out, the dry-out protocol the rack uses to change types without clicks, and the
// sample-offset event list. BrenikFx000Dsp ("No Effect") is the base's own type.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

// A sample-offset change: kind 0 stores one 32-bit word at destination, kind 1 four.
// Lists are left unwritten when made: an entry is filled before the list's count takes it in.
struct FxEvent {
    int32_t offset;
    int32_t kind;
    void* destination;
    int32_t value;
    int32_t values[4];
};

// Common area of the work memory, rewritten on every type change.
struct BrenikFxDspCommon {
    float fSampleRate;
    int32_t iBlockSize;
    float fDryWet;       // normalised
    int32_t iFootSwitch; // step 0/1
    float afGain[2];     // two gain words some families read as input gains
    int32_t aiReserved[2];
    int32_t aiDModSrc[4];
    float afDModAmount[4]; // normalised, 0.5 is amount 0
    float afDModValue[4];  // normalised
    float afDModEffValue[4];
    float afLevel[4]; // [0] is the smoothed effect level L
    float afLevelCoeff[4];
    float afLevelTarget[4];
};

struct tagBrenikFxDspRam {
    static constexpr size_t kEffectBytes = 0x200000;
    alignas(16) float afConstants[18][4];
    BrenikFxDspCommon common;
    alignas(16) unsigned char effect[kEffectBytes];
};
static_assert(offsetof(tagBrenikFxDspRam, effect) == 432);

class BrenikFxDsp {
public:
    static constexpr int kDefaultEventCapacity = 1024;

    BrenikFxDsp(void* ram, int capacity);
    virtual ~BrenikFxDsp();
    BrenikFxDsp(const BrenikFxDsp&) = delete;
    BrenikFxDsp& operator=(const BrenikFxDsp&) = delete;

    // Renders channels channel and channel + 1 of in, adding to the same channels of out.
    virtual void Process(float** in, float** out, int count, int channel) noexcept = 0;
    // The same, overwriting out.
    virtual void ProcessReplacing(float** in, float** out, int count, int channel) noexcept = 0;
    virtual int GetDModSrc(int k);
    virtual float RegulateParameter(int index, int step);
    virtual int QuantizeParameter(int index, float value);
    virtual void DryOutEffect();
    virtual bool IsTimeToChangeEffect();
    virtual bool IsDryOutPending();
    virtual bool IsWetFaded();
    // Sets a parameter and returns its quantised normalised value.
    virtual float SetParameter(int index, float value, int offset);
    virtual float GetParameter(int index);
    virtual float GetParameterDefault(int index);
    virtual void GetParameterLabel(int index, char* text);
    virtual void GetParameterDisplay(int index, char* text, float value);
    virtual void GetParameterName(int index, char* text);
    virtual int GetReservedFlag();
    // Recomputes the effect-level target from Dry/Wet and D-mod slot 0.
    virtual void CalcDryWetCoeffs(int offset);
    virtual void CalcDModSrcValue(int k);
    virtual void SetSampleRate(float rate);
    virtual void SetBlockSize(int size);
    virtual void Reset();
    virtual void OnFxChanged();
    virtual void ClearAllEvents();
    virtual void SetRam(tagBrenikFxDspRam* ram);
    // Whether a silent block renders as silence without the algorithm's lines (see the
    // families that rest).
    virtual bool Resting() const noexcept { return false; }

    // The work memory in its own anonymous mapping: its zero pages stay out of memory until a
    // type writes them (a heap block may come back already used).
    static tagBrenikFxDspRam* AllocDspRam();
    static void FreeDspRam(tagBrenikFxDspRam* ram);
    // Sets count words of a line to +0, writing only the pages that do not already read +0,
    // so that a reset leaves the untouched pages of the work memory untouched.
    static void ClearRam(float* line, size_t count) noexcept;
    static void LongToString(int value, char* text);
    static void LfoParamToString(int step, char* text);

    // Queues events in `events` (capacity entries, owned by the caller) from now on: the
    // types of one rack slot share the list, since only the slot's current type has events.
    void UseEventList(FxEvent* events, int capacity) noexcept;
    void AddEventFloat(int offset, void* destination, float value) noexcept;
    void AddEventInt(int offset, void* destination, int value) noexcept;

    tagBrenikFxDspRam* Ram() const noexcept { return m_pRam; }
    int PendingEventCount() const noexcept { return m_iEventCount; }
    float EffectLevel() const noexcept { return m_pRam->common.afLevel[0]; }

    static const char sm_asParamName[20][32];
    static const char sm_asParamLabel[20][32];
    static const char sm_asDModSrcName[15][32];
    static const float sm_afDryWetMixTable[12];
    static const float sm_afV10Table[11];
    static const float sm_afL10Table[11];
    static const BrenikFxDspCommon sm_mInitRamCommon;
    static constexpr float sm_f127over128 = 0.9921875f;
    static constexpr float sm_f1over16 = 0.0625f;
    static constexpr float sm_f1over512 = 0.001953125f;
    static constexpr float kMax = 0.998046875f; // 511/512
    static constexpr float kBias = 0.01f;

protected:
    // Applies, in list order, every pending event whose offset is at most n.
    void DispatchEvents(int n) noexcept {
        while (m_iEventRead < m_iEventCount && m_pEvents[m_iEventRead].offset <= n)
            ApplyEvent(m_pEvents[m_iEventRead++]);
    }
    // L <- c * L + t - 0.01, once per sample.
    float AdvanceLevel() noexcept {
        BrenikFxDspCommon& c = m_pRam->common;
        c.afLevel[0] = c.afLevelCoeff[0] * c.afLevel[0] + c.afLevelTarget[0] - kBias;
        return c.afLevel[0];
    }
    // Effect-level word k advanced by a type that keeps the bias out of its target term:
    // L <- c * L + t, then tiny values flushed by adding and taking away 0.01 on the side
    // of L's sign.
    float AdvanceLevelFlushed(int k) noexcept {
        BrenikFxDspCommon& c = m_pRam->common;
        float l = c.afLevelCoeff[k] * c.afLevel[k] + c.afLevelTarget[k];
        l = l >= 0.0f ? (l + kBias) - kBias : (l - kBias) + kBias;
        c.afLevel[k] = l;
        return l;
    }
    // Target term (1 - c) x T + 0.01 of effect-level word k, for the types that advance
    // their levels with the bias taken away.
    void WriteLevelTarget(int k, float target, int offset) noexcept {
        BrenikFxDspCommon& c = Common();
        AddEventFloat(offset, &c.afLevelTarget[k], (1.0f - c.afLevelCoeff[k]) * target + kBias);
    }
    // Target term (1 - c) x T of effect-level word k, without the bias, for the types that
    // advance their levels by AdvanceLevelFlushed.
    void WriteLevelTargetUnbiased(int k, float target, int offset) noexcept {
        BrenikFxDspCommon& c = Common();
        AddEventFloat(offset, &c.afLevelTarget[k], (1.0f - c.afLevelCoeff[k]) * target);
    }
    // The effect level Dry/Wet and D-mod slot 0 ask for, within 0..511/512.
    float DryWetTarget() noexcept;
    static void ApplyEvent(const FxEvent& e) noexcept;
    // Samples under 2^-31 in magnitude (exponent field below 96) become 0 in place.
    static float FlushTiny(float& x) noexcept {
        if (((std::bit_cast<uint32_t>(x) >> 23) & 0xFF) < 96)
            x = 0.0f;
        return x;
    }
    // Whether an event of this block still waits.
    bool EventsPending() const noexcept { return m_iEventRead < m_iEventCount; }
    // After DispatchEvents(i): the end of the run of frames from i that no event changes,
    // which a type may render with its parameters held in locals.
    int EventFreeEnd(int i, int count) const noexcept {
        if (m_iEventRead >= m_iEventCount)
            return count;
        const int next = m_pEvents[m_iEventRead].offset;
        return next <= i ? i + 1 : next < count ? next : count;
    }
    static float Clamp1(float x) noexcept { return x < -1.0f ? -1.0f : x > 1.0f ? 1.0f : x; }
    // The Dry/Wet mix curve interpolated at x (0..10).
    static float MixCurve(float x) noexcept {
        const int i = x < 0.0f ? 0 : x > 10.0f ? 10 : int(x);
        return sm_afDryWetMixTable[i] +
               (x - float(i)) * (sm_afDryWetMixTable[i + 1] - sm_afDryWetMixTable[i]);
    }
    // Amount factor (A + s) / 16 of an amount step A, s = +-1 beyond +-8.
    static float DModFactor(int amountStep) noexcept;
    // Amount factor of D-mod slot k from its stored amount.
    float SlotFactor(int k) noexcept;
    // Targets of the effect-level words 1 ("Mix": the mix curve at step x 0.1 plus D-mod
    // slot 1) and 2 ("Input Level": full unless D-mod slot 2 lowers it), for the families
    // that mix their wet signal themselves.
    void WriteMixTarget(int mixStep, int offset) noexcept;
    void WriteInputLevelTarget(int offset) noexcept;
    // Advances effect-level words 0..2 and returns them.
    void AdvanceLevels3(float* level) noexcept {
        BrenikFxDspCommon& c = m_pRam->common;
        for (int k = 0; k < 3; ++k) {
            c.afLevel[k] = c.afLevelCoeff[k] * c.afLevel[k] + c.afLevelTarget[k] - kBias;
            level[k] = c.afLevel[k];
        }
    }
    BrenikFxDspCommon& Common() noexcept { return m_pRam->common; }
    void* EffectArea() noexcept { return m_pRam->effect; }

    float m_fDryWetDModFactor = 0.0f;
    tagBrenikFxDspRam* m_pRam = nullptr;
    bool m_bOwnsRam = false;
    bool m_bDryOut = false;
    bool m_bOwnsEvents = true;
    FxEvent* m_pEvents = nullptr;
    int m_iEventRead = 0;
    int m_iEventCount = 0;
    int m_iEventCapacity = 0;
};

// Type 0, "No Effect": the flushed input passes through.
class BrenikFx000Dsp : public BrenikFxDsp {
public:
    BrenikFx000Dsp(void* ram, int capacity) : BrenikFxDsp(ram, capacity) {}
    void Process(float** in, float** out, int count, int channel) noexcept override;
    void ProcessReplacing(float** in, float** out, int count, int channel) noexcept override;
};
