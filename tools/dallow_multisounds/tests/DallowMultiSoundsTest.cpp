/*
 * Generates the whole sound set once in memory, then checks it from several sides: names and
 * sizes, loop seams, stated pitch, and a round trip through files on disk. The tests read the
 * shared writer and never change it, so they can run in any order. Two helpers lead from a source
 * number to its zone records and from a record to its PCM frames. Only the last test writes files,
 * which it reads back through the bank and compares with the records in memory.
 */
#include "DallowMultiSounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "TempDir.h"
#include "plugin/MultiSoundBank.h"

using namespace velmar::sorvik::tools::dallow;
using velmar::sorvik::plugin::multisound::MultiSoundBank;
using velmar::sorvik::plugin::multisound::MultiSoundWriter;
using velmar::sorvik::plugin::multisound::SampleParameter;

namespace {

// The writer is static because generation is done once for the suite; a test that altered it would
// affect the others.
class DallowMultiSoundsTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        writer_ = new MultiSoundWriter(kMaxFramesPerSource);
        // The result is kept so that each test can stop at its own ASSERT_TRUE before it indexes
        // records that may be incomplete.
        ok_ = generate(*writer_);
    }
    static void TearDownTestSuite()
    {
        delete writer_;
        writer_ = nullptr;
    }

    // Frames of zone z of a source, as the generator stored them.
    static std::vector<int16_t> frames(const SampleParameter& z)
    {
        const auto& pcm = writer_->pcm();
        // Record positions are byte offsets and end names the last frame itself, hence the halving
        // and the + 1: start 200 and end 398 give frames 100 to 199, 100 in all.
        return {pcm.begin() + z.start / 2, pcm.begin() + z.end / 2 + 1};
    }
    static std::vector<SampleParameter> zones(int source)
    {
        const auto& info = writer_->masterRecords()[size_t(source)];
        const auto& all = writer_->sampleRecords();
        // A source's zones lie side by side in the shared record list, so a first index and a
        // count select them.
        return {all.begin() + info.firstSample(), all.begin() + info.firstSample() + info.sampleCount()};
    }

    static MultiSoundWriter* writer_;
    static bool ok_;
};

MultiSoundWriter* DallowMultiSoundsTest::writer_ = nullptr;
bool DallowMultiSoundsTest::ok_ = false;

TEST_F(DallowMultiSoundsTest, EverySourceIsNamedZonedAndFitsADallowBuffer)
{
    ASSERT_TRUE(ok_);
    const auto& master = writer_->masterRecords();
    ASSERT_EQ(master.size(), size_t(kMultiSoundCount));
    size_t total = 0;
    for (int s = 0; s < kMultiSoundCount; ++s) {
        SCOPED_TRACE(multiSoundNames()[size_t(s)]);
        std::string name = master[size_t(s)].displayName();
        // Strips the padding. For an all-blank name, npos + 1 wraps to 0 and the whole string is
        // erased.
        name.erase(name.find_last_not_of(' ') + 1);
        EXPECT_EQ(name, multiSoundNames()[size_t(s)]);
        size_t frames = 0;
        for (const SampleParameter& z : zones(s))
            frames += (z.end - z.start) / 2 + 1;
        EXPECT_LE(frames, kMaxFramesPerSource);
        total += frames;
    }
    // A few megabytes of PCM in all.
    EXPECT_LT(total * 2, size_t(5) << 20);
    // Sounds played across the keyboard have several zones.
    for (int s : {kPiano, kElectricPiano, kStrings, kChoir, kBass, kSawWave, kDrumKit})
        EXPECT_GE(zones(s).size(), 3u) << multiSoundNames()[size_t(s)];
}

// A loop's seam is no larger a step than the steps inside the loop: sustained sounds hold
// without a click.
TEST_F(DallowMultiSoundsTest, LoopsAreSeamless)
{
    ASSERT_TRUE(ok_);
    int looped = 0;
    for (int s = 0; s < kMultiSoundCount; ++s)
        for (const SampleParameter& z : zones(s)) {
            if (!z.loops())
                continue;
            ++looped;
            const std::vector<int16_t> x = frames(z);
            const size_t loopStart = (z.loopStart - z.start) / 2;
            const size_t end = x.size() - 1;
            // The last frame repeats the loop's first one, so a cycle runs from loopStart to end -
            // 1, and the seam is the step from there back to loopStart.
            ASSERT_EQ(x[end], x[loopStart]);
            int largest = 0;
            for (size_t i = loopStart + 1; i < end; ++i)
                largest = std::max(largest, std::abs(x[i] - x[i - 1]));
            const int seam = std::abs(x[loopStart] - x[end - 1]);
            // Allows 5% plus 8 for rounding: a largest inner step of 1000 permits a seam of 1058.
            EXPECT_LE(seam, largest + largest / 20 + 8)
                << multiSoundNames()[size_t(s)] << " zone at key " << int(z.topKey);
        }
    // Keeps the test from passing merely because few zones loop.
    EXPECT_GE(looped, 40);
}

// The loop's strongest partial among the low ones is the fundamental its record states:
// root key and fine tune name the pitch the loop really has.
TEST_F(DallowMultiSoundsTest, RecordsStateThePitchTheLoopsHave)
{
    ASSERT_TRUE(ok_);
    for (int s : {kPiano, kElectricPiano, kPluck, kBass, kBrass, kFlute, kClav, kVibes, kSawWave, kSquareWave,
                  kSineWave, kDigiWave}) {
        for (const SampleParameter& z : zones(s)) {
            SCOPED_TRACE(multiSoundNames()[size_t(s)] + " root " + std::to_string(z.rootKey));
            ASSERT_TRUE(z.loops());
            const std::vector<int16_t> x = frames(z);
            const size_t loopStart = (z.loopStart - z.start) / 2;
            const size_t length = x.size() - 1 - loopStart;
            const double pitch = double(z.rootKey) + double(z.rootFine) / 256.0;
            const double f = 440.0 * std::pow(2.0, (pitch - 69.0) / 12.0);
            // Whole cycles of the stated pitch in one loop, which is also its DFT bin: 440 Hz over
            // 2205 frames gives 22.
            const int expected = int(std::lround(f * double(length) / kSampleRate));
            auto magnitude = [&](int bin) {
                double re = 0.0, im = 0.0;
                for (size_t i = 0; i < length; ++i) {
                    const double a = 2.0 * std::numbers::pi * double(bin) * double(i) / double(length);
                    re += x[loopStart + i] * std::cos(a);
                    im += x[loopStart + i] * std::sin(a);
                }
                return std::hypot(re, im);
            };
            const double at = magnitude(expected);
            // Bin 0, the constant offset, is left out. When the loop holds a single cycle there is
            // no lower bin to check.
            for (int bin = 1; bin < expected; ++bin)
                EXPECT_LT(magnitude(bin), 0.2 * at) << "bin " << bin;
            // Within a 256th of a semitone.
            const double measured = 69.0 + 12.0 * std::log2(double(expected) * kSampleRate / double(length) / 440.0);
            // Since expected was rounded, a stated pitch that doesn't fit whole cycles shows up
            // here as a difference.
            EXPECT_NEAR(measured, pitch, 1.0 / 256.0);
        }
    }
}

TEST_F(DallowMultiSoundsTest, TheDrumKitPlaysEachDrumOnItsKeyAndEveryFileLoads)
{
    ASSERT_TRUE(ok_);
    const auto kit = zones(kDrumKit);
    // The last zone is exempt from both checks; writing i + 1 also keeps an empty kit from
    // underflowing.
    for (size_t i = 0; i + 1 < kit.size(); ++i) {
        EXPECT_EQ(kit[i].rootKey, kit[i].topKey);
        EXPECT_FALSE(kit[i].loops());
    }
    TempDir dir;
    ASSERT_TRUE(writeDallowMultiSounds(dir.path()));
    MultiSoundBank bank(dir.file("Dallow_mspara.bin.mod"), dir.file("Dallow_smplpara.bin.mod"),
                        dir.file("Dallow_smpldata.bin.mod"));
    bank.SetBufferCount(4);
    bank.SetBufferSize(kMaxFramesPerSource);
    bank.SetBufferWaveformCount(100);
    bank.PreloadSources();
    ASSERT_EQ(bank.GetMultiSoundSourceCount(), kMultiSoundCount);
    for (int s = 0; s < kMultiSoundCount; ++s) {
        // Each source is loaded into buffer 0 in turn, replacing the previous one, so the checks
        // below must follow its own select.
        ASSERT_TRUE(bank.SelectMultiSound(unsigned(s), 0));
        EXPECT_EQ(bank.buffers[0]->recordsLoaded, int(zones(s).size()));
        for (int r = 0; r < bank.buffers[0]->recordsLoaded; ++r)
            EXPECT_EQ(bank.buffers[0]->records[r].level, 65535);
    }
}

} // namespace
