/*
 * Drives a macro-controllable processor block by block and checks what reaches its engine, its
 * output buffers and the message queue. Tests push timestamped parameter and MIDI requests, render
 * a Block at a chosen host time, then compare the changes noted by the RecordingGenerator with the
 * expected frame offsets. Events for editors are read from a queue shared by the tests, so it is
 * drained around each fixture. Further tests cover pass-through, concurrent producers and the
 * ownership chain from component to generator.
 */
#include "plugin/PluginComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "PluginTestFixtures.h"
#include "plugin/EditInterface.h"
#include "plugin/MessageQueue.h"
#include "plugin/PluginMacroControllable.h"
#include "plugin/SVMockController.h"

using namespace plugin_test;

namespace {

using Processor = PluginMacroControllable<Generator<float>>;

// A start well above zero leaves room for stamps in the past, such as kHostTime - 5000, and keeps
// them apart from stamp 0, which means as soon as possible.
constexpr uint64_t kHostTime = 1'000'000'000;
constexpr float kNanosecondsPerTick = 1.0f; // one tick per nanosecond keeps stamps readable

// Host time of a point half-way into the given frame, counted from kHostTime.
uint64_t atFrame(double frame) {
    // The half frame keeps rounding from moving a stamp across a frame border. Frame 10 spans
    // about 226757 to 249433 ns after the start, and this returns 238095, near its middle.
    return kHostTime + uint64_t((frame + 0.5) / 44100.0 * 1e9);
}
uint64_t blockStart(uint32_t frames) {
    // Unlike atFrame this adds no half frame, since it marks the border itself: 256 frames give
    // kHostTime + 5804988 ns.
    return kHostTime + uint64_t(frames / 44100.0 * 1e9);
}

ParameterRequest request(ParameterRequest::Kind kind, int index, float value, uint64_t stamp = 0,
                         uint64_t id = 0) {
    // ParameterChange takes the id before the stamp, the reverse of this function's parameters, so
    // keep the two apart when editing: both are 64-bit integers and a swap would compile.
    ParameterRequest r;
    r.kind = kind;
    r.change = ParameterChange{index, value, id, stamp};
    return r;
}

// Each test gets a new processor around a 32-parameter RecordingGenerator, with a queue attached
// as publisher.
class ProcessorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The realtime messages are reached through a static call, so leftovers of an earlier test
        // would otherwise show up in this one's expected lists.
        drainRealtimeEvents();
        auto owned = std::make_unique<RecordingGenerator>(32);
        // Ownership moves into the processor on the next line; the raw pointer stays valid until
        // the processor is reset.
        generator = owned.get();
        processor = std::make_unique<Processor>("Tester", std::move(owned));
        processor->setPublisher(&queue);
    }
    void TearDown() override {
        // The processor goes first, so that the drain after it also removes anything published
        // during its destruction.
        processor.reset();
        drainRealtimeEvents();
    }

    // Two macro parameters: 0 drives engine parameter 3 linearly, 1 drives engine
    // parameters 5 (linear) and 6 (inverted); two programs in bank 0.
    void loadMacros() {
        const auto programs = programChunk(2, {{"First", {0.1f, 0.2f}}, {"Second", {0.7f, 0.8f}}});
        const auto chunk = macroChunk(
            0x500,
            {controlChunk({{MacroSetType::Linear, 3, 0, 1}}),
             controlChunk({{MacroSetType::Linear, 5, 0, 1}, {MacroSetType::LinearFlipped, 6, 0, 1}})},
            programs, {0.1f, 0.2f}, "First");
        // A failed ASSERT returns only from this helper, not from the test that called it. The
        // drain below then drops the events of loading, so tests see just those they cause.
        ASSERT_TRUE(processor->getController()->loadMacroChunk(chunk.data(), chunk.size(), true));
        drainRealtimeEvents();
    }

    void run(Block& block, uint64_t hostTime = kHostTime) {
        processor->process(block.data, hostTime, 0, kNanosecondsPerTick);
    }

    // Declared before the processor, and so destroyed after it, because the processor is handed a
    // pointer to this queue.
    MessageQueue queue;
    RecordingGenerator* generator = nullptr;
    std::unique_ptr<Processor> processor;
};

} // namespace

// Requests leave the ring strictly in order, and the first one that is not yet due stops the
// reading, even if those behind it could go at once.
TEST_F(ProcessorTest, ParameterRequestsLandAtTheirSampleOffsetsAndLaterOnesWait) {
    using K = ParameterRequest::Kind;
    auto& ring = processor->getParameterRequests();
    ring.push(request(K::PluginParameter, 1, 0.1f, kHostTime - 5000)); // in the past
    ring.push(request(K::PluginParameter, 2, 0.2f, 0));                // "as soon as possible"
    ring.push(request(K::PluginParameter, 3, 0.3f, atFrame(10)));
    ring.push(request(K::PluginParameter, 4, 0.4f, atFrame(255)));
    ring.push(request(K::PluginParameter, 5, 0.5f, atFrame(300))); // the next block's
    ring.push(request(K::PluginParameter, 6, 0.6f, 0));            // held back behind it

    Block first(256);
    run(first);
    EXPECT_EQ(generator->queued,
              (std::vector<EngineChange>{{1, 0.1f, 0}, {2, 0.2f, 0}, {3, 0.3f, 10}, {4, 0.4f, 255}}));

    generator->queued.clear();
    Block second(256);
    run(second, blockStart(256));
    // Frame 300 is frame 44 of the second block, as 300 - 256 = 44. Request 6 has no stamp and
    // gets offset 0 although it follows in the list, so offsets need not rise.
    EXPECT_EQ(generator->queued, (std::vector<EngineChange>{{5, 0.5f, 44}, {6, 0.6f, 0}}));
    EXPECT_TRUE(ring.empty());
}

// With no frames to fill, one parameter request is taken and the second stays in the ring, whereas
// both MIDI messages move on into the block's list.
TEST_F(ProcessorTest, ZeroLengthBlockTakesOnlyTheFirstRequestDueNow) {
    using K = ParameterRequest::Kind;
    processor->getParameterRequests().push(request(K::PluginParameter, 1, 0.1f));
    processor->getParameterRequests().push(request(K::PluginParameter, 2, 0.2f));
    processor->getMidiRequests().push(MidiMessage(0x90, 60, 100, 0));
    processor->getMidiRequests().push(MidiMessage(0x80, 60, 0, 0));

    Block empty(0);
    run(empty);
    EXPECT_EQ(generator->queued, (std::vector<EngineChange>{{1, 0.1f, 0}}));
    EXPECT_EQ(empty.midiIn.size(), 2u);
    EXPECT_FALSE(processor->getParameterRequests().empty());
}

TEST_F(ProcessorTest, RequestKindsReachEngineAndAreReportedToEditors) {
    using K = ParameterRequest::Kind;
    loadMacros();
    auto& ring = processor->getParameterRequests();
    auto* control1 = processor->getController()->getControl(1);

    ring.push(request(K::MacroParameter, 0, 0.25f, atFrame(20)));
    ring.push(request(K::MacroParameter, 1, 0.0f, atFrame(30), 42)); // identifier form
    ring.push(request(K::PluginParameter, 7, 0.9f, atFrame(40)));
    // From here on, bad indexes and kinds must vanish without a trace: neither an engine change
    // nor an event, and the requests around them unharmed.
    ring.push(request(K::PluginParameter, 999, 0.9f, atFrame(40))); // no such engine parameter
    ring.push(request(K::MacroParameter, 9, 0.9f, atFrame(40)));    // no such macro parameter
    ring.push(request(K::MacroParameter, -1, 0.9f, atFrame(40)));
    ring.push(request(K::Automation, 9, 0.9f, atFrame(40)));
    ring.push(request(static_cast<K>(7), 0, 0.9f, atFrame(40))); // unknown kind
    Block block(256);
    run(block);

    // The request with id 42 carries value 0 to both engine parameters of control 1. The flipped
    // one gets 0 too, not the 1 its curve would give, so an identifier is passed on without the
    // curve.
    EXPECT_EQ(generator->queued, (std::vector<EngineChange>{
                                     {3, 0.25f, 20}, {5, 0.0f, 30, 42}, {6, 0.0f, 30, 42}, {7, 0.9f, 40}}));
    EXPECT_FLOAT_EQ(processor->getController()->getControl(0)->getFutureParameter(), 0.25f);
    EXPECT_EQ(control1->getIdParameter(), 42u);
    // The last number is the macro index. The change sent straight to engine parameter 7 adds no
    // event, as no macro moved.
    EXPECT_EQ(drainRealtimeEvents(), (std::vector<Event>{{0x20000, 0, 0}, {0x20000, 0, 1}}));

    // Automation moves the engine but not the set value; return-from-automation restores it.
    generator->queued.clear();
    // The set value 0.5 survives the automated 0.75 and is sent again at frame 16. All three steps
    // are reported to editors, hence three equal events.
    ring.push(request(K::MacroParameter, 0, 0.5f));
    ring.push(request(K::Automation, 0, 0.75f, atFrame(8)));
    ring.push(request(K::ReturnFromAutomation, 0, 0, atFrame(16)));
    Block again(256);
    run(again);
    EXPECT_EQ(generator->queued, (std::vector<EngineChange>{{3, 0.5f, 0}, {3, 0.75f, 8}, {3, 0.5f, 16}}));
    EXPECT_FLOAT_EQ(processor->getController()->getControl(0)->getParameter(false), 0.5f);
    EXPECT_EQ(drainRealtimeEvents(), (std::vector<Event>{{0x20000, 0, 0}, {0x20000, 0, 0}, {0x20000, 0, 0}}));
}

TEST_F(ProcessorTest, ProgramRequestBecomesMacroProgramChangeAtItsOffset) {
    loadMacros();
    auto& midi = processor->getMidiRequests();
    MidiMessage change = MidiMessage::programChange(1, 0, 1);
    change.setTime(atFrame(64));
    ASSERT_TRUE(midi.push(change));
    MidiMessage note(0x90, 64, 90, atFrame(100));
    ASSERT_TRUE(midi.push(note));

    Block block(256);
    // Messages put in the block directly already hold frame offsets (0, 3, 5), while those pushed
    // to the ring above hold host times that still have to be converted.
    block.midiIn.push_back(MidiMessage(0x90, 60, 100, 0)); // placed by the kernel before the block
    block.midiIn.push_back(MidiMessage(0x90, 62, 0, 3));
    block.midiIn.push_back(MidiMessage(0x80, 65, 40, 5));
    run(block);

    // Program "Second" reaches the engine through the curves at frame 64, never as MIDI.
    EXPECT_EQ(generator->queued,
              (std::vector<EngineChange>{{3, 0.7f, 64}, {5, 0.8f, 64}, {6, 1.0f - 0.8f, 64}}));
    // Three notes from the block plus the one from the ring; the program change is used up on the
    // way.
    ASSERT_EQ(generator->midi.size(), 4u);
    EXPECT_FALSE(std::any_of(generator->midi.begin(), generator->midi.end(),
                             [](const MidiMessage& m) { return m.isProgramChange(); }));
    EXPECT_EQ(generator->midi.back().getNoteNumber(), 64);
    // The host time has become an offset within the block.
    EXPECT_EQ(generator->midi.back().getTime(), 100u);
    EXPECT_EQ(processor->getController()->getProgram(), (MacroProgramIndex{1, 0}));
    EXPECT_EQ(processor->getController()->getCurrentProgramName(), "Second");

    // The program and its two macro values come before the notes, although the change falls on
    // frame 64 and three notes are earlier. Notes pack as note * 256 + velocity, so 60 and 100
    // give 15460. A note-on with velocity 0 is reported under the same id as a note-off.
    EXPECT_EQ(drainRealtimeEvents(), (std::vector<Event>{{0x30000, 0, 1},
                                                         {0x20000, 0, 0},
                                                         {0x20000, 0, 1},
                                                         {0x40000, 0, 60 * 256 + 100},
                                                         {0x50000, 0, 62 * 256},
                                                         {0x50000, 0, 65 * 256 + 40},
                                                         {0x40000, 0, 64 * 256 + 90}}));
}

TEST_F(ProcessorTest, ProgramRequestFromTheFutureWaitsForItsBlock) {
    loadMacros();
    MidiMessage change = MidiMessage::programChange(1, 0, 1);
    change.setTime(atFrame(400));
    processor->getMidiRequests().push(change);

    Block first(256);
    run(first);
    EXPECT_EQ(processor->getController()->getProgram(), (MacroProgramIndex{0, 0}));
    Block second(256);
    run(second, blockStart(256));
    EXPECT_EQ(processor->getController()->getProgram(), (MacroProgramIndex{1, 0}));
    // Frame 400 lies 400 - 256 = 144 frames into the second block.
    EXPECT_EQ(generator->queued.front().offset, 144u);
}

TEST_F(ProcessorTest, PassThroughSuspendsOnceAndSilencesUntilProcessingReturns) {
    struct Step {
        bool processing;
        int resumes, suspends;
        float output;
    };
    // The counts are running totals. Suspend happens on the change to pass-through, not on each
    // silent block, and the first active block needs no resume.
    const Step steps[] = {
        {true, 0, 0, 0.5f}, {false, 0, 1, 0.0f}, {false, 0, 1, 0.0f}, {true, 1, 1, 0.5f}, {true, 1, 1, 0.5f}};
    for (const Step& step : steps) {
        processor->setProcessing(step.processing);
        Block block(64);
        run(block);
        EXPECT_EQ(generator->resumes, step.resumes);
        EXPECT_EQ(generator->suspends, step.suspends);
        // Block fills its outputs with -1 beforehand, so zeros here prove that pass-through wrote
        // them.
        EXPECT_TRUE(
            std::all_of(block.left.begin(), block.left.end(), [&](float v) { return v == step.output; }));
        EXPECT_TRUE(
            std::all_of(block.right.begin(), block.right.end(), [&](float v) { return v == step.output; }));
    }
}

TEST_F(ProcessorTest, PassThroughCopiesInputsWhenTheEngineHasThem) {
    processor->setProcessing(false);
    Block block(4);
    std::vector<float> in = {1, 2, 3, 4};
    float* inputs[1] = {in.data()};
    block.data.inputs = inputs;
    // The generator itself reports no inputs; the copy follows the input count of the block. With
    // one input for two outputs, the second output is cleared.
    block.data.numInputs = 1;
    run(block);
    EXPECT_EQ(block.left, in);
    EXPECT_EQ(block.right, std::vector<float>(4, 0.0f));
}

TEST_F(ProcessorTest, ParametersUpdatedIsPublishedWithThePluginId) {
    // The generator's listener is the processor, which turns the call into a queued event.
    generator->getListener()->parametersUpdated();
    EXPECT_EQ(drainRealtimeEvents(), (std::vector<Event>{{0x10000, 0, 0}}));
    // Without a publisher both the notification and the parameter request below must work
    // silently.
    processor->setPublisher(nullptr);
    processor->parametersUpdated();
    Block block(16);
    processor->getParameterRequests().push(request(ParameterRequest::Kind::PluginParameter, 1, 0.5f));
    run(block); // renders normally without a publisher
    EXPECT_TRUE(drainRealtimeEvents().empty());
    EXPECT_EQ(generator->blocks, 1);
}

// Four producers push 3000 requests each into one ring while this thread renders. The index names
// the producer and the value its running number, so loss, duplication and reordering within a
// producer all show.
TEST_F(ProcessorTest, RequestsFromRenderAndMainThreadsAllArrive) {
    constexpr int kProducers = 4;
    constexpr int kPerProducer = 3000;
    std::atomic<int> done{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int s = 0; s < kPerProducer; ++s)
                while (!processor->getParameterRequests().push(
                    request(ParameterRequest::Kind::PluginParameter, p, float(s))))
                    std::this_thread::yield();
            done.fetch_add(1);
        });
    }

    std::vector<int> next(kProducers, 0);
    int received = 0;
    bool ordered = true;
    // Rendering is what empties the ring, so it has to go on while producers retry on a full one;
    // joining them first could wait for ever.
    while (received < kProducers * kPerProducer) {
        Block block(64);
        run(block);
        for (const EngineChange& c : generator->queued) {
            ordered =
                ordered && c.index >= 0 && c.index < kProducers && int(c.value) == next[size_t(c.index)];
            if (c.index >= 0 && c.index < kProducers)
                next[size_t(c.index)] = int(c.value) + 1;
            ++received;
        }
        generator->queued.clear();
        // The done count is read before the ring. Once all producers have finished, an empty ring
        // means nothing more can come, so a lost request ends in a failed count rather than an
        // endless loop.
        if (done.load() == kProducers && processor->getParameterRequests().empty())
            break;
    }
    for (auto& t : producers)
        t.join();
    EXPECT_TRUE(ordered);
    EXPECT_EQ(received, kProducers * kPerProducer);
}

TEST(PluginComponent, OwnsProcessorAndControllerModel) {
    bool destroyed = false;
    {
        auto processor = std::make_unique<PluginMacroControllable<Generator<float>>>(
            "Tester", std::make_unique<RecordingGenerator>(8, &destroyed));
        PluginComponent<PluginMacroControllable<Generator<float>>, EditInterface, SVController> component(
            std::move(processor), nullptr, std::make_unique<SVMockController>());
        ASSERT_NE(component.getProcessor(), nullptr);
        EXPECT_EQ(component.getProcessor()->getName(), "Tester");
        // The processor registers itself as listener of the generator it takes over.
        EXPECT_EQ(component.getProcessor()->getGenerator()->getListener(), component.getProcessor());
        EXPECT_EQ(component.getEditInterface(), nullptr);
        EXPECT_NE(component.getController(), nullptr);
    }
    // Leaving the scope destroys the component, and the flag shows that this reached the generator
    // inside the processor.
    EXPECT_TRUE(destroyed);
    drainRealtimeEvents();
}
