#pragma once

// The Ulmar instrument as the runtime sees it: a shell with the adapter's operations,
// Ulmar's 161 flat parameters and its own DspActivity flag. It has no engine yet, so it
// makes no sound.

#include "synth/ShellVst.h"

namespace velmar::sorvik::plugin::ulmar {

class UlmarVst : public synth::ShellVst<UlmarVst, 161> {
public:
    using ShellVst::ShellVst;
};

} // namespace velmar::sorvik::plugin::ulmar
