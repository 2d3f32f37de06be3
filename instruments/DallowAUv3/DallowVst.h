#pragma once

// The Dallow instrument: the skeleton's instrument class with Dallow's code ("DALL"),
// data version 1539, names and tone generator. Its "VCO n PCM" rows count the
// multisound sources of the tone generator's bank.

#include "DallowAUv3/DallowTG.h"
#include "PalvioAUv3/PalvioVst.h"

namespace velmar::sorvik::plugin::dallow {

class DallowVst : public palvio::PalvioVst {
public:
    static constexpr uint32_t kInstrumentCode = synth::ChunkCode("DALL");
    static constexpr int32_t kDataVersion = 1539;
    static constexpr int sm_iCompBufSize = 1484000;

    static FamilyIdentity Identity();

    explicit DallowVst(audioMasterCallback callback);

    DallowTG& TG() { return ToneGeneratorAs<DallowTG>(); }
};

} // namespace velmar::sorvik::plugin::dallow
