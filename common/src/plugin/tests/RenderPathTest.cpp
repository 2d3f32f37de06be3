// The render path: events land at their exact frames, MIDI reaches the engine
// and the host, the audio reaches the host's buffers whatever their shape, the
// parameter tree is refreshed at most thirty times a second, and a steady render
// call allocates nothing.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "CountingAllocator.h"
#include "KernelTestSupport.h"
#include "foundation/Clock.h"
#include "foundation/HostClock.h"
#include "foundation/RunLoop.h"

namespace {

using namespace kernel_test;

// One message as the host's output block received it. The bytes are copied because the block gets
// a bare pointer and a length.
struct Sent {
    int64_t time = 0;
    std::vector<uint8_t> bytes;
};

// Runs each test on simulated time. The main run loop and the host time source are global, so both
// are set up before a test and put back after it; otherwise timers or time from one test would
// reach the next.
class RenderPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox();
        fnd::RunLoop::main().reset();
        fnd::RunLoop::main().setClock(clock_);
        fnd::setHostTimeSource([this] { return hostNow_.load(); });
    }
    void TearDown() override {
        // The installed source captures this fixture, so it has to go before the fixture is
        // destroyed.
        fnd::setHostTimeSource({});
        fnd::RunLoop::main().reset();
    }

    // Parameters 0 to 2 with five steps, 3 with 128, 4 with 16384, 5 kept off the host's list.
    static InstrumentSetup instrument() {
        InstrumentSetup spec;
        spec.parameters = plainParameters(6);
        // Five steps leave the values 0, 0.25, 0.5, 0.75 and 1, which shows in the tests as
        // rounding: 0.2 arrives as 0.25 and 0.8 as 0.75.
        for (int i = 0; i < 3; ++i)
            spec.parameters[size_t(i)].steps = 5;
        spec.parameters[4].steps = 16384;
        spec.blacklist = {5};
        return spec;
    }

    // Moves both clocks by the same amount. Host time goes first, so callbacks that runFor fires
    // already read the new time.
    void advance(double seconds) {
        hostNow_ += fnd::secondsToHostTime(seconds);
        fnd::RunLoop::main().runFor(seconds);
    }

    std::shared_ptr<fnd::VirtualClock> clock_ = std::make_shared<fnd::VirtualClock>();
    std::atomic<uint64_t> hostNow_{1000000000};
};

TEST_F(RenderPathTest, ParameterEventsTakeEffectAtTheirFrame) {
    auto kernel = makeKernel(instrument());
    TestHost host(*kernel);
    host.render(64);
    auto& engine = generatorOf(*kernel);
    // Drops what the first call recorded, so the list below holds just the scheduled events.
    engine.changes.clear();
    // The engine counts its own frames across calls; subtracting this base turns a recorded frame
    // into an offset within the next call.
    const uint64_t base = engine.frames;

    // Event times are absolute host sample times. With the call starting at 1000, the event at
    // 1100 is due at offset 100, although the engine's own count simply runs on from the previous
    // call.
    host.sampleTime = 1000;
    au::RenderEventList events;
    events.addParameter(1100, 0, 0.25f);
    // The ramp arrives as a single change to its end value at its start frame, offset 180; its
    // length of 50 frames leaves no further changes.
    events.addParameterRamp(1180, 1, 0.75f, 50);
    events.addParameter(1200, 2, 0.2f);
    // Two events on one frame both reach the engine, in list order, so the later value wins.
    events.addParameter(1200, 2, 0.8f);
    events.addParameter(1010, 5, 0.5f); // not an AU parameter
    host.render(256, &events);

    std::vector<std::tuple<uint64_t, int, float>> seen;
    for (const auto& c : engine.changes)
        seen.emplace_back(c.frame - base, c.index, c.value);
    EXPECT_EQ(seen, (std::vector<std::tuple<uint64_t, int, float>>{
                        {100, 0, 0.25f}, {180, 1, 0.75f}, {200, 2, 0.25f}, {200, 2, 0.75f}}));
    // Stopping at events splits the call but must not add or lose engine frames.
    EXPECT_EQ(engine.frames - base, 256u);

    engine.changes.clear();
    const uint64_t longBase = engine.frames;
    au::RenderEventList late;
    // One event lies past the first 2048 frames, the longest block the engine is given, and the
    // other is on the very last frame of the call, so both depend on offsets being kept across
    // pieces.
    late.addParameter(host.sampleTime + 3000, 0, 1.0f);
    late.addParameter(host.sampleTime + 4999, 1, 1.0f);
    host.render(5000, &late);
    ASSERT_EQ(engine.changes.size(), 2u);
    EXPECT_EQ(engine.changes[0].frame - longBase, 3000u)
        << "an event beyond the converter's piece waits for it";
    EXPECT_EQ(engine.changes[1].frame - longBase, 4999u);
}

TEST_F(RenderPathTest, EventsAtTheHostRateLandOnTheEngineStream) {
    auto kernel = makeKernel(instrument());
    kernel->reset(48000.0f, 2);
    TestHost host(*kernel);
    for (int i = 0; i < 4; ++i)
        host.render(512);
    auto& engine = generatorOf(*kernel);
    engine.changes.clear();
    const uint64_t base = engine.frames;
    au::RenderEventList events;
    // Host frames are scaled to the engine's 44100 Hz: 480 * 44100 / 48000 = 441. The test allows
    // two frames either way for the converter.
    events.addParameter(host.sampleTime + 480, 0, 1.0f);
    host.render(1024, &events);
    ASSERT_EQ(engine.changes.size(), 1u);
    EXPECT_NEAR(double(engine.changes[0].frame - base), 441.0, 2.0);
}

// At 96 kHz a one-frame call often gives the engine no frame; its events wait for the
// next engine frame instead of being replaced by the next call's list.
TEST_F(RenderPathTest, EventsOfCallsThatGiveTheEngineNoFrameWaitForTheNextOne) {
    auto kernel = makeKernel(instrument());
    kernel->reset(96000.0f, 2);
    TestHost host(*kernel);
    for (int i = 0; i < 4; ++i)
        host.render(512);
    auto& engine = generatorOf(*kernel);
    engine.midi.clear();
    std::vector<std::vector<uint8_t>> sent;
    for (int call = 0; call < 300; ++call) {
        // Calls 0 and 1 switch key 40 on and off, calls 2 and 3 key 41, and so on, so a lost,
        // doubled or swapped event changes the sequence compared at the end.
        const uint8_t key = uint8_t(40 + (call / 2) % 40);
        const std::vector<uint8_t> bytes =
            call % 2 == 0 ? std::vector<uint8_t>{0x90, key, 100} : std::vector<uint8_t>{0x80, key, 0};
        // The list is destroyed at the end of each pass, so an event still waiting must be held by
        // the kernel. At 96 kHz a host frame is worth about 0.46 engine frames, so more than half
        // of the calls leave one waiting.
        au::RenderEventList events;
        events.addMIDI(host.sampleTime, bytes.data(), bytes.size());
        sent.push_back(bytes);
        host.render(1, &events);
    }
    // A long last call gives the engine frames enough to take the events still waiting.
    host.render(512);
    std::vector<std::vector<uint8_t>> received;
    for (const auto& m : engine.midi)
        received.push_back(m.bytes());
    EXPECT_EQ(received, sent);
}

// An event reaches the engine at the first engine frame at or after its host frame,
// whatever lengths the host's calls have: the same events rendered in calls of 1 to 4096
// frames land on the same engine frames as in 512-frame calls.
TEST_F(RenderPathTest, EventsLandOnTheSameEngineFramesWhateverTheCallLengths) {
    for (const float rate : {44100.0f, 48000.0f, 96000.0f}) {
        std::vector<std::pair<uint64_t, std::vector<uint8_t>>> expected;
        // 512 has to come first: that pass fills expected, and the others are compared with it.
        for (const uint32_t block : {512u, 1u, 2u, 3u, 64u, 480u, 4096u}) {
            SCOPED_TRACE(testing::Message() << rate << " Hz, calls of " << block << " frames");
            auto kernel = makeKernel(instrument());
            kernel->reset(rate, 2);
            TestHost host(*kernel);
            auto& engine = generatorOf(*kernel);
            constexpr int64_t kTotal = 6000;
            std::vector<int64_t> times;
            // The step varies with t, giving times 0, 37, 78 and so on, so events do not settle
            // into a fixed position within the calls.
            for (int64_t t = 0; t < kTotal; t += 37 + t % 11)
                times.push_back(t);
            size_t next = 0;
            while (host.sampleTime < kTotal) {
                // The last call is cut short so that every size renders the same 6000 frames; with
                // 4096 the calls are 4096 and 1904 frames long.
                const uint32_t n = uint32_t(std::min<int64_t>(block, kTotal - host.sampleTime));
                au::RenderEventList events;
                // next carries over between calls, so each time is put into exactly one list, that
                // of the call containing it.
                for (; next < times.size() && times[next] < host.sampleTime + n; ++next)
                    events.addMIDI(times[next], {0x90, uint8_t(next % 128), 100});
                host.render(n, &events);
            }
            std::vector<std::pair<uint64_t, std::vector<uint8_t>>> landed;
            for (const auto& m : engine.midi)
                landed.emplace_back(m.frame, m.bytes());
            // Also guards the indexing below, which pairs the two lists by position.
            ASSERT_EQ(landed.size(), times.size());
            if (block == 512) {
                // As an example, host frame 37 at 96 kHz is 16.997 engine frames, so the event is
                // expected at frame 17.
                expected = landed;
                // The first engine frame at or after the host frame, give or take the
                // converter's rounding.
                for (size_t i = 0; i < times.size(); ++i)
                    EXPECT_NEAR(double(landed[i].first), std::ceil(double(times[i]) * 44100.0 / rate), 1.0);
            } else {
                EXPECT_EQ(landed, expected);
            }
        }
    }
}

// The host frame of an event fixes its engine frame: calls of any size, at the engine's
// rate and between rates, hand the engine the same events at the same frames.
TEST_F(RenderPathTest, EventsLandOnTheSameEngineFrameWhateverTheCallSize) {
    // A MIDI message and a parameter change reduced to one comparable form: kind is 0 for MIDI and
    // 1 plus the index for a parameter.
    struct Landing {
        uint64_t frame;
        int kind;
        int value;
        bool operator==(const Landing&) const = default;
    };
    constexpr int64_t kTotal = 60000;
    // Renders the same event script with a fresh kernel and returns what the engine got. Nothing
    // but the rate and the call size differs between runs.
    auto run = [&](float rate, uint32_t call) {
        auto kernel = makeKernel(instrument());
        kernel->reset(rate, 2);
        TestHost host(*kernel);
        int64_t nextEvent = 0;
        int n = 0;
        while (host.sampleTime < kTotal) {
            const auto frames = uint32_t(std::min<int64_t>(call, kTotal - host.sampleTime));
            au::RenderEventList events;
            // Irregular spacing, so events fall on every phase of the converter.
            for (; nextEvent < host.sampleTime + frames; nextEvent += 331 + 97 * (n % 5), ++n) {
                // The script repeats in threes: note on, note off, change of parameter 3. The
                // event number n decides the content, so it does not depend on how the calls are
                // cut.
                if (n % 3 == 2) {
                    events.addParameter(nextEvent, 3, float(n % 7) / 6.0f);
                } else {
                    const uint8_t key = uint8_t(40 + n % 30);
                    events.addMIDI(nextEvent, {uint8_t(n % 3 == 0 ? 0x90 : 0x80), key, 100});
                }
            }
            host.render(frames, &events);
        }
        std::vector<Landing> landings;
        const auto& engine = generatorOf(*kernel);
        // MIDI is listed first and parameter changes after it, so the result is not in time order.
        // That is enough here, since each run is compared with another built the same way.
        for (const auto& m : engine.midi)
            landings.push_back({m.frame, 0, int(m.bytes()[0]) * 256 + m.bytes()[1]});
        for (const auto& c : engine.changes)
            landings.push_back({c.frame, 1 + c.index, int(c.value * 1000.0f)});
        return landings;
    };
    for (float rate : {44100.0f, 48000.0f, 96000.0f}) {
        const std::vector<Landing> reference = run(rate, 512);
        // Keeps the comparison from passing on nearly empty lists. The gaps average 525 frames,
        // which gives about 114 events in 60000 frames.
        ASSERT_GT(reference.size(), 60u);
        for (uint32_t call : {1u, 2u, 3u, 64u, 480u, 4096u}) {
            SCOPED_TRACE(testing::Message() << rate << " Hz, calls of " << call << " frames");
            EXPECT_TRUE(run(rate, call) == reference);
        }
    }
}

TEST_F(RenderPathTest, HostMidiReachesTheEngineAtItsFrame) {
    auto spec = instrument();
    auto kernel = makeKernel(spec);
    auto& controller = *kernel->getProcessor()->getController();
    controller.controlChangeMap().set(74, 3);
    controller.controlChangeMap().set(7, 5); // a parameter the host does not see
    // 224 is 0xE0, the pitch bend status byte. Control change numbers end at 127, so bend can
    // share the map with them without a clash.
    controller.controlChangeMap().set(224, 4);
    TestHost host(*kernel);
    host.render(64);
    auto& engine = generatorOf(*kernel);
    engine.changes.clear();
    engine.midi.clear();
    const uint64_t base = engine.frames;

    au::RenderEventList events;
    const int64_t t = host.sampleTime;
    // The engine gets this on channel 1 as {0x90, 60, 0}: the channel is dropped, but velocity 0
    // is not turned into a note off.
    events.addMIDI(t + 37, {0x94, 60, 0});  // note on, velocity 0, channel 5
    events.addMIDI(t + 50, {0x81, 62, 40}); // note off, channel 2
    events.addMIDI(t + 60, {0xC0, 5});      // program change: not for the engine
    events.addMIDI(t + 61, {0xD0, 5});      // channel pressure: ignored
    events.addMIDI(t + 62, {0x90, 64});     // too short
    events.addMIDI(t + 70, {0xB0, 74, 64}); // assigned control change
    events.addMIDI(t + 80, {0xB3, 7, 127}); // assigned to a private parameter
    events.addMIDI(t + 90, {0xE0, 0, 64});  // pitch bend
    events.addMIDI(t + 95, {0xF8});         // clock
    host.render(128, &events);

    std::vector<std::pair<uint64_t, std::vector<uint8_t>>> notes;
    for (const auto& m : engine.midi)
        notes.emplace_back(m.frame - base, m.bytes());
    // Just the two notes arrive as MIDI. Assigned controllers turn into parameter changes instead,
    // checked below.
    EXPECT_EQ(notes, (std::vector<std::pair<uint64_t, std::vector<uint8_t>>>{{37, {0x90, 60, 0}},
                                                                             {50, {0x80, 62, 40}}}));
    ASSERT_EQ(engine.changes.size(), 2u);
    EXPECT_EQ(engine.changes[0].frame - base, 70u);
    EXPECT_EQ(engine.changes[0].index, 3);
    EXPECT_FLOAT_EQ(engine.changes[0].value, 64.0f / 127.0f);
    EXPECT_EQ(engine.changes[1].frame - base, 90u);
    EXPECT_EQ(engine.changes[1].index, 4);
    // Bend is a 14-bit number with the low seven bits first: 0 + 64 * 128 = 8192, scaled by about
    // 1/16383 to just over 0.5. Parameter 4 has 16384 steps, so this survives alignment.
    EXPECT_NEAR(engine.changes[1].value, 8192 * 0.00006103888f, 1e-6f);
    // The program change sent above must leave the selected program alone.
    EXPECT_EQ(controller.getProgram(), (MacroProgramIndex{0, 0}));
}

TEST_F(RenderPathTest, RetriggeringInstrumentGetsANoteOffBeforeEachHostNoteOn) {
    auto spec = instrument();
    spec.retriggerHostNoteOn = true;
    auto kernel = makeKernel(spec);
    TestHost host(*kernel);
    au::RenderEventList events;
    events.addMIDI(10, {0x90, 60, 100});
    events.addMIDI(20, {0x80, 60, 0});
    host.render(64, &events);
    std::vector<std::vector<uint8_t>> seen;
    for (const auto& m : generatorOf(*kernel).midi)
        seen.push_back(m.bytes());
    // The added note off copies the key and velocity of the note on and comes even though nothing
    // was sounding. The host's own note off passes through once, unchanged.
    EXPECT_EQ(seen, (std::vector<std::vector<uint8_t>>{{0x80, 60, 100}, {0x90, 60, 100}, {0x80, 60, 0}}));
}

TEST_F(RenderPathTest, KeyboardMidiPlaysTheEngineAndReachesTheHostInOrder) {
    auto kernel = makeKernel(instrument());
    TestHost host(*kernel);
    std::vector<Sent> sent;
    host.midiOut = [&](au::AUEventSampleTime time, uint8_t cable, int64_t length, const uint8_t* bytes) {
        EXPECT_EQ(cable, 0);
        sent.push_back({time, std::vector<uint8_t>(bytes, bytes + length)});
        return au::noErr;
    };
    host.render(32);
    auto& engine = generatorOf(*kernel);
    const uint64_t base = engine.frames;
    // Pushed messages wait in a queue until the next render call, which gives them to the engine
    // at its first frame and to the host's output block.
    kernel->pushMidiEvent({0x92, 60, 90});
    kernel->pushMidiEvent({0x92, 60}); // malformed: refused
    kernel->pushMidiEvent({});
    kernel->pushMidiEvent({0xB2, 1, 20});
    kernel->pushMidiEvent({0x82, 60, 0});
    host.render(32);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].bytes, (std::vector<uint8_t>{0x92, 60, 90}));
    EXPECT_EQ(sent[1].bytes, (std::vector<uint8_t>{0xB2, 1, 20}));
    EXPECT_EQ(sent[2].bytes, (std::vector<uint8_t>{0x82, 60, 0}));
    // Keyboard messages have no host frame of their own, so they go out marked as immediate.
    for (const Sent& s : sent)
        EXPECT_EQ(s.time, au::AUEventSampleTimeImmediate);
    // The unassigned control change is among the three, so the engine sees the same messages as
    // the host.
    ASSERT_EQ(engine.midi.size(), 3u);
    EXPECT_EQ(engine.midi[0].bytes(), (std::vector<uint8_t>{0x92, 60, 90})) << "the channel is kept";
    EXPECT_EQ(engine.midi[0].frame, base);

    host.midiOut = nullptr;
    // This render empties the queue with no block to take the message. The block installed
    // afterwards must not receive it late.
    kernel->pushMidiEvent({0x92, 61, 90});
    host.render(32);
    host.midiOut = [&](au::AUEventSampleTime, uint8_t, int64_t, const uint8_t*) {
        sent.push_back({});
        return au::noErr;
    };
    host.render(32);
    EXPECT_EQ(sent.size(), 3u) << "without an output block the queued MIDI is dropped";
}

TEST_F(RenderPathTest, AudioReachesEveryShapeOfHostBufferList) {
    auto kernel = makeKernel(instrument());
    auto& engine = generatorOf(*kernel);
    // Both levels lie outside -1 to 1 on purpose: the host has to receive them clipped to 1 and
    // -1.
    engine.level = 1.5f;
    engine.rightLevel = -2.0f;
    {
        TestHost host(*kernel);
        host.render(5000);
        EXPECT_EQ(host.sample(0, 0), 1.0f);
        EXPECT_EQ(host.sample(1, 4999), -1.0f);
        EXPECT_LE(engine.longestBlock, 2048u);
    }
    engine.level = 0.5f;
    engine.rightLevel = -0.25f;
    {
        TestHost mono(*kernel, 1, 256);
        mono.render(256);
        // The mix is the average of the two channels: (0.5 - 0.25) / 2 = 0.125.
        EXPECT_FLOAT_EQ(mono.sample(0, 255), 0.125f) << "both channels mixed";
    }
    {
        TestHost small(*kernel, 2, 64);
        // Output must stop at the buffer's capacity, so frame 63 is the last one that can be read
        // back.
        small.render(256); // the buffers hold 64 frames only
        EXPECT_FLOAT_EQ(small.sample(0, 63), 0.5f);
    }
    for (const uint32_t frames : {300u, 5000u}) {
        // With a capacity of 0 the host brings no sample memory, and the kernel has to put its own
        // pointers and byte sizes into the list. The 5000-frame call also needs that memory to be
        // continuous across several engine blocks.
        TestHost unowned(*kernel, 2, 0);
        unowned.render(frames);
        const au::AudioBufferList* list = unowned.list();
        for (uint32_t b = 0; b < 2; ++b) {
            ASSERT_NE(list->mBuffers[b].mData, nullptr);
            EXPECT_EQ(list->mBuffers[b].mDataByteSize, frames * sizeof(float));
            const float* samples = static_cast<const float*>(list->mBuffers[b].mData);
            EXPECT_FLOAT_EQ(samples[0], b == 0 ? 0.5f : -0.25f);
            EXPECT_FLOAT_EQ(samples[frames - 1], b == 0 ? 0.5f : -0.25f);
        }
    }
    {
        // A list without buffers must simply be survived; there is no sample to check.
        TestHost none(*kernel, 0, 0);
        none.render(64);
    }
    EXPECT_TRUE(engine.flushedDenormals);
}

TEST_F(RenderPathTest, TempoFollowsTheHostsMusicalContext) {
    auto kernel = makeKernel(instrument());
    TestHost host(*kernel);
    EXPECT_EQ(kernel->getTempo(), 120.0f);
    double tempo = 98.5;
    bool answers = true;
    // The block reads tempo and answers by reference, so changing them between renders changes
    // what the next call is told. Any of the pointers may be null, hence the check.
    kernel->setMusicalContextBlock([&](double* current, double*, int64_t*, double*, int64_t*, double*) {
        if (current)
            *current = tempo;
        return answers;
    });
    host.render(16);
    EXPECT_EQ(kernel->getTempo(), 98.5f);
    EXPECT_EQ(generatorOf(*kernel).tempo, 98.5f);
    // When the block reports failure, the 140 it wrote is ignored and the last good tempo stays.
    answers = false;
    tempo = 140.0;
    host.render(16);
    EXPECT_EQ(kernel->getTempo(), 98.5f);
    answers = true;
    // An answer marked as good is still refused when it is not a number, so NaN cannot reach the
    // engine.
    tempo = std::numeric_limits<double>::quiet_NaN();
    host.render(16);
    EXPECT_EQ(kernel->getTempo(), 98.5f);
}

TEST_F(RenderPathTest, EditorChangesGoThroughTheTreeOrStraightToTheEngine) {
    auto kernel = makeKernel(instrument());
    // The audio unit brings the parameter tree, so it must be attached before a change can take
    // the path through it.
    auto unit = attachAudioUnit(*kernel);
    TestHost host(*kernel);
    host.render(16);
    auto& engine = generatorOf(*kernel);
    engine.changes.clear();
    std::vector<std::pair<uint64_t, float>> seenByHost;
    unit->parameterTree()->tokenByAddingParameterObserver(
        [&](au::AUParameterAddress address, au::AUValue value) { seenByHost.emplace_back(address, value); });

    ParameterChange change;
    change.index = 3;
    change.value = 0.3f;
    // The observer sees the raw 0.3, while the engine later gets the nearest of 128 steps: 0.3 *
    // 127 = 38.1, so 38/127.
    kernel->macroParameterChange(kernel->getProcessor(), change, false);
    EXPECT_EQ(seenByHost, (std::vector<std::pair<uint64_t, float>>{{3, 0.3f}}))
        << "the host records the change";
    // Parameter 5 has no entry in the tree, so no observer hears of it and its value goes to the
    // engine as it is.
    change.index = 5;
    change.value = 0.3f;
    kernel->macroParameterChange(kernel->getProcessor(), change, false);
    EXPECT_EQ(unit->parameterTree()->parameterWithAddress(5), nullptr);
    host.render(16);
    ASSERT_EQ(engine.changes.size(), 2u);
    EXPECT_EQ(engine.changes[0].index, 3);
    EXPECT_FLOAT_EQ(engine.changes[0].value, 38.0f / 127.0f) << "aligned on the way";
    EXPECT_EQ(engine.changes[1].index, 5);
    EXPECT_FLOAT_EQ(engine.changes[1].value, 0.3f) << "a private parameter is not aligned";
}

TEST_F(RenderPathTest, TreeIsRefreshedAtMostThirtyTimesASecond) {
    auto kernel = makeKernel(instrument());
    kernel->getProcessor()->getController()->controlChangeMap().set(1, 3);
    auto unit = attachAudioUnit(*kernel);
    auto parameter = unit->parameterTree()->parameterWithAddress(3);
    int refreshes = 0;
    int others = 0;
    unit->parameterTree()->tokenByAddingParameterObserver(
        [&](au::AUParameterAddress address, au::AUValue) { ++(address == 3 ? refreshes : others); });
    TestHost host(*kernel);

    host.render(44);
    // Long enough for six refresh periods, so the zero below is not just a matter of waiting too
    // little.
    advance(0.2);
    EXPECT_EQ(refreshes, 0) << "nothing changed, nothing refreshed";

    au::RenderEventList one;
    one.addMIDI(host.sampleTime, {0xB0, 1, 64});
    host.render(44, &one);
    // One period plus a small margin, so rounding cannot leave the timer just short of firing.
    advance(1.0 / 30.0 + 1e-6);
    EXPECT_EQ(refreshes, 1);
    EXPECT_FLOAT_EQ(parameter->value(), 64.0f / 127.0f);

    refreshes = 0;
    // Runs one simulated second in 1 ms steps, with 44 frames being about 1 ms at 44100 Hz. The
    // controller value changes on each pass, so without the limit there could be about a thousand
    // refreshes.
    for (int i = 0; i < 1000; ++i) {
        au::RenderEventList events;
        events.addMIDI(host.sampleTime, {0xB0, 1, uint8_t(i % 128)});
        host.render(44, &events);
        advance(0.001);
    }
    EXPECT_GE(refreshes, 25);
    // Thirty periods fit in the second; one more is allowed because the first may already be
    // partly over.
    EXPECT_LE(refreshes, 31);
    EXPECT_EQ(others, 0) << "only parameters whose value changed are written";
}

TEST_F(RenderPathTest, SteadyRenderCallsAllocateNothing) {
    auto kernel = makeKernel(instrument());
    kernel->getProcessor()->getController()->controlChangeMap().set(1, 3);
    TestHost host(*kernel);
    std::vector<uint8_t> sent;
    // Reserved up front so that the test's own output block does not allocate while the counter is
    // on.
    sent.reserve(1 << 16);
    host.midiOut = [&](au::AUEventSampleTime, uint8_t, int64_t length, const uint8_t* bytes) {
        sent.insert(sent.end(), bytes, bytes + length);
        return au::noErr;
    };
    // All lists are built before the measurement because adding events may allocate. They must
    // stay alive and in place, since heads points to events they own.
    std::vector<au::RenderEventList> lists(80);
    std::vector<const au::AURenderEvent*> heads;
    for (size_t i = 0; i < lists.size(); ++i) {
        // Matches the host's sample time, which moves on 512 frames with each call.
        const int64_t t = int64_t(i) * 512;
        lists[i].addParameter(t + 10, 0, float(i % 5) / 4.0f);
        lists[i].addMIDI(t + 20, {0xB0, 1, uint8_t(i % 128)});
        lists[i].addMIDI(t + 30, {0x90, 60, 100});
        lists[i].addMIDI(t + 300, {0x80, 60, 0});
        heads.push_back(lists[i].head());
    }
    auto& engine = generatorOf(*kernel);
    // Warm-up calls let buffers reach their working size; the test is about steady running, not
    // the first calls.
    for (size_t i = 0; i < 20; ++i)
        host.render(512, heads[i]);

    // The counter sees an allocation.
    sorvik_test::countAllocations(true);
    sorvik_test::allocateOnce();
    sorvik_test::countAllocations(false);
    // Proves that the counter works, without which a total of 0 would mean nothing.
    ASSERT_EQ(sorvik_test::countedAllocations(), 1);
    int allocations = 0;
    for (size_t i = 20; i < lists.size(); ++i) {
        // Six of the counted calls also have keyboard MIDI and a program load to handle. Queuing
        // them happens with the counter off; the render that picks them up is counted.
        if (i % 10 == 0) {
            kernel->pushMidiEvent({0x90, 64, 80});
            kernel->loadProgram({0, 0});
        }
        // Emptying the engine's records between calls keeps the recording itself from growing them
        // during the count.
        engine.changes.clear();
        engine.midi.clear();
        sorvik_test::countAllocations(true);
        host.render(512, heads[i]);
        sorvik_test::countAllocations(false);
        // Each switch-on starts the count from zero, so the calls are summed here and the
        // deliberate allocation above is left out.
        allocations += sorvik_test::countedAllocations();
    }
    EXPECT_EQ(allocations, 0);
    // Shows that the output block really ran, so the MIDI path to the host was part of what was
    // measured.
    EXPECT_FALSE(sent.empty());
}

} // namespace
