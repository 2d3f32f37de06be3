// The factory takes: laid out as the catalogue reads them, every sound with both takes,
// the ambient take a room of the dry one (longer, different, quieter), clean ends.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "XandelTakes.h"
#include "samples/XandelSampleLibrary.h"

namespace {

// The average sample, which shows any constant offset in a take. The buffer must not be empty, as
// the sum is divided by its size.
double mean(const pad_samples::Mono& m) {
    double sum = 0;
    for (float s : m)
        sum += s;
    return sum / double(m.size());
}

float peak(const pad_samples::Mono& m) {
    float p = 0;
    for (float s : m)
        p = std::max(p, std::abs(s));
    return p;
}

} // namespace

TEST(XandelTakes, TheCatalogueListsEverySoundWithBothTakes) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path folder = fs::path(testing::TempDir()) / ("xandel-takes-" + std::to_string(::getpid()));
    ASSERT_TRUE(pad_samples::writeFactorySamples(folder.string(), xandel_takes::takes()));
    velmar::pelk::XandelSampleLibrary library;
    library.importFrom((folder / "Xandel" / "PCM").string());
    EXPECT_EQ(library.numberOfSampleCategories(), 10);
    // A dry and an ambient file together count as one sample, hence the number of sounds and not
    // of takes.
    EXPECT_EQ(size_t(library.numberOfSamples()), xandel_takes::sounds().size());
    std::set<std::string> categories;
    for (int c = 0; c < library.numberOfSampleCategories(); ++c)
        categories.insert(library.getCategoryName(c));
    // The catalogue reports names without the number prefix: the folder "07 Cymbal" is listed as
    // "Cymbal".
    EXPECT_TRUE(categories.count("Cymbal") && categories.count("PERCS") && categories.count("Hi Hat"));
    for (const auto& sound : xandel_takes::sounds()) {
        EXPECT_EQ(library.getSamplePath(xandel_takes::dryIdentifier(sound)),
                  (folder / "Xandel" / "PCM").string() + xandel_takes::dryPath(sound));
        EXPECT_EQ(library.getSamplePath(xandel_takes::ambientIdentifier(sound)),
                  (folder / "Xandel" / "PCM").string() + xandel_takes::ambientPath(sound));
    }
    fs::remove_all(folder);
}

TEST(XandelTakes, AmbientTakesAreTheRoomOfTheDryHit) {
    const auto takes = xandel_takes::takes();
    ASSERT_EQ(takes.size() % 2, 0u);
    std::set<std::vector<float>> distinct;
    // Relies on takes() returning each dry take directly before its ambient one.
    for (size_t i = 0; i < takes.size(); i += 2) {
        const auto& dry = takes[i].pcm;
        const auto& amb = takes[i + 1].pcm;
        EXPECT_GT(amb.size(), dry.size() + 44100) << takes[i].path;
        EXPECT_LE(peak(dry), 1.0f);
        // roomTake scales to 0.7; the extra 0.01 leaves slack for rounding.
        EXPECT_LE(peak(amb), 0.71f);
        EXPECT_GT(peak(amb), 0.1f);
        EXPECT_LT(std::abs(mean(amb)), 1e-3) << takes[i + 1].path;
        EXPECT_EQ(amb.back(), 0.0f);
        // The set compares whole buffers, so two sounds that render identically collapse into one
        // entry and the count below falls short.
        distinct.insert(dry);
    }
    EXPECT_EQ(distinct.size(), takes.size() / 2);
}
