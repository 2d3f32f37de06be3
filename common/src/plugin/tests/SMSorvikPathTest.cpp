/*
 * Tests a registry that turns string keys into folders and into files named after an instrument.
 * The fixture points the process-wide container root and main bundle into a temporary directory:
 * factory files resolve under the bundle's resources, user files under the library. Several tests
 * keep one registry alive while they remove folders, change the root or swap the bundle, because a
 * remembered answer must not outlast the state it came from. The helper that creates folders, and
 * moves files out of their way, is tested directly as well.
 */
#include "plugin/SMSorvikPath.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include <gtest/gtest.h>

#include "foundation/Bundle.h"
#include "foundation/Containers.h"
#include "plugin/SMDirectoryHelper.h"
#include "plugin/SorvikPath.h"

namespace fs = std::filesystem;
using SorvikPath::Utility::FileExistsAtPath;

namespace {

std::string readText(const std::string& path) {
    // A file that cannot be opened reads as no text at all, so a missing file fails the content
    // comparisons instead of throwing.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A sandbox holding the app's containers and a main bundle with Palvio's resource folder.
class Sandbox : public ::testing::Test {
protected:
    // Held as a member so that it lives through the whole test; the paths below are plain strings
    // that point into it.
    TempDir temp_;
    void SetUp() override {
        root_ = temp_.path();
        fnd::Containers::setRoot(root_ + "/home");
        bundle_ = root_ + "/PalvioAUv3.bundle";
        resources_ = bundle_ + "/Resources";
        // Only the folders are made, not the files inside them. The factory paths below are still
        // expected to resolve, so those lookups depend on the folder and not on the file.
        fs::create_directories(resources_ + "/Palvio");
        fs::create_directories(resources_ + "/Additional Programs/Palvio");
        fnd::Bundle::setMain(bundle_);
        // Read only after setRoot, because the container paths are derived from the root in force
        // at the time of the call.
        library_ = fnd::Containers::library();
        documents_ = fnd::Containers::documents();
    }

    // The parent folder must exist already, since an output stream creates none. The stream is a
    // temporary and closes at the end of the statement, so the text is on disk when this returns.
    void write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    std::string root_, bundle_, resources_, library_, documents_;
};

} // namespace

TEST_F(Sandbox, DirectoryKeysResolveToTheirFolders) {
    SMSorvikPath registry;
    const std::string factory =
        fnd::Containers::appGroupContainer(kSorvikAppGroupIdentifier) + "/Sorvik3/factory samples";
    struct Case {
        std::string key;
        std::optional<std::string> directory;
        // True where the lookup itself has to make the folder; false only means that this test
        // does not look at the disk.
        bool created;
    };
    // Several keys may share a folder: Documents, Projects and UserSample give the same one. The
    // spelling counts, as UserPrograms resolves while UserProgram is unknown, and a key for a file
    // is no key for a directory.
    const Case cases[] = {
        {"kSorvikDirectory_Documents", documents_, false},
        {"kSorvikDirectory_Library", library_, false},
        {"kSorvikDirectory_Resource", resources_, false},
        {"kSorvikDirectory_FactorySample", factory, true},
        {"kSorvikDirectory_Projects", documents_, false},
        {"kSorvikDirectory_EditBuffer", library_ + "/EditBuffer", true},
        {"kSorvikDirectory_UserPrograms", library_ + "/User Programs", true},
        {"kSorvikDirectory_UserSample", documents_, false},
        {"kSorvikDirectory_UserCCMap", library_ + "/CC Maps", true},
        {"kSorvikDirectory_UserProgram", std::nullopt, false},
        {"kSorvikPath_UserProgram", std::nullopt, false},
        {"", std::nullopt, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(registry.cachedDirectoryForKey(c.key), c.directory) << c.key;
        if (c.created) {
            bool isDirectory = false;
            // The call fills isDirectory through its reference, so it has to stand to the left of
            // the && that reads it.
            EXPECT_TRUE(FileExistsAtPath(*c.directory, isDirectory) && isDirectory) << c.key;
        }
    }
}

TEST_F(Sandbox, PathKeysResolveToTheirFiles) {
    SMSorvikPath registry;
    struct Case {
        std::string key, name;
        std::optional<std::string> path;
    };
    // User paths are given although the files do not exist yet, so that a caller can create them.
    // ActiveCCMap gives the factory map here because no user map has been written.
    const Case cases[] = {
        {"kSorvikPath_Macro", "Palvio", resources_ + "/Palvio"},
        {"kSorvikPath_FactoryTwoProgram", "Palvio", resources_ + "/Additional Programs/Palvio/Factory2.prog"},
        {"kSorvikPath_FactoryCCMap", "Palvio", resources_ + "/Palvio/Palvio.ccmap"},
        {"kSorvikPath_FactoryNativeMap", "Palvio", resources_ + "/Palvio/Palvio.native_mode_map"},
        {"kSorvikPath_UserProgram", "Palvio", library_ + "/User Programs/Palvio_User.prog"},
        {"kSorvikPath_UserCCMap", "Palvio", library_ + "/CC Maps/Palvio.ccmap"},
        {"kSorvikPath_ActiveCCMap", "Palvio", resources_ + "/Palvio/Palvio.ccmap"},
        {"kSorvikPath_UserProgram", "Fis Kel", library_ + "/User Programs/Fis Kel_User.prog"},
        // The factory files need the instrument's resource folder; the user files do not.
        {"kSorvikPath_Macro", "Hespa", std::nullopt},
        {"kSorvikPath_FactoryCCMap", "Hespa", std::nullopt},
        {"kSorvikPath_ActiveCCMap", "Hespa", std::nullopt},
        {"kSorvikPath_UserCCMap", "Hespa", library_ + "/CC Maps/Hespa.ccmap"},
        {"kSorvikDirectory_Documents", "Palvio", std::nullopt},
        {"kSorvikPath_Unknown", "Palvio", std::nullopt},
        // A name that is not a single plain component never leads out of its folder.
        {"kSorvikPath_UserProgram", "../Palvio", std::nullopt},
        {"kSorvikPath_UserCCMap", "x/y", std::nullopt},
        {"kSorvikPath_Macro", "..", std::nullopt},
        {"kSorvikPath_UserProgram", "", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(registry.internalPathForKey(c.key, c.name), c.path) << c.key << " " << c.name;

    // The same registry resolved this key a moment ago, so the nullopt shows that the folder is
    // looked for on each call.
    fs::remove_all(resources_ + "/Additional Programs");
    EXPECT_EQ(registry.internalPathForKey("kSorvikPath_FactoryTwoProgram", "Palvio"), std::nullopt);
}

TEST_F(Sandbox, AFolderThatWentAwayIsMadeAgain) {
    SMSorvikPath registry;
    // One key has a folder of its own inside the library, the other stands for the documents
    // container itself, so both kinds must be made again.
    for (const char* key : {nsSorvikDirectory_EditBuffer, nsSorvikDirectory_UserSample}) {
        auto first = registry.cachedDirectoryForKey(key);
        ASSERT_TRUE(first && FileExistsAtPath(*first)) << key;
        fs::remove_all(*first);
        // Getting the same path back is not enough: the lookup must also restore the folder, which
        // the next check confirms.
        EXPECT_EQ(registry.cachedDirectoryForKey(key), first) << key;
        bool isDirectory = false;
        EXPECT_TRUE(FileExistsAtPath(*first, isDirectory) && isDirectory) << key;
    }
}

TEST_F(Sandbox, AMovedContainerRootIsFollowed) {
    SMSorvikPath registry;
    auto first = registry.cachedDirectoryForKey(nsSorvikDirectory_UserCCMap);
    ASSERT_TRUE(first);
    // The first answer still names an existing folder, so testing for existence alone would not
    // show that it is out of date.
    fnd::Containers::setRoot(root_ + "/elsewhere");
    const auto moved = registry.cachedDirectoryForKey(nsSorvikDirectory_UserCCMap);
    EXPECT_EQ(moved, fnd::Containers::library() + "/CC Maps");
    EXPECT_NE(moved, first);
    // The old folder still exists, but it belongs to the old root.
    EXPECT_TRUE(FileExistsAtPath(*first));
}

TEST_F(Sandbox, AnotherMainBundleIsFollowed) {
    SMSorvikPath registry;
    // This first lookup gives the registry an answer to remember, without which the later change
    // of bundle would prove nothing.
    EXPECT_EQ(registry.cachedDirectoryForKey(nsSorvikDirectory_Resource), resources_);
    const std::string other = root_ + "/Other.bundle";
    fs::create_directories(other + "/Resources");
    fnd::Bundle::setMain(other);
    // The first bundle's resources still exist, but they are not the main bundle's.
    EXPECT_EQ(registry.cachedDirectoryForKey(nsSorvikDirectory_Resource), other + "/Resources");
}

TEST_F(Sandbox, ActiveMapFollowsTheUserFile) {
    SMSorvikPath registry;
    const std::string factory = resources_ + "/Palvio/Palvio.ccmap";
    const std::string user = *registry.internalPathForKey(nsSorvikPath_UserCCMap, "Palvio");
    EXPECT_EQ(registry.internalPathForKey(nsSorvikPath_ActiveCCMap, "Palvio"), factory);
    // The user's map wins as soon as its file exists, and the factory map returns once it is gone.
    // All three lookups use one registry, so the choice must be made anew at each call.
    write(user, "{}");
    EXPECT_EQ(registry.internalPathForKey(nsSorvikPath_ActiveCCMap, "Palvio"), user);
    fs::remove(user);
    EXPECT_EQ(registry.internalPathForKey(nsSorvikPath_ActiveCCMap, "Palvio"), factory);
}

TEST_F(Sandbox, WithoutSharedContainerFactorySamplesLieInTheLibrary) {
    SMSorvikPath registry("");
    auto directory = registry.cachedDirectoryForKey(nsSorvikDirectory_FactorySample);
    EXPECT_EQ(directory, library_ + "/factory samples");
    EXPECT_FALSE(FileExistsAtPath(*directory));
}

TEST_F(Sandbox, FileInTheWayOfAFolderIsMovedAside) {
    write(library_ + "/User Programs", "keep me");
    // Takes the first free-looking name, which forces the move to go on to number 2.
    write(library_ + "/User Programs - 1", "older");
    SMSorvikPath registry;
    // This constant finds the folder while the literal kSorvikDirectory_UserProgram in the table
    // above finds nothing, so its text differs from its name.
    auto directory = registry.cachedDirectoryForKey(nsSorvikDirectory_UserProgram);
    bool isDirectory = false;
    ASSERT_TRUE(FileExistsAtPath(*directory, isDirectory));
    EXPECT_TRUE(isDirectory);
    EXPECT_EQ(readText(library_ + "/User Programs - 1"), "older");
    EXPECT_EQ(readText(library_ + "/User Programs - 2"), "keep me");
}

TEST_F(Sandbox, EnsureDirectory) {
    // The state of the disk before the call. File puts a file at the target itself, FileAbove puts
    // one where a parent folder would have to be.
    enum class Before { Nothing, Folder, File, FileAbove };
    struct Case {
        Before before;
        bool force, result;
    };
    // force only helps against a file at the target, which is then moved aside. A file higher up
    // makes the call fail even with force, and stays where it is.
    const Case cases[] = {
        {Before::Nothing, false, true}, {Before::Folder, false, true},    {Before::File, false, false},
        {Before::File, true, true},     {Before::FileAbove, true, false},
    };
    int index = 0;
    for (const auto& c : cases) {
        // Each row works in its own base folder, so what one row leaves behind cannot change the
        // next. The counter is already raised when it is traced below, so the first row reports as
        // 1.
        const std::string base = root_ + "/case" + std::to_string(index++);
        fs::create_directories(base);
        std::string target = base + "/a/b";
        if (c.before == Before::Folder)
            fs::create_directories(target);
        if (c.before == Before::File) {
            fs::create_directories(base + "/a");
            write(target, "data");
        }
        if (c.before == Before::FileAbove) {
            write(base + "/a", "data");
            target = base + "/a/b/c";
        }
        SCOPED_TRACE(index);
        EXPECT_EQ(SMDirectoryHelper::ensureDirectory(target, c.force), c.result);
        bool isDirectory = false;
        // Ties the return value to the disk: the folder exists exactly when the call reported
        // success.
        EXPECT_EQ(FileExistsAtPath(target, isDirectory) && isDirectory, c.result);
        // A file that was in the way is never lost.
        if (c.before == Before::File) {
            // With force the data is found under the target's name plus " - 1"; without it the
            // file has not moved.
            EXPECT_EQ(readText(c.force ? target + " - 1" : target), "data");
        }
        if (c.before == Before::FileAbove) {
            EXPECT_EQ(readText(base + "/a"), "data");
        }
    }
}

TEST_F(Sandbox, SharedRegistryAnswersInStandardStrings) {
    EXPECT_EQ(SorvikPath::GetDirectoryForKey("kSorvikDirectory_UserSample"), documents_);
    EXPECT_EQ(SorvikPath::GetPathForKey("kSorvikPath_UserProgram", "Palvio"),
              library_ + "/User Programs/Palvio_User.prog");
    EXPECT_EQ(SorvikPath::GetDirectoryForKey("kSorvikDirectory_Nothing"), "");
    EXPECT_EQ(SorvikPath::GetPathForKey("kSorvikPath_Macro", "Hespa"), "");
    // Comparing addresses shows that both calls return one object, not two equal ones.
    EXPECT_EQ(&SMSorvikPath::sharedInstance(), &SMSorvikPath::sharedInstance());
}
