#pragma once

// The Varnel instrument as the runtime sees it: the family instrument class with the code
// "VARN", the Varnel tone generator and its program rows (the four VCO Semitone rows are
// continuous semitones -24..24, format 32). Chunks, programs, effects slots, MIDI and
// tempo are the family class's.

#include "HespaAUv3/HespaVst.h"

namespace velmar::quenrel {

class VASmoothPitchVst : public velmar::sorvik::plugin::hespa::HespaVst {
public:
    static constexpr uint32_t kVarnelCode = velmar::sorvik::plugin::synth::ChunkCode("VARN");

    explicit VASmoothPitchVst(audioMasterCallback callback);

    // Varnel's description of program row `index`.
    static velmar::sorvik::plugin::synth::PARAM_DESC VarnelProgRow(int index);
};

} // namespace velmar::quenrel
