#pragma once

// Palvio's description tables: the synthesizer family's, whose PCM rows count the
// multisounds Palvio finds. The instrument class takes them over by deriving from this holder.

#include "synth/SynthParameterTables.h"

namespace velmar::sorvik::plugin::palvio {

using synth::PARAM_DESC;

class PalvioParameterTables : public synth::SynthParameterTables {};

} // namespace velmar::sorvik::plugin::palvio
