/*
 * Builds the sound set table once, on the first call, pairing each factory title with the folder
 * prefix at the same index.
 */
#include "ZentorSoundSets.h"

#include "SXZentorCartridgeLibrary.h"

const std::vector<ZentorSoundSet>& zentorSoundSets() {
    // Five prefixes in mixed case, two in the title's capitals.
    static const std::vector<ZentorSoundSet> sets = [] {
        const char* const prefixes[] = {"Star Raider", "Cave Runner", "Neon Knight", "Pixel Quest",
                                        "Robo Blast",  "SKY PATROL",  "DUNGEON BELL"};
        std::vector<ZentorSoundSet> list;
        for (unsigned long t = 0; t < SXZentorCartridgeLibrary::kFactoryTitles; ++t) {
            const std::string title = SXZentorCartridgeLibrary::getGameTitleName(t);
            // With no space in the title, npos + 1 wraps to 0 and the first letter is doubled.
            const std::string initials{title[0], title[title.find(' ') + 1]};
            list.push_back({title, prefixes[t], initials});
        }
        return list;
    }();
    return sets;
}
