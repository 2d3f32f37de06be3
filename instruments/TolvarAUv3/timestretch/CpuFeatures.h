#pragma once

namespace verrickProTSM {

// Whether the processor runs AVX2, the stretcher's and the pads' eight-lane and four-frame
// paths. Probed once as the library loads, so the render thread only reads it; false off
// x86-64.
bool HasAvx2() noexcept;

} // namespace verrickProTSM
