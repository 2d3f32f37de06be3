#pragma once

// Zentor's factory sound sets, one per game title, in the sample browser's order: the
// display title (the game title), the top-level folder of its samples (the folder prefix)
// and the two-letter section index title.

#include <string>
#include <vector>

struct ZentorSoundSet {
    std::string title;
    std::string prefix;
    std::string indexTitle;
};

const std::vector<ZentorSoundSet>& zentorSoundSets();
