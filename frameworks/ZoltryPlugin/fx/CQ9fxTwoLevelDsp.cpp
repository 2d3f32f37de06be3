/*
 * Turns sets of parameters 3 and 4 into timed events on the level floats a derived type keeps, and
 * those levels into per-sample gains; other ids pass to the family base. NextLevels advances both
 * glides on each call, so it must run once per sample.
 */
#include "fx/CQ9fxTwoLevelDsp.h"

#include "app/CParameter.h"
#include "fx/Q9fxDelayParts.h"

namespace velmar::q9app {

CQ9fxTwoLevelDsp::CQ9fxTwoLevelDsp(void* memory, long eventCapacity, const tagQ9fxParamSettings* settings,
                                   float level3Default, float level4Default)
    : CQ9fxFamilyDsp(memory, eventCapacity, settings, level3Default), m_fLevel4Default(level4Default) {}

void CQ9fxTwoLevelDsp::SetParameter(int id, float normalised, int sampleOffset) {
    if (id == 3 || id == 4) {
        // Without working memory the set is dropped, and the return below still keeps ids 3 and 4
        // from the base.
        if (float* target = m_pRam ? LevelTarget(id) : nullptr)
            AddEventFloat(sampleOffset, target,
                          CParameter::Regulate(float(CParameter::Quantize(normalised, 101, 0)), 0.0f, 100.0f));
        return;
    }
    CQ9fxFamilyDsp::SetParameter(id, normalised, sampleOffset);
}

float CQ9fxTwoLevelDsp::GetParameterDefault(int id) {
    if (id == 4)
        return CParameter::Regulate(m_fLevel4Default, 0.0f, 100.0f);
    return CQ9fxFamilyDsp::GetParameterDefault(id);
}

float CQ9fxTwoLevelDsp::NextLevels(const float level[2], float glide[2], float gain[2]) noexcept {
    const float master = NextWetGain();
    // Read without a null test: the work area must exist before audio runs.
    const float coefficient = m_pRam->common.glide[0];
    for (int k = 0; k < 2; ++k)
        gain[k] = master * Q9fxGlide(glide[k], level[k], coefficient);
    return master;
}

} // namespace velmar::q9app
