#include "effects/CadrixFxFactory.h"

#include "effects/CadrixFxDecimator.h"
#include "effects/CadrixFxMemoryAssigner.h"
#include "effects/EffectAdapter.h"
#include "effects/GateReverb.h"
#include "effects/PassThroughFx.h"
#include "effects/PeakingEQ.h"
#include "effects/Q52600Autopan.h"
#include "effects/Q52600Distortion.h"
#include "effects/Q52600Drive.h"
#include "effects/Q52600Phaser.h"
#include "effects/Q52600Tremolo.h"
#include "effects/Ringmod.h"

// Kernels still being written are stood in for by a pass-through effect until
// their headers exist.
#if __has_include("effects/Pump.h")
#include "effects/Pump.h"
#define SORVIK_HAS_PUMP 1
#endif
#if __has_include("effects/Slicer.h")
#include "effects/Slicer.h"
#define SORVIK_HAS_SLICER 1
#endif
#if __has_include("effects/CombFilter.h")
#include "effects/CombFilter.h"
#define SORVIK_HAS_COMBFILTER 1
#endif
#if __has_include("effects/CadrixFxStereoCompressor.h")
#include "effects/CadrixFxStereoCompressor.h"
#define SORVIK_HAS_STEREOCOMPRESSOR 1
#endif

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
#ifdef SORVIK_HAS_STEREOCOMPRESSOR
    return new EffectAdapter<StereoCompressorImpl::CadrixFxStereoCompressor>();
#else
    return new PassThroughFx();
#endif
}

CadrixFx* createCombfilter() {
#ifdef SORVIK_HAS_COMBFILTER
    return new EffectAdapter<CombFilter>();
#else
    return new PassThroughFx();
#endif
}

CadrixFx* createDecimator() {
    return new EffectAdapter<CadrixFxDecimator>();
}

CadrixFx* createDriver() {
    return new EffectAdapter<Q52600Drive>();
}

CadrixFx* createGateReverb(CadrixFxMemoryAssigner* assigner) {
    auto* effect = new EffectAdapter2<GateReverb>();
    if (assigner)
        assigner->addMemoryUser(effect);
    return effect;
}

CadrixFx* createPump() {
#ifdef SORVIK_HAS_PUMP
    return new EffectAdapter<Pump>();
#else
    return new PassThroughFx();
#endif
}

CadrixFx* createSlicer() {
#ifdef SORVIK_HAS_SLICER
    return new EffectAdapter<Slicer>();
#else
    return new PassThroughFx();
#endif
}

CadrixFx* createRingMod() {
    return new EffectAdapter<Ringmod>();
}

} // namespace velmar::sorvik::plugin::cadrix::effects
