#include "plugin/SMAudioSettings.h"

#include "plugin/SorvikAudioSettings.h"

const std::vector<std::string>& SMAudioSettings::supportedAudioFormats() {
    static const std::vector<std::string> formats(velmar::sorvik::SorvikAudioSettings::supportedAudioFormats().begin(),
                                                  velmar::sorvik::SorvikAudioSettings::supportedAudioFormats().end());
    return formats;
}

const std::vector<std::string>& SMAudioSettings::supportedAudioFormats_Cloud() {
    static const std::vector<std::string> formats = [] {
        std::vector<std::string> all = supportedAudioFormats();
        all.push_back("rx2");
        return all;
    }();
    return formats;
}
