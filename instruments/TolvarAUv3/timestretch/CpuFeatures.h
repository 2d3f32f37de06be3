#pragma once

namespace verrickProTSM {

// Whether the processor runs AVX2, the stretcher's and the pads' eight-lane and four-frame
// paths. Probed once as the library loads, so the render thread only reads it; false off
// x86-64.
bool HasAvx2() noexcept;

// Turns the AVX2 paths off (or back on where the processor runs them), so that tests can
// hold the portable paths to them on one machine.
void UseAvx2ForTesting(bool use) noexcept;

} // namespace verrickProTSM
