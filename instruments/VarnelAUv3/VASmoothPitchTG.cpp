#include "VarnelAUv3/VASmoothPitchTG.h"

namespace velmar::quenrel {

VASmoothPitchTG::VASmoothPitchTG()
{
    for (auto& group : groups_)
        group = new VOICE_PARAM();
    SetSampleRate(44100.0f);
}

VASmoothPitchTG::~VASmoothPitchTG()
{
    for (auto* group : groups_)
        delete group;
}

void VASmoothPitchTG::SetSampleRate(float sampleRate)
{
    tables_ = VarnelRateTables::ForRate(sampleRate);
}

} // namespace velmar::quenrel
