// The shared container, the error reporter and the sample-content manager on a temporary
// container root each case makes (the shared container follows the root wherever it moves).
#include <filesystem>
#include <functional>
#include <fstream>

#include <gtest/gtest.h>

#include "FreshProcess.h"
#include "TempDir.h"
#include "bastel/BastelAppGroupContainer.h"
#include "bastel/BastelBankNames.h"
#include "bastel/BastelErrorReporter.h"
#include "bastel/BastelPCMFileManager.h"
#include "foundation/Containers.h"
#include "foundation/Data.h"
#include "foundation/FileManager.h"

namespace {

namespace fs = std::filesystem;
using velmar::pellux::PCM::bankFileNames;

// Gives each case its own temporary root, the container living under it and helpers to plant banks
// there. Paths in the cases are built from groupRoot_ and compared with what the container and the
// manager answer.
class SharedContent : public ::testing::Test {
protected:
    void SetUp() override {
        // Each code is reported once a process: a case starts with none reported.
        BastelErrorReporter::sharedInstance().setReportedErrors({});
        fnd::Containers::setRoot(root_.path());
        container_ = BastelAppGroupContainer::bastelContainer();
        // Fatal on purpose: the next line dereferences the container, and gtest skips the case
        // body when SetUp fails this way.
        ASSERT_TRUE(container_);
        // A copy taken once. The container follows a later setRoot, this string does not, so a
        // case that moves the root must ask the container again.
        groupRoot_ = *container_->rootDirectory();
    }

    // Creates the missing parent folders and replaces earlier content. Binary mode keeps the size
    // equal to the length of the text, which the fileSize check relies on.
    void writeFile(const std::string& path, const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // The three files of a bank in its folder, each with some content unless told otherwise.
    void installBank(int index, const std::string& emptyFile = "") {
        // Uses the manager's own folder mapping, so the index must be one that has a bank folder.
        // The file named by emptyFile is still created, but with zero length, which leaves the
        // bank present yet incomplete.
        const std::string folder = groupRoot_ + "/" + BastelPCMFileManager::relativePCMDirectory(uint64_t(index));
        for (const auto& file : bankFileNames(index))
            writeFile(folder + "/" + file, file == emptyFile ? "" : "data");
    }
    // Runs what reports, returning what reached standard error.
    template <typename F> std::string stderrOf(F&& run) {
        // gtest allows one capture of standard error at a time, so calls of this helper must not
        // be nested.
        testing::internal::CaptureStderr();
        run();
        return testing::internal::GetCapturedStderr();
    }

    TempDir root_;
    std::shared_ptr<BastelAppGroupContainer> container_;
    std::string groupRoot_;
};

TEST_F(SharedContent, PathsStayInsideTheContainer) {
    EXPECT_EQ(container_->group(), std::optional<std::string>(BastelAppGroupContainer::kBastelGroupIdentifier));
    // Without a directory the path is the group's root itself.
    EXPECT_EQ(container_->directoryPath(std::nullopt), groupRoot_);
    // Only the last part of a file name is used, so a name cannot lead into subfolders.
    EXPECT_EQ(container_->filePath("Preset", "sub/folder/File.bin"), groupRoot_ + "/Preset/File.bin");
    EXPECT_FALSE(container_->filePath("Preset", std::nullopt));
    // One step down and two up end beside the root, so no path is given.
    EXPECT_FALSE(container_->directoryPath("a/../../b"));

    // Removal refuses the root, "." and anything reached through a link out of the container.
    TempDir outside;
    writeFile(outside / "keep/file", "x");
    fs::create_directories(groupRoot_ + "/Expansion");
    // The link lies inside the container while its target lies outside; a removal that followed it
    // would delete the kept file.
    fs::create_symlink(outside / "keep", groupRoot_ + "/Expansion/link");
    // The entries name the root in several spellings, a link that leaves the container, and a
    // folder that does not exist. "Expansion/.." belongs to the first kind, as it leads back to
    // the root.
    for (const std::optional<std::string>& directory :
         {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("."),
          std::optional<std::string>("/"), std::optional<std::string>("Expansion/link"),
          std::optional<std::string>("Expansion/.."), std::optional<std::string>("missing")})
        EXPECT_FALSE(container_->removeDirectory(directory)) << directory.value_or("(none)");
    EXPECT_TRUE(fs::exists(outside / "keep/file"));
    EXPECT_TRUE(fs::exists(groupRoot_));
    // A real folder that merely contains the link may be removed: the link goes with it, while the
    // file it points to stays.
    EXPECT_TRUE(container_->removeDirectory("Expansion"));
    EXPECT_FALSE(fs::exists(groupRoot_ + "/Expansion"));
    EXPECT_TRUE(fs::exists(outside / "keep/file"));
}

TEST_F(SharedContent, AMovedContainersRootIsFollowed) {
    TempDir elsewhere;
    // The container from SetUp is kept and not fetched again, so the new path must come from a
    // lookup at the time of the call.
    fnd::Containers::setRoot(elsewhere.path());
    const auto moved = container_->rootDirectory();
    ASSERT_TRUE(moved);
    EXPECT_EQ(*moved, fnd::Containers::appGroupContainer(BastelAppGroupContainer::kBastelGroupIdentifier));
    // rfind with position 0 matches only at the start, so this checks that the path begins with
    // the new root.
    EXPECT_EQ(moved->rfind(elsewhere.path(), 0), 0u) << *moved;
}

TEST_F(SharedContent, FileOperationsAnswerAndReport) {
    // Each code reaches standard error once a process: checked in a fresh one.
    checkInFreshProcess([&] {
        TempDir outside;
        writeFile(outside / "Bank.bin", "12345");
        EXPECT_TRUE(container_->copyFile("Preset", outside / "Bank.bin"));
        EXPECT_TRUE(container_->hasFile("Preset", "Bank.bin"));
        EXPECT_TRUE(container_->hasDirectory("Preset"));
        EXPECT_EQ(container_->fileSize("Preset", "Bank.bin"), 5u);
        EXPECT_EQ(container_->fileSize(std::nullopt, "Preset"), 0u); // a folder: 0, no report
        const std::string copy = groupRoot_ + "/Preset/Bank.bin";
        // The copy is excluded from backup by copyFile itself; nothing else here has asked for it.
        EXPECT_TRUE(fnd::FileManager::defaultManager().isExcludedFromBackup(copy));

        // Onto an existing file: false and code 5, and the file there is still excluded.
        ASSERT_TRUE(container_->backupFile("Preset", "Bank.bin", true));
        EXPECT_FALSE(fnd::FileManager::defaultManager().isExcludedFromBackup(copy));
        const std::string copyError =
            stderrOf([&] { EXPECT_FALSE(container_->copyFile("Preset", outside / "Bank.bin")); });
        EXPECT_NE(copyError.find("error 5"), std::string::npos) << copyError;
        EXPECT_TRUE(fnd::FileManager::defaultManager().isExcludedFromBackup(copy));

        // Backup on a folder: code 11, written once however often it happens.
        const std::string folderError = stderrOf([&] {
            EXPECT_FALSE(container_->backupFile(std::nullopt, "Preset", false));
            EXPECT_FALSE(container_->excludeFromBackup(std::nullopt, "Preset"));
        });
        EXPECT_NE(folderError.find("error 11"), std::string::npos);
        // The first and the last occurrence coincide, so the two failing calls wrote the code
        // once.
        EXPECT_EQ(folderError.find("error 11"), folderError.rfind("error 11"));

        // A plain file where a folder is wanted: code 2.
        writeFile(groupRoot_ + "/Plain", "x");
        const std::string ensureError =
            stderrOf([&] { EXPECT_FALSE(container_->ensureDirectoryAtPath(groupRoot_ + "/Plain")); });
        EXPECT_NE(ensureError.find("error 2"), std::string::npos);

        // The source is an absolute path and the target folder does not exist yet, so the move has
        // to create it.
        EXPECT_TRUE(container_->moveFile("Moved", copy));
        EXPECT_FALSE(fs::exists(copy));
        EXPECT_TRUE(container_->hasFile("Moved", "Bank.bin"));
        EXPECT_FALSE(container_->moveFile("Moved", outside / "missing"));
        EXPECT_TRUE(container_->removeFile("Moved", "Bank.bin"));
        // The file went with the call before, and removing a missing file answers false. This is
        // why removeSharedPCM asks hasFile first.
        EXPECT_FALSE(container_->removeFile("Moved", "Bank.bin"));
    });
}

// Where each code is raised; every code reaches standard error once.
TEST_F(SharedContent, ErrorCodesOfTheFailures) {
    // Each code reaches standard error once a process: checked in a fresh one.
    checkInFreshProcess([&] {
        TempDir outside;
        writeFile(outside / "Bank.bin", "x");
        writeFile(groupRoot_ + "/Plain", "x");
        // Puts Bank.bin into "Copies" so that both the second copy and the move in the table below
        // run into an existing file.
        ASSERT_TRUE(container_->copyFile("Copies", outside / "Bank.bin"));
        writeFile(outside / "Moved/Bank.bin", "y");
        // Each function answers true when its operation fails as expected, which lets one loop
        // handle calls that return a bool, a path or a folder name.
        const struct {
            int code;
            std::function<bool()> fails;
        } cases[] = {
            {1, [] { return !BastelAppGroupContainer(std::nullopt).rooturl(); }},
            {2, [&] { return !container_->ensureDirectoryAtPath(groupRoot_ + "/Plain"); }},
            {5, [&] { return !container_->copyFile("Copies", outside / "Bank.bin"); }},
            {7, [&] { return !container_->moveFile("Copies", outside / "Moved/Bank.bin"); }},
            {11, [&] { return !container_->backupFile("Copies", "missing.bin", true); }},
            {14, [] { return BastelPCMFileManager::relativePCMDirectory(8) == "Expansion/Unknown"; }},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.code);
            const std::string code = "error " + std::to_string(c.code);
            // The code must be followed by a line end or by " (" and its info. Otherwise a search
            // for "error 1" would also be satisfied by "error 11" or "error 14".
            const auto reports = [&](const std::string& text) {
                return text.find(code + "\n") != std::string::npos ||
                       text.find(code + " (") != std::string::npos;
            };
            const std::string first = stderrOf([&] { EXPECT_TRUE(c.fails()); });
            EXPECT_TRUE(reports(first)) << first;
            // The same failure is provoked again: the operation must still fail, but its code must
            // stay off standard error.
            const std::string again = stderrOf([&] { EXPECT_TRUE(c.fails()); });
            EXPECT_FALSE(reports(again)) << again;
        }
        EXPECT_TRUE(fs::exists(outside / "Moved/Bank.bin")); // a failed move leaves the source
    });
}

TEST_F(SharedContent, ReporterRemembersCodes) {
    auto& reporter = BastelErrorReporter::sharedInstance();
    EXPECT_EQ(&reporter, &BastelErrorReporter::sharedInstance());
    // Asking also remembers, so the first question about 9 is answered with false and the second
    // with true.
    EXPECT_FALSE(reporter.isAlreadyReported(9));
    EXPECT_TRUE(reporter.isAlreadyReported(9));
    EXPECT_FALSE(reporter.isAlreadyReported(4));
    // The codes stand in the order in which they were first asked about, and 9 appears once
    // although it was asked about twice.
    EXPECT_EQ(reporter.reportedErrors(), (std::vector<BastelInternalErrorCode>{9, 4}));
    // Replaces the whole list rather than adding to it: 1 is now known and 9 is forgotten.
    reporter.setReportedErrors({1});
    EXPECT_TRUE(reporter.isAlreadyReported(1));
    EXPECT_FALSE(reporter.isAlreadyReported(9));
}

TEST_F(SharedContent, BankFoldersAndTheUnknownOnes) {
    // Each code reaches standard error once a process: checked in a fresh one.
    checkInFreshProcess([&] {
        EXPECT_EQ(BastelPCMFileManager::relativePCMDirectory(0), "Preset");
        EXPECT_EQ(BastelPCMFileManager::relativePCMDirectory(1), "Expansion/Library 01");
        EXPECT_EQ(BastelPCMFileManager::relativePCMDirectory(25), "Expansion/Library 25");
        const std::string unknown = stderrOf([] {
            // Bank 8 lies within the range but has no folder in the container, whereas 26 is the
            // first index past the last bank. Both end in the same fallback.
            EXPECT_EQ(BastelPCMFileManager::relativePCMDirectory(8), "Expansion/Unknown");
            EXPECT_EQ(BastelPCMFileManager::relativePCMDirectory(26), "Expansion/Unknown");
        });
        EXPECT_NE(unknown.find("error 14"), std::string::npos);
        EXPECT_EQ(BastelPCMFileManager::relativeTagPath("Pads"), "Preset/Pads");
        EXPECT_EQ(BastelPCMFileManager::absoluteTagPath("Pads"), groupRoot_ + "/Preset/Pads");
        // Built from the container's path alone; the folder need not exist.
        EXPECT_EQ(BastelPCMFileManager::expansionKelmorDirectory(), groupRoot_ + "/Expansion/KelmorSamples");
    });
}

TEST_F(SharedContent, InstallChecksAndResolving) {
    installBank(3);
    // The other two files have content, so the single empty one decides the answer for bank 4.
    installBank(4, bankFileNames(4)[1]); // one empty file
    EXPECT_TRUE(BastelPCMFileManager::isSharedPCMInstalled(3));
    EXPECT_FALSE(BastelPCMFileManager::isSharedPCMInstalled(4));
    EXPECT_FALSE(BastelPCMFileManager::isSharedPCMInstalled(5));
    // Bank 3 is complete at this point, so false can only come from the null container.
    EXPECT_FALSE(BastelPCMFileManager::isSharedPCMInstalled(3, nullptr));
    // Bank 8 falls through to the lookup by leading number, and as it lies below the base nothing
    // is found.
    EXPECT_FALSE(BastelPCMFileManager::isSharedPCMInstalled(8));

    const auto files = bankFileNames(3);
    // Fills the cache of the shared instance, which SetUp does not clear. Another case in the same
    // process that resolves this file of bank 3 would get the path under this temporary root, so
    // it should use a different bank.
    EXPECT_EQ(BastelPCMFileManager::resolveSharedPCMFilePath(files[2], 3),
              groupRoot_ + "/Expansion/Library 03/" + files[2]);
    // Cached: found again after the file went.
    fs::remove(groupRoot_ + "/Expansion/Library 03/" + files[2]);
    // The bank is no longer complete, so only a cache lookup made ahead of the install check can
    // still answer.
    EXPECT_TRUE(BastelPCMFileManager::resolveSharedPCMFilePath(files[2], 3));
    // Installed but lacking the file asked for: nothing, and nothing cached.
    installBank(6);
    // All three bank files are there, so the install check passes and it is the missing file
    // itself that gives no path.
    EXPECT_FALSE(BastelPCMFileManager::resolveSharedPCMFilePath(std::string("other.bin"), 6));
    writeFile(groupRoot_ + "/Expansion/Library 06/other.bin", "x");
    // Succeeds only because the miss before it was not remembered.
    EXPECT_TRUE(BastelPCMFileManager::resolveSharedPCMFilePath(std::string("other.bin"), 6));
    EXPECT_FALSE(BastelPCMFileManager::resolveSharedPCMFilePath(std::nullopt, 6));
}

// The folder is filled with near misses for the number 5: "15 Strings" begins with another number,
// "Choir 5" has its digit at the end, and "5" is a plain file. "05 Brass" and "5 Organs" both
// match.
TEST_F(SharedContent, KelmorFoldersMatchTheirLeadingNumber) {
    const std::string kelmor = groupRoot_ + "/Expansion/KelmorSamples";
    fs::create_directories(kelmor + "/15 Strings");
    fs::create_directories(kelmor + "/Choir 5");
    writeFile(kelmor + "/5", "a plain file");
    fs::create_directories(kelmor + "/05 Brass");
    fs::create_directories(kelmor + "/5 Organs");
    const uint64_t five = BastelPCMFileManager::kKelmorIndexBase + 5;
    // Listing order is by name: "05 Brass" comes before "5 Organs".
    EXPECT_EQ(BastelPCMFileManager::getKelmorPCMFolder(five), kelmor + "/05 Brass");
    EXPECT_EQ(BastelPCMFileManager::getKelmorPCMFolder(BastelPCMFileManager::kKelmorIndexBase + 15),
              kelmor + "/15 Strings");
    EXPECT_FALSE(BastelPCMFileManager::getKelmorPCMFolder(BastelPCMFileManager::kKelmorIndexBase + 7));
    // 5 without the base is the number of a bank, not of a content folder.
    EXPECT_FALSE(BastelPCMFileManager::getKelmorPCMFolder(5));
    // The matching folder is empty, yet its existence is enough for an index of this kind.
    EXPECT_TRUE(BastelPCMFileManager::isSharedPCMInstalled(five));

    EXPECT_TRUE(BastelPCMFileManager::removeKelmorPCM(five));
    EXPECT_FALSE(fs::exists(kelmor + "/05 Brass"));
    // With the first match gone, the same index now leads to the next one, so one removal does not
    // clear the number.
    EXPECT_EQ(BastelPCMFileManager::getKelmorPCMFolder(five), kelmor + "/5 Organs");
    EXPECT_FALSE(BastelPCMFileManager::removeKelmorPCM(BastelPCMFileManager::kKelmorIndexBase + 7));
}

TEST_F(SharedContent, RemovalIsTheConjunctionOfItsSteps) {
    installBank(3);
    EXPECT_TRUE(BastelPCMFileManager::removeSharedPCM(3));
    EXPECT_FALSE(fs::exists(groupRoot_ + "/Expansion/Library 03"));
    EXPECT_FALSE(BastelPCMFileManager::removeSharedPCM(8));
    // An index without a bank folder or file list is refused before anything is touched.
    EXPECT_FALSE(BastelPCMFileManager::removeSharedPCM(26));

    // A bank folder that is a link: its files go, the link is refused, the answer is false.
    const std::string elsewhere = groupRoot_ + "/Elsewhere";
    for (const auto& file : bankFileNames(4))
        writeFile(elsewhere + "/" + file, "data");
    fs::create_directories(groupRoot_ + "/Expansion");
    // File paths through the link reach the files in "Elsewhere", but removeDirectory refuses the
    // link itself.
    fs::create_directory_symlink(elsewhere, groupRoot_ + "/Expansion/Library 04");
    EXPECT_FALSE(BastelPCMFileManager::removeSharedPCM(4));
    // Shows that the files were removed although the answer is false: a false result does not mean
    // that nothing changed.
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST_F(SharedContent, OlderFilesMoveIntoThePresentFolders) {
    const auto bank3 = bankFileNames(3);
    const auto bank0 = bankFileNames(0);
    // The middle file of bank 3 is left out, to show that a missing older file neither stops the
    // others nor leaves anything in the new folder.
    writeFile(groupRoot_ + "/Expansion_iPhone/Library 03/" + bank3[0], "m");
    writeFile(groupRoot_ + "/Expansion_iPhone/Library 03/" + bank3[2], "d");
    writeFile(groupRoot_ + "/Preset_iPhone/" + bank0[1], "s");
    EXPECT_TRUE(BastelPCMFileManager::replaceBastelStandardFiles());
    EXPECT_TRUE(fs::exists(groupRoot_ + "/Expansion/Library 03/" + bank3[0]));
    EXPECT_TRUE(fs::exists(groupRoot_ + "/Expansion/Library 03/" + bank3[2]));
    EXPECT_FALSE(fs::exists(groupRoot_ + "/Expansion/Library 03/" + bank3[1]));
    // The old path is gone, so the file was moved and not copied.
    EXPECT_FALSE(fs::exists(groupRoot_ + "/Expansion_iPhone/Library 03/" + bank3[0]));
    EXPECT_TRUE(fs::exists(groupRoot_ + "/Preset/" + bank0[1]));
    // The file was planted without any backup setting, so the move itself applied the exclusion.
    EXPECT_TRUE(fnd::FileManager::defaultManager().isExcludedFromBackup(groupRoot_ + "/Preset/" + bank0[1]));
}

TEST_F(SharedContent, BackupExclusionOfInstalledBanks) {
    installBank(2);
    // The first file is empty, which makes bank 9 incomplete. The check below looks at its second
    // file, which has content, so it stays unexcluded because the bank as a whole was skipped.
    installBank(9, bankFileNames(9)[0]);
    BastelPCMFileManager::excludeAllFilesFromBackup();
    for (const auto& file : bankFileNames(2))
        EXPECT_TRUE(fnd::FileManager::defaultManager().isExcludedFromBackup(groupRoot_ + "/Expansion/Library 02/" + file));
    EXPECT_FALSE(fnd::FileManager::defaultManager().isExcludedFromBackup(groupRoot_ + "/Expansion/Library 09/" +
                                                                         bankFileNames(9)[1]));
}

TEST_F(SharedContent, GroupDefaultsAndFreeSpace) {
    // A flag that was never written reads as false, the same as after its removal.
    EXPECT_FALSE(BastelPCMFileManager::isBastelDetected());
    BastelPCMFileManager::writeBastelDetected(true);
    EXPECT_TRUE(BastelPCMFileManager::isBastelDetected());
    BastelPCMFileManager::removeBastelDetected();
    EXPECT_FALSE(BastelPCMFileManager::isBastelDetected());

    // One version is a string and the other an integer, so the comparisons also show that the kind
    // of value survives the round trip.
    BastelPCMFileManager::writeGroupVersion(fnd::Value("2.1"));
    BastelPCMFileManager::writeInstalledVersion(fnd::Value(int64_t(7)));
    EXPECT_EQ(BastelPCMFileManager::groupVersion(), fnd::Value("2.1"));
    EXPECT_EQ(BastelPCMFileManager::installedVersion(), fnd::Value(int64_t(7)));
    BastelPCMFileManager::removeAllVersionInfo();
    // A missing version comes back as a null value, not as an empty string or zero.
    EXPECT_TRUE(BastelPCMFileManager::groupVersion().isNull());
    EXPECT_TRUE(BastelPCMFileManager::installedVersion().isNull());

    const float bytes = BastelPCMFileManager::availableSharedContainerSpaceInBytes();
    // Zero is what the method answers without a root or a figure, so a positive number shows that
    // the volume was really read.
    EXPECT_GT(bytes, 0.0f);
    // Other processes write between the two readings: the same figure within 64 MB.
    EXPECT_NEAR(BastelPCMFileManager::availableSharedContainerSpaceInGBs(), bytes / float(1u << 30), 0.0625f);
    EXPECT_FALSE(BastelPCMFileManager::installSharedPreset());
}

} // namespace
