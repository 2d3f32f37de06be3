#pragma once

// The Lurvik instrument as the runtime sees it: the family instrument class with the code
// "LURV" (unique ID and chunk code, data version 1538) and the Lurvik tone generator.
// Programs, parameters, chunks, effect slots, MIDI and tempo are the family class's.

#include "HespaAUv3/HespaVst.h"
#include "LurvikAUv3/LurvikTG.h"

namespace velmar::sorvik::plugin::lurvik {

class LurvikVst : public hespa::HespaVst {
public:
    static constexpr uint32_t kLurvikCode = synth::ChunkCode("LURV");

    explicit LurvikVst(audioMasterCallback callback);

    LurvikTG& TG() noexcept;
};

} // namespace velmar::sorvik::plugin::lurvik
