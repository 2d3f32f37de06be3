/*
 * Stores each own parameter as a 0..1 position and converts it to a physical value on demand
 * through the settings table. SetParameter stores the position first and then calls the
 * algorithm's hook, which reads it back with Value and cooks smoother inputs. Indices below 32 go
 * to the base class, with names, labels and displays of the modulation slots replaced where the
 * algorithm declares a target. The dry/wet laws queue their results as timed events rather than
 * writing them directly.
 */
#include "effects/Q7240FxAlgo.h"

#include <cmath>

using Q7240::CParameter;

// The settings and target tables are kept by pointer, so they must outlive the object; the
// subclass shown here passes namespace constants.
CQ7240FxAlgo::CQ7240FxAlgo(void* ram, int capacity, const SQ7240FxParamSetting* settings, int count,
                           float dryWetDefault, const SQ7240FxDModTarget* dmods, int dmodCount)
    : CQ7240FxDsp(ram, capacity), m_pSettings(settings), m_iOwnCount(std::min(count, kMaxOwnParams)),
      m_fDryWetDefault(dryWetDefault), m_pDMods(dmods), m_iDModCount(dmodCount) {
    // Virtual calls made here reach this class's version, so m_fDryWetDefault and the table must
    // already be set.
    for (int i = 0; i < m_iOwnCount; ++i)
        m_afOwn[i] = GetParameterDefault(32 + i);
}

void CQ7240FxAlgo::SetRam(tagQ7240FxDspRam* ram) {
    CQ7240FxDsp::SetRam(ram);
    // Binding needs the new block from the base call, so it cannot move ahead of it.
    BindState();
    InitParameters();
}

bool CQ7240FxAlgo::HasDModTarget(int slot) const {
    for (int i = 0; i < m_iDModCount; ++i)
        if (m_pDMods[i].slot == slot)
            return true;
    return false;
}

// With 4 steps, position 2/3 scales to 2.67 and truncates to 2, so the value is min + 2. An index
// outside the table reads as 0.
float CQ7240FxAlgo::Value(int index) const {
    const int i = index - 32;
    if (i < 0 || i >= m_iOwnCount)
        return 0.0f;
    const SQ7240FxParamSetting& s = m_pSettings[i];
    if (s.steps > 0)
        return s.min + float(CParameter::Quantize(m_afOwn[i], s.steps, 0));
    return s.min + m_afOwn[i] * (s.max - s.min);
}

int CQ7240FxAlgo::Step(int index) const {
    return int(std::lround(Value(index)));
}

float CQ7240FxAlgo::SetParameter(int index, float value, int time) {
    if (index < 32) {
        const float stored = CQ7240FxDsp::SetParameter(index, value, time);
        OnCommonParameter(index, time);
        return stored;
    }
    const int i = index - 32;
    if (i >= m_iOwnCount)
        return value;
    float x = std::clamp(value, 0.0f, 1.0f);
    const SQ7240FxParamSetting& s = m_pSettings[i];
    // Snaps to the k / (steps - 1) grid: with 5 steps, 0.3 falls in bin 1 and is stored as 0.25. A
    // single step has no grid to snap to.
    if (s.steps > 1)
        x = CParameter::RegulateFromInt(CParameter::Quantize(x, s.steps, 0), s.steps, 0);
    // Must precede the hook, because Value reads this array.
    m_afOwn[i] = x;
    return OnOwnParameter(index, x, time);
}

float CQ7240FxAlgo::GetParameter(int index) {
    if (index < 32)
        return CQ7240FxDsp::GetParameter(index);
    const int i = index - 32;
    return i < m_iOwnCount ? m_afOwn[i] : 0.0f;
}

float CQ7240FxAlgo::GetParameterDefault(int index) {
    if (index == 1)
        return m_fDryWetDefault;
    if (index < 32)
        return CQ7240FxDsp::GetParameterDefault(index);
    const int i = index - 32;
    if (i >= m_iOwnCount)
        return 0.0f;
    const SQ7240FxParamSetting& s = m_pSettings[i];
    return (s.def - s.min) / (s.max - s.min);
}

std::string CQ7240FxAlgo::GetParameterLabel(int index) {
    if (index < 32) {
        const int slot = DModSlotOf(index);
        // Within each group of four from 16 on, offset 1 is the amount. Its unit is blanked
        // because GetParameterDisplay shows a plain -100 to 100 for slots with a target.
        if (slot >= 0 && HasDModTarget(slot) && ((index - 16) & 3) == 1)
            return "";
        return CQ7240FxDsp::GetParameterLabel(index);
    }
    const int i = index - 32;
    return i < m_iOwnCount ? m_pSettings[i].label : "";
}

std::string CQ7240FxAlgo::GetParameterName(int index) {
    if (index < 32) {
        const int slot = DModSlotOf(index);
        // Offset 2 in the group is the slot's value parameter, which takes the target's name.
        if (slot >= 0 && ((index - 16) & 3) == 2)
            for (int k = 0; k < m_iDModCount; ++k)
                if (m_pDMods[k].slot == slot)
                    return m_pDMods[k].name;
        return CQ7240FxDsp::GetParameterName(index);
    }
    const int i = index - 32;
    return i < m_iOwnCount ? m_pSettings[i].name : "";
}

std::string CQ7240FxAlgo::GetParameterDisplay(int index, float value) {
    if (index < 32) {
        const int slot = DModSlotOf(index);
        if (slot >= 0 && HasDModTarget(slot) && ((index - 16) & 3) == 1)
            return FloatToString(value * 200.0f - 100.0f);
        return CQ7240FxDsp::GetParameterDisplay(index, value);
    }
    const int i = index - 32;
    return i < m_iOwnCount ? OwnDisplay(index, std::clamp(value, 0.0f, 1.0f)) : "";
}

void CQ7240FxAlgo::SetOwnTarget(int k, float target, int time, bool withOffset) {
    const float c = Word(kRamOwnCoeff + k);
    AddEventFloat(time, &Word(kRamOwnInput + k), target * (1.0f - c) + (withOffset ? 0.01f : 0.0f));
}

// An amount of 0.5 means no modulation. Both gains meet at 0.75 for w = 0.5, and the ends are pure
// dry and pure wet.
void CQ7240FxAlgo::CalcDelayDryWet(int time, int dry, bool withOffset) {
    float w = Word(kRamDryWet) + (2.0f * Word(kRamDryWetAmt) - 1.0f) * Word(kRamDryWetBipolar);
    ClipRange(&w, 0.0f, 1.0f);
    const float wetGain = w < 0.5f ? 1.5f * w : 0.5f * w + 0.5f;
    const float dryGain = w < 0.5f ? 1.0f - 0.5f * w : 1.5f - 1.5f * w;
    // The target word keeps the mix position w, while the smoother input below is driven by the
    // gain derived from it.
    AddEventFloat(time, &Word(kRamTarget + 1), w);
    AddEventFloat(time, &Word(kRamInput + 1), wetGain * (1.0f - Word(kRamCoeff + 1)) + 0.01f);
    SetOwnTarget(dry, dryGain, time, withOffset);
}

// A stored 0.25 without modulation becomes b = -0.5, giving wet -0.75 and dry 0.75. The dry
// smoother is fed with the offset, so it must be advanced with it.
void CQ7240FxAlgo::CalcBipolarDryWet(int time, int dry) {
    float b =
        (2.0f * Word(kRamDryWet) - 1.0f) + (2.0f * Word(kRamDryWetAmt) - 1.0f) * Word(kRamDryWetBipolar);
    ClipRange(&b, -1.0f, 1.0f);
    const float a = std::fabs(b);
    float wetGain = a < 0.5f ? 1.5f * a : 0.5f + 0.5f * a;
    const float dryGain = a < 0.5f ? 1.0f - 0.5f * a : 1.5f - 1.5f * a;
    if (b < 0.0f)
        wetGain = -wetGain;
    AddEventFloat(time, &Word(kRamTarget + 1), b);
    AddEventFloat(time, &Word(kRamInput + 1), wetGain * (1.0f - Word(kRamCoeff + 1)) + 0.01f);
    SetOwnTarget(dry, dryGain, time, true);
}
