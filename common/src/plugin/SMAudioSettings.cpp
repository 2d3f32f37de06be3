/*
 * Builds two lists of file name extensions once each, on first use, and hands out references that
 * stay valid until the program's static objects are destroyed.
 */
#include "plugin/SMAudioSettings.h"

#include "plugin/SorvikAudioSettings.h"

const std::vector<std::string>& SMAudioSettings::supportedAudioFormats() {
    static const std::vector<std::string> formats = [] {
        const auto& engine = velmar::sorvik::SorvikAudioSettings::supportedAudioFormats();
        return std::vector<std::string>(engine.begin(), engine.end());
    }();
    return formats;
}

const std::vector<std::string>& SMAudioSettings::supportedAudioFormats_Cloud() {
    static const std::vector<std::string> formats = [] {
        // Working on a copy keeps "rx2" out of the list the other method returns.
        std::vector<std::string> all = supportedAudioFormats();
        all.push_back("rx2");
        return all;
    }();
    return formats;
}
