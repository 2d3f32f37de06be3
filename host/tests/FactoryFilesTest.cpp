// Installing a framework's factory files into the folder it reads them from: missing and
// damaged copies are restored from the build, a good copy is left alone, and a file the build
// lacks is an error only where no copy is installed.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include "TempDir.h"
#include "host/FactoryFiles.h"

namespace {

namespace fs = std::filesystem;

void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(FactoryFiles, MissingAndDamagedCopiesAreRestoredAndGoodOnesKept) {
    TempDir dir;
    const fs::path built = dir / "data", shared = dir / "home/shared/iQ9";
    fs::create_directories(built);
    for (const char* name : {"a.dat", "b.dat", "c.dat", "d.dat"})
        write(built / name, std::string("contents of ") + name);
    std::string error;
    ASSERT_TRUE(host::installFactoryFiles(built, shared, {"a.dat", "b.dat", "c.dat", "d.dat"}, error))
        << error;
    for (const char* name : {"a.dat", "b.dat", "c.dat", "d.dat"})
        EXPECT_EQ(read(shared / name), read(built / name)) << name;
    EXPECT_EQ(fs::status(shared / "a.dat").permissions() & fs::perms::others_read, fs::perms::others_read);

    // Same size, other bytes; cut short; a FIFO, which must not be opened (it would block).
    write(shared / "a.dat", std::string(read(built / "a.dat").size(), 'x'));
    fs::resize_file(shared / "b.dat", 3);
    fs::remove(shared / "c.dat");
    ASSERT_EQ(::mkfifo((shared / "c.dat").c_str(), 0600), 0);
    struct stat before {};
    ASSERT_EQ(::stat((shared / "d.dat").c_str(), &before), 0);
    ASSERT_TRUE(host::installFactoryFiles(built, shared, {"a.dat", "b.dat", "c.dat", "d.dat"}, error))
        << error;
    for (const char* name : {"a.dat", "b.dat", "c.dat"}) {
        EXPECT_TRUE(fs::is_regular_file(shared / name)) << name;
        EXPECT_EQ(read(shared / name), read(built / name)) << name;
    }
    struct stat after {};
    ASSERT_EQ(::stat((shared / "d.dat").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "a good copy stays as it is";
    // Nothing of the copies' temporary files is left.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(shared))
        ++files;
    EXPECT_EQ(files, 4u);
}

TEST(FactoryFiles, AFileTheBuildLacksIsAnErrorOnlyWithoutACopy) {
    TempDir dir;
    const fs::path built = dir / "data", shared = dir / "shared";
    fs::create_directories(built);
    fs::create_directories(shared);
    write(shared / "kept.dat", "installed by another installation");
    std::string error;
    EXPECT_TRUE(host::installFactoryFiles(built, shared, {"kept.dat"}, error)) << error;
    EXPECT_EQ(read(shared / "kept.dat"), "installed by another installation");

    EXPECT_FALSE(host::installFactoryFiles(built, shared, {"kept.dat", "lost.dat"}, error));
    EXPECT_NE(error.find((built / "lost.dat").string()), std::string::npos) << error;
    EXPECT_NE(error.find("missing"), std::string::npos) << error;

    fs::create_directories(built / "folder.dat");
    EXPECT_FALSE(host::installFactoryFiles(built, shared, {"folder.dat"}, error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(shared / "folder.dat"));
}
