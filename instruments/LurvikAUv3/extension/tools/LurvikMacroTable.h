#pragma once

// The Lurvik macro parameters. 0..16 are the panel's controls: the carriers' waveform
// (VCOs 2-4), their three levels ("LOW", "HIGH", "HIGHER"), noise, filter type, cutoff,
// resonance, the amplifier envelope, and the knobs: the modulator's pitch (VCO 1, which
// bends VCOs 2-4), the cross-modulation depth, the filter envelope's amount and time, and
// the volume. 17 and 18 are the bender and the damper. The rest reach every further
// program and effect parameter.
//
// The panel's two LED selectors step through three and four states; their rows have one
// more step between the states (PWM after Triangle; SR4 after LPF12 and VQ40 after BPF),
// so that the LEDs land on the waveforms and filter types they are labelled with while
// the host and automation reach every choice the engine offers.

#include <string>
#include <vector>

#include "MacroTable.h"

namespace lurvik_resources {

std::vector<velmar::sorvik::tools::MacroRow> lurvikMacroTable(const std::vector<std::string>& effectNames);

} // namespace lurvik_resources
