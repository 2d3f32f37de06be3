/*
 * Serves one shared list, built on the first call and never changed afterwards.
 */
#include "plugin/SorvikAudioSettings.h"

namespace velmar::sorvik {

const std::array<std::string, 5>& SorvikAudioSettings::supportedAudioFormats() {
    static const std::array<std::string, 5> formats = {"wav", "aif", "aiff", "mp3", "m4a"};
    return formats;
}

} // namespace velmar::sorvik
