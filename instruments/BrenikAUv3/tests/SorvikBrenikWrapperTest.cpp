// The processor over the engine: its parameter table, the rhythm and step mapping, the MIDI
// it builds from parameters, what reaches the engine of the host's MIDI, the hand-over of
// main-thread calls, the notification and the block-size independence of its output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BrenikSampleLibrary.h"
#include "BrenikTGFixtures.h"
#include "SorvikBrenikWrapper.h"
#include "foundation/Bundle.h"
#include "foundation/NotificationCenter.h"
#include "host/BrenikHost.h"
#include "plugin/RingBuffer.h"

using velmar::brenik::SorvikBrenikWrapper;

namespace {

struct MidiRecorder : BrenikNqtAudioPluginListener {
    std::vector<std::vector<int>> messages;
    void OnNqtAudioPluginMidiIn(BrenikNqtAudioPlugin*, int s, int d1, int d2, int, bool) override {
        messages.push_back({s, d1, d2});
    }
};

// A block's worth of input for process2.
struct Block {
    velmar::pelk::RingBuffer<velmar::pelk::ValueChange<float>> changes{256};
    std::vector<velmar::pelk::MidiMessage> midi;
    std::vector<float> left, right;
    float* outs[2] = {};

    void change(int index, float value, uint32_t offset = 0) { changes.push({index, value, offset, 0}); }
    void message(std::vector<uint8_t> bytes, uint64_t time = 0) {
        midi.emplace_back(bytes.data(), int(bytes.size()), time);
    }
    bool offline = false;
    void run(SorvikBrenikWrapper& wrapper, int frames) {
        left.assign(size_t(frames), 0.0f);
        right.assign(size_t(frames), 0.0f);
        outs[0] = left.data();
        outs[1] = right.data();
        velmar::pelk::ProcessDataStructure<float> data;
        data.outputs = outs;
        data.frames = uint32_t(frames);
        data.parameterChanges = &changes;
        data.midiInEvents = &midi;
        data.renderingOffline = offline;
        wrapper.process2(data);
        midi.clear();
    }
};

// The factory cards of the build and the fixture PCM bank; banks 0 and 1 of the core get
// the test's own performances in their first slots.
struct Wrapper : ::testing::Test {
    std::unique_ptr<SorvikBrenikWrapper> wrapper;
    MidiRecorder midi;

    void SetUp() override {
        fnd::Bundle::setMain(::sorvik::build_paths::inBuild("brenik_cards"));
        ASSERT_TRUE(brenik_tg_fixtures::LoadFixtureBank());
        SorvikBrenikWrapper::ActivateDsp();
        wrapper = std::make_unique<SorvikBrenikWrapper>(44100.0f);
        wrapper->core()->AddListener(&midi);
    }
    void TearDown() override {
        wrapper->core()->RemoveListener(&midi);
        fnd::NotificationCenter::defaultCenter().removeAll();
    }
    BrenikHost& host() { return wrapper->core()->Host(); }

    // Performance `slot` of bank `bank`: part 0 with `structure` (0, 1, 2 = 1, 2, 4
    // oscillators) over `steps` steps.
    void store(int bank, int slot, int structure, int steps = 4) {
        std::vector<brenik_tg_fixtures::Step> list;
        for (int k = 0; k < steps; ++k)
            list.push_back({32 + k % 4, 200});
        auto perf = brenik_tg_fixtures::MakePerformance(structure, list);
        std::memcpy(perf->Name, "Test Perf      ", 16);
        // Every oscillator plays its own wave sequence over the fixture waves.
        perf->Patch[0].OscFlags = 0xFF;
        for (auto& osc : perf->Patch[0].Osc)
            osc.WaveBank = 10;
        ASSERT_TRUE(host().StorePerformance(bank, slot, *perf));
        host().Commit();
    }
    // Selects pattern p of bank 0 as the host would, through the parameter.
    void pattern(int p) {
        Block b;
        b.change(0, float(p) / 49.0f);
        b.run(*wrapper, 0);
    }
    void apply(int index, float value) {
        Block b;
        b.change(index, value);
        b.run(*wrapper, 0);
    }
};

TEST_F(Wrapper, ParameterTableWithTheEngineMaximaAndSteps) {
    store(0, 0, 2, 6);
    pattern(0);
    struct Row {
        int index;
        const char* name;
        float maximum, step, defaultValue;
    };
    const Row rows[] = {
        {0, "RTM Pattern", 49, 1.0f / 49, 0}, {1, "RTM Part", 3, 1.0f / 3, 0},   {2, "RTM Start", 5, 1.0f / 5, 0},
        {3, "RTM L.Start", 5, 1.0f / 5, 0},   {4, "RTM L.End", 5, 1.0f / 5, 0},  {5, "RTM Ratio", 3, 1.0f / 3, 0},
        {6, "RTM Master", 1, 1.0f / 127, 0},  {7, "FXs Input Gain", 1, 1.0f / 127, 1},
        {8, "AMP CABI Type", 1, 1.0f / 20, 0}, {9, "AMP Gain", 1, 1.0f / 127, 0.5f},
        {14, "AMP Volume", 1, 1.0f / 127, 1}, {16, "(Reserved)", 1, 1.0f / 127, 0},
        {18, "WAH Enabled", 1, 1, 0},         {20, "WAH Polarity", 1, 1, 0},     {22, "WAH Type", 1, 1, 0},
        {26, "WAH Leq Q", 1, 1.0f / 127, 0},  {35, "CHO Lfo Lpf Fc", 1, 1.0f / 127, 0},
        {47, "RVB Enabled", 1, 1, 0},         {69, "QVB Depth", 1, 1.0f / 127, 0},
        {71, "FXs Output Gain", 1, 1.0f / 127, 1}, {72, "(AMP Type)", 1, 1.0f / 26, 0},
        {73, "(CABI Type)", 1, 1.0f / 19, 0}, {74, "Pitch Bend", 1, 1.0f / 16383, 0.5f},
        {76, "Damper", 1, 1.0f / 127, 0},     {77, "Temp Mute", 1, 1, 0},
    };
    for (const Row& row : rows) {
        velmar::pelk::ParameterDescription d;
        ASSERT_TRUE(wrapper->getParameterDescription(row.index, &d)) << row.index;
        EXPECT_STREQ(d.name, row.name);
        EXPECT_EQ(d.minimum, 0.0f) << row.name;
        EXPECT_FLOAT_EQ(d.maximum, row.maximum) << row.name;
        EXPECT_FLOAT_EQ(d.steps, row.step) << row.name;
        float defaultValue;
        std::memcpy(&defaultValue, &d.value, 4);
        EXPECT_EQ(defaultValue, row.defaultValue) << row.name;
    }
    velmar::pelk::ParameterDescription d;
    EXPECT_FALSE(wrapper->getParameterDescription(78, &d));
    EXPECT_FALSE(wrapper->getParameterDescription(-1, &d));
    // The board's index of each row; -1 where a row is not the board's.
    const std::pair<int, int> fx[] = {{0, -1}, {6, -1}, {7, 12}, {8, 0}, {13, 4}, {16, -1}, {19, 25}, {26, 32},
                                      {28, 33}, {35, 39}, {45, 48}, {46, 22}, {48, 49}, {69, 70}, {70, 23},
                                      {71, 13}, {72, 1}, {73, 9}, {74, -1}, {77, 24}, {78, -1}};
    for (auto [index, board] : fx)
        EXPECT_EQ(SorvikBrenikWrapper::ParamIndexConversionToEffects(index), board) << index;
}

TEST_F(Wrapper, RhythmPartPlacesTheJoystickByTheOscillatorCount) {
    store(0, 0, 2);
    store(0, 1, 1);
    store(0, 2, 0);
    struct Case {
        int performance;
        float value;
        int x, y, variation;
    };
    const Case cases[] = {
        {0, 1.0f, 64, 0, 3},    {0, 0.0f, 0, 64, 0},    {0, 0.3f, 64, 127, 1},  {0, 0.6f, 127, 64, 2},
        {1, 0.3f, 127, 64, 1},  {1, 0.99f, 127, 64, 1}, {1, 0.0f, 0, 64, 0},    {2, 0.9f, 64, 64, 0},
    };
    for (const Case& c : cases) {
        pattern(c.performance);
        apply(1, c.value);
        EXPECT_EQ(host().GetJoyStickValue(true), c.x) << c.performance << " " << c.value;
        EXPECT_EQ(host().GetJoyStickValue(false), c.y) << c.performance << " " << c.value;
        EXPECT_EQ(wrapper->getCurrentRhythmVariation(), c.variation) << c.performance << " " << c.value;
        EXPECT_EQ(wrapper->getParameterDisplay(1), "VAR " + std::to_string(c.variation + 1));
    }
}

// Each joystick position of a four-oscillator performance sounds its own oscillator, whatever
// mix points the performance brings: oscillator k plays fixture wave 32 + k alone, so the
// note's strongest frequency tells which oscillator is heard.
TEST_F(Wrapper, EachRhythmVariationOfFourOscillatorsSoundsItsOwnOscillator) {
    auto perf = brenik_tg_fixtures::MakePerformance(2, {{32, 200}});
    std::memcpy(perf->Name, "Four Waves     ", 16);
    tagPATCH_BRENIK& patch = perf->Patch[0];
    patch.OscFlags = 0xFF;
    for (int k = 0; k < 4; ++k) {
        brenik_tg_fixtures::SetSequence(patch.Osc[k], {{32 + k, 200}});
        patch.Osc[k].WaveBank = 10;
    }
    // The points the factory cards give a resting mix: X at the left edge.
    for (int k = 0; k < 5; ++k)
        patch.MixX[k] = int8_t(0x80), patch.MixY[k] = 0;
    ASSERT_TRUE(host().StorePerformance(0, 0, *perf));
    host().Commit();

    // Joystick left, top, right and bottom: oscillators 0, 3, 2 and 1.
    const int expected[4] = {0, 3, 2, 1};
    for (int variation = 0; variation < 4; ++variation) {
        pattern(0);
        for (int k = 4; k <= 13; ++k)
            EXPECT_EQ(host().getPatchParameter(0, k), SorvikBrenikWrapper::kMixCentre) << k;
        apply(1, float(variation) / 3.0f);
        Block on;
        on.offline = true;
        on.message({0x90, 69, 110});
        on.run(*wrapper, 4096);
        std::vector<float> sound;
        for (int n = 0; n < 4; ++n) {
            Block b;
            b.offline = true;
            b.run(*wrapper, 4096);
            sound.insert(sound.end(), b.left.begin(), b.left.end());
        }
        Block off;
        off.message({0x80, 69, 0});
        off.run(*wrapper, 0);
        for (int quiet = 0; quiet < 40; ++quiet) // the note dies away before the next position
            off.run(*wrapper, 4096);
        double level[4] = {};
        for (int k = 0; k < 4; ++k) {
            std::complex<double> sum = 0.0;
            for (size_t i = 0; i < sound.size(); ++i)
                sum += double(sound[i]) * std::polar(1.0, -2.0 * M_PI * brenik_tg_fixtures::kWaveHz[k] * double(i) / 44100.0);
            level[k] = std::abs(sum);
        }
        const int own = expected[variation];
        EXPECT_GT(level[own], 0.0) << variation;
        for (int k = 0; k < 4; ++k) {
            if (k != own) {
                EXPECT_LT(level[k], 0.05 * level[own]) << "variation " << variation << " oscillator " << k;
            }
        }
    }
}

TEST_F(Wrapper, LoopStartAndEndNeverCross) {
    store(0, 0, 2, 8);
    pattern(0);
    apply(4, 3.0f / 7.0f); // loop end at step 3 (truncating: 8 steps)
    EXPECT_EQ(host().getWaveSeqParameter(0, 0, 1), 3);
    apply(3, 6.0f / 7.0f); // above the end: each start stops at its end
    for (int w = 0; w < 4; ++w) {
        EXPECT_EQ(host().getWaveSeqParameter(0, w, 0), host().getWaveSeqParameter(0, w, 1)) << w;
        EXPECT_EQ(host().getWaveSeqParameter(0, w, 0), 3) << w;
    }
    apply(3, 2.0f / 8.0f);
    apply(4, 0.0f); // below the start: each end stops at its start
    for (int w = 0; w < 4; ++w)
        EXPECT_EQ(host().getWaveSeqParameter(0, w, 1), 2) << w;
    EXPECT_EQ(wrapper->getParameterDisplay(3), "3");
    EXPECT_EQ(wrapper->getParameterDisplay(4), "3");
}

TEST_F(Wrapper, AJoystickBetweenPositionsIsAtVariationZeroWhenTheEditorHears) {
    store(0, 0, 2);
    store(0, 1, 2);
    pattern(0);
    host().SetJoyStickValue(true, 70, 0);
    host().SetJoyStickValue(false, 60, 0);
    ASSERT_EQ(wrapper->getCurrentRhythmVariation(), -1);
    std::vector<int> heard;
    wrapper->serviceMainThread();
    fnd::NotificationCenter::defaultCenter().addObserver(
        SorvikBrenikWrapper::kPerformanceDidChange, nullptr, [&](const fnd::Notification& n) {
            heard.push_back(int(n.userInfo[SorvikBrenikWrapper::kModifiedIndexKey].asInt()));
            heard.push_back(wrapper->getCurrentRhythmVariation());
        });
    pattern(1);
    EXPECT_TRUE(heard.empty()); // the render thread only queues it
    wrapper->serviceMainThread();
    EXPECT_EQ(heard, (std::vector<int>{1, 0}));
    EXPECT_EQ(host().getXAxisModDestination(), 1);
    EXPECT_EQ(host().getYAxisModDestination(), 2);
}

TEST_F(Wrapper, TheNotificationNamesBankIndexAndInstance) {
    store(0, 3, 1);
    fnd::Value info;
    int posts = 0;
    wrapper->serviceMainThread();
    fnd::NotificationCenter::defaultCenter().addObserver(SorvikBrenikWrapper::kPerformanceDidChange, nullptr,
                                                         [&](const fnd::Notification& n) {
                                                             info = n.userInfo;
                                                             EXPECT_EQ(n.object, nullptr);
                                                             ++posts;
                                                         });
    pattern(3);
    wrapper->serviceMainThread();
    ASSERT_EQ(posts, 1);
    ASSERT_EQ(info.type(), fnd::Value::Type::Dictionary);
    EXPECT_EQ(info.asDictionary().size(), 3u);
    EXPECT_EQ(info[SorvikBrenikWrapper::kModifiedBankKey].asInt(), 0);
    EXPECT_EQ(info[SorvikBrenikWrapper::kModifiedIndexKey].asInt(), 3);
    const std::string id = info[SorvikBrenikWrapper::kInstanceKey].asString();
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(id, wrapper->instanceId());
    for (size_t dash : {8u, 13u, 18u, 23u})
        EXPECT_EQ(id[dash], '-');
    // A performance chosen on the main thread is posted at once.
    host().setCurPerformance(0, 2);
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(info[SorvikBrenikWrapper::kModifiedIndexKey].asInt(), 2);
}

TEST_F(Wrapper, RhythmPatternReadsTheFirstWhileAnotherBankPlays) {
    store(0, 5, 1);
    pattern(5);
    EXPECT_FLOAT_EQ(wrapper->getParameter(0), 5.5f / 50.0f);
    wrapper->selectPerformance(1, 3);
    EXPECT_EQ(host().CurrentBank(), 0); // handed over: applied by the next block
    Block b;
    b.run(*wrapper, 0);
    EXPECT_EQ(host().CurrentBank(), 1);
    EXPECT_FLOAT_EQ(wrapper->getParameter(0), 0.5f / 50.0f);
    EXPECT_EQ(wrapper->getParameterDisplay(0), "");
}

// Bend, modulation and damper go out as MIDI and read back the value last sent (within 0..1),
// the bend at rest before any: a program or state saved from them brings back what played.
TEST_F(Wrapper, ControllerParametersAreMidiAndReadBackWhatWasSent) {
    EXPECT_FLOAT_EQ(wrapper->getParameter(74), 8192.0f / 16383.0f);
    EXPECT_EQ(wrapper->getParameter(75), 0.0f);
    EXPECT_EQ(wrapper->getParameter(76), 0.0f);
    midi.messages.clear();
    apply(74, wrapper->getParameter(74));
    ASSERT_EQ(midi.messages.size(), 1u);
    EXPECT_EQ(midi.messages[0], (std::vector<int>{0xE0, 0x00, 0x40})); // the centre, 8192
    struct Case {
        int index;
        float value;
        std::vector<int> message;
    };
    const Case cases[] = {
        {74, 0.0f, {0xE0, 0, 0}},       {74, 1.0f, {0xE0, 0x7F, 0x7F}}, {74, 0.25f, {0xE0, 0x00, 0x20}},
        {74, 0.5f, {0xE0, 0x00, 0x40}}, {74, 2.0f, {0xE0, 0x7F, 0x7F}}, {75, 1.0f, {0xB0, 1, 127}},
        {75, 0.5f, {0xB0, 1, 63}},      {76, 1.0f, {0xB0, 64, 127}},    {76, -1.0f, {0xB0, 64, 0}},
    };
    for (const Case& c : cases) {
        midi.messages.clear();
        apply(c.index, c.value);
        ASSERT_EQ(midi.messages.size(), 1u) << c.index << " " << c.value;
        EXPECT_EQ(midi.messages[0], c.message) << c.index << " " << c.value;
        EXPECT_EQ(wrapper->getParameter(c.index), std::clamp(c.value, 0.0f, 1.0f));
        EXPECT_EQ(wrapper->getParameterDisplay(c.index), "Dummy");
    }
}

TEST_F(Wrapper, SystemExclusiveFromTheHostNeverReachesTheEngine) {
    Block b;
    b.message({0x90, 60, 100}, 0);
    b.message({0xF0, 0x42, 0x30, 0x00, 0x01, 0xF7}, 3);
    b.message({0x80, 60, 0}, 40);
    b.run(*wrapper, 64);
    EXPECT_EQ(midi.messages, (std::vector<std::vector<int>>{{0x90, 60, 100}, {0x80, 60, 0}}));
}

TEST(WrapperActivity, MidiBeforeDspActivityIsDroppedWhileParametersApply) {
    fnd::Bundle::setMain(::sorvik::build_paths::inBuild("brenik_cards"));
    ASSERT_TRUE(brenik_tg_fixtures::LoadFixtureBank());
    // The flag is process-wide: as before the kernel hook's main-queue block first runs.
    SorvikBrenikWrapper::DspActivity.store(false);
    SorvikBrenikWrapper wrapper;
    EXPECT_TRUE(wrapper.pendingWaveLoad());
    MidiRecorder midi;
    wrapper.core()->AddListener(&midi);
    Block b;
    b.message({0x90, 60, 100});
    b.change(6, 0.25f);
    b.run(wrapper, 32);
    EXPECT_TRUE(midi.messages.empty());
    EXPECT_FLOAT_EQ(wrapper.core()->Host().GetMasterVolume(), 0.25f);
    // The main-queue block loads the waves of the processors built before it.
    SorvikBrenikWrapper::ActivateDsp();
    EXPECT_FALSE(wrapper.pendingWaveLoad());
    b.message({0x90, 60, 100});
    b.run(wrapper, 32);
    EXPECT_EQ(midi.messages.size(), 1u);
    wrapper.core()->RemoveListener(&midi);
}

TEST_F(Wrapper, MainThreadChangesWaitForTheNextBlockAndReadBackAtOnce) {
    store(0, 0, 2, 6);
    pattern(0);
    wrapper->setParameter(6, 0.75f);
    wrapper->setParameter(2, 0.5f);
    EXPECT_NE(host().GetMasterVolume(), 0.75f);
    EXPECT_FLOAT_EQ(wrapper->getParameter(6), 0.75f);
    EXPECT_FLOAT_EQ(wrapper->getParameter(2), 3.5f / 6.0f);
    Block b;
    b.run(*wrapper, 0);
    EXPECT_FLOAT_EQ(host().GetMasterVolume(), 0.75f);
    EXPECT_EQ(host().getWaveSeqParameter(0, 0, 4), 3);
    EXPECT_FLOAT_EQ(wrapper->getParameter(2), 3.5f / 6.0f);
    EXPECT_EQ(wrapper->getParameterDisplay(2), "4");
}

// While rendering, a pattern loads at the end of its sub-block (the engine's own program
// change); the step settings that came with it apply to the new performance.
TEST_F(Wrapper, APatternChangedWhileRenderingTakesItsStepSettingsAlong) {
    store(0, 0, 2, 4);
    store(0, 2, 2, 8);
    pattern(0);
    Block b;
    b.change(0, 2.0f / 49.0f, 40);
    b.change(5, 0.0f, 40);
    b.change(4, 3.0f / 7.0f, 41);
    b.run(*wrapper, 64);
    EXPECT_EQ(host().CurrentPerformance(), 2);
    EXPECT_EQ(host().getWaveSeqStepNum(0, 0), 8);
    EXPECT_NE(host().getWaveSeqParameter(0, 0, 8), 0); // the settings wait for the next sub-block
    b.run(*wrapper, 32);
    for (int w = 0; w < 4; ++w) {
        EXPECT_EQ(host().getWaveSeqParameter(0, w, 8), 0) << w;
        EXPECT_EQ(host().getWaveSeqParameter(0, w, 1), 3) << w;
    }
}

// Before the engine rendered anything, a pattern the first block brings (a program chosen
// before the render) loads before the block's notes, as one chosen before the block does:
// they keep their frames and sound the same.
TEST_F(Wrapper, APatternInTheFirstBlockLoadsBeforeItsNotes) {
    const auto render = [](bool chosenBefore) {
        SorvikBrenikWrapper w;
        Block before;
        before.offline = true;
        if (chosenBefore)
            before.change(0, 5.0f / 49.0f);
        before.run(w, 0);
        std::vector<float> out;
        for (int k = 0; k < 48; ++k) {
            Block b;
            b.offline = true;
            if (k == 0) {
                if (!chosenBefore)
                    b.change(0, 5.0f / 49.0f);
                b.message({0x90, 60, 110}, 3);
            }
            b.run(w, 64);
            out.insert(out.end(), b.left.begin(), b.left.end());
        }
        EXPECT_EQ(w.core()->GetProgramIndex(), 5);
        return out;
    };
    const std::vector<float> before = render(true), with = render(false);
    double energy = 0.0;
    for (float v : before)
        energy += double(v) * v;
    EXPECT_GT(energy, 0.0);
    EXPECT_EQ(with, before);
}

TEST_F(Wrapper, TheRhythmListEndsAtTheFirstInitProgram) {
    velmar::pelk::SampleLibrary& list = *wrapper->getSampleLibrary();
    store(0, 0, 1);
    auto init = brenik_tg_fixtures::MakePerformance(0, {{32, 200}});
    std::memcpy(init->Name, "Init Program   ", 16);
    ASSERT_TRUE(host().StorePerformance(0, 7, *init));
    host().Commit();
    EXPECT_EQ(list.numberOfSamples(0), 7);
    EXPECT_EQ(list.numberOfSamples(), 7);
    EXPECT_EQ(list.getSampleName(0), "Test Perf      ");
    EXPECT_EQ(list.getSampleName(50), "");
    EXPECT_TRUE(list.import("anything"));
    EXPECT_EQ(list.getIndexForSample(4), 4);
}

TEST_F(Wrapper, TheEditorSnapshotFollowsTheBlocks) {
    store(0, 0, 2, 5);
    pattern(0);
    wrapper->waitForWaves();
    const auto& s = wrapper->editorSnapshot();
    EXPECT_EQ(s.validOscillators.load(), 4);
    EXPECT_EQ(s.numSteps[0].load(), 5);
    EXPECT_EQ(s.stepDuration[0][2].load(), host().getWaveSeqStepParameter(0, 0, 2, 4));
    EXPECT_EQ(wrapper->getNumSteps(0), 5);
    Block b;
    b.message({0x90, 69, 100});
    b.run(*wrapper, 256);
    std::vector<int> steps;
    wrapper->getCurrentStepArray(steps, 0, 0);
    EXPECT_EQ(int(steps.size()), s.voiceCount.load());
    EXPECT_GE(steps.size(), 1u);
    float rate = 0.0f;
    const auto samples = wrapper->getStepSamplePtr(0, rate, 0);
    ASSERT_TRUE(samples);
    EXPECT_EQ(rate, 48000.0f);
    EXPECT_EQ(samples->size(), wrapper->stepSample(0, 0).length);
}

// Off the render thread the rhythm displays come from what the last block published, not
// from the engine while the render thread changes it.
TEST_F(Wrapper, TheRhythmDisplaysShowWhatTheLastBlockPublished) {
    store(0, 3, 2, 6);
    pattern(3);
    Block b;
    b.run(*wrapper, 32);
    EXPECT_EQ(wrapper->getParameterDisplay(0).substr(0, 9), "Test Perf");
    std::string published[6];
    for (int index = 0; index < 6; ++index)
        published[index] = wrapper->getParameterDisplay(index);
    // What a block does to the engine, seen before the block ends: the loop end, the step
    // ratio and the performance change.
    host().setWaveSeqParameter(0, 0, 1, 2);
    host().setWaveSeqParameter(0, 0, 8, 3);
    wrapper->core()->SetBankIndex(1, 0);
    wrapper->core()->SetProgramIndex(2, 0);
    for (int index = 0; index < 6; ++index)
        EXPECT_EQ(wrapper->getParameterDisplay(index), published[index]) << index;
    b.run(*wrapper, 32);
    EXPECT_EQ(wrapper->getParameterDisplay(0), "") << "another bank plays";
    host().setWaveSeqParameter(0, 0, 1, 2);
    host().setWaveSeqParameter(0, 0, 8, 3);
    b.run(*wrapper, 32);
    EXPECT_EQ(wrapper->getParameterDisplay(4), "3");
    EXPECT_EQ(wrapper->getParameterDisplay(5), "4.0x");
}

// The same phrase in blocks of 1 to 97 frames and in one block gives the same samples:
// parameters land on the 32-frame grid, MIDI at its own frame.
TEST_F(Wrapper, TheOutputDoesNotDependOnTheHostBlockSize) {
    auto render = [&](int block) {
        SorvikBrenikWrapper w;
        // Offline, a block waits for the waves it asked for.
        Block first;
        first.offline = true;
        first.change(0, 1.0f / 49.0f);
        first.run(w, 0);
        std::vector<float> out;
        const int total = 4096;
        for (int at = 0; at < total;) {
            const int n = std::min(block, total - at);
            Block b;
            b.offline = true;
            auto due = [&](int frame) { return frame >= at && frame < at + n; };
                        if (due(100)) b.message({0x90, 69, 110}, uint64_t(100 - at));
            if (due(700)) b.change(9, 0.8f, uint32_t(700 - at));
            if (due(900)) b.change(74, 0.8f, uint32_t(900 - at));
            if (due(1500)) b.change(1, 1.0f, uint32_t(1500 - at));
            if (due(3000)) b.message({0x80, 69, 0}, uint64_t(3000 - at));
            b.run(w, n);
            out.insert(out.end(), b.left.begin(), b.left.end());
            at += n;
        }
        return out;
    };
    const std::vector<float> whole = render(4096);
    double energy = 0.0;
    for (float v : whole)
        energy += double(v) * v;
    EXPECT_GT(energy, 0.0);
    for (int block : {1, 3, 31, 32, 33, 97, 512}) {
        const std::vector<float> part = render(block);
        size_t first = 0;
        while (first < part.size() && part[first] == whole[first]) ++first;
        EXPECT_EQ(first, whole.size()) << block << " " << (first < part.size() ? part[first] - whole[first] : 0.0f);
    }
}

} // namespace
