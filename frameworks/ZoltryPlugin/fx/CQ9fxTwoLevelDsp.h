#pragma once

// Base of the types whose halves have a level each: parameter 3 sets the first half's
// level and 4 the second's, both kept in the type's work area (GetParameter (3, 4) still
// answers the common block, which these types do not write). The switch and a type change
// fade both halves through the output stage's wet gain, and each level glides on its own.

#include "fx/CQ9fxFamilyDsp.h"

namespace velmar::q9app {

class CQ9fxTwoLevelDsp : public CQ9fxFamilyDsp {
public:
    CQ9fxTwoLevelDsp(void* memory, long eventCapacity, const tagQ9fxParamSettings* settings, float level3Default,
                     float level4Default);

    void SetParameter(int id, float normalised, int sampleOffset) override;
    float GetParameterDefault(int id) override;

protected:
    // Where the type keeps the level of id 3 or 4 (null without memory).
    virtual float* LevelTarget(int id) noexcept = 0;
    // One sample of both halves' gains from their levels and the glides beside them;
    // returns the shared fade (the switch and the type change).
    float NextLevels(const float level[2], float glide[2], float gain[2]) noexcept;

private:
    float m_fLevel4Default;
};

} // namespace velmar::q9app
