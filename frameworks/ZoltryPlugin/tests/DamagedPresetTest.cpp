// Damaged factory data: images of the wrong size count as missing, and images full of
// arbitrary bytes load and play without any read outside a buffer (the sanitizers watch).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>

#include <sys/stat.h>

#include "ZoltryLoadFixture.h"
#include "app/PathResolver.h"

using namespace zoltry_test;

namespace {

namespace fs = std::filesystem;

void Fill(std::vector<uint8_t>& image, uint32_t seed) {
    std::mt19937 random(seed);
    for (uint8_t& b : image)
        b = uint8_t(random());
}

// Every program, combination, kit, multisound and drum sound of every slot, loaded in
// turn into each mode, with a note played after each kind.
void LoadEverything(CQ9Host& host) {
    host.SetBlockSize(64);
    std::vector<float> buffers(64 * 2);
    float* out[2] = {buffers.data(), buffers.data() + 64};
    auto play = [&] {
        host.MidiInProc(0x90, 60, 100, 0);
        for (int i = 0; i < 40; ++i)
            host.VstProcessReplacing(nullptr, out, 64);
        host.MidiInProc(0x80, 60, 0, 0);
    };
    for (const int mode : {kCombinationMode, kMultiMode, kProgramMode}) {
        host.SetMode(mode, true);
        for (int slot = -1; slot <= 42; ++slot) {
            for (int n = -1; n <= 200; n += 7) {
                if (mode == kCombinationMode)
                    host.LoadCombination(slot, n);
                host.LoadProgram(n & 7, slot, n, false);
                host.LoadDrumKit(n & 7, slot, n);
                host.LoadMultiSound(n & 7, n & 1, slot, n);
                host.SetCurDrumSampleIndex(n & 7, n);
                host.LoadDrumSound(n & 7, slot, n * 3);
            }
            play();
        }
    }
}

} // namespace

TEST(ZoltryDamagedPresets, ImagesOfArbitraryBytesLoadAndPlayInsideTheirBuffers) {
    for (const uint32_t seed : {1u, 2u}) {
        CraftedHost f;
        f.sampleData = true;
        Fill(f.images.combi, seed);
        Fill(f.images.prog, seed + 10);
        Fill(f.images.kits, seed + 20);
        CQ9Host& host = f.Make(kCombinationMode);
        for (int n = 0; n < CQ9Host::kBestPrograms; ++n) {
            PROG* p = host.GetBankProgram(39, n);
            std::vector<uint8_t> bytes(sizeof *p);
            Fill(bytes, seed * 100 + uint32_t(n));
            std::memcpy(p, bytes.data(), bytes.size());
        }
        LoadEverything(host);
        SUCCEED();
    }
}

TEST(ZoltryDamagedPresets, ImagesLongerThanTheirLayoutsAreReadOnlyWhereTheLayoutsAddress) {
    CraftedHost f;
    f.sampleData = true;
    f.images.prog.resize(f.images.prog.size() + 1000, 0xEE);
    f.images.combi.resize(f.images.combi.size() + 3, 0xEE);
    CQ9Host& host = f.Make(kCombinationMode);
    ASSERT_TRUE(host.GetPreset()->IsLoaded());
    LoadEverything(host);
    // Card records of type-2 parts that name a lower slot stay inside the image.
    const long records = long(Q9Preset::kProgramImageSize + 1000) / 178;
    EXPECT_NE(host.GetPreset()->GetCardProgramRecord(records - 1), nullptr);
    EXPECT_EQ(host.GetPreset()->GetCardProgramRecord(records), nullptr);
    EXPECT_EQ(host.GetPreset()->GetCardProgramRecord(-1), nullptr);
}

// A program image file one record short, or a FIFO in its place: the image counts as
// missing, with one line, and nothing addresses it.
TEST(ZoltryDamagedPresets, AProgramFileShortOrNotAFileCountsAsMissingSilently) {
    const struct { bool fifo; } cases[] = {{false}, {true}};
    for (const auto& c : cases) {
        UseOwnContainer();
        using velmar::q9app::PathResolver;
        WriteFile(PathResolver::ResolveSharedPath("preset_combi.bin"), Q9Preset::kCombinationImageSize);
        WriteFile(PathResolver::ResolveSharedPath("preset_drumkit.bin"), Q9Preset::kDrumKitImageSize);
        const std::string prog = PathResolver::ResolveSharedPath("preset_prog.bin");
        fs::remove(prog); // the container keeps the folder it first gave
        if (c.fifo)
            ASSERT_EQ(::mkfifo(prog.c_str(), 0600), 0);
        else
            WriteFile(prog, Q9Preset::kProgramImageSize - 178);
        testing::internal::CaptureStderr();
        CQ9Host host(nullptr);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(host.GetPreset()->IsLoaded());
        EXPECT_EQ(said, ""); // the engine reports nothing of its own
        EXPECT_EQ(host.GetPreset()->GetProgramPointer(0, 0), nullptr);
        EXPECT_EQ(host.GetPreset()->GetCardProgramRecord(0), nullptr);
        EXPECT_NE(host.GetPreset()->GetDrumKitPointer(0, 0), nullptr);
        // Nothing loads, and a best file is not read without the images.
        EXPECT_FALSE(host.LoadBest(PathResolver::ResolveSharedPath("preset_combi.bin")));
        host.LoadProgram(0, 5, 5, false);
        host.SetPreLoadData();
        EXPECT_EQ(host.GetTgData().timbre[0].programBank, 0);
    }
}

TEST(ZoltryDamagedPresets, AShortBestFileLeavesTheBestBankAsItWas) {
    CraftedHost f;
    CQ9Host& host = f.Make(kProgramMode);
    const std::string path = velmar::q9app::PathResolver::ResolveSharedPath("short.cards");
    WriteFile(path, 186900 - 1);
    *host.GetBankProgram(39, 0) = NamedProgram("Kept");
    EXPECT_FALSE(host.LoadBest(path));
    EXPECT_EQ(Name(host.GetBankProgram(39, 0)->name), "Kept");
    // A folder where the file should be is refused too.
    fs::create_directories(path + ".d");
    EXPECT_FALSE(host.LoadBest(path + ".d"));
}
