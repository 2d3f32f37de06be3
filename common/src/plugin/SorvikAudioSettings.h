// The audio file formats that can be imported, as name extensions without the dot.
#pragma once

#include <array>
#include <string>

namespace velmar::sorvik {

class SorvikAudioSettings {
public:
    static const std::array<std::string, 5>& supportedAudioFormats();
};

} // namespace velmar::sorvik
