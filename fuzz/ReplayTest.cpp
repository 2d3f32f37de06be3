// Replays a fuzz target's seed corpus and past crash inputs as an ordinary test, so every
// test run checks them under the sanitizers without libFuzzer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::filesystem::path> inputsIn(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

void replay(const std::vector<std::filesystem::path>& files) {
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        // A copy of exactly the input's size, so reading past it is caught.
        const auto copy = std::make_unique<uint8_t[]>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), copy.get());
        EXPECT_EQ(LLVMFuzzerTestOneInput(copy.get(), bytes.size()), 0);
    }
}

TEST(FuzzReplay, SeedCorpus) {
    const auto files = inputsIn(FUZZ_CORPUS_DIR);
    ASSERT_FALSE(files.empty()) << "no seeds in " << FUZZ_CORPUS_DIR;
    replay(files);
    // The empty input and a single byte reach every parser's first check.
    const uint8_t byte = 0;
    EXPECT_EQ(LLVMFuzzerTestOneInput(&byte, 0), 0);
    EXPECT_EQ(LLVMFuzzerTestOneInput(&byte, 1), 0);
}

TEST(FuzzReplay, PastCrashes) {
    replay(inputsIn(FUZZ_CRASH_DIR));
}

} // namespace
