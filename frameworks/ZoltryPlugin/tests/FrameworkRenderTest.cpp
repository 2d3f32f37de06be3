// The framework library through the stand-in host: render-framework and list.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/ZoltryHostRun.h"

namespace {

namespace fs = std::filesystem;
using zoltry_test::RunHost;
using zoltry_test::TempHome;
using zoltry_test::WriteMidi;
using zoltry_test::HostRun;

} // namespace

TEST(ZoltryFrameworkHost, RendersWithoutDataAndSaysSoInOneLine) {
    const fs::path home = TempHome();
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
    const fs::path home = TempHome();
    WriteMidi(home / "in.mid");
    const HostRun run = RunHost("render-framework SR4Core --midi '" + (home / "in.mid").string() + "' --out '" +
                                (home / "out.wav").string() + "' --program 1:2",
                            home);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("takes --program N"), std::string::npos) << run.output;
}

TEST(ZoltryFrameworkHost, ListShowsTheFrameworkWithItsParameters) {
    const fs::path home = TempHome();
    const HostRun run = RunHost("list", home);
    const auto at = run.output.find("ZoltryPlugin (framework ");
    ASSERT_NE(at, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("23 parameters", at), std::string::npos);
    EXPECT_NE(run.output.find("0  Card/Program  [0, 1] = 0.39", at), std::string::npos);
    EXPECT_NE(run.output.find("11  Output Level", at), std::string::npos);
}
