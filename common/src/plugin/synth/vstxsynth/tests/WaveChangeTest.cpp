/*
 * Checks how drum samples get from the ROM into the buffers the voices read. Each lane alternates
 * between two buffers of interleaved 16-bit stereo. A wave change first points the lane at
 * silence, then loads the sample into the buffer not in use, then publishes it, while a listener
 * hears of the change beforehand. The tests run that sequence as one call, step by step or through
 * a lane's parameter table, and then look at the lane entry and the raw buffer. Small folders are
 * written for most cases; the final two tests read the generated ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "DrumFolderFixture.h"
#include "plugin/CadrixSampleLibrary.h"
#include "plugin/synth/vstxsynth/Q53710DrumPCMDomainData.h"
#include "plugin/synth/vstxsynth/Q53710DrumParameterInfo.h"

using namespace velmar::sorvik::plugin::cadrix;

namespace {

// Remembers each lane it is told about and what the lane played at that moment.
class Listener : public LaneSampleListener {
public:
    // Keeps a reference to the data it watches, so it must be attached to the same domain's
    // pcmData.
    explicit Listener(CurrentPCMData& data) : data_(data) {}
    void laneSampleChanging(int32_t lane) override {
        lanes.push_back(lane);
        // The entry is copied, so it keeps the pointer and length from before the change. The
        // samples behind that pointer are not copied and can be overwritten later.
        before.push_back(data_.entry(uint64_t(lane)));
    }
    std::vector<int32_t> lanes;
    std::vector<CurrentPCMData::LaneEntry> before;

private:
    CurrentPCMData& data_;
};

class WaveChangeTest : public ::testing::Test, protected DrumFolderFixture {
protected:
    void make(const std::vector<drum_rom_gen::DrumSound>& sounds, int lanes, uint64_t frames) {
        // Release the last folder's pool first: a held pool is not read again.
        domain_.reset();
        // The domain was built on this ROM's pointer, so it is dropped before the ROM.
        rom_.reset();
        writeSounds("TestPCM", sounds);
        rom_ = std::make_unique<DrumPCMROM>("TestPCM");
        domain_ = std::make_unique<Q53710DrumPCMDomainData>(rom_.get(), lanes, frames);
    }
    // throughBack runs all three steps of a change in one call.
    void change(int lane, int value) { domain_->throughBack.setParameter(lane, value); }
    const CurrentPCMData::LaneEntry& entry(int lane) const { return domain_->pcmData.entry(uint64_t(lane)); }
    // The lane's current buffer, all of it.
    std::vector<int16_t> buffer(int lane) const {
        // The count is in single 16-bit values, two for each frame, and includes whatever lies
        // behind the end of the sample.
        const int16_t* b = domain_->pcmData.currentBuffer(uint64_t(lane));
        return std::vector<int16_t>(b, b + domain_->pcmData.samplesPerLane());
    }

    // The ROM is declared first, so it is destroyed after the domain that uses it.
    std::unique_ptr<DrumPCMROM> rom_;
    std::unique_ptr<Q53710DrumPCMDomainData> domain_;
};

} // namespace

TEST(CurrentPCMData, LaneBufferSizes) {
    struct Case {
        uint64_t lanes, frames, bytes;
    };
    // Bytes are lanes * frames * 2 channels * 2 bytes: 8 * 264600 * 4 = 8467200. This counts one
    // buffer for each lane.
    for (const Case& c : {Case{8, 264600, 8467200}, Case{4, 352800, 5644800}}) {
        CurrentPCMData data(c.lanes, c.frames);
        EXPECT_EQ(data.bufferBytes(), c.bytes);
        EXPECT_EQ(data.samplesPerLane(), 2 * c.frames);
        for (uint64_t lane = 0; lane < c.lanes; ++lane) {
            // A lane that has had no change points at the shared silence and not at null, so a
            // voice can read it without a check.
            EXPECT_EQ(data.entry(lane).loaded, 0);
            EXPECT_EQ(data.entry(lane).length, 0);
            EXPECT_EQ(data.entry(lane).samplePointer, data.silentSample());
        }
        EXPECT_TRUE(std::all_of(data.silentSample(), data.silentSample() + 4, [](int16_t v) { return v == 0; }));
    }
}

TEST_F(WaveChangeTest, LongSamplesAreCutToTheCapacityLessTwoFrames) {
    struct Case {
        uint64_t frames, lengthCap;
    };
    for (const Case& c : {Case{264600, 264598}, Case{352800, 352798}}) {
        // The source is 100 frames longer than the buffer, so the cut decides the length: 264600 -
        // 2 = 264598.
        make({monoSound("Long", ramp(c.frames + 100))}, 1, c.frames);
        change(0, 0);
        EXPECT_EQ(entry(0).length, int64_t(c.lengthCap));
        EXPECT_EQ(entry(0).loaded, 1);
        const std::vector<int16_t> b = buffer(0);
        // Left samples sit at even positions, so this is the left value of the last frame kept.
        EXPECT_EQ(b[2 * (c.lengthCap - 1)], ramp(c.frames)[c.lengthCap - 1]);
        // Two zero frames after the last one.
        EXPECT_EQ(std::vector<int16_t>(b.end() - 4, b.end()), std::vector<int16_t>(4, 0));
    }
}

TEST_F(WaveChangeTest, ASampleLeavesTheRestOfItsBufferAtZero) {
    // A long sample first, so both buffers of the lane held data before the short one.
    make({monoSound("Long", ramp(3000)), monoSound("Short", ramp(1000, 100)), monoSound("Mid", ramp(2000))}, 2,
         3000);
    // Long goes into one buffer and Mid into the other, so Short lands on top of Long. Everything
    // behind its 1000 frames, from value 2000 on, has to be cleared, or Long's data would remain
    // there.
    change(1, 0);
    change(1, 2);
    change(1, 1);
    EXPECT_EQ(entry(1).length, 1000);
    const std::vector<int16_t> b = buffer(1);
    EXPECT_EQ(b[0], 100);
    EXPECT_EQ(b[1], 100);  // mono: both channels
    EXPECT_EQ(b[2 * 999], ramp(1000, 100)[999]);
    EXPECT_TRUE(std::all_of(b.begin() + 2000, b.end(), [](int16_t v) { return v == 0; }));
    EXPECT_EQ(entry(1).samplePointer, domain_->pcmData.currentBuffer(1));
    EXPECT_EQ(entry(0).length, 0) << "another lane was touched";
}

TEST_F(WaveChangeTest, AStereoSamplesShorterRightChannelEndsInZeros) {
    // Six left samples and two right ones: the longer channel sets the length, and the right side
    // is filled with zeros from the third frame. The buffer has 10 frames, hence the 20 values
    // compared.
    make({{"Stereo", 0, 32000, ramp(6, 1), {-1, -2}}}, 1, 10);
    change(0, 0);
    EXPECT_EQ(entry(0).length, 6);
    EXPECT_EQ(buffer(0), (std::vector<int16_t>{1, -1, 2, -2, 3, 0, 4, 0, 5, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(WaveChangeTest, AVoiceStartedDuringAChangePlaysSilenceAndAnOldVoiceKeepsItsData) {
    make({monoSound("A", ramp(50, 1)), monoSound("B", ramp(50, 500)), monoSound("C", ramp(50, 900))}, 1, 64);
    Listener listener(domain_->pcmData);
    domain_->pcmData.setListener(&listener);
    change(0, 0);
    // A copy of the entry, standing for what a voice takes when it starts.
    const CurrentPCMData::LaneEntry first = entry(0);
    int value = 1;
    // The steps are called one at a time to see the state in between: after the first, the lane is
    // silent and not loaded, so a note starting now reads neither the old sample nor a
    // half-written one.
    domain_->prepareWaveChange.setParameter(0, value);
    EXPECT_EQ(entry(0).length, 0);
    EXPECT_EQ(entry(0).loaded, 0);
    EXPECT_EQ(entry(0).samplePointer, domain_->pcmData.silentSample());
    domain_->pcmLoadTask.setParameter(0, value);
    // Once loading and acknowledgement have both run, the entry shows the new sample.
    domain_->pcmLoadAck.setParameter(0, value);
    EXPECT_EQ(entry(0).samplePointer[0], 500);
    // The voice that took the first sample still reads it whole.
    EXPECT_NE(first.samplePointer, entry(0).samplePointer);
    EXPECT_EQ(std::vector<int16_t>(first.samplePointer, first.samplePointer + 4), (std::vector<int16_t>{1, 1, 2, 2}));
    // The next change loads into the first sample's buffer: the listener hears of it first,
    // while that voice's pointer still lies in the buffer that is about to be overwritten.
    EXPECT_TRUE(domain_->pcmData.pointsIntoIncoming(0, first.samplePointer));
    EXPECT_FALSE(domain_->pcmData.pointsIntoIncoming(0, entry(0).samplePointer));
    change(0, 2);
    // One notification for each of the three changes, including the one run step by step.
    EXPECT_EQ(listener.lanes, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(listener.before.back().samplePointer[0], 500);
    // The third sample sits at the address of the first, so a pointer kept for two changes now
    // reads different data.
    EXPECT_EQ(entry(0).samplePointer, first.samplePointer);
    EXPECT_EQ(entry(0).samplePointer[0], 900);
}

TEST_F(WaveChangeTest, BadLanesAndSamplesLeaveTheLaneSilent) {
    make({monoSound("A", ramp(10))}, 2, 16);
    change(0, 0);
    ASSERT_EQ(entry(0).length, 10);
    // Lanes outside 0..1 change nothing.
    for (int lane : {-1, 2, 100})
        change(lane, 0);
    EXPECT_EQ(entry(0).length, 10);
    EXPECT_EQ(entry(1).loaded, 0);
    // A drum sample that is not valid: silent, but the change completed.
    for (int value : {1, -1}) {
        change(0, value);
        EXPECT_EQ(entry(0).length, 0);
        EXPECT_EQ(entry(0).samplePointer, domain_->pcmData.silentSample());
        EXPECT_EQ(entry(0).loaded, 1);
    }
}

TEST_F(WaveChangeTest, ATruncatedPoolLoadsOnlyTheSamplesInsideIt) {
    writeSounds("TestPCM", {monoSound("In", ramp(100)), monoSound("Cut", ramp(100)), monoSound("Gone", ramp(100))});
    // Half of the second sample's words are left.
    std::vector<uint8_t> pool;
    // The pool shrinks from 300 words to 150. The first sample needs words 0 to 99 and fits, the
    // second needs 100 to 199 and is cut in the middle, the third starts at 200.
    drum_rom_gen::appendWords(pool, ramp(150));
    writeFile("TestPCM", "drumdata.bin", pool);
    // Built by hand and not through make, which would write the folder again and restore the full
    // pool.
    rom_ = std::make_unique<DrumPCMROM>("TestPCM");
    domain_ = std::make_unique<Q53710DrumPCMDomainData>(rom_.get(), 3, 256);
    for (int lane = 0; lane < 3; ++lane)
        change(lane, lane);
    EXPECT_EQ(entry(0).length, 100);
    for (int lane : {1, 2}) {
        // A sample that is partly inside is not shortened; it is dropped whole.
        EXPECT_EQ(entry(lane).length, 0) << lane;
        EXPECT_EQ(entry(lane).samplePointer, domain_->pcmData.silentSample()) << lane;
        // The tables are still intact, so the sample's properties can be read even though its
        // audio is gone.
        EXPECT_EQ(Q53710DrumDrumsample::Retriver(rom_->drumsamples(), lane).sampleRate, 44100) << lane;
    }
}

TEST_F(WaveChangeTest, WithoutThePoolEveryLaneIsSilent) {
    writeSounds("TestPCM", {monoSound("A", ramp(10)), monoSound("B", ramp(10))});
    removeFile("TestPCM", "drumdata.bin");
    rom_ = std::make_unique<DrumPCMROM>("TestPCM");
    domain_ = std::make_unique<Q53710DrumPCMDomainData>(rom_.get(), 2, 16);
    // Building each table already runs a wave change to sample 0, so both lanes go through a load
    // without a pool.
    Q53710DrumParameterInfo lane0(nullptr, 0, domain_.get()), lane1(nullptr, 1, domain_.get());
    int value = 1;
    lane1.setParameter(Q53710DrumParameterInfo::kWave, value);
    for (int lane : {0, 1}) {
        EXPECT_EQ(entry(lane).length, 0);
        EXPECT_EQ(entry(lane).samplePointer, domain_->pcmData.silentSample());
    }
}

TEST_F(WaveChangeTest, TheLaneTableLoadsOnlyANewWave) {
    make({monoSound("A", ramp(10, 1)), monoSound("B", ramp(12, 40))}, 2, 16);
    Listener listener(domain_->pcmData);
    domain_->pcmData.setListener(&listener);
    Q53710DrumParameterInfo lane(nullptr, 1, domain_.get());
    // Construction loaded wave 0, whose sample has 10 frames.
    EXPECT_EQ(entry(1).length, 10);
    const int16_t* loaded = entry(1).samplePointer;
    int value = 0;
    lane.setParameter(Q53710DrumParameterInfo::kWave, value);
    // The same pointer shows that nothing was reloaded: a second load would have moved to the
    // other buffer.
    EXPECT_EQ(entry(1).samplePointer, loaded);
    value = 1;
    lane.setParameter(Q53710DrumParameterInfo::kWave, value);
    EXPECT_EQ(entry(1).length, 12);
    EXPECT_EQ(entry(1).samplePointer[0], 40);
    // Two notifications, one from construction and one for wave 1; the repeated wave 0 caused
    // none.
    EXPECT_EQ(listener.lanes, (std::vector<int32_t>{1, 1}));
}

TEST_F(WaveChangeTest, StepQueriesAnswerAsTheLoadStep) {
    make({monoSound("A", ramp(10))}, 3, 16);
    for (IParameter* step : std::initializer_list<IParameter*>{&domain_->prepareWaveChange, &domain_->pcmLoadTask,
                                                               &domain_->pcmLoadAck, &domain_->throughBack}) {
        // The parameter count is the number of lanes, since a step is addressed by lane. The other
        // queries give fixed, empty answers, and a name lookup returns 0.
        EXPECT_EQ(step->getNumParameter(), 3);
        EXPECT_EQ(step->getParameter(1), 0);
        EXPECT_EQ(step->getValueExpression(0, 4), "");
        EXPECT_EQ(step->getParameterDescription(0), nullptr);
        EXPECT_EQ(step->getIdFromName("Wave"), 0);
    }
}

TEST_F(WaveChangeTest, GeneratedFoldersLoadIntoEveryLane) {
    // Points the bundle lookup at the generated data before any ROM object is made from a folder
    // name.
    fnd::Bundle::setMain(SORVIK_DRUM_ROM_BUNDLE);
    struct Case {
        const char* folder;
        int lanes;
        uint64_t frames;
    };
    for (const Case& c : {Case{"CadrixPCM", 8, 264600}, Case{"EltrumPCM", 4, 352800}}) {
        SCOPED_TRACE(c.folder);
        DrumPCMROM rom(c.folder);
        ASSERT_TRUE(rom.hasPool());
        Q53710DrumDrumsample& tables = rom.drumsamples();
        const int count = tables.GetNumberOfDrumsamples();
        EXPECT_GE(count, 60);
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(Q53710DrumDrumsample::Retriver(tables, i).valid) << i;
        Q53710DrumPCMDomainData domain(&rom, c.lanes, c.frames);
        for (int lane = 0; lane < c.lanes; ++lane) {
            // The table exists for one pass only, but what it loads stays in the domain, so the
            // entry below can still be read.
            Q53710DrumParameterInfo info(nullptr, lane, &domain);
            int value = lane;
            info.setParameter(Q53710DrumParameterInfo::kWave, value);
            const CurrentPCMData::LaneEntry& e = domain.pcmData.entry(uint64_t(lane));
            EXPECT_GT(e.length, 1000) << lane;
            // The scan covers both channels, twice the frame length, and asks for a clearly loud
            // value, so a lane filled with zeros or near silence fails.
            EXPECT_TRUE(std::any_of(e.samplePointer, e.samplePointer + 2 * e.length, [](int16_t v) { return v > 10000; }))
                << lane;
        }
    }
}

TEST(GeneratedDrumData, CategoryListsGroupEverySample) {
    struct Case {
        const char* folder;
        const char* firstKick;
    };
    for (const Case& c : {Case{"CadrixPCM", "Kick"}, Case{"EltrumPCM", "Kick"}}) {
        SCOPED_TRACE(c.folder);
        const std::string folder = std::string(SORVIK_DRUM_ROM_BUNDLE) + "/Resources/" + c.folder;
        velmar::pelk::CadrixSampleLibrary library;
        // The category list is opened by its path, while the sample tables below are found through
        // the main bundle, so the two counts compared come from separate reads.
        ASSERT_TRUE(library.import(folder + "/drumparam_category.bin"));
        fnd::Bundle::setMain(SORVIK_DRUM_ROM_BUNDLE);
        Q53710DrumDrumsample tables(c.folder);
        EXPECT_EQ(library.numberOfSamples(), tables.GetNumberOfDrumsamples());
        EXPECT_EQ(library.numberOfSampleCategories(), 16);
        int total = 0;
        for (int category = 0; category < 16; ++category) {
            EXPECT_GT(library.numberOfSamples(category), 0) << category;
            // The categories are added up and must give the same number as the library's own
            // total.
            total += library.numberOfSamples(category);
        }
        EXPECT_EQ(total, library.numberOfSamples());
        // The first kick is sample 0, listed first in the first category.
        EXPECT_EQ(library.getSampleNumber(0), 0);
        EXPECT_EQ(library.getSampleCategory(0), 0);
        // Only the first four letters are compared, so a longer name that starts with "Kick"
        // passes.
        EXPECT_EQ(library.getSampleName(0).substr(0, 4), c.firstKick);
    }
}
