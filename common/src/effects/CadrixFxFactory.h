#pragma once

// Creators of the slot effects built from plain kernels. Each returns a new
// effect that the caller owns and destroys through CadrixFx's destructor.

#include "effects/CadrixFx.h"

namespace velmar::sorvik::plugin::cadrix::effects {

class CadrixFxMemoryAssigner;

CadrixFx* createPeakingEq();
CadrixFx* createTremolo();
CadrixFx* createAutopan();
CadrixFx* createPhaser();
CadrixFx* createDistortion();
CadrixFx* createCompressor();
CadrixFx* createCombfilter();
CadrixFx* createDecimator();
CadrixFx* createDriver();
// Registers the new effect's memory-user part with the assigner.
CadrixFx* createGateReverb(CadrixFxMemoryAssigner* assigner);
CadrixFx* createPump();
CadrixFx* createSlicer();
CadrixFx* createRingMod();

} // namespace velmar::sorvik::plugin::cadrix::effects
