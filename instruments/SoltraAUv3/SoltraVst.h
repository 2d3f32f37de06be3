#pragma once

// The Soltra instrument as the runtime sees it: the family instrument class with the code
// "SOLT", the names "Brasko" and "VELMAR", Hespa's description tables and the Soltra tone
// generator. Chunks (data version 1538, older blocks migrated), programs, effect slots,
// MIDI and tempo are the family class's.

#include "HespaAUv3/HespaVst.h"
#include "SoltraAUv3/SoltraTG.h"

namespace velmar::sorvik::plugin::soltra {

class SoltraVst : public hespa::HespaVst {
public:
    static constexpr uint32_t kSoltraCode = synth::ChunkCode("SOLT");

    explicit SoltraVst(audioMasterCallback callback);

    // The Soltra tone generator.
    SoltraTG& TG();
};

} // namespace velmar::sorvik::plugin::soltra
