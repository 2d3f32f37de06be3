#pragma once

// The Wenlo instrument as the runtime sees it: the family instrument class with the code
// "WENL", the product strings "Brasko" and the Wenlo tone generator. Its program rows are
// the family's; chunks, programs, effect slots, MIDI and tempo are the family class's.

#include "HespaAUv3/HespaVst.h"
#include "WenloAUv3/WenloTG.h"

namespace velmar::sorvik::plugin::wenlo {

class WenloVst : public hespa::HespaVst {
public:
    static constexpr uint32_t kWenloCode = synth::ChunkCode("WENL");

    explicit WenloVst(audioMasterCallback callback);

    // The Wenlo tone generator behind the family interface.
    WenloTG& TG() { return dynamic_cast<synth::FamilyToneGeneratorAdapter<WenloTG>&>(ToneGenerator()).Get(); }
};

} // namespace velmar::sorvik::plugin::wenlo
