#pragma once

// The runtime's processor adapter of the keyboard: the VST-style adapter of the runtime
// over one engine object, which it owns. Per block it drains the parameter ring into
// `setParameter` and renders; chunks are always bank chunks, programs are written into
// bank 0, and the LED states 0 and 1 are the two modulation generators.

#include <string>

#include "plugin/CSR4Synth.h"

namespace velmar::sorvik::plugin::krevis {

template <typename T> class KrevisSynth : public velmar::sr4::CSR4Synth<T> {
public:
    std::string getEngineType() override { return "krevis"; }
};

} // namespace velmar::sorvik::plugin::krevis
