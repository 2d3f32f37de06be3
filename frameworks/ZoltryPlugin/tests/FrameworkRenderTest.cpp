// The framework library through the stand-in host: render-framework and list.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path TempDir() {
    std::string pattern = (fs::temp_directory_path() / "zoltry-host-XXXXXX").string();
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
    return pattern;
}

// One track: note 69 on at 0 and off after a quarter note, 120 bpm.
void WriteMidi(const fs::path& path) {
    const unsigned char bytes[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                                   'M', 'T', 'r', 'k', 0, 0, 0, 12, 0, 0x90, 69, 100, 96, 0x80, 69, 0,
                                   0, 0xFF, 0x2F, 0};
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

struct HostRun {
    int status;
    std::string output;
};

HostRun RunHost(const std::string& arguments, const fs::path& home) {
    const fs::path log = home / "log.txt";
    const std::string command = "HOME='" + home.string() + "' '" SORVIK_HOST_PROGRAM "' " + arguments + " > '" +
                                log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    return {WEXITSTATUS(status), std::string(std::istreambuf_iterator<char>(in), {})};
}

} // namespace

TEST(ZoltryFrameworkHost, RendersWithoutDataAndSaysSoInOneLine) {
    const fs::path home = TempDir();
    WriteMidi(home / "in.mid");
    const HostRun run = RunHost("render-framework ZoltryPlugin --midi '" + (home / "in.mid").string() + "' --out '" +
                                (home / "out.wav").string() + "' --rate 44100 --block 3 --program 39:0",
                            home);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("ZoltryPlugin has no factory data"), std::string::npos) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_GT(fs::file_size(home / "out.wav"), 44100u * 2 * 4);
}

TEST(ZoltryFrameworkHost, BankProgramIsRefusedForTheOtherFrameworks) {
    const fs::path home = TempDir();
    WriteMidi(home / "in.mid");
    const HostRun run = RunHost("render-framework SR4Core --midi '" + (home / "in.mid").string() + "' --out '" +
                                (home / "out.wav").string() + "' --program 1:2",
                            home);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("takes --program N"), std::string::npos) << run.output;
}

TEST(ZoltryFrameworkHost, ListShowsTheFrameworkWithItsParameters) {
    const fs::path home = TempDir();
    const HostRun run = RunHost("list", home);
    const auto at = run.output.find("ZoltryPlugin (framework ");
    ASSERT_NE(at, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("23 parameters", at), std::string::npos);
    EXPECT_NE(run.output.find("0  Card/Program  [0, 1] = 0.39", at), std::string::npos);
    EXPECT_NE(run.output.find("11  Output Level", at), std::string::npos);
}
