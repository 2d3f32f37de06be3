#pragma once

// The Rillet instrument as the runtime sees it: the family instrument class with the code
// "RILL" (unique ID and chunk code, data version 1538) and the Rillet tone generator.

#include "HespaAUv3/HespaVst.h"
#include "RilletAUv3/RilletTG.h"

namespace velmar::sorvik::plugin::rillet {

class RilletVst : public hespa::HespaVst {
public:
    static constexpr uint32_t kRilletCode = synth::ChunkCode("RILL");

    explicit RilletVst(audioMasterCallback callback);

    RilletTG& TG() noexcept;
};

} // namespace velmar::sorvik::plugin::rillet
