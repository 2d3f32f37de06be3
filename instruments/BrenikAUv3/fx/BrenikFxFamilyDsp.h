// What the effect families add to the algorithm base in the same way: their own
// parameters from index 20 up, with per-type {minimum, maximum, default} records, name and
// label tables, the base's number display, and the type's default Dry/Wet.
#pragma once

#include <algorithm>
#include <cstddef>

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
    static constexpr float kLineLimit = 0.9999980926513672f;
    // A delay-line input kept within [-1, kLineLimit = 1 - 2^-19].
    static float ClampLine(float line) noexcept {
        return line < -1.0f ? -1.0f : line > kLineLimit ? kLineLimit : line;
    }
    // Writes one output sample, adding to or overwriting the buffer.
    template <bool Adding> static void Emit(float& out, float o) noexcept {
        if constexpr (Adding)
            out += o;
        else
            out = o;
    }
    // How a type presents the common parameters, for the names, displays and defaults.
    struct Presentation {
        // Parameters 3..6 named "(Reserved)" and shown as "N/A": the type hides the common
        // Dry/Wet, which then serves the rack's dry-out only.
        bool reservedNames = false;
        bool reservedDisplay = false;
        // D-mod slots 1..slots: parameters 8..10, 12..14, 16..18 named "%s %s" from
        // slotNames[k - 1] and "Src", "Amt" or "Value"; their source and amount defaults
        // (either table may be absent, leaving the base's defaults).
        const char (*slotNames)[24] = nullptr;
        int slots = 0;
        const int32_t* sources = nullptr;
        const int (*amounts)[3] = nullptr;
    };
    void SetPresentation(const Presentation& p) noexcept { m_presentation = p; }
    // "<slot name> Src", "... Amt" or "... Value" of D-mod index 4k + 4..6.
    static void DModSlotName(const char* slotName, int index, char* text) noexcept;
    // What D-mod slot k adds to the value it modulates: amount factor x value x 127/128.
    float DModContribution(int k) noexcept {
        return SlotFactor(k) * Common().afDModEffValue[k] * sm_f127over128;
    }
    // A mix step w of -full..full shown as "DRY", "WET", "-WET" or dry/wet parts.
    static void MixStepToString(int w, int full, char* text) noexcept;
    // The displays of the families with Dry/Wet Mix (0..10) at 20 and Footswitch at 21;
    // false for any other index.
    bool MixAndSwitchDisplay(int index, char* text, float value) noexcept;
    // "DISABLE" or "ENABLE".
    static void SwitchToString(int step, char* text) noexcept { CopyText(text, step ? "ENABLE" : "DISABLE"); }
    // Dry/Wet (common parameter 3) full, or off while an enabled footswitch is off.
    void ApplyFootswitch(int enable, int offset);
    // The frequency of a shelf step: "%.1f" in Hz (steps 0..16), "%.2fK" in kHz above.
    static void FreqDisplay(int step, char* text) noexcept;
    // For families whose numbered classes plug their data in after construction.
    void SetTypeData(const int (*settings)[3], float dryWet) noexcept {
        m_pParamSettings = settings;
        m_fDryWet = dryWet;
    }

    float m_afParam[kMaxParams] = {};
    const int (*m_pParamSettings)[3] = nullptr;

private:
    Presentation m_presentation;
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
//
// A family that can tell its signal state is all zero (SignalAtRest()) and advance the rest
// of its state over silent frames (Rest(in, count, channel): events, levels, modulation
// phases, the line position) rests while its input stays silent: once the input has been
// silent for kRestCheckFrames and the signal state is found all zero, a silent block only
// rests and writes zeros, as rendering it would, until the input sounds again.
template <class Family, class Record> class BrenikFxFamilyRamDsp : public BrenikFxFamilyDsp {
public:
    static constexpr int kRestCheckFrames = 44100;

    void Process(float** in, float** out, int count, int channel) noexcept override {
        Run<true>(in, out, count, channel);
    }
    void ProcessReplacing(float** in, float** out, int count, int channel) noexcept override {
        Run<false>(in, out, count, channel);
    }
    bool Resting() const noexcept override { return m_bResting; }
    void SetRam(tagBrenikFxDspRam* ram) override {
        m_bResting = false;
        m_iSilentFrames = 0;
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
    bool SignalAtRest() const noexcept { return false; }
    void Rest(float**, int, int) noexcept {}
    static bool AllZero(const float* x, size_t n) noexcept {
        for (size_t i = 0; i < n; ++i)
            if (x[i] != 0.0f)
                return false;
        return true;
    }

    Record* m_pState = nullptr;
    const Record* m_pInitRam = nullptr;

private:
    Family& self() noexcept { return static_cast<Family&>(*this); }
    template <bool Adding> void Run(float** in, float** out, int count, int channel) noexcept {
        const bool silent =
            count > 0 && AllZero(in[channel], size_t(count)) && AllZero(in[channel + 1], size_t(count));
        if (!silent) {
            m_bResting = false;
            m_iSilentFrames = 0;
        } else if (m_bResting) {
            self().Rest(in, count, channel);
            if constexpr (!Adding) {
                std::fill_n(out[channel], count, 0.0f);
                std::fill_n(out[channel + 1], count, 0.0f);
            }
            return;
        }
        self().template Render<Adding>(in, out, count, channel);
        if (silent && (m_iSilentFrames += count) >= kRestCheckFrames) {
            m_iSilentFrames = 0;
            m_bResting = self().SignalAtRest();
        }
    }

    bool m_bResting = false;
    int m_iSilentFrames = 0;
};
