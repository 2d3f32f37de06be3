#pragma once

// The Jaspin instrument as the runtime sees it: the synthesizer skeleton's instrument class
// (programs, edit buffer, globals, the two effect slots, MIDI, tempo and the bank chunk) with
// the code "JASP", data version 1540, the Jaspin tone generator and Jaspin's program rows
// ("Arp Range" of six positions, PCM rows of one value). Blocks stored with data version
// 1539 or lower move "Arp Range" from its three old positions onto the six new ones.

#include <cstdint>

#include "JaspinAUv3/JaspinTG.h"
#include "PalvioAUv3/PalvioVst.h"

namespace velmar::sorvik::plugin::jaspin {

class JaspinVst : public palvio::PalvioVst {
public:
    static constexpr uint32_t kInstrumentCode = synth::ChunkCode("JASP");
    static constexpr int32_t kDataVersion = 1540;

    explicit JaspinVst(audioMasterCallback callback);

    JaspinTG& TG() { return ToneGeneratorAs<JaspinTG>(); }

    // The identity the instrument class is built with.
    static FamilyIdentity JaspinIdentity();
    // The step from a block of data version 1539 or lower: in every stored program and the
    // three program images, "Arp Range" 0, 0.5 and 1 ("1 OCTAVE", "2 OCTAVE", "FULL" of
    // three) become 0, 0.2 and 1 of six.
    static void MigrateArpRange(uint8_t* block, int32_t storedVersion) noexcept;
};

} // namespace velmar::sorvik::plugin::jaspin
