/*
 * Decides whether a format is usable; the finite check also rejects an infinite rate.
 */
#include "audiounit/AudioFormat.h"

#include <cmath>

namespace au {

bool AudioFormat::isValid() const noexcept {
    return std::isfinite(sampleRate_) && sampleRate_ > 0.0 && channelCount_ > 0;
}

} // namespace au
