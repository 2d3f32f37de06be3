// The importable audio formats published for the import screens and the engine.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/SMAudioSettings.h"
#include "plugin/SorvikAudioSettings.h"

namespace {

// Vectors compare element by element, so the order of the formats is checked along with the names.
TEST(SMAudioSettings, ListsTheFiveAudioFormatsAndTheCloudListAddsRex) {
    using List = std::vector<std::string>;
    const List five = {"wav", "aif", "aiff", "mp3", "m4a"};
    EXPECT_EQ(SMAudioSettings::supportedAudioFormats(), five);
    EXPECT_EQ(SMAudioSettings::supportedAudioFormats_Cloud(),
              (List{"wav", "aif", "aiff", "mp3", "m4a", "rx2"}));
    // The engine's list is copied through its iterators into a List, so the comparison does not
    // depend on its container type.
    const auto& engine = velmar::sorvik::SorvikAudioSettings::supportedAudioFormats();
    EXPECT_EQ(List(engine.begin(), engine.end()), five);
}

} // namespace
