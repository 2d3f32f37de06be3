/*
 * Checks how a folder tree becomes a catalogue of categories and sounds, and how a sound's 64-bit
 * identifier leads back to its file. The main test lays out empty-sounding dummy files under the
 * sandboxed factory folder, imports them, then goes from category to item to identifier to full
 * path. Identifiers are recomputed here from the MD5 digest, so the expected values do not come
 * from the library itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "SampleFixtures.h"
#include "foundation/MD5.h"
#include "samples/XandelSampleLibrary.h"

using velmar::pelk::XandelDisplayName;
using velmar::pelk::XandelSampleIdentifier;
using velmar::pelk::XandelSampleLibrary;

namespace {

std::string xandelRoot() {
    // Must match where import("Xandel") looks, or the library finds none of the touched files.
    return sample_fixtures::factoryFolder() + "/Xandel/PCM";
}

// The MD5 of the text, first eight bytes as a little-endian number.
uint64_t digestPrefix(const std::string& text) {
    const auto d = fnd::md5(text);
    uint64_t v = 0;
    // Going from byte 7 down to 0 leaves byte 0 lowest: digest bytes 01 02 followed by six zeros
    // give 0x0201.
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | d[size_t(i)];
    return v;
}

} // namespace

TEST(XandelSampleLibrary, DisplayNamesDropLeadingDigitsThenSpaces) {
    // Only the first run of digits goes: "808 2 Tom" loses "808" and the space, then stops at "2
    // Tom". A name of digits alone becomes empty.
    const std::pair<const char*, const char*> cases[] = {
        {"07 Snare", "Snare"}, {"12 Hi Hat", "Hi Hat"}, {"3", ""}, {"Kick", "Kick"}, {"808 2 Tom", "2 Tom"}};
    for (auto [folder, shown] : cases)
        EXPECT_EQ(XandelDisplayName(folder), shown) << folder;
}

TEST(XandelSampleLibrary, IdentifiersAreTheDigestOfTheRelativePath) {
    EXPECT_EQ(XandelSampleIdentifier("/01 Kick/Kick 1/Kick 1 Dry.wav"),
              digestPrefix("/01 Kick/Kick 1/Kick 1 Dry.wav"));
    EXPECT_NE(XandelSampleIdentifier("/a"), XandelSampleIdentifier("/b"));
}

TEST(XandelSampleLibrary, CataloguesSoundsWithBothTakesAndResolvesTheirIdentifiers) {
    // The container root is shared by the whole process, so files left by another test would
    // change the counts below.
    sample_fixtures::resetContainers();
    using sample_fixtures::touch;
    touch(xandelRoot() + "/01 Kick/01 Deep/Kick Dry.wav");
    touch(xandelRoot() + "/01 Kick/01 Deep/Kick Amb.wav");
    touch(xandelRoot() + "/01 Kick/02 Upper/Kick Dry.WAV"); // wrong case of the extension: no item
    touch(xandelRoot() + "/01 Kick/02 Upper/Kick Amb.wav");
    // A sound needs both a dry and an ambient take, so this folder gives no item.
    touch(xandelRoot() + "/01 Kick/03 Dry only/Kick Dry.wav");
    touch(xandelRoot() + "/07 Snare/Tight/takes/Snare Amb.wav"); // takes may sit deeper
    touch(xandelRoot() + "/07 Snare/Tight/takes/Snare Dry.wav");
    touch(xandelRoot() + "/3/Odd/x Dry.wav");
    touch(xandelRoot() + "/3/Odd/x Amb.wav");
    touch(xandelRoot() + "/notes.txt"); // a plain file is no category

    XandelSampleLibrary library;
    ASSERT_TRUE(library.import("Xandel"));
    // The indices below rely on folder-name order: "01 Kick", "07 Snare", "3".
    ASSERT_EQ(library.numberOfSampleCategories(), 3);
    EXPECT_EQ(library.getCategoryName(0), "Kick");
    EXPECT_EQ(library.getCategoryName(1), "Snare");
    EXPECT_EQ(library.getCategoryName(2), "");
    // Index 3 is out of range, yet gives the same empty name as the real category "3" at index 2;
    // the name alone cannot tell them apart.
    EXPECT_EQ(library.getCategoryName(3), "");
    EXPECT_EQ(library.getListByCategory(-1), nullptr);
    // Of Kick's three sound folders only "01 Deep" has both takes with the exact ".wav" ending.
    EXPECT_EQ(library.numberOfSamples(0), 1);
    EXPECT_EQ(library.numberOfSamples(1), 1);
    EXPECT_EQ(library.numberOfSamples(9), 0);
    EXPECT_EQ(library.numberOfSamples(), 3);

    auto* kick = library.getListByCategory(0)->getListItem(0);
    ASSERT_NE(kick, nullptr);
    EXPECT_EQ(kick->name(), "Deep");
    // Item paths are relative to the imported root and keep their leading slash. That exact text
    // is what gets hashed, so dropping the slash would change every identifier.
    EXPECT_EQ(kick->dryPath(), "/01 Kick/01 Deep/Kick Dry.wav");
    EXPECT_EQ(kick->ambientPath(), "/01 Kick/01 Deep/Kick Amb.wav");
    EXPECT_EQ(kick->identifierOfDry(), digestPrefix("/01 Kick/01 Deep/Kick Dry.wav"));
    EXPECT_EQ(library.getSamplePath(kick->identifierOfDry()), xandelRoot() + "/01 Kick/01 Deep/Kick Dry.wav");
    EXPECT_EQ(library.getSamplePath(kick->identifierOfAmb()), xandelRoot() + "/01 Kick/01 Deep/Kick Amb.wav");
    auto* snare = library.getListByCategory(1)->getListItem(0);
    EXPECT_EQ(library.getSamplePath(snare->identifierOfAmb()),
              xandelRoot() + "/07 Snare/Tight/takes/Snare Amb.wav");
    EXPECT_EQ(library.getListByCategory(1)->getListItem(1), nullptr);
    EXPECT_EQ(library.getSamplePath(0), "");
    EXPECT_EQ(library.getSampleName(0), "");
    EXPECT_EQ(library.getIndexForSample(5), 5);
}

TEST(XandelSampleLibrary, RetiredIdentifiersResolveOnlyInTheirCategory) {
    uint64_t alternative = 0;
    EXPECT_TRUE(XandelSampleLibrary::hasAltanativeIdentity(0x595dc3908a5ae887ull, "Cymbal", alternative));
    EXPECT_EQ(alternative, 0x877cf36e132db420ull);
    EXPECT_TRUE(XandelSampleLibrary::hasAltanativeIdentity(0x71f0b13d715c2db3ull, "PERCS", alternative));
    EXPECT_EQ(alternative, 0x4d3a5111db691330ull);
    // The category match is case-sensitive, and a known identifier is still refused under another
    // category's name.
    EXPECT_FALSE(XandelSampleLibrary::hasAltanativeIdentity(0x595dc3908a5ae887ull, "cymbal", alternative));
    EXPECT_FALSE(XandelSampleLibrary::hasAltanativeIdentity(0x595dc3908a5ae887ull, "PERCS", alternative));
}

TEST(XandelSampleLibrary, MissingRootGivesAnEmptyCatalogue) {
    XandelSampleLibrary library;
    library.importFrom("/nonexistent/folder");
    EXPECT_EQ(library.numberOfSampleCategories(), 0);
    EXPECT_EQ(library.numberOfSamples(), 0);
    EXPECT_EQ(library.getSamplePath(12345), "");
}
