// The engine state through the stand-in host: --state restores a saved blob before the
// render and --save-state writes the blob after it; a refused blob stops the host with one
// line before anything is written.

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "app/CQ9Vst.h"
#include "app/Q9AllData.h"
#include "tests/ZoltryHostRun.h"

namespace {

namespace fs = std::filesystem;
using namespace velmar::q9app;
using zoltry_test::HostRun;
using zoltry_test::RunHost;
using zoltry_test::TempHome;
using zoltry_test::WriteMidi;

// The iterator pair runs to the end of the stream, the empty braces standing for the end iterator.
// A file that cannot be opened gives an empty vector, which the size check in the first test then
// catches.
std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary, so it is flushed and closed when the statement ends; the host process
// started later finds the complete file.
void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The paths built here are put in single quotes, while the caller must quote those inside `more`.
// The command reads in.mid, so WriteMidi has to run first.
std::string RenderCommand(const fs::path& home, const std::string& more) {
    return "render-framework ZoltryPlugin --midi '" + (home / "in.mid").string() + "' --out '" +
           (home / "out.wav").string() + "' --rate 44100 " + more;
}

TEST(ZoltryFrameworkState, AStateRestoredBeforeTheRenderIsTheStateSavedAfterIt) {
    const fs::path home = zoltry_test::HomeWithFactoryData();
    WriteMidi(home / "in.mid");
    CQ9Vst vst(nullptr);
    ASSERT_TRUE(vst.Initialize());
    CQ9Host& host = *vst.GetHost();
    host.SetMode(1, false);
    host.LoadProgram(0, 0, 11, false); // a part that plays the file's channel 1
    host.SetTrackParameter(2, 0, 0, 42, nullptr);
    host.SetGlobalParameter(9, 0, -3, nullptr);
    std::vector<uint8_t> blob;
    ASSERT_TRUE(host.GetQ9AllData(blob));
    WriteFile(home / "in.state", blob);

    const HostRun run = RunHost(RenderCommand(home, "--state '" + (home / "in.state").string() + "' --save-state '" +
                                                 (home / "out.state").string() + "'"),
                                home);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<uint8_t> saved = ReadFile(home / "out.state");
    // The size has to be checked before memcmp, which would read past the end of an empty or very
    // short file.
    ASSERT_GE(saved.size(), 32u);
    EXPECT_EQ(std::memcmp(saved.data(), "q9a ", 4), 0);
    auto restored = std::make_unique<tagQ9AllData>();
    Q9AllDataCodec codec;
    ASSERT_TRUE(codec.Decompress(saved.data(), saved.size(), *restored));
    void* image = nullptr;
    // Decoded images are compared rather than the compressed bytes, over the full size of the
    // record, so a difference in one field fails the test. GetAllData hands out the image through
    // its pointer argument and returns its size.
    ASSERT_EQ(host.GetAllData(&image, false), int(sizeof(tagQ9AllData)));
    EXPECT_EQ(std::memcmp(restored.get(), image, sizeof(tagQ9AllData)), 0);
}

TEST(ZoltryFrameworkState, ARefusedStateStopsTheHostWithOneLineAndWritesNothing) {
    const fs::path home = TempHome();
    WriteMidi(home / "in.mid");
    // A hundred bytes of 0x42 cannot begin with the tag "q9a " that the saved state above carries.
    WriteFile(home / "bad.state", std::vector<uint8_t>(100, 0x42));
    const HostRun run = RunHost(RenderCommand(home, "--state '" + (home / "bad.state").string() +
                                                 "' --save-state '" + (home / "out.state").string() + "'"),
                                home);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("is not a saved ZoltryPlugin state"), std::string::npos) << run.output;
    // One line for the refusal; a host without factory data also says so first.
    const bool noData = run.output.find("has no factory data") != std::string::npos;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), noData ? 2 : 1) << run.output;
    EXPECT_FALSE(fs::exists(home / "out.wav"));
    EXPECT_FALSE(fs::exists(home / "out.state"));

    // Another framework turns down the option itself: the status is 2 and the message names
    // --state instead of describing the blob.
    const HostRun other =
        RunHost("render-framework SR4Core --midi '" + (home / "in.mid").string() + "' --out '" +
                    (home / "out.wav").string() + "' --state '" + (home / "bad.state").string() + "'",
                home);
    EXPECT_EQ(other.status, 2);
    EXPECT_NE(other.output.find("takes no --state"), std::string::npos) << other.output;
}

} // namespace
