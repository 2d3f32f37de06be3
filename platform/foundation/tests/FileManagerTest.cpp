/*
 * Runs the file manager, the container folders and the backup mark against real files, each test
 * in its own TempDir. Steps within a test build on one another: copies, moves and removals use the
 * tree made earlier, so their order matters. Failures come back as return values, so refused
 * operations are checked beside those that succeed.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "foundation/Containers.h"
#include "foundation/Data.h"
#include "foundation/FileManager.h"

using fnd::FileManager;

namespace {
const FileManager& files() {
    return FileManager::defaultManager();
}
} // namespace

TEST(FileManager, CreatesListsCopiesMovesAndRemoves) {
    TempDir dir;
    // Starts true so that the check below proves a missing path sets the flag to false instead of
    // leaving it alone.
    bool isDirectory = true;
    EXPECT_FALSE(files().fileExists(dir / "a", &isDirectory));
    EXPECT_FALSE(isDirectory);

    // The second argument asks for missing parents: with false, a/b/c fails because a/b does not
    // exist; with true all three levels are made.
    EXPECT_FALSE(files().createDirectory(dir / "a/b/c", false));
    ASSERT_TRUE(files().createDirectory(dir / "a/b/c", true));
    EXPECT_TRUE(files().createDirectory(dir / "a/b/c", true)); // already there
    EXPECT_TRUE(files().fileExists(dir / "a/b", &isDirectory));
    EXPECT_TRUE(isDirectory);

    ASSERT_TRUE(fnd::Data::fromString("12345").writeToFile(dir / "a/b/z.txt"));
    ASSERT_TRUE(fnd::Data::fromString("1").writeToFile(dir / "a/b/Y.txt"));
    // Byte order puts the capital Y before c and z. The recursive listing after it gives paths
    // relative to the folder asked about, each folder ahead of its contents.
    EXPECT_EQ(files().contentsOfDirectory(dir / "a/b"), (std::vector<std::string>{"Y.txt", "c", "z.txt"}));
    EXPECT_EQ(files().subpathsOfDirectory(dir / "a"),
              (std::vector<std::string>{"b", "b/Y.txt", "b/c", "b/z.txt"}));
    EXPECT_TRUE(files().contentsOfDirectory(dir / "missing").empty());

    const auto attributes = files().attributes(dir / "a/b/z.txt");
    ASSERT_TRUE(attributes);
    EXPECT_EQ(attributes->size, 5u);
    EXPECT_FALSE(attributes->isDirectory);
    // Holds for seconds counted from 1970; an unset time of 0 would fall below the bound.
    EXPECT_GT(attributes->modificationTime, 1.6e9);
    EXPECT_FALSE(files().attributes(dir / "missing"));

    ASSERT_TRUE(files().copyItem(dir / "a", dir / "copy"));
    EXPECT_TRUE(files().fileExists(dir / "copy/b/z.txt"));
    EXPECT_FALSE(files().copyItem(dir / "a", dir / "copy")); // destination exists
    // A plain POSIX rename would replace Y.txt, so the refusal has to come from moveItem. The
    // source must survive too, as the next successful move shows.
    EXPECT_FALSE(files().moveItem(dir / "a/b/z.txt", dir / "a/b/Y.txt"));
    EXPECT_EQ(fnd::Data::fromFile(dir / "a/b/Y.txt")->toString(), "1"); // untouched
    ASSERT_TRUE(files().moveItem(dir / "a/b/z.txt", dir / "moved.txt"));
    EXPECT_FALSE(files().fileExists(dir / "a/b/z.txt"));

    EXPECT_TRUE(files().removeItem(dir / "copy"));
    EXPECT_FALSE(files().fileExists(dir / "copy"));
    // Removing what is no longer there counts as a failure.
    EXPECT_FALSE(files().removeItem(dir / "copy"));
}

TEST(Containers, FoldersLiveBelowTheRootAndAreCreated) {
    TempDir dir;
    // setRoot is static and no earlier root is put back, so each test that uses Containers has to
    // set its own.
    fnd::Containers::setRoot(dir.path());
    for (const std::string& folder :
         {fnd::Containers::documents(), fnd::Containers::library(), fnd::Containers::caches(),
          fnd::Containers::temporary(), fnd::Containers::appGroupContainer("group.com.example.suite")}) {
        // With start position 0, rfind can match only at the beginning, which makes this a prefix
        // test. The added slash keeps a sibling whose name merely starts like the root from
        // passing.
        EXPECT_EQ(folder.rfind(dir.path() + "/", 0), 0u) << folder;
        bool isDirectory = false;
        EXPECT_TRUE(files().fileExists(folder, &isDirectory) && isDirectory) << folder;
    }
    EXPECT_NE(fnd::Containers::documents(), fnd::Containers::library());
    // "a/../../b" enters a, leaves it again and then climbs one level above the starting folder,
    // so looking only at the first component would miss it.
    for (const std::string bad : {"", "..", "a/../../b", "/abs"})
        EXPECT_EQ(fnd::Containers::appGroupContainer(bad), "") << bad;
}

TEST(FileManager, BackupMarkAndFreeSpace) {
    TempDir dir;
    ASSERT_TRUE(fnd::Data::fromString("x").writeToFile(dir / "f"));
    EXPECT_FALSE(files().isExcludedFromBackup(dir / "f"));
    ASSERT_TRUE(files().setExcludedFromBackup(dir / "f", true));
    EXPECT_TRUE(files().isExcludedFromBackup(dir / "f"));
    EXPECT_TRUE(files().setExcludedFromBackup(dir / "f", false));
    EXPECT_FALSE(files().isExcludedFromBackup(dir / "f"));
    EXPECT_TRUE(files().setExcludedFromBackup(dir / "f", false)); // never set: still fine

    std::string error;
    EXPECT_FALSE(files().setExcludedFromBackup(dir / "missing", true, &error));
    EXPECT_FALSE(error.empty());

    const auto space = files().volumeAvailableCapacity(dir.path());
    ASSERT_TRUE(space);
    EXPECT_GT(*space, 0u);
    EXPECT_FALSE(files().volumeAvailableCapacity(dir / "missing"));
}
