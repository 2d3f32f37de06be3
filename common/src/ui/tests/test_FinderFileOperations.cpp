// The file browser's listing, search and file operations on a temporary documents tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "ui/SVFinderFileOperations.h"

namespace {

namespace fs = std::filesystem;

// The documents folder sits one level below the temporary directory, which leaves room beside it
// for things that must stay outside, such as import sources and link targets.
class FinderTreeFixture : public ::testing::Test {
protected:
    void SetUp() override { docs = fs::path(dir.path()) / "Documents"; fs::create_directories(docs); }
    // Creates missing parent folders and overwrites an existing file. The stream is a temporary
    // that closes at the end of its statement, so the content is written before the path is
    // returned.
    fs::path file(const fs::path& relative, const std::string& content = "x") {
        const fs::path p = docs / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << content;
        return p;
    }
    // Keeps the order of the items, so comparing the result also checks the sorting.
    std::vector<std::string> names(const std::vector<finder::Item>& items) {
        std::vector<std::string> out;
        for (const auto& item : items)
            out.push_back(item.name);
        return out;
    }
    TempDir dir;
    fs::path docs;
};

TEST_F(FinderTreeFixture, ListingFiltersByExtensionAndSorts) {
    file("b.WAV");
    file("A.aif");
    file("notes.txt");
    file(".hidden.wav");
    fs::create_directories(docs / "Loops.wav");
    fs::create_directories(docs / "Song.svproj2");
    const finder::Extensions audio = std::vector<std::string>{"wav", "aif"};
    // Extensions match without regard to case, and so does the order: plain byte order would put
    // "Loops.wav" before "b.WAV". A real folder passes the filter whatever its name, but a project
    // folder counts as a file of its own type and is left out.
    EXPECT_EQ(names(finder::listFolder(docs.string(), audio, finder::SortType::Name)),
              (std::vector<std::string>{"A.aif", "b.WAV", "Loops.wav"}));
    const auto all = finder::listFolder(docs.string(), std::nullopt, finder::SortType::Name);
    // Six entries were made and the dot file is not listed, even without a filter.
    EXPECT_EQ(all.size(), 5u);
    for (const auto& item : all) {
        if (item.name == "Song.svproj2") {
            EXPECT_EQ(item.type, finder::FileType::SorvikProjectFile);
        } else if (item.name == "Loops.wav") {
            EXPECT_EQ(item.type, finder::FileType::Directory);
        } else if (item.name == "b.WAV") {
            EXPECT_EQ(item.type, finder::FileType::AudioFile);
        }
    }
}

TEST_F(FinderTreeFixture, RenameKeepsTheExtensionAndRefusesNamesLeavingTheFolder) {
    const fs::path kick = file("kick.wav");
    // The extension typed by the user is replaced by the file's own, so "snare.aif" becomes
    // "snare.wav".
    const auto renamed = finder::renameItem(docs.string(), kick.string(), "snare.aif");
    ASSERT_TRUE(renamed.ok) << renamed.message;
    EXPECT_EQ(fs::path(renamed.path).filename(), "snare.wav");
    EXPECT_TRUE(fs::exists(docs / "snare.wav"));
    // Names with a separator, the two dot names and an empty name are refused with a message,
    // before the file is touched.
    for (const char* bad : {"../evil", "a/b", "..", ".", ""}) {
        const auto result = finder::renameItem(docs.string(), (docs / "snare.wav").string(), bad);
        EXPECT_FALSE(result.ok) << bad;
        EXPECT_FALSE(result.message.empty()) << bad;
    }
    EXPECT_TRUE(fs::exists(docs / "snare.wav"));
    // Onto an existing name: reported, nothing overwritten.
    file("hat.wav", "hat");
    // The clash shows up only once the old extension is put back: "hat" turns into "hat.wav",
    // which exists.
    EXPECT_FALSE(finder::renameItem(docs.string(), (docs / "snare.wav").string(), "hat").ok);
    EXPECT_TRUE(fs::exists(docs / "snare.wav"));
    // Its own name again is no change.
    EXPECT_TRUE(finder::renameItem(docs.string(), (docs / "snare.wav").string(), "snare").ok);
    EXPECT_TRUE(fs::exists(docs / "snare.wav"));
}

TEST_F(FinderTreeFixture, NewFolderDropsTheLastExtension) {
    // The part after the last dot is cut, so "Drums.old" creates "Drums".
    auto result = finder::createFolder(docs.string(), "Drums.old");
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(fs::is_directory(docs / "Drums"));
    EXPECT_TRUE(finder::createFolder(docs.string(), "Drums").ok); // an existing folder is fine
    file("Clap");
    // An existing folder counts as success, but a file of that name does not.
    EXPECT_FALSE(finder::createFolder(docs.string(), "Clap").ok);
    EXPECT_FALSE(finder::createFolder(docs.string(), "../Outside").ok);
    // The refusal must come before anything is created, so the parent directory is checked as
    // well.
    EXPECT_FALSE(fs::exists(fs::path(dir.path()) / "Outside"));
}

TEST_F(FinderTreeFixture, MoveAndCopyStopOnANameClash) {
    const fs::path kick = file("kick.wav", "new");
    const fs::path snare = file("snare.wav");
    const fs::path hat = file("hat.wav");
    file("Drums/kick.wav", "old");
    for (auto op : {&finder::moveItems, &finder::copyItems}) {
        // The clashing file stands in the middle on purpose. Snare comes before it and would
        // already have been transferred if names were checked one at a time, so the whole list has
        // to be checked first. As the failed move changes nothing, the copy then starts from the
        // same files.
        const auto result = op({snare.string(), kick.string(), hat.string()}, (docs / "Drums").string());
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.title, finder::fileExistTitle());
        EXPECT_FALSE(fs::exists(docs / "Drums/snare.wav"));
        EXPECT_TRUE(fs::exists(kick));
    }
    EXPECT_TRUE(finder::copyItems({snare.string()}, (docs / "Drums").string()).ok);
    EXPECT_TRUE(fs::exists(snare));
    EXPECT_TRUE(finder::moveItems({hat.string()}, (docs / "Drums").string()).ok);
    EXPECT_FALSE(fs::exists(hat));
    EXPECT_TRUE(fs::exists(docs / "Drums/hat.wav"));
    // A copy failure is reported by name.
    const auto failed = finder::copyItems({(docs / "missing.wav").string()}, (docs / "Drums").string());
    EXPECT_FALSE(failed.ok);
    EXPECT_NE(failed.message.find("missing.wav"), std::string::npos);
}

// Every entry below `root` with what a link points to, for comparing trees.
std::vector<std::string> treeOf(const fs::path& root) {
    std::vector<std::string> entries;
    // The iterator does not follow links to folders by default, so a link appears as one entry and
    // what it points to is not listed.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Works on the path text alone. Resolving the path would replace a link by its target.
        std::string line = entry.path().lexically_relative(root).string();
        if (entry.is_symlink())
            line += " -> " + fs::read_symlink(entry.path()).string();
        entries.push_back(line);
    }
    // Directory iteration has no defined order, so unsorted lists of equal trees could differ.
    std::sort(entries.begin(), entries.end());
    return entries;
}

TEST_F(FinderTreeFixture, AFolderNeverGoesIntoItself) {
    file("Kit/kick.wav");
    fs::create_directories(docs / "Kit/Sub");
    // Gives Kit/Sub a second path that does not contain "Kit", so comparing path text is not
    // enough to notice that the destination lies inside the source.
    fs::create_directory_symlink(docs / "Kit/Sub", docs / "ToSub");
    const auto before = treeOf(docs);
    const std::string kit = (docs / "Kit").string();
    // Covers the folder itself, a subfolder, a destination that does not exist yet, and the same
    // through the link. For "ToSub/New" the existing part has to be resolved although the end is
    // missing.
    for (const char* destination : {"Kit", "Kit/Sub", "Kit/Sub/New/Deeper", "ToSub", "ToSub/New"}) {
        const std::string into = (docs / destination).string();
        for (auto op : {&finder::moveItems, &finder::copyItems}) {
            const auto result = op({kit}, into);
            EXPECT_FALSE(result.ok) << destination;
            EXPECT_NE(result.message.find("into itself"), std::string::npos) << destination;
        }
        // moveItem takes the full target path rather than the folder to move into, hence the added
        // "Kit".
        EXPECT_FALSE(finder::moveItem(kit, (fs::path(into) / "Kit").string()).ok) << destination;
        EXPECT_FALSE(finder::importDocuments({kit}, into).ok) << destination;
        // One snapshot serves all rounds because a refused operation must leave no trace, not even
        // a newly made destination folder such as Kit/Sub/New.
        EXPECT_EQ(treeOf(docs), before) << destination;
    }
    // Beside itself is fine, and so is a link to a folder moved into that folder.
    fs::create_directories(docs / "Copies");
    EXPECT_TRUE(finder::copyItems({kit}, (docs / "Copies").string()).ok);
    EXPECT_TRUE(fs::exists(docs / "Copies/Kit/kick.wav"));
    EXPECT_TRUE(finder::moveItems({(docs / "ToSub").string()}, (docs / "Kit/Sub").string()).ok);
    // The link was moved as an entry of its own. It now lies in the folder it points to, which
    // nests no folder in itself.
    EXPECT_TRUE(fs::is_symlink(docs / "Kit/Sub/ToSub"));
}

TEST_F(FinderTreeFixture, CopiesKeepLinksAsLinks) {
    const fs::path outside = fs::path(dir.path()) / "system";
    fs::create_directories(outside);
    std::ofstream(outside / "zone") << "x";
    fs::create_directories(outside / "zones");
    // If the copy followed links, these three files would appear as extra entries in the resulting
    // tree.
    for (int i = 0; i < 3; ++i)
        std::ofstream(outside / "zones" / std::to_string(i)) << i;
    file("Kit/kick.wav");
    fs::create_directory_symlink(outside / "zones", docs / "Kit/zoneinfo");
    fs::create_symlink(outside / "zone", docs / "Kit/localtime");
    fs::create_directory_symlink(outside / "zones", docs / "zones");
    fs::create_directories(docs / "Copies");
    // Covers links found inside a copied folder and a link that is itself one of the items to
    // copy.
    const auto result =
        finder::copyItems({(docs / "Kit").string(), (docs / "zones").string()}, (docs / "Copies").string());
    ASSERT_TRUE(result.ok) << result.message;
    // The link targets are absolute, so the copied links carry the same text and still lead to the
    // same place from the new folder.
    EXPECT_EQ(treeOf(docs / "Copies"),
              (std::vector<std::string>{"Kit", "Kit/kick.wav", "Kit/localtime -> " + (outside / "zone").string(),
                                        "Kit/zoneinfo -> " + (outside / "zones").string(),
                                        "zones -> " + (outside / "zones").string()}));
}

TEST_F(FinderTreeFixture, AMoveNeverReplacesWhatIsAtItsTarget) {
    // The target is not looked at before the rename: what is there, however recently it
    // came, makes the rename itself fail.
    const fs::path kick = file("kick.wav", "mine");
    file("Kit/kept.wav");
    struct Case {
        const char* source;
        const char* target;
    };
    // File onto file, file onto folder, folder onto empty folder, folder onto file. A plain POSIX
    // rename silently replaces the target in the first and third case, so those two need a rename
    // that refuses an existing target.
    const Case cases[] = {{"kick.wav", "Drums/kick.wav"}, {"kick.wav", "Drums/Empty"}, {"Kit", "Drums/Empty"},
                          {"Kit", "Drums/kick.wav"}};
    file("Drums/kick.wav", "theirs");
    fs::create_directories(docs / "Drums/Empty");
    const auto before = treeOf(docs);
    for (const Case& c : cases) {
        const auto result = finder::moveItem((docs / c.source).string(), (docs / c.target).string());
        EXPECT_FALSE(result.ok) << c.source << " to " << c.target;
        EXPECT_NE(result.message.find("already exists"), std::string::npos) << result.message;
        EXPECT_EQ(treeOf(docs), before) << c.source << " to " << c.target;
    }
    // treeOf compares names, not content, so a replaced file would go unnoticed there. Reading it
    // back tells "theirs" from "mine".
    std::ifstream in(docs / "Drums/kick.wav");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "theirs");
    // A rename that fails for another reason is reported as it is, not copied instead.
    const auto missing = finder::moveItem((docs / "gone.wav").string(), (docs / "Drums/gone.wav").string());
    // A missing source must come back as a failure and leave nothing at the target.
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(fs::exists(docs / "Drums/gone.wav"));
}

TEST_F(FinderTreeFixture, DeleteRemovesFoldersWithTheirContent) {
    file("Kit/a.wav");
    file("Kit/Sub/b.wav");
    EXPECT_TRUE(finder::deleteItems({(docs / "Kit").string()}).ok);
    EXPECT_FALSE(fs::exists(docs / "Kit"));
}

// A single document whose name is taken gets a number, while a clash among several documents
// rejects the whole import.
TEST_F(FinderTreeFixture, ImportNumbersClashingNames) {
    file("kick.wav");
    const fs::path outside = fs::path(dir.path()) / "Inbox";
    // The first round finds only "kick.wav" and takes 1. Its result stays in place, so the second
    // round has to move on to 2.
    for (const char* expected : {"kick - 1.wav", "kick - 2.wav"}) {
        fs::create_directories(outside);
        std::ofstream(outside / "kick.wav") << "picked";
        const auto result = finder::importDocuments({(outside / "kick.wav").string()}, docs.string());
        ASSERT_TRUE(result.ok) << result.message;
        EXPECT_EQ(fs::path(result.path).filename(), expected);
        // Importing moves the document, which is why each round writes the source again.
        EXPECT_FALSE(fs::exists(outside / "kick.wav"));
    }
    // Several documents with one clash: nothing imported.
    std::ofstream(outside / "kick.wav") << "a";
    std::ofstream(outside / "tom.wav") << "b";
    // The document without a clash comes first, so importing one after the other would have
    // brought it in before the clash was found.
    EXPECT_FALSE(finder::importDocuments({(outside / "tom.wav").string(), (outside / "kick.wav").string()},
                                         docs.string())
                     .ok);
    EXPECT_FALSE(fs::exists(docs / "tom.wav"));
}

TEST_F(FinderTreeFixture, SearchIgnoresCaseAndAccentsBelowTheFolder) {
    file("Kick.wav");
    file("Drums/808/Skid.wav");
    file(".trash/kick2.wav");
    file("Café.wav");
    fs::create_directories(docs / "kit folder");
    // Collects files from subfolders too, including those in a folder starting with a dot, which
    // is why "kick2.wav" is found below. The folder "kit folder" matches "ki" but is not a
    // candidate.
    const auto candidates = finder::searchCandidates(docs.string(), std::vector<std::string>{"wav"});
    auto ki = finder::filterByName(candidates, "ki");
    ASSERT_TRUE(ki);
    auto found = names(*ki);
    // The test fixes which files are found, not their order, so the names are sorted before
    // comparing.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"Kick.wav", "Skid.wav", "kick2.wav"}));
    for (const auto& item : *ki) {
        if (item.name == "Skid.wav") {
            // The subpath is relative to the folder searched and leaves out the file name.
            EXPECT_EQ(item.subpath, "Drums/808");
        }
    }
    // An empty optional means that no filtering took place, which differs from a search that finds
    // nothing. Two letters are enough, as "ki" shows.
    EXPECT_FALSE(finder::filterByName(candidates, "k")); // too short: the list stays
    const auto cafe = finder::filterByName(candidates, "cafe");
    ASSERT_TRUE(cafe);
    EXPECT_EQ(names(*cafe), (std::vector<std::string>{"Café.wav"}));
    // Case and accents are folded together, also for capitals outside ASCII.
    EXPECT_EQ(finder::foldForSearch("ÉCOLE"), "ecole");
}

TEST_F(FinderTreeFixture, DestinationIsLocalByPathComponents) {
    const std::string d = docs.string();
    EXPECT_TRUE(finder::isDestLocal(d, d));
    // A trailing slash on the documents path makes no difference.
    EXPECT_TRUE(finder::isDestLocal(d + "/Drums/808", d + "/"));
    // The text starts with the documents path, but "DocumentsX" is a different folder, so whole
    // components must be compared.
    EXPECT_FALSE(finder::isDestLocal(d + "X/Drums", d));
    // The ".." has to be resolved before comparing, since the path starts inside the folder but
    // leads out of it.
    EXPECT_FALSE(finder::isDestLocal(d + "/../elsewhere", d));
    EXPECT_FALSE(finder::isDestLocal("/tmp", d));
    EXPECT_FALSE(finder::isDestLocal("relative/path", d));
}

} // namespace
