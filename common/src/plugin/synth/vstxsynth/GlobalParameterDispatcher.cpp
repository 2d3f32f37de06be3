/*
 * Forwards the tempo to the effect slot and describes the two global parameters; no value is
 * stored here.
 */
#include "plugin/synth/vstxsynth/GlobalParameterDispatcher.h"

#include "effects/CadrixMultiEffector.h"

namespace velmar::sorvik::plugin::cadrix {

namespace {
const IParameter::ParameterDescription kGlobal[] = {
    {"BPMx10", 0, 3000, 1200},
    {"Trigger", 0, 0, 0},
};
const IParameter::ParameterDescription kUnknown = {"---", 0, 0, 0};
} // namespace

void GlobalParameterDispatcher::setParameter(int32_t id, int32_t& value) {
    // The value goes on in tenths, 1200 for 120 BPM; without an effector it is dropped.
    if (id == 0 && effector_)
        effector_->SetTempo(value);
}

// An unknown id gets the placeholder entry, so the answer is never null.
const IParameter::ParameterDescription* GlobalParameterDispatcher::getParameterDescription(int32_t id) {
    return id == 0 || id == 1 ? &kGlobal[id] : &kUnknown;
}

} // namespace velmar::sorvik::plugin::cadrix
