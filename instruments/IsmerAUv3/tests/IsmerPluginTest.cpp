// The Ismer processor: the 92 engine parameters and two controller levels, the normalised
// values, the render block and the kit's volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "IsmerPlugin.h"
#include "IsmerProgramDataProvider.h"
#include "plugin/RingBuffer.h"

using namespace velmar::sorvik::plugin::ismer;
using velmar::pelk::MidiMessage;

namespace {

// Holds everything one process2 call needs. The data member points into the same object, at
// outputs, midi and ring, so a Block must stay where it was built: a copied or moved one would
// carry pointers to the old object's members.
struct Block {
    explicit Block(uint32_t frames) : left(frames), right(frames) {
        data.outputs = outputs;
        data.frames = frames;
        data.midiInEvents = &midi;
        data.parameterChanges = &ring;
    }
    std::vector<float> left, right;
    // Initialised after left and right because members are built in declaration order; moved above
    // them, it would call data() on vectors that do not exist yet.
    float* outputs[2] = {left.data(), right.data()};
    std::vector<MidiMessage> midi;
    velmar::pelk::RingBuffer<velmar::pelk::ValueChange<float>> ring{64};
    velmar::pelk::ProcessDataStructure<float> data;
};

struct CountingListener : velmar::pelk::PluginListener {
    void parametersUpdated() override { ++calls; }
    int calls = 0;
};

// True at the first sample that is not exactly 0, however small, so a false result means exact
// digital silence. An empty vector counts as silent.
bool sounds(const std::vector<float>& x) {
    for (float v : x)
        if (v != 0.0f)
            return true;
    return false;
}

} // namespace

// The numbering is 4 voices x 22 parameters (0..87), then the effect's four (88..91), then volume
// and expression (92, 93): 94 in all. Number 24 is therefore voice 1's parameter 2, and 87 is
// voice 3's parameter 21.
TEST(IsmerPlugin, ParametersAddressVoicesTheEffectAndTheKitLevels) {
    IsmerPlugin plugin;
    EXPECT_EQ(plugin.numParameters(), 94);
    EXPECT_EQ(plugin.numOutputs(), 2);
    EXPECT_EQ(plugin.numInputs(), 0);
    EXPECT_EQ(plugin.getSubType(), 1);
    EXPECT_EQ(plugin.typeText(), "analog drum");
    velmar::pelk::ParameterDescription d;
    ASSERT_TRUE(plugin.getParameterDescription(87, &d));
    EXPECT_STREQ(d.name, "FX Send");
    EXPECT_EQ(d.maximum, 1.0f);
    EXPECT_EQ(d.steps, 1.0f);
    ASSERT_TRUE(plugin.getParameterDescription(24, &d));
    EXPECT_STREQ(d.name, "Lo Limit");
    EXPECT_EQ(d.maximum, 2047.0f);
    // 91 is the effect's edit 2.
    plugin.setParameter(91, 1.0f);
    EXPECT_EQ(plugin.engine().getFxParameter(0, 3), 127);
    // Full scale on the effect's first parameter stores 29, where edit 2 above stores 127: each
    // parameter scales by its own maximum.
    plugin.setParameter(88, 1.0f);
    EXPECT_EQ(plugin.engine().getFxParameter(0, 0), 29);
    EXPECT_FALSE(plugin.getParameterDisplay(88).empty());
    // 87 is voice 3's FX Send; numbers from 94 address number 0.
    plugin.setParameter(87, 1.0f);
    EXPECT_EQ(plugin.engine().getParameter(3, kFxSend), 1);
    plugin.setParameter(95, 0.0f);
    EXPECT_EQ(plugin.engine().getParameter(0, kPitch), 0);
    // 92 and 93 are the kit's volume and expression, 0..127 from 127, outside the chunk.
    void* chunk = nullptr;
    unsigned long size = 0;
    plugin.getChunk(&chunk, size);
    // Copied at once, because the second getChunk call below overwrites both chunk and size.
    const std::vector<uint8_t> before(static_cast<uint8_t*>(chunk), static_cast<uint8_t*>(chunk) + size);
    for (int number : {92, 93}) {
        SCOPED_TRACE(number);
        ASSERT_TRUE(plugin.getParameterDescription(number, &d));
        EXPECT_STREQ(d.name, number == 92 ? "Volume" : "Expression");
        EXPECT_EQ(d.minimum, 0.0f);
        EXPECT_EQ(d.maximum, 127.0f);
        // The step is given in normalised units, so one level out of 127 is 1/127; a switch such
        // as FX Send has the single step 1.0.
        EXPECT_EQ(d.steps, 1.0f / 127.0f);
        EXPECT_EQ(plugin.getParameter(number), 1.0f);
        EXPECT_EQ(plugin.getParameterDisplay(number), "127");
        // 0.5 x 127 is 63.5, which is shown as 64: halves round up.
        plugin.setParameter(number, 0.5f);
        EXPECT_EQ(plugin.getParameterDisplay(number), "64");
        plugin.setParameter(number, 0.0f);
        EXPECT_EQ(plugin.getParameter(number), 0.0f);
        EXPECT_EQ(plugin.getParameterDisplay(number), "0");
    }
    EXPECT_EQ(plugin.engine().getParameter(0, kPitch), 0);
    plugin.getChunk(&chunk, size);
    EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(chunk), static_cast<uint8_t*>(chunk) + size), before);
}

TEST(IsmerPlugin, NormalisedValuesBecomeSteps) {
    IsmerPlugin plugin;
    plugin.setParameter(17, 1.0f);
    EXPECT_EQ(plugin.engine().getParameter(0, kLevel), 127);
    EXPECT_EQ(plugin.getParameter(17), 1.0f);
    EXPECT_EQ(plugin.getParameterDisplay(17), "127");
    struct Row {
        int number;
        float value;
        int stored;
    };
    // Rounding to the nearest step, by example: a switch turns on at 0.5 and stays off at 0.49; a
    // 0..3 parameter gives 1.5, stored as 2; a 0..127 one gives 63.5, stored as 64. Numbers 43, 26
    // and 30 belong to voice 1, so the split into voice and parameter is tested too.
    for (const Row row : {Row{20, 0.5f, 1}, Row{20, 0.49f, 0}, Row{43, 0.5f, 1}, Row{43, 0.49f, 0},
                          Row{26, 0.5f, 2}, Row{4, 1.0f, 3}, Row{30, 0.5f, 64}})
        {
            plugin.setParameter(row.number, row.value);
            // The quotient by 22 is the voice and the remainder its parameter: 43 gives voice 1,
            // parameter 21.
            EXPECT_EQ(plugin.engine().getParameter(row.number / 22, row.number % 22), row.stored)
                << row.number << " " << row.value;
        }
    // Relies on the last row above, which left 64 in voice 1's parameter 8.
    EXPECT_EQ(plugin.getParameterDisplay(30), "Center");
}

TEST(IsmerPlugin, ABlockWithoutOutputsConsumesNothing) {
    IsmerPlugin plugin;
    Block block(256);
    block.midi = {MidiMessage(0x90, 36, 100, 0)};
    block.ring.push({17, 0.0f, 0, 0});
    // With no outputs the call must leave the queued change in the ring and start no voice; level
    // still reads its default of 100.
    block.data.outputs = nullptr;
    plugin.process2(block.data);
    EXPECT_FALSE(block.ring.empty());
    EXPECT_FALSE(plugin.engine().voice(0).Active());
    EXPECT_EQ(plugin.engine().getParameter(0, kLevel), 100);
    // The next block takes both: the change applies before the note sounds.
    block.data.outputs = block.outputs;
    plugin.process2(block.data);
    EXPECT_TRUE(block.ring.empty());
    EXPECT_EQ(plugin.engine().getParameter(0, kLevel), 0);
    // At the old level of 100 the note would have left nonzero samples, so silence shows that the
    // level change came first.
    EXPECT_FALSE(sounds(block.left));
}

TEST(IsmerPlugin, RendersNotesAsFloatsAndTellsTheListener) {
    IsmerPlugin plugin;
    CountingListener listener;
    plugin.setListener(&listener);
    Block block(512);
    plugin.process2(block.data);
    // This block brings no parameter change, yet the listener is told once; the block with a
    // change below adds exactly one more call.
    EXPECT_EQ(listener.calls, 1); // the first block
    EXPECT_FALSE(sounds(block.left));
    // Status 0x99 is a note on for channel 10, while the other tests send 0x90, channel 1. Note 37
    // plays voice 1, whose noise level the queued change raises.
    block.midi = {MidiMessage(0x99, 37, 127, 0)};
    block.ring.push({22 + kNoiseLevel, 1.0f, 0, 0});
    plugin.process2(block.data);
    EXPECT_EQ(listener.calls, 2);
    EXPECT_TRUE(sounds(block.left));
    for (float v : block.left)
        ASSERT_LE(std::fabs(v), 1.0f);
}

TEST(IsmerPlugin, TheOutputIsTheEngineOnTheFloatScaleWithoutItsOffset) {
    // A tom retriggered fast: every hit starts on a positive half-wave, which the engine's
    // 16-bit output keeps as an offset.
    IsmerPlugin plugin;
    // Declared before the engine it is attached to, so that it is destroyed after it.
    IsmerProgramDataProvider store;
    iVORTANER engine(44100.0f);
    engine.attachProgramStore(&store);
    // The plugin's own engine and the bare one get the same settings; otherwise the comparison
    // below would measure the settings instead of the output path.
    for (auto* e : {&plugin.engine(), &engine}) {
        e->setParameter(2, kDecay, 90);
        e->setParameter(2, kPitch, 40);
    }
    double pluginSum = 0.0, engineSum = 0.0, first = 0.0;
    std::vector<int16_t> left(512), right(512);
    int16_t* pair[2] = {left.data(), right.data()};
    for (int b = 0; b < 200; ++b) {
        Block block(512);
        std::vector<MidiMessage> notes;
        // One hit every 4 x 512 = 2,048 frames, about 46 ms at 44,100 Hz, so each new hit cuts
        // into the tail of the previous one.
        if (b % 4 == 0)
            notes = {MidiMessage(0x90, 38, 127, 7)};
        block.midi = notes;
        plugin.process2(block.data);
        engine.processEvents(&notes);
        engine.processAudio(pair, 512);
        for (size_t i = 0; i < 512; ++i) {
            if (b == 0 && i < 100) { // at the start the two agree to the float scale
                // The tolerance of 0.001 is about 33 steps of the 16-bit scale. Only the first 100
                // frames are compared, before removing the offset pulls the two signals apart.
                EXPECT_NEAR(block.left[i], float(left[i]) / 32767.0f, 1e-3f) << i;
            }
            pluginSum += block.left[i];
            engineSum += left[i] / 32767.0;
        }
        if (b == 0)
            first = engineSum;
    }
    EXPECT_GT(first, 0.0);
    // The engine's mean must exceed 0.004, about 131 steps of 16 bits. Without a real offset here,
    // the next check, that the plugin keeps less than a tenth of it, would prove little.
    EXPECT_GT(std::fabs(engineSum) / (200 * 512), 0.004);
    EXPECT_LT(std::fabs(pluginSum) / (200 * 512), 0.1 * std::fabs(engineSum) / (200 * 512));
}

TEST(IsmerPlugin, ABlockLongerThanTheEngineTakesItsNotesInPieces) {
    // Renders the same three notes with any block length. That length must divide the frame count,
    // because each pass adds a whole block to the result.
    auto render = [](uint32_t frames, uint32_t block) {
        IsmerPlugin plugin;
        std::vector<float> out;
        for (uint32_t at = 0; at < frames; at += block) {
            Block b(block);
            // A note goes into the block that contains its frame, with its offset counted from
            // that block's start: in blocks of 500, frame 4,200 becomes offset 200 of the block at
            // 4,000.
            for (uint32_t t : {100u, 2500u, 4200u})
                if (t >= at && t < at + block)
                    b.midi.push_back(MidiMessage(0x90, uint8_t(36 + t % 4), 110, t - at));
            plugin.process2(b.data);
            out.insert(out.end(), b.left.begin(), b.left.end());
        }
        return out;
    };
    EXPECT_EQ(render(6000, 6000), render(6000, 500));
}

// A kit struck on all four notes at the start, rendered in blocks of `block` frames; the
// volume and expression are set at frame 1,024 and back to 127 at frame 2,048.
std::vector<float> kitAt(int volume, int expression, uint32_t block) {
    IsmerPlugin plugin;
    std::vector<float> out;
    // The block length must divide 1,024. Otherwise no block starts at 1,024 or 2,048 and the
    // level changes are never sent; 512 and 16 both fit.
    for (uint32_t at = 0; at < 4096; at += block) {
        Block b(block);
        if (at == 0)
            for (uint8_t note = 36; note <= 39; ++note)
                b.midi.push_back(MidiMessage(0x90, note, 120, 0));
        if (at == 1024 || at == 2048) {
            const bool back = at == 2048;
            b.ring.push({IsmerPlugin::kVolumeParameter, back ? 1.0f : float(volume) / 127.0f, 0, 0});
            b.ring.push({IsmerPlugin::kExpressionParameter, back ? 1.0f : float(expression) / 127.0f, 0, 0});
        }
        plugin.process2(b.data);
        out.insert(out.end(), b.left.begin(), b.left.end());
    }
    return out;
}

TEST(IsmerPlugin, VolumeAndExpressionScaleTheKitAfterAGlide) {
    const std::vector<float> full = kitAt(127, 127, 512);
    // Guards the comparison below: if the reference were silent in this stretch, any gain would
    // seem to match.
    ASSERT_TRUE(sounds(std::vector<float>(full.begin() + 1024, full.begin() + 2048)));
    struct Row {
        int volume, expression;
    };
    for (const Row row : {Row{64, 127}, Row{127, 64}, Row{100, 30}, Row{0, 127}}) {
        SCOPED_TRACE(testing::Message() << row.volume << " " << row.expression);
        const float v = float(row.volume) / 127.0f, e = float(row.expression) / 127.0f;
        // Both levels act by their square and multiply together: volume 64 with expression 127
        // gives (64/127)^2, about 0.254.
        const float gain = v * v * e * e;
        const std::vector<float> quiet = kitAt(row.volume, row.expression, 512);
        // Each change steps the gain toward its target over 64 frames, then holds it.
        for (size_t i = 0; i < 2112; ++i) {
            // The expected gain at frame i. Frame 1,024 has already moved 1/64 of the way and
            // frame 1,087 reaches the target; the return runs the same way from 2,048 to 2,111.
            float at = 1.0f;
            if (i >= 2048)
                at = gain + (1.0f - gain) * float(i - 2047) / 64.0f;
            else if (i >= 1088)
                at = gain;
            else if (i >= 1024)
                at = 1.0f + (gain - 1.0f) * float(i - 1023) / 64.0f;
            ASSERT_NEAR(quiet[i], full[i] * at, 1e-6f) << i;
        }
        // Back at full level the output is the untouched kit's, bit for bit.
        EXPECT_TRUE(std::equal(quiet.begin() + 2112, quiet.end(), full.begin() + 2112));
        // However the host cuts its calls, the glide is the same.
        EXPECT_EQ(kitAt(row.volume, row.expression, 16), quiet);
    }
}
