/*
 * Drives the whole plugin from its parameters and reads the effect back from program bytes,
 * channel state and rendered audio. The fixture writes one constant multisound into a folder,
 * points the shared store at it and then builds the plugin. Tests set a parameter by its step and
 * look at the oscillator blocks of program 0, where one parameter may write several blocks. Pitch
 * bend is read from the channel instead, after a Process call. The last test builds a new plugin
 * per run and compares the audio sample for sample.
 */
#include <gtest/gtest.h>

#include <memory>

#include "FornelPlugin.h"
#include "FornelTestSupport.h"

using namespace velmar::sorvik::plugin::fornel;

namespace {

class FornelInstrument : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fornel_test::makeFolder("instrument");
        FornelMultiSoundStore::SetFolder(folder_.string());
        fornel_test::writeFile(folder_, 0, fornel_test::constantSamples(0, 2000));
        // Built last, because creating the engine already loads multisound 0: the folder must be
        // set and the file written by then. TearDown drops the plugin before it deletes the
        // folder.
        plugin_ = std::make_unique<FornelPlugin>();
    }
    void TearDown() override {
        plugin_.reset();
        std::filesystem::remove_all(folder_);
    }
    Fornel& fornel() { return plugin_->Instrument(); }
    const uint8_t* osc(int n) { return fornel().ToneGenerator().EditProgram(0) + FornelTG::OscOffset(n); }
    // Turns a step into the normalised value the plugin takes, with steps - 1 as 1.0. OSC TUNE has
    // 199 steps, so step 109 becomes 109 / 198 and stands for -99 + 109 = +10.
    void set(int index, int step) {
        fornel().SetFloatParameter(index, float(step) / float(Fornel::Rows()[size_t(index)].steps - 1));
    }
    std::filesystem::path folder_;
    std::unique_ptr<FornelPlugin> plugin_;
};

} // namespace

TEST_F(FornelInstrument, RowsHaveTheirStepsRangesAndTexts) {
    // A value is minimum + step, and steps is maximum - minimum + 1. The text of PITCH EG INT is
    // not linear: these cases fit 0.01 per count up to 50, 0.05 up to 60 and 0.2 beyond, so step
    // 176 is value 61 and reads +1.2.
    const struct {
        int index;
        const char* name;
        int steps, minimum, maximum;
        int step;
        const char* text;
    } rows[] = {
        {0, "OSC PCM", 63, 0, 62, 0, "GA PULSE BASS"},  {1, "OSC CH 1 LEVEL", 128, 0, 127, 0, "  0"},
        {4, "OSC OCTAVE", 4, -2, 1, 3, "+1"},           {5, "OSC TRANSPOSE", 25, -12, 12, 0, "-12"},
        {6, "OSC TUNE", 199, -99, 99, 198, "+99"},      {7, "OSC DETUNE", 100, 0, 99, 5, " 5"},
        {9, "OSC DELAY TIME", 98, 0, 97, 97, " KeyOff"}, {9, "OSC DELAY TIME", 98, 0, 97, 41, "    250"},
        {9, "OSC DELAY TIME", 98, 0, 97, 96, "   5000"}, {10, "OSC BASE NOTE", 8, 0, 7, 0, "32T"},
        {11, "OSC DELAY TIMES", 16, 0, 15, 15, "16"},   {13, "PITCH BENDRANGE", 73, -60, 12, 72, "+12"},
        {14, "PITCH EG INT", 231, -115, 115, 0, "-12.0"}, {14, "PITCH EG INT", 231, -115, 115, 115, " 0.00"},
        {14, "PITCH EG INT", 231, -115, 115, 165, "+0.50"}, {14, "PITCH EG INT", 231, -115, 115, 166, "+0.55"},
        {14, "PITCH EG INT", 231, -115, 115, 176, " +1.2"}, {14, "PITCH EG INT", 231, -115, 115, 55, "-1.00"},
        {27, "AMP EG SL", 100, 0, 99, 99, "99"},        {37, "LFO WAVEFORM", 21, 0, 20, 20, "Random 6 (Vec)"},
        {41, "LFO BASE NOTE", 8, 0, 7, 7, "1"},         {52, "VOICE MODE", 2, 0, 1, 1, "Mono"},
        {53, "SINGLE TRIGGER", 2, 0, 1, 0, "No"},       {56, "PITCH BEND", 16384, 0, 16383, 0, "-8192"},
        {56, "PITCH BEND", 16384, 0, 16383, 16383, "+8191"}, {57, "DAMPER", 128, 0, 127, 127, "127"},
    };
    for (const auto& r : rows) {
        const Fornel::Row& row = Fornel::Rows()[size_t(r.index)];
        EXPECT_STREQ(row.name, r.name);
        EXPECT_EQ(row.steps, r.steps) << r.name;
        EXPECT_EQ(row.minimum, r.minimum) << r.name;
        EXPECT_EQ(row.maximum, r.maximum) << r.name;
        set(r.index, r.step);
        EXPECT_EQ(fornel().GetParameterDisplay(r.index), r.text) << r.name << " " << r.step;
    }
    // Defaults, as values of the engine (the step that gives them).
    const struct {
        int index, value;
    } defaults[] = {{1, 127}, {4, 0}, {6, 0}, {13, 0}, {14, 0}, {22, 127}, {27, 99}, {29, 99}, {35, 99}, {51, 127}, {56, 8192}};
    for (const auto& c : defaults) {
        const Fornel::Row& row = Fornel::Rows()[size_t(c.index)];
        EXPECT_EQ(row.minimum + row.defaultStep, c.value) << row.name;
    }
    velmar::pelk::ParameterDescription d;
    EXPECT_TRUE(plugin_->getParameterDescription(27, &d));
    EXPECT_STREQ(d.name, "AMP EG SL");
    EXPECT_EQ(d.value, 99u);
    EXPECT_FALSE(plugin_->getParameterDescription(58, &d));
    EXPECT_EQ(plugin_->getParameterDisplay(58), "");
    EXPECT_EQ(plugin_->numParameters(), 58);
}

// A value out of range leaves the stored one as it was instead of being clamped; a clamp would
// turn 1.0001 into 1.0 and break the comparison with the earlier value. 1.0 itself is still
// accepted and writes 127 to the level byte.
TEST_F(FornelInstrument, OutOfRangeValuesAreIgnored) {
    fornel().SetFloatParameter(1, 0.5f);
    const float before = fornel().GetFloatParameter(1);
    for (float bad : {1.0001f, -0.1f}) {
        fornel().SetFloatParameter(1, bad);
        EXPECT_EQ(fornel().GetFloatParameter(1), before) << bad;
    }
    fornel().SetFloatParameter(1, 1.0f);
    EXPECT_EQ(fornel().GetFloatParameter(1), 1.0f);
    EXPECT_EQ(osc(0)[3], 127);
    fornel().SetFloatParameter(58, 0.5f);
    EXPECT_EQ(fornel().GetFloatParameter(58), 0.0f);
}

// Oscillator 0 keeps the plain tune, 1 gets tune - detune and 2 gets tune + detune, stored as
// signed 16-bit numbers with the high byte first. Changing the tune alone must rewrite all three
// with the detune still set: -20 with 7 gives -27 and -13.
TEST_F(FornelInstrument, DetuneSpreadsOscillatorsOneAndTwoAroundTheTune) {
    set(6, 99 + 10); // tune +10
    set(7, 7);       // detune 7
    auto tune = [this](int n) { return int(int16_t(uint16_t(osc(n)[35] << 8 | osc(n)[36]))); };
    EXPECT_EQ(tune(0), 10);
    EXPECT_EQ(tune(1), 3);
    EXPECT_EQ(tune(2), 17);
    set(6, 99 - 20);
    EXPECT_EQ(tune(0), -20);
    EXPECT_EQ(tune(1), -27);
    EXPECT_EQ(tune(2), -13);
}

TEST_F(FornelInstrument, DelayTimeNeverDelaysOscillatorZero) {
    for (int step : {0, 10, 97}) {
        set(9, step);
        EXPECT_EQ(osc(0)[8], 0);
        EXPECT_EQ(osc(1)[8], step);
        EXPECT_EQ(osc(2)[8], step);
    }
    set(8, 1);
    set(10, 5);
    set(11, 2);
    // Byte 12 packs three parameters: number 8 in bit 7, the base note in bits 4 to 6 and the
    // times in the low nibble. Steps 1, 5 and 2 give 0x80 | 0x50 | 0x02 = 0xD2.
    EXPECT_EQ(osc(1)[12], 0x80 | 5 << 4 | 2);
}

TEST_F(FornelInstrument, PitchBendSendsFullBytesAndTheChunkIsEmpty) {
    set(56, 16383);
    std::vector<float> l(64), r(64);
    float* out[] = {l.data(), r.data()};
    fornel().ToneGenerator().Process(out, 2, 1);
    // Step 16383 lies 8191 above the centre, yet the channel must hold the full 8192.
    EXPECT_EQ(fornel().ToneGenerator().GetChannel(0).bend, 8192);
    set(56, 8192);
    fornel().ToneGenerator().Process(out, 2, 1);
    EXPECT_EQ(fornel().ToneGenerator().GetChannel(0).bend, 0);
    void* data = reinterpret_cast<void*>(0x1);
    unsigned long size = 77;
    plugin_->getChunk(&data, size);
    EXPECT_EQ(size, 77u);
    EXPECT_EQ(data, reinterpret_cast<void*>(0x1));
}

TEST_F(FornelInstrument, RendersTheSameInAnyBlockSize) {
    auto renderWith = [this](int block) {
        plugin_ = std::make_unique<FornelPlugin>();
        set(51, 100);
        std::vector<float> all;
        std::vector<float> l(4096), r(4096);
        std::vector<velmar::pelk::MidiMessage> midi;
        // Events sit at fixed frames of the whole run and are handed over relative to their block:
        // with 512 frames, the note at 1000 falls in the block starting at 512, at offset 488.
        // Clearing the list first keeps a note from being sent again with the next block.
        for (int at = 0; at < 40000; at += block) {
            const int n = std::min(block, 40000 - at);
            midi.clear();
            if (at <= 1000 && 1000 < at + n)
                midi.emplace_back(0x90, 60, 100, uint64_t(1000 - at));
            if (at <= 30000 && 30000 < at + n)
                midi.emplace_back(0x80, 60, 0, uint64_t(30000 - at));
            velmar::pelk::ProcessDataStructure<float> data;
            float* out[] = {l.data(), r.data()};
            data.outputs = out;
            data.frames = uint32_t(n);
            data.midiInEvents = &midi;
            plugin_->process2(data);
            all.insert(all.end(), l.begin(), l.begin() + n);
        }
        return all;
    };
    const std::vector<float> reference = renderWith(512);
    float peak = 0.0f;
    for (float v : reference)
        peak = std::max(peak, std::abs(v));
    // Silent runs would be equal too, so the reference must first prove that it sounds.
    EXPECT_GT(peak, 0.01f);
    for (int block : {1, 3, 64, 2048})
        EXPECT_EQ(renderWith(block), reference) << block;
}
