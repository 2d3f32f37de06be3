/*
 * Exercises a macro controller, which maps a few macro parameters onto engine parameters, by
 * feeding it chunks built byte by byte and checking what reaches a recording engine stub. Plain
 * spec structs describe controls, programs and values; builder functions turn them into the binary
 * layouts, and the fixture hands those to the controller. Loads act on the stub directly, while
 * block-time changes go into two ring buffers that the tests drain: one with engine changes, one
 * with reports for the macro side. Program indexes are written program first, then bank. A macro
 * chunk that creates controls has to be loaded before banks, values or program changes mean
 * anything.
 */
#include "plugin/MacroController.h"
#include "plugin/ByteWriter.h"
#include "plugin/MacroSetBase.h"
#include "plugin/SorvikPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace velmar::pelk;

namespace {

class StubGenerator : public Generator<float> {
public:
    int numOutputs() override { return 2; }
    int numInputs() override { return 0; }
    void process2(ProcessDataStructure<float>&) override {}
    int getType() const override { return 0; }
    int numParameters() override { return 64; }
    void setParameter(int index, float value) override { values[index] = value; }
    // The subscript inserts a zero entry for an index not seen before, so reading a parameter here
    // also makes it count as present in the map.
    float getParameter(int index) override { return values[index]; }
    bool getParameterDescription(int, ParameterDescription*) override { return true; }
    std::string getParameterDisplay(int) override { return {}; }
    void setTempo(float) override {}
    void setSampleRate(float) override {}
    void resume() override {}
    void suspend() override {}
    void getChunk(void**, unsigned long& size) override { size = 0; }
    void setChunk(void*, unsigned long) override {}
    void setIdParameter(int index, unsigned long long id) override { ids[index] = id; }
    int getProgram() override { return 0; }
    void setProgram(int) override {}
    int numPrograms() override { return 0; }

    std::map<int, float> values;
    std::map<int, uint64_t> ids;
};

// Processor given to the controller by the fixture. It does nothing but count the notifications.
struct MacroListener : PluginListener {
    void parametersUpdated() override { ++updates; }
    int updates = 0;
};

// One stored parameter: a float value plus an identifier. The chunks pack the two into 12 bytes,
// while this struct usually has padding after the float, so the fields are written and read one at
// a time and never copied as a whole.
struct MacroEntry {
    float value = 0;
    uint64_t id = 0;
};

// A macro parameter driving engine parameter `engine` linearly from `from` to `to`.
struct MacroControlSpec {
    std::string name;
    int engine = 0;
    float from = 0;
    float to = 1;
};

// One program of a bank. The number of entries has to equal the parameter count given alongside
// the chunk, because the program chunk itself does not carry that count.
struct MacroProgramSpec {
    std::string name;
    std::string creator;
    int32_t time = 0;
    std::vector<MacroEntry> entries;
};

// Everything a macro chunk holds. The version decides which of these fields are written: 0x200
// drops the name, creator, time and current program, and only 0x500 keeps the identifiers of the
// values.
struct MacroSpec {
    uint32_t version = 0x500;
    std::vector<MacroControlSpec> controls;
    std::vector<MacroProgramSpec> programs;
    std::vector<MacroEntry> values;
    std::string name;
    std::string creator;
    int32_t time = 0;
    int32_t program = 0;
    int32_t bank = 0;
};

// Writes text into a fixed-width field and fills the rest with zeros. The text must not be longer
// than the field: the subtraction is unsigned, so a longer one would wrap to a huge padding
// length. "Reso" in a 16-byte field gets 12 zeros.
void writeField(ByteWriter& w, const std::string& text, size_t field) {
    w.writeBytes(text.data(), text.size());
    w.writeZeros(field - text.size());
}

// Serialises one control with a single linear connection to its engine parameter. The result is 64
// bytes long whatever the spec holds, since the name sits in a fixed 16-byte field.
std::vector<uint8_t> controlBytes(const MacroControlSpec& c) {
    ByteWriter w;
    w.writeBytes(".rev", 4);
    w.writeU32(0x100);
    writeField(w, c.name, 16);
    w.writeF32(0);
    w.writeF32(1);
    w.writeU32(0);
    w.writeF32(0);
    w.writeI32(1);
    w.writeU32(0); // linear
    w.writeU32(12);
    w.writeI32(c.engine);
    w.writeF32(c.from);
    w.writeF32(c.to);
    return w.take();
}

// Serialises a bank: an 8-byte head, then one record per program of 224 bytes plus 12 per entry.
// With three parameters a record is 224 + 36 = 260 bytes, so a two-program bank takes 528.
std::vector<uint8_t> programBytes(const std::vector<MacroProgramSpec>& programs) {
    ByteWriter w;
    w.writeU32(0x400);
    w.writeI32(int32_t(programs.size()));
    for (const auto& p : programs) {
        w.writeU32(2);
        writeField(w, p.name, 96);
        writeField(w, p.creator, 96);
        w.writeI32(p.time);
        // The last 16 of these 24 bytes are the program's UUID, at offset 208 of the record (4 +
        // 96 + 96 + 4 + 8). It is left zero here; the loader assigns its own.
        w.writeZeros(8 + 16);
        for (const auto& e : p.entries) {
            w.writeF32(e.value);
            w.writeU64(e.id);
        }
    }
    return w.take();
}

// Assembles a whole macro chunk: header, control section, program section, values, then name and
// creator. The header is 24 bytes for 0x200, 44 for 0x300 and 48 for 0x400 and 0x500; tests that
// patch bytes by offset depend on the 48.
std::vector<uint8_t> macroBytes(const MacroSpec& s) {
    // The control and program sections are built ahead of the header because the header states
    // their sizes.
    ByteWriter controls;
    controls.writeU32(uint32_t(s.controls.size()));
    // The control section lists the size of every control before the first control's bytes, so the
    // serialised controls are kept until the size table is complete. Three controls give 4 + 3 * 4
    // + 3 * 64 = 208 bytes.
    std::vector<std::vector<uint8_t>> chunks;
    for (const auto& c : s.controls) {
        chunks.push_back(controlBytes(c));
        controls.writeU32(uint32_t(chunks.back().size()));
    }
    for (const auto& c : chunks)
        controls.writeBytes(c.data(), c.size());
    const auto programs = programBytes(s.programs);
    const uint32_t n = uint32_t(s.values.size());
    // A value takes 12 bytes with its identifier and 4 without. This has to agree with the loop
    // below that writes the values, which uses the same version test.
    const uint32_t valuesSize = n * (s.version == 0x500 ? 12 : 4);

    ByteWriter w;
    w.writeU32(s.version);
    w.writeI32(int32_t(n));
    w.writeU32(uint32_t(controls.size()));
    w.writeU32(uint32_t(programs.size()));
    w.writeU32(0);
    // The oldest version ends its header after this word and has no fields for the current
    // program, so a controller loading it has no name or index to take over.
    if (s.version == 0x200) {
        w.writeU32(0);
    } else {
        w.writeU32(valuesSize);
        if (s.version >= 0x400)
            w.writeU32(0);
        w.writeU32(uint32_t(s.name.size()));
        w.writeU32(uint32_t(s.creator.size()));
        w.writeI32(s.time);
        w.writeI32(s.program);
        w.writeI32(s.bank);
    }
    w.writeBytes(controls.bytes().data(), controls.size());
    w.writeBytes(programs.data(), programs.size());
    for (const auto& v : s.values) {
        w.writeF32(v.value);
        if (s.version == 0x500)
            w.writeU64(v.id);
    }
    // Name and creator are written without terminator or padding; their lengths stand in the
    // header, which is why this condition must match the branch that writes those lengths.
    if (s.version >= 0x300) {
        w.writeBytes(s.name.data(), s.name.size());
        w.writeBytes(s.creator.data(), s.creator.size());
    }
    return w.take();
}

// Three macro parameters driving engine parameters 10, 20 and 30; bank 0
// gets two programs.
MacroSpec threeParameters(uint32_t version) {
    MacroSpec s;
    s.version = version;
    s.controls = {{"Cutoff", 10, 0, 1}, {"Reso", 20, 0, 0.5f}, {"Sample", 30, 0, 1}};
    // The stored values differ between the two programs, and both program names differ from the
    // current name set below, so a test can tell the live state from a stored program.
    s.programs = {{"Init", "Factory", 100, {{0.5f, 0}, {0.25f, 0}, {0, 0}}},
                  {"Lead", "Factory", 200, {{1.0f, 0}, {0.75f, 0}, {0, 0}}}};
    // Only 0x500 has room for an identifier, so older versions get 0 here. The third parameter
    // therefore behaves as a sample selector in 0x500 and as an ordinary value in the others.
    s.values = {{0.5f, 0}, {1.0f, 0}, {0.0f, version == 0x500 ? 42u : 0u}};
    s.name = "Current";
    s.creator = "Someone";
    s.time = 1234;
    s.program = 1;
    s.bank = 0;
    return s;
}

// Reads a stored program straight from its bank's parameter block, without making it current. The
// bank reports the block's size in bytes, and each 12 of them make one entry.
std::vector<MacroEntry> entriesOf(const MacroControllerBase& c, MacroProgramIndex index) {
    unsigned long size = 0;
    const uint8_t* block = c.getBank(index.bank)->getParamChunk(index.program, size);
    std::vector<MacroEntry> out(size / 12);
    for (size_t i = 0; i < out.size(); ++i) {
        // The identifier starts 4 bytes into a 12-byte entry and so may be misaligned for a 64-bit
        // read; copying the bytes avoids that.
        std::memcpy(&out[i].value, block + i * 12, 4);
        std::memcpy(&out[i].id, block + i * 12 + 4, 8);
    }
    return out;
}

// One processing block with its two queues: changes addressed to engine indexes, and reports
// addressed to macro indexes. The block data holds pointers to the sibling ring buffers, so the
// struct is used in place rather than copied.
struct MacroBlock {
    MacroBlock() {
        data.parameterChanges = &changes;
        data.outputParameterChanges = &reports;
    }
    // Empties the ring as it reads. A second call returns only what was queued since the first,
    // which the tests use to separate one step from the next.
    std::vector<ValueChange<float>> drain(RingBuffer<ValueChange<float>>& ring) {
        std::vector<ValueChange<float>> out;
        ValueChange<float> v;
        while (ring.pop(v))
            out.push_back(v);
        return out;
    }
    RingBuffer<ValueChange<float>> changes{1024};
    RingBuffer<ValueChange<float>> reports{1024};
    ProcessDataStructure<float> data;
};

// Members are destroyed in reverse order, so the controller, declared last, goes first and its
// generator and listener outlive it. Keep that order when adding members.
class MacroControllerTest : public ::testing::Test {
protected:
    MacroControllerTest() { controller.setProcessor(&listener); }

    // Loads with control creation switched on, so controls, programs and values are all replaced.
    // The helper returns void because a failing ASSERT_TRUE leaves the function with a plain
    // return.
    void load(const MacroSpec& spec) {
        const auto chunk = macroBytes(spec);
        ASSERT_TRUE(controller.loadMacroChunk(chunk.data(), chunk.size(), true));
    }

    // The count is the number of parameters per program, not the number of programs. It must match
    // the entries in each spec, as the loader cannot read it from the chunk.
    void loadBank(unsigned long bank, const std::vector<MacroProgramSpec>& programs, unsigned long count) {
        const auto chunk = programBytes(programs);
        ASSERT_TRUE(controller.loadProgramChunk(bank, chunk.data(), count, chunk.size(), false));
    }

    StubGenerator generator;
    MacroListener listener;
    MacroController<Generator<float>> controller{&generator};
};

TEST_F(MacroControllerTest, LoadsEveryMacroChunkVersion) {
    for (uint32_t version : {0x200u, 0x300u, 0x400u, 0x500u}) {
        SCOPED_TRACE(version);
        // A new engine and controller for each version, so nothing left from an earlier load can
        // satisfy the checks.
        StubGenerator engine;
        MacroController<Generator<float>> c(&engine);
        const auto chunk = macroBytes(threeParameters(version));
        ASSERT_TRUE(c.loadMacroChunk(chunk.data(), chunk.size(), true));

        ASSERT_EQ(c.numParameters(), 3u);
        EXPECT_STREQ(c.getControl(1)->getParameterDescription()->name, "Reso");
        ASSERT_EQ(c.numPrograms(0), 2u);
        EXPECT_EQ(c.getProgramName({1, 0}), "Lead");
        EXPECT_EQ(entriesOf(c, {1, 0})[1].value, 0.75f);
        // The values reach the engine through each control's curve at once.
        EXPECT_EQ(engine.values[10], 0.5f);
        // "Reso" has the value 1.0 and runs from 0 to 0.5, so the engine gets 0.5 and not the
        // macro value itself.
        EXPECT_EQ(engine.values[20], 0.5f);
        EXPECT_EQ(c.getControl(0)->getFutureParameter(), 0.5f);
        if (version == 0x500) {
            // An identifier entry sets the identifier and leaves the value alone.
            EXPECT_EQ(c.getControl(2)->getIdParameter(), 42u);
            EXPECT_EQ(engine.ids[30], 42u);
            // The engine must have received no value at all for this index, not even zero: an
            // entry with an identifier goes out through the identifier call alone.
            EXPECT_EQ(engine.values.count(30), 0u);
        }
        if (version == 0x200) {
            EXPECT_EQ(c.getCurrentProgramName(), "");
            EXPECT_EQ(c.getProgram(), (MacroProgramIndex{0, 0}));
        } else {
            EXPECT_EQ(c.getCurrentProgramName(), "Current");
            EXPECT_EQ(c.getCurrentProgramCreator(), "Someone");
            EXPECT_EQ(c.getCurrentModifiedTime(), 1234);
            EXPECT_EQ(c.getProgram(), (MacroProgramIndex{1, 0}));
        }
    }
}

TEST_F(MacroControllerTest, CurrentVersionRoundTripsByteForByte) {
    const MacroSpec spec = threeParameters(0x500);
    auto fixture = macroBytes(spec);
    ASSERT_TRUE(controller.loadMacroChunk(fixture.data(), fixture.size(), true));
    auto written = controller.getMacroChunk();
    ASSERT_EQ(written.size(), fixture.size());

    // Programs get a new UUID whenever they are loaded; everything else must match.
    uint32_t controlsSize = 0;
    std::memcpy(&controlsSize, fixture.data() + 8, 4);
    // Here 224 + 12 * 3 = 260 bytes for each program.
    const size_t record = 224 + 12 * spec.values.size();
    for (size_t p = 0; p < spec.programs.size(); ++p) {
        // Skips the 48-byte header, the control section, the 8-byte bank head and the earlier
        // records. With 208 bytes of controls the two UUIDs start at 48 + 208 + 8 + 208 = 472 and
        // at 732. Both buffers are blanked there so that the comparison covers everything else.
        const size_t uuid = 48 + controlsSize + 8 + p * record + 208;
        std::fill_n(fixture.begin() + uuid, 16, 0);
        std::fill_n(written.begin() + uuid, 16, 0);
    }
    EXPECT_EQ(written, fixture);
}

TEST_F(MacroControllerTest, RefusesTruncatedAndCorruptChunksAndKeepsWhatWasLoaded) {
    load(threeParameters(0x500));
    // The chunks tried below carry a different current name or none, so a refused load that had
    // already changed the name would show up in the comparison.
    controller.setProgramName("Edited");
    const auto before = controller.getMacroChunk();

    std::vector<std::pair<std::string, std::vector<uint8_t>>> bad;
    for (uint32_t version : {0x200u, 0x300u, 0x400u, 0x500u}) {
        const auto good = macroBytes(threeParameters(version));
        // Tries every proper prefix, from empty up to one byte short, so a cut falls inside each
        // header field, section and trailing string.
        for (size_t length = 0; length < good.size(); ++length)
            bad.emplace_back("version " + std::to_string(version) + " cut to " + std::to_string(length),
                             std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(length)));
    }
    auto unknown = macroBytes(threeParameters(0x500));
    // Words are stored low byte first, so byte 1 turns 0x500 into 0x600.
    unknown[1] = 0x06;
    bad.emplace_back("unknown version", unknown);
    auto negative = macroBytes(threeParameters(0x500));
    // Byte 7 is the high byte of the parameter count; setting its top bit makes the signed count
    // negative.
    negative[7] = 0x80;
    bad.emplace_back("negative parameter count", negative);
    auto manyControls = macroBytes(threeParameters(0x500));
    // The control section begins right after the 48-byte header with its count, which becomes the
    // largest 32-bit number while the section size in the header stays 208.
    std::fill_n(manyControls.begin() + 48, 4, 0xFF);
    bad.emplace_back("control count beyond its section", manyControls);
    auto badControl = macroBytes(threeParameters(0x500));
    // 16 bytes of count and size table come before the first control, and its version follows a
    // 4-byte tag. The word changes from 0x100 to 0x107.
    badControl[48 + 16 + 4] = 0x07; // first control's version word
    bad.emplace_back("control of an unknown version", badControl);
    auto badPrograms = macroBytes(threeParameters(0x500));
    uint32_t controlsSize = 0;
    std::memcpy(&controlsSize, badPrograms.data() + 8, 4);
    badPrograms[48 + controlsSize + 4] = 9; // program count no longer matches the chunk size
    bad.emplace_back("program chunk of the wrong size", badPrograms);

    for (const auto& [what, chunk] : bad) {
        SCOPED_TRACE(what);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(controller.loadMacroChunk(chunk.data(), chunk.size(), true));
        EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
        // The written chunk includes the program UUIDs, which every load renews, so equality also
        // shows that the programs were not reloaded with the same contents.
        EXPECT_EQ(controller.getMacroChunk(), before);
    }
}

TEST_F(MacroControllerTest, ChunkWithoutControlCreationSetsValuesAndCurrentProgramOnly) {
    load(threeParameters(0x500));
    MacroSpec other = threeParameters(0x300);
    // The chunk brings one control of its own and no programs. Because creation is switched off
    // below, neither may replace what is loaded; only the three values and the current program's
    // details apply.
    other.controls = {{"Other", 5, 0, 1}};
    other.programs = {};
    other.values = {{0.25f, 0}, {0.125f, 0}, {1.0f, 0}};
    other.name = "Patch";
    const auto chunk = macroBytes(other);
    ASSERT_TRUE(controller.loadMacroChunk(chunk.data(), chunk.size(), false));

    EXPECT_EQ(controller.numParameters(), 3u);
    EXPECT_EQ(controller.numPrograms(0), 2u);
    EXPECT_EQ(controller.getControl(1)->getParameter(false), 0.125f);
    // The identifier was 42 after the first load. A 0x300 chunk has no identifiers, so the entry
    // is a plain value and the old identifier has to go.
    EXPECT_EQ(controller.getControl(2)->getIdParameter(), 0u);
    EXPECT_EQ(controller.getCurrentProgramName(), "Patch");
}

TEST_F(MacroControllerTest, ProgramChangeSetsEveryParameterAtOneOffset) {
    load(threeParameters(0x500));
    loadBank(1,
             {{"A", "x", 1, {{0.1f, 0}, {0.2f, 0}, {0, 7}}},
              {"B", "y", 2, {{0.3f, 0}, {0.4f, 0}, {0, 8}}},
              {"C", "z", 3, {{0.5f, 0}, {0.6f, 0}, {0, 9}}}},
             3);
    MacroBlock block;

    // A number beyond the bank's end selects its last program.
    controller.enqueueProgramChange({5, 1}, 17, block.data);
    // The bank holds programs 0 to 2, so the requested 5 becomes 2.
    EXPECT_EQ(controller.getProgram(), (MacroProgramIndex{2, 1}));
    EXPECT_EQ(controller.getCurrentProgramName(), "C");
    EXPECT_EQ(controller.getCurrentProgramCreator(), "z");
    EXPECT_EQ(controller.getCurrentModifiedTime(), 3);

    const auto changes = block.drain(block.changes);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].index, 10);
    EXPECT_FLOAT_EQ(changes[0].value, 0.5f);
    EXPECT_EQ(changes[1].index, 20);
    // The stored 0.6 passes through the 0 to 0.5 range of "Reso": 0.6 * 0.5 = 0.3.
    EXPECT_FLOAT_EQ(changes[1].value, 0.3f);
    EXPECT_EQ(changes[2].index, 30);
    EXPECT_EQ(changes[2].idValue, 9u);
    for (const auto& c : changes)
        EXPECT_EQ(c.offset, 17u);
    const auto reports = block.drain(block.reports);
    ASSERT_EQ(reports.size(), 3u);
    // Reports carry the macro index, 2, where the change for the same parameter carried engine
    // index 30.
    EXPECT_EQ(reports[2].index, 2);
    EXPECT_EQ(reports[2].idValue, 9u);

    // The current program again, a missing bank and an empty bank: nothing.
    for (MacroProgramIndex index :
         {MacroProgramIndex{2, 1}, MacroProgramIndex{0, 7}, MacroProgramIndex{0, 3}}) {
        controller.enqueueProgramChange(index, 0, block.data);
        EXPECT_TRUE(block.changes.empty());
        EXPECT_TRUE(block.reports.empty());
        EXPECT_EQ(controller.getProgram(), (MacroProgramIndex{2, 1}));
    }
}

TEST_F(MacroControllerTest, OutOfRangeParameterChangesAreIgnored) {
    load(threeParameters(0x500));
    MacroBlock block;
    // With three parameters, 3 is the first index past the end. The call must queue nothing on
    // either ring.
    controller.enqueueParameterChange(3, 0, block.data, 0.5f);
    controller.enqueueIdParameterChange(99, 4, 0, block.data);
    EXPECT_TRUE(block.changes.empty());
    EXPECT_TRUE(block.reports.empty());
    EXPECT_EQ(controller.getDefaultParameter(3), 0.0f);
}

TEST_F(MacroControllerTest, OlderBankTakesDefaultsOnlyForTheParametersItLacks) {
    MacroSpec spec = threeParameters(0x500);
    // Controls, values and the entries of every program have to grow together: the chunk's
    // parameter count comes from the values, and it sets the length of each program record.
    spec.controls.push_back({"New", 40, 0, 1});
    spec.values.push_back({});
    for (auto& p : spec.programs)
        p.entries.push_back({0.9f, 0});
    load(spec);
    // Both defaults differ from what bank 1 stores in these positions (0.3 and 0.4), so a check
    // can tell a filled-in default from a stored value.
    controller.getControl(2)->setDefaultValue(0.25f);
    controller.getControl(3)->setDefaultValue(0.75f);
    loadBank(1, {{"Factory", "", 0, {{0.1f, 0}, {0.2f, 0}, {0.3f, 0}, {0.4f, 0}}}}, 4);

    // A user bank saved when the instrument had two parameters.
    loadBank(2, {{"Old", "", 0, {{0.5f, 0}, {0.6f, 0}}}}, 2);

    const auto user = entriesOf(controller, {0, 2});
    ASSERT_EQ(user.size(), 4u);
    EXPECT_EQ(user[1].value, 0.6f);
    EXPECT_EQ(user[2].value, 0.25f);
    EXPECT_EQ(user[3].value, 0.75f);
    // The other banks keep what their programs stored.
    EXPECT_EQ(entriesOf(controller, {0, 1})[3].value, 0.4f);
    EXPECT_EQ(entriesOf(controller, {1, 0})[3].value, 0.9f);
    // A bank with no programs still takes the controller's parameter count.
    EXPECT_EQ(controller.getBank(3)->getParameterCount(), 4u);
}

// A program's stored values answer without loading it: a control's own value, and what its
// curve makes of it for the engine parameter it drives.
TEST_F(MacroControllerTest, AProgramsStoredValuesAreReadWithoutLoadingIt) {
    load(threeParameters(0x500));
    EXPECT_EQ(controller.getProgramParameter({1, 0}, 1), 0.75f);
    EXPECT_EQ(controller.getProgramEngineValue({1, 0}, 20), 0.375f); // "Reso": 0 .. 0.5
    EXPECT_EQ(controller.getProgramEngineValue({0, 0}, 10), 0.5f);
    EXPECT_EQ(controller.getProgram(), (MacroProgramIndex{1, 0})); // nothing was loaded
    // The failing lookups are, in turn, an engine parameter no control drives, a control index
    // past the end, a program past the bank's end and a missing bank. Each gives an empty result
    // and not a number.
    EXPECT_FALSE(controller.getProgramEngineValue({1, 0}, 99));
    EXPECT_FALSE(controller.getProgramParameter({1, 0}, 3));
    EXPECT_FALSE(controller.getProgramParameter({2, 0}, 0));
    EXPECT_FALSE(controller.getProgramEngineValue({0, 9}, 10));
}

TEST_F(MacroControllerTest, RemovingProgramsKeepsTheCurrentOneDefined) {
    struct Case {
        MacroProgramIndex current;
        MacroProgramIndex removed;
        bool removes;
        MacroProgramIndex after;
    };
    // Each case starts from eight programs in bank 1. Removing a program before the current one
    // lowers the current index by one, removing a later one leaves it alone, and a refused removal
    // changes nothing.
    const Case cases[] = {
        {{5, 1}, {3, 1}, true, {4, 1}}, // the same program stays current
        {{5, 1}, {5, 1}, true, {4, 1}}, // the one before it becomes current
        {{0, 1}, {0, 1}, true, {0, 1}}, // the new first program becomes current
        {{5, 1}, {7, 1}, true, {5, 1}},  {{5, 1}, {3, 2}, false, {5, 1}}, // another (empty) bank
        {{5, 1}, {8, 1}, false, {5, 1}},                                  // beyond the bank's end
        {{5, 1}, {0, 9}, false, {5, 1}},                                  // no such bank
    };
    load(threeParameters(0x500));
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.current.program << " remove " << c.removed.program << "," << c.removed.bank);
        std::vector<MacroProgramSpec> programs;
        for (int i = 0; i < 8; ++i)
            programs.push_back({"P" + std::to_string(i), "", 0, {{}, {}, {}}});
        // Reloading the bank brings it back to eight programs, undoing the removal made by the
        // previous case.
        loadBank(1, programs, 3);
        controller.setProgramIndex(c.current);
        EXPECT_EQ(controller.removeProgram(c.removed), c.removes);
        EXPECT_EQ(controller.getProgram(), c.after);
        EXPECT_EQ(controller.numPrograms(1), c.removes && c.removed.bank == 1 ? 7u : 8u);
    }
}

TEST_F(MacroControllerTest, ReorderingKeepsTheCurrentProgram) {
    load(threeParameters(0x500));
    loadBank(1,
             {{"A", "", 0, {{}, {}, {}}},
              {"B", "", 0, {{}, {}, {}}},
              {"C", "", 0, {{}, {}, {}}},
              {"D", "", 0, {{}, {}, {}}}},
             3);
    controller.setProgramIndex({2, 1});
    // Moving program 0 to position 2 turns A B C D into B C A D. The current program is C, so its
    // index drops from 2 to 1.
    ASSERT_TRUE(controller.reorderProgram(1, 0, 2));
    EXPECT_EQ(controller.getProgramName({0, 1}), "B");
    EXPECT_EQ(controller.getProgramName({2, 1}), "A");
    EXPECT_EQ(controller.getProgram(), (MacroProgramIndex{1, 1}));
    // With four programs the last valid target is 3; position 4 is refused and not taken as
    // "append".
    EXPECT_FALSE(controller.reorderProgram(1, 0, 4));
}

TEST_F(MacroControllerTest, StoresAndWritesTheCurrentStateAsPrograms) {
    load(threeParameters(0x500));
    controller.setProgramName("Mine");
    controller.getControl(0)->setParameter(0.125f);

    // Bank 2 is empty, so the stored state becomes its program 0. The name and the identifier 42
    // come from the controller's live state, not from a program in bank 0.
    ASSERT_TRUE(controller.addProgramWithCurrentState(2));
    EXPECT_EQ(controller.getProgramName({0, 2}), "Mine");
    EXPECT_EQ(entriesOf(controller, {0, 2})[0].value, 0.125f);
    EXPECT_EQ(entriesOf(controller, {0, 2})[2].id, 42u);
    EXPECT_FALSE(controller.addProgramWithCurrentState(4));
    // Bank 2 has one program, and updating needs an existing one: index 1 is refused instead of
    // being added.
    EXPECT_FALSE(controller.updateProgramWithCurrentState({1, 2}));

    controller.getControl(0)->setParameter(1.0f);
    ASSERT_TRUE(controller.updateProgramWithCurrentState({0, 2}));
    EXPECT_EQ(entriesOf(controller, {0, 2})[0].value, 1.0f);

    // The caller provides the buffer, and the size has to be asked for after the last edit of the
    // bank, since it grows with the number of programs.
    std::vector<uint8_t> block(controller.getProgramChunkSize(2));
    controller.writeProgramBlock(2, block.data());
    StubGenerator engine;
    MacroController<Generator<float>> other(&engine);
    const auto chunk = macroBytes(threeParameters(0x500));
    // The second controller needs its three controls before it can take a bank with three
    // parameters. The block goes from bank 2 into bank 3: the target bank comes from the call, not
    // from the bytes.
    ASSERT_TRUE(other.loadMacroChunk(chunk.data(), chunk.size(), true));
    ASSERT_TRUE(other.loadProgramChunk(3, block.data(), 3, block.size(), false));
    EXPECT_EQ(other.getProgramName({0, 3}), "Mine");
}

TEST_F(MacroControllerTest, LoadsProgramBlockFiles) {
    load(threeParameters(0x500));
    // The process number in the folder name keeps test runs that happen at the same time from
    // overwriting each other's files.
    const auto folder = std::filesystem::path(::testing::TempDir()) / ("MacroControllerTest_files_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto chunk = programBytes({{"Filed", "", 0, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}}}});

    for (uint32_t version : {0x400u, 0x300u}) {
        SCOPED_TRACE(version);
        ByteWriter w;
        w.writeU32(version);
        w.writeI32(3);
        w.writeU32(uint32_t(chunk.size()));
        w.writeU32(0);
        // The header is 20 bytes in the newer format and 16 in the older one, so the loader must
        // go by the version to find where the chunk starts.
        if (version > 0x300)
            w.writeU32(0);
        w.writeBytes(chunk.data(), chunk.size());
        const auto path = (folder / "bank.prog").string();
        ASSERT_TRUE(SorvikPath::Utility::WriteAll(path, w.bytes().data(), w.size()));
        ASSERT_TRUE(controller.loadProgramFile(path, 1));
        EXPECT_EQ(controller.getProgramName({0, 1}), "Filed");

        // A file shorter than its header says is refused; the bank stays.
        ASSERT_TRUE(SorvikPath::Utility::WriteAll(path, w.bytes().data(), w.size() - 1));
        ::testing::internal::CaptureStderr();
        // Bank 2 is still empty at this point, so a count of zero afterwards shows that the short
        // file left nothing behind.
        EXPECT_FALSE(controller.loadProgramFile(path, 2));
        EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(controller.numPrograms(2), 0u);
    }
    EXPECT_FALSE(controller.loadProgramFile((folder / "missing.prog").string(), 1));
    EXPECT_EQ(controller.numPrograms(1), 1u);
    std::filesystem::remove_all(folder);
}

// The bank format names no instrument: a bank file is refused as another instrument's
// only for what this instrument's own banks never hold, and one it wrote itself loads
// back byte for byte.
TEST_F(MacroControllerTest, ProgramFilesOfAnotherInstrumentAreRefusedAndOwnOnesLoad) {
    const auto folder = std::filesystem::path(::testing::TempDir()) / ("MacroControllerTest_foreign_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto path = (folder / "bank.prog").string();
    // Writes a bank file around a chunk. The parameter count is passed separately and goes only
    // into the file header, which lets a case claim a count that differs from the loaded
    // instrument's.
    const auto writeFile = [&](const std::vector<uint8_t>& chunk, unsigned long count) {
        ByteWriter w;
        w.writeU32(0x400);
        w.writeI32(int32_t(count));
        w.writeU32(uint32_t(chunk.size()));
        w.writeU32(4);
        w.writeU32(0);
        w.writeBytes(chunk.data(), chunk.size());
        ASSERT_TRUE(SorvikPath::Utility::WriteAll(path, w.bytes().data(), w.size()));
    };
    const auto bankBytes = [&](unsigned long bank) {
        std::vector<uint8_t> bytes(controller.getProgramChunkSize(bank));
        controller.writeProgramBlock(bank, bytes.data());
        return bytes;
    };
    // What a bank holds, but for the UUIDs, which every loaded program is given anew.
    const auto contents = [&](unsigned long bank) {
        std::vector<std::string> programs;
        for (unsigned long p = 0; p < controller.numPrograms(bank); ++p) {
            std::string text = controller.getProgramName({p, bank}) + ":";
            for (const MacroEntry& e : entriesOf(controller, {p, bank}))
                text += " " + std::to_string(e.value) + "/" + std::to_string(e.id);
            programs.push_back(text);
        }
        return programs;
    };

    // An instrument without sample identifiers (a synthesizer) and its own user bank.
    load(threeParameters(0x400));
    loadBank(2, {{"Mine", "Me", 7, {{0.1f, 0}, {0.2f, 0}, {0.3f, 0}}}}, 3);
    const std::vector<uint8_t> own = bankBytes(2);
    const auto ownContents = contents(2);
    writeFile(own, 3);
    ASSERT_TRUE(controller.loadProgramFile(path, 2));
    EXPECT_EQ(contents(2), ownContents);
    EXPECT_EQ(bankBytes(2).size(), own.size());

    struct Case {
        const char* what;
        unsigned long count;
        std::vector<MacroEntry> entries;
        const char* reason; // empty: accepted
    };
    const Case cases[] = {
        {"more parameters than the instrument has",
         5,
         {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {}, {}},
         "5 parameters"},
        {"a sample identifier", 3, {{0.5f, 0}, {0.5f, 0}, {0, 0x1234}}, "name samples"},
        {"an older bank with fewer parameters", 2, {{0.5f, 0}, {0.5f, 0}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the instrument's own bank back before each case, so that a refusal can be checked
        // against known contents whatever the previous case loaded.
        writeFile(own, 3);
        ASSERT_TRUE(controller.loadProgramFile(path, 2));
        writeFile(programBytes({{"Theirs", "", 0, c.entries}}), c.count);
        ::testing::internal::CaptureStderr();
        const bool loaded = controller.loadProgramFile(path, 2);
        const std::string said = ::testing::internal::GetCapturedStderr();
        if (*c.reason == 0) {
            EXPECT_TRUE(loaded) << said;
            EXPECT_EQ(controller.getProgramName({0, 2}), "Theirs");
            continue;
        }
        EXPECT_FALSE(loaded);
        EXPECT_NE(said.find("another instrument's programs"), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        // The refusal has to be one single line on stderr, giving both the general statement and
        // the specific reason.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(contents(2), ownContents) << "the bank is left as it was";
    }

    // An instrument whose controls take sample identifiers loads banks that name samples.
    load(threeParameters(0x500));
    writeFile(programBytes({{"Kit", "", 0, {{0.5f, 0}, {0.5f, 0}, {0, 0x1234}}}}), 3);
    EXPECT_TRUE(controller.loadProgramFile(path, 2));
    EXPECT_EQ(entriesOf(controller, {0, 2})[2].id, 0x1234u);
    std::filesystem::remove_all(folder);
}

// The main thread edits the bank a render thread keeps changing programs from;
// the render thread reads published copies, so nothing is freed under it.
TEST_F(MacroControllerTest, BankEditsDuringProgramChangesAreSafe) {
    load(threeParameters(0x500));
    std::vector<MacroProgramSpec> programs;
    for (int i = 0; i < 16; ++i)
        programs.push_back({"P" + std::to_string(i), "", i, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}}});
    loadBank(1, programs, 3);

    std::atomic<bool> done{false};
    // Cycles through 16 program numbers while the bank shrinks to 14 and is refilled. A number
    // past the end selects the last program, so every request stays valid during the edits.
    std::thread render([&] {
        MacroBlock block;
        unsigned long n = 0;
        while (!done.load()) {
            controller.enqueueProgramChange({n++ % 16, 1}, 0, block.data);
            // Each program change queues up to three entries on both rings; emptying them every
            // time keeps the 1024-slot buffers from filling up.
            block.drain(block.changes);
            block.drain(block.reports);
        }
    });
    for (int round = 0; round < 200; ++round) {
        loadBank(1, programs, 3);
        controller.removeProgram({0, 1});
        // After the first removal the programs have moved down by one, so this removes what was
        // program 4 in the list. Each round ends with 16 - 2 = 14 programs.
        controller.removeProgram({3, 1});
        (void)controller.getCurrentProgramName();
    }
    // The flag ends the loop and the join waits for the last program change, so the final count is
    // read with no other thread running.
    done.store(true);
    render.join();
    EXPECT_EQ(controller.numPrograms(1), 14u);
}

// Two macro parameters bound to one engine parameter, as a panel knob that moves an
// envelope pair and the row that moves one of the pair alone. The single-target control
// follows whatever its engine parameter is set to, so the values saved and restored are
// what the engine held, whichever control moved last.
class SharedTargetTest : public MacroControllerTest {
protected:
    // 0 "Attack": engine 32 (linear) and 28 (log curve); 1 "Filter Attack": engine 28;
    // 2 "Env": engine 40; 3 "Panel Env": engine 41 and 40 (0..0.5); 4 "Level": engine 50.
    void SetUp() override {
        MacroSpec spec;
        spec.controls = {{"Attack", 32, 0, 1}, {"Filter Attack", 28, 0, 1}, {"Env", 40, 0, 1},
                         {"Panel Env", 41, 0, 1}, {"Level", 50, 0, 1}};
        // One value per control, all zero, so the chunk's parameter count is 5.
        spec.values.resize(spec.controls.size());
        load(spec);
        // The chunk builder gives each control only one connection, so the second targets are
        // added once the controls exist. Each joins the existing connection and does not replace
        // it.
        controller.getControl(0)->addConnection(MacroSetBase::create(MacroSetType::LogCurved, 28, 0, 1));
        controller.getControl(3)->addConnection(MacroSetBase::create(MacroSetType::Linear, 40, 0, 0.5f));
    }

    // The engine's value of each parameter after the block's changes.
    std::map<int, float> engineAfter(MacroBlock& block) {
        std::map<int, float> engine;
        // Later changes to the same index overwrite earlier ones, so the map ends with what the
        // engine would hold after the block. Draining makes this usable once per batch of changes.
        for (const auto& change : block.drain(block.changes))
            engine[change.index] = change.value;
        return engine;
    }

    float value(unsigned long index) const { return controller.getControl(index)->getParameter(false); }
};

TEST_F(SharedTargetTest, SavedStateRestoresWhatTheEngineHeldWhenTheSharedKnobMovedLast) {
    MacroBlock block;
    controller.enqueueParameterChange(1, 0, block.data, 0.3f); // the filter's own row
    controller.enqueueParameterChange(4, 0, block.data, 0.123f);
    // The order matters: the row sets engine 28 to 0.3 first, then the knob moves the same
    // parameter through its curve. The row must give up its 0.3 and take the knob's result.
    controller.enqueueParameterChange(0, 0, block.data, 0.8f); // then the panel knob
    const float heard = engineAfter(block)[28];
    EXPECT_NEAR(heard, 0.96f, 1e-6f); // 1 - (1 - 0.8)^2
    // The row follows (reported to the editor); the knob and the unshared row keep theirs.
    EXPECT_NEAR(value(1), heard, 1e-5f);
    EXPECT_NEAR(controller.getControl(1)->getParameter(true), heard, 1e-5f);
    EXPECT_NEAR(controller.getControl(1)->getFutureParameter(), heard, 1e-5f);
    EXPECT_FLOAT_EQ(value(0), 0.8f);
    EXPECT_FLOAT_EQ(value(4), 0.123f);
    // Other reports may be in the ring too, so the loop looks for one that gives control 1 the new
    // value, not for a fixed position.
    bool reported = false;
    for (const auto& r : block.drain(block.reports))
        reported = reported || (r.index == 1 && std::fabs(r.value - heard) < 1e-5f);
    EXPECT_TRUE(reported);

    // Stored, another program, then back: the engine gets what it held.
    ASSERT_TRUE(controller.addProgramWithCurrentState(1));
    loadBank(2, {{"Other", "", 0, {{0.1f, 0}, {0.1f, 0}, {0.1f, 0}, {0.1f, 0}, {0.1f, 0}}}}, 5);
    controller.enqueueProgramChange({0, 2}, 0, block.data);
    // Throws away the changes of the program in between, so that the map built next holds only
    // what returning to the stored one sends.
    block.drain(block.changes);
    controller.enqueueProgramChange({0, 1}, 0, block.data);
    const auto engine = engineAfter(block);
    EXPECT_NEAR(engine.at(28), heard, 1e-5f);
    EXPECT_FLOAT_EQ(engine.at(32), 0.8f);
    EXPECT_FLOAT_EQ(engine.at(50), 0.123f);
}

TEST_F(SharedTargetTest, RestoredValuesAgreeWithTheEngineWhicheverControlWinsTheSharedParameter) {
    // A program and a macro chunk whose stored values disagree on engine 28 and engine 40:
    // each shared parameter ends as its last control sets it, and the single-target
    // control then reads that value. Unshared controls keep their stored values.
    const std::vector<MacroEntry> stored = {{0.5f, 0}, {0.2f, 0}, {0.2f, 0}, {0.6f, 0}, {0.123f, 0}};
    loadBank(1, {{"Disagreeing", "", 0, stored}}, 5);
    MacroBlock block;
    controller.enqueueProgramChange({0, 1}, 0, block.data);
    const auto engine = engineAfter(block);
    EXPECT_FLOAT_EQ(engine.at(28), 0.2f); // the filter row comes after the knob
    EXPECT_FLOAT_EQ(engine.at(40), 0.3f); // the panel comes after the row: 0.6 of 0..0.5
    EXPECT_FLOAT_EQ(value(1), 0.2f);
    EXPECT_NEAR(value(2), 0.3f, 1e-5f);
    // Controls with two targets do not follow: the knob keeps 0.5 although engine 28 ended at 0.2,
    // since one value could not describe both of its engine parameters.
    EXPECT_FLOAT_EQ(value(0), 0.5f);
    EXPECT_FLOAT_EQ(value(3), 0.6f);
    EXPECT_FLOAT_EQ(value(4), 0.123f);

    MacroSpec chunk;
    // Loaded without control creation, so this single control is not used and the five values go
    // to the controls already there, with their added connections.
    chunk.controls = {{"Attack", 32, 0, 1}};
    chunk.values = stored;
    const auto bytes = macroBytes(chunk);
    ASSERT_TRUE(controller.loadMacroChunk(bytes.data(), bytes.size(), false));
    // A macro chunk sets the engine directly instead of queueing changes, so the result is read
    // from the stub and not from a ring.
    EXPECT_FLOAT_EQ(generator.values[40], 0.3f);
    EXPECT_NEAR(value(2), 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(generator.values[28], 0.2f);
    EXPECT_FLOAT_EQ(value(1), 0.2f);
    EXPECT_FLOAT_EQ(value(4), 0.123f);
}

} // namespace
