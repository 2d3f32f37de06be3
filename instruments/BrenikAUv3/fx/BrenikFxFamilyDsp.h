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
    // For families whose numbered classes plug their data in after construction.
    void SetTypeData(const int (*settings)[3], float dryWet) noexcept {
        m_pParamSettings = settings;
        m_fDryWet = dryWet;
    }

    float m_afParam[kMaxParams] = {};
    const int (*m_pParamSettings)[3] = nullptr;

private:
    int m_iNumParams = 0;
    NameTable m_pNames = nullptr;
    NameTable m_pLabels = nullptr;
    float m_fDryWet = 100.0f;
};
