#include "plugin/MultiSoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <numeric>

#include "TempDir.h"
#include "plugin/MultiSoundWriter.h"

using namespace velmar::sorvik::plugin::multisound;

namespace {

class MultiSoundBankFixture : public testing::Test {
protected:
    void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::ofstream(path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::string path(const std::string& name) const { return dir.file(name); }

    static SampleParameter record(uint8_t topKey, uint32_t start, uint32_t loopStart, uint32_t end)
    {
        SampleParameter p;
        p.topKey = topKey;
        p.level = 65535;
        p.start = start;
        p.loopStart = loopStart;
        p.end = end;
        return p;
    }

    // Sources: "Looped" (two zones, the second sharing the first's start), "OneShot", and
    // "Empty" with no zones. PCM frames count up from 0.
    void writeFixture()
    {
        MultiSoundInfo looped;
        std::copy_n("Looped  ", 8, looped.name);
        looped.sampleReference = MultiSoundInfo::MakeReference(0, 2);
        MultiSoundInfo oneShot;
        std::copy_n("OneShot ", 8, oneShot.name);
        oneShot.sampleReference = MultiSoundInfo::MakeReference(2, 1);
        MultiSoundInfo empty;
        std::copy_n("Empty   ", 8, empty.name);
        empty.sampleReference = MultiSoundInfo::MakeReference(3, 0);
        const std::vector<MultiSoundInfo> master{looped, oneShot, empty};
        writeBytes("m.bin", MultiSoundWriter::EncodeMaster(master));
        // Frames 100..107 looped from 102 (byte offsets 200..214, loop at 204).
        const std::vector<SampleParameter> records{record(60, 200, 204, 214), record(127, 200, 206, 214),
                                                   record(127, 20, 30, 30)};
        writeBytes("p.bin", MultiSoundWriter::EncodeSampleParameters(records));
        std::vector<int16_t> pcm(200);
        std::iota(pcm.begin(), pcm.end(), int16_t(0));
        writeBytes("d.bin", MultiSoundWriter::EncodePCM(pcm));
    }

    std::unique_ptr<MultiSoundBank> makeBank(int buffers = 2, unsigned long long samples = 64, int records = 4)
    {
        auto bank = std::make_unique<MultiSoundBank>(path("m.bin"), path("p.bin"), path("d.bin"));
        bank->SetBufferCount(static_cast<unsigned long>(buffers));
        bank->SetBufferSize(samples);
        bank->SetBufferWaveformCount(records);
        return bank;
    }

    TempDir dir;
};

TEST_F(MultiSoundBankFixture, MasterFilesCountWholeRecords)
{
    writeFixture();
    EXPECT_EQ(makeBank()->GetMultiSoundSourceCount(), 3);
    std::vector<uint8_t> master(40, ' ');
    writeBytes("m40.bin", master);
    EXPECT_EQ(MultiSoundBank(path("m40.bin"), "", "").GetMultiSoundSourceCount(), 3);
    EXPECT_EQ(MultiSoundBank(path("missing.bin"), "", "").GetMultiSoundSourceCount(), 0);
}

TEST_F(MultiSoundBankFixture, LoadPacksSamplesConvertsPositionsAndCopiesTheSeam)
{
    writeFixture();
    auto bank = makeBank();
    ASSERT_EQ(bank->buffers.size(), 2u);
    bank->LoadMultiSound(0, 1);
    const MultiSoundBuffer& b = *bank->buffers[1];
    EXPECT_EQ(b.records[0].start, 0u);
    EXPECT_EQ(b.records[0].loopStart, 2u);
    EXPECT_EQ(b.records[0].end, 7u);
    // The second zone shares the first one's PCM and converted positions.
    EXPECT_EQ(b.records[1].start, 0u);
    EXPECT_EQ(b.records[1].loopStart, 2u);
    EXPECT_EQ(b.records[1].end, 7u);
    EXPECT_EQ(b.records[1].topKey, 127);
    // Frames 100..106, then the seam copy of the loop-start frame.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(b.pcm[i], 100 + i);
    EXPECT_EQ(b.pcm[7], 102);
    EXPECT_EQ(b.records[2].level, 0); // untouched records stay silent defaults

    // Loading again gives the same content; a one-shot keeps its last frame.
    const std::vector<int16_t> first(b.pcm, b.pcm + 8);
    bank->LoadMultiSound(0, 1);
    EXPECT_EQ(std::vector<int16_t>(b.pcm, b.pcm + 8), first);
    bank->LoadMultiSound(1, 0);
    const MultiSoundBuffer& one = *bank->buffers[0];
    EXPECT_EQ(one.records[0].end, 5u);
    EXPECT_EQ(one.pcm[5], 15);
}

TEST_F(MultiSoundBankFixture, OutOfRangeEmptyAndOversizedLoadsWriteNothingOutside)
{
    writeFixture();
    auto bank = makeBank(1, 6, 1);
    bank->LoadMultiSound(2, 0); // no zones: default records only
    EXPECT_EQ(bank->buffers[0]->records[0].level, 0);
    bank->LoadMultiSound(3, 0);
    bank->LoadMultiSound(0, 1);
    // Two zones do not fit one record: refused, nothing changes.
    bank->LoadMultiSound(0, 0);
    EXPECT_EQ(bank->buffers[0]->records[0].level, 0);
    // The one-shot needs 6 frames and fits exactly; a larger one would be left out.
    bank->LoadMultiSound(1, 0);
    EXPECT_EQ(bank->buffers[0]->records[0].end, 5u);
    auto tiny = makeBank(1, 4, 4);
    tiny->LoadMultiSound(1, 0);
    EXPECT_EQ(tiny->buffers[0]->records[0].level, 0);
    // Setters after allocation change no buffer.
    bank->SetBufferSize(1000);
    EXPECT_EQ(bank->buffers[0]->sampleCount(), 6u);
}

TEST_F(MultiSoundBankFixture, AShortDataFileEndsTheData)
{
    writeFixture();
    writeBytes("d.bin", MultiSoundWriter::EncodePCM(std::vector<int16_t>(104, 7)));
    auto bank = makeBank();
    bank->LoadMultiSound(0, 0);
    const MultiSoundBuffer& b = *bank->buffers[0];
    EXPECT_EQ(b.records[0].end, 7u);
    EXPECT_EQ(b.pcm[0], 7);
    EXPECT_EQ(b.pcm[3], 7);
    EXPECT_EQ(b.pcm[5], 0); // not in the file: the area keeps what it held
}

TEST_F(MultiSoundBankFixture, PreloadedImagesMatchLoadsAndSelectingOnlyPointsAtThem)
{
    writeFixture();
    auto bank = makeBank(2, 64, 4);
    EXPECT_FALSE(bank->SelectMultiSound(0, 0)); // nothing preloaded yet
    bank->PreloadSources();
    ASSERT_TRUE(bank->Preloaded());
    auto loaded = makeBank(2, 64, 4);
    for (unsigned long source = 0; source < 3; ++source) {
        ASSERT_TRUE(bank->SelectMultiSound(source, 1));
        loaded->LoadMultiSound(source, 1);
        const MultiSoundBuffer& image = *bank->buffers[1];
        const MultiSoundBuffer& copy = *loaded->buffers[1];
        EXPECT_EQ(image.recordsLoaded, copy.recordsLoaded);
        for (int r = 0; r < image.recordsLoaded; ++r) {
            EXPECT_EQ(image.records[r].start, copy.records[r].start);
            EXPECT_EQ(image.records[r].loopStart, copy.records[r].loopStart);
            EXPECT_EQ(image.records[r].end, copy.records[r].end);
            EXPECT_EQ(image.records[r].level, copy.records[r].level);
        }
        // The image holds exactly the distinct samples and one silent guard sample.
        uint64_t used = 0;
        for (int r = 0; r < image.recordsLoaded; ++r)
            used = std::max<uint64_t>(used, image.records[r].end + 1u);
        ASSERT_EQ(image.sampleCount(), used + 1);
        EXPECT_TRUE(std::equal(image.pcm, image.pcm + used, copy.pcm));
        EXPECT_EQ(image.pcm[used], 0);
    }
    // Buffer 0 was never selected; out-of-range numbers change nothing.
    EXPECT_EQ(bank->buffers[0]->recordsLoaded, 0);
    const MultiSoundBuffer* before = bank->buffers[1];
    EXPECT_FALSE(bank->SelectMultiSound(3, 1));
    EXPECT_FALSE(bank->SelectMultiSound(0, 2));
    EXPECT_EQ(bank->buffers[1], before);
    // A load takes the buffer's own storage back.
    bank->LoadMultiSound(1, 1);
    EXPECT_NE(bank->buffers[1], before);
    EXPECT_EQ(bank->buffers[1]->records[0].end, 5u);
}

// Banks of the same files and buffer shape share one set of images, read once; another
// shape has its own; once the last holder is gone the files are read again.
TEST_F(MultiSoundBankFixture, PreloadedImagesAreSharedWhileABankHoldsThem)
{
    writeFixture();
    auto first = makeBank(2, 64, 4);
    first->PreloadSources();
    auto second = makeBank(1, 64, 4);
    second->PreloadSources();
    auto otherShape = makeBank(2, 32, 4);
    otherShape->PreloadSources();
    ASSERT_TRUE(first->SelectMultiSound(0, 1));
    ASSERT_TRUE(second->SelectMultiSound(0, 0));
    ASSERT_TRUE(otherShape->SelectMultiSound(0, 0));
    EXPECT_EQ(first->buffers[1], second->buffers[0]);
    EXPECT_NE(first->buffers[1], otherShape->buffers[0]);
    // Selections stay each bank's own.
    EXPECT_EQ(first->buffers[0]->recordsLoaded, 0);

    const int16_t firstSample = first->buffers[1]->pcm[0];
    first.reset();
    second.reset();
    std::vector<int16_t> pcm(200, int16_t(firstSample + 1));
    writeBytes("d.bin", MultiSoundWriter::EncodePCM(pcm));
    auto reread = makeBank(2, 64, 4);
    reread->PreloadSources();
    ASSERT_TRUE(reread->SelectMultiSound(0, 0));
    EXPECT_EQ(reread->buffers[0]->pcm[0], int16_t(firstSample + 1));
}

// Until its first load a buffer is the process's silent buffer of its shape: banks that
// only select preloaded images hold no sample memory of their own, and a load into one
// bank leaves the others silent.
TEST_F(MultiSoundBankFixture, BuffersStaySharedAndSilentUntilTheirFirstLoad)
{
    writeFixture();
    auto first = makeBank(2, 64, 4);
    auto second = makeBank(2, 64, 4);
    ASSERT_EQ(first->buffers.size(), 2u);
    EXPECT_EQ(first->buffers[0], second->buffers[1]);
    const MultiSoundBuffer& silent = *first->buffers[0];
    EXPECT_EQ(silent.sampleCount(), 64u);
    EXPECT_EQ(silent.recordCount(), 4);
    EXPECT_EQ(silent.recordsLoaded, 0);

    first->LoadMultiSound(1, 0);
    EXPECT_NE(first->buffers[0], second->buffers[0]);
    EXPECT_EQ(first->buffers[0]->records[0].end, 5u);
    EXPECT_EQ(first->buffers[1], second->buffers[0]);
    EXPECT_TRUE(std::all_of(silent.pcm, silent.pcm + silent.sampleCount(), [](int16_t v) { return v == 0; }));
    EXPECT_EQ(silent.recordsLoaded, 0);
}

// Damaged files: whatever they say, nothing is written outside a buffer (the sanitizers
// watch every write) and every converted record stays inside the buffer's samples.
TEST_F(MultiSoundBankFixture, DamagedFilesAreRefusedWithoutWritingOutsideTheBuffer)
{
    struct Case {
        const char* what;
        std::vector<SampleParameter> records;
        int sampleCount; // in the master record
        size_t pcmFrames;
    };
    const Case cases[] = {
        {"start after end", {record(127, 40, 40, 20)}, 1, 200},
        {"loop before start", {record(127, 40, 10, 60)}, 1, 200},
        {"loop after end", {record(127, 40, 90, 60)}, 1, 200},
        {"sample larger than the buffer", {record(127, 0, 0, 398)}, 1, 200},
        {"offsets past the data file", {record(127, 0x7FFFFF00u, 0x7FFFFF00u, 0x7FFFFF40u)}, 1, 200},
        {"end at the top of the offset range", {record(127, 0xFFFFFFF0u, 0xFFFFFFF0u, 0xFFFFFFFEu)}, 1, 200},
        {"data file shorter than the records", {record(60, 0, 4, 30), record(127, 32, 40, 60)}, 2, 10},
        {"more records than the file holds", {record(127, 0, 2, 10)}, 9, 200},
        {"more samples than a buffer has records", {record(127, 0, 2, 10)}, 200, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MultiSoundInfo info;
        std::copy_n("Damaged ", 8, info.name);
        info.sampleReference = MultiSoundInfo::MakeReference(0, c.sampleCount);
        writeBytes("m.bin", MultiSoundWriter::EncodeMaster(std::vector<MultiSoundInfo>{info}));
        writeBytes("p.bin", MultiSoundWriter::EncodeSampleParameters(c.records));
        writeBytes("d.bin", MultiSoundWriter::EncodePCM(std::vector<int16_t>(c.pcmFrames, 3)));
        auto bank = makeBank(1, 64, 4);
        bank->LoadMultiSound(0, 0);
        bank->PreloadSources();
        for (bool preloaded : {false, true}) {
            if (preloaded) {
                ASSERT_TRUE(bank->SelectMultiSound(0, 0));
            }
            const MultiSoundBuffer& b = *bank->buffers[0];
            EXPECT_LE(b.recordsLoaded, b.recordCount());
            for (int r = 0; r < b.recordsLoaded; ++r) {
                EXPECT_LT(b.records[r].end, b.sampleCount());
                EXPECT_LE(b.records[r].start, b.records[r].end);
            }
        }
    }
}

// However much the sources of damaged files claim, the preloaded images stay within
// their budget and the sources past it are silent.
TEST_F(MultiSoundBankFixture, PreloadingStaysWithinItsBudget)
{
    std::vector<MultiSoundInfo> master(static_cast<size_t>(kMaxMultiSounds));
    for (MultiSoundInfo& info : master)
        info.sampleReference = MultiSoundInfo::MakeReference(0, 1);
    writeBytes("m.bin", MultiSoundWriter::EncodeMaster(master));
    writeBytes("p.bin", MultiSoundWriter::EncodeSampleParameters(std::vector<SampleParameter>{record(127, 0, 0, 126)}));
    writeBytes("d.bin", MultiSoundWriter::EncodePCM(std::vector<int16_t>(64, 5)));
    auto bank = makeBank(1, 64, 4);
    bank->PreloadSources();
    uint64_t total = 0;
    int playable = 0;
    for (unsigned long s = 0; s < master.size(); ++s) {
        ASSERT_TRUE(bank->SelectMultiSound(s, 0));
        total += bank->buffers[0]->sampleCount() - 1;
        playable += bank->buffers[0]->recordsLoaded > 0 ? 1 : 0;
    }
    EXPECT_LE(total, MultiSoundBank::kPreloadBuffers * 64);
    EXPECT_EQ(playable, int(MultiSoundBank::kPreloadBuffers));
}

} // namespace
