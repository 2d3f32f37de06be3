// The processor adapter and its event serializer: where blocks are cut, when and in which
// order queued events reach the instrument, and the adapter's own answers.

#include "plugin/synth/vstxsynth/CadrixPlugin.h"
#include "DrumKitTestSupport.h"
#include "plugin/synth/vstxsynth/VstXSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace drumtest {
namespace {

// Records the frame counts it renders and the events applied between them.
struct Recorder {
    std::vector<std::string> log;
    void processReplacing(float**, float**, int frames) { log.push_back("render " + std::to_string(frames)); }
};

using Serializer = Q53710DrumEventSerializerTmplt<Recorder>;

// Writes into the same log as the renders, so one list shows how events and rendered stretches
// interleave. Only the index or note number is kept, not the value.
struct Log : Serializer::IEventResponder {
    explicit Log(Recorder* r) : recorder(r) {}
    void onParameterChange(Serializer::ParameterChange& c) override {
        recorder->log.push_back("param " + std::to_string(c.index));
    }
    void onGlobalParameterChange(Serializer::ParameterChange& c) override {
        recorder->log.push_back("global " + std::to_string(c.index));
    }
    void onMidiEvent(velmar::pelk::MidiMessage& m) override {
        recorder->log.push_back("midi " + std::to_string(m.getNoteNumber()));
    }
    Recorder* recorder;
};

// The responder and the serializer are given pointers to members of this struct, so a Queue must
// stay where it was built; a copy would log into the source's recorder.
struct Queue {
    Recorder recorder;
    Log responder{&recorder};
    Serializer serializer{&recorder, &responder};
    std::vector<float> left = std::vector<float>(4096), right = std::vector<float>(4096);
    // Frames may be 0 or negative here, since the recorder only notes the count and never touches
    // the buffers.
    void block(int frames) {
        float* out[2] = {left.data(), right.data()};
        serializer.process(nullptr, out, frames);
    }
    void param(int index, uint32_t at) { serializer.queueParameterChange({index, 0.5f, at, 0}); }
    void global(int index, uint32_t at) { serializer.queueGlobalParameterChange({index, 0.5f, at, 0}); }
    void note(int note, uint64_t at) {
        serializer.queueMidiEvent(velmar::pelk::MidiMessage(0x90, uint8_t(note), 100, at));
    }
};

using Lines = std::vector<std::string>;

// The rendered pieces add up to the block: with events at 10 and 20, a block of 64 becomes 10 + 10
// + 44. An event at time 0 is still preceded by a render call, of 0 frames.
TEST(CadrixEventSerializer, BlocksAreCutAtTheEventTimes) {
    {
        Queue q;
        q.block(64);
        EXPECT_EQ(q.recorder.log, (Lines{"render 64"})) << "no events: one call";
        q.block(0);
        q.block(-3);
        EXPECT_EQ(q.recorder.log, (Lines{"render 64"})) << "no frames: nothing";
    }
    {
        Queue q;
        q.param(1, 10);
        q.note(40, 20);
        q.block(64);
        EXPECT_EQ(q.recorder.log, (Lines{"render 10", "param 1", "render 10", "midi 40", "render 44"}));
    }
    {
        Queue q;
        q.param(1, 0);
        q.block(32);
        EXPECT_EQ(q.recorder.log, (Lines{"render 0", "param 1", "render 32"})) << "time 0 before any frame";
    }
}

// Event times count from the start of the next block to be processed. The change at 100 outlasts
// the first 64 frames and fires 100 - 64 = 36 frames into the second.
TEST(CadrixEventSerializer, LateEventsFireInALaterBlockAndTheNextOnesWait) {
    Queue q;
    q.param(7, 100);
    q.block(64);
    // This note is due at once but waits behind the older change, so it fires at frame 36 after a
    // render of 0 frames; the block then ends with 64 - 36 = 28.
    q.note(50, 0); // the next block's own event
    q.block(64);
    q.block(64);
    EXPECT_EQ(q.recorder.log,
              (Lines{"render 64", "render 36", "param 7", "render 0", "midi 50", "render 28", "render 64"}));
}

// The kinds are queued interleaved so that sorting by kind shows. Within a kind the queue order
// counts and not the index: global 2 stays ahead of global 1. All six events share one cut, 5 + 11
// = 16.
TEST(CadrixEventSerializer, EqualTimesGoProgramParameterMidiGlobalThenQueueOrder) {
    Queue q;
    q.global(2, 5);
    q.note(41, 5);
    q.param(3, 5);
    q.global(1, 5);
    q.note(42, 5);
    q.param(4, 5);
    q.block(16);
    EXPECT_EQ(q.recorder.log, (Lines{"render 5", "param 3", "param 4", "midi 41", "midi 42", "global 2",
                                     "global 1", "render 11"}));
}

// The adapter over the real instrument.
struct Adapter {
    // The bundle is declared before the plugin because the folder "TestPCM" must be on disk when
    // the plugin is built with that name.
    Adapter() : bundle(EightDrums()), plugin(1, 8, "TestPCM", 44100) {}
    // The outputs are zeroed for each block, so a sample left from an earlier block cannot pass
    // for new sound. The messages are taken by value and live until process2 returns.
    void block(int frames, std::vector<velmar::pelk::MidiMessage> midi = {}) {
        left.assign(size_t(frames), 0.0f);
        right.assign(size_t(frames), 0.0f);
        float* out[2] = {left.data(), right.data()};
        velmar::pelk::ProcessDataStructure<float> data;
        data.outputs = out;
        data.frames = uint32_t(frames);
        data.parameterChanges = &ring;
        data.midiInEvents = &midi;
        plugin.process2(data);
    }
    DrumBundle bundle;
    CadrixPlugin<VstXSynth> plugin;
    velmar::pelk::RingBuffer<velmar::pelk::ValueChange<float>> ring{64};
    std::vector<float> left, right;
};

struct Counter : velmar::pelk::PluginListener {
    void parametersUpdated() override { ++calls; }
    int calls = 0;
};

TEST(CadrixPlugin, QueuesTempoParametersAndMidiAndTellsTheListener) {
    Adapter a;
    Counter listener;
    a.plugin.setListener(&listener);
    EXPECT_EQ(a.plugin.numParameters(), 560);
    EXPECT_EQ(a.plugin.numOutputs(), 2);
    EXPECT_EQ(a.plugin.numPrograms(), 128);
    EXPECT_EQ(a.plugin.getPluginName(), "VstXSynth");

    // The effects start at 120 BPM (1200), so the tempo goes elsewhere first.
    a.plugin.setTempo(90.0f);
    a.plugin.resume();
    a.block(64);
    // The effector counts in tenths of a beat per minute, so 90 BPM reads as 900.
    EXPECT_EQ(a.plugin.instrument().kit()->effector().GetTempo(), 900);
    a.plugin.setTempo(120.0f);
    a.plugin.setParameter(8, 1.0f); // while running: queued, never fatal
    EXPECT_EQ(a.plugin.instrument().kit()->effector().GetTempo(), 900) << "not before the block";
    a.block(64);
    EXPECT_EQ(a.plugin.instrument().kit()->effector().GetTempo(), 1200);
    EXPECT_FLOAT_EQ(a.plugin.getParameter(8), 1.0f);
    // A change made through setParameter does not call the listener; the one pushed into the ring
    // below does, once.
    EXPECT_EQ(listener.calls, 0);

    a.ring.push({8, 0.0f, 0, 0});
    a.block(64, {velmar::pelk::MidiMessage(0x90, 37, 100, 10)});
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(a.plugin.getParameter(8), 0.0f);
    float before = 0.0f, after = 0.0f;
    // Frames 0 to 9 feed the first peak and frames 10 to 63 the second. The note is stamped with
    // frame 10, so the first peak must be exactly 0.
    for (int i = 0; i < 64; ++i)
        (i < 10 ? before : after) = std::max(i < 10 ? before : after, std::fabs(a.left[size_t(i)]));
    EXPECT_EQ(before, 0.0f);
    EXPECT_GT(after, 0.0f) << "the note starts at its frame";

    const int program = a.plugin.getProgram();
    a.plugin.setProgram(40);
    EXPECT_EQ(a.plugin.getProgram(), program) << "ignored";
}

TEST(CadrixPlugin, DescriptionAndChunkPassThrough) {
    Adapter a;
    velmar::pelk::ParameterDescription d;
    // Index 16 * 17 = 272 answers with a name that starts with 017, the quotient by 16.
    ASSERT_TRUE(a.plugin.getParameterDescription(16 * 17, &d));
    EXPECT_STREQ(d.name, "017: Master OUT");
    EXPECT_EQ(d.maximum, 1.0f);
    EXPECT_FLOAT_EQ(d.steps, 1.0f / 127.0f);

    void* data = nullptr;
    unsigned long size = 0;
    a.plugin.getChunk(&data, size);
    ASSERT_EQ(size, 158964u);
    // The bytes are copied so that the saved state does not depend on what later calls do to the
    // memory behind data.
    std::vector<uint8_t> chunk(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    a.plugin.setParameter(8, 0.0f);
    // The parameter change is queued, so one frame is rendered to apply it; otherwise it could
    // still be waiting when the chunk is loaded.
    a.block(1);
    a.plugin.setChunk(chunk.data(), chunk.size());
    EXPECT_FLOAT_EQ(a.plugin.getParameter(8), 100.0f / 127.0f) << "the chunk bypasses the queue";
    // The low 32 bits of this size equal the real chunk size, so a size cut to 32 bits would look
    // valid. The parameter has to keep its value either way.
    a.plugin.setChunk(chunk.data(), (1ul << 32) + chunk.size());
    EXPECT_FLOAT_EQ(a.plugin.getParameter(8), 100.0f / 127.0f);
}

} // namespace
} // namespace drumtest
