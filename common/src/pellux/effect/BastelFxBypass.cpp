#include "pellux/effect/BastelFxBypass.h"

namespace velmar::pellux::effect {

void BastelFxBypass::Process(float** stereo, unsigned frames) noexcept {
    // The messages are still consumed, as in every effect.
    if (frames > 0) scanEvents(frames - 1);
    (void)stereo;
}

int BastelFxBypass::SetParameter(int id, int value) noexcept {
    return (id == 2 || id == 3) ? (value & 127) : 0;
}

} // namespace velmar::pellux::effect
