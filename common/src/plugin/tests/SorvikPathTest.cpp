/*
 * Checks the path helpers in SorvikPath::Utility in two groups. The PathStrings tests run tables
 * of inputs and expected results through the functions that work on path text, and touch no files.
 * The FileUtilities tests work on real files, each in its own temporary folder from the TempFolder
 * fixture, and compare both the returned value and what is left on disk. Failure cases matter as
 * much as successes there: a refused write, copy or rename must leave existing files as they were.
 */
#include "plugin/SorvikPath.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/resource.h>

#include "TempDir.h"
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace SorvikPath::Utility;

namespace {

// Fixture that resolves relative names inside a temporary folder. GoogleTest builds a new fixture
// object for each test, so no test sees files left by another. The FileUtilities alias below
// supplies the suite name in the test reports.
class TempFolder : public ::testing::Test {
protected:
    TempDir temp_;
    void SetUp() override {
        root_ = temp_.path();
    }

    std::string path(const std::string& relative) const { return (fs::path(root_) / relative).string(); }

    // Creates missing parent folders first, so a test can name a nested file directly. It uses the
    // standard streams, not WriteAll, so a setup file does not depend on the function under test.
    void write(const std::string& relative, const std::string& text) const {
        fs::create_directories(fs::path(path(relative)).parent_path());
        std::ofstream(path(relative), std::ios::binary) << text;
    }

    // Goes through ReadAll, which gives an empty result for a missing file, so comparing with
    // non-empty text also proves that the file exists.
    std::string read(const std::string& relative) const {
        std::vector<uint8_t> bytes = ReadAll(path(relative));
        return std::string(bytes.begin(), bytes.end());
    }

    std::string root_;
};

// One table row: apply is called with input and must return expected. The function label only
// serves to identify the row in a failure message.
struct StringCase {
    const char* function;
    std::function<std::string(const std::string&)> apply;
    std::string input;
    std::string expected;
};

} // namespace

TEST(PathStrings, ComponentsAndExtensions) {
    // Turns the two-argument Join into the one-argument form the table needs. The inner lambda
    // captures with by value because it is called after join has returned.
    auto join = [](const std::string& with) {
        return [with](const std::string& dir) { return Join(dir, with); };
    };
    // The rows pin the edge cases. Join inserts exactly one separator and drops a trailing one
    // from the added part, so "/a" with "/b/" gives "/a/b". The root survives RemoveLast, while a
    // bare "b" becomes empty. Only a dot inside the last component starts an extension:
    // "/a.dir/file" and "/a/.hidden" have none, but "/a/Song.svproj2/" still yields "svproj2"
    // despite its final slash.
    const StringCase cases[] = {
        {"Join", join("b"), "/a", "/a/b"},
        {"Join", join("b"), "/a/", "/a/b"},
        {"Join", join("/b/"), "/a", "/a/b"},
        {"Join", join("Brenik/GuitarPCM"), "/f", "/f/Brenik/GuitarPCM"},
        {"Join", join(""), "/a/", "/a/"},
        {"Join", join("b"), "", "b"},
        {"Join", join("b"), "/", "/b"},
        {"Last", GetLastPathComponent, "/a/b.wav", "b.wav"},
        {"Last", GetLastPathComponent, "/a/b/", "b"},
        {"Last", GetLastPathComponent, "b", "b"},
        {"Last", GetLastPathComponent, "/", "/"},
        {"Last", GetLastPathComponent, "", ""},
        {"RemoveLast", RemoveLastPathComponent, "/a/b.wav", "/a"},
        {"RemoveLast", RemoveLastPathComponent, "/a", "/"},
        {"RemoveLast", RemoveLastPathComponent, "/a//b/", "/a"},
        {"RemoveLast", RemoveLastPathComponent, "b", ""},
        {"RemoveLast", RemoveLastPathComponent, "/", "/"},
        {"Extension", GetPathExtension, "/a/Loop.rx2", "rx2"},
        {"Extension", GetPathExtension, "/a/x.tar.gz", "gz"},
        {"Extension", GetPathExtension, "/a.dir/file", ""},
        {"Extension", GetPathExtension, "/a/.hidden", ""},
        {"Extension", GetPathExtension, "/a/Song.svproj2/", "svproj2"},
        {"Extension", GetPathExtension, "/a/file.", ""},
        {"RemoveExtension", RemovePathExtension, "/a/Loop.rx2", "/a/Loop"},
        {"RemoveExtension", RemovePathExtension, "/a.dir/file", "/a.dir/file"},
        {"RemoveExtension", RemovePathExtension, "/a/.hidden", "/a/.hidden"},
        {"RemoveExtension", RemovePathExtension, "kick - 1.wav", "kick - 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.apply(c.input), c.expected) << c.function << "(" << c.input << ")";
}

TEST(PathStrings, ContainmentIsDecidedByComponents) {
    struct Case {
        std::string directory, path;
        bool inside;
    };
    // A plain text prefix is not enough: "/a/bc" starts with "/a/b" but is a sibling. Dots are
    // resolved before comparing, so "/a/b/../c" becomes "/a/c" and falls outside. Climbing above
    // the root is refused outright: "/a/b/c" is three levels deep, so four ".." steps fail even
    // though the rest of the path leads back inside. Relative and absolute paths never match each
    // other, and an empty string on either side gives false.
    const Case cases[] = {
        {"/a/b", "/a/b/c", true},
        {"/a/b/", "/a/b/c/d.wav", true},
        {"/a/b", "/a/b", true},
        {"/a/b", "/a/bc", false},
        {"/a/b", "/a/bc/d", false},
        {"/a/b", "/a", false},
        {"/a/b", "/a/b/../c", false},
        {"/a/b", "/a/b/../b/c", true},
        {"/a/b", "/a//b/./c", true},
        {"/a/b/..", "/a/c", true},
        {"/a/b", "/../a/b/c", false},
        {"/a/b", "/a/b/c/../../../../a/b/c", false},
        {"/", "/a", true},
        {"a/b", "a/b/c", true},
        {"a/b", "/a/b/c", false},
        {"", "/a", false},
        {"/a", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSubpathOf(c.directory, c.path), c.inside) << c.directory << " contains " << c.path;
}

using FileUtilities = TempFolder;

TEST_F(FileUtilities, ExistenceAndListings) {
    write("list/b.wav", "b");
    // The names differ only in case, so this test needs a file system that tells them apart;
    // otherwise the second write would overwrite the first.
    write("list/B.wav", "B");
    write("list/.hidden", "h");
    write("list/sub/deep/x.aif", "x");

    // Starts as true so that the first call has to clear it for a plain file, rather than merely
    // leave it alone.
    bool isDirectory = true;
    EXPECT_TRUE(FileExistsAtPath(path("list/b.wav"), isDirectory));
    EXPECT_FALSE(isDirectory);
    EXPECT_TRUE(FileExistsAtPath(path("list/sub"), isDirectory));
    EXPECT_TRUE(isDirectory);
    EXPECT_FALSE(FileExistsAtPath(path("list/none")));
    EXPECT_FALSE(FileExistsAtPath(""));

    // The expected order is by byte value: '.' comes before 'B', which comes before 'b'. Hidden
    // files are listed too.
    EXPECT_EQ(GetDirectoryContents(path("list")),
              (std::vector<std::string>{".hidden", "B.wav", "b.wav", "sub"}));
    // The trailing slash must not alter the relative names. Each folder comes before its own
    // contents.
    EXPECT_EQ(GetDirectorySubpaths(path("list") + "/"),
              (std::vector<std::string>{".hidden", "B.wav", "b.wav", "sub", "sub/deep", "sub/deep/x.aif"}));
    // A missing folder, a file where a folder is expected and a folder where a file is expected
    // all give an empty result instead of an exception.
    EXPECT_TRUE(GetDirectoryContents(path("missing")).empty());
    EXPECT_TRUE(GetDirectorySubpaths(path("list/b.wav")).empty());
    EXPECT_TRUE(ReadAll(path("list/sub")).empty());
    EXPECT_TRUE(ReadAll(path("missing")).empty());
}

TEST_F(FileUtilities, WriteReplacesTheFileWhole) {
    // The long content goes first, so that the five-byte write after it would expose any old bytes
    // left behind the new end.
    const std::string bank(70000, 'p');
    ASSERT_TRUE(WriteAll(path("bank.prog"), bank.data(), bank.size()));
    EXPECT_EQ(read("bank.prog"), bank);

    const std::string shorter = "short";
    ASSERT_TRUE(WriteAll(path("bank.prog"), shorter.data(), shorter.size()));
    EXPECT_EQ(read("bank.prog"), shorter);
    // Nothing but the target is left in the folder.
    EXPECT_EQ(GetDirectoryContents(root_), std::vector<std::string>{"bank.prog"});

    // A missing parent folder makes the write fail, and it must not be created as a side effect.
    EXPECT_FALSE(WriteAll(path("no folder/bank.prog"), shorter.data(), shorter.size()));
    EXPECT_FALSE(FileExistsAtPath(path("no folder")));
    fs::create_directory(path("a folder"));
    EXPECT_FALSE(WriteAll(path("a folder"), shorter.data(), shorter.size()));
}

// Exceeding the file-size limit raises SIGXFSZ, which ends the process by default. With the signal
// ignored, the write call returns an error instead, and that error is what WriteAll has to report.
TEST_F(FileUtilities, FailedWriteIsReportedAndKeepsThePreviousFile) {
    write("bank.prog", "previous");
    // A file-size limit makes the write itself fail part way, as a full disk would.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit limited = old;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);

    // With 10000 bytes against a limit of 4096, the data cannot fit, whatever chunk size is used.
    const std::string big(10000, 'x');
    bool written = WriteAll(path("bank.prog"), big.data(), big.size());

    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    // The checks wait until limit and handler are restored, so reading back and reporting run
    // under normal conditions. The folder listing then shows that no partial file remains.
    EXPECT_FALSE(written);
    EXPECT_EQ(read("bank.prog"), "previous");
    EXPECT_EQ(GetDirectoryContents(root_), std::vector<std::string>{"bank.prog"});
}

TEST_F(FileUtilities, DuplicateCopiesButNeverReplaces) {
    write("src/loop.rx2", "loop");
    write("src/kit/kick.wav", "kick");

    EXPECT_TRUE(DuplicateFile(path("src/loop.rx2"), path("copy.rx2")));
    EXPECT_EQ(read("copy.rx2"), "loop");
    // A folder is copied with everything below it, under the same call as a single file.
    EXPECT_TRUE(DuplicateFile(path("src"), path("dup")));
    EXPECT_EQ(read("dup/kit/kick.wav"), "kick");

    write("taken.rx2", "mine");
    EXPECT_FALSE(DuplicateFile(path("src/loop.rx2"), path("taken.rx2")));
    EXPECT_EQ(read("taken.rx2"), "mine");
    // The destination lies inside the source, where a recursive copy could meet its own output.
    EXPECT_FALSE(DuplicateFile(path("src"), path("src/kit/inside")));
    EXPECT_FALSE(DuplicateFile(path("missing"), path("other")));
    EXPECT_EQ(GetDirectoryContents(root_), (std::vector<std::string>{"copy.rx2", "dup", "src", "taken.rx2"}));
}

TEST_F(FileUtilities, RenameNeverReplacesWhatIsThere) {
    write("from/kick.wav", "kick");
    write("taken.wav", "theirs");
    fs::create_directories(path("empty"));
    fs::create_directories(path("kit"));
    // Neither a file nor an empty folder at the new name is replaced.
    for (const char* taken : {"taken.wav", "empty"}) {
        // Cleared on each pass, so an EEXIST left by the previous name cannot satisfy the check.
        errno = 0;
        EXPECT_FALSE(RenameNoReplace(path("from/kick.wav"), path(taken))) << taken;
        EXPECT_EQ(errno, EEXIST) << taken;
    }
    // POSIX rename lets a folder replace an empty folder, so this case fails only if the helper
    // prevents it.
    EXPECT_FALSE(RenameNoReplace(path("kit"), path("empty")));
    EXPECT_EQ(read("taken.wav"), "theirs");
    EXPECT_EQ(read("from/kick.wav"), "kick");
    EXPECT_TRUE(fs::is_directory(path("kit")));
    EXPECT_TRUE(RenameNoReplace(path("from/kick.wav"), path("kick.wav")));
    EXPECT_EQ(read("kick.wav"), "kick");
    EXPECT_FALSE(FileExistsAtPath(path("from/kick.wav")));
    EXPECT_FALSE(RenameNoReplace(path("missing"), path("other")));
}
