/*
 * Generates the multisound bank, writes it to a temporary folder and reads it back through the
 * plugin's own readers. The fixture does the writing and reads the master list before each test;
 * load then fetches one multisound's zones and PCM. The tests check key coverage, the frame each
 * zone ends on, and the pitch of the looped cycles.
 */
#include "MultiSoundGenerator.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "TempDir.h"
#include <gtest/gtest.h>

#include "plugin/MasterParameterReader.h"
#include "plugin/SampleDataReader.h"
#include "plugin/SampleParameterReader.h"

namespace fs = std::filesystem;
using namespace velmar::sorvik::plugin::multisound;
using velmar::sorvik::tools::MultiSoundGenerator;

namespace {

class GeneratedBank : public ::testing::Test {
protected:
    TempDir temp_;
    void SetUp() override {
        root_ = temp_.path();
        MultiSoundWriter writer;
        // A fatal failure in SetUp keeps the test body from running on a bank that was not
        // written.
        ASSERT_TRUE(MultiSoundGenerator::generate(writer));
        ASSERT_TRUE(writer.writeTo(root_, "Test"));
        master_ = MasterParameterReader::ReadFrom(file("_mspara.bin.mod"));
    }

    std::string file(const char* suffix) const {
        return (fs::path(root_) / ("Test" + std::string(suffix))).string();
    }

    // The multisound's zones, loaded as an oscillator loads them.
    std::vector<SampleParameter> load(const MultiSoundInfo& info, std::vector<int16_t>& pcm) const {
        auto zones = SampleParameterReader::ReadFrom(file("_smplpara.bin.mod"), info);
        // The zones' loopStart and end index into this buffer, so zones and pcm must come from the
        // same load.
        pcm.assign(kPCMBufferFrames, 0);
        // EXPECT, because gtest's ASSERT macros need a function returning void.
        EXPECT_TRUE(SampleDataReader::ReadFrom(file("_smpldata.bin.mod"), zones, pcm));
        return zones;
    }

    std::string root_;
    std::vector<MultiSoundInfo> master_;
};

} // namespace

TEST_F(GeneratedBank, EveryMultisoundLoadsIntoAnOscillatorAndCoversTheKeyboard) {
    ASSERT_EQ(master_.size(), 4u);
    // Display names come back padded with spaces to eight characters.
    const char* names[] = {"Sine    ", "Saw     ", "Pluck   ", "Noise   "};
    for (size_t m = 0; m < master_.size(); ++m) {
        SCOPED_TRACE(names[m]);
        EXPECT_EQ(master_[m].displayName(), names[m]);
        std::vector<int16_t> pcm;
        const auto zones = load(master_[m], pcm);
        ASSERT_FALSE(zones.empty());
        EXPECT_GE(zones.back().topKey, 120);
        for (const auto& zone : zones) {
            EXPECT_GT(zone.level, 0);
            if (zone.loops()) {
                // The end frame repeats the loop's first frame, so jumping back makes no step in
                // the signal.
                EXPECT_EQ(pcm[zone.end], pcm[zone.loopStart]);
            } else {
                EXPECT_EQ(pcm[zone.end], 0) << "an unlooped sample must hold silence";
            }
        }
    }
}

TEST_F(GeneratedBank, LoopedCyclesSoundAtTheirRootPitch) {
    for (size_t m : {0u, 1u}) {
        std::vector<int16_t> pcm;
        for (const auto& zone : load(master_[m], pcm)) {
            ASSERT_TRUE(zone.loops());
            // Upward zero crossings count the cycles in the loop.
            int cycles = 0;
            // Reading n + 1 takes in the end frame, whose zero closes the last cycle; the zero at
            // the start is not counted. For root 60, 7 crossings over 1180 frames give about
            // 261.61 Hz.
            for (uint32_t n = zone.loopStart; n < zone.end; ++n)
                cycles += pcm[n] < 0 && pcm[n + 1] >= 0;
            const double frequency = cycles * MultiSoundGenerator::kSampleRate / (zone.end - zone.loopStart);
            const double pitch = 69.0 + 12.0 * std::log2(frequency / 440.0);
            // The tolerance is one unit of fine tune, 1/256 of a semitone.
            EXPECT_NEAR(pitch, zone.rootKey + zone.rootFine / 256.0, 1.0 / 256.0)
                << "root " << int(zone.rootKey);
        }
    }
}
