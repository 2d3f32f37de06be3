#pragma once

// The Pendro instrument as the runtime sees it: the family instrument class with the code
// "PEND" (unique ID and chunk code, data version 1538) and the Pendro tone generator.

#include "HespaAUv3/HespaVst.h"
#include "PendroAUv3/PendroTG.h"

namespace velmar::sorvik::plugin::pendro {

class PendroVst : public hespa::HespaVst {
public:
    static constexpr uint32_t kPendroCode = synth::ChunkCode("PEND");

    explicit PendroVst(audioMasterCallback callback);

    PendroTG& TG() noexcept;
};

} // namespace velmar::sorvik::plugin::pendro
