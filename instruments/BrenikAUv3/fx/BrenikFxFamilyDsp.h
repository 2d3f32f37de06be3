// What the effect families add to the algorithm base in the same way: their own
// parameters from index 20 up, with per-type {minimum, maximum, default} records, name and
// label tables, the base's number display, and the type's default Dry/Wet.
#pragma once

#include "BrenikFxDsp.h"

class BrenikFxFamilyDsp : public BrenikFxDsp {
public:
    static constexpr int kFirstParam = 20;
    static constexpr int kMaxParams = 12;

    float RegulateParameter(int index, int step) override;
    int QuantizeParameter(int index, float value) override;
    float GetParameter(int index) override;
    float GetParameterDefault(int index) override;
    void GetParameterLabel(int index, char* text) override;
    void GetParameterDisplay(int index, char* text, float value) override;
    void GetParameterName(int index, char* text) override;

protected:
    using NameTable = const char (*)[32];
    BrenikFxFamilyDsp(void* ram, int capacity, int numParams, const int (*settings)[3], NameTable names,
                      NameTable labels, float dryWet);

    bool IsOwn(int index) const noexcept {
        return index >= kFirstParam && index < kFirstParam + m_iNumParams;
    }
    // Quantises and stores an own parameter; returns the re-normalised value.
    float StoreOwn(int index, float value, int& step);
    static void CopyText(char* text, const char* from) noexcept;
    // A delay-line input kept within [-1, 1 - 2^-19].
    static float ClampLine(float line) noexcept {
        constexpr float kLineLimit = 0.9999980926513672f;
        return line < -1.0f ? -1.0f : line > kLineLimit ? kLineLimit : line;
    }
    // A mix step w of -full..full shown as "DRY", "WET", "-WET" or dry/wet parts.
    static void MixStepToString(int w, int full, char* text) noexcept;
    // Per-type defaults of the D-mod sources (index 4k + 4) and amounts (4k + 5) of slots
    // k = 1..3, for the families that have them: {minimum, maximum, default} amount records
    // and source numbers of slots 1..3.
    void SetDModDefaults(const int (*amounts)[3], const int* sources) noexcept {
        m_pDModAmountSettings = amounts;
        m_pDModSrcDefaults = sources;
    }
    // "<slot name> Src", "... Amt" or "... Value" of D-mod index 4k + 4..6.
    static void DModSlotName(const char* slotName, int index, char* text) noexcept;
    // "(Reserved)" for the common Dry/Wet (3..6) and the slot names of D-mod slots 1 and 2
    // (8..10, 12..14, names indexed by slot); false for any other index.
    static bool ReservedOrDModName(int index, const char (*slotNames)[24], char* text) noexcept;
    // "N/A" for the common Dry/Wet (3..6); false for any other index.
    static bool ReservedDisplay(int index, char* text) noexcept;
    // The displays of the families with Dry/Wet Mix (0..10 or -10..10) at 20 and Footswitch
    // at 21, and "N/A" for 3..6; false for any other index.
    bool MixAndSwitchDisplay(int index, char* text, float value) noexcept;
    // "DISABLE" or "ENABLE".
    static void SwitchToString(int step, char* text) noexcept { CopyText(text, step ? "ENABLE" : "DISABLE"); }
    // Dry/Wet (common parameter 3) full, or off while an enabled footswitch is off.
    void ApplyFootswitch(int enable, int offset);
    // D-mod contribution of slot k: widened amount / 16 x effective value x 127/128.
    float SlotContribution(int k) noexcept {
        return SlotFactor(k) * Common().afDModEffValue[k] * sm_f127over128;
    }
    // Target term (1 - c) x T of effect-level word k, without the bias of the base.
    void WriteLevelTargetUnbiased(int k, float target, int offset) noexcept {
        BrenikFxDspCommon& c = Common();
        AddEventFloat(offset, &c.afLevelTarget[k], (1.0f - c.afLevelCoeff[k]) * target);
    }
    // The effect-level target from Dry/Wet and D-mod slot 0, without the bias.
    void WriteDryWetTargetUnbiased(int offset) noexcept;
    // Advances effect-level words 0..2 (L <- c x L + t) and flushes tiny values by adding
    // and subtracting the bias, for the families that write unbiased targets.
    void AdvanceLevelsFlushed(float* level) noexcept {
        BrenikFxDspCommon& c = m_pRam->common;
        for (int k = 0; k < 3; ++k) {
            const float l = c.afLevelCoeff[k] * c.afLevel[k] + c.afLevelTarget[k];
            c.afLevel[k] = l >= 0.0f ? (l + kBias) - kBias : (l - kBias) + kBias;
            level[k] = c.afLevel[k];
        }
    }
    // Writes one output sample, adding to or overwriting the buffer.
    template <bool Adding> static void Emit(float& out, float o) noexcept {
        if constexpr (Adding)
            out += o;
        else
            out = o;
    }
    // For families whose numbered classes plug their data in after construction.
    void SetTypeData(const int (*settings)[3], float dryWet) noexcept {
        m_pParamSettings = settings;
        m_fDryWet = dryWet;
    }

    float m_afParam[kMaxParams] = {};
    const int (*m_pParamSettings)[3] = nullptr;

private:
    const int (*m_pDModAmountSettings)[3] = nullptr;
    const int* m_pDModSrcDefaults = nullptr;
    int m_iNumParams = 0;
    NameTable m_pNames = nullptr;
    NameTable m_pLabels = nullptr;
    float m_fDryWet = 100.0f;
};

// What every family with a state record at the start of the effect area does alike. The
// record is pointed at on construction and on a new work memory, and the type's template
// is copied into it when the type starts. Family supplies PointBuffers(after) (the
// pointers into the memory after the record), Render<Adding>() and, where it has them,
// InitOwnParameters() (state taken from the type's defaults) and AfterPointAtRam()
// (pointers derived from the record).
template <class Family, class Record> class BrenikFxFamilyRamDsp : public BrenikFxFamilyDsp {
public:
    void Process(float** in, float** out, int count, int channel) noexcept override {
        self().template Render<true>(in, out, count, channel);
    }
    void ProcessReplacing(float** in, float** out, int count, int channel) noexcept override {
        self().template Render<false>(in, out, count, channel);
    }
    void SetRam(tagBrenikFxDspRam* ram) override {
        BrenikFxDsp::SetRam(ram);
        PointAtRam();
        self().AfterPointAtRam();
        InitParameters();
    }
    void OnFxChanged() override {
        BrenikFxDsp::OnFxChanged();
        *m_pState = *m_pInitRam;
        PointAtRam();
        self().AfterPointAtRam();
        Reset();
    }

    const Record& State() const noexcept { return *m_pState; }

protected:
    BrenikFxFamilyRamDsp(void* ram, int capacity, int numParams, const int (*settings)[3], NameTable names,
                         NameTable labels, float dryWet, const Record* init)
        : BrenikFxFamilyDsp(ram, capacity, numParams, settings, names, labels, dryWet), m_pInitRam(init) {}

    void PointAtRam() noexcept {
        if (!m_pRam)
            return;
        auto* base = static_cast<unsigned char*>(EffectArea());
        m_pState = reinterpret_cast<Record*>(base);
        self().PointBuffers(base + sizeof(Record));
    }
    void AfterPointAtRam() noexcept {}
    // Unity input gains, then the family's own state from the type's defaults.
    void InitParameters() {
        if (!m_pRam)
            return;
        Common().afGain[0] = Common().afGain[1] = 1.0f;
        self().InitOwnParameters();
    }
    void InitOwnParameters() {}

    Record* m_pState = nullptr;
    const Record* m_pInitRam = nullptr;

private:
    Family& self() noexcept { return static_cast<Family&>(*this); }
};
