#pragma once

// The instrument of the Quasso extension as the runtime sees it: a shell with the
// adapter's operations and its own DspActivity flag. It has neither an engine nor a parameter
// table yet, so it has no flat parameters and makes no sound.

#include "synth/ShellVst.h"

namespace velmar::sorvik::plugin::drellin {

class DrellinVst : public synth::ShellVst<DrellinVst, 0> {
public:
    using ShellVst::ShellVst;
};

} // namespace velmar::sorvik::plugin::drellin
