/*
 * Loads a generated library image into a fake host and checks which records arrive, when they are
 * committed and what a refusal leaves behind. The offset helpers turn a bank and an index into a
 * byte position, by which a test compares a stored record with the image or damages a single one
 * inside it. Tests that need real files get them from a temporary directory tied to an object's
 * lifetime. The last test calls the wave-sequence check directly, since the loader's refusals rest
 * on the same link rules.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

#include "BrenikFactoryCards.h"
#include "BrenikLibraryFake.h"
#include "foundation/Bundle.h"
#include "host/BrenikCardCheck.h"
#include "host/BrenikCardLibrary.h"

using namespace velmar::brenik;
using namespace velmar::brenik::testing;

namespace {

// Built on the first call and then shared by the tests, hence const; a test that damages the image
// works on its own copy.
const std::vector<uint8_t>& factoryImage() {
    static const std::vector<uint8_t> image = cards::FactoryCardsImage();
    return image;
}

// Records lie bank after bank, 32 to a bank: bank 2, index 31 is record 95, the last of 96.
size_t waveSeqOffset(int bank, int index) {
    return kCardWaveSeqOffset + size_t(bank * 32 + index) * sizeof(tagmvblockbrenik);
}
// With 35 patches to a bank, bank 1, index 3 is record 38.
size_t patchOffset(int bank, int index) {
    return kCardPatchOffset + size_t(bank * 35 + index) * sizeof(tagPATCH_BRENIK);
}
size_t performanceOffset(int bank, int index) {
    return kCardPerformanceOffset + size_t(bank * 50 + index) * sizeof(progbrenik);
}

// The path depends on the process id alone, so two Folder objects alive at once would share one
// directory and the first to go would delete it for both.
struct Folder {
    Folder() : path(std::filesystem::temp_directory_path() / ("brenik_cards_" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::string write(const std::string& name, const uint8_t* bytes, size_t size) const {
        const auto file = path / name;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes), long(size));
        return file.string();
    }
    std::filesystem::path path;
};

} // namespace

TEST(BrenikCardLibrary, GeneratedLibraryFillsBanksZeroToTwo) {
    const auto& image = factoryImage();
    ASSERT_EQ(image.size(), kCardLibrarySize);
    BrenikLibraryFake fake;
    ASSERT_TRUE(LoadCardLibraryImage(image.data(), image.size(), fake));
    EXPECT_EQ(fake.commits, 1);
    // One log entry for each stored record (3 x 50 performances, 3 x 35 patches, 3 x 32 wave
    // sequences) and one for the commit, 352 in all.
    EXPECT_EQ(fake.log.size(), 150 + 105 + 96 + 1u);
    EXPECT_TRUE(fake.refused.empty());
    for (int bank = 0; bank < 3; ++bank) {
        for (int i = 0; i < 50; ++i) {
            const progbrenik& p = fake.performance(bank, i);
            EXPECT_EQ(std::memcmp(&p, &image[performanceOffset(bank, i)], sizeof p), 0);
            // Every performance plays a patch of bank 0 with the patch's copy.
            EXPECT_EQ(PartPatchBank(p.Part[0]), 0);
            EXPECT_EQ(p.Part[0].Activity, 1);
            // The performance carries a full copy of its patch, which must match the bank's patch
            // byte for byte.
            EXPECT_EQ(std::memcmp(&p.Patch[0], &fake.patch(0, p.Part[0].PatchNum), sizeof p.Patch[0]), 0);
        }
        for (int i = 0; i < 32; ++i)
            EXPECT_TRUE(CheckWaveSeqBlock(fake.waveSeq(bank, i)));
    }
}

// An empty path stands for the default one, Resources/Brenik/Factory.cards in the main bundle, so
// the file is written at that place in a made-up bundle.
TEST(BrenikCardLibrary, LoadsFromAPathOrTheMainBundle) {
    Folder folder;
    std::string why;
    const std::string path = (folder.path / "bundle" / "Resources" / "Brenik" / "Factory.cards").string();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(cards::WriteFactoryCards(path, &why)) << why;
    {
        BrenikLibraryFake fake;
        EXPECT_TRUE(LoadLibrary(path, fake));
        EXPECT_STREQ(fake.performance(2, 49).Name,
                     reinterpret_cast<const char*>(&factoryImage()[performanceOffset(2, 49)]));
    }
    // The main bundle is shared by the whole process and must be put back, or later tests would
    // look in the deleted folder. The checks in between are EXPECTs so that the restoring line is
    // reached.
    const std::string mainBundle = fnd::Bundle::main().bundlePath();
    fnd::Bundle::setMain((folder.path / "bundle").string());
    EXPECT_EQ(CardLibraryDefaultPath(), path);
    BrenikLibraryFake fake;
    EXPECT_TRUE(LoadLibrary("", fake));
    EXPECT_EQ(fake.commits, 1);
    fnd::Bundle::setMain(mainBundle);
}

TEST(BrenikCardLibrary, ShortMissingOrDamagedLibrariesChangeNothing) {
    Folder folder;
    const auto& image = factoryImage();
    BrenikLibraryFake fake;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadLibrary(folder.write("short.cards", image.data(), kCardLibrarySize - 1), fake));
    EXPECT_FALSE(LoadLibrary((folder.path / "missing.cards").string(), fake));
    const std::string lines = ::testing::internal::GetCapturedStderr();
    // Two loads failed, yet one line and one report are expected from both together.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
    EXPECT_EQ(fake.refused.size(), 1u);
    EXPECT_TRUE(fake.log.empty());

    // One bad record anywhere refuses the whole library.
    struct Damage {
        const char* what;
        size_t at; // offset of a wave-sequence block in the image
        // Slot 0 puts link into the header's first link; slot 1 into step 1's next link; slot 2
        // first joins step 1 to step 2 and puts link there. The cycle case {2, 1} thus runs 1, 2,
        // 1.
        int slot, link;
    };
    // Patches hold a wave-sequence block in each oscillator; this is the third oscillator's. The
    // next offset goes one level deeper, to the first oscillator of a performance's sixth patch.
    const size_t patchBlock = patchOffset(1, 3) + offsetof(tagPATCH_BRENIK, Osc) + 2 * sizeof(INDIV_BRENIK) +
                              offsetof(INDIV_BRENIK, WaveSeq);
    const size_t performanceBlock = performanceOffset(2, 40) + offsetof(progbrenik, Patch) +
                                    5 * sizeof(tagPATCH_BRENIK) + offsetof(tagPATCH_BRENIK, Osc) +
                                    offsetof(INDIV_BRENIK, WaveSeq);
    const Damage damages[] = {{"link beyond the slots", waveSeqOffset(0, 5), 1, 128},
                              {"cycle", waveSeqOffset(2, 31), 2, 1},
                              {"first link 0xFFFF", waveSeqOffset(1, 0), 0, 0xFFFF},
                              {"patch oscillator", patchBlock, 1, 200},
                              {"performance patch", performanceBlock, 1, 1}};
    for (const Damage& d : damages) {
        std::vector<uint8_t> damaged = image;
        auto& block = *reinterpret_cast<tagmvblockbrenik*>(&damaged[d.at]);
        if (d.slot == 0) {
            block.Header.FirstLink.set(uint16_t(d.link));
        } else {
            block.Header.FirstLink.set(1);
            block.Steps[1].NextLink.set(uint16_t(d.slot == 1 ? d.link : 2));
            if (d.slot == 2)
                block.Steps[2].NextLink.set(uint16_t(d.link));
        }
        // A fresh fake for each case, so an empty log speaks for this damage alone.
        BrenikLibraryFake target;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(LoadCardLibraryImage(damaged.data(), damaged.size(), target)) << d.what;
        // Position 0 means the printed line must begin with this text, not merely contain it.
        EXPECT_EQ(::testing::internal::GetCapturedStderr().find("Factory.cards refused"), 0u) << d.what;
        EXPECT_TRUE(target.log.empty()) << d.what;
    }

    // A record the host refuses after its own checks drops what was stored before it.
    BrenikLibraryFake host;
    // The refusal comes in the middle of storing, past the image check. The log then holds 201
    // entries and the closing discard, and performance 0 of bank 0 no longer matches the image.
    host.refuseStore = 200;
    EXPECT_FALSE(LoadCardLibraryImage(image.data(), image.size(), host));
    EXPECT_EQ(host.commits, 0);
    EXPECT_EQ(host.log.size(), 202u);
    EXPECT_EQ(host.log.back(), "discard");
    EXPECT_EQ(host.refused.size(), 1u);
    EXPECT_NE(std::memcmp(&host.performance(0, 0), &image[performanceOffset(0, 0)], sizeof(progbrenik)), 0);
}

TEST(BrenikCardCheck, WaveSequenceBlocks) {
    tagmvblockbrenik block = InitWaveSeqBlock();
    EXPECT_TRUE(CheckWaveSeqBlock(block));
    tagmvblockbrenik empty{};
    // A first link of 0 means no steps, which is valid.
    EXPECT_TRUE(CheckWaveSeqBlock(empty));
    // 127 steps in slots 1..127 are the most a block holds.
    tagmvblockbrenik full{};
    full.Header.FirstLink.set(1);
    // The chain runs 1, 2 and on to 127, whose link of 0 ends it.
    for (int slot = 1; slot <= 127; ++slot)
        full.Steps[slot].NextLink.set(uint16_t(slot < 127 ? slot + 1 : 0));
    EXPECT_TRUE(CheckWaveSeqBlock(full));
    struct Bad {
        const char* what;
        void (*damage)(tagmvblockbrenik&);
    };
    // Each entry breaks one field of a block that passes the check undamaged, so the refusal can
    // come from that field alone.
    const Bad bad[] = {
        {"start link", [](tagmvblockbrenik& b) { b.Header.StartLink.set(128); }},
        {"previous link", [](tagmvblockbrenik& b) { b.Steps[1].PrevLink.set(300); }},
        {"loop link", [](tagmvblockbrenik& b) { b.Steps[1].LoopLink.set(0xFFFD); }},
        {"self cycle", [](tagmvblockbrenik& b) { b.Steps[1].NextLink.set(1); }},
        {"free slot", [](tagmvblockbrenik& b) { b.Steps[1].NextLink.set(0xFFFF); }},
    };
    for (const Bad& b : bad) {
        tagmvblockbrenik damaged = InitWaveSeqBlock();
        b.damage(damaged);
        std::string why;
        EXPECT_FALSE(CheckWaveSeqBlock(damaged, &why)) << b.what;
        EXPECT_FALSE(why.empty());
    }
}
