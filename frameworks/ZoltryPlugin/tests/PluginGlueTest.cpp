// The processor glue and the plug-in object: descriptors, the program parameter, the
// parameter-event ring, MIDI forwarding and the VST identity answers.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <tuple>
#include <vector>

#include "ZoltryFixtures.h"
#include "app/CQ9ResourceManager.h"
#include "app/CQ9Vst.h"
#include "app/CQHSResourceManager.h"
#include "plugin/Q9Plugin.h"
#include "plugin/ZoltryHost.h"
#include "plugin/ZoltryParameter.h"

using namespace velmar;
using q9app::CQ9Vst;
using q9plugin::Q9Plugin;
using q9plugin::ZoltryParameter;

using zoltry_test::Block;

namespace {

// Counts how often the plug-in reports that its parameters were updated, which the tests expect
// once for the first program load.
struct Counting : pelk::PluginListener {
    int calls = 0;
    void parametersUpdated() override { ++calls; }
};

// The engine host sits behind the processor and its VST object. Tests use this path to see what a
// parameter change did in the engine.
q9app::CQ9Host& HostOf(Q9Plugin& plugin) {
    return *plugin.getProcessor()->getQ9Vst()->GetHost();
}

} // namespace

// Samples the parameter table, including reserved entries. An index beyond the table still gets a
// description named "Reserved", and its value reads as 0.
TEST(ZoltryPluginGlue, TwentyThreeDescriptors) {
    Q9Plugin plugin(44100.0f);
    EXPECT_EQ(plugin.numParameters(), 23);
    EXPECT_EQ(plugin.numOutputs(), 2);
    EXPECT_EQ(plugin.numInputs(), 0);
    const struct {
        int index;
        const char* name;
        float def;
    } rows[] = {{0, "Card/Program", 0.39f}, {1, "Reserved", 0.0f},      {2, "Osc Balance", 0.5f},
                {8, "Release Time", 0.5f},  {9, "Fx1 Dry/Wet", 0.0f},   {11, "Output Level", 0.8f},
                {12, "Pitchbend", 0.5f},    {14, "Damper", 0.0f},       {22, "Reserved", 0.0f}};
    for (const auto& row : rows) {
        pelk::ParameterDescription d;
        ASSERT_TRUE(plugin.getParameterDescription(row.index, &d));
        EXPECT_STREQ(d.name, row.name);
        EXPECT_EQ(d.minimum, 0.0f);
        EXPECT_EQ(d.maximum, 1.0f);
        float def = 0.0f;
        // The description's value field carries the bits of a float, so they are copied into one
        // instead of being converted as a number.
        std::memcpy(&def, &d.value, sizeof def);
        EXPECT_FLOAT_EQ(def, row.def) << row.name;
        EXPECT_EQ(plugin.getParameterDisplay(row.index), "----");
    }
    pelk::ParameterDescription outside;
    plugin.getParameterDescription(40, &outside);
    EXPECT_STREQ(outside.name, "Reserved");
    EXPECT_EQ(plugin.getParameter(23), 0.0f);
}

// Hundredths of the value give the bank, so 0.39 means 39:0. A value of 1.0 gives bank 100, which
// lies past the last bank and is only clamped when the program is loaded. The last check needs a
// float precise enough to bring 26:17 back unchanged.
TEST(ZoltryPluginGlue, ProgramIndexOfTheNormalisedValue) {
    EXPECT_EQ(ZoltryParameter::QuantizeProgramIndex(0.39f), std::make_pair(39, 0));
    EXPECT_EQ(ZoltryParameter::QuantizeProgramIndex(1.0f), std::make_pair(100, 0));
    EXPECT_EQ(ZoltryParameter::QuantizeProgramIndex(0.0f), std::make_pair(0, 0));
    EXPECT_EQ(ZoltryParameter::QuantizeProgramIndex(ZoltryParameter::RegulateProgramIndex(26, 17)),
              std::make_pair(26, 17));
}

// Pairs far outside the slots clamp to the ends of the range instead of overflowing.
TEST(ZoltryPluginGlue, ProgramIndexOfPairsOutsideTheSlotsClamps) {
    // Bank 21474837 is the first whose product with 100, 2147483700, exceeds the largest int,
    // 2147483647. The rows 100:5 and 0:-1 lie just outside the two ends, and the last row shows
    // that a huge bank outweighs a hugely negative program.
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    const std::tuple<int, int, float> cases[] = {{21474837, 0, 1.0f}, {kMax, kMax, 1.0f}, {100, 5, 1.0f},
                                                 {kMin, 0, 0.0f},     {-1, kMin, 0.0f},   {0, -1, 0.0f},
                                                 {kMax, kMin, 1.0f}};
    for (const auto& [bank, program, value] : cases)
        EXPECT_EQ(ZoltryParameter::RegulateProgramIndex(bank, program), value) << bank << ":" << program;
}

// While the engine is locked, the parameter events must stay in the ring, yet the output still has
// to be written.
TEST(ZoltryPluginGlue, LockedWithoutImagesConsumesNothingAndStillRenders) {
    zoltry_test::UseOwnContainer();
    Q9Plugin plugin(44100.0f);
    EXPECT_TRUE(plugin.getZoltryHost()->IsDspLocked());
    Block block(64);
    block.Change(2, 1.0f, 3);
    // The buffer is filled with ones, so a zero afterwards proves that silence was rendered and
    // the buffer was not just left alone.
    block.left.assign(64, 1.0f);
    plugin.process2(block.data);
    EXPECT_FALSE(block.ring.empty());
    EXPECT_EQ(block.left[10], 0.0f);
}

// The images must be installed before the plug-in is built, or it starts locked. Within a block
// one value per parameter survives, chosen by its offset and not by its place in the ring.
TEST(ZoltryPluginGlue, FirstProcessLoadsTheDefaultProgramAndLargerOffsetWins) {
    zoltry_test::InstallPresetImages();
    Q9Plugin plugin(44100.0f);
    ASSERT_FALSE(plugin.getZoltryHost()->IsDspLocked());
    Counting listener;
    plugin.setListener(&listener);
    Block block(64);
    block.Change(2, 1.0f, 5);   // +50
    block.Change(2, 0.0f, 9);   // -50: the larger offset wins
    block.Change(3, 0.0f, 4);   // -50
    block.Change(3, 1.0f, 4);   // equal offset: the first stays
    plugin.process2(block.data);
    EXPECT_TRUE(block.ring.empty());
    // The listener is told once, for the default program. Its parameter value 0.39 leads to 39:0,
    // and the track offsets from the same block are in effect after that load.
    EXPECT_EQ(listener.calls, 1);
    auto& host = HostOf(plugin);
    EXPECT_EQ(host.GetCurrentBank(0), 39);
    EXPECT_EQ(host.GetCurrentProgram(0), 0);
    EXPECT_EQ(host.GetTrackParameter(0, 18), -50);
    EXPECT_EQ(host.GetTrackParameter(0, 19), -50);

    // A value set directly (pending at offset 0) is not replaced by a ring record at 0.
    plugin.setParameter(4, 1.0f);
    block.Change(4, 0.0f, 0);
    plugin.process2(block.data);
    EXPECT_EQ(host.GetTrackParameter(0, 20), 50);
    EXPECT_EQ(listener.calls, 1);
}

// Track offsets are the distance from 0.5 times 100: 0.0 gives -50, 0.5 gives 0 and 1.0 gives +50.
TEST(ZoltryPluginGlue, ProgramValueOneClampsToTheLastBankAndOffsetsSpanFiftyEachWay) {
    zoltry_test::InstallPresetImages();
    Q9Plugin plugin(44100.0f);
    Block block(32);
    block.Change(0, 1.0f, 0);
    for (const auto& [value, offset] : {std::pair{0.0f, -50}, {0.5f, 0}, {1.0f, 50}}) {
        // Each value needs its own process call, because only one change per parameter is kept for
        // a block.
        block.Change(2, value, 1);
        plugin.process2(block.data);
        EXPECT_EQ(HostOf(plugin).GetTrackParameter(0, 18), offset) << value;
    }
    // Value 1.0 asks for bank 100, and the load clamps it to 41.
    EXPECT_EQ(HostOf(plugin).GetCurrentBank(0), 41);
    block.Change(11, 0.5f, 1);
    plugin.process2(block.data);
    EXPECT_FLOAT_EQ(HostOf(plugin).GetMasterVolume(), 0.5f);
    block.Change(9, 0.25f, 1);
    plugin.process2(block.data);
    // One dry/wet parameter drives both routing parameters, 2 and 3, and 0.25 becomes 25 in each.
    EXPECT_EQ(HostOf(plugin).GetIFxRoutingParameter(0, 2), 25);
    EXPECT_EQ(HostOf(plugin).GetIFxRoutingParameter(0, 3), 25);
}

// Pitch bend, modulation and damper changes are turned into MIDI messages. All three pitch bend
// changes must arrive in order, unlike the track parameters, where one value per block remains.
TEST(ZoltryPluginGlue, PerformanceParametersBecomeMidiAndLongEventsAreDropped) {
    zoltry_test::InstallPresetImages();
    Q9Plugin plugin(44100.0f);
    Block block(0); // zero frames: the converter keeps what it was given
    float dummy = 0.0f;
    // The block has no frames, but it still gets two valid channel pointers.
    float* outs[2] = {&dummy, &dummy};
    block.data.outputs = outs;
    block.Change(12, 0.5f, 0);
    block.Change(12, 0.0f, 0);
    block.Change(12, 1.0f, 0);
    block.Change(13, 1.0f, 0);
    block.Change(14, 0.5f, 0);
    const uint8_t sysex[4] = {0xF0, 0x01, 0x02, 0xF7};
    block.midi.emplace_back(sysex, 4, 0);
    block.midi.emplace_back(uint8_t(0x90), uint8_t(60), uint8_t(100), uint64_t(0));
    plugin.process2(block.data);
    const auto* converter = plugin.getProcessor()->getQ9Vst()->GetConverter();
    // Five parameter changes and the note make six. The four-byte system exclusive event is not
    // passed on.
    ASSERT_EQ(converter->GetMidiCount(), 6);
    // A message holds the status byte, two data bytes and a zero byte, from the top down. Pitch
    // bend 0.5 is the centre, low byte 0x00 and high byte 0x40. Damper 0.5 is 63.5 of 127, cut to
    // 63, or 0x3F.
    const unsigned expected[] = {0xE0004000u, 0xE0000000u, 0xE07F7F00u, 0xB0017F00u, 0xB0403F00u, 0x903C6400u};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(converter->GetMidiEntry(i).message, expected[i]) << i;
}

TEST(ZoltryPluginObject, IdentityAnswers) {
    CQ9Vst vst(nullptr);
    ASSERT_TRUE(vst.Initialize());
    EXPECT_EQ(vst.getVendorVersion(), 17235968);
    char can[] = "receiveVstTimeInfo", cannot[] = "offline";
    EXPECT_EQ(vst.canDo(can), 1);
    EXPECT_EQ(vst.canDo(cannot), -1);
    VstPinProperties pin;
    // The index counts single outputs from 0 to 15, and the label names the stereo pair an output
    // belongs to. Index 7 is the second half of the pair that starts at 6, hence "Q9 7+8".
    EXPECT_FALSE(vst.getOutputProperties(16, &pin));
    ASSERT_TRUE(vst.getOutputProperties(0, &pin));
    EXPECT_STREQ(pin.label, "Q9 1+2");
    // The flags join the VST bits for an active pin, 1, and a stereo pin, 2.
    EXPECT_EQ(pin.flags, 3);
    ASSERT_TRUE(vst.getOutputProperties(7, &pin));
    EXPECT_STREQ(pin.label, "Q9 7+8");
    ASSERT_TRUE(vst.getOutputProperties(15, &pin));
    EXPECT_STREQ(pin.label, "Q9 15+16");
    char text[64];
    vst.getVendorString(text);
    EXPECT_STREQ(text, "VELMAR");
    vst.getEffectName(text);
    EXPECT_STREQ(text, "Q9");
    EXPECT_TRUE(vst.IsFxIdValid('V' << 24 | 'Q' << 16 | 'Q' << 8 | '9'));
    EXPECT_FALSE(vst.IsFxIdValid(0));
    EXPECT_EQ(vst.getAeffect()->uniqueID, vst.GetFxId());
    EXPECT_EQ(vst.getAeffect()->numOutputs, 2);
    // The engine has its own fixed rate and block size, so host audio and events go through a
    // converter.
    EXPECT_EQ(vst.GetHost()->GetSampleRate(), 31250.0f);
    EXPECT_EQ(vst.GetHost()->GetBlockSize(), 32);
}

// The tempo is 120 until the host supplies one, and it is then held between 20 and 400.
TEST(ZoltryPluginObject, TempoIsClampedAndNeedsTheValidFlag) {
    CQ9Vst vst(nullptr);
    EXPECT_EQ(vst.GetTempo(), 120.0f);
    vst.setTimeInfoTempo(10.0);
    EXPECT_EQ(vst.GetTempo(), 20.0f);
    vst.setTimeInfoTempo(500.0);
    EXPECT_EQ(vst.GetTempo(), 400.0f);
}

// Each Initialize takes a reference to the shared manager, and either the destructor or
// Uninitialize gives it back. The manager must outlive the first instance and go away with the
// last.
TEST(ZoltryPluginObject, TwoInstancesShareOneResourceManager) {
    using Shared = CQHSResourceManager<q9app::CQ9ResourceManager>;
    auto first = std::make_unique<CQ9Vst>(nullptr);
    auto second = std::make_unique<CQ9Vst>(nullptr);
    ASSERT_TRUE(first->Initialize());
    const auto* instance = Shared::GetInstance();
    ASSERT_NE(instance, nullptr);
    ASSERT_TRUE(second->Initialize());
    EXPECT_EQ(Shared::GetInstance(), instance);
    EXPECT_EQ(Shared::GetRefCount(), 2);
    first.reset();
    EXPECT_EQ(Shared::GetInstance(), instance);
    second->Uninitialize();
    EXPECT_EQ(Shared::GetInstance(), nullptr);
    // This instance has already given up its reference, so its destructor must not release a
    // second one and the count stays at 0.
    second.reset();
    EXPECT_EQ(Shared::GetRefCount(), 0);
}

TEST(ZoltryPluginObject, MidiFromTheHostReachesTheEngineInItsEngineBlock) {
    // Records each message that the converter delivers and passes it on to the base class, so the
    // engine still receives it.
    struct Probe : CQ9Vst {
        Probe() : CQ9Vst(nullptr) {}
        std::vector<unsigned> messages;
        void OnFsConvMidiEvent(unsigned message, int offset) override {
            messages.push_back(message);
            CQ9Vst::OnFsConvMidiEvent(message, offset);
        }
    } vst;
    ASSERT_TRUE(vst.Initialize());
    vst.setSampleRate(44100.0f);
    vst.resume();
    VstMidiEvent on;
    // Frame 2 lies beyond the first host block, which has a single frame, so the event cannot be
    // delivered with that block.
    on.deltaFrames = 2;
    on.midiData[0] = 0x90;
    on.midiData[1] = 69;
    on.midiData[2] = 127;
    VstEvent* list[1] = {&on};
    VstEvents events;
    events.numEvents = 1;
    events.events = list;
    // Host blocks of one frame: the event is held until its engine block is rendered.
    std::vector<float> l(3), r(3);
    float* outs[2] = {l.data(), r.data()};
    vst.processEvents(&events);
    // The blocks cycle through 1, 2 and 3 frames, so buffers of three are enough. Together they
    // make 399 frames at 44100 Hz, about 282 at the engine's 31250 Hz, which covers several engine
    // blocks of 32. The event is queued once and must arrive exactly once.
    for (int i = 0; i < 200; ++i)
        vst.processReplacing(nullptr, outs, 1 + i % 3);
    ASSERT_EQ(vst.messages.size(), 1u);
    // Note 69 is 0x45 and velocity 127 is 0x7F, packed below the status byte 0x90.
    EXPECT_EQ(vst.messages[0], 0x90457F00u);
}
