#pragma once

// The Glenth instrument as the runtime sees it: the skeleton's instrument class (programs,
// parameters, the two insert-effect slots, MIDI, tempo) with the code "GLEN", the Glenth
// tone generator, "VCO 1 PCM" to "VCO 4 PCM" ranging over its multisounds, and the
// second-generation bank chunk: data version 1538, older blocks (1537 and lower) upgraded
// by the family's steps, a 1538 block keeping its effect settings.

#include "GlenthAUv3/GlenthTG.h"
#include "PalvioAUv3/PalvioVst.h"
#include "synth/SynthBankChunk.h"

namespace velmar::sorvik::plugin::glenth {

class GlenthVst : public palvio::PalvioVst {
public:
    static constexpr uint32_t kGlenthCode = synth::ChunkCode("GLEN");
    static constexpr int32_t kGlenthDataVersion = synth::SynthBankChunk::kDataVersion;

    explicit GlenthVst(audioMasterCallback callback = nullptr);

    GlenthTG& TG() { return ToneGeneratorAs<GlenthTG>(); }
};

} // namespace velmar::sorvik::plugin::glenth
