#pragma once

// The Ulmar instrument as the runtime sees it: a shell with the adapter's operations and
// Ulmar's 161 flat parameters. No engine is specified for it, so it makes no sound.

#include <atomic>

#include "synth/ShellVst.h"

namespace velmar::sorvik::plugin::ulmar {

class UlmarVst : public synth::ShellVst<UlmarVst, 161> {
public:
    // Set by a main-queue task of the kernel's hook; until then MIDI is ignored.
    static std::atomic<bool> DspActivity;

    using ShellVst::ShellVst;
};

} // namespace velmar::sorvik::plugin::ulmar
