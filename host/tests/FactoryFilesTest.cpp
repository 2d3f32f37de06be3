// Installing a framework's factory files into the folder it reads them from: missing and
// damaged copies are restored from the build, a good copy is left alone, and a file the build
// lacks is an error only where no copy is installed. With the build's digest list, a copy is
// checked against its digest and a damaged build file is refused by name.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "TempDir.h"
#include "foundation/MD5.h"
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

namespace {

// A data folder of two files and their digest list, as the framework's generator writes it.
struct DigestedData {
    TempDir dir;
    fs::path built = dir / "data", shared = dir / "shared";
    std::string good[2] = {"first file's bytes", "second file's bytes"};

    DigestedData() {
        fs::create_directories(built);
        std::string list;
        const char* names[2] = {"one.dat", "two.dat"};
        for (int i = 0; i < 2; ++i) {
            write(built / names[i], good[i]);
            list += fnd::md5Hex(good[i].data(), good[i].size()) + "  " + names[i] + "\n";
        }
        write(built / "factory.md5", list);
    }
    bool install(std::string& error) {
        return host::installFactoryFiles(built, shared, {"one.dat", "two.dat"}, error, "factory.md5");
    }
};

} // namespace

TEST(FactoryFiles, ACopyUnlikeItsDigestIsRestoredWithOneLine) {
    DigestedData data;
    std::string error;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(data.install(error)) << error;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a first install says nothing";
    // Damaged in the ways a home can damage it: other bytes, empty, a folder, a link loop,
    // a device, a FIFO.
    const std::function<void(const fs::path&)> damages[] = {
        [](const fs::path& p) { write(p, "other bytes, other size"); },
        [](const fs::path& p) { write(p, ""); },
        [](const fs::path& p) {
            fs::remove(p);
            fs::create_directories(p / "inside");
        },
        [](const fs::path& p) {
            fs::remove(p);
            fs::create_symlink(p, p);
        },
        [](const fs::path& p) {
            fs::remove(p);
            fs::create_symlink("/dev/zero", p);
        },
        [](const fs::path& p) {
            fs::remove(p);
            ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
        },
    };
    for (size_t i = 0; i < std::size(damages); ++i) {
        SCOPED_TRACE(i);
        damages[i](data.shared / "two.dat");
        testing::internal::CaptureStderr();
        ASSERT_TRUE(data.install(error)) << error;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data.shared / "two.dat")));
        EXPECT_EQ(read(data.shared / "two.dat"), data.good[1]);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find((data.shared / "two.dat").string()), std::string::npos) << said;
        EXPECT_EQ(read(data.shared / "one.dat"), data.good[0]);
    }
}

TEST(FactoryFiles, ADamagedBuildFileIsRefusedByNameUnlessAnIntactCopyIsInstalled) {
    DigestedData data;
    std::string error;
    ASSERT_TRUE(data.install(error)) << error;
    // Same size, other bytes: only the digest tells it from the real one.
    write(data.built / "two.dat", std::string(data.good[1].size(), '\0'));
    EXPECT_TRUE(data.install(error)) << "the installed copy is intact: " << error;
    EXPECT_EQ(read(data.shared / "two.dat"), data.good[1]);

    write(data.shared / "two.dat", "damaged too");
    EXPECT_FALSE(data.install(error));
    EXPECT_NE(error.find((data.built / "two.dat").string()), std::string::npos) << error;
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    EXPECT_EQ(read(data.shared / "two.dat"), "damaged too") << "nothing damaged is installed";

    fs::remove(data.built / "two.dat");
    EXPECT_FALSE(data.install(error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;

    write(data.built / "factory.md5", "not a digest\n");
    EXPECT_FALSE(data.install(error));
    EXPECT_NE(error.find((data.built / "factory.md5").string()), std::string::npos) << error;
}
