#pragma once

// The instrument of the Quasso extension as the runtime sees it: a shell with the
// adapter's operations. Neither its engine nor its parameter table is specified, so it
// has no flat parameters and makes no sound.

#include <atomic>

#include "synth/ShellVst.h"

namespace velmar::sorvik::plugin::drellin {

class DrellinVst : public synth::ShellVst<DrellinVst, 0> {
public:
    // Set by a main-queue task of the kernel's hook; until then MIDI is ignored.
    static std::atomic<bool> DspActivity;

    using ShellVst::ShellVst;
};

} // namespace velmar::sorvik::plugin::drellin
