#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <thread>

#include "TempDir.h"
#include "nqt/BrenikNqtCriticalSection.h"
#include "nqt/CNqtFile.h"
#include "nqt/NqtAppDataDirectory.h"

using velmar::brenik::CNqtFile;

namespace {

// A file in this process's scratch folder, which goes when the process ends.
std::string tempPath(const char* name) {
    static const std::filesystem::path folder = processFolder("nqt-file");
    return (folder / name).string();
}

} // namespace

TEST(CNqtFile, WritesReadsAndSeeksByItsOriginRule) {
    const std::string path = tempPath("data.bin");
    {
        CNqtFile file;
        ASSERT_TRUE(file.Open(path.c_str(), 10)); // binary write
        char bytes[] = "0123456789";
        EXPECT_EQ(file.Write(bytes, 10), 10);
    } // closed by the destructor, so the bytes are on disk
    CNqtFile file;
    ASSERT_TRUE(file.Open(path.c_str(), 9)); // binary read
    char buffer[4] = {};
    EXPECT_TRUE(file.SetPos(2, 2)); // from the start
    EXPECT_EQ(file.Read(buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "23");
    EXPECT_TRUE(file.SetPos(-3, 1)); // from the end
    EXPECT_EQ(file.Read(buffer, 1), 1);
    EXPECT_EQ(buffer[0], '7');
    EXPECT_TRUE(file.SetPos(-2, 0)); // from the current position
    EXPECT_EQ(file.Read(buffer, 1), 1);
    EXPECT_EQ(buffer[0], '6');
    EXPECT_EQ(file.Read(buffer, 4), 3); // only three bytes left
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.Close());
    EXPECT_FALSE(file.IsOpened());
}

TEST(CNqtFile, RefusesWithoutStreamBufferOrLength) {
    CNqtFile file;
    char buffer[2] = {'x', 'y'};
    EXPECT_FALSE(file.SetPos(0, 2));
    EXPECT_EQ(file.Read(buffer, 2), 0);
    EXPECT_EQ(file.Write(buffer, 2), 0);
    EXPECT_FALSE(file.Open(tempPath("missing/none.bin").c_str(), 9));
    const std::string path = tempPath("short.bin");
    ASSERT_TRUE(file.Open(path.c_str(), 2)); // text write
    EXPECT_EQ(file.Write(buffer, 0), 0);
    EXPECT_EQ(file.Write(nullptr, 2), 0);
    ASSERT_TRUE(file.Open(path.c_str(), 8)); // low bits 0 read; reopening closes the writer
    EXPECT_EQ(file.Read(buffer, 0), 0);
    EXPECT_EQ(file.Read(buffer, -1), 0);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_TRUE(file.Open(path.c_str(), 3)); // update
}

TEST(BrenikNqtCriticalSection, LocksAgainOnTheSameThreadAndExcludesOthers) {
    BrenikNqtCriticalSection section;
    section.Lock();
    section.Lock(); // recursive: the same thread does not block
    section.Unlock();
    section.Unlock();
    int counter = 0;
    auto add = [&] {
        for (int i = 0; i < 10000; ++i) {
            section.Lock();
            section.Lock();
            ++counter;
            section.Unlock();
            section.Unlock();
        }
    };
    std::thread other(add);
    add();
    other.join();
    EXPECT_EQ(counter, 20000);
}

TEST(NqtGetAppDataDirectory, LeavesTheBufferAsItWas) {
    char buffer[16] = "as before";
    NqtGetAppDataDirectory(buffer, sizeof buffer, "VELMAR", "Brenik", true);
    EXPECT_STREQ(buffer, "as before");
}
