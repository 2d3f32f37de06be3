/*
 * Checks the two synthesized drum sets and the encoder that turns such sets into files. The set
 * tests run the real generators and measure the words they return: names, categories, sizes, peak
 * level and a rough pitch taken from zero crossings. The encoder test uses two tiny hand-made
 * sounds instead, so that the expected bytes can be written out in full.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "DrumKitSounds.h"
#include "DrumRomFiles.h"

using namespace drum_rom_gen;

namespace {

// firstNames and firstCategories are read with one index, so they need the same length. Holding
// the generator as a function pointer puts off the synthesis until a test calls it.
struct SetCase {
    const char* folder;
    std::vector<DrumSound> (*sounds)();
    std::vector<std::string> firstNames;
    std::vector<int> firstCategories;
    size_t laneCapFrames;  // the longest sample a lane of that instrument plays whole
};

const SetCase kSets[] = {
    {"CadrixPCM",
     cadrixSounds,
     {"Kick", "Side Stick", "Snare", "Hand Clap", "Snare 2", "Low Tom", "Closed Hat", "High Tom"},
     {kKick, kSideStick, kSnare, kClap, kSnare, kTom, kClosedHat, kTom},
     264598},
    {"EltrumPCM", eltrumSounds, {"Kick", "Snare", "Closed Hat", "Clap"}, {kKick, kSnare, kClosedHat, kClap}, 352798},
};

// Zero crossings per second over a stretch of a channel: a rough brightness.
double crossingRate(const std::vector<int16_t>& words, int32_t rate, double from, double to) {
    // A stretch that reaches past the channel is cut at its end, and one that starts beyond it
    // gives 0. A steady tone crosses zero twice per cycle, so 100 Hz counts as about 200.
    const auto begin = size_t(from * rate), end = std::min(words.size(), size_t(to * rate));
    int crossings = 0;
    for (size_t i = begin + 1; i < end; ++i)
        crossings += (words[i - 1] < 0) != (words[i] < 0);
    return end > begin ? crossings / (double(end - begin) / rate) : 0.0;
}

// The result refers into the list, which has to outlive it and hold at least one sound. A missing
// name is recorded as a failure, and the first sound is returned so that the test can run on.
const DrumSound& named(const std::vector<DrumSound>& sounds, const std::string& name) {
    for (const DrumSound& s : sounds)
        if (s.name == name)
            return s;
    ADD_FAILURE() << "no sound " << name;
    return sounds.front();
}

} // namespace

TEST(DrumRomSets, FirstRecordsAreAPlayableKitAndEverySoundFitsItsLane) {
    for (const SetCase& c : kSets) {
        SCOPED_TRACE(c.folder);
        const std::vector<DrumSound> sounds = c.sounds();
        EXPECT_GE(sounds.size(), 60u);
        EXPECT_LE(sounds.size(), 100u);
        for (size_t i = 0; i < c.firstNames.size(); ++i) {
            EXPECT_EQ(sounds[i].name, c.firstNames[i]);
            EXPECT_EQ(sounds[i].category, c.firstCategories[i]) << c.firstNames[i];
        }
        std::set<std::string> names;
        std::set<int> categories;
        size_t bytes = 0;
        for (const DrumSound& s : sounds) {
            SCOPED_TRACE(s.name);
            // insert() reports false for a name already in the set. named() would find only the
            // first of two equal names.
            EXPECT_TRUE(names.insert(s.name).second) << "name used twice";
            EXPECT_LE(s.name.size(), 12u);
            EXPECT_GE(s.category, 0);
            EXPECT_LT(s.category, kCategoryCount);
            categories.insert(s.category);
            // 64 is the length at which toWords() stops trimming a quiet tail.
            EXPECT_GE(s.left.size(), 64u);
            EXPECT_LE(s.left.size(), c.laneCapFrames);
            EXPECT_TRUE(s.right.empty() || s.right.size() <= c.laneCapFrames);
            int peak = 0;
            for (int16_t w : s.left)
                peak = std::max(peak, std::abs(int(w)));
            EXPECT_GT(peak, 20000) << "too quiet";
            bytes += 2 * (s.left.size() + s.right.size());
        }
        // Together with the range checks above, this count means that no category is left without
        // a sound.
        EXPECT_EQ(categories.size(), size_t(kCategoryCount));
        // Sample data alone, two bytes per word, against 16 * 1,048,576 = 16,777,216 bytes.
        EXPECT_LT(bytes, 16u << 20);
    }
}

TEST(DrumRomSets, DrumsHaveTheirShape) {
    const std::vector<DrumSound> cadrix = cadrixSounds(), eltrum = eltrumSounds();
    // A kick's pitch falls; a hat is far brighter than a kick; a stereo cymbal's channels differ.
    for (const DrumSound* kick : {&named(cadrix, "Kick"), &named(eltrum, "Kick")}) {
        // The first 20 ms have to cross zero more than 1.5 times as often as the stretch from 100
        // to 200 ms. The rates are per second, so sounds stored at 44100 and 32000 compare alike.
        EXPECT_GT(crossingRate(kick->left, kick->sampleRate, 0.0, 0.02),
                  1.5 * crossingRate(kick->left, kick->sampleRate, 0.1, 0.2));
        EXPECT_LT(crossingRate(kick->left, kick->sampleRate, 0.1, 0.2), 200.0);
    }
    for (const DrumSound* hat : {&named(cadrix, "Closed Hat"), &named(eltrum, "Closed Hat")})
        EXPECT_GT(crossingRate(hat->left, hat->sampleRate, 0.0, 0.05), 5000.0);
    const DrumSound& crash = named(cadrix, "Crash");
    ASSERT_FALSE(crash.right.empty());
    // Crash is a Pair, so its right channel is synthesized from character 1 and its left from
    // character 0.
    EXPECT_NE(crash.left, crash.right);
    EXPECT_TRUE(named(cadrix, "Kick").right.empty());
    // The drum machine set is stored at machine rates.
    EXPECT_EQ(named(eltrum, "Kick").sampleRate, 32000);
}

TEST(DrumRomFiles, EncodesPoolRunsAndRecords) {
    // The values expose a wrong byte order or sign: 0x1234 has to come out as 12 34 and -2 as FF
    // FE.
    const std::vector<DrumSound> sounds = {
        {"Mono", 4, 32000, {0x1234, -2}, {}},
        {"Stereo Twelve", 0, 44100, {1}, {-32768, 7}},
    };
    const DrumFolderFiles files = encodeFolder(sounds);
    EXPECT_EQ(files.drumdata, (std::vector<uint8_t>{0x12, 0x34, 0xFF, 0xFE, 0x00, 0x01, 0x80, 0x00, 0x00, 0x07}));
    // Runs: {0, 1}, {2, 2}, {3, 4}; the rate is each sound's.
    const std::vector<uint8_t> parameters = {0, 0, 0, 0, 1, 0, 0, 0, 0x00, 0x7D, 0, 0,
                                             2, 0, 0, 0, 2, 0, 0, 0, 0x44, 0xAC, 0, 0,
                                             3, 0, 0, 0, 4, 0, 0, 0, 0x44, 0xAC, 0, 0};
    EXPECT_EQ(files.sampleparam, parameters);
    ASSERT_EQ(files.drumparam.size(), 48u);
    ASSERT_EQ(files.category.size(), 48u);
    const std::vector<uint8_t> first = {1, 0, 0, 0, 'M', 'o', 'n', 'o', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(files.drumparam.begin(), files.drumparam.begin() + 24), first);
    // The second name is cut to twelve bytes; mode 2 with records 1 and 2.
    const std::vector<uint8_t> second = {2, 0, 0, 0, 'S', 't', 'e', 'r', 'e', 'o', ' ', 'T',
                                         'w', 'e', 'l', 'v', 1, 0, 0, 0, 2, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(files.drumparam.begin() + 24, files.drumparam.end()), second);
    // The category file holds category + 1 in place of the mode.
    EXPECT_EQ(files.category[0], 5);
    EXPECT_EQ(files.category[24], 1);
    // Bytes 4 to 23 of a record, the name and both record numbers, are the same in the two tables.
    EXPECT_TRUE(std::equal(files.category.begin() + 4, files.category.begin() + 24, files.drumparam.begin() + 4));
}
