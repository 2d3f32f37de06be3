// The audio file formats the sample import screens accept, as name extensions without the
// dot: the engine's list, and for the screens that also take REX loops that list plus "rx2".
#pragma once

#include <string>
#include <vector>

class SMAudioSettings {
public:
    SMAudioSettings() = delete;

    static const std::vector<std::string>& supportedAudioFormats();
    static const std::vector<std::string>& supportedAudioFormats_Cloud();
};
