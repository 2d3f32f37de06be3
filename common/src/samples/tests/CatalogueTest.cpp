// Identifiers, lists, the compatible-sample dictionary and the library over sandboxed
// user and factory folders.

#include <gtest/gtest.h>

#include <filesystem>

#include "SampleFixtures.h"
#include "foundation/NotificationCenter.h"
#include "samples/CompatibleSampleDictionary.h"
#include "samples/CorvoSampleLibrary.h"
#include "samples/SampleListManager.h"

namespace {

using namespace velmar::pelk;
using namespace sample_fixtures;

// The same path in domains 3 and 2 gives different numbers, so the domain is part of what is
// hashed. The domain 5 item's spared identifier equals the domain 2 one for that path, while a
// domain 3 item leaves its spared identifier uncomputed.
TEST(SampleIdentifier, IsTheLittleEndianHeadOfTheDigestOfDomainAndPath) {
    EXPECT_EQ(ListItem::identifierFor(3, "Drums/Kick.wav"), 17659896601624659925ull);
    EXPECT_EQ(ListItem::identifierFor(2, "Drums/Kick.wav"), 14288038589886269905ull);
    ListItem item(3, "Drums/Kick.wav");
    EXPECT_EQ(item.identifier(), 17659896601624659925ull);
    EXPECT_EQ(item.identifierSpared(), ListItem::kUncomputed);
    ListItem spared(5, "Drums/Kick.wav");
    EXPECT_EQ(spared.identifierSpared(), 14288038589886269905ull);
}

// The order of manager calls matters: a list takes the extensions known when it is added. Adding
// "wav" twice must not list a file twice.
TEST(SampleList, ListsAcceptedExtensionsSortedAndCaseFolded) {
    resetContainers();
    const std::string docs = documentsFolder();
    touch(docs + "/Drums/KICK.WAV");
    touch(docs + "/b.aif");
    touch(docs + "/.x.wav");
    touch(docs + "/notes.txt");
    std::filesystem::create_directories(docs + "/Loops.wav");
    SampleListManager manager;
    manager.addExtension("wav");
    manager.addExtension("wav");
    manager.addList(ListItem::kDomainUser, "");
    manager.addExtension("aif");
    SampleList* user = manager.getListByDomain(2);
    ASSERT_TRUE(user);
    // The folder Loops.wav is listed; "aif" came after the list was made.
    std::vector<std::string> paths;
    for (uint32_t i = 0; i < user->numberOfItems(); ++i)
        paths.push_back(user->getListItem(int(i))->path());
    // Byte order puts "." before the capitals. The upper-case ".WAV" is accepted and keeps its
    // spelling in the path, and a hidden file counts too.
    EXPECT_EQ(paths, (std::vector<std::string>{".x.wav", "Drums/KICK.WAV", "Loops.wav"}));

    // A folder that does not exist still gives a list, with no items; a domain that was never
    // added gives null.
    manager.addList(ListItem::kDomainSpared, "User Samples");
    EXPECT_EQ(manager.getListByDomain(5)->numberOfItems(), 0u);
    EXPECT_EQ(manager.getListByDomain(4), nullptr);

    // Results arrive as item indices through a notification. The checks follow each search without
    // waiting, so the observer has to run before searchItem returns.
    std::vector<uint64_t> found;
    auto observer = fnd::NotificationCenter::defaultCenter().addObserver(
        "SVSampleListSearchCompleted", nullptr, [&](const fnd::Notification& n) {
            for (const fnd::Value& v : n.userInfo["SVSampleListSearchResults"].asArray())
                found.push_back(uint64_t(v.asInt()));
        });
    // Index 1 is "Drums/KICK.WAV". Paths are matched in lower case but the query is taken as
    // typed, so "Kick" finds nothing; an empty query matches all three items.
    user->searchItem("kick");
    EXPECT_EQ(found, std::vector<uint64_t>{1});
    found.clear();
    user->searchItem("Kick");
    EXPECT_TRUE(found.empty());
    user->searchItem("");
    EXPECT_EQ(found.size(), 3u);
    // The observer holds a reference to the local vector, so it must be gone before the test
    // returns.
    fnd::NotificationCenter::defaultCenter().removeObserver(observer);
}

TEST(SampleList, FactoryListsTakeCrvoAndFindWavIdentifiersThroughTheDictionary) {
    resetContainers();
    const std::vector<std::string> stems = CompatibleSampleDictionary::tableStems();
    ASSERT_EQ(stems.size(), 486u);
    // Equal sizes show that no two stems share a key in the map.
    EXPECT_EQ(CompatibleSampleDictionary::getInstance().map().size(), 486u);
    const std::string stem = stems[40];
    touch(factoryFolder() + "/Fiskel/" + stem + ".crvo");
    touch(documentsFolder() + "/" + stem + ".crvo");
    touch(factoryFolder() + "/Fiskel/" + stems[41] + ".wav");

    CorvoSampleLibrary library;
    ASSERT_TRUE(library.import("Fiskel"));
    EXPECT_EQ(library.numberOfSampleCategories(), 3);
    EXPECT_EQ(library.numberOfSamples(2), 0); // "crvo" is no user extension
    // The argument is a domain and not a position from 0 to 2: domain 3 holds the ".crvo" and the
    // ".wav" file, which make up the whole total of 2.
    EXPECT_EQ(library.numberOfSamples(3), 2);
    EXPECT_EQ(library.numberOfSamples(5), 0);
    EXPECT_EQ(library.numberOfSamples(), 2);
    // These two return their argument unchanged, even though 7 lies past the two samples here.
    EXPECT_EQ(library.getSampleCategory(7), 7);
    EXPECT_EQ(library.getIndexForSample(7), 7);

    SampleList* factory = library.manager().getListByDomain(3);
    const uint64_t wavId = ListItem::identifierFor(3, stem + ".wav");
    const uint64_t crvoId = ListItem::identifierFor(3, stem + ".crvo");
    // Both identifiers lead to the one ".crvo" file, so a reference saved for the ".wav" name
    // still resolves, and the path returned below ends in ".crvo".
    EXPECT_EQ(factory->getIndexById(wavId), 0);
    EXPECT_EQ(factory->getIndexById(crvoId), 0);
    EXPECT_EQ(library.getSamplePath(wavId), factoryFolder() + "/Fiskel/" + stem + ".crvo");
    // One way only: a ".wav" file does not answer its ".crvo" identifier.
    EXPECT_EQ(factory->getIndexById(ListItem::identifierFor(3, stems[41] + ".crvo")), -1);
}

// The same relative path exists in both folders, so only the domain within the identifier can tell
// the two files apart.
TEST(CorvoSampleLibrary, ResolvesUserAndFactoryPathsAndKeepsResolvedOnes) {
    resetContainers();
    touch(documentsFolder() + "/Drums/Kick.wav");
    touch(factoryFolder() + "/Fiskel/Drums/Kick.wav");
    CorvoSampleLibrary library;
    library.import("Fiskel");
    const uint64_t user = ListItem::identifierFor(2, "Drums/Kick.wav");
    const uint64_t factory = ListItem::identifierFor(3, "Drums/Kick.wav");
    EXPECT_EQ(library.getSamplePath(user), documentsFolder() + "/Drums/Kick.wav");
    EXPECT_EQ(library.getSamplePath(factory), factoryFolder() + "/Fiskel/Drums/Kick.wav");

    // Resolved once, the path stays after the file is gone; a new file needs a refresh.
    std::filesystem::remove(documentsFolder() + "/Drums/Kick.wav");
    touch(documentsFolder() + "/Snare.wav");
    library.refresh();
    // The library answers from the path it resolved earlier, while the refreshed list no longer
    // has the item. Without the first lookup above, this one would have nothing to fall back on.
    EXPECT_EQ(library.getSamplePath(user), documentsFolder() + "/Drums/Kick.wav");
    EXPECT_EQ(library.manager().getListByDomain(2)->getIndexById(user), -1);
    const uint64_t snare = ListItem::identifierFor(2, "Snare.wav");
    EXPECT_EQ(library.getSamplePath(snare), documentsFolder() + "/Snare.wav");
    EXPECT_EQ(library.getSamplePath(12345), "");

    CorvoSampleLibrary other;
    other.import("NoSuchInstrument");
    EXPECT_EQ(other.numberOfSamples(3), 0);
    // An unknown instrument empties the factory list only; user samples do not depend on the
    // instrument's name.
    EXPECT_EQ(other.getSamplePath(snare), documentsFolder() + "/Snare.wav");
}

} // namespace
