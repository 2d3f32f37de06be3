// The program state the host keeps: its exact text, how a damaged or foreign
// state is read, the round trip through two kernels, and program selection from
// the main thread carried out on the render thread.

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "KernelTestSupport.h"
#include "plugin/KernelProgramState.h"
#include "plugin/SVMockController.h"
#include "scale/ScaleHost.h"

namespace {

using namespace kernel_test;
using nlohmann::json;

std::vector<uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// Starts from an empty buffer, so an empty result means the kernel supplied no state.
std::string stateOf(const SorvikAUv3DSPKernel& kernel) {
    std::vector<uint8_t> out;
    kernel.getProgramState(out);
    return {out.begin(), out.end()};
}

TEST(ProgramStateText, WritesTheTwoParameterExampleByteForByte) {
    KernelProgramState::Snapshot snapshot;
    snapshot.programName = "Init Program";
    // The program number comes first, then the bank: this is written as number 3 in bank 1.
    snapshot.program = {3, 1};
    snapshot.parameters = {{0.5f, 0}, {1.0f, 0}};
    // Both members of this object end up at the top level of the state, not nested under a name of
    // their own, and the null pitch_bend is written out.
    snapshot.controlChangeMap = json{{"cc_map", json::object()}, {"pitch_bend", nullptr}};
    // The host keeps this text, so it is compared exactly: members in name order, no spaces, and
    // 1.0f as 1. Ids are strings, which keeps all 64 bits intact even for a reader that holds JSON
    // numbers as doubles, exact only up to 2^53.
    EXPECT_EQ(KernelProgramState::write(snapshot),
              R"({"cc_map":{},"id_param":{"0":"0","1":"0"},"param":{"0":0.5,"1":1},"pitch_bend":null,)"
              R"("program_param":{"bank":1,"name":"Init Program","number":3}})");
}

TEST(ProgramStateText, OrdersMembersByNameAndWritesFloatsExactly) {
    KernelProgramState::Snapshot snapshot;
    // Twenty-one parameters take the keys past one digit. Keys sort as text, not as numbers, so 10
    // to 19 come between 1 and 2, and 20 follows 2.
    snapshot.parameters.resize(21);
    snapshot.parameters[0] = {1.0f, 0};
    snapshot.parameters[1] = {0.25f, 18446744073709551615ull};
    snapshot.parameters[2] = {0.1f, 0};
    snapshot.scale = KernelProgramState::Scale{3, 2};
    snapshot.controller = json{{"oct_range", "2"}};
    const std::string text = KernelProgramState::write(snapshot);
    EXPECT_NE(text.find(R"("param":{"0":1,"1":0.25,"10":0,"11":0,)"), std::string::npos) << text;
    // 0.1f is not exactly 0.1. Widened to double it prints as 0.10000000149011612, and reading
    // that back gives the same float.
    EXPECT_NE(text.find(R"("19":0,"2":0.10000000149011612,"20":0,)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("1":"18446744073709551615")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("controller_param":{"oct_range":"2"},"id_param")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("scale_param":{"key":2,"type":3})"), std::string::npos) << text;
    // No control change map was set in the snapshot, so the section is left out altogether instead
    // of being written empty.
    EXPECT_EQ(text.find("cc_map"), std::string::npos);
}

TEST(ProgramStateText, ProgramNameThatIsNotUtf8StillReadsBack) {
    KernelProgramState::Snapshot snapshot;
    // E9 is followed by an ordinary letter and C3 by the end of the text, so neither completes a
    // UTF-8 sequence. The JSON library's default output throws on such bytes; here each must
    // become U+FFFD, the bytes EF BF BD, and the rest of the state must survive.
    snapshot.programName = "Pad \xE9t\xC3";
    snapshot.parameters = {{0.5f, 0}};
    const auto restored = KernelProgramState::read(bytesOf(KernelProgramState::write(snapshot)), 1);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->programName, "Pad \xEF\xBF\xBDt\xEF\xBF\xBD");
    ASSERT_TRUE(restored->parameters[0]);
    EXPECT_EQ(restored->parameters[0]->value, 0.5f);
}

TEST(ProgramStateText, ReadsIdentifiersLikeFormattedInput) {
    // Leading spaces and a plus sign are skipped and reading stops at the first character that is
    // no digit, so "  42abc" gives 42. Text without a number gives 0, a negative number gives 0
    // instead of wrapping round, and one too large stops at the maximum.
    const struct {
        const char* text;
        uint64_t expected;
    } cases[] = {
        {"18446744073709551615", std::numeric_limits<uint64_t>::max()},
        {"  42abc", 42},
        {"+7", 7},
        {"abc", 0},
        {"", 0},
        {"-5", 0},
        {"99999999999999999999", std::numeric_limits<uint64_t>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KernelProgramState::parseUnsigned(c.text), c.expected) << '"' << c.text << '"';
}

TEST(ProgramStateText, BringsRestoredNumbersIntoRange) {
    // Each member is out of range or malformed in its own way. A parameter counts only if it has
    // both a numeric value and an id given as a string: 0 to 2 have both, and 3 to 5 each lack one
    // half.
    const auto restored = KernelProgramState::read(bytesOf(R"({
        "program_param": {"name": "Lead", "number": -3, "bank": 1e300},
        "param": {"0": 1.5, "1": -0.25, "2": 0.75, "3": 0.5, "4": 0.5},
        "id_param": {"0": "0", "1": "0", "2": " 9", "3": 3, "5": "1"},
        "scale_param": {"type": 3.9, "key": 12},
        "controller_param": "not an object",
        "cc_map": [1, 2]
    })"),
                                                   6);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->programName, "Lead");
    ASSERT_TRUE(restored->program);
    EXPECT_EQ(restored->program->program, 0u);
    EXPECT_EQ(restored->program->bank, std::numeric_limits<uint64_t>::max());
    // The list always has as many places as the caller asked for; a parameter that could not be
    // read is an empty place, so indices stay those of the instrument.
    ASSERT_EQ(restored->parameters.size(), 6u);
    ASSERT_TRUE(restored->parameters[0] && restored->parameters[1] && restored->parameters[2]);
    EXPECT_EQ(restored->parameters[0]->value, 1.0f);
    EXPECT_EQ(restored->parameters[1]->value, 0.0f);
    EXPECT_EQ(restored->parameters[2]->id, 9u);
    EXPECT_FALSE(restored->parameters[3]) << "an identifier that is not a string";
    EXPECT_FALSE(restored->parameters[4]) << "no identifier";
    EXPECT_FALSE(restored->parameters[5]) << "no value";
    // Type and key are judged separately: 3.9 is cut to type 3 and kept although the key beside it
    // is rejected.
    EXPECT_TRUE(restored->hasScale);
    EXPECT_EQ(restored->scaleType, 3u);
    EXPECT_FALSE(restored->scaleKey) << "key 12 is outside the twelve keys";
    EXPECT_FALSE(restored->controller);
    EXPECT_FALSE(restored->controlChangeMap) << "a malformed map keeps the current one";
}

// A member of a kind this version never writes is named among the wrong kinds (the audio
// unit refuses such a state); a number out of range is only clamped or passed over, with a
// warning naming it.
TEST(ProgramStateText, NamesMembersOfTheWrongKindApartFromNumbersOutOfRange) {
    // A complete pair of parameters, added to the cases that damage some other member so that
    // these two cause no warning themselves.
    const std::string valid = R"("param":{"0":0.5,"1":0.5},"id_param":{"0":"0","1":"0"})";
    const struct {
        const char* members;
        const char* field;
        bool wrongKind;
    } cases[] = {
        {R"("param":{"0":"loud","1":0.5},"id_param":{"0":"0","1":"0"})", "param.0", true},
        {R"("param":[0.5,0.5],"id_param":{"0":"0","1":"0"})", "param", true},
        {R"("param":{"0":0.5,"1":0.5},"id_param":{"0":"0","1":7})", "id_param.1", true},
        {R"("program_param":{"name":"A","number":"x","bank":0},)", "program_param.number", true},
        {R"("program_param":{"name":3,"number":0,"bank":0},)", "program_param.name", true},
        {R"("program_param":"x",)", "program_param", true},
        {R"("cc_map":{"x":1},)", "cc_map.x", true},
        {R"("cc_map":{"7":"x"},)", "cc_map.7", true},
        {R"("cc_map":[1],)", "cc_map", true},
        {R"("pitch_bend":"x",)", "pitch_bend", true},
        {R"("scale_param":{"type":"x"},)", "scale_param.type", true},
        {R"("controller_param":[],)", "controller_param", true},
        {R"("param":{"0":1e308,"1":0.5},"id_param":{"0":"0","1":"0"})", "param.0", false},
        {R"("program_param":{"name":"A","number":-5,"bank":0},)", "program_param.number", false},
        {R"("cc_map":{"999":1},)", "cc_map.999", false},
        {R"("cc_map":{"7":99999},)", "cc_map.7", false},
        {R"("pitch_bend":2,)", "pitch_bend", false},
        {R"("scale_param":{"type":99},)", "scale_param.type", false},
    };
    for (const auto& c : cases) {
        const std::string members = c.members;
        // A trailing comma marks a case that still needs the valid parameters. "pitch_bend":2,
        // becomes an object with pitch_bend, param and id_param, while the cases that bring their
        // own parameters end without a comma and stand alone, which avoids duplicate keys.
        const std::string text = "{" + members + (members.back() == ',' ? valid : "") + "}";
        const auto restored = KernelProgramState::read(bytesOf(text), 2);
        ASSERT_TRUE(restored) << text;
        // The quotes make the match exact: looking for "cc_map" in quotes does not accept a
        // message about "cc_map.7".
        const std::string quotedField = std::string("\"") + c.field + "\"";
        EXPECT_EQ(restored->wrongKind.size(), c.wrongKind ? 1u : 0u) << text;
        if (c.wrongKind && !restored->wrongKind.empty()) {
            EXPECT_NE(restored->wrongKind[0].find(quotedField), std::string::npos) << restored->wrongKind[0];
        }
        // One warning is expected in both groups, so a wrong kind is reported twice: in its own
        // list and among the warnings.
        ASSERT_EQ(restored->warnings.size(), 1u) << text;
        EXPECT_NE(restored->warnings[0].find(quotedField), std::string::npos) << restored->warnings[0];
    }
    // An entry naming a parameter the instrument lacks is left out of the map restored.
    const auto restored =
        KernelProgramState::read(bytesOf("{\"cc_map\":{\"7\":99999,\"8\":1}," + valid + "}"), 2);
    ASSERT_TRUE(restored && restored->controlChangeMap);
    EXPECT_EQ((*restored->controlChangeMap)["cc_map"], json({{"8", 1}}));
}

TEST(ProgramStateText, RefusesTextThatIsNoJsonObject) {
    // The array and the string are valid JSON but not objects; the others do not parse. Both sorts
    // give no result at all, unlike a damaged member inside an object, which is passed over.
    for (const char* text : {"", "{", "[1,2]", "\"text\"", "{\"param\":}"})
        EXPECT_FALSE(KernelProgramState::read(bytesOf(text), 2)) << text;
}

class ProgramStateTest : public ::testing::Test {
protected:
    // Each program gives all four parameters one value, so a single engine value shows which
    // program is in place. Bank 0 holds A and B, and bank 1 holds F1 to F3.
    static InstrumentSetup fourParameters() {
        InstrumentSetup spec;
        spec.parameters = plainParameters(4);
        // Eight steps allow the values 0/7 to 7/7, so this parameter shows whether values are
        // aligned to steps.
        spec.parameters[3].steps = 8;
        spec.values = {0.1f, 0.2f, 0.3f, 0.0f};
        spec.banks = {{{"A", {0.1f, 0.1f, 0.1f, 0.1f}}, {"B", {0.2f, 0.2f, 0.2f, 0.2f}}},
                      {{"F1", {0.3f, 0.3f, 0.3f, 0.3f}},
                       {"F2", {0.4f, 0.4f, 0.4f, 0.4f}},
                       {"F3", {0.5f, 0.5f, 0.5f, 0.5f}}}};
        return spec;
    }
};

TEST_F(ProgramStateTest, SavedStateRestoresEverythingInAnotherKernel) {
    auto source = makeKernel(fourParameters());
    TestHost sourceHost(*source);
    // The load is only a request until the next render call. Rendering before the edits below
    // makes them change F3's values instead of being overwritten by them.
    source->loadProgram({2, 1});
    sourceHost.render(64);
    // Values are aligned to the parameter's steps before they are returned: 0.9 * 127 = 114.3
    // rounds to 114, giving 114/127. For the eight-step parameter below, 0.6 * 7 = 4.2 rounds to
    // 4, giving 4/7.
    const float aligned = source->setAUParameter(1, 0.9f);
    EXPECT_FLOAT_EQ(aligned, 114.0f / 127.0f);
    EXPECT_FLOAT_EQ(source->setAUParameter(3, 0.6f), 4.0f / 7.0f);
    sourceHost.render(64);
    source->getScaleHost()->SetScaleType(scale::ScaleType(5));
    source->getScaleHost()->SetKeyType(scale::KeyType(7));
    auto* model = source->getPlugin()->getController();
    model->setParameter(SVPlugin_Parameter_OctRange, 3);
    model->setParameter(SVPlugin_Parameter_OctPosition, 5);
    model->setParameter(SVPlugin_Parameter_ScaleSteps, 4);
    model->setParameter(SVPlugin_Parameter_ScaleMode, 1);
    source->getProcessor()->getController()->controlChangeMap().set(74, 2);
    // Key 224 is 0xE0, the MIDI status of pitch bend, which lies above the controller numbers 0 to
    // 127 and cannot collide with them.
    source->getProcessor()->getController()->controlChangeMap().set(224, 1);
    const std::string saved = stateOf(*source);

    auto restored = makeKernel(fourParameters());
    TestHost restoredHost(*restored);
    restored->setProgramState(bytesOf(saved));
    restoredHost.render(64);
    // Comparing the whole text covers every section at once; the checks after it make sure the
    // values also reached the engine and the scale host, not just the saved state.
    EXPECT_EQ(stateOf(*restored), saved);

    const auto& engine = generatorOf(*restored);
    // Parameters 0 and 2 were not edited, so they still have the 0.5 of F3.
    EXPECT_FLOAT_EQ(engine.values[0], 0.5f);
    EXPECT_FLOAT_EQ(engine.values[1], aligned);
    EXPECT_FLOAT_EQ(engine.values[2], 0.5f);
    EXPECT_FLOAT_EQ(engine.values[3], 4.0f / 7.0f);
    const auto& host = *restored->getScaleHost();
    EXPECT_EQ(host.scaleType, scale::ScaleType(5));
    EXPECT_EQ(host.keyType, scale::KeyType(7));
    EXPECT_EQ(host.octaveRange, 3u);
    EXPECT_EQ(host.octavePosition, 5);
    EXPECT_EQ(host.requestedScaleSteps, 4u);
    const auto program = restored->getProcessor()->getController()->getProgram();
    EXPECT_EQ(program.program, 2u);
    EXPECT_EQ(program.bank, 1u);
}

TEST_F(ProgramStateTest, RestoreKeepsWhatTheStateDoesNotValidlyName) {
    auto kernel = makeKernel(fourParameters());
    TestHost host(*kernel);
    host.render(16);
    auto& controller = *kernel->getProcessor()->getController();
    // Gives the broken cc_map below something to destroy: the mapping must still be there at the
    // end.
    controller.controlChangeMap().set(1, 3);

    // Valid and damaged members are mixed, and each must be judged alone. Parameter 5 does not
    // exist in an instrument of four. The octave numbers arrive as strings and are brought into
    // range: "0" becomes 1 and "2000000000" becomes 10.
    kernel->setProgramState(bytesOf(R"({"program_param":{"name":"Kept","number":7,"bank":9},)"
                                    R"("param":{"0":0.9,"1":"x","5":1},"id_param":{"0":"0","1":"0"},)"
                                    R"("scale_param":{"type":99,"key":4},"cc_map":"broken",)"
                                    R"("controller_param":{"oct_range":"0","oct_position":"2000000000"}})"));
    host.render(16);
    const auto& engine = generatorOf(*kernel);
    EXPECT_FLOAT_EQ(engine.values[0], 0.9f);
    EXPECT_FLOAT_EQ(engine.values[1], 0.2f) << "a value that is not a number leaves the parameter";
    // The name comes from the state itself, although no program of that name exists in the banks.
    EXPECT_EQ(controller.getCurrentProgramName(), "Kept");
    EXPECT_EQ(controller.getProgram().bank, 3u) << "the last bank";
    EXPECT_EQ(controller.getProgram().program, 0u) << "bank 3 is empty";
    EXPECT_EQ(kernel->getScaleHost()->scaleType, scale::ScaleType(0)) << "type 99 names no scale";
    EXPECT_EQ(kernel->getScaleHost()->keyType, scale::KeyType(4));
    EXPECT_EQ(kernel->getScaleHost()->octaveRange, 1u);
    EXPECT_EQ(kernel->getScaleHost()->octavePosition, 10);
    EXPECT_EQ(controller.controlChangeMap().parameterForKey(1), 3u);

    // The last text is a proper object, but its parameter has no id, so 0.1 must not be applied
    // either.
    for (const char* broken : {"not json", "[]", "{\"param\":{\"0\":0.1}}"}) {
        kernel->setProgramState(bytesOf(broken));
        host.render(16);
    }
    EXPECT_FLOAT_EQ(engine.values[0], 0.9f);
}

// A state saved while the factory programs lay in bank 1, restored after they moved into
// bank 0 behind Init: the program is found by its name.
TEST_F(ProgramStateTest, ProgramOfAnEmptiedBankIsFoundByItsName) {
    InstrumentSetup spec = fourParameters();
    // Only bank 0 is filled, so the bank 1 named in the state below is empty.
    spec.banks = {{{"Init", {0.1f, 0.1f, 0.1f, 0.1f}},
                   {"F1", {0.3f, 0.3f, 0.3f, 0.3f}},
                   {"F2", {0.4f, 0.4f, 0.4f, 0.4f}}}};
    auto kernel = makeKernel(spec);
    TestHost host(*kernel);
    host.render(16);
    auto& controller = *kernel->getProcessor()->getController();
    struct Case {
        const char* name;
        MacroProgramIndex expected;
    };
    // F2 is found as the third program of bank 0. Renamed matches nothing, so the selection stays
    // in bank 1 and its number drops from 1 to 0, as the bank is empty.
    for (const Case& c : {Case{"F2", {2, 0}}, Case{"Renamed", {0, 1}}}) {
        SCOPED_TRACE(c.name);
        kernel->setProgramState(bytesOf(std::string(R"({"program_param":{"name":")") + c.name +
                                        R"(","number":1,"bank":1},"param":{"0":0.4}})"));
        // Checked without a render call in between: restoring sets the selected program before it
        // returns, whereas loadProgram waits for the render.
        EXPECT_EQ(controller.getProgram(), c.expected);
        EXPECT_EQ(controller.getCurrentProgramName(), c.name);
    }
}

TEST_F(ProgramStateTest, InstrumentWithoutMacroParametersHasNoState) {
    InstrumentSetup spec;
    auto kernel = makeKernel(spec);
    EXPECT_TRUE(stateOf(*kernel).empty());
    // Filled beforehand, so it ends up empty only if the call clears it.
    std::vector<uint8_t> global{1, 2, 3};
    kernel->getGlobalState(global);
    EXPECT_TRUE(global.empty());
}

TEST_F(ProgramStateTest, NewestProgramRequestIsAppliedOnTheRenderThread) {
    auto kernel = makeKernel(fourParameters());
    TestHost host(*kernel);
    host.render(32);
    auto& controller = *kernel->getProcessor()->getController();
    kernel->loadProgram({0, 1});
    kernel->loadProgram({1, 1});
    kernel->loadProgram({2, 1});
    EXPECT_EQ(controller.getProgram(), (MacroProgramIndex{0, 0})) << "nothing changes before the render call";
    auto& engine = generatorOf(*kernel);
    // Drops what was recorded by the first render, so the count below belongs to this program
    // change alone.
    engine.changes.clear();
    host.render(32);
    EXPECT_EQ(controller.getProgram(), (MacroProgramIndex{2, 1}));
    EXPECT_EQ(controller.getCurrentProgramName(), "F3");
    // Applying all three requests in turn would have recorded twelve changes.
    ASSERT_EQ(engine.changes.size(), 4u) << "one program change sets each parameter once";
    for (const auto& change : engine.changes)
        EXPECT_FLOAT_EQ(change.value, 0.5f);
}

// The program the host selected is in place before the call's first event: controllers and
// pitch bend at that frame come after its values and stay, and a note there hears them.
TEST_F(ProgramStateTest, ControllersAtTheFirstFrameOutliveTheProgramLoad) {
    auto kernel = makeKernel(fourParameters());
    auto& controller = *kernel->getProcessor()->getController();
    // Controller 64 drives parameter 0 and pitch bend drives parameter 2; parameter 1 is left
    // unmapped to show the program's own value.
    controller.controlChangeMap().set(64, 0);
    controller.controlChangeMap().set(224, 2);
    TestHost host(*kernel);
    auto& engine = generatorOf(*kernel);
    kernel->loadProgram({2, 1});
    au::RenderEventList events;
    // In order: controller 64 at its maximum, pitch bend at its lowest position, and a note. They
    // should give parameter 0 the value 1 and parameter 2 the value 0, over the program's 0.5.
    events.addMIDI(0, {0xB0, 64, 127});
    events.addMIDI(0, {0xE0, 0, 0});
    events.addMIDI(0, {0x90, 60, 100});
    host.render(64, &events);
    EXPECT_EQ(controller.getProgram(), (MacroProgramIndex{2, 1}));
    // Returns the newest recorded value of a parameter, or -1, outside the range of values, if it
    // was never set. It reads the engine's list at each call, so it can be used again after the
    // list is cleared.
    auto last = [&](int index) {
        float value = -1.0f;
        for (const auto& change : engine.changes)
            if (change.index == index)
                value = change.value;
        return value;
    };
    EXPECT_FLOAT_EQ(last(0), 1.0f) << "the pedal";
    EXPECT_FLOAT_EQ(last(1), 0.5f) << "the program";
    EXPECT_FLOAT_EQ(last(2), 0.0f) << "the bend";
    EXPECT_FLOAT_EQ(controller.getControl(0)->getParameter(true), 1.0f);
    // Only one of the three events arrives as MIDI; the two mapped controllers show up as
    // parameter changes instead.
    ASSERT_EQ(engine.midi.size(), 1u);
    for (const auto& change : engine.changes)
        EXPECT_EQ(change.frame, 0u);

    // A state restored before the call, then a program: the program's values win, and the
    // controller at the first frame still comes last.
    const std::string saved = stateOf(*kernel);
    kernel->setProgramState(std::vector<uint8_t>(saved.begin(), saved.end()));
    // Must come after the restore, because restoring drops a program request that is still
    // waiting.
    kernel->loadProgram({0, 1});
    engine.changes.clear();
    au::RenderEventList more;
    // Event times are absolute, so the first frame of the second call is the host's current sample
    // time, not 0.
    more.addMIDI(host.sampleTime, {0xB0, 64, 0});
    host.render(64, &more);
    EXPECT_FLOAT_EQ(last(0), 0.0f);
    EXPECT_FLOAT_EQ(last(1), 0.3f);
    // No bend is sent this time, so parameter 2 has the program's 0.3 and not the 0 of the earlier
    // bend.
    EXPECT_FLOAT_EQ(last(2), 0.3f);
}

TEST_F(ProgramStateTest, StepsThroughABankWithoutLeavingIt) {
    auto kernel = makeKernel(fourParameters());
    TestHost host(*kernel);
    auto& controller = *kernel->getProcessor()->getController();
    kernel->loadProgram({1, 1});
    host.render(16);
    // A step is a request like loadProgram, so a render call has to follow before the next step
    // can start from the new program.
    kernel->incrementProgram();
    host.render(16);
    EXPECT_EQ(controller.getProgram(), (MacroProgramIndex{2, 1}));
    kernel->incrementProgram();
    host.render(16);
    EXPECT_EQ(controller.getProgram(), (MacroProgramIndex{2, 1})) << "the last program stays";
    // Both steps count from program 2, the one still in place, so both ask for program 1 and the
    // result is 1, not 0.
    kernel->decrementProgram();
    kernel->decrementProgram();
    host.render(16);
    EXPECT_EQ(controller.getProgram(), (MacroProgramIndex{1, 1})) << "requests collapse to the newest";
    kernel->decrementProgram();
    host.render(16);
    kernel->decrementProgram();
    host.render(16);
    EXPECT_EQ(controller.getProgram(), (MacroProgramIndex{0, 1})) << "program 0 stays";

    // A request for an empty bank leaves the selection where it was, unlike a restored state,
    // which may name an empty bank and keep it.
    kernel->loadProgram({0, 3});
    host.render(16);
    EXPECT_EQ(controller.getProgram(), (MacroProgramIndex{0, 1})) << "an empty bank is never selected";
}

TEST_F(ProgramStateTest, RestoringDropsPendingProgramChangesButAnEmptyStateDoesNot) {
    auto kernel = makeKernel(fourParameters());
    TestHost host(*kernel);
    auto& controller = *kernel->getProcessor()->getController();
    // Saved while program 0 of bank 0 is selected, which is what the second half expects to get
    // back.
    const std::string saved = stateOf(*kernel);

    kernel->loadProgram({1, 1});
    // Empty bytes are no state at all, so the request made just before must still be carried out.
    kernel->setProgramState({});
    host.render(16);
    EXPECT_EQ(controller.getProgram(), (MacroProgramIndex{1, 1}));

    kernel->loadProgram({2, 1});
    // If the waiting request survived the restore, the render call would select program 2 of bank
    // 1 over the restored one.
    kernel->setProgramState(bytesOf(saved));
    host.render(16);
    EXPECT_EQ(controller.getProgram(), (MacroProgramIndex{0, 0}));
}

TEST_F(ProgramStateTest, AStateWithoutSectionsOrRefusedKeepsTheMapAndPendingProgram) {
    auto kernel = makeKernel(fourParameters());
    TestHost host(*kernel);
    auto& controller = *kernel->getProcessor()->getController();
    controller.controlChangeMap().set(1, 3);
    controller.controlChangeMap().set(velmar::pelk::ControlChangeMap::kPitchBendKey, 2);
    const auto before = controller.controlChangeMap().entries();

    // The brackets balance, so the syntax is valid, but the arrays are nested 100000 deep. Code
    // that used one stack frame per level to read or release them could run out of stack.
    const std::string deep = "{\"param\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // An object without sections is accepted, and a section it does not mention keeps its current
    // contents instead of being reset.
    kernel->setProgramState(bytesOf("{}"));
    host.render(16);
    EXPECT_EQ(controller.controlChangeMap().entries(), before);

    // A refused state changes nothing, not even the program change waiting for the render.
    kernel->loadProgram({1, 1});
    kernel->setProgramState(bytesOf(deep));
    host.render(16);
    EXPECT_EQ(controller.controlChangeMap().entries(), before);
    EXPECT_EQ(controller.getProgram(), (MacroProgramIndex{1, 1}));
}

// An instrument as large as the loop player: 713 parameters, most of them keeping their state
// in id values (one carrying both a plain value and an id value). A whole state saved, every
// value changed, the state restored: every plain value and every id value is back in the
// first block, in the controls, the AU parameters, the engine and the state saved again.
TEST_F(ProgramStateTest, WholeStateOfALargeInstrumentRestoresEveryPlainAndIdValue) {
    constexpr size_t kCount = 713;
    InstrumentSetup spec;
    spec.parameters = plainParameters(kCount);
    // Parameters from 68 on are kept in id values, 645 of the 713; those below have a plain value
    // only.
    spec.firstIdCarrier = 68;
    auto kernel = makeKernel(spec);
    TestHost host(*kernel);
    host.render(64);

    // Values exact in a float, different in every parameter and between the two states.
    auto state = [&](int shift) {
        KernelProgramState::Snapshot snapshot;
        snapshot.programName = "Large";
        for (size_t i = 0; i < kCount; ++i) {
            // Multiples of 1/128 are exact in binary. Since 7 and 128 share no factor, any 128
            // parameters in a row get 128 different values: parameter 68 with shift 0 gives 476 %
            // 128 = 92, so 0.71875.
            const float value = float((i * 7 + size_t(shift)) % 128) / 128.0f;
            // One byte repeated eight times, so a lost or truncated half would show. The factor
            // runs from 1 to 127 and the id is therefore never 0, which stands for no id:
            // parameter 68 with shift 0 gets 69, or 0x4545454545454545.
            const uint64_t id = i >= spec.firstIdCarrier
                                    ? 0x0101010101010101ull * uint64_t(1 + (i + size_t(shift)) % 127)
                                    : 0;
            snapshot.parameters.push_back({value, id});
        }
        return KernelProgramState::write(snapshot);
    };
    // The parameters' part of the kernel's state.
    auto parameters = [&] {
        // Leaves out the program, scale and mapping sections, so the comparisons concern
        // parameters alone.
        const json whole = json::parse(stateOf(*kernel));
        return json{{"param", whole["param"]}, {"id_param", whole["id_param"]}};
    };
    kernel->setProgramState(bytesOf(state(0)));
    host.render(64);
    const std::string saved = stateOf(*kernel);
    const json before = parameters();
    // Before saving is relied on, this makes sure the first state arrived complete; otherwise the
    // final comparison could match on values that were never restored.
    ASSERT_EQ(before["param"], json::parse(state(0))["param"]);
    ASSERT_EQ(before["id_param"], json::parse(state(0))["id_param"]);

    // A shift of 3 moves every value and every id: parameter 0 goes from 0 to 3/128, and an id's
    // factor moves by 3 modulo 127.
    kernel->setProgramState(bytesOf(state(3)));
    host.render(64);
    ASSERT_NE(parameters(), before);

    kernel->setProgramState(bytesOf(saved));
    // A single render call must be enough to bring all parameters to the engine.
    host.render(64);
    EXPECT_EQ(parameters(), before);
    EXPECT_EQ(stateOf(*kernel), saved);
    const json restored = json::parse(saved);
    const auto& engine = generatorOf(*kernel);
    auto& controller = *kernel->getProcessor()->getController();
    for (size_t i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        const float value = restored["param"][std::to_string(i)].get<float>();
        const uint64_t id =
            KernelProgramState::parseUnsigned(restored["id_param"][std::to_string(i)].get<std::string>());
        EXPECT_EQ(controller.getControl(i)->getParameter(true), value);
        EXPECT_EQ(kernel->getAUParameter(i), value);
        EXPECT_EQ(controller.getControl(i)->getIdParameter(), id);
        // A parameter with an id reaches the engine through its id value, so the plain value the
        // engine holds is compared only for the others.
        if (id != 0)
            EXPECT_EQ(engine.idValues[i], id);
        else
            EXPECT_EQ(engine.values[i], value);
    }
}

// A program whose entry for a parameter kept in id values has none lets go of the id value
// the parameter held: the engine gets the plain value alone, now and on the next change.
TEST_F(ProgramStateTest, AProgramWithoutAnIdValueLetsGoOfTheOneHeld) {
    InstrumentSetup spec = fourParameters();
    // Parameters 2 and 3 are the ones that can hold an id, and the state below gives them 77 and
    // 88.
    spec.firstIdCarrier = 2;
    auto kernel = makeKernel(spec);
    TestHost host(*kernel);
    host.render(16);
    KernelProgramState::Snapshot snapshot;
    snapshot.parameters = {{0.1f, 0}, {0.2f, 0}, {0.3f, 77}, {0.5f, 88}};
    kernel->setProgramState(bytesOf(KernelProgramState::write(snapshot)));
    host.render(16);
    auto& controller = *kernel->getProcessor()->getController();
    ASSERT_EQ(controller.getControl(2)->getIdParameter(), 77u);

    auto& engine = generatorOf(*kernel);
    // Clears the changes made by the restore, which carried ids, so that each one recorded from
    // here on must have none.
    engine.changes.clear();
    kernel->loadProgram({0, 1});
    host.render(16);
    // A later plain change could bring a stale id back even if the program load did not, so one
    // follows in its own render call. The value is aligned: 0.75 * 127 = 95.25 becomes 95/127.
    const float aligned = kernel->setAUParameter(2, 0.75f);
    host.render(16);
    for (unsigned long i : {2ul, 3ul})
        EXPECT_EQ(controller.getControl(i)->getIdParameter(), 0u) << i;
    ASSERT_FALSE(engine.changes.empty());
    for (const EngineValue& change : engine.changes)
        EXPECT_EQ(change.idValue, 0u) << change.index;
    EXPECT_FLOAT_EQ(engine.changes.back().value, aligned);
}

TEST_F(ProgramStateTest, MainThreadWorkWhileRenderingLeavesNothingHalfDone) {
    auto kernel = makeKernel(fourParameters());
    // Taken before the render thread starts, so it is a settled state to restore from.
    const std::string saved = stateOf(*kernel);
    auto& controller = *kernel->getProcessor()->getController();
    const auto bank =
        plugin_test::programChunk(4, {{"N1", {0.6f, 0.6f, 0.6f, 0.6f}}, {"N2", {0.7f, 0.7f, 0.7f, 0.7f}}});
    std::atomic<bool> done{false};
    // The host lives on the render thread, and no other thread renders this kernel.
    std::thread render([&] {
        TestHost host(*kernel);
        while (!done.load())
            host.render(128);
    });
    // Each round runs program requests, bank replacement, MIDI input and state reading against the
    // render thread, and every twentieth round also a restore. Bank 1 changes size meanwhile, so a
    // request for program 2 may meet a bank that has no such program.
    for (int i = 0; i < 200; ++i) {
        kernel->loadProgram({unsigned(i % 3), 1});
        ASSERT_TRUE(controller.loadProgramChunk(1, bank.data(), 4, bank.size(), i % 2 == 0));
        kernel->pushMidiEvent({0x90, uint8_t(40 + i % 40), 100});
        if (i % 20 == 0)
            kernel->setProgramState(bytesOf(saved));
        // Saving in the middle of all this must still give a state, never an empty one.
        EXPECT_FALSE(stateOf(*kernel).empty());
    }
    // Must be set before join, since the render loop ends only when it sees the flag.
    done = true;
    render.join();
    EXPECT_GE(controller.numPrograms(1), 2u);
}

} // namespace
