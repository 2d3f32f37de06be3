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

class FinderTreeFixture : public ::testing::Test {
protected:
    void SetUp() override { docs = fs::path(dir.path()) / "Documents"; fs::create_directories(docs); }
    fs::path file(const fs::path& relative, const std::string& content = "x") {
        const fs::path p = docs / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << content;
        return p;
    }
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
    EXPECT_EQ(names(finder::listFolder(docs.string(), audio, finder::SortType::Name)),
              (std::vector<std::string>{"A.aif", "b.WAV", "Loops.wav"}));
    const auto all = finder::listFolder(docs.string(), std::nullopt, finder::SortType::Name);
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
    const auto renamed = finder::renameItem(docs.string(), kick.string(), "snare.aif");
    ASSERT_TRUE(renamed.ok) << renamed.message;
    EXPECT_EQ(fs::path(renamed.path).filename(), "snare.wav");
    EXPECT_TRUE(fs::exists(docs / "snare.wav"));
    for (const char* bad : {"../evil", "a/b", "..", ".", ""}) {
        const auto result = finder::renameItem(docs.string(), (docs / "snare.wav").string(), bad);
        EXPECT_FALSE(result.ok) << bad;
        EXPECT_FALSE(result.message.empty()) << bad;
    }
    EXPECT_TRUE(fs::exists(docs / "snare.wav"));
    // Onto an existing name: reported, nothing overwritten.
    file("hat.wav", "hat");
    EXPECT_FALSE(finder::renameItem(docs.string(), (docs / "snare.wav").string(), "hat").ok);
    EXPECT_TRUE(fs::exists(docs / "snare.wav"));
}

TEST_F(FinderTreeFixture, NewFolderDropsTheLastExtension) {
    auto result = finder::createFolder(docs.string(), "Drums.old");
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(fs::is_directory(docs / "Drums"));
    EXPECT_TRUE(finder::createFolder(docs.string(), "Drums").ok); // an existing folder is fine
    file("Clap");
    EXPECT_FALSE(finder::createFolder(docs.string(), "Clap").ok);
    EXPECT_FALSE(finder::createFolder(docs.string(), "../Outside").ok);
    EXPECT_FALSE(fs::exists(fs::path(dir.path()) / "Outside"));
}

TEST_F(FinderTreeFixture, MoveAndCopyStopOnANameClash) {
    const fs::path kick = file("kick.wav", "new");
    const fs::path snare = file("snare.wav");
    const fs::path hat = file("hat.wav");
    file("Drums/kick.wav", "old");
    for (auto op : {&finder::moveItems, &finder::copyItems}) {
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

TEST_F(FinderTreeFixture, DeleteRemovesFoldersWithTheirContent) {
    file("Kit/a.wav");
    file("Kit/Sub/b.wav");
    EXPECT_TRUE(finder::deleteItems({(docs / "Kit").string()}).ok);
    EXPECT_FALSE(fs::exists(docs / "Kit"));
}

TEST_F(FinderTreeFixture, ImportNumbersClashingNames) {
    file("kick.wav");
    const fs::path outside = fs::path(dir.path()) / "Inbox";
    for (const char* expected : {"kick - 1.wav", "kick - 2.wav"}) {
        fs::create_directories(outside);
        std::ofstream(outside / "kick.wav") << "picked";
        const auto result = finder::importDocuments({(outside / "kick.wav").string()}, docs.string());
        ASSERT_TRUE(result.ok) << result.message;
        EXPECT_EQ(fs::path(result.path).filename(), expected);
        EXPECT_FALSE(fs::exists(outside / "kick.wav"));
    }
    // Several documents with one clash: nothing imported.
    std::ofstream(outside / "kick.wav") << "a";
    std::ofstream(outside / "tom.wav") << "b";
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
    const auto candidates = finder::searchCandidates(docs.string(), std::vector<std::string>{"wav"});
    auto ki = finder::filterByName(candidates, "ki");
    ASSERT_TRUE(ki);
    auto found = names(*ki);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"Kick.wav", "Skid.wav", "kick2.wav"}));
    for (const auto& item : *ki) {
        if (item.name == "Skid.wav") {
            EXPECT_EQ(item.subpath, "Drums/808");
        }
    }
    EXPECT_FALSE(finder::filterByName(candidates, "k")); // too short: the list stays
    const auto cafe = finder::filterByName(candidates, "cafe");
    ASSERT_TRUE(cafe);
    EXPECT_EQ(names(*cafe), (std::vector<std::string>{"Café.wav"}));
    EXPECT_EQ(finder::foldForSearch("ÉCOLE"), "ecole");
}

TEST_F(FinderTreeFixture, DestinationIsLocalByPathComponents) {
    const std::string d = docs.string();
    EXPECT_TRUE(finder::isDestLocal(d, d));
    EXPECT_TRUE(finder::isDestLocal(d + "/Drums/808", d + "/"));
    EXPECT_FALSE(finder::isDestLocal(d + "X/Drums", d));
    EXPECT_FALSE(finder::isDestLocal(d + "/../elsewhere", d));
    EXPECT_FALSE(finder::isDestLocal("/tmp", d));
    EXPECT_FALSE(finder::isDestLocal("relative/path", d));
}

} // namespace
