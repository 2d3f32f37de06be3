// Built into each extension that carries the drum easy sequencer: when the extension's code
// is loaded, the sequencer's start-up check runs once; a mismatch is reported on standard
// error and ends the process with status -1, as a sequencer that counts steps wrongly must
// not play.
#include <cstdio>
#include <cstdlib>

#include "plugin/synth/vstxsynth/source/Q53710DrumEasySequencer.h"

namespace {

[[maybe_unused]] const bool kEasySequencerChecked = [] {
    if (!velmar::sorvik::plugin::cadrix::Q53710DrumEasySequencer::StartUpCheck(stderr)) {
        std::fputs("drum easy sequencer: the start-up check failed; the extension stops the process\n",
                   stderr);
        std::exit(-1);
    }
    return true;
}();

} // namespace
