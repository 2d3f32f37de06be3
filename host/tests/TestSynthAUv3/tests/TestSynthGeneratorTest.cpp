/*
 * Feeds the generator MIDI and parameter changes one block at a time, with no host around it, and
 * checks the samples and state that result. Block holds the output buffers and event queues: a
 * test fills the queues, calls run and inspects the returned left channel. The generator carries
 * voices and parameters over from one run to the next, so the order of runs matters. The chunk
 * test renders nothing and compares parameter values only.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "TestSynthGenerator.h"
#include "plugin/MidiMessage.h"
#include "plugin/ProcessDataStructure.h"
#include "plugin/RingBuffer.h"

namespace {

using testsynth::TestSynthGenerator;
using velmar::pelk::MidiMessage;

// Renders one block with the given MIDI and parameter changes; returns the left channel.
struct Block {
    std::vector<float> left, right;
    velmar::pelk::RingBuffer<velmar::pelk::ValueChange<float>> changes{64};
    std::vector<MidiMessage> midi;

    std::vector<float> run(TestSynthGenerator& generator, uint32_t frames) {
        // Filled with 1 rather than 0, so a frame the generator fails to write shows up as sound
        // where silence is expected.
        left.assign(frames, 1.0f);
        right.assign(frames, 1.0f);
        float* outputs[2] = {left.data(), right.data()};
        velmar::pelk::ProcessDataStructure<float> data;
        data.outputs = outputs;
        data.frames = frames;
        data.parameterChanges = &changes;
        data.midiInEvents = &midi;
        generator.process2(data);
        // Without this the next run would send the same notes again.
        midi.clear();
        return left;
    }
};

// Gives samples.size() when the block is silent throughout.
size_t firstSound(const std::vector<float>& samples) {
    return size_t(std::find_if(samples.begin(), samples.end(), [](float s) { return s != 0.0f; }) -
                  samples.begin());
}

TEST(TestSynthGenerator, NotesStartAtTheirFrameAndFadeToSilenceAfterRelease) {
    TestSynthGenerator generator;
    Block block;
    block.midi.emplace_back(0x90, 69, 127, 100);
    const std::vector<float> first = block.run(generator, 256);
    EXPECT_EQ(firstSound(first), 101u) << "silent up to the note's frame (the sine starts at phase 0)";
    EXPECT_EQ(block.left, block.right);
    EXPECT_EQ(generator.activeVoices(), 1);

    block.midi.emplace_back(0x80, 69, 0, 0);
    // At most 200 blocks, 102400 frames, so a voice that never ends fails the check below instead
    // of hanging the test.
    for (int i = 0; i < 200 && generator.activeVoices() > 0; ++i)
        block.run(generator, 512);
    EXPECT_EQ(generator.activeVoices(), 0);
    const std::vector<float> after = block.run(generator, 64);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](float s) { return s == 0.0f; }));
}

TEST(TestSynthGenerator, ParameterChangesApplyAtTheirOffset) {
    TestSynthGenerator generator;
    Block block;
    block.midi.emplace_back(0x90, 60, 100, 0);
    block.run(generator, 4410); // past the attack
    // Frame 300 splits the block: frames before it keep the old volume, and 300 to 511 must be
    // exactly zero, which leaves no room for a fade.
    block.changes.push({TestSynthGenerator::kVolume, 0.0f, 300, 0});
    const std::vector<float> samples = block.run(generator, 512);
    EXPECT_GT(*std::max_element(samples.begin(), samples.begin() + 300), 0.01f);
    EXPECT_TRUE(std::all_of(samples.begin() + 300, samples.end(), [](float s) { return s == 0.0f; }));
    EXPECT_EQ(generator.getParameter(TestSynthGenerator::kVolume), 0.0f);
}

TEST(TestSynthGenerator, ChunkRoundTripsAndDamagedChunksChangeNothing) {
    TestSynthGenerator source;
    // One value per parameter, so the list must grow with kNumParameters. The values differ, so a
    // swapped order would show.
    const float values[] = {0.1f, 0.2f, 0.3f, 0.4f, 1.0f};
    for (int i = 0; i < TestSynthGenerator::kNumParameters; ++i)
        source.setParameter(i, values[i]);
    void* data = nullptr;
    unsigned long size = 0;
    source.getChunk(&data, size);
    const std::vector<uint8_t> chunk(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);

    TestSynthGenerator target;
    std::vector<uint8_t> copy = chunk;
    target.setChunk(copy.data(), copy.size());
    for (int i = 0; i < TestSynthGenerator::kNumParameters; ++i)
        EXPECT_EQ(target.getParameter(i), values[i]);

    TestSynthGenerator untouched;
    const float before = untouched.getParameter(0);
    std::vector<uint8_t> truncated(chunk.begin(), chunk.end() - 2);
    std::vector<uint8_t> wrongMagic = chunk;
    wrongMagic[0] = 'X';
    std::vector<uint8_t> hugeCount = chunk;
    hugeCount[8] = 0xFF;
    // The same generator takes the three chunks in turn, so one that gets through also fails the
    // checks after it.
    for (std::vector<uint8_t>* bad : {&truncated, &wrongMagic, &hugeCount}) {
        untouched.setChunk(bad->data(), bad->size());
        EXPECT_EQ(untouched.getParameter(0), before);
    }
    untouched.setChunk(nullptr, 0);
    EXPECT_EQ(untouched.getParameter(0), before);

    // Values out of range are clamped, non-finite ones ignored.
    untouched.setParameter(1, 7.0f);
    untouched.setParameter(2, NAN);
    EXPECT_EQ(untouched.getParameter(1), 1.0f);
    EXPECT_TRUE(std::isfinite(untouched.getParameter(2)));
}

} // namespace
