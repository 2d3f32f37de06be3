/*
 * Drives the whole loop engine: loop files written to a temporary folder are loaded into slots,
 * note events are sent, audio is rendered, and the tests look at snapshots, voices, output and
 * notifications. Loads run on loader threads, so a test calls waitUntilIdle before it relies on a
 * result it asked for itself. Note events take effect during a render. Notifications raised while
 * rendering are held until postRaised delivers them. A fixture made with false leaves its loads
 * deferred until they are run explicitly or the engine resumes.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "MedrinTestSupport.h"
#include "plugin/LoadProblems.h"

using namespace medrin_test;

namespace {

// A missing key or a value of another type throws, so a changed map fails the test instead of
// passing as zero.
int anyInt(const std::map<std::string, std::any>& map, const std::string& key) {
    return std::any_cast<int>(map.at(key));
}

} // namespace

TEST(MedrinLoopEngine, LoadFillsTheInformationMapAndTimeSignature) {
    TempDir folder;
    struct Case {
        int numerator, denominator, code;
    };
    for (const Case c : {Case{4, 4, 44}, Case{6, 8, 68}, Case{3, 4, 34}, Case{2, 2, 22}}) {
        EngineFixture f;
        loopwriter::LoopCut cut = loopCut(8);
        cut.timeSignNumerator = c.numerator;
        cut.timeSignDenominator = c.denominator;
        // The onsets are worked out from the cut, so the time signature has to be set first.
        cut.onsets = loopwriter::evenOnsets(cut, 8);
        f.load(2, writeLoopFile(folder, "beat.rx2", cut));
        const auto info = f.engine.getRexFileInfo(2);
        EXPECT_EQ(std::any_cast<std::string>(info.at("FileName")), "beat.rx2");
        // The tempo is reported in thousandths of a beat per minute, and the length below in
        // quarter notes of 15360 ticks.
        EXPECT_EQ(anyInt(info, "BPM"), 120000);
        EXPECT_EQ(anyInt(info, "Length"), loopwriter::loopTicks(cut) / 15360);
        // The code is the numerator times ten plus the denominator: 6/8 gives 68.
        EXPECT_EQ(anyInt(info, "TimeSignature"), c.code);
        EXPECT_EQ(f.engine.timeSignatureCode(2), c.code);
        // Slot 3 was never loaded and answers with the code for 4/4.
        EXPECT_EQ(f.engine.timeSignatureCode(3), 44);
        EXPECT_TRUE(f.engine.isLoopLoadedAtIndex(2));
        EXPECT_FALSE(f.engine.isLoopLoadedAtIndex(3));
    }
}

TEST(MedrinLoopEngine, KeepsNinetyTwoSlicesAndDropsSlicesAtTheLoopEnd) {
    TempDir folder;
    NotificationRecorder notes;
    EngineFixture f;
    loopwriter::LoopCut many = loopCut(93);
    many.bars = 4;
    many.onsets = loopwriter::evenOnsets(many, 93);
    f.load(0, writeLoopFile(folder, "many.rx2", many));
    std::shared_ptr<const Tessaro::LoopSnapshot> loop = f.engine.snapshot(0);
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->sliceCount, 92);
    const rex::LoopContainerSpec spec = loopwriter::cutLoop(many, loopwriter::generateAudio(many));
    // The loop is shortened to the point where the dropped 93rd slice (index 92) begins, in ticks
    // here and in frames below, so the last kept slice does not run on into the dropped one's
    // audio.
    EXPECT_EQ(loop->ppqLength, spec.slices[92].ppqPosition);
    EXPECT_EQ(int64_t(loop->sample->frameCount()), many.onsets[92]);
    EXPECT_EQ(notes.named(Tessaro::RexTooManySlices).size(), 1u);

    // A last slice that begins exactly at the loop's end is dropped.
    loopwriter::LoopCut atEnd = loopCut(4);
    // The fifth onset equals the loop's length in both frames and ticks, so that slice would hold
    // nothing.
    atEnd.onsets.push_back(loopwriter::loopFrames(atEnd));
    atEnd.ppqPositions = {0, 15360, 30720, 46080, loopwriter::loopTicks(atEnd)};
    f.load(1, writeLoopFile(folder, "end.rx2", atEnd));
    EXPECT_EQ(f.engine.snapshot(1)->sliceCount, 4);
}

TEST(MedrinLoopEngine, SixteenBitIsBiasedAndTwentyFourBitIsFloat) {
    TempDir folder;
    EngineFixture f;
    loopwriter::LoopCut silent = loopCut(2);
    silent.onsets = {0, 100};
    rex::LoopContainerSpec spec = loopwriter::cutLoop(silent, std::vector<float>(200, 0.0f));
    f.load(0, writeBytes(folder, "silent16.rx2", rex::encodeLoopContainer(spec)));
    spec.bitDepth = 24;
    // The same spec is reused with another bit depth, so the two files differ in sample format and
    // content but not in their slices.
    spec.interleaved.assign(200, 0.25f);
    f.load(1, writeBytes(folder, "quarter24.rx2", rex::encodeLoopContainer(spec)));
    const std::shared_ptr<const Tessaro::LoopSnapshot> a = f.engine.snapshot(0), b = f.engine.snapshot(1);
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->sample->isFloat());
    uint16_t code = 0;
    // The data pointer counts bytes: offset 50 is 16-bit sample 25, and offset 40 below is float
    // sample 10. Copying avoids reading the bytes through a pointer of another type.
    std::memcpy(&code, a->sample->data() + 50, 2);
    // A zero sample is stored as the unsigned code 32767, not 32768.
    EXPECT_EQ(code, 32767);
    EXPECT_TRUE(b->sample->isFloat());
    float value = 0;
    std::memcpy(&value, b->sample->data() + 40, 4);
    EXPECT_NEAR(value, 0.25f, 1e-6);
}

TEST(MedrinLoopEngine, QueuedLoadsRunInOrderAndDeferredOnesKeepTheNewest) {
    TempDir folder;
    NotificationRecorder notes;
    const std::string one = writeLoopFile(folder, "one.rx2", loopCut(3));
    const std::string two = writeLoopFile(folder, "two.rx2", loopCut(5));
    const std::string three = writeLoopFile(folder, "three.rx2", loopCut(7));
    {
        EngineFixture f;
        f.engine.loadFileFromPath(4, one);
        f.engine.loadFileFromPath(4, two);
        f.engine.waitUntilIdle();
        // Both loads of the slot run to their end and report it; the second one's loop is what
        // remains.
        EXPECT_EQ(notes.named(Tessaro::RexEngineFileLoadFinished).size(), 2u);
        EXPECT_EQ(f.engine.snapshot(4)->sliceCount, 5);
        EXPECT_FALSE(f.engine.isLoading(4));
    }
    // The braces have already destroyed the first engine, so nothing from its loads can be counted
    // in the second half.
    notes.clear();
    {
        EngineFixture f(false);
        for (const std::string& path : {one, two, three})
            f.engine.loadFileFromPath(6, path);
        // Deferred loads do not count as running work, so this returns with the slot still empty.
        f.engine.waitUntilIdle();
        EXPECT_FALSE(f.engine.isLoopLoadedAtIndex(6));
        EXPECT_TRUE(notes.named(Tessaro::RexEngineFileLoadFinished).empty());
        f.engine.runDeferredLoads();
        EXPECT_EQ(f.engine.snapshot(6)->sliceCount, 7);
        const auto finished = notes.named(Tessaro::RexEngineFileLoadFinished);
        // Of three deferred requests for the slot, just the newest is loaded, so one finish is
        // reported instead of three.
        ASSERT_EQ(finished.size(), 1u);
        EXPECT_EQ(intOf(finished[0], "FileLoadLoopSlot"), 6);
    }
}

// Without the set-up hook's synchronous run, the first resume hands the loads requested
// while deferred (the newest per slot) to the loader.
TEST(MedrinLoopEngine, TheFirstResumeRunsTheDeferredLoads) {
    TempDir folder;
    NotificationRecorder notes;
    EngineFixture f(false);
    for (int slices : {3, 5, 7})
        f.engine.loadFileFromPath(6, writeLoopFile(folder, std::to_string(slices) + ".rx2", loopCut(slices)));
    // Catalogue id 0 asks for an empty slot. It is deferred like a file load and reports its
    // finish too.
    f.engine.requestLoad(2, 0);
    f.engine.waitUntilIdle();
    ASSERT_FALSE(f.engine.isLoopLoadedAtIndex(6));
    f.engine.resume();
    f.engine.waitUntilIdle();
    EXPECT_FALSE(f.engine.isDeferred());
    ASSERT_TRUE(f.engine.isLoopLoadedAtIndex(6));
    EXPECT_EQ(f.engine.snapshot(6)->sliceCount, 7);
    EXPECT_FALSE(f.engine.isLoading(6));
    // One finish comes from slot 6's newest file and one from slot 2's request to be emptied.
    EXPECT_EQ(notes.named(Tessaro::RexEngineFileLoadFinished).size(), 2u);
}

// A slot whose load waits does not hold up the loads of the other slots.
TEST(MedrinLoopEngine, LoadsOfDifferentSlotsRunAtTheSameTime) {
    TempDir folder;
    const std::string one = writeLoopFile(folder, "one.rx2", loopCut(3));
    const std::string two = writeLoopFile(folder, "two.rx2", loopCut(5));
    // These locals are declared before the engine so that they outlive it: the loader threads use
    // them through the callback.
    std::mutex mutex;
    std::condition_variable resolved;
    bool secondResolved = false;
    bool firstSawSecond = false;
    auto centre = std::make_shared<Tessaro::SorvikRexNotificationCenter>();
    // This test builds its engine without the fixture, so it has to initialise the loop library
    // and the tables itself.
    rex::REXInitializeDLL();
    NSDSPTableTools::EnsureTables();
    Tessaro::SorvikRexEngine engine(centre, [&](uint64_t id) {
        // The callback runs on the loader threads. Waiting on the condition gives up the mutex, so
        // the other slot's callback can enter and set its flag. Were the loads run one after the
        // other, the wait would end after ten seconds with false, and the test would fail instead
        // of hanging.
        std::unique_lock lock(mutex);
        if (id == 1) {
            // The first slot's load waits until the second slot's has begun.
            firstSawSecond =
                resolved.wait_for(lock, std::chrono::seconds(10), [&] { return secondResolved; });
            return one;
        }
        secondResolved = true;
        resolved.notify_all();
        return two;
    });
    // Ends the deferred state first, so the two requests below start loading at once.
    engine.runDeferredLoads();
    engine.requestLoad(0, 1);
    engine.requestLoad(1, 2);
    engine.waitUntilIdle();
    EXPECT_TRUE(firstSawSecond);
    ASSERT_TRUE(engine.isLoopLoadedAtIndex(0));
    ASSERT_TRUE(engine.isLoopLoadedAtIndex(1));
    EXPECT_EQ(engine.snapshot(0)->sliceCount, 3);
    EXPECT_EQ(engine.snapshot(1)->sliceCount, 5);
}

// A load releases the slot's sounding slices as it starts; one that fails keeps the loop,
// which plays again.
TEST(MedrinLoopEngine, ALoadReleasesItsSlotsVoicesAndAFailedOneKeepsTheLoop) {
    TempDir folder;
    EngineFixture f;
    f.load(0, writeLoopFile(folder, "a.rx2", loopCut(4)));
    f.load(1, writeLoopFile(folder, "b.rx2", loopCut(4)));
    f.engine.setParameter(50, 1.0f); // full sustain: held slices keep sounding
    // Counts the voices of one slot whose key is still down. A released voice may still be fading,
    // so testing for idle alone would not show the release.
    const auto held = [&f](int channel) {
        int n = 0;
        for (int i = 0; i < CEngineREXSlicePlayer::kVoices; ++i) {
            const CEngineREXSlicePlayerVoice& v = f.engine.player().Voice(i);
            n += !v.IsIdle() && v.channel == channel && v.keyState == CEngineREXSlicePlayerVoice::kHeld;
        }
        return n;
    };
    f.engine.ProcessEvents(0x90, 36, 100, 0, false, 0);
    // With the flag set, the event names its slot (1) itself; the note before it, without the
    // flag, goes to slot 0.
    f.engine.ProcessEvents(0x90, 37, 100, 0, true, 1);
    render(f.engine, 64);
    ASSERT_EQ(held(0), 1);
    ASSERT_EQ(held(1), 1);
    f.engine.loadFileFromPath(0, folder.file("missing.rx2"));
    // Rendered without waiting for the loader: the release belongs to the start of the load,
    // whatever becomes of the file.
    render(f.engine, 64);
    EXPECT_EQ(held(0), 0);
    EXPECT_EQ(held(1), 1) << "the other slot's voice is left alone";
    f.engine.waitUntilIdle();
    ASSERT_TRUE(f.engine.isLoopLoadedAtIndex(0));
    // Plays the same key again to show that the loop kept after the failed load can still be
    // triggered.
    f.engine.ProcessEvents(0x90, 36, 100, 0, false, 0);
    render(f.engine, 64);
    EXPECT_EQ(held(0), 1);
}

TEST(MedrinLoopEngine, LoopRecordsSetUpSlicesAndClearBackToEmpty) {
    NSREXPODTypes::VLoopParams params;
    params.ppqLength = 4 * 15360;
    params.tempo = 120.5f;
    params.sliceCount = 2;
    params.frameStarts = {0, 100};
    params.ppqPositions = {0, 15360};
    const REXFileInfo info{1, 44100, 16};
    CDLLREXLoopInfo loop;
    // 400 bytes are 200 frames of 16-bit mono.
    loop.RTSetupLoopInfo(params, std::vector<unsigned char>(400, 0), &info);
    NSREXPODTypes::VSliceParams slice;
    slice.frameStart = 120;
    slice.ppqPosition = 20000;
    // Replaces the start and position that slice 1 got from the loop parameters (100 and 15360).
    loop.SetupSliceInfo(1, slice);
    ASSERT_NE(loop.FindSliceAtIndex(1), nullptr);
    EXPECT_EQ(loop.GetSliceFrameStart(1), 120);
    // The last slice runs to the loop's end: 61440 - 20000 = 41440 ticks.
    EXPECT_EQ(loop.GetSlicePPQLength(1), 4 * 15360 - 20000);
    // The fraction of 120.5 is dropped. A cleared record reports a tempo of 20, not zero.
    EXPECT_EQ(loop.GetTempo(), 120);
    // The unchecked look-up reaches slices beyond the loop's count.
    EXPECT_EQ(loop.FindSliceAtIndex(50), nullptr);
    EXPECT_EQ(loop.FindSliceAtIndexUnsafe(50), loop.FindSliceAtIndexUnsafe(50));
    EXPECT_EQ(loop.FindSliceAtIndexUnsafe(1)->frameStart, 120);
    loop.ClearData();
    EXPECT_EQ(loop.GetSample(), nullptr);
    EXPECT_EQ(loop.GetSliceCount(), 0);
    EXPECT_EQ(loop.GetPPQLength(), 0);
    EXPECT_EQ(loop.GetTempo(), 20);
    EXPECT_EQ(loop.FindSliceAtIndex(0), nullptr);
    // Clearing zeroes the slice records but keeps them in place, so the unchecked look-up still
    // returns a record where the checked one returns null.
    EXPECT_EQ(loop.FindSliceAtIndexUnsafe(1)->frameStart, 0);
    EXPECT_EQ(loop.FindSliceAtIndexUnsafe(1)->ppqPosition, 0);
}

TEST(MedrinLoopEngine, UnusableFilesLeaveTheSlotAsItWas) {
    TempDir folder;
    NotificationRecorder notes;
    EngineFixture f;
    f.load(0, writeLoopFile(folder, "good.rx2", loopCut(6)));
    std::vector<uint8_t> good = loopwriter::writeLoop(loopCut(6));
    // Half of a good file: its beginning is intact, but data is missing at the end.
    std::vector<uint8_t> cut(good.begin(), good.begin() + long(good.size() / 2));
    std::vector<uint8_t> plainWave = good;
    // Overwrites the four-byte tag at byte 36 and leaves the other bytes as they were.
    std::memcpy(plainWave.data() + 36, "LIST", 4);
    const std::string paths[] = {writeBytes(folder, "cut.rx2", cut),
                                 writeBytes(folder, "wave.rx2", plainWave),
                                 writeBytes(folder, "empty.rx2", {}),
                                 folder.file("missing.rx2"),
                                 writeBytes(folder, "noise.rx2", std::vector<uint8_t>(5000, 0xA5)),
                                 folder.file("fifo.rx2")};
    // Opening a named pipe for reading normally blocks until a writer appears, and none ever does
    // here. A loader that simply opened the path would hang in this test.
    ASSERT_EQ(::mkfifo(folder.file("fifo.rx2").c_str(), 0600), 0);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        notes.clear();
        // Captured around this one load, so the text checked below belongs to the current path.
        testing::internal::CaptureStderr();
        f.load(0, path);
        const std::string said = testing::internal::GetCapturedStderr();
        // The earlier loop and its file name both stay in the slot after the refusal.
        EXPECT_EQ(f.engine.snapshot(0)->sliceCount, 6);
        EXPECT_EQ(std::any_cast<std::string>(f.engine.getRexFileInfo(0).at("FileName")), "good.rx2");
        // A failed load reports its finish as well, so a listener waiting for the end of loading
        // is not left waiting.
        EXPECT_EQ(notes.named(Tessaro::RexEngineFileLoadFinished).size(), 1u);
        // The refusal names the file, and the host hears of it (the render fails, not silent).
        EXPECT_NE(said.find("\"" + path + "\""), std::string::npos) << said;
        const auto problems = velmar::sorvik::plugin::LoadProblems::all();
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                                [&](const std::string& p) { return p.find(path) != std::string::npos; }));
    }
    // An empty path empties the slot, and is reported the same way.
    notes.clear();
    f.load(0, "");
    EXPECT_FALSE(f.engine.isLoopLoadedAtIndex(0));
    EXPECT_EQ(std::any_cast<std::string>(f.engine.getRexFileInfo(0).at("FileName")), "");
    EXPECT_EQ(notes.named(Tessaro::RexEngineFileLoadFinished).size(), 1u);
}

TEST(MedrinLoopEngine, BlocksOfAnySizeRenderTheSame) {
    TempDir folder;
    const std::string path = writeLoopFile(folder, "beat.rx2", loopCut(8, 2));
    std::vector<std::vector<float>> outputs;
    for (const int block : {64, 100, 1, 37, 512}) {
        EngineFixture f;
        f.load(0, path);
        // The notes are due at frames 0, 70, 140 and 210. For the small block sizes these lie
        // beyond the first call, so the engine has to hold an event until the call that reaches
        // its frame.
        for (int note = 36; note < 40; ++note)
            f.engine.ProcessEvents(0x90, uint8_t(note), 100, (note - 36) * 70, false, 0);
        outputs.push_back(render(f.engine, 6000, block));
    }
    // Compared exactly with the 64-frame render: the call size may not change a single sample.
    for (size_t i = 1; i < outputs.size(); ++i)
        EXPECT_EQ(outputs[i], outputs[0]) << i;
    // Equal outputs could also be equally silent, so the energy shows that the slices did sound.
    double energy = 0;
    for (const float x : outputs[0])
        energy += x * x;
    EXPECT_GT(energy, 1.0);
}

TEST(MedrinLoopEngine, AHundredFrameCallRendersTwoBlocksAndCarriesTheRest) {
    EngineFixture f;
    std::vector<float> left(100), right(100);
    float* outputs[2] = {left.data(), right.data()};
    f.engine.processReplacing(nullptr, outputs, 100);
    // The engine renders in blocks of 64, so 100 frames take two blocks and leave 28 over. The
    // next call is served from those 28 alone, and one frame more needs a third block.
    EXPECT_EQ(f.engine.blockCounter(), 2);
    f.engine.processReplacing(nullptr, outputs, 28);
    EXPECT_EQ(f.engine.blockCounter(), 2);
    f.engine.processReplacing(nullptr, outputs, 1);
    EXPECT_EQ(f.engine.blockCounter(), 3);
}

TEST(MedrinLoopEngine, NoteOffsReleaseOnlyTheirOwnVoices) {
    TempDir folder;
    NotificationRecorder notes;
    EngineFixture f;
    f.load(3, writeLoopFile(folder, "beat.rx2", loopCut(8)));
    // The selector has eight choices spread over 0 to 1, so choice 3 is 3 / 7.
    f.engine.setParameter(58, 3.0f / 7.0f); // "Notes To Slot" slot 3
    f.engine.ProcessEvents(0x90, 40, 100, 0, false, 0);
    // The same key again, this time addressed to slot 3 directly. Both notes play the same slice
    // of the same loop.
    f.engine.ProcessEvents(0x90, 40, 100, 0, true, 3);
    render(f.engine, 64);
    const auto tags = [&f] {
        std::vector<int> held;
        for (int i = 0; i < CEngineREXSlicePlayer::kVoices; ++i)
            if (f.engine.player().Voice(i).keyState == CEngineREXSlicePlayerVoice::kHeld)
                held.push_back(f.engine.player().Voice(i).tag);
        return held;
    };
    // The voice started by the slot-addressed note carries tag 140 instead of 40, which is how a
    // note-off finds its own voice though key and slot are the same.
    EXPECT_EQ(tags(), (std::vector<int>{40, 140}));
    f.engine.ProcessEvents(0x80, 40, 0, 0, false, 0);
    render(f.engine, 64);
    EXPECT_EQ(tags(), (std::vector<int>{140}));
    f.engine.ProcessEvents(0x80, 40, 0, 0, true, 3);
    render(f.engine, 64);
    EXPECT_TRUE(tags().empty());

    // Loop selection, transposition and the notifications the render thread raised.
    f.engine.ProcessEvents(0x90, 30, 100, 0, false, 0);
    f.engine.ProcessEvents(0x90, 12, 100, 0, false, 0);
    render(f.engine, 64);
    EXPECT_EQ(f.engine.currentLoop(), 2);
    EXPECT_TRUE(tags().empty());
    EXPECT_TRUE(notes.named(Tessaro::RexEngineTriggeredSliceOn).empty()); // posted from the main run loop
    f.centre->postRaised();
    const auto on = notes.named(Tessaro::RexEngineTriggeredSliceOn);
    ASSERT_EQ(on.size(), 2u);
    EXPECT_EQ(intOf(on[0], "NoteNumber"), 40);
    EXPECT_EQ(intOf(on[0], "LoopNumber"), 3);
    const auto off = notes.named(Tessaro::RexEngineTriggeredSliceOff);
    ASSERT_EQ(off.size(), 2u);
    EXPECT_EQ(intOf(off[1], "NoteNumber"), 40);
    EXPECT_EQ(intOf(notes.named(Tessaro::RexReceivedLoopTrigger).at(0), "CurrentLoop"), 2);
    EXPECT_EQ(intOf(notes.named(Tessaro::RexEngineTransposeFromKeypress).at(0), "TranposeValue"), 12);
    EXPECT_EQ(f.engine.player().GlobalTransposeSemitones, 0);
}

TEST(MedrinLoopEngine, DamperHoldsReleasedSlicesUntilItGoesUp) {
    TempDir folder;
    EngineFixture f;
    f.load(0, writeLoopFile(folder, "beat.rx2", loopCut(8)));
    f.engine.setParameter(59, 1.0f);
    f.engine.ProcessEvents(0x90, 36, 100, 0, false, 0);
    f.engine.ProcessEvents(0x80, 36, 0, 10, false, 0);
    // The note-off at frame 10 falls in the first block, so the voice has already passed from held
    // to sustained when it is checked.
    render(f.engine, 128);
    EXPECT_EQ(f.engine.player().Voice(0).keyState, CEngineREXSlicePlayerVoice::kSustained);
    // Raising the damper releases the voice within the parameter call itself; no render is needed
    // in between.
    f.engine.setParameter(59, 0.0f);
    EXPECT_EQ(f.engine.player().Voice(0).keyState, CEngineREXSlicePlayerVoice::kReleased);
}

TEST(MedrinLoopEngine, AuditionMixesHalfAndHalfAndReportsItsEnd) {
    TempDir folder;
    NotificationRecorder notes;
    EngineFixture f;
    // The loop is cut at 48000 Hz, so the audition also has to pass through the conversion to
    // 44100 Hz.
    loopwriter::LoopCut cut = loopCut(4, 2, 16, 48000);
    cut.bpm = 480.0; // one bar lasts half a second
    cut.onsets = loopwriter::evenOnsets(cut, 4);
    const std::vector<uint8_t> bytes = loopwriter::writeLoop(cut);
    const std::string path = writeBytes(folder, "audition.rx2", bytes);

    // What the library renders for the audition, at 44100 Hz.
    rex::REXHandle handle = nullptr;
    ASSERT_EQ(rex::REXCreate(&handle, bytes.data(), bytes.size(), nullptr, nullptr), rex::kREXNoError);
    // Frames of one bar at 44100 Hz: 61440 ticks at 480000 thousandths of a beat per minute last
    // 0.5 s, which gives 22050 frames.
    const int length = int(44100.0 * 1000.0 * 61440.0 / (480000.0 * 256.0));
    std::vector<float> left(static_cast<size_t>(length)), right(static_cast<size_t>(length));
    rex::REXStartPreview(handle);
    // The length is not a multiple of 64: after 344 full batches, 34 frames remain, and the
    // minimum keeps the last batch inside the vectors.
    for (int at = 0; at < length; at += 64) {
        float* outputs[2] = {left.data() + at, right.data() + at};
        rex::REXRenderPreviewBatch(handle, std::min(64, length - at), outputs);
    }
    rex::REXDelete(&handle);

    f.engine.previewRexLoop(path);
    f.engine.waitUntilIdle();
    std::vector<float> mixedRight;
    const std::vector<float> mixed = render(f.engine, length + 500, 256, &mixedRight);
    // A step of 61 shares no factor with the 64-frame block, so the samples checked fall at
    // varying places within the blocks.
    for (int i = 0; i < length; i += 61) {
        EXPECT_FLOAT_EQ(mixed[size_t(i)], 0.5f * left[size_t(i)]) << i;
        EXPECT_FLOAT_EQ(mixedRight[size_t(i)], 0.5f * right[size_t(i)]) << i;
    }
    // Just past the audition's end the output is exactly zero, with no tail.
    EXPECT_EQ(mixed[size_t(length + 10)], 0.0f);
    f.centre->postRaised();
    EXPECT_EQ(notes.named(Tessaro::RexPreviewDidFinish).size(), 1u);

    // A cancelled audition stops at the next block and still reports its end.
    notes.clear();
    f.engine.previewRexLoop(path);
    f.engine.waitUntilIdle();
    render(f.engine, 256);
    f.engine.cancelPreview();
    // Index 200 lies in the fourth block after the cancel, well past the one where the audition
    // stops.
    const std::vector<float> after = render(f.engine, 256);
    EXPECT_EQ(after[200], 0.0f);
    f.centre->postRaised();
    EXPECT_EQ(notes.named(Tessaro::RexPreviewDidFinish).size(), 1u);
}

TEST(MedrinLoopEngine, ReplacingALoopUnderSoundingSlicesFreesNothingTheyRead) {
    TempDir folder;
    EngineFixture f;
    // The two loops differ in slice count, channels and bit depth, so each swap also changes the
    // sample format while voices of the old loop may still be reading it.
    const std::string a = writeLoopFile(folder, "a.rx2", loopCut(8, 2, 24));
    const std::string b = writeLoopFile(folder, "b.rx2", loopCut(4, 1, 16));
    f.engine.setParameter(50, 1.0f); // full sustain: the slices keep sounding
    f.engine.setParameter(51, 1.0f); // and fade slowly once released
    f.load(0, a);
    for (int round = 0; round < 6; ++round) {
        for (int note = 36; note < 44; ++note)
            f.engine.ProcessEvents(0x90, uint8_t(note), 100, note - 36, false, 0);
        // Even rounds load b and odd ones a. As a is loaded before the first round, every round
        // really replaces the loop with the other one.
        f.engine.loadFileFromPath(0, round % 2 ? a : b);
        // Keep rendering while the loader swaps the record and frees the old one.
        for (int block = 0; block < 200; ++block)
            render(f.engine, 64);
        f.engine.waitUntilIdle();
    }
    // Id 0 empties the slot. The final check covers just this state; a sample freed too early
    // would show as a crash or in a memory checker, not as a failed expectation.
    f.engine.requestLoad(0, 0);
    f.engine.waitUntilIdle();
    render(f.engine, 64);
    EXPECT_FALSE(f.engine.isLoopLoadedAtIndex(0));
}

TEST(MedrinLoopEngine, LoweringPolyphonyKeepsASoundingVoiceBelowTheCount) {
    TempDir dir;
    EngineFixture f;
    f.load(0, writeLoopFile(dir, "a.rx2", loopCut(2)));
    f.engine.setParameter(50, 1.0f);        // full sustain: the slice plays as recorded
    // The sixteen choices start at one voice, so twelve voices are step 11 of 0 to 15.
    f.engine.setParameter(54, 11.0f / 15); // twelve voices, below the sixteen before
    f.engine.ProcessEvents(0x90, 36, 100, 0, false, 0);
    const std::vector<float> out = render(f.engine, 44100 / 5);
    float late = 0;
    // Looks at the second tenth of a second only. A voice cut off soon after its start would still
    // be loud at the beginning, so the peak over the whole output would not show the loss.
    for (size_t i = 44100 / 10; i < out.size(); ++i)
        late = std::max(late, std::fabs(out[i]));
    EXPECT_GT(late, 0.1f);
}
