/*
 * Builds effects by wrapping a kernel class in an EffectAdapter, which gives it the CadrixFx
 * interface that callers work with. The functions keep no state, so two calls give two independent
 * effects. Only the gate reverb differs, since it also has to be made known to the memory
 * assigner.
 */
#include "effects/CadrixFxFactory.h"

#include "effects/CadrixFxDecimator.h"
#include "effects/CadrixFxMemoryAssigner.h"
#include "effects/CadrixFxStereoCompressor.h"
#include "effects/CombFilter.h"
#include "effects/EffectAdapter.h"
#include "effects/GateReverb.h"
#include "effects/PeakingEQ.h"
#include "effects/Pump.h"
#include "effects/Q52600Autopan.h"
#include "effects/Q52600Distortion.h"
#include "effects/Q52600Drive.h"
#include "effects/Q52600Phaser.h"
#include "effects/Q52600Tremolo.h"
#include "effects/Ringmod.h"
#include "effects/Slicer.h"

namespace velmar::sorvik::plugin::cadrix::effects {

CadrixFx* createPeakingEq() {
    return new EffectAdapter<PeakingEQ>();
}

CadrixFx* createTremolo() {
    return new EffectAdapter<Q52600Tremolo>();
}

CadrixFx* createAutopan() {
    return new EffectAdapter<Q52600Autopan>();
}

CadrixFx* createPhaser() {
    return new EffectAdapter<Q52600Phaser>();
}

CadrixFx* createDistortion() {
    return new EffectAdapter<Q52600Distortion>();
}

CadrixFx* createCompressor() {
    return new EffectAdapter<StereoCompressorImpl::CadrixFxStereoCompressor>();
}

CadrixFx* createCombfilter() {
    return new EffectAdapter<CombFilter>();
}

CadrixFx* createDecimator() {
    return new EffectAdapter<CadrixFxDecimator>();
}

CadrixFx* createDriver() {
    return new EffectAdapter<Q52600Drive>();
}

CadrixFx* createGateReverb(CadrixFxMemoryAssigner* assigner) {
    // The concrete pointer type is kept because the one object serves twice: as the memory user
    // passed to the assigner and as the CadrixFx returned. With a null assigner the effect is
    // still created, just not registered.
    auto* effect = new EffectAdapter2<GateReverb>();
    if (assigner)
        assigner->addMemoryUser(effect);
    return effect;
}

CadrixFx* createPump() {
    return new EffectAdapter<Pump>();
}

CadrixFx* createSlicer() {
    return new EffectAdapter<Slicer>();
}

CadrixFx* createRingMod() {
    return new EffectAdapter<Ringmod>();
}

} // namespace velmar::sorvik::plugin::cadrix::effects
