// The Ismer engine: notes to voices, block timing, the buses and effect slot, the master
// stage, display texts and programs.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "IsmerProgramDataProvider.h"
#include "iVORTANER.h"

using namespace velmar::sorvik::plugin::ismer;
using velmar::pelk::MidiMessage;

namespace {

// A sound that starts at frame f of the input appears at frame f + 64 of the output, because the
// engine hands out one grid of silence first.
constexpr unsigned kLate = iVORTANER::kEffectGrid;

// The store is declared before the engine, so it is destroyed after it and the engine's plain
// pointer stays valid for the engine's whole life.
struct Engine {
    Engine() { engine.attachProgramStore(&store); }
    // Renders `frames` (in blocks of `block`) after the block's notes; both channels.
    std::array<std::vector<int16_t>, 2> render(std::vector<MidiMessage> notes, unsigned frames,
                                                unsigned block = 512) {
        std::array<std::vector<int16_t>, 2> out{std::vector<int16_t>(frames), std::vector<int16_t>(frames)};
        for (unsigned at = 0; at < frames; at += block) {
            const unsigned n = std::min(block, frames - at);
            std::vector<MidiMessage> now;
            // The engine takes note times relative to the block, so each note goes only to the
            // block that contains it, with a new stamp: at a block size of 512, a note at 700
            // reaches the second block as 188.
            for (const MidiMessage& m : notes)
                if (m.getTime() >= at && m.getTime() < at + n)
                    now.emplace_back(m.getData()[0], m.getData()[1], m.getData()[2], m.getTime() - at);
            engine.processEvents(&now);
            int16_t* pair[2] = {out[0].data() + at, out[1].data() + at};
            engine.processAudio(pair, n);
        }
        return out;
    }
    IsmerProgramDataProvider store;
    iVORTANER engine{44100.0f};
};

MidiMessage noteOn(int note, int velocity = 100, uint64_t time = 0, int channel = 0) {
    return MidiMessage(uint8_t(0x90 | channel), uint8_t(note), uint8_t(velocity), time);
}

// Looks at the frames from..to - 1, cut to the length of the signal.
bool sounds(const std::vector<int16_t>& x, size_t from = 0, size_t to = SIZE_MAX) {
    for (size_t i = from; i < std::min(to, x.size()); ++i)
        if (x[i] != 0)
            return true;
    return false;
}

} // namespace

// Every case gets a new engine, so no earlier note can still be sounding, and 2,048 frames leave
// ample room for the 64 frames of delay.
TEST(IsmerEngine, NotesThirtySixToThirtyNineTriggerTheVoicesOnAnyChannel) {
    for (int note = 36; note <= 39; ++note) {
        for (int channel : {0, 9, 15}) {
            Engine e;
            const auto out = e.render({noteOn(note, 100, 0, channel)}, 2048);
            EXPECT_TRUE(e.engine.voice(note - 36).Active()) << note;
            EXPECT_TRUE(sounds(out[0])) << note << " channel " << channel;
        }
    }
    // The four ignored messages are the notes just outside 36..39, a note-on with velocity 0 and a
    // note-off.
    for (const MidiMessage& ignored : {noteOn(35), noteOn(40), noteOn(36, 0), MidiMessage(0x80, 36, 100, 0)}) {
        Engine e;
        const auto out = e.render({ignored}, 2048);
        EXPECT_FALSE(sounds(out[0]) || sounds(out[1]));
    }
}

TEST(IsmerEngine, ANoteAtTheLastFramePlaysAndOneAtTheBlockEndIsDropped) {
    Engine last;
    // Frame 255 is the last of 256. The test asks the voice whether it is active, since its sound
    // would leave the engine only after this block.
    std::vector<MidiMessage> notes = {noteOn(36, 100, 255)};
    last.engine.processEvents(&notes);
    std::array<std::vector<int16_t>, 2> out{std::vector<int16_t>(256), std::vector<int16_t>(256)};
    int16_t* pair[2] = {out[0].data(), out[1].data()};
    last.engine.processAudio(pair, 256);
    EXPECT_TRUE(last.engine.voice(0).Active());

    Engine late;
    // Frame 256 equals the block length, so the render loop stops before it and the queue is
    // emptied. The second block would show a trigger that had been kept.
    notes = {noteOn(36, 100, 256)};
    late.engine.processEvents(&notes);
    late.engine.processAudio(pair, 256);
    late.engine.processAudio(pair, 256); // triggers never carry over
    EXPECT_FALSE(late.engine.voice(0).Active());
}

// Frames 1,301 and 1,302 force a slice of a single frame, and block sizes 3 and 100 do not line up
// with the 64-frame grid. The output must still match sample for sample, because the effect counts
// its grids from the start of the stream.
TEST(IsmerEngine, NotesPlayAtTheirFramesWhateverTheBlockSize) {
    const std::vector<MidiMessage> notes = {noteOn(36, 120, 10), noteOn(37, 90, 700), noteOn(38, 60, 1301),
                                            noteOn(39, 127, 1302)};
    Engine a;
    const auto whole = a.render(notes, 6000, 2048);
    // The first note at frame 10 cannot be heard before output frame 74, so everything up to there
    // must be zero.
    EXPECT_FALSE(sounds(whole[0], 0, 10 + kLate));
    EXPECT_TRUE(sounds(whole[0], 10 + kLate, 10 + kLate + 64));
    for (unsigned block : {1u, 3u, 64u, 100u}) {
        Engine b;
        EXPECT_EQ(b.render(notes, 6000, block), whole) << block;
    }
}

// With no send the effect bus stays silent, so changing the effect type must not alter a single
// sample. The second comparison, with a send of 1, shows that the effect does change the sound and
// that the first result means something.
TEST(IsmerEngine, AVoiceWithFxSendZeroPassesTheEffectUntouched) {
    auto render = [](int effectType, int send) {
        Engine e;
        e.engine.setParameter(0, kFxSend, send);
        e.engine.setFxParameter(0, 0, effectType);
        e.engine.setFxParameter(0, 1, 1);
        e.engine.setFxParameter(0, 2, 127);
        return e.render({noteOn(36, 127, 600)}, 8000);
    };
    constexpr int kDistortion = 20;
    EXPECT_EQ(render(kDistortion, 0), render(0, 0));
    EXPECT_NE(render(kDistortion, 1), render(0, 1));
}

TEST(IsmerEngine, MasterGainSaturatesAndTheSoftClipperMeetsFullScale) {
    struct Row {
        int32_t dry, effect;
        int16_t out;
    };
    // The gain takes 20,318 to 1,073,785,982, just over 2^30, so that row reaches the saturation
    // branch. 8,192 on both buses equals 16,384 on one, since only the sum counts.
    for (const Row row : {Row{0, 0, 0}, Row{16384, 0, 31539}, Row{20318, 0, 32767}, Row{-20318, 0, -32767},
                          Row{32767, 32767, 32767}, Row{-32767, -32767, -32767}, Row{8192, 8192, 31539}})
        EXPECT_EQ(iVORTANER::MasterSample(row.dry, row.effect), row.out) << row.dry << " + " << row.effect;
    // 52,849 x 20,317 stays below 2^30; the clipper leaves full scale flat.
    EXPECT_EQ(iVORTANER::MasterSample(20317, 0), 32767);
    // The sweep over the whole input range finds overflow or a step at zero: the output may stay
    // level but must never fall as the input rises.
    int16_t previous = iVORTANER::MasterSample(-32767, 0);
    for (int32_t x = -32766; x <= 32767; ++x) {
        const int16_t y = iVORTANER::MasterSample(x, 0);
        ASSERT_GE(y, previous) << x;
        previous = y;
    }
}

// An effect is switched on, so this covers the whole path: neither the effect nor the rounding in
// the master stage may leave a small offset in silence.
TEST(IsmerEngine, AnAllZeroBlockStaysZero) {
    Engine e;
    e.engine.setFxParameter(0, 0, 20);
    const auto out = e.render({}, 4096);
    EXPECT_FALSE(sounds(out[0]) || sounds(out[1]));
}

TEST(IsmerEngine, DisplayTextsOfTheVoiceParameters) {
    Engine e;
    struct Row {
        int index, value;
        const char* text;
    };
    // Balance 0 and 1 both read "M63" because the distance is cut at 63, while a sub pitch of 0
    // may show its full 64. Modulation type 6 is one past the last name and gives an empty text.
    const Row rows[] = {{kBalance, 64, "Center"},  {kBalance, 0, "M63"},    {kBalance, 1, "M63"},
                        {kBalance, 63, "M01"},     {kBalance, 127, "S63"},  {kPan, 64, "Center"},
                        {kPan, 0, "L63"},          {kPan, 100, "R36"},      {kInitPhase, 64, "45.3543"},
                        {kInitPhase, 0, "  0"},    {kInitPhase, 127, " 90"}, {kSubPitch, 0, "-64"},
                        {kSubPitch, 64, "000"},    {kModDepth, 127, "+63"}, {kModDepth, 63, "-01"},
                        {kLoLimit, 7, "0007"},     {kHiLimit, 2047, "2047"}, {kWave, 3, "Saw"},
                        {kModType, 3, "Sample&Hold"}, {kModType, 6, ""},    {kDecay, 5, "005"},
                        {kLevel, 127, "127"}};
    for (const Row& row : rows)
        EXPECT_EQ(e.engine.getParameterValueExpression(0, row.index, row.value), row.text)
            << row.index << " " << row.value;
    EXPECT_EQ(e.engine.getParameterValueExpression(4, kPan, 64), "");
}

TEST(IsmerEngine, ParametersClampAndAVoiceOutsideTheFourAnswersZero) {
    Engine e;
    // The returned value, the voice and the edit program must all agree on the limited 127, not
    // the requested 500.
    EXPECT_EQ(e.engine.setParameter(2, kLevel, 500), 127);
    EXPECT_EQ(e.engine.getParameter(2, kLevel), 127);
    EXPECT_EQ(e.engine.editProgram().voices[2][kLevel], 127);
    EXPECT_EQ(e.engine.getParameter(4, kLevel), 0);
    EXPECT_EQ(e.engine.getParameter(-1, kLevel), 0);
    EXPECT_EQ(e.engine.setParameter(7, kLevel, 5), 0);
    // There are 22 voice parameters, so 22 is the first index without a description.
    EXPECT_EQ(e.engine.getParameterDescription(0, 22), nullptr);
    EXPECT_STREQ(e.engine.getParameterDescription(3, kFxSend)->name, "FX Send");
    EXPECT_EQ(e.engine.setFxParameter(0, 2, 300), 127);
    EXPECT_EQ(e.engine.getFxParameter(0, 2), 127);
    EXPECT_EQ(e.engine.getFxParameter(0, 7), 0);
}

// No program has been loaded, so these values can only come from the constructor, which copies
// them from the voices.
TEST(IsmerEngine, TheEditProgramStartsFromTheVoicesDefaults) {
    Engine e;
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ(e.engine.editProgram().voices[size_t(v)].values, kIsmerVoiceDefaults.values);
}

TEST(IsmerEngine, ProgramsLoadIntoTheVoicesAndTheProgramNumberIsClamped) {
    Engine e;
    IsmerProgram program = IsmerDefaultProgram();
    program.voices[1][kPitch] = 99;
    program.effect[0] = 14;
    // The name is cut after 16 characters. It belongs to the edit program, so loading program 127
    // below replaces it.
    e.engine.setProgramName("A name longer than sixteen");
    EXPECT_EQ(e.engine.getProgramName(), "A name longer th");
    // Copying four characters brings the terminator along, so the text ends after "Kit".
    std::copy_n("Kit", 4, program.name.data());
    e.store.write(&program, 127);
    e.engine.setProgram(200);
    EXPECT_EQ(e.engine.getProgram(), 127);
    EXPECT_EQ(e.engine.getParameter(1, kPitch), 99);
    EXPECT_EQ(e.engine.getFxParameter(0, 0), 14);
    EXPECT_EQ(e.engine.getProgramName(), "Kit");
    EXPECT_EQ(e.engine.getProgramName(127), "Kit");
    // Program 0 was never written, so its pitch of 64 is the store's default and shows that the 99
    // from program 127 has been replaced.
    e.engine.setProgram(-3);
    EXPECT_EQ(e.engine.getProgram(), 0);
    EXPECT_EQ(e.engine.getParameter(1, kPitch), 64);
    EXPECT_EQ(e.engine.numPrograms(), 128);
}
