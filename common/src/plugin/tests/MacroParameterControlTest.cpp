#include "plugin/MacroParameterControl.h"
#include "plugin/ByteWriter.h"
#include "plugin/Generator.h"
#include "plugin/MacroSetLinear.h"
#include "plugin/MacroSetLinearFlipped.h"
#include "plugin/MacroSetQuantized.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace velmar::pelk;

namespace {

// Records what reaches the engine: at once through setParameter, or from the
// block queue with the offset each change was queued at.
class ControlRecordingGenerator : public Generator<float> {
public:
    using Change = std::tuple<int, float, uint32_t, uint64_t>;

    int numOutputs() override { return 2; }
    int numInputs() override { return 0; }
    void process2(ProcessDataStructure<float>& data) override {
        ValueChange<float> c;
        while (data.parameterChanges->pop(c))
            queued.emplace_back(c.index, c.value, c.offset, c.idValue);
    }
    int getType() const override { return 0; }
    int numParameters() override { return 16; }
    void setParameter(int index, float value) override { direct.emplace_back(index, value, 0, 0); }
    void setIdParameter(int index, unsigned long long value) override {
        direct.emplace_back(index, 0.0f, 0, value);
    }
    float getParameter(int) override { return 0; }
    bool getParameterDescription(int, ParameterDescription*) override { return false; }
    std::string getParameterDisplay(int) override { return {}; }
    void setTempo(float) override {}
    void setSampleRate(float) override {}
    void resume() override {}
    void suspend() override {}
    void getChunk(void**, unsigned long&) override {}
    void setChunk(void*, unsigned long) override {}
    int getProgram() override { return 0; }
    void setProgram(int) override {}
    int numPrograms() override { return 0; }

    std::vector<Change> direct;
    std::vector<Change> queued;
};

struct CountingListener : MacroParameterControlListener {
    void macroParameterControlChanged() override { ++calls; }
    int calls = 0;
};

struct ControlBlock {
    RingBuffer<ValueChange<float>> changes{1024};
    RingBuffer<ValueChange<float>> output{1024};
    ProcessDataStructure<float> data;
    ControlBlock() {
        data.parameterChanges = &changes;
        data.outputParameterChanges = &output;
    }
};

class MacroParameterControlTest : public ::testing::Test {
protected:
    ControlRecordingGenerator generator;
    MacroParameterControlTargetAny<Generator<float>*> target{&generator};
    CountingListener listener;
    MacroParameterControl control{&target, &listener};

    // Engine 3 over 0.2..0.8, engine 7 inverted over 0..1.
    void connectTwo() {
        control.addConnection(std::make_unique<MacroSetLinear>(3, 0.2f, 0.8f));
        control.addConnection(std::make_unique<MacroSetLinearFlipped>(7, 0.0f, 1.0f));
    }
};

// A control chunk in the current form, written field by field.
struct ControlRecord {
    uint32_t type;
    std::vector<uint8_t> payload;
};

std::vector<uint8_t> linearPayload(int32_t index, float from, float to) {
    ByteWriter w;
    w.writeI32(index);
    w.writeF32(from);
    w.writeF32(to);
    return w.take();
}

std::vector<uint8_t> currentChunk(const char* name, float steps, const std::vector<ControlRecord>& records,
                                  uint32_t version = 0x100) {
    ByteWriter w;
    w.writeBytes(".rev", 4);
    w.writeU32(version);
    char field[16] = {};
    std::strncpy(field, name, sizeof field - 1);
    w.writeBytes(field, sizeof field);
    w.writeF32(0.0f);
    w.writeF32(1.0f);
    w.writeU32(0x1234);
    w.writeF32(steps);
    w.writeI32(int32_t(records.size()));
    for (const auto& r : records) {
        w.writeU32(r.type);
        w.writeU32(uint32_t(r.payload.size()));
        w.writeBytes(r.payload.data(), r.payload.size());
    }
    return w.take();
}

std::vector<uint8_t> everyKindChunk() {
    ByteWriter quantized;
    quantized.writeI32(2);
    for (float v : {0.0f, 0.5f, 1.0f})
        quantized.writeF32(v);
    ByteWriter twoBinded;
    twoBinded.writeI32(9);
    for (float f : {0.0f, 0.4f, 1.0f, 0.6f})
        twoBinded.writeF32(f);
    for (uint32_t w : {5u, 12u, 1u, 12u})
        twoBinded.writeU32(w);
    const auto a = linearPayload(9, 0.0f, 0.4f), b = linearPayload(9, 0.4f, 1.0f);
    twoBinded.writeBytes(a.data(), a.size());
    twoBinded.writeBytes(b.data(), b.size());

    std::vector<ControlRecord> records;
    for (uint32_t t : {0, 1, 3, 4, 5, 6, 7, 8})
        records.push_back({t, linearPayload(int32_t(t) + 10, 0.1f, 0.9f)});
    records.push_back({2, quantized.take()});
    records.push_back({9, twoBinded.take()});
    return currentChunk("Cutoff", 5, records);
}

} // namespace

TEST_F(MacroParameterControlTest, SettingDrivesEveryConnectedEngineParameterAtOnce) {
    connectTwo();
    control.setParameter(0.25f);
    ASSERT_EQ(generator.direct.size(), 2u);
    EXPECT_EQ(std::get<0>(generator.direct[0]), 3);
    EXPECT_FLOAT_EQ(std::get<1>(generator.direct[0]), 0.35f);
    EXPECT_EQ(std::get<0>(generator.direct[1]), 7);
    EXPECT_FLOAT_EQ(std::get<1>(generator.direct[1]), 0.75f);
    EXPECT_EQ(control.getParameter(false), 0.25f);
    EXPECT_EQ(control.getParameter(true), 0.25f);

    generator.direct.clear();
    control.setIdParameter(0x1122334455ull);
    EXPECT_EQ(control.getIdParameter(), 0x1122334455ull);
    EXPECT_EQ(generator.direct, (std::vector<ControlRecordingGenerator::Change>{{3, 0.0f, 0, 0x1122334455ull},
                                                                         {7, 0.0f, 0, 0x1122334455ull}}));
}

TEST_F(MacroParameterControlTest, QueuedChangesReachTheEngineAtTheirOffsets) {
    connectTwo();
    ControlBlock block;
    control.enqueueParameterChanges(1.0f, 17, block.data);
    control.enqueueIdParameterChanges(42, 300, block.data);
    generator.process2(block.data);

    const std::vector<ControlRecordingGenerator::Change> expected = {
        {3, 0.8f, 17, 0}, {7, 0.0f, 17, 0}, {3, 0.0f, 300, 42}, {7, 0.0f, 300, 42}};
    ASSERT_EQ(generator.queued.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(std::get<0>(generator.queued[i]), std::get<0>(expected[i])) << i;
        EXPECT_FLOAT_EQ(std::get<1>(generator.queued[i]), std::get<1>(expected[i])) << i;
        EXPECT_EQ(std::get<2>(generator.queued[i]), std::get<2>(expected[i])) << i;
        EXPECT_EQ(std::get<3>(generator.queued[i]), std::get<3>(expected[i])) << i;
    }
    // An identifier leaves the plain value alone; a plain value clears the identifier.
    EXPECT_EQ(control.getParameter(false), 1.0f);
    EXPECT_EQ(control.getIdParameter(), 42u);
    control.enqueueParameterChanges(0.5f, 0, block.data);
    EXPECT_EQ(control.getIdParameter(), 0u);
    EXPECT_TRUE(generator.direct.empty());
}

TEST_F(MacroParameterControlTest, AutomationMovesOnlyTheEngineUntilItReturns) {
    connectTwo();
    ControlBlock block;
    control.enqueueParameterChanges(0.5f, 0, block.data);
    EXPECT_FALSE(control.enqueueParameterChangesIfAutomated(0, block.data));

    control.enqueueAutomationParameterChanges(1.0f, 8, block.data);
    EXPECT_EQ(control.getParameter(true), 1.0f);
    EXPECT_EQ(control.getParameter(false), 0.5f);

    EXPECT_TRUE(control.enqueueParameterChangesIfAutomated(64, block.data));
    EXPECT_EQ(control.getParameter(true), 0.5f);
    EXPECT_FALSE(control.enqueueParameterChangesIfAutomated(65, block.data));

    generator.process2(block.data);
    ASSERT_EQ(generator.queued.size(), 6u);
    EXPECT_EQ(std::get<2>(generator.queued[2]), 8u);
    EXPECT_FLOAT_EQ(std::get<1>(generator.queued[2]), 0.8f);
    EXPECT_EQ(std::get<2>(generator.queued[4]), 64u);
    EXPECT_FLOAT_EQ(std::get<1>(generator.queued[4]), 0.5f);
}

TEST_F(MacroParameterControlTest, OneCurvePerEngineParameter) {
    connectTwo();
    EXPECT_EQ(listener.calls, 2);
    control.addConnection(std::make_unique<MacroSetQuantized>(3));
    EXPECT_EQ(control.numberOfConnections(), 2u);
    EXPECT_EQ(control.getConnection(0)->getType(), MacroSetType::Linear);
    EXPECT_EQ(listener.calls, 2);
}

TEST_F(MacroParameterControlTest, ParameterIsReadWithinRange) {
    const std::pair<float, float> cases[] = {{-0.5f, 0.0f}, {1.5f, 1.0f}, {0.3f, 0.3f}};
    for (auto [set, read] : cases) {
        control.setParameter(set);
        EXPECT_EQ(control.getParameter(false), read) << set;
        EXPECT_EQ(control.getParameter(true), read) << set;
    }
}

TEST(MacroParameterDisplayTest, ShowsStepNumbersOrTexts) {
    struct Case {
        float steps;
        std::vector<nlohmann::json> texts;
        float x;
        std::string expected;
    };
    const Case cases[] = {
        {0, {}, 0.0f, "0"},
        {0, {}, 0.5f, "64"},
        {0, {}, 1.0f, "127"},
        {5, {}, 0.0f, "0"},
        {5, {}, 0.3f, "1"},
        {5, {}, 1.0f, "4"},
        {5, {}, 7.0f, "4"},
        {5, {}, -1.0f, "0"},
        {5, {}, NAN, "0"},
        {5, {"Off", "On"}, 0.0f, "Off"},
        {5, {"Off", "On"}, 0.25f, "On"},
        {5, {"Off", "On"}, 1.0f, "On"},
        {0.5f, {}, 1.0f, "0"},
        {1, {"Only"}, 1.0f, "Only"},
    };
    for (const auto& c : cases) {
        MacroParameterControl control(nullptr, nullptr);
        const auto chunk = currentChunk("P", c.steps, {});
        ASSERT_TRUE(control.setChunk(chunk.data(), chunk.size()));
        control.setParameterExpression(c.texts);
        EXPECT_EQ(control.getParameterDisplay(c.x), c.expected) << "steps " << c.steps << " at " << c.x;
    }
}

TEST_F(MacroParameterControlTest, DisplayTextsMustAllBeStrings) {
    control.setParameterExpression({"Low", "High"});
    control.setParameter(1.0f);
    ::testing::internal::CaptureStderr();
    control.setParameterExpression({"A", 3});
    EXPECT_FALSE(::testing::internal::GetCapturedStderr().empty());
    EXPECT_EQ(control.getParameterDisplay(), "High");
}

TEST_F(MacroParameterControlTest, ChunkLoadsDescriptionAndCurvesAndRoundTrips) {
    connectTwo();
    control.setParameter(0.7f);
    control.setIdParameter(99);
    listener.calls = 0;

    const auto chunk = everyKindChunk();
    ASSERT_TRUE(control.setChunk(chunk.data(), chunk.size()));
    EXPECT_EQ(control.getChunk(), chunk);

    const auto* d = control.getParameterDescription();
    EXPECT_STREQ(d->name, "Cutoff");
    EXPECT_EQ(d->steps, 5.0f);
    EXPECT_EQ(d->value, 0x1234u);
    ASSERT_EQ(control.numberOfConnections(), 10u);
    EXPECT_EQ(control.getConnection(9)->getType(), MacroSetType::TwoBinded);
    EXPECT_EQ(listener.calls, 11); // once on clearing, once per curve
    EXPECT_EQ(control.getParameter(false), 0.0f);
    EXPECT_EQ(control.getIdParameter(), 0u);

    // The loaded curves drive the engine.
    generator.direct.clear();
    control.setParameter(1.0f);
    ASSERT_EQ(generator.direct.size(), 10u);
    EXPECT_FLOAT_EQ(std::get<1>(generator.direct[0]), 0.9f);
    EXPECT_EQ(std::get<0>(generator.direct[9]), 9);
}

TEST_F(MacroParameterControlTest, UnknownCurveKindsArePassedOver) {
    const auto chunk =
        currentChunk("X", 0, {{0, linearPayload(1, 0, 1)}, {23, {1, 2, 3}}, {0, linearPayload(2, 0, 1)}});
    ASSERT_TRUE(control.setChunk(chunk.data(), chunk.size()));
    EXPECT_EQ(control.numberOfConnections(), 2u);
    EXPECT_EQ(control.getConnection(1)->getIndex(), 2);
}

TEST_F(MacroParameterControlTest, BadChunksAreRefusedAndChangeNothing) {
    const auto good = everyKindChunk();
    std::vector<std::pair<std::string, std::vector<uint8_t>>> bad;
    for (size_t n = 1; n < good.size(); ++n)
        bad.emplace_back("truncated to " + std::to_string(n),
                         std::vector<uint8_t>(good.begin(), good.begin() + n));
    bad.emplace_back("version", currentChunk("X", 0, {}, 0x200));
    bad.emplace_back("short payload", currentChunk("X", 0, {{3, std::vector<uint8_t>(8)}}));
    bad.emplace_back("ragged table", currentChunk("X", 0, {{2, std::vector<uint8_t>(9)}}));
    auto negative = currentChunk("X", 0, {});
    std::memset(negative.data() + 40, 0xFF, 4);
    bad.emplace_back("negative count", negative);
    bad.emplace_back("old form ragged", std::vector<uint8_t>(32 + 13, 1));

    connectTwo();
    control.setParameter(0.4f);
    const auto before = control.getChunk();
    listener.calls = 0;
    for (const auto& [what, chunk] : bad) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(control.setChunk(chunk.data(), chunk.size())) << what;
        EXPECT_FALSE(::testing::internal::GetCapturedStderr().empty()) << what;
    }
    EXPECT_EQ(control.getChunk(), before);
    EXPECT_EQ(control.getParameter(false), 0.4f);
    EXPECT_EQ(listener.calls, 0);
    EXPECT_FALSE(control.setChunk(nullptr, 0));
}

TEST_F(MacroParameterControlTest, OldFormChunkGivesLinearCurves) {
    ByteWriter w;
    char name[16] = "Resonance";
    w.writeBytes(name, sizeof name);
    w.writeZeros(16);
    for (int i = 0; i < 2; ++i) {
        w.writeI32(20 + i);
        w.writeF32(0.25f);
        w.writeF32(0.5f);
    }
    control.setParameter(0.6f);
    ASSERT_TRUE(control.setChunk(w.bytes().data(), w.size()));
    EXPECT_STREQ(control.getParameterDescription()->name, "Resonance");
    EXPECT_EQ(control.getParameterDescription()->maximum, 1.0f);
    EXPECT_EQ(control.getParameter(false), 0.0f);
    ASSERT_EQ(control.numberOfConnections(), 2u);
    EXPECT_EQ(control.getConnection(1)->getIndex(), 21);
    EXPECT_EQ(control.getConnection(1)->getValue(1.0f), 0.5f);
}

TEST_F(MacroParameterControlTest, LoadedNamesAreAlwaysTerminated) {
    auto chunk = currentChunk("", 0, {});
    std::memset(chunk.data() + 8, 'A', 16);
    ASSERT_TRUE(control.setChunk(chunk.data(), chunk.size()));
    EXPECT_EQ(std::strlen(control.getParameterDescription()->name), 15u);
}
