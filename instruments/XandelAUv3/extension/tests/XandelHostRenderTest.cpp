// Runs the built sorvik-host on the built Xandel extension: the initial kit plays a hit on
// each of notes 36 to 45, each with its dry and its ambient take heard, and every factory
// kit sounds on the pads, finite, within full scale and audibly apart from every other kit;
// a kit loaded with the first hit renders alike in calls of any length.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "PadHostRenderChecks.h"
#include "foundation/Data.h"

namespace {

using namespace pad_host_render;

const PadExtension xandel{SORVIK_HOST_PROGRAM, PAD_EXTENSIONS_DIR, "Xandel", 10};

TEST(XandelHostRender, TheInitialKitPlaysAHitOnEachPadNote) {
    checkEachPadNoteSounds(xandel, 0.02f);
}

// The level difference of two renders over their common length, in dB below the first.
double differenceDb(const std::vector<float>& a, const std::vector<float>& b) {
    double energy = 1e-20, difference = 1e-20;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        energy += double(a[i]) * a[i];
        difference += double(a[i] - b[i]) * (a[i] - b[i]);
    }
    return 10.0 * std::log10(difference / energy);
}

// The saved state `from` with macro parameters set to values, written to `to`.
void editState(const std::string& from, const std::string& to, const std::vector<std::pair<int, float>>& values) {
    std::ifstream in(from);
    nlohmann::json state = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    const auto data = fnd::Data::fromBase64(state["kernelData"]["$data"].get<std::string>());
    ASSERT_TRUE(data);
    nlohmann::json kernel = nlohmann::json::parse(data->bytes().begin(), data->bytes().end());
    for (const auto& [index, value] : values)
        kernel["param"][std::to_string(index)] = value;
    state["kernelData"]["$data"] = fnd::Data::fromString(kernel.dump()).base64();
    std::ofstream(to) << state.dump();
}

TEST(XandelHostRender, EachPadNoteSoundsWithBothTakes) {
    constexpr int kAmbMix = 90;
    TempDir folder;
    host::test::writeFile(folder / "pads.mid", song(36, xandel.pads, 0));
    auto render = [&](const std::string& arguments, const std::string& out) {
        std::string output;
        EXPECT_EQ(xandel.run(folder,
                             "render Xandel --midi " + quoted(folder / "pads.mid") + " --rate 48000 --out " +
                                 quoted(folder / out) + " " + arguments,
                             output),
                  0)
            << output;
        return readMono(folder / out);
    };
    const std::vector<float> both = render("--save-state " + quoted(folder / "init.json"), "both.wav");
    editState(folder / "init.json", folder / "dry.json", {{kAmbMix, 0.0f}});
    std::vector<std::pair<int, float>> noDry;
    for (int pad = 0; pad < xandel.pads; ++pad)
        noDry.push_back({8 * pad + 6, 0.0f});
    editState(folder / "init.json", folder / "amb.json", noDry);
    const std::vector<float> dry = render("--state " + quoted(folder / "dry.json"), "dry.wav");
    const std::vector<float> ambient = render("--state " + quoted(folder / "amb.json"), "amb.wav");
    for (int i = 0; i < xandel.pads; ++i) {
        const uint32_t from = uint32_t(i) * kStepMs, to = from + kStepMs;
        const Level b = levelOf(both, from, to), d = levelOf(dry, from, to), a = levelOf(ambient, from, to);
        EXPECT_GT(d.peak, 0.02f) << "note " << 36 + i;
        EXPECT_GT(a.peak, 0.005f) << "note " << 36 + i;
        // The room changes what the dry hit alone sounds like.
        const auto slice = [&](const std::vector<float>& x) {
            const size_t begin = size_t(from) * kRate / 1000, end = std::min(x.size(), size_t(to) * kRate / 1000);
            return std::vector<float>(x.begin() + long(std::min(begin, end)), x.begin() + long(end));
        };
        EXPECT_GT(differenceDb(slice(both), slice(dry)), -20.0) << "note " << 36 + i;
        EXPECT_LE(b.peak, 1.0f);
    }
}

TEST(XandelHostRender, EveryFactoryKitSoundsWithinFullScaleAndDistinct) {
    std::vector<std::vector<float>> renders;
    forEveryFactoryProgram(xandel, [&](int, const std::vector<float>& sound) {
        const Level level = levelOf(sound, 0, kProgramLoadMs + uint32_t(xandel.pads) * kStepMs + 3000);
        EXPECT_TRUE(level.finite);
        EXPECT_GT(level.peak, 0.02f);
        EXPECT_LE(level.peak, 1.0f);
        renders.push_back(sound);
    });
    for (size_t i = 0; i < renders.size(); ++i)
        for (size_t j = i + 1; j < renders.size(); ++j)
            EXPECT_GT(differenceDb(renders[i], renders[j]), -20.0) << "kits " << i + 1 << " and " << j + 1;
}

} // namespace

// A kit chosen at the first frame loads takes the initial kit does not hold; offline, the
// hit at that frame plays them from its frame, whatever the lengths of the render calls.
TEST(XandelHostRender, AKitLoadedWithTheFirstHitRendersTheSameInCallsOfAnyLength) {
    TempDir folder;
    host::test::writeFile(folder / "pads.mid", song(36, xandel.pads, 0));
    std::vector<std::vector<float>> renders;
    for (const char* block : {"512", "3", "64", "4096"}) {
        std::string output;
        const std::string out = folder / (std::string("b") + block + ".wav");
        ASSERT_EQ(xandel.run(folder,
                             "render Xandel --midi " + quoted(folder / "pads.mid") + " --rate 48000 --program 0:2" +
                                 " --block " + block + " --out " + quoted(out),
                             output),
                  0)
            << output;
        renders.push_back(readMono(out));
    }
    ASSERT_FALSE(renders[0].empty());
    for (size_t i = 1; i < renders.size(); ++i)
        EXPECT_EQ(renders[i], renders[0]) << "render " << i;
}
