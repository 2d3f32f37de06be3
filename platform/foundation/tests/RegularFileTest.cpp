// Files read and written where a regular file is expected, when something else is there:
// a FIFO (which would block a reader or writer), a folder, a device node, a symbolic link,
// and names at the system's length limit.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "TempDir.h"
#include "foundation/Data.h"
#include "foundation/RegularFile.h"

namespace {

namespace fs = std::filesystem;

// Reads through the standard library, not the code under test, so that written content is checked
// independently. A file that cannot be opened gives an empty string.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(RegularFile, OpensOnlyRegularFilesAndNeverWaitsOnAFifo) {
    TempDir dir;
    std::ofstream(dir / "plain.bin", std::ios::binary) << "0123456789";
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // The target is relative, so it resolves from the link's own folder.
    fs::create_symlink("plain.bin", dir / "link.bin");

    // Opening through a link is allowed: what counts is the kind of file it leads to.
    const auto file = fnd::RegularFile::open(dir / "link.bin");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 10u);
    char bytes[8] = {};
    // Offset 6 in a 10-byte file leaves 4 bytes, so the request for 8 comes back short.
    EXPECT_EQ(file->readAt(6, bytes, sizeof bytes), 4u); // short only at the end
    EXPECT_EQ(std::string(bytes, 4), "6789");
    EXPECT_EQ(fnd::Data::fromFile(dir / "plain.bin")->toString(), "0123456789");

    struct Case {
        const char* name;
        const char* why;
    };
    // Nothing writes to the FIFO, so an ordinary blocking open for reading would hang here; that
    // the calls return at all is part of the check.
    for (const Case& c : {Case{"fifo", "FIFO"}, Case{".", "folder"}, Case{"absent", "does not exist"}}) {
        std::string why;
        EXPECT_FALSE(fnd::RegularFile::open(dir / c.name, &why)) << c.name;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
        EXPECT_FALSE(fnd::RegularFile::read(dir / c.name)) << c.name;
        EXPECT_FALSE(fnd::Data::fromFile(dir / c.name)) << c.name;
    }
    std::string why;
    // The last argument caps the size: 10 bytes against a limit of 9 is one too many.
    EXPECT_FALSE(fnd::RegularFile::read(dir / "plain.bin", &why, 9));
    EXPECT_NE(why.find("too large"), std::string::npos) << why;
}

TEST(DataWriteToFile, FollowsLinksRefusesSpecialFilesAndTakesLongNames) {
    TempDir dir;
    std::ofstream(dir / "target.txt") << "old";
    fs::create_symlink("target.txt", dir / "link.txt");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // A node like the null device, made only here; making one needs root.
    const bool haveDevice = ::mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;

    // The text differs between the passes, so the in-place write cannot pass on what the atomic
    // one left behind.
    for (bool atomically : {true, false}) {
        const std::string text = atomically ? "atomic" : "in place";
        EXPECT_TRUE(fnd::Data::fromString(text).writeToFile(dir / "link.txt", atomically));
        // Renaming a new file over this name would replace the link itself, so the link must
        // survive and the text must arrive in its target.
        EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
        EXPECT_EQ(readText(dir / "target.txt"), text);

        // With no reader, a blocking open for writing would hang, and a rename over the name would
        // destroy the FIFO. Hence both the refusal and the surviving node are checked.
        EXPECT_FALSE(fnd::Data::fromString(text).writeToFile(dir / "fifo", atomically));
        EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
        EXPECT_FALSE(fnd::Data::fromString(text).writeToFile(dir.path(), atomically));
        // Where the process may not create device nodes, these checks are left out and the rest
        // still runs.
        if (haveDevice) {
            EXPECT_FALSE(fnd::Data::fromString(text).writeToFile(dir / "null", atomically));
            EXPECT_TRUE(fs::is_character_file(dir / "null"));
        }
    }

    // 255 bytes is the usual Linux limit for one name, so a temporary name formed by adding to
    // this one would be too long.
    const std::string longest = dir / std::string(255, 'n');
    EXPECT_TRUE(fnd::Data::fromString("long").writeToFile(longest));
    EXPECT_EQ(readText(longest), "long");
    size_t hidden = 0;
    // Counts names that start with a dot. The iterator skips "." and "..", and the test makes no
    // such file itself, so a hit would be something a write left behind.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        hidden += entry.path().filename().string().rfind('.', 0) == 0;
    EXPECT_EQ(hidden, 0u);
}

} // namespace
