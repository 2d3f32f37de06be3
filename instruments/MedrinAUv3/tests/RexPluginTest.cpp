/*
 * Tests the plugin from the host's side: parameters and their 64-bit id values, MIDI and audio
 * through process2, previews, slice data and loop loading. A block object bundles the output
 * buffers, parameter changes and MIDI that one process2 call works on, and the fixture repeats
 * such calls of 64 frames. Loading a loop takes two steps before its result may be read: waiting
 * until the engine is idle, then rendering once so that the render side takes the new loop. Slice
 * parameters start at id 68 with seven ids per slice, and each byte of their id value belongs to
 * one loop slot.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "MedrinDescriptor.h"
#include "MedrinTestSupport.h"
#include "foundation/Containers.h"
#include "plugin/MacroParameterControl.h"
#include "plugin/MacroParameterControlTarget.h"
#include "plugin/MacroSetLinear.h"
#include "plugin/SMSorvikPath.h"
#include "plugin/SorvikPath.h"
#include "samples/ListItem.h"

using namespace medrin_test;
using velmar::sorvik::plugin::rex::RexPlugin;

namespace {

// The inputs and outputs of one process2 call. `data` and `outputs` point into the object itself,
// so it must stay where it was built: a copy would still point at the buffers of the original.
struct Block {
    velmar::pelk::RingBuffer<velmar::pelk::ValueChange<float>> changes{64};
    std::vector<velmar::pelk::MidiMessage> midi;
    std::vector<float> left = std::vector<float>(64), right = std::vector<float>(64);
    float* outputs[2] = {left.data(), right.data()};
    velmar::pelk::ProcessDataStructure<float> data;
    Block() {
        data.outputs = outputs;
        data.frames = 64;
        data.parameterChanges = &changes;
        data.midiInEvents = &midi;
    }
};

struct PluginFixture {
    PluginFixture() {
        REX::SorvikInitializeRexDLL();
        // The flag is shared by all plugin instances, so each fixture sets it again and does not
        // depend on what an earlier test left there.
        RexPlugin::DspActivity.store(true);
        plugin.resumeFromSetup();
    }
    // Renders `frames` frames through process2, the block's MIDI at its first call.
    std::vector<float> play(int frames, std::vector<velmar::pelk::MidiMessage> midi = {}) {
        std::vector<float> out;
        Block block;
        block.midi = std::move(midi);
        // Renders whole blocks only, so the result is rounded up to a multiple of 64 samples: 100
        // frames give 128. Only the left channel is returned.
        for (int at = 0; at < frames; at += 64) {
            plugin.process2(block.data);
            out.insert(out.end(), block.left.begin(), block.left.end());
            // The same block is reused, so a note left in it would be struck again every 64
            // frames.
            block.midi.clear();
        }
        return out;
    }
    void load(int slot, const std::string& path) {
        plugin.engine().loadFileFromPath(slot, path);
        plugin.engine().waitUntilIdle();
        // One render call lets the render side take over the loaded loop before a test looks at
        // it.
        play(64);
    }
    RexPlugin plugin;
};

// Level over the half-open range [from, to). The range must not be empty, as that would divide
// zero by zero.
double rms(const std::vector<float>& x, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(x[i]) * x[i];
    return std::sqrt(sum / double(to - from));
}

} // namespace

TEST(MedrinPlugin, ParameterRecords) {
    PluginFixture f;
    // 68 ids come before the slices, 92 slices use seven each up to id 711, and Loop Latch follows
    // as 712. Names are compared exactly, trailing blanks included.
    EXPECT_EQ(f.plugin.numParameters(), 713);
    struct Case {
        int id;
        const char* name;
        float d;
    };
    const Case cases[] = {
        {0, "Loop 1", 0.1f},           {15, "Loop Level 8", 0.1f}, {23, "Loop Trans 8", 0.1f},
        {30, "Amp Decay Wheel", 0.1f}, {54, "Polyphony", 0.5f},    {58, "Notes To Slot", 0.5f},
        {67, "Slice Assign 8", 0.1f},  {68, "Slice1 Pitch", 0.1f}, {69, "Slice1 Pan  ", 0.1f},
        {711, "Slice92 Alt  ", 0.1f},  {712, "Loop Latch", 0.1f}};
    for (const Case& c : cases) {
        velmar::pelk::ParameterDescription d;
        ASSERT_TRUE(f.plugin.getParameterDescription(c.id, &d));
        EXPECT_STREQ(d.name, c.name);
        EXPECT_EQ(d.minimum, 0.0f);
        EXPECT_EQ(d.maximum, 1.0f);
        float third;
        // Takes the first four bytes of the value field as they are and reads them as a float,
        // without a numeric conversion.
        std::memcpy(&third, &d.value, 4);
        EXPECT_EQ(third, c.d);
        EXPECT_EQ(d.steps, 0.0001f);
    }
    velmar::pelk::ParameterDescription untouched;
    untouched.minimum = 5.0f;
    // 713 is one past the last id: the call must return false and leave the caller's record as it
    // was.
    EXPECT_FALSE(f.plugin.getParameterDescription(713, &untouched));
    EXPECT_EQ(untouched.minimum, 5.0f);
}

TEST(MedrinPlugin, GlobalParametersReadBackAndShowTheirTexts) {
    PluginFixture f;
    struct Case {
        int id;
        float value;
        float readBack;
        const char* text;
    };
    // Stepped parameters read back the step below the value set: 0.3 on id 44 becomes 1/5, 0.5 on
    // id 58 becomes 3/7 and 0.6 on id 57 becomes 1/2. A null text means that the display is not
    // checked for that case.
    const Case cases[] = {
        {37, 1.0f, 1.0f, "LPF 24"},        {37, 0.5f, 0.5f, "BPF 12"},       {47, 1.0f, 1.0f, "Pan"},
        {44, 0.3f, 0.2f, "Ramp Up"},       {16, 0.75f, 0.75f, "6.000000"},   {54, 0.6f, 0.6f, "10.000000"},
        {52, 0.75f, 0.75f, "4096.000000"}, {24, 0.25f, 0.25f, "-32.250000"}, {26, 0.5f, 0.5f, "0.000000"},
        {25, 0.5f, 0.5f, "4.000000"},      {56, 0.5f, 0.5f, nullptr},       {58, 0.5f, 3.0f / 7.0f, nullptr},
        {58, 1.0f, 1.0f, "127.000000"},    {712, 1.0f, 1.0f, nullptr},       {57, 0.6f, 0.5f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        f.plugin.setParameter(c.id, c.value);
        EXPECT_NEAR(f.plugin.getParameter(c.id), c.readBack, 1e-6);
        if (c.text) {
            EXPECT_EQ(f.plugin.getParameterDisplay(c.id), c.text);
        }
    }
    // The engine itself holds the stepped value, so the rounding is not just done on reading.
    f.plugin.setParameter(58, 0.5f);
    EXPECT_EQ(f.plugin.engine().getParameter(58), 3.0f / 7.0f);
}

TEST(MedrinPlugin, SliceParametersLiveInTheirIdValues) {
    TempDir folder;
    PluginFixture f;
    f.load(0, writeLoopFile(folder, "beat.rx2", loopCut(8)));
    f.load(5, writeLoopFile(folder, "other.rx2", loopCut(8)));
    // Id 84: seven ids per slice, with the level at offset 2.
    const int levelOfSlice2 = 68 + 7 * 2 + 2;
    // Byte k is slot k; a byte above 127 stores 127.
    f.plugin.setIdParameter(levelOfSlice2, 0x0000C80000000020ull);
    EXPECT_EQ(f.plugin.engine().sliceSettings(0, 2).level, 0x20);
    EXPECT_EQ(f.plugin.engine().sliceSettings(5, 2).level, 127);
    // One parameter stands for eight slots, so this picks the slot that getParameter reports: 127
    // / 127 gives 1.0.
    f.plugin.setSliceParamSetterLoop(5);
    EXPECT_EQ(f.plugin.getParameter(levelOfSlice2), 1.0f);

    // A bare value change resets all eight slots to the neutral byte; the id value that
    // process2 delivers with it wins.
    f.plugin.setParameter(levelOfSlice2, 0.3f);
    EXPECT_EQ(f.plugin.engine().sliceSettings(0, 2).level, 100);
    Block block;
    // The change carries both a value and an id value. Were the value applied last, the level
    // would end at 100 and not at 0x11.
    block.changes.push({levelOfSlice2, 0.3f, 0, 0x0000000000000011ull});
    f.plugin.process2(block.data);
    EXPECT_EQ(f.plugin.engine().sliceSettings(0, 2).level, 0x11);

    // The runtime's macro control sends the id value it holds with every value change.
    velmar::pelk::MacroParameterControlTargetAny<velmar::pelk::Generator<float>*> target(&f.plugin);
    velmar::pelk::MacroParameterControl control(&target, nullptr);
    control.addConnection(std::make_unique<velmar::pelk::MacroSetLinear>(levelOfSlice2, 0.0f, 1.0f));
    Block automation;
    // The id value goes in first, so the two value changes queued after it carry 0x42 along and do
    // not reset the slots.
    control.enqueueIdParameterChanges(0x0000000000000042ull, 0, automation.data);
    control.enqueueParameterChanges(0.8f, 0, automation.data);
    control.enqueueAutomationParameterChanges(0.1f, 0, automation.data);
    f.plugin.process2(automation.data);
    EXPECT_EQ(f.plugin.engine().sliceSettings(0, 2).level, 0x42);
    EXPECT_EQ(control.getIdParameter(), 0x42u);
    // Takes the direct path with no block, and must keep the held id value as well.
    control.setParameter(0.5f);
    EXPECT_EQ(f.plugin.engine().sliceSettings(0, 2).level, 0x42);

    // Reverse and alternate keep their id values for the runtime.
    f.plugin.setIdParameter(68 + 4, 0x0101u);
    EXPECT_EQ(f.plugin.getIdParameter(68 + 4), 0x0101u);
    // This is the level of slice 0, which the test never gave an id value, so it reads 0.
    EXPECT_EQ(f.plugin.getIdParameter(68 + 2), 0u);
}

TEST(MedrinPlugin, NoteFollowsSliceZeroAtItsRecordedSpeed) {
    TempDir folder;
    PluginFixture f;
    const loopwriter::LoopCut cut = loopCut(4);
    const std::vector<float> audio = loopwriter::generateAudio(cut);
    f.load(0, writeLoopFile(folder, "beat.rx2", cut));
    const std::vector<float> out = f.play(4096, {velmar::pelk::MidiMessage(0x90, 36, 127, 0)});
    // 0.007874016 is 1/127, so the default slice level of 100 scales the curve's value by about
    // 0.787.
    const float gain = NSDSPTableTools::GetEngineDSPTables().levelCurve[128] * 100.0f * 0.007874016f;
    for (size_t i = 0; i < 4096; i += 13) {
        // What the file and the loader keep of the sample: 16 bits, then the biased code.
        const float stored = float(std::lround(std::min(audio[i] * 32768.0f, 32767.0f))) / 32768.0f;
        // The stored code is offset by 32767 but read back with 32768, so the result sits slightly
        // low: 0.5 gives code 49150 and returns as 16382 / 32768, about 0.49994.
        const int code = int(std::trunc(32767.0f * stored + 32767.0f));
        EXPECT_NEAR(out[i], float(code - 32768) / 32768.0f * gain, 2e-4) << i;
    }
}

TEST(MedrinPlugin, EveryFilterModeSounds) {
    TempDir folder;
    const std::string path = writeLoopFile(folder, "beat.rx2", loopCut(4));
    std::vector<double> levels;
    for (int mode = 0; mode <= 4; ++mode) {
        // A new plugin for each mode, so no filter state or ringing note reaches the next
        // measurement.
        PluginFixture f;
        f.load(0, path);
        f.plugin.setParameter(36, 1.0f);
        f.plugin.setParameter(37, float(mode) / 4.0f);
        f.plugin.setParameter(34, 0.6f);
        f.plugin.setParameter(35, 0.5f);
        const std::vector<float> out = f.play(8192, {velmar::pelk::MidiMessage(0x90, 36, 127, 0)});
        // Skips the first 512 samples, so the onset does not count towards the level.
        levels.push_back(rms(out, 512, 8192));
        for (const float x : out)
            ASSERT_TRUE(std::isfinite(x));
        EXPECT_GT(levels.back(), 1e-3) << f.plugin.getParameterDisplay(37);
    }
    // Each mode is compared with mode 0 only, which shows that the parameter changes the sound but
    // not that all modes differ from each other.
    for (size_t i = 1; i < levels.size(); ++i)
        EXPECT_NE(levels[i], levels[0]);
}

TEST(MedrinPlugin, MidiWaitsForTheMainQueueAndAuditionsNeedTheExtension) {
    TempDir folder;
    PluginFixture f;
    f.load(0, writeLoopFile(folder, "beat.rx2", loopCut(4)));
    RexPlugin::DspActivity.store(false);
    // The expected level is exactly 0.0: with the flag off the note must not leave even a faint
    // trace.
    EXPECT_EQ(rms(f.play(1024, {velmar::pelk::MidiMessage(0x90, 36, 127, 0)}), 0, 1024), 0.0);
    RexPlugin::DspActivity.store(true);

    // The same bytes are written under three names, so only the name can decide whether the
    // preview sounds. The ending is matched with its case, and only the part after the last dot
    // counts.
    const std::vector<uint8_t> bytes = loopwriter::writeLoop(loopCut(4));
    struct Case {
        const char* name;
        bool plays;
    };
    for (const Case c : {Case{"loop.RX2", false}, Case{"loop.rx", false}, Case{"two.dots.rx2", true}}) {
        SCOPED_TRACE(c.name);
        f.plugin.previewRexLoop(writeBytes(folder, c.name, bytes));
        f.plugin.engine().waitUntilIdle();
        const std::vector<float> out = f.play(4096);
        EXPECT_EQ(rms(out, 0, 4096) > 1e-3, c.plays);
        // Cancelling and rendering once more keeps a preview that sounded from being measured in
        // the next case.
        f.plugin.cancelRexLoopPreview();
        f.play(64);
    }
}

TEST(MedrinPlugin, NoteMessagesAndAlternatesFollowTheSliceTable) {
    TempDir folder;
    PluginFixture f;
    std::vector<std::map<std::string, std::any>> messages;
    // Slot 1 is still empty here, and the list must stay empty too.
    f.plugin.getNoteMessagesFromLoop(messages, 1, true);
    EXPECT_TRUE(messages.empty());
    f.load(1, writeLoopFile(folder, "beat.rx2", loopCut(4)));
    f.plugin.getNoteMessagesFromLoop(messages, 1, true);
    ASSERT_EQ(messages.size(), 4u);
    // Slice i is note 36 + i at tick 480 * i, so slice 2 gives note 38 at tick 960.
    EXPECT_EQ(std::any_cast<int>(messages[2].at("Note")), 38);
    EXPECT_EQ(std::any_cast<int>(messages[2].at("Ticks")), 960);
    EXPECT_EQ(std::any_cast<int>(messages[3].at("Duration")), 480);
    std::map<std::string, std::any> info;
    f.plugin.getSliceInfo(info, 1, 3);
    // The last slice ends where the loop's whole sample ends.
    EXPECT_EQ(std::any_cast<int>(info.at("FrameEnd")), int(f.plugin.getSampleAtIndex(1)->frameCount()));
    EXPECT_EQ(std::any_cast<int>(info.at("Level")), 100);
    EXPECT_EQ(f.plugin.getNumSlicesForLoop(1), 4);

    // Slices 0 and 2 alternate: passing the last pick on, the pick always changes.
    for (const int slice : {0, 2})
        f.plugin.setIdParameter(68 + 7 * slice + 6, 0x0100u);
    const SliceSettingsTable& table = f.plugin.engine().sliceSettingsTable(1);
    // Carries the last pick from call to call, with -1 for none yet. With two candidates and no
    // repeats, slices 0 and 2 must take turns.
    int chosen = -1;
    int previous = CDLLREXLoopInfo::AlternateSliceIndex(4, 0, chosen, table, f.plugin.engine().random());
    for (int i = 0; i < 20; ++i) {
        const int next =
            CDLLREXLoopInfo::AlternateSliceIndex(4, 2, chosen, table, f.plugin.engine().random());
        EXPECT_TRUE(next == 0 || next == 2);
        EXPECT_NE(next, previous);
        previous = next;
    }
    // Slice 1 is not marked as alternating, so it yields itself whatever was picked before.
    EXPECT_EQ(CDLLREXLoopInfo::AlternateSliceIndex(4, 1, chosen, table, f.plugin.engine().random()), 1);
}

TEST(MedrinPlugin, InstancesCarryTheirOwnIdInNotifications) {
    TempDir folder;
    // Built before both plugins and destroyed after them, so it listens during their whole life.
    NotificationRecorder notes;
    PluginFixture a, b;
    EXPECT_NE(a.plugin.instanceId(), b.plugin.instanceId());
    EXPECT_EQ(a.plugin.instanceId().size(), 36u);
    a.load(0, writeLoopFile(folder, "beat.rx2", loopCut(4)));
    const auto finished = notes.named(Tessaro::RexEngineFileLoadFinished);
    ASSERT_EQ(finished.size(), 1u);
    // Both plugins post to one shared centre, so the id in the user info is what tells a listener
    // whose load has finished.
    EXPECT_EQ(finished[0].userInfo.asDictionary().at("uuid").asString(), a.plugin.instanceId());
}

TEST(MedrinPlugin, LoopSlotsLoadByCatalogueIdAndKeepTheirLoopOnBadFiles) {
    TempDir root;
    // The root has to be set before the user sample directory is asked for, as the loops are
    // written to the path returned there.
    fnd::Containers::setRoot(root.path());
    const std::string user = SorvikPath::GetDirectoryForKey(nsSorvikDirectory_UserSample);
    std::filesystem::create_directories(user + "/Loops");
    ASSERT_TRUE(loopwriter::writeFile(user + "/Loops/beat.rx2", loopwriter::writeLoop(loopCut(6))));
    std::vector<uint8_t> damaged = loopwriter::writeLoop(loopCut(6));
    // Keeps only the first third of the bytes, so the loader meets a file that breaks off early.
    damaged.resize(damaged.size() / 3);
    ASSERT_TRUE(loopwriter::writeFile(user + "/Loops/damaged.rx2", damaged));
    NotificationRecorder notes;
    PluginFixture f;
    // Loads a loop the way a host does, by an id value in a parameter change, then waits and
    // renders once so the outcome can be read.
    const auto setId = [&f](int id, uint64_t value) {
        Block block;
        block.changes.push({id, 0.0f, 0, value});
        f.plugin.process2(block.data);
        f.plugin.engine().waitUntilIdle();
        f.play(64);
    };
    const uint64_t beat = velmar::pelk::ListItem::identifierFor(2, "Loops/beat.rx2");
    setId(3, beat);
    EXPECT_TRUE(f.plugin.isLoopLoadedAtIndex(3));
    EXPECT_EQ(f.plugin.getIdParameter(3), beat);
    EXPECT_EQ(f.plugin.getNumSlicesForLoop(3), 6);
    setId(3, velmar::pelk::ListItem::identifierFor(2, "Loops/damaged.rx2"));
    EXPECT_EQ(f.plugin.getNumSlicesForLoop(3), 6);
    // Both files were cut into six slices, so the slice count cannot tell them apart; the file
    // name shows that the earlier loop stayed.
    EXPECT_EQ(std::any_cast<std::string>(f.plugin.getRexFileInfo(3).at("FileName")), "beat.rx2");
    // The failed load is announced as well, so this notification means that a load has ended, not
    // that it succeeded.
    EXPECT_EQ(notes.named(Tessaro::RexEngineFileLoadFinished).size(), 2u);
}
