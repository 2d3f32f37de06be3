// The vector forms of the Jaspin sync and cross-modulation kernel: the arithmetic of
// JaspinKernels::VcoSyncXModDoubleCpp in the same order (the family's synced-pairs step,
// HespaLaneSteps.inc, with Jaspin's waveforms), one voice group per step on four lanes (SSE2
// or NEON), two groups per step on AVX2. It changes only the lanes whose active bit is set.
// An oscillator whose level is 0 in every lane, and which modulates nothing, skips its
// waveform; its phase moves on.

#include "HespaAUv3/HespaKernels.h"
#include "HespaAUv3/HespaVectorOscillatorKernels.h"
#include "JaspinAUv3/JaspinKernels.h"

namespace velmar::sorvik::plugin::jaspin {

void JaspinKernels::VcoSyncXModDouble(const Context& ctx, int groups, Group* const* group) noexcept {
    using namespace hespa::vector_oscillator_kernels;
    SyncPairsVector<SetWaves4<hespa::HespaKernels::WaveSet::kJaspin>>(ctx, groups, group);
}

} // namespace velmar::sorvik::plugin::jaspin
