/*
 * Runs AudioUnit through a subclass whose render block records the events handed to it instead of
 * making sound. The fixture initialises the unit, allocates its resources and only then fetches
 * the render block, so a test starts ready to render. Tests set parameters or call the schedule
 * block, render at chosen sample times, and compare what was recorded for each render call. The
 * last two tests need no fixture and use the base classes directly.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "audiounit/AudioUnit.h"
#include "audiounit/RenderEventList.h"
#include "audiounit/ViewController.h"

namespace {

using namespace au;

// One recorded parameter change; the defaulted comparison lets whole vectors of them be checked at
// once.
struct SeenEvent {
    AUEventSampleTime time = 0;
    AURenderEventType type = AURenderEventParameter;
    AUParameterAddress address = 0;
    AUValue value = 0.0f;
    bool operator==(const SeenEvent&) const = default;
};

// A small audio unit: one stereo output bus, two parameters whose changes go
// straight to `direct` until the first render call switches them to the
// schedule block, and a state of one data entry.
class TestUnit : public AudioUnit {
public:
    bool init(const ComponentDescription& description, std::string* error) override {
        // The base must accept the description before buses and parameters are built on it.
        if (!AudioUnit::init(description, error))
            return false;
        bus_ = std::make_shared<Bus>(AudioFormat::standard(44100.0, 2));
        outputs_ = std::make_shared<BusArray>(this, AudioUnitBusType::Output, std::vector{bus_});
        setParameterTree(ParameterTree::createTree({ParameterTree::createParameter("param0", "A", 0, 0, 1),
                                                    ParameterTree::createParameter("param3", "B", 3, 0, 1)}));
        parameterTree()->setImplementorValueObserver([this](const Parameter& p, AUValue v) {
            // A direct change carries no sample time, so 0 is recorded in its place.
            direct.push_back({0, AURenderEventParameter, p.address(), v});
        });
        return true;
    }

    std::shared_ptr<BusArray> outputBusses() override { return outputs_; }

    AUInternalRenderBlock internalRenderBlock() override {
        return [this](AudioUnitRenderActionFlags*, const AudioTimeStamp*, AUAudioFrameCount, int64_t,
                      AudioBufferList*, const AURenderEvent* events, const AURenderPullInputBlock&) {
            // The switch happens inside the first render call, so a value set before it goes to
            // direct and one set after it goes through the queue. The flag keeps later calls from
            // installing the observer again.
            if (!switched_) {
                switched_ = true;
                // The schedule block is fetched once and captured by value, so the observer
                // doesn't ask the unit for it at each change.
                parameterTree()->setImplementorValueObserver(
                    [schedule = scheduleParameterBlock()](const Parameter& p, AUValue v) {
                        schedule(AUEventSampleTimeImmediate, 0, p.address(), v);
                    });
            }
            // A row is added even when no events arrive, so rendered[n] belongs to the n-th
            // accepted render call, counted from 0.
            rendered.emplace_back();
            // Each event is read through its parameter member, which fits the parameter and ramp
            // events these tests send; a MIDI event has another layout.
            for (const AURenderEvent* e = events; e; e = e->head.next)
                rendered.back().push_back({e->head.eventSampleTime, e->head.eventType,
                                           e->parameter.parameterAddress, e->parameter.value});
            return noErr;
        };
    }

    fnd::Value fullState() const override {
        fnd::Value state = AudioUnit::fullState();
        // Empty data leaves the key out, and setFullState() then keeps whatever kernelData it
        // already has.
        if (!kernelData.empty())
            state["kernelData"] = fnd::Data(kernelData);
        return state;
    }
    void setFullState(const fnd::Value& state) override {
        if (state["kernelData"].isData())
            kernelData = state["kernelData"].asData().bytes();
    }

    std::shared_ptr<Bus> bus_;
    std::vector<SeenEvent> direct;
    std::vector<std::vector<SeenEvent>> rendered;
    std::vector<uint8_t> kernelData;

private:
    std::shared_ptr<BusArray> outputs_;
    bool switched_ = false;
};

class AudioUnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        unit = std::make_shared<TestUnit>();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on
        // a half-built unit.
        ASSERT_TRUE(
            unit->init({kAudioUnitType_MusicDevice, fourCharCode("Test"), fourCharCode("Tmfr")}, nullptr));
        ASSERT_TRUE(unit->allocateRenderResources());
        render = unit->renderBlock();
    }

    // Renders one call through the block fetched in SetUp. The flag marks mSampleTime as the field
    // of the timestamp that is filled in.
    AUAudioUnitStatus renderAt(double sampleTime, AUAudioFrameCount frames = 256,
                               const AURenderEvent* events = nullptr) {
        AudioTimeStamp timestamp;
        timestamp.mSampleTime = sampleTime;
        timestamp.mFlags = kAudioTimeStampSampleTimeValid;
        AudioUnitRenderActionFlags flags = 0;
        return render(&flags, &timestamp, frames, 0, output.list(), events, nullptr);
    }

    std::shared_ptr<TestUnit> unit;
    AURenderBlock render;
    // Two buffers without a capacity, so their data pointers are null; the recording render block
    // never writes to them.
    OwnedAudioBufferList output{2};
};

TEST_F(AudioUnitTest, ParameterChangesGoDirectUntilTheFirstRenderThenArriveAsEventsOfTheNextRender) {
    auto tree = unit->parameterTree();
    tree->parameterWithAddress(3)->setValue(0.4f);
    EXPECT_EQ(unit->direct, (std::vector<SeenEvent>{{0, AURenderEventParameter, 3, 0.4f}}));

    // This call replaces the observer, so the two sets below are queued rather than added to
    // direct.
    ASSERT_EQ(renderAt(0), noErr);
    tree->parameterWithAddress(0)->setValue(0.25f);
    tree->parameterWithAddress(3)->setValue(0.5f);
    RenderEventList hostEvents;
    // Time 300 lies within the second call, which covers 256 to 511. The queued changes take that
    // call's start time, 256, and so come before it.
    hostEvents.addParameter(300, 3, 0.9f);
    ASSERT_EQ(renderAt(256, 256, hostEvents.head()), noErr);
    ASSERT_EQ(renderAt(512), noErr);

    EXPECT_EQ(unit->direct.size(), 1u);
    ASSERT_EQ(unit->rendered.size(), 3u);
    EXPECT_TRUE(unit->rendered[0].empty());
    EXPECT_EQ(unit->rendered[1], (std::vector<SeenEvent>{{256, AURenderEventParameter, 0, 0.25f},
                                                         {256, AURenderEventParameter, 3, 0.5f},
                                                         {300, AURenderEventParameter, 3, 0.9f}}));
    // An event is delivered once: the third call sees nothing of the second call's list.
    EXPECT_TRUE(unit->rendered[2].empty());
}

TEST_F(AudioUnitTest, ScheduledChangesWaitForTheRenderCallThatReachesTheirTime) {
    auto schedule = unit->scheduleParameterBlock();
    // Time 1000 is outside the first call, which covers 0 to 511, and inside the second, which
    // covers 512 to 1023, so the change is held over one call.
    schedule(1000, 0, 0, 0.1f);
    // The duration of 32 makes this arrive as a ramp, and the immediate time becomes the first
    // call's start, 0.
    schedule(AUEventSampleTimeImmediate, 32, 3, 0.2f);
    ASSERT_EQ(renderAt(0, 512), noErr);
    ASSERT_EQ(renderAt(512, 512), noErr);

    EXPECT_EQ(unit->rendered[0], (std::vector<SeenEvent>{{0, AURenderEventParameterRamp, 3, 0.2f}}));
    EXPECT_EQ(unit->rendered[1], (std::vector<SeenEvent>{{512, AURenderEventParameter, 0, 0.1f}}));
}

TEST_F(AudioUnitTest, ChangesScheduledFromSeveralThreadsAllArriveInEachThreadsOrder) {
    auto schedule = unit->scheduleParameterBlock();
    constexpr int kPerThread = 400;
    auto producer = [&](AUParameterAddress address) {
        for (int i = 0; i < kPerThread; ++i)
            schedule(AUEventSampleTimeImmediate, 0, address, float(i));
    };
    std::thread a(producer, 0), b(producer, 3);
    // Both threads finish before the render, so a single call must deliver all 800 changes and the
    // queue must have room for them.
    a.join();
    b.join();
    ASSERT_EQ(renderAt(0), noErr);

    // Indexed by address, of which 0 and 3 are used. How the two threads interleave is left open;
    // only the order within each address is checked.
    std::vector<float> values[4];
    for (const auto& e : unit->rendered[0])
        values[e.address].push_back(e.value);
    for (AUParameterAddress address : {0, 3}) {
        ASSERT_EQ(values[address].size(), size_t(kPerThread));
        for (int i = 0; i < kPerThread; ++i)
            EXPECT_EQ(values[address][size_t(i)], float(i));
    }
}

TEST_F(AudioUnitTest, ChangesBeyondTheQueueCapacityAreDropped) {
    auto schedule = unit->scheduleParameterBlock();
    // Ten more than fit. The earliest are kept, so the last value delivered is capacity - 1, and
    // the empty second render shows that the extra ten were not merely postponed.
    for (size_t i = 0; i < AudioUnit::kScheduledEventCapacity + 10; ++i)
        schedule(AUEventSampleTimeImmediate, 0, 0, float(i));
    ASSERT_EQ(renderAt(0), noErr);
    ASSERT_EQ(renderAt(256), noErr);
    EXPECT_EQ(unit->rendered[0].size(), AudioUnit::kScheduledEventCapacity);
    EXPECT_EQ(unit->rendered[0].back().value, float(AudioUnit::kScheduledEventCapacity - 1));
    EXPECT_TRUE(unit->rendered[1].empty());
}

TEST_F(AudioUnitTest, RenderIsRefusedWithoutResourcesOrBeyondTheFrameLimit) {
    // One frame above the limit is already refused.
    EXPECT_EQ(renderAt(0, unit->maximumFramesToRender() + 1), kAudioUnitErr_TooManyFramesToProcess);
    AudioUnitRenderActionFlags flags = 0;
    EXPECT_EQ(render(&flags, nullptr, 16, 0, nullptr, nullptr, nullptr), kAudioUnitErr_InvalidParameter);
    // The block fetched earlier can still be called after this, but it reports that the unit is
    // uninitialized.
    unit->deallocateRenderResources();
    EXPECT_EQ(renderAt(0), kAudioUnitErr_Uninitialized);
    // None of the three refused calls got as far as the unit's own render block.
    EXPECT_TRUE(unit->rendered.empty());
}

TEST_F(AudioUnitTest, BusFormatIsFixedWhileResourcesAreAllocatedAndCheckedOnAllocation) {
    std::string error;
    EXPECT_FALSE(unit->bus_->setFormat(AudioFormat::standard(48000.0, 2), &error));
    EXPECT_FALSE(error.empty());
    unit->deallocateRenderResources();
    EXPECT_TRUE(unit->bus_->setFormat(AudioFormat::standard(48000.0, 2)));
    // With a maximum of 2 channels, the 3-channel format below is refused; a sample rate of 0 is
    // refused as well.
    unit->bus_->setMaximumChannelCount(2);
    EXPECT_FALSE(unit->bus_->setFormat(AudioFormat::standard(48000.0, 3)));
    EXPECT_FALSE(unit->bus_->setFormat(AudioFormat::standard(0.0, 2)));
    // The refused formats leave the last accepted one in place.
    EXPECT_EQ(unit->bus_->format().sampleRate(), 48000.0);

    // A frame limit of 0 makes allocation fail, and the unit stays unallocated.
    unit->setMaximumFramesToRender(0);
    EXPECT_FALSE(unit->allocateRenderResources(&error));
    EXPECT_FALSE(unit->renderResourcesAllocated());
}

TEST_F(AudioUnitTest, FullStateRoundTripsThroughASubclassAndTheDocumentForm) {
    unit->kernelData = {'{', '}'};
    const fnd::Value saved = unit->fullState();
    EXPECT_EQ(saved["type"].asInt(), int64_t(kAudioUnitType_MusicDevice));

    // The second unit starts with empty kernelData, so equal bytes afterwards can only have come
    // from the saved state.
    auto other = std::make_shared<TestUnit>();
    ASSERT_TRUE(other->init(unit->componentDescription(), nullptr));
    // The document form reaches the subclass's setFullState(), which is what restores kernelData.
    other->setFullStateForDocument(saved);
    EXPECT_EQ(other->kernelData, unit->kernelData);
    EXPECT_EQ(other->fullStateForDocument(), saved);
}

TEST(AudioUnit, NamesComeFromTheComponentNameAndEveryOfferedViewConfigurationIsAccepted) {
    AudioUnit unit;
    EXPECT_FALSE(unit.audioUnitName());
    // The text before the colon becomes the manufacturer's name and the text after it the unit's
    // name, without the space.
    unit.setComponentName("Maker: Synth");
    EXPECT_EQ(unit.audioUnitName(), "Synth");
    EXPECT_EQ(unit.manufacturerName(), "Maker");

    auto config = std::make_shared<AudioUnitViewConfiguration>();
    // The result holds positions in the offered list: null at 1 is left out, while the same
    // configuration counts at both 0 and 2.
    EXPECT_EQ(unit.supportedViewConfigurations({config, nullptr, config}), (std::set<size_t>{0, 2}));
}

TEST(ViewController, BaseFactoryReportsThatItMakesNoAudioUnit) {
    ViewController controller;
    std::string error;
    EXPECT_EQ(controller.createAudioUnitWithComponentDescription({}, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

} // namespace
