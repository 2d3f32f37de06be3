/*
 * Carries test data into the plugin code and back out in comparable form. A Block offers its rings
 * and buffers through one data structure; RecordingGenerator empties them in process2 and keeps
 * the changes as EngineChange records and the MIDI as copies. For stored state, controlChunk and
 * programChunk let the real classes serialise themselves, and macroChunk wraps the results in a
 * header and body. drainRealtimeEvents empties a queue reached through a static call, so one
 * test's events are visible to the next unless drained.
 */
#pragma once

// Small fixtures shared by the processor and manifest tests: a generator that
// records what reaches it, one render block's data, the realtime events drained
// from the message queue, and builders of the stored macro formats.

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "plugin/ByteWriter.h"
#include "plugin/Generator.h"
#include "plugin/MacroParameterControl.h"
#include "plugin/MacroProgramDatabase.h"
#include "plugin/MacroSetBase.h"
#include "plugin/MessageQueue.h"
#include "plugin/ProcessDataStructure.h"
#include "plugin/RingBuffer.h"

namespace plugin_test {

using namespace velmar::pelk;

// The defaults let expected lists leave out the id: {3, 0.25f, 20} means id 0, which is compared
// like any other.
struct EngineChange {
    int index = 0;
    float value = 0;
    uint32_t offset = 0;
    uint64_t idValue = 0;
    // Curve arithmetic may differ from the expected value in the last bits.
    bool operator==(const EngineChange& o) const {
        // Index, offset and id must match exactly; only the value has a tolerance. A NaN value
        // equals nothing, itself included, since the comparison with the limit is false.
        return index == o.index && offset == o.offset && idValue == o.idValue &&
               std::fabs(value - o.value) < 1e-6f;
    }
};

// GoogleTest uses this to print readable records when a comparison fails.
inline std::ostream& operator<<(std::ostream& out, const EngineChange& c) {
    return out << "{" << c.index << ", " << c.value << ", @" << c.offset << ", id " << c.idValue << "}";
}

// Writes 0.5 into its outputs while rendering, so pass-through silence is visible.
class RecordingGenerator : public Generator<float> {
public:
    explicit RecordingGenerator(int parameters = 32, bool* destroyed = nullptr)
        : values(size_t(parameters), 0.0f), ids(size_t(parameters), 0), destroyed_(destroyed) {}
    // The flag lives with the caller and must outlast the generator.
    ~RecordingGenerator() override {
        if (destroyed_)
            *destroyed_ = true;
    }

    int numOutputs() override { return 2; }
    int numInputs() override { return 0; }
    void process2(ProcessDataStructure<float>& data) override {
        ++blocks;
        // Changes are only noted in queued, not written to values, and the list grows over several
        // blocks until a test clears it. The ring is always left empty; a null ring or MIDI list
        // is skipped.
        ValueChange<float> change;
        while (data.parameterChanges && data.parameterChanges->pop(change))
            queued.push_back({change.index, change.value, change.offset, change.idValue});
        if (data.midiInEvents)
            for (const MidiMessage& m : *data.midiInEvents)
                midi.push_back(m);
        for (int c = 0; c < data.numOutputs; ++c)
            for (uint32_t i = 0; i < data.frames; ++i)
                data.outputs[c][i] = 0.5f;
    }
    int getType() const override { return 0; }
    int numParameters() override { return int(values.size()); }
    // An index out of range is ignored here but throws in getParameter, where a negative one turns
    // into a huge size_t and fails the check of at().
    void setParameter(int index, float value) override {
        if (index >= 0 && size_t(index) < values.size())
            values[size_t(index)] = value;
    }
    float getParameter(int index) override { return values.at(size_t(index)); }
    bool getParameterDescription(int, ParameterDescription*) override { return true; }
    std::string getParameterDisplay(int) override { return {}; }
    void setTempo(float) override {}
    void setSampleRate(float) override {}
    void resume() override { ++resumes; }
    void suspend() override { ++suspends; }
    // Hands out a pointer into the generator's own vector, valid until setChunk replaces the
    // contents.
    void getChunk(void** data, unsigned long& size) override {
        *data = chunk.data();
        size = chunk.size();
    }
    void setChunk(void* data, unsigned long size) override {
        auto* bytes = static_cast<uint8_t*>(data);
        // Copies the bytes, so the caller may free its buffer afterwards.
        chunk.assign(bytes, bytes + size);
    }
    void setIdParameter(int index, unsigned long long id) override {
        if (index >= 0 && size_t(index) < ids.size())
            ids[size_t(index)] = id;
    }
    uint64_t getIdParameter(int index) override { return ids.at(size_t(index)); }
    int getProgram() override { return 0; }
    void setProgram(int) override {}
    int numPrograms() override { return 1; }

    std::vector<float> values;
    std::vector<uint64_t> ids;
    std::vector<EngineChange> queued;
    std::vector<MidiMessage> midi;
    std::vector<uint8_t> chunk;
    int blocks = 0;
    int resumes = 0;
    int suspends = 0;

private:
    bool* destroyed_ = nullptr;
};

// One render block as the kernel lays it out: no inputs, two outputs.
struct Block {
    // The -1 fill differs from both silence and the generator's 0.5, so unwritten samples stand
    // out. The reserve gives the processor room to append queued MIDI without reallocating, up to
    // 64 messages in total.
    explicit Block(uint32_t frames = 256) : left(frames, -1.0f), right(frames, -1.0f) {
        channels[0] = left.data();
        channels[1] = right.data();
        midiIn.reserve(64);
        data.outputs = channels;
        data.frames = frames;
        data.parameterChanges = &changes;
        data.outputParameterChanges = &reports;
        data.midiInEvents = &midiIn;
        data.midiOutEvents = &midiOut;
    }
    // The data member points at this object's own buffers, and a copy would still refer to the
    // original's. Deleting the copy also rules out an implicit move.
    Block(const Block&) = delete;

    RingBuffer<ValueChange<float>> changes{1024};
    RingBuffer<ValueChange<float>> reports{1024};
    std::vector<MidiMessage> midiIn, midiOut;
    std::vector<float> left, right;
    float* channels[2] = {};
    ProcessDataStructure<float> data;
};

using Event = std::tuple<int, int, int>; // message id, first and second int

// Anything that is not an int becomes -1, which cannot be told from a real -1.
inline int boxedInt(const velmar::ostin::core::boxed& b) {
    return b.is<int>() ? b.get<int>() : -1;
}

inline std::vector<Event> drainRealtimeEvents() {
    std::vector<Event> events;
    content message;
    while (MessageQueue::pullRealtimeMessages().pop(message))
        events.emplace_back(message.id, boxedInt(message.first), boxedInt(message.second));
    return events;
}

// With LinearFlipped over 0..1, a macro value of 0.8 reaches the engine as 0.2.
struct Curve {
    MacroSetType type = MacroSetType::Linear;
    int engineIndex = 0;
    float from = 0;
    float to = 1;
};

inline std::vector<uint8_t> controlChunk(const std::vector<Curve>& curves) {
    // A temporary control with neither of its two pointers set is enough here, as it only collects
    // connections and serialises them.
    MacroParameterControl control(nullptr, nullptr);
    for (const Curve& c : curves)
        control.addConnection(MacroSetBase::create(c.type, c.engineIndex, c.from, c.to));
    return control.getChunk();
}

struct ProgramSpec {
    std::string name;
    std::vector<float> values;
};

// A program database chunk written by the database itself.
inline std::vector<uint8_t> programChunk(unsigned long parameters, const std::vector<ProgramSpec>& programs) {
    // The database asks its delegate for the current state, so this one answers from whichever
    // spec program points to. Values missing from a spec read as 0.
    struct Source : MacroProgramDatabaseDelegate {
        const ProgramSpec* program = nullptr;
        float macroProgramDatabaseGetParameter(unsigned long i) override {
            return i < program->values.size() ? program->values[i] : 0.0f;
        }
        uint64_t macroProgramDatabaseGetIdParameter(unsigned long) override { return 0; }
        std::string macroProgramDatabaseGetName() override { return program->name; }
        std::string macroProgramDatabaseGetCreator() override { return "test"; }
        int64_t macroProgramDatabaseGetModifiedTime() override { return 0; }
    } source;
    MacroProgramDatabase bank(&source);
    // The parameter count has to be set before programs are added. The source is declared earlier
    // than the bank and so outlives it.
    bank.resetParameterCount(parameters);
    for (const ProgramSpec& p : programs) {
        // Must be set before the call below, which reads the program through the delegate.
        source.program = &p;
        bank.addProgramWithCurrentState();
    }
    // Asked after the last program is added, so that writeBlock has room for them all.
    std::vector<uint8_t> out(bank.getProgramChunkSize());
    bank.writeBlock(out.data());
    return out;
}

// A macro chunk of version 0x300 or 0x500 around the given controls and programs.
inline std::vector<uint8_t> macroChunk(uint32_t version, const std::vector<std::vector<uint8_t>>& controls,
                                       const std::vector<uint8_t>& programs, const std::vector<float>& values,
                                       const std::string& name = "Init", int program = 0, int bank = 0) {
    // A count, then every size, then the bodies: two controls of 40 and 60 bytes make 4 + 8 + 100
    // = 112 bytes.
    ByteWriter section;
    section.writeU32(uint32_t(controls.size()));
    for (const auto& c : controls)
        section.writeU32(uint32_t(c.size()));
    for (const auto& c : controls)
        section.writeBytes(c.data(), c.size());

    // Versions from 0x400 have one more header word. From 0x500 each value takes 12 bytes, a
    // 4-byte float and an 8-byte id, so two values fill 24 bytes instead of 8.
    const bool wide = version >= 0x400;
    const uint32_t valueSize = version >= 0x500 ? 12 : 4;
    ByteWriter out;
    out.writeU32(version);
    out.writeI32(int32_t(values.size()));
    out.writeU32(uint32_t(section.size()));
    out.writeU32(uint32_t(programs.size()));
    out.writeU32(0);
    out.writeU32(uint32_t(values.size() * valueSize));
    if (wide)
        out.writeU32(0);
    out.writeU32(uint32_t(name.size()));
    out.writeU32(0); // creator length
    out.writeI32(0); // modification time
    out.writeI32(program);
    out.writeI32(bank);
    // The bodies have no markers and are found by the header's sizes, so their order must stay
    // controls, programs, values, name.
    out.writeBytes(section.bytes().data(), section.size());
    out.writeBytes(programs.data(), programs.size());
    for (float v : values) {
        out.writeF32(v);
        if (valueSize == 12)
            out.writeU64(0);
    }
    out.writeBytes(name.data(), name.size());
    return out.take();
}

} // namespace plugin_test
