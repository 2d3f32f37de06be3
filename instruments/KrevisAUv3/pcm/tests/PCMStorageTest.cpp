// The storage's load decision, resident loads and their sharing, voices and their reads,
// and hostile bank files.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <future>

#include "StorageFixture.h"
#include "plugin/LoadProblems.h"

namespace {

using namespace velmar::pellux::PCM;
using fixtures::tinySample;

// The end is the byte offset of the last sample itself, not one past it: 10 samples from 0 give
// end 18, and (18 - 0) / 2 + 1 is 10 again. The count must be at least 1, as 0 would wrap round in
// the unsigned subtraction.
ZoneRecord zone(uint32_t samples, uint8_t top, uint8_t root, uint32_t start = 0) {
    ZoneRecord record;
    record.topKey = top;
    record.rootKey = root;
    record.start = start;
    record.loopStart = start;
    record.end = start + 2 * (samples - 1);
    return record;
}

// How fast a zone can play follows from its highest note above the root: 75 over 60 is 15
// semitones, 2^(15/12) = 2.38, within 2.5, while 100 over 80 is 20 semitones, 3.17, and too fast.
// Bank 5 stops at note 95, so the same zone gives 15 semitones again and streams. A second zone
// starting at 2 * limit lies right behind the first one's bytes, so it counts as a start of its
// own.
TEST(LoadMode, StreamsLargeMultisamplesItsLookAheadCanFollow) {
    const uint32_t limit = 1u << 22;
    const struct {
        const char* what;
        int32_t bank;
        std::vector<ZoneRecord> zones;
        int32_t mode;
    } cases[] = {
        {"2^22 samples at most 2.5 times faster", 3, {zone(limit, 75, 60)}, 2},
        {"one sample fewer", 3, {zone(limit - 1, 75, 60)}, 1},
        {"shared starts count once", 3, {zone(limit / 2, 60, 60), zone(limit / 2, 70, 60)}, 1},
        {"bank 5 reaches note 95 only", 5, {zone(limit, 100, 80)}, 2},
        {"other banks reach the top key", 3, {zone(limit, 100, 80)}, 1},
        {"a lower zone too fast", 3, {zone(limit, 90, 60), zone(8, 127, 120, 2 * limit)}, 1},
        {"only the last zone too fast", 3, {zone(limit, 70, 60), zone(8, 127, 80, 2 * limit)}, 2},
        {"zones after the limit are not looked at", 3, {zone(limit, 120, 110), zone(8, 127, 1, 2 * limit)}, 2},
        {"no zones", 3, {}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PelluxPCMStorage::decideLoadMode(c.bank, c.zones), c.mode) << c.what;
    // The two zones at start 0 count once: 10 + 4 = 14, not 24.
    EXPECT_EQ(PelluxPCMStorage::totalSamples({zone(10, 1, 1), zone(10, 2, 2), zone(4, 3, 3, 100)}), 14u);
}

class ResidentStorage : public StorageFixture {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        writeBank(3, fixtures::tinyResidentBank());
    }
};

TEST_F(ResidentStorage, SharedStartsAreReadOnceAndEndsHoldTheLoopSample) {
    auto storage = makeStorage();
    ASSERT_EQ(storage->multisampleCount(3), 2);
    EXPECT_EQ(storage->multisamples(3)[0].nameString(), "TinyKeys");
    EXPECT_EQ(storage->multisampleCount(7), 0); // a bank without files
    // The counter is static and runs on across storages and tests, so only differences from a
    // noted value mean anything.
    const uint64_t jobs = PelluxPCMStorage::readJobsRun();
    storage->loadMultisample(3, 0, 0, false);
    // Three zones but two reads, because zones 0 and 1 have the same start. With false as the last
    // argument the reads are done when the call returns, so they can be counted at once.
    EXPECT_EQ(PelluxPCMStorage::readJobsRun() - jobs, 2u);
    EXPECT_EQ(storage->slotState(0), PCMStorage::kResident);

    const auto zones = storage->slotZones(0);
    ASSERT_EQ(zones.size(), 3u);
    EXPECT_EQ(zones[1].start, zones[0].start);
    EXPECT_EQ(zones[1].end, zones[0].end);
    // The ends are inclusive, so the next run of samples begins one position after zone 0's end.
    EXPECT_EQ(zones[2].start, zones[0].end + 1);
    const auto buffer = storage->residentBuffer(0);
    ASSERT_TRUE(buffer);
    const int samples[] = {0, 0, 2}; // zone 1 plays zone 0's samples
    for (size_t z = 0; z < zones.size(); ++z) {
        SCOPED_TRACE(z);
        EXPECT_EQ(buffer->data[zones[z].start + 7], tinySample(samples[z], 7));
        // The end position repeats the loop start's sample, so going from the end back to the loop
        // start makes no jump.
        EXPECT_EQ(buffer->data[zones[z].end], buffer->data[zones[z].loopStart]);
    }

    // A voice reads its zone from the start; the loop brings it back to the loop start.
    auto lane = startVoice(*storage, 0, 2, 84);
    // A handle from kHandleBase up stands for a started voice; a smaller number is a plain zone
    // index, which plays nothing.
    ASSERT_GE(lane.handle, PCMStorage::kHandleBase);
    const auto out = render(*storage, lane, 1500 + 20);
    EXPECT_FLOAT_EQ(out[3], tinySample(2, 3) / 32767.0f);
    // At one sample per output, output 1499 is 999 positions beyond sample 500, a whole number of
    // passes through the loop.
    EXPECT_FLOAT_EQ(out[1499], tinySample(2, 500) / 32767.0f);
    storage->beginRenderBlock();
    // Ending the voice gives back its zone index, 2, the same kind of number that the read below
    // is given as a handle.
    EXPECT_EQ(storage->endVoice(lane.handle, 0), 2);
    storage->endRenderBlock();
    bool reachedEnd = false;
    storage->beginRenderBlock();
    lane.handle = 2;
    EXPECT_EQ(storage->readLaneSample(lane, reachedEnd), 0.0f); // a handle below 4,096 reads silence
    storage->endRenderBlock();
}

// Runs of reads give what reads one by one give, through the loop, onto a held end and
// through a voice whose slot is emptied part-way; contiguous (the eight-lane reads, where
// the processor has them) and every other value.
TEST_F(ResidentStorage, RunsOfReadsEqualReadsOneByOne) {
    const struct {
        const char* what;
        int32_t slot, zone, note;
        double speed;
        bool held; // no loop: the end is held
    } cases[] = {
        {"looped, faster", 0, 2, 84, 1.7, false},
        {"looped, slower", 0, 0, 50, 0.6, false},
        {"held end", 0, 2, 84, 2.3, true},
        {"emptied slot", 1, 0, 60, 1.3, false},
    };
    // The lengths mix multiples of eight with shorter and odd ones, so both whole groups and
    // leftovers are read. They add up to 298, and 12 rounds make 3,576 reads, about 6,079 source
    // samples at speed 1.7, enough to pass the loop or reach a held end.
    const int runs[] = {1, 7, 64, 3, 64, 29, 64, 64, 2};
    for (const int stride : {1, 2}) {
        auto storage = makeStorage();
        storage->loadMultisample(3, 0, 0, false);
        storage->loadMultisample(3, 1, 1, false);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", stride " << stride);
            // Two voices start alike: one is read value by value as the reference, the other in
            // runs. Each keeps its own position, so neither read moves the other.
            VoiceLane one = startVoice(*storage, c.slot, c.zone, c.note, c.speed);
            VoiceLane run = startVoice(*storage, c.slot, c.zone, c.note, c.speed);
            ASSERT_GE(run.handle, PCMStorage::kHandleBase);
            // A loop start equal to the end leaves a loop of no length, which is how a lane
            // without a loop is expressed.
            if (c.held)
                one.loopStart = run.loopStart = one.end;
            run.position = one.position;
            for (int round = 0; round < 12; ++round) {
                // The slot is emptied between two render blocks, half-way through the 12 rounds,
                // so both the sounding and the silent half are compared. Only the last case uses
                // slot 1, and each stride makes a new storage, so no other case loses its samples.
                if (c.slot == 1 && round == 6)
                    storage->emptySlot(1);
                storage->beginRenderBlock();
                for (int length : runs) {
                    // Room for the longest run, 64 values, at stride 2; the last one lands at
                    // index 126.
                    int32_t values[2 * 64] = {};
                    bool runEnded = false, oneEnded = false;
                    storage->readLaneValues(run, values, stride, length, runEnded);
                    for (int k = 0; k < length; ++k) {
                        bool ended = false;
                        ASSERT_EQ(values[stride * k], storage->readLaneValue(one, ended))
                            << round << " " << k;
                        // A run reports the end once for all its reads, so the single reads' flags
                        // are gathered into one before comparing.
                        oneEnded = oneEnded || ended;
                    }
                    // Checked after each run and not just at the end, since a position that
                    // drifted would carry over into the next run.
                    ASSERT_EQ(run.position, one.position);
                    ASSERT_EQ(runEnded, oneEnded);
                }
                storage->endRenderBlock();
            }
        }
    }
}

TEST_F(ResidentStorage, ForgottenBankDataIsReadAgainFromReplacedFiles) {
    auto storage = makeStorage();
    storage->loadMultisample(3, 0, 0, false);
    ASSERT_EQ(storage->slotState(0), PCMStorage::kResident);
    auto lane = startVoice(*storage, 0, 2, 84);
    // The bank replaced by one whose long multisample streams: what was read stays until
    // it is forgotten.
    writeBank(3, fixtures::streamingBank());
    // Still 2, though the file now holds one multisample: the count comes from what was read
    // before.
    EXPECT_EQ(storage->multisampleCount(3), 2);
    storage->forgetBankData();
    EXPECT_EQ(storage->slotState(0), PCMStorage::kEmpty);
    // The voice outlives its slot's samples: its handle may still be read, giving silence, and is
    // ended further down like any other.
    EXPECT_EQ(render(*storage, lane, 8)[4], 0.0f); // the voice of the emptied slot
    ASSERT_EQ(storage->multisampleCount(3), 1);
    storage->loadMultisample(3, 0, 1, true);
    ASSERT_EQ(storage->slotState(1), PCMStorage::kStreamed);
    auto streamed = startVoice(*storage, 1, 0, 60);
    EXPECT_FLOAT_EQ(render(*storage, streamed, 200)[100], float(fixtures::longSample(100)) / 32767.0f);
    storage->beginRenderBlock();
    storage->endVoice(streamed.handle, 1);
    storage->endVoice(lane.handle, 0);
    storage->endRenderBlock();

    // And back to the small bank, read afresh.
    writeBank(3, fixtures::tinyResidentBank());
    storage->forgetBankData();
    // Forgetting empties streamed slots as well as resident ones.
    EXPECT_EQ(storage->slotState(1), PCMStorage::kEmpty);
    ASSERT_EQ(storage->multisampleCount(3), 2);
    storage->loadMultisample(3, 0, 0, false);
    ASSERT_EQ(storage->slotState(0), PCMStorage::kResident);
    const auto zones = storage->slotZones(0);
    ASSERT_EQ(zones.size(), 3u);
    EXPECT_EQ(storage->residentBuffer(0)->data[zones[2].start + 7], tinySample(2, 7));
}

TEST_F(ResidentStorage, VoicesOfEmptySlotsAndNotesAboveTheTopAreSilent) {
    auto storage = makeStorage();
    storage->loadMultisample(3, 1, 4, false); // top key 100, no loop
    storage->beginRenderBlock();
    // No voice starts on an empty slot; the zone index 3 comes back unchanged, below kHandleBase.
    EXPECT_EQ(storage->startVoice(5, 3, 60), 3);
    storage->endRenderBlock();
    auto high = startVoice(*storage, 4, 0, 110);
    // A note above the top key does get a voice, unlike one on an empty slot, but that voice is
    // silent.
    ASSERT_GE(high.handle, PCMStorage::kHandleBase);
    for (float sample : render(*storage, high, 100))
        EXPECT_EQ(sample, 0.0f);
    // Without a loop the last sample holds once the end is reached.
    auto low = startVoice(*storage, 4, 0, 60, 3.0);
    // 400 reads at speed 3 would reach position 1,197, well past the last sample, 799.
    const auto out = render(*storage, low, 400);
    EXPECT_FLOAT_EQ(out.back(), tinySample(3, 799) / 32767.0f);
}

TEST_F(ResidentStorage, ResidentMultisamplesAreSharedAndQueuedReadsOfReleasedOnesSkipped) {
    auto first = makeStorage();
    auto second = makeStorage();
    first->loadMultisample(3, 1, 0, false);
    const uint64_t jobs = PelluxPCMStorage::readJobsRun();
    second->loadMultisample(3, 1, 2, true);
    // Both storages hold the very same buffer, and the job count shows that the second load read
    // nothing.
    EXPECT_EQ(second->residentBuffer(2), first->residentBuffer(0));
    EXPECT_EQ(PelluxPCMStorage::readJobsRun(), jobs);

    // Reads queued behind a held queue; the multisample goes before they run.
    std::promise<void> gate;
    auto held = gate.get_future().share();
    // This job blocks the reader queue until the gate opens, so reads queued after it are certain
    // not to have run when the multisample is released. The loads that follow pass true, which
    // lets them return without waiting for those reads.
    PelluxPCMStorage::sampleReaderQueue().async([held] { held.wait(); });
    first->loadMultisample(3, 0, 1, true);
    // Keeps hold of the buffer so that it can still be examined after the slot has let it go.
    const auto released = first->residentBuffer(1);
    first->loadMultisample(3, 1, 1, true); // shared with slot 0: no new reads
    // Both take effect at the release itself, while the queue is still held: the buffer is marked
    // cancelled and the multisample leaves the registry.
    EXPECT_TRUE(released->cancelled.load());
    EXPECT_FALSE(PelluxPCMStorage::isRegistered(3, 0));
    gate.set_value();
    // An empty job run with sync returns only after the reads queued before it have had their
    // turn, so the checks below see the final state.
    PelluxPCMStorage::sampleReaderQueue().sync([] {});
    EXPECT_FALSE(released->available.load());
    EXPECT_TRUE(std::all_of(released->data.get(), released->data.get() + released->length,
                            [](int16_t s) { return s == 0; }));
    // Skipped reads do not count as run, so the number is still the one noted before the second
    // storage's load.
    EXPECT_EQ(PelluxPCMStorage::readJobsRun(), jobs);
}

class HostileBanks : public StorageFixture {};

TEST_F(HostileBanks, DamagedFilesAreRefusedOrPlaySilence) {
    for (const auto& bank : fixtures::damagedBanks()) {
        SCOPED_TRACE(bank.what);
        // The files of the previous damaged bank must go first, or they could stand in for ones
        // this bank leaves out.
        std::filesystem::remove_all(resources());
        ASSERT_TRUE(fixtures::writeDamagedBank(resources(), bankBaseName(3), bank));
        // Capturing starts before the storage is made, so messages from any step count. GoogleTest
        // allows one capture at a time, so each round must fetch its text before the next begins.
        testing::internal::CaptureStderr();
        auto storage = makeStorage();
        const int32_t count = storage->multisampleCount(3);
        for (int32_t m = 0; m < count; ++m) {
            storage->loadMultisample(3, m, m, false);
            const auto zones = storage->slotZones(m);
            for (size_t z = 0; z < zones.size(); ++z) {
                auto lane = startVoice(*storage, m, int32_t(z), 60, 1.7);
                // The output is not compared: damaged zones may play anything or nothing, as long
                // as 3,000 reads at speed 1.7 finish without a crash.
                render(*storage, lane, 3000);
            }
        }
        const std::string errors = testing::internal::GetCapturedStderr();
        // Only a bank whose description contains "empty" may load without a message; the others
        // must print something.
        if (bank.what.find("empty") == std::string::npos) {
            EXPECT_FALSE(errors.empty());
        }
    }
}

TEST_F(HostileBanks, AZoneOfAnOddNumberOfBytesIsReadInsideItsBuffer) {
    ASSERT_TRUE(fixtures::writeDamagedBank(resources(), bankBaseName(3), fixtures::oddLengthZoneBank()));
    auto storage = makeStorage();
    storage->loadMultisample(3, 0, 0, false);
    ASSERT_EQ(storage->slotZones(0).size(), 3u);
    auto lane = startVoice(*storage, 0, 2, 84);
    // Zone 2 still gives its own sample 9, so the odd length has not shifted the data by a byte.
    EXPECT_FLOAT_EQ(render(*storage, lane, 20)[9], tinySample(2, 9) / 32767.0f);
}

TEST_F(HostileBanks, AZoneOutsideItsDataFilePlaysSilence) {
    ASSERT_TRUE(fixtures::writeDamagedBank(resources(), bankBaseName(3), fixtures::damagedBanks()[2]));
    testing::internal::CaptureStderr();
    auto storage = makeStorage();
    storage->loadMultisample(3, 0, 0, false);
    // One line for the multisample names the data file its zones lie outside of, and the
    // host hears of it as a load problem (the render fails rather than playing silence).
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("zones lie outside the sample data file " + resources()), std::string::npos) << said;
    // One line for the whole multisample, however many of its zones are unusable.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    const auto problems = velmar::sorvik::plugin::LoadProblems::all();
    // The list is static and may hold problems from other loads, so it is searched rather than
    // compared as a whole.
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
        return p.find("outside the sample data file " + resources()) != std::string::npos;
    }));
    auto broken = startVoice(*storage, 0, 0, 48);
    for (float sample : render(*storage, broken, 200))
        EXPECT_EQ(sample, 0.0f);
    // The zone that shares its start still plays: it is the first usable one there.
    auto shared = startVoice(*storage, 0, 1, 60);
    EXPECT_FLOAT_EQ(render(*storage, shared, 200)[9], tinySample(0, 9) / 32767.0f);
    // A loop start past the end: silent.
    auto disordered = startVoice(*storage, 0, 2, 84);
    for (float sample : render(*storage, disordered, 200))
        EXPECT_EQ(sample, 0.0f);
}

} // namespace

namespace {

// A FIFO in the sample data file's place is refused for what it is, without waiting on it,
// and fails the render through a load problem.
TEST_F(HostileBanks, ASampleDataFileThatIsAFifoIsNamedForWhatItIs) {
    ASSERT_TRUE(fixtures::writeDamagedBank(resources(), bankBaseName(3), fixtures::damagedBanks()[2]));
    const std::string data = resources() + "/" + bankBaseName(3) + "_smpldata.bin.mod";
    std::filesystem::remove(data);
    // Opening a FIFO to read normally blocks until a writer appears, and none does here, so a load
    // that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo(data.c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    auto storage = makeStorage();
    storage->loadMultisample(3, 0, 0, false);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(data + " is a FIFO"), std::string::npos) << said;
    const auto problems = velmar::sorvik::plugin::LoadProblems::all();
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
        return p.find(data + " is a FIFO") != std::string::npos;
    }));
}

} // namespace
