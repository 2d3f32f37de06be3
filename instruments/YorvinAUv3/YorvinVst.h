#pragma once

// The Yorvin instrument as the runtime sees it: the skeleton's instrument class with the
// code "YORV" (data version 1539), the Yorvin tone generator, a six-value "Arp Range"
// ("1 OCTAVE" to "5 OCTAVE" and "FULL") with the migration step that brings older banks
// to it, and "VCO 1 PCM" to "VCO 4 PCM" ranging over the tone generator's multisound
// sources. Programs, chunks, effect slots, MIDI (sequencer event commands included) and
// tempo are the skeleton's.

#include "PalvioAUv3/PalvioVst.h"
#include "YorvinAUv3/YorvinTG.h"

namespace velmar::sorvik::plugin::yorvin {

class YorvinVst : public palvio::PalvioVst {
public:
    static constexpr uint32_t kYorvinCode = synth::ChunkCode("YORV");
    static constexpr int32_t kYorvinDataVersion = 1539;
    static constexpr int kArpRangeRow = 60;

    explicit YorvinVst(audioMasterCallback callback = nullptr);

    YorvinTG& TG() { return ToneGeneratorAs<YorvinTG>(); }

    // Yorvin's description of program row `index`.
    static palvio::PARAM_DESC YorvinProgRow(int index, int multisoundCount);
    // Upgrades a block of data version 1538 or lower: the skeleton's steps, then "Arp
    // Range" from three values to six ("FULL" stays "FULL").
    static void MigrateOldData(uint8_t* block) noexcept;
};

} // namespace velmar::sorvik::plugin::yorvin
