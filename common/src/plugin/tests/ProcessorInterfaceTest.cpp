/*
 * Wraps a small VST-style instrument in the CSR4Synth adapter and checks how calls on the adapter
 * arrive at the instrument. Instrument, sample library and listener append to one global log,
 * which lets tests compare the order of calls as a list of strings. Other results are read back
 * from the instrument's public fields through getInstrument. The log is shared, so it has to be
 * cleared before each test that reads it. The closing test exercises the ring buffer that carries
 * parameter changes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "plugin/CSR4Synth.h"
#include "vst/AudioEffectX.h"

namespace {

using velmar::pelk::MidiMessage;
using velmar::pelk::ParameterDescription;
using velmar::pelk::ProcessDataStructure;
using velmar::pelk::RingBuffer;
using velmar::pelk::ValueChange;

// Everything the instruments and listeners do is appended here, in order.
std::vector<std::string> gLog;

// A minimal VST-style instrument offering the operations the adapter relies on.
class TestInstrument : public AudioEffectX {
public:
    // The 16 programs and 9 parameters given to the base class are the numbers the adapter is
    // expected to report.
    explicit TestInstrument(audioMasterCallback callback) : AudioEffectX(callback, 16, 9) {
        setNumInputs(0);
        setNumOutputs(2);
        isSynth();
        programsAreChunks();
        canProcessReplacing();
        std::strcpy(description_.name, "Cutoff");
        description_.minimum = -2.0f;
        description_.maximum = 5.0f;
        description_.value = 0xABCD1234u;
        description_.steps = 8.0f;
    }
    ~TestInstrument() override { gLog.push_back("instrument destroyed"); }

    void setParameter(int32_t index, float value) override {
        // std::to_string prints a float with six decimals, so 0.5 is logged as 0.500000.
        gLog.push_back("setParameter " + std::to_string(index) + " " + std::to_string(value));
        lastValue = value;
    }
    // setParameter keeps the last value of any index, but only index 4 reads it back.
    float getParameter(int32_t index) override { return index == 4 ? lastValue : 0.0f; }
    void setProgram(int32_t program) override { curProgram = program; }
    int32_t getProgram() override { return -99; } // the adapter must read the base's number
    void setSampleRate(float rate) override { AudioEffectX::setSampleRate(rate); }
    void resume() override { gLog.push_back("resume"); }
    void suspend() override { gLog.push_back("suspend"); }
    void processReplacing(float**, float** outputs, int32_t frames) override {
        gLog.push_back("processReplacing " + std::to_string(frames));
        renderedTo = outputs;
    }
    // Pointer and length come from public fields, so a test can set odd lengths without a matching
    // buffer.
    int32_t getChunk(void** data, bool isPreset) override {
        *data = chunk;
        chunkAsPreset = isPreset;
        return chunkLength;
    }
    int32_t setChunk(void* data, int32_t size, bool isPreset) override {
        loaded = data;
        loadedSize = size;
        chunkAsPreset = isPreset;
        return 0;
    }

    const ParameterDescription* GetParameterDescription(int index) {
        described = index;
        return &description_;
    }
    std::string GetParameterDisplay(int index) { return "value " + std::to_string(index); }
    void SetHostTempo(float bpm) { hostTempo = bpm; }
    bool WriteProgram(int bank, int program) {
        gLog.push_back("WriteProgram " + std::to_string(bank) + " " + std::to_string(program));
        return true;
    }
    bool GetProgramNameIndexed(int bank, int program, char* text, bool useEditBuffer) {
        // Spells its arguments into the name: bank 2, program 5 and the edit buffer give B2P5E,
        // while a stored program ends in S.
        std::string name =
            "B" + std::to_string(bank) + "P" + std::to_string(program) + (useEditBuffer ? "E" : "S");
        // The caller's buffer must hold the name and its terminator, six bytes for B2P5E.
        std::strcpy(text, name.c_str());
        return true;
    }
    void InitializeEditBuffer(bool refresh, bool keepReference, bool compare) {
        // Each bool becomes one digit, so 100 in the log means refresh alone was true.
        gLog.push_back("InitializeEditBuffer " + std::to_string(refresh) + std::to_string(keepReference) +
                       std::to_string(compare));
    }
    void SetProgramName(const char* name) { programName = name; }
    float GetMg1LedStatus() { return 0.25f; }
    float GetMg2LedStatus() { return 0.75f; }
    int GetCurrentBank() const { return 2; }
    void processMidiEvents(std::vector<MidiMessage>* events) {
        // Dereferences the list without a check, so it must not be null.
        gLog.push_back("processMidiEvents " + std::to_string(events->size()));
    }

    float lastValue = 0.0f;
    float hostTempo = 0.0f;
    int described = -1;
    float** renderedTo = nullptr;
    char chunkBytes[8] = {};
    void* chunk = chunkBytes;
    int32_t chunkLength = 8;
    // Starts as true, so that a false seen later proves the adapter passed it.
    bool chunkAsPreset = true;
    void* loaded = nullptr;
    int32_t loadedSize = -1;
    std::string programName;

private:
    ParameterDescription description_;
};

class RecordingLibrary : public velmar::pelk::SampleLibrary {
public:
    ~RecordingLibrary() override { gLog.push_back("library destroyed"); }
};

class RecordingListener : public velmar::pelk::PluginListener {
public:
    void parametersUpdated() override { gLog.push_back("parametersUpdated"); }
};

using Synth = velmar::sr4::CSR4Synth<TestInstrument>;

class ProcessorInterface : public ::testing::Test {
protected:
    // Runs after the synth member is built, so the log starts empty whatever construction did. The
    // instrument's destruction entry of the previous test is dropped here too.
    void SetUp() override { gLog.clear(); }
    Synth synth;
};

TEST_F(ProcessorInterface, ReportsTheInstrumentsRecordAndFixedAnswers) {
    EXPECT_EQ(synth.numOutputs(), 2);
    EXPECT_EQ(synth.numInputs(), 0);
    EXPECT_EQ(synth.numPrograms(), 16);
    EXPECT_EQ(synth.numParameters(), 9);
    EXPECT_EQ(synth.getType(), 0);
    EXPECT_EQ(synth.getSubType(), 0);
    EXPECT_TRUE(synth.isThreadSafe());
    EXPECT_EQ(synth.getEngineType(), "sr4");
    EXPECT_EQ(synth.getIdParameter(3), 0u);
    // A new synth owns no library until one is set.
    EXPECT_EQ(synth.getSampleLibrary(), nullptr);
}

TEST_F(ProcessorInterface, StatusSlotsAreTheModulationLeds) {
    EXPECT_FLOAT_EQ(synth.getStatus(0), 0.25f);
    EXPECT_FLOAT_EQ(synth.getStatus(1), 0.75f);
    // Slots other than 0 and 1, negative ones included, read as 0 rather than failing.
    EXPECT_FLOAT_EQ(synth.getStatus(2), 0.0f);
    EXPECT_FLOAT_EQ(synth.getStatus(-1), 0.0f);
}

TEST_F(ProcessorInterface, CopiesTheDescriptionRecordUnchanged) {
    ParameterDescription description;
    ASSERT_TRUE(synth.getParameterDescription(7, &description));
    EXPECT_EQ(synth.getInstrument().described, 7);
    EXPECT_STREQ(description.name, "Cutoff");
    EXPECT_FLOAT_EQ(description.minimum, -2.0f);
    EXPECT_FLOAT_EQ(description.maximum, 5.0f);
    EXPECT_EQ(description.value, 0xABCD1234u);
    EXPECT_FLOAT_EQ(description.steps, 8.0f);
    EXPECT_EQ(synth.getParameterDisplay(3), "value 3");
}

TEST_F(ProcessorInterface, ProgramSlotsUseBankZeroOrTheCurrentBank) {
    synth.setProgram(5);
    // Would be -99 if the adapter called the instrument's own getProgram.
    EXPECT_EQ(synth.getProgram(), 5);
    // With an index the name comes from the stored program in bank 0; without one it comes from
    // the edit buffer of the current program, in the instrument's current bank 2.
    EXPECT_EQ(synth.getProgramName(3), "B0P3S");
    EXPECT_EQ(synth.getProgramName(), "B2P5E");
    synth.setProgramName("Lead 1");
    EXPECT_EQ(synth.getInstrument().programName, "Lead 1");
    synth.writeProgram(11);
    synth.initializeEditBuffer();
    EXPECT_EQ(gLog, (std::vector<std::string>{"WriteProgram 0 11", "InitializeEditBuffer 100"}));
}

TEST_F(ProcessorInterface, TempoReachesTheInstrumentAndItsTimeInfo) {
    VstTimeInfo* before = synth.getInstrument().getTimeInfo(kVstTempoValid);
    ASSERT_NE(before, nullptr);
    // Until a tempo is set, the time info exists but does not claim to have one.
    EXPECT_EQ(before->flags & kVstTempoValid, 0);

    synth.setTempo(133.5f);
    EXPECT_FLOAT_EQ(synth.getInstrument().hostTempo, 133.5f);
    VstTimeInfo* info = synth.getInstrument().getTimeInfo(kVstTempoValid);
    EXPECT_NE(info->flags & kVstTempoValid, 0);
    // 133.5 is exact in float, so widening it to double loses nothing and the strict comparison
    // holds.
    EXPECT_DOUBLE_EQ(info->tempo, 133.5);

    synth.setSampleRate(48000.0f);
    EXPECT_FLOAT_EQ(synth.getInstrument().getSampleRate(), 48000.0f);
}

TEST_F(ProcessorInterface, ChunksUseTheBankFormAndNeverYieldANegativeSize) {
    void* data = nullptr;
    unsigned long size = 1;
    synth.getChunk(&data, size);
    EXPECT_EQ(data, synth.getInstrument().chunk);
    EXPECT_EQ(size, 8u);
    EXPECT_FALSE(synth.getInstrument().chunkAsPreset);

    // The largest 32-bit length must come through unchanged; only the size is checked, since the
    // buffer behind it has 8 bytes.
    synth.getInstrument().chunkLength = 0x7FFFFFFF;
    synth.getChunk(&data, size);
    EXPECT_EQ(size, 0x7FFFFFFFul);

    // Converted directly to unsigned long, -4 would be a huge size. Instead the size becomes 0 and
    // the pointer left from the earlier call is replaced by null.
    synth.getInstrument().chunkLength = -4;
    synth.getChunk(&data, size);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(data, nullptr);

    char block[12] = {};
    // Set back to true, as getChunk has already cleared it and the check below would otherwise
    // prove nothing about setChunk.
    synth.getInstrument().chunkAsPreset = true;
    synth.setChunk(block, sizeof(block));
    EXPECT_EQ(synth.getInstrument().loaded, block);
    EXPECT_EQ(synth.getInstrument().loadedSize, 12);
    EXPECT_FALSE(synth.getInstrument().chunkAsPreset);

    // A size that does not fit the instrument's 32-bit length is refused.
    synth.getInstrument().loaded = nullptr;
    // Cut to 32 bits this size would be 12 and look valid, so the check has to come before the
    // narrowing.
    synth.setChunk(block, 0x100000000ul + 12);
    EXPECT_EQ(synth.getInstrument().loaded, nullptr);
}

TEST_F(ProcessorInterface, Process2TakesMidiThenChangesThenRenders) {
    RecordingListener listener;
    synth.setListener(&listener);
    RingBuffer<ValueChange<float>> changes(1024);
    std::vector<MidiMessage> midiIn{MidiMessage(0x90, 60, 100, 0), MidiMessage(0x80, 60, 0, 12)};
    float left[4] = {}, right[4] = {};
    float* outputs[2] = {left, right};

    ProcessDataStructure<float> block;
    block.outputs = outputs;
    block.frames = 4;
    block.parameterChanges = &changes;
    block.midiInEvents = &midiIn;

    // The offsets 2 and 3 do not split the block: both changes are applied before a single render
    // of all 4 frames, and the listener is told once, not per change.
    changes.push({3, 0.5f, 2, 0});
    changes.push({4, 0.25f, 3, 99});
    synth.process2(block);
    EXPECT_EQ(gLog, (std::vector<std::string>{"processMidiEvents 2", "setParameter 3 0.500000",
                                              "setParameter 4 0.250000", "parametersUpdated",
                                              "processReplacing 4"}));
    // The instrument gets the block's own output array, with no buffer in between.
    EXPECT_EQ(synth.getInstrument().renderedTo, outputs);
    EXPECT_TRUE(changes.empty());

    // Without changes the listener hears nothing.
    gLog.clear();
    // The ring is empty by now, but the MIDI list was only read, so its two events are delivered
    // again.
    synth.process2(block);
    EXPECT_EQ(gLog, (std::vector<std::string>{"processMidiEvents 2", "processReplacing 4"}));
}

TEST_F(ProcessorInterface, ChangesWithoutAListenerStillApply) {
    RingBuffer<ValueChange<float>> changes(8);
    ProcessDataStructure<float> block;
    block.parameterChanges = &changes;
    changes.push({4, 0.75f, 0, 0});
    synth.process2(block);
    // Index 4 is the one parameter the instrument reads back, which is why the change uses it.
    EXPECT_FLOAT_EQ(synth.getParameter(4), 0.75f);
}

TEST(ProcessorInterfaceLifetime, DeletesTheSampleLibraryBeforeTheInstrument) {
    gLog.clear();
    {
        Synth synth;
        synth.setSampleLibrary(std::make_unique<RecordingLibrary>());
        EXPECT_NE(synth.getSampleLibrary(), nullptr);
    }
    // The order matters to a library that still refers to its instrument while being destroyed.
    EXPECT_EQ(gLog, (std::vector<std::string>{"library destroyed", "instrument destroyed"}));
}

// One slot of the ring stays free, so 1024 slots hold 1023 changes.
TEST(RingBufferTest, CapacityMinusOneChangesFitAndAFullRingDrops) {
    RingBuffer<ValueChange<float>> ring(1024);
    for (int i = 0; i < 1023; ++i)
        ASSERT_TRUE(ring.push({i, float(i), 0, 0})) << i;
    // The refused change is dropped and does not overwrite an older one: 1023 is absent from the
    // sequence read below.
    EXPECT_FALSE(ring.push({1023, 0.0f, 0, 0}));

    ValueChange<float> change;
    ASSERT_TRUE(ring.pop(change));
    EXPECT_EQ(change.index, 0);
    // The pop freed one slot, which is enough for exactly one more push.
    EXPECT_TRUE(ring.push({2000, 0.0f, 0, 0}));

    // The rest come out in order, across the wrap, ending with the late one.
    for (int i = 1; i < 1023; ++i) {
        ASSERT_TRUE(ring.pop(change));
        ASSERT_EQ(change.index, i);
    }
    ASSERT_TRUE(ring.pop(change));
    EXPECT_EQ(change.index, 2000);
    // A failed pop marks the end: 1 to 1022 and then 2000 were all that was left.
    EXPECT_FALSE(ring.pop(change));
    EXPECT_TRUE(ring.empty());
}

} // namespace
