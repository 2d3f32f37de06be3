// The pad engine: parameter map and texts, pitch bend, event order, exclusive groups,
// the arpeggiator, output saturation and centring, the program block with its
// migrations, and the effect memory an effect type makes when prepared.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "PadFixtures.h"
#include "effects/EffectMemoryReserve.h"
#include "padengine/Corvo.h"
#include "plugin/ByteWriter.h"
#include "plugin/RenderThread.h"
#include "plugin/RingBuffer.h"
#include "samples/CorvoSampleLibrary.h"

namespace {

using namespace velmar::sorvik::plugin::corvo;
using namespace pad_fixtures;

constexpr int kPartBase = 19;
constexpr int kTranspose = 9, kStart = 6, kEnd = 7, kSustain = 14, kExAssign = 4, kMute = 1, kLevel = 16,
              kTrig = 2;
constexpr int kMasterLevel = 307, kArpSwitch = 308, kArpMode = 309, kArpSpeed = 310, kBendRange = 311,
              kPitchBend = 312, kRepeatSwitch1 = 313;

float stepValue(int value, int minimum, int maximum) {
    return float(value - minimum) / float(maximum - minimum);
}

std::unique_ptr<Corvo> makeEngine() {
    return std::make_unique<Corvo>(44100.0f, 10.0f, Corvo::EGTimeSettings{}, 16, 1, false);
}

// An engine with a library over the documents folder and a one-second sample on every pad
// that sounds at full sustain.
class PadEngine : public testing::Test {
protected:
    void SetUp() override {
        writeConstant("tone.wav", 44100, 12000, 2);
        library_.import("Fiskel");
        engine_ = makeEngine();
        engine_->setSampleLibrary(&library_);
        for (int p = 0; p < 16; ++p) {
            engine_->setIdParameter(p * kPartBase, userIdentifier("tone.wav"));
            engine_->setParameterValueAsFloat(p * kPartBase + kSustain, 1.0f);
            engine_->setParameterValueAsFloat(p * kPartBase + kLevel, 1.0f);
        }
        engine_->waitForSamples();
        render(*engine_, 1);
    }

    velmar::pelk::CorvoSampleLibrary library_;
    std::unique_ptr<Corvo> engine_;
};

TEST(CorvoParameters, MapNamesAndSteps) {
    auto engine = makeEngine();
    EXPECT_EQ(engine->numberOfParameters(), 329);
    struct Named {
        int index;
        const char* name;
    } names[] = {{0, "Pad1:Sample"},  {18, "Pad1:Send"},        {303, "Pad16:Send"},
                 {304, "MFX:Type"},   {306, "MFX:Edit2"},       {307, "Master Level"},
                 {312, "Pitch Bend"}, {313, "Pad1:Note Repea"}, {288, "Pad16:Note Repea"}};
    velmar::pelk::ParameterDescription d;
    for (const Named& n : names) {
        ASSERT_TRUE(engine->getParameterDescription(n.index, &d));
        EXPECT_EQ(std::string(d.name, strnlen(d.name, 16)).substr(0, std::strlen(n.name)), n.name) << n.index;
    }
    engine->getParameterDescription(288, &d);
    EXPECT_EQ(std::string(d.name, 16), "Pad16:Note Repea");
    engine->getParameterDescription(11, &d);
    EXPECT_FLOAT_EQ(d.steps, 1.0f / 20000.0f);
    engine->getParameterDescription(6, &d);
    EXPECT_EQ(d.steps, 0.0f);
    EXPECT_FALSE(engine->getParameterDescription(329, &d));

    for (int i = 0; i < 329; ++i)
        EXPECT_EQ(engine->isIdParam(i), i < 304 && i % 19 == 0) << i;
    EXPECT_FALSE(engine->isIdParam(-19));

    engine->setParameterValueAsFloat(kTranspose, stepValue(1200, -2400, 2400));
    EXPECT_EQ(engine->getParameterDisplay(kTranspose), "+12.00");
    engine->setParameterValueAsFloat(11, stepValue(155, 0, 20000));
    EXPECT_EQ(engine->getParameterDisplay(11), "15.5");
    engine->setParameterValueAsFloat(kArpMode, stepValue(2, 0, 3));
    EXPECT_EQ(engine->getParameterDisplay(kArpMode), "Up/Down");
    engine->setParameterValueAsFloat(kArpSpeed, stepValue(8, 0, 11));
    EXPECT_EQ(engine->getParameterDisplay(kArpSpeed), "1/16T");
    EXPECT_EQ(engine->getParameterDisplay(8), "100");
    EXPECT_EQ(engine->getParameterDisplay(18), "Bypass");
    EXPECT_EQ(engine->getParameterDisplay(kRepeatSwitch1), "On");
    EXPECT_EQ(engine->getParameterDisplay(kBendRange), "+12");
    EXPECT_EQ(engine->getParameterDisplay(400), "");
    EXPECT_EQ(engine->getParameterValueAsFloat(0), 0.0f);
    EXPECT_FLOAT_EQ(engine->getParameterValueAsFloat(kTranspose), stepValue(1200, -2400, 2400));
    EXPECT_EQ(engine->getStatus(16), 0.0f);
    EXPECT_EQ(engine->getStatus(3), -1.0f);
}

TEST(CorvoParameters, BendRangeAndPitchBendTuneEveryPart) {
    auto engine = makeEngine();
    struct Case {
        int range, bend, offset;
    } cases[] = {
        {12, 8191, 1200}, {12, -8192, -1200}, {12, -8191, -1200}, {-12, 8191, -1200}, {2, 4096, 100}};
    for (const Case& c : cases) {
        engine->setParameterValueAsFloat(kBendRange, stepValue(c.range, -24, 24));
        engine->setParameterValueAsFloat(kPitchBend, stepValue(c.bend, -8192, 8191));
        EXPECT_EQ(engine->bendOffset(), c.offset) << c.range << " " << c.bend;
    }
}

// The runtime prepares every value of a program load on the main thread: the effect type
// makes the memory its slot's new type needs, once, and nothing else makes any; the type
// set while rendering then changes in the block it lands in.
TEST(CorvoParameters, AnEffectTypeMakesItsMemoryWhenPrepared) {
    using velmar::sorvik::plugin::cadrix::effects::EffectMemoryReserve;
    constexpr int kEffectType = 304, kEffectEdit1 = 305, kCompressor = 17, kBpmDelay = 13;
    auto engine = makeEngine();
    EffectMemoryReserve::holdRefills(true);
    struct Case {
        int index, value;
        bool makes;
    } cases[] = {{kEffectType, kCompressor, false},
                 {kEffectEdit1, kBpmDelay, false},
                 {kMasterLevel, kBpmDelay, false},
                 {kEffectType, kBpmDelay, true},
                 {kEffectType, kBpmDelay, false}};
    for (const Case& c : cases) {
        const uint64_t before = EffectMemoryReserve::samplesMade();
        engine->prepareParameter(c.index, stepValue(c.value, 0, 29));
        EXPECT_EQ(EffectMemoryReserve::samplesMade() > before, c.makes) << c.index << " " << c.value;
    }
    {
        const velmar::pelk::RenderThread::Scope rendering;
        engine->setParameterValueAsFloat(kEffectType, stepValue(kBpmDelay, 0, 29));
        render(*engine, Corvo::kEffectGrid);
    }
    EXPECT_EQ(engine->effect(0).GetCurrentEffect(), engine->effect(0).GetEffect(kBpmDelay));
    EffectMemoryReserve::holdRefills(false);
}

TEST_F(PadEngine, BendMovesThePitchByTheRange) {
    EXPECT_EQ(engine_->part(3).pitchTarget(), 4096);
    engine_->setParameterValueAsFloat(kPitchBend, 1.0f);
    EXPECT_EQ(engine_->part(3).pitchTarget(), 8192);
    engine_->setParameterValueAsFloat(kPitchBend, 0.0f);
    EXPECT_EQ(engine_->part(3).pitchTarget(), 2048);
}

TEST_F(PadEngine, NotesPlayTheirPadsAndExclusiveGroupsChoke) {
    engine_->setParameterValueAsFloat(0 * kPartBase + kExAssign, stepValue(1, 0, 15));
    engine_->setParameterValueAsFloat(1 * kPartBase + kExAssign, stepValue(1, 0, 15));
    const Rendered first = render(*engine_, 256, {{0x90, 36, 100}, {0x99, 38, 100}, {0x90, 20, 100}});
    EXPECT_GE(engine_->getStatus(0), 0.0f);
    EXPECT_GE(engine_->getStatus(2), 0.0f);
    EXPECT_GT(first.left.back(), 0.05f);
    render(*engine_, 2048, {{0x90, 37, 100}});
    EXPECT_EQ(engine_->getStatus(0), -1.0f); // choked by pad 2 of the same group
    EXPECT_GE(engine_->getStatus(1), 0.0f);
    EXPECT_GE(engine_->getStatus(2), 0.0f); // group 0 never chokes
}

TEST_F(PadEngine, AParameterChangeAtANoteFrameComesFirst) {
    velmar::pelk::RingBuffer<velmar::pelk::ValueChange<float>> ring(16);
    ring.push({4 * kPartBase + kMute, 1.0f, 10, 0});
    ring.push({5 * kPartBase + kMute, 1.0f, 3000, 0}); // lies beyond this block
    std::vector<velmar::pelk::MidiMessage> midi{{0x90, 40, 100, 10}, {0x90, 41, 100, 2047}};
    std::vector<float> left(2048), right(2048);
    float* outputs[2] = {left.data(), right.data()};
    velmar::pelk::ProcessDataStructure<float> data;
    data.outputs = outputs;
    data.frames = 2048;
    data.parameterChanges = &ring;
    data.midiInEvents = &midi;
    EXPECT_TRUE(engine_->process(data));
    EXPECT_EQ(engine_->getStatus(4), -1.0f); // muted before its note
    EXPECT_GE(engine_->getStatus(5), 0.0f);  // its mute waits for the next block
    EXPECT_EQ(engine_->program().parts[5].mute, 0);
    render(*engine_, 2048);
    EXPECT_EQ(engine_->program().parts[5].mute, 1);
}

TEST_F(PadEngine, MasterLevelSaturatesButTheOutputStaysInRange) {
    engine_->setParameterValueAsFloat(kMasterLevel, 1.0f);
    std::vector<std::vector<uint8_t>> all;
    for (uint8_t n = 36; n < 52; ++n)
        all.push_back({0x90, n, 127});
    const Rendered out = render(*engine_, 4096, all);
    float peak = 0;
    for (float v : out.left)
        peak = std::max(peak, std::abs(v));
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.99f);
    // At master 0 the output falls silent: exactly zero once the output's centring gate
    // has closed and its high-pass has settled after the full-scale step.
    engine_->setParameterValueAsFloat(kMasterLevel, 0.0f);
    const Rendered quiet = render(*engine_, 32768);
    EXPECT_EQ(quiet.left.back(), 0.0f);
}

// The fixture's sample is a constant: pure offset, which the output's centring takes away
// within a few tens of milliseconds and ends in exact zeros once the sample has stopped.
TEST_F(PadEngine, AnOffsetInASampleNeverReachesTheOutput) {
    const Rendered note = render(*engine_, 2 * 44100, {{0x90, 36, 127}});
    EXPECT_GT(note.left[64 + 10], 0.1f); // the strike itself sounds
    float offset = 0;
    // Up to the fade that ends the sample (the last 512 frames of its one second).
    for (size_t i = 11025; i < 44100 - 512; ++i)
        offset = std::max({offset, std::abs(note.left[i]), std::abs(note.right[i])});
    EXPECT_LT(offset, 0.002f);
    // The high-pass's answer to the sample's last frame settles within half a second.
    for (size_t i = 44100 + 22050; i < note.left.size(); ++i) {
        ASSERT_EQ(note.left[i], 0.0f) << "frame " << i;
        ASSERT_EQ(note.right[i], 0.0f) << "frame " << i;
    }
}

TEST_F(PadEngine, ArpeggiatorStepsThroughTheHeldPads) {
    engine_->setTempo(120.0f);
    EXPECT_EQ(engine_->arpStepFrames(), 5513u);
    struct Case {
        int mode;
        std::vector<int> pads;
    } cases[] = {{0, {3, 5, 3, 5}}, {1, {5, 3, 5, 3}}, {2, {3, 5, 5, 3, 3, 5}}, {3, {3, 5, 3, 5}}};
    for (const Case& c : cases) {
        engine_->setParameterValueAsFloat(kArpSwitch, 1.0f);
        engine_->setParameterValueAsFloat(kArpMode, stepValue(c.mode, 0, 3));
        engine_->setParameterValueAsFloat(kArpSpeed, stepValue(7, 0, 11));
        std::vector<int> played;
        // Pads 3 and 5 are held in that order; the newest sound is the one nearest its start.
        render(*engine_, 1, {{0x90, 39, 100}, {0x90, 41, 100}});
        for (size_t step = 0; step < c.pads.size(); ++step) {
            const float a = engine_->getStatus(3), b = engine_->getStatus(5);
            played.push_back(b < 0 || (a >= 0 && a < b) ? 3 : 5);
            render(*engine_, 5513);
        }
        EXPECT_EQ(played, c.pads) << c.mode;
        render(*engine_, 1, {{0x80, 39, 0}, {0x80, 41, 0}});
        render(*engine_, 2048);
        for (int p = 0; p < 16; ++p)
            EXPECT_EQ(engine_->getStatus(p), -1.0f);
        engine_->setParameterValueAsFloat(kArpSwitch, 0.0f);
    }
}

// A sample change arriving in the render thread's parameter ring is loaded off that
// thread; the pad keeps its old sample until the new one is ready, then switches, and the
// old one goes back to the sample centre.
TEST_F(PadEngine, ASampleChangeInTheRingSwitchesThePadOnceLoaded) {
    writeConstant("other.wav", 22050, 3000);
    library_.refresh();
    CorvoPCMSample* before = engine_->part(6).sample();
    ASSERT_NE(before, nullptr);
    const uint64_t holders = before->retainCount();
    velmar::pelk::RingBuffer<velmar::pelk::ValueChange<float>> ring(4);
    ring.push({6 * kPartBase, 0.0f, 0, userIdentifier("other.wav")});
    velmar::pelk::ProcessDataStructure<float> data;
    data.frames = 16;
    data.parameterChanges = &ring;
    engine_->process(data);
    EXPECT_EQ(engine_->program().parts[6].sample, userIdentifier("other.wav"));
    engine_->waitForSamples();
    render(*engine_, 16);
    CorvoPCMSample* after = engine_->part(6).sample();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_TRUE(after->loaded());
    EXPECT_EQ(after->length(), 22050u);
    engine_->waitForSamples();
    EXPECT_EQ(before->retainCount(), holders - 1);

    // An identifier nobody knows leaves the pad without a sample: its notes are silent.
    ring.push({6 * kPartBase, 0.0f, 0, 12345});
    engine_->process(data);
    engine_->waitForSamples();
    render(*engine_, 64, {{0x90, 42, 100}});
    EXPECT_EQ(engine_->part(6).sample(), nullptr);
    EXPECT_EQ(engine_->getStatus(6), -1.0f);
}

// A note on a pad whose new sample is still loading waits for it and then plays it from
// its start; offline, the block itself waits, so the note plays at its frame.
TEST_F(PadEngine, ANoteAfterASampleChangePlaysTheNewSampleWhole) {
    writeConstant("other.wav", 22050, 3000);
    library_.refresh();
    struct Case {
        bool offline;
        const char* sample;
        uint32_t length;
    };
    for (const Case& c : {Case{false, "other.wav", 22050}, Case{true, "tone.wav", 44100}}) {
        SCOPED_TRACE(c.offline ? "offline" : "real time");
        velmar::pelk::RingBuffer<velmar::pelk::ValueChange<float>> ring(4);
        ring.push({6 * kPartBase, 0.0f, 0, userIdentifier(c.sample)});
        std::vector<velmar::pelk::MidiMessage> midi{{0x90, 42, 100, 8}};
        velmar::pelk::ProcessDataStructure<float> data;
        data.frames = 16;
        data.parameterChanges = &ring;
        data.midiInEvents = &midi;
        data.renderingOffline = c.offline;
        engine_->process(data);
        if (!c.offline) {
            EXPECT_FALSE(engine_->part(6).isPlaying()) << "the old sample must not sound";
            engine_->waitForSamples();
            render(*engine_, 16);
        }
        ASSERT_NE(engine_->part(6).sample(), nullptr);
        EXPECT_EQ(engine_->part(6).sample()->length(), c.length);
        EXPECT_TRUE(engine_->part(6).isPlaying());
        EXPECT_LE(engine_->part(6).framePosition(), 16u) << "the note starts at the sample's start";
        render(*engine_, 1, {{0x80, 42, 0}});
        render(*engine_, 44100);
        engine_->waitForSamples();
    }
}

TEST_F(PadEngine, ArpSwitchOffStopsEverything) {
    engine_->setParameterValueAsFloat(kArpSwitch, 1.0f);
    render(*engine_, 64, {{0x90, 40, 100}});
    EXPECT_GE(engine_->getStatus(4), 0.0f);
    engine_->setParameterValueAsFloat(kArpSwitch, 0.0f);
    render(*engine_, 2048);
    EXPECT_EQ(engine_->getStatus(4), -1.0f);
}

TEST(CorvoProgramBlock, RoundTripsEveryParameterAndResetsTheBend) {
    auto engine = makeEngine();
    for (int i = 0; i < 329; ++i)
        if (!engine->isIdParam(i))
            engine->setParameterValueAsFloat(i, float((i * 37) % 101) / 100.0f);
    engine->setIdParameter(19 * 7, 0x1122334455667788ull);
    void* block = nullptr;
    const unsigned long size = engine->getChunk(&block);
    ASSERT_EQ(size, 5196u);
    const std::vector<uint8_t> first(static_cast<uint8_t*>(block), static_cast<uint8_t*>(block) + size);
    EXPECT_EQ(std::vector<uint8_t>(first.begin(), first.begin() + 4), (std::vector<uint8_t>{2, 0, 0, 0}));
    for (int k = 0; k < 64; ++k) {
        EXPECT_EQ(first[size_t(4 + 72 + 80 * k + 34)], 0);
        EXPECT_EQ(first[size_t(4 + 72 + 80 * k + 35)], 0);
    }
    for (size_t i = 4 + 72 + 80 * 16; i < first.size(); ++i)
        ASSERT_EQ(first[i], 0) << i;

    auto other = makeEngine();
    other->setChunk(first.data(), first.size());
    for (int i = 0; i < 329; ++i) {
        if (i == kPitchBend)
            EXPECT_FLOAT_EQ(other->getParameterValueAsFloat(i), stepValue(0, -8192, 8191));
        else
            EXPECT_FLOAT_EQ(other->getParameterValueAsFloat(i), engine->getParameterValueAsFloat(i)) << i;
    }
    EXPECT_EQ(other->getIdParameter(19 * 7), 0x1122334455667788ull);
    void* again = nullptr;
    other->getChunk(&again);
    engine->setParameterValueAsFloat(kPitchBend, stepValue(0, -8192, 8191));
    engine->getChunk(&block);
    EXPECT_EQ(std::memcmp(again, block, size), 0);
}

// A block of an older layout: master 90, bend range 7, part 2 with group 3 and start 1.5,
// its note repeat bytes (not read) set.
std::vector<uint8_t> olderBlock(uint32_t version) {
    velmar::pelk::ByteWriter w;
    w.writeU32(version);
    w.writeI32(90);
    w.writeI32(7);
    w.writeI32(0);
    for (int i = 0; i < 12; ++i)
        w.writeI32(i == 0 ? 5 : 64);
    for (int k = 0; k < 64; ++k) {
        w.writeU64(0);
        w.writeI32(0);
        w.writeF32(k == 2 ? 1.5f : 0.0f);
        w.writeF32(1.0f);
        for (int32_t v : {100, 0, 0})
            w.writeI32(v);
        if (version == 1)
            w.writeI32(0x0101FFFF);
        for (int32_t v : {k == 2 ? 3 : 0, 0, 0, 0, 0, 0, 127, 0, 127, 64, 0})
            w.writeI32(v);
    }
    return w.bytes();
}

TEST(CorvoProgramBlock, MigratesOlderLayoutsAndIgnoresMismatches) {
    for (uint32_t version : {1u, 0u}) {
        auto engine = makeEngine();
        engine->setParameterValueAsFloat(kArpSwitch, 1.0f);
        engine->setParameterValueAsFloat(kArpSpeed, 0.0f);
        engine->setParameterValueAsFloat(kRepeatSwitch1 + 2, 0.0f);
        const std::vector<uint8_t> block = olderBlock(version);
        ASSERT_EQ(block.size(), version == 1 ? 5184u : 4928u);
        engine->setChunk(block.data(), block.size());
        const Corvo_Program& p = engine->program();
        EXPECT_EQ(p.masterLevel, 90);
        EXPECT_EQ(p.bendRange, 7);
        EXPECT_EQ(p.arpSwitch, 0);
        EXPECT_EQ(p.arpMode, 0);
        EXPECT_EQ(p.arpSpeed, 7);
        EXPECT_EQ(p.effects[0].type, 5);
        EXPECT_EQ(p.parts[2].exclusiveGroup, 3);
        EXPECT_EQ(p.parts[2].start, 1.0f);
        EXPECT_EQ(p.parts[2].repeatType, 0);
        EXPECT_EQ(engine->getParameterValueAsFloat(kRepeatSwitch1 + 2), 1.0f);
    }

    auto engine = makeEngine();
    std::vector<uint8_t> wrong = olderBlock(1);
    wrong[0] = 2; // a version word that does not belong to the size
    engine->setChunk(wrong.data(), wrong.size());
    std::vector<uint8_t> shortBlock = olderBlock(0);
    shortBlock[0] = 1;
    engine->setChunk(shortBlock.data(), shortBlock.size());
    engine->setChunk(nullptr, 5196);
    EXPECT_EQ(engine->program().masterLevel, 101);

    // A current block whose switch-off byte is set keeps the switch off.
    auto source = makeEngine();
    source->setParameterValueAsFloat(kRepeatSwitch1 + 4, 0.0f);
    void* block = nullptr;
    const unsigned long size = source->getChunk(&block);
    engine->setChunk(block, size);
    EXPECT_EQ(engine->getParameterValueAsFloat(kRepeatSwitch1 + 4), 0.0f);
}

} // namespace
