#include <gtest/gtest.h>

#include <vector>

#include "engine/BrenikVst.h"

namespace {

struct Call {
    float* in0;
    float* out0;
    float* out3;
    int frames;
};

// A core that records what the shell renders and the MIDI it takes.
class RecordingCore : public BrenikCore {
public:
    std::vector<Call> replacing, accumulating;
    std::vector<std::vector<int>> midi;
    void ProcessReplacing(float** in, float** out, int frames) override {
        replacing.push_back({in ? in[0] : nullptr, out[0], out[3], frames});
    }
    void Process(float** in, float** out, int frames) override {
        accumulating.push_back({in ? in[0] : nullptr, out[0], out[3], frames});
    }
    void MidiInNoSema(int status, int data1, int data2, int offset, bool flag) override {
        midi.push_back({status, data1, data2, offset, flag});
    }
    void MidiIn(int status, int data1, int data2, int delta) override { midi.push_back({status, data1, data2, delta}); }
};

class AutomationListener : public BrenikNqtAudioPluginListener {};

} // namespace

TEST(BrenikVst, DeclaresAFourOutputSynthWithChunks) {
    RecordingCore core;
    BrenikVst shell(nullptr, &core);
    const AEffect* effect = shell.getAeffect();
    EXPECT_EQ(effect->uniqueID, int32_t(0x56514D56)); // "VQMV"
    EXPECT_EQ(effect->numInputs, 0);
    EXPECT_EQ(effect->numOutputs, 4);
    EXPECT_TRUE(effect->flags & effFlagsCanReplacing);
    EXPECT_TRUE(effect->flags & effFlagsProgramChunks);
    EXPECT_TRUE(effect->flags & effFlagsIsSynth);
    EXPECT_FLOAT_EQ(core.GetTempo(), 104.5f);
    EXPECT_TRUE(shell.Initialize());
}

TEST(BrenikVst, CutsBlocksIntoSubBlocksOfAtMost32Frames) {
    RecordingCore core;
    BrenikVst shell(nullptr, &core);
    std::vector<float> channels[4];
    float* outputs[4];
    for (int c = 0; c < 4; ++c) {
        channels[c].assign(100, 0.0f);
        outputs[c] = channels[c].data();
    }
    float input[100];
    float* inputs[4] = {input, input, input, input};

    shell.processReplacing(nullptr, outputs, 100);
    ASSERT_EQ(core.replacing.size(), 4u);
    const int frames[] = {32, 32, 32, 4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(core.replacing[size_t(i)].frames, frames[i]);
        EXPECT_EQ(core.replacing[size_t(i)].out0, outputs[0] + 32 * i);
        EXPECT_EQ(core.replacing[size_t(i)].out3, outputs[3] + 32 * i);
        EXPECT_EQ(core.replacing[size_t(i)].in0, nullptr);
    }
    // The shell declares no inputs, so even a given input array is not read.
    shell.process(inputs, outputs, 33);
    ASSERT_EQ(core.accumulating.size(), 2u);
    EXPECT_EQ(core.accumulating[1].frames, 1);
    EXPECT_EQ(core.accumulating[1].out0, outputs[0] + 32);
    EXPECT_EQ(core.accumulating[1].in0, nullptr);

    shell.processReplacing(nullptr, outputs, 0);
    shell.processReplacing(nullptr, outputs, -5);
    EXPECT_EQ(core.replacing.size(), 4u);
    // The converter's callbacks pass whole blocks on.
    shell.OnFsConvProcessReplacing(nullptr, outputs, 100);
    EXPECT_EQ(core.replacing.back().frames, 100);
}

TEST(BrenikVst, UnpacksConverterMidiAndForwardsEvents) {
    RecordingCore core;
    BrenikVst shell(nullptr, &core);
    shell.OnFsConvMidiEvent(0x90403C00u, 17);
    ASSERT_EQ(core.midi.size(), 1u);
    EXPECT_EQ(core.midi[0], (std::vector<int>{0x90, 0x40, 0x3C, 0, false}));
    VstMidiEvent event;
    event.midiData[0] = 0xB0, event.midiData[1] = 1, event.midiData[2] = 64, event.deltaFrames = 9;
    VstEvent* list[] = {&event};
    VstEvents events{1, list};
    EXPECT_EQ(shell.processEvents(&events), 1);
    EXPECT_EQ(core.midi.back(), (std::vector<int>{0xB0, 1, 64, 9}));
    EXPECT_EQ(shell.OnFsConvGetMinimumTempo(), 20.0);
    EXPECT_EQ(shell.OnFsConvGetMaximumTempo(), 400.0);
}

TEST(BrenikVst, OutputConfigurationFlagsAndAutomation) {
    RecordingCore core;
    BrenikVst shell(nullptr, &core);
    EXPECT_FALSE(shell.outputConfigurationChanged());
    shell.EnableOutput34(true);
    EXPECT_TRUE(shell.output34Enabled());
    EXPECT_TRUE(shell.outputConfigurationChanged());
    float buffer[8] = {};
    float* outputs[4] = {buffer, buffer, buffer, buffer};
    shell.processReplacing(nullptr, outputs, 8); // a render clears the change flag
    EXPECT_FALSE(shell.outputConfigurationChanged());
    EXPECT_TRUE(shell.output34Enabled());

    // The core's automation request reaches the shell (its listener) as a parameter change.
    struct Core : RecordingCore {
        int index = -1;
        float value = 0.0f;
        void SetParameterFloat(int, int i, float v, int) override { index = i, value = v; }
    } automated;
    BrenikVst other(nullptr, &automated);
    automated.SetParameterAutoFloat(0, 12, 0.75f, 0);
    EXPECT_EQ(automated.index, 12);
    EXPECT_FLOAT_EQ(automated.value, 0.75f);
}
