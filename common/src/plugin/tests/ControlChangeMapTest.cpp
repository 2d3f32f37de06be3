/*
 * Tests how MIDI controller keys are assigned to plugin parameters: reading map files, saving and
 * restoring state, learning from incoming controllers, and the separate map for native-mode
 * devices. Keys 0 to 127 are control changes and 224 is pitch bend. The map is seen from two
 * sides: entries() reads it for the main side, while ccToParameter() and parameter() answer for
 * the render side, so several checks compare both. A learned change starts on the render side and
 * reaches the main side afterwards.
 */
#include "plugin/ControlChangeMap.h"
#include "plugin/MacroController.h"
#include "plugin/MacroNativeModeMap.h"
#include "plugin/SorvikPath.h"

#include "foundation/JsonWriter.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

using namespace velmar::pelk;
using Map = std::map<uint8_t, uint64_t>;

namespace {

constexpr unsigned long kNone = ~0ul;

// Counts the notifications, so a test can tell whether a learn step reported a change.
struct Listener : PluginListener {
    void parametersUpdated() override { ++updates; }
    int updates = 0;
};

class ControlChangeMapTest : public ::testing::Test {
protected:
    ControlChangeMapTest() {
        controller.setProcessor(&listener);
        std::filesystem::create_directories(folder);
    }

    // EXPECT_TRUE is used because ASSERT_TRUE needs a function that returns void; a failed write
    // is reported and the test goes on.
    std::string writeFile(const std::string& name, const std::string& text) {
        const auto path = (folder / name).string();
        EXPECT_TRUE(SorvikPath::Utility::WriteAll(path, text.data(), text.size()));
        return path;
    }

    void setMap(const Map& entries) {
        controller.controlChangeMap().clear();
        for (const auto& [key, parameter] : entries)
            controller.controlChangeMap().set(key, parameter);
    }

    Map entries() { return controller.controlChangeMap().entries(); }

    // Members are built in this order and destroyed in reverse: folder needs temp, and the
    // controller, which is given a pointer to listener, goes away before it.
    TempDir temp;
    std::filesystem::path folder = temp.path();
    Listener listener;
    MacroController<Generator<float>> controller{nullptr};
};

TEST_F(ControlChangeMapTest, MapFilesAssignControlChangesAndPitchBend) {
    struct Case {
        const char* what;
        const char* instrument;
        const char* json;
        Map expected;
    };
    // 12.5 becomes 13, negative numbers end at 0, texts are skipped, and a key with leading zeros
    // such as 007 is not taken as a controller. Quellin has a fixed pitch bend to parameter 54,
    // even against the file's 3, and its CC 1 goes to 55 unless the file assigns it. A negative
    // pitch bend leaves 224 unassigned instead of giving 0.
    const Case cases[] = {
        {"numbers rounded half away from zero",
         "Palvio",
         R"({"cc_map":{"1":5,"74":12.5},"pitch_bend":3})",
         {{1, 5}, {74, 13}, {224, 3}}},
        {"leading zeros, texts and negatives",
         "Palvio",
         R"({"cc_map":{"007":2,"8":"9","9":-4,"10":2.5,"11":-2.5},"other":1})",
         {{9, 0}, {10, 3}, {11, 0}}},
        {"CC 127 is read like the others", "Palvio", R"({"cc_map":{"127":6}})", {{127, 6}}},
        {"fixed bend, no CC 1 in the file",
         "Quellin",
         R"({"cc_map":{"74":2},"pitch_bend":3})",
         {{1, 55}, {74, 2}, {224, 54}}},
        {"fixed bend, CC 1 in the file", "Quellin", R"({"cc_map":{"1":9}})", {{1, 9}, {224, 54}}},
        {"cc_map not an object", "Palvio", R"({"cc_map":[1,2],"pitch_bend":4})", {{224, 4}}},
        {"negative pitch bend is inert", "Palvio", R"({"cc_map":{},"pitch_bend":-2})", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setMap({{20, 1}}); // replaced by every file
        ASSERT_TRUE(controller.loadControlChangeMap(writeFile("map.ccmap", c.json), c.instrument));
        EXPECT_EQ(entries(), c.expected);
        // The render side sees the same map.
        for (int key = 0; key < 256; ++key) {
            const auto found = c.expected.find(uint8_t(key));
            EXPECT_EQ(controller.ccToParameter(uint8_t(key)),
                      found == c.expected.end() ? kNone : found->second);
        }
        EXPECT_EQ(controller.isConvertableFromPitchBendToParameter(), c.expected.count(224) == 1);
    }
}

TEST_F(ControlChangeMapTest, UnusableMapFilesLeaveTheMapAsItWas) {
    setMap({{5, 1}, {224, 2}});
    // The last file nests 100000 arrays, so the loader has to turn down deep input without
    // exhausting the stack.
    const std::string paths[] = {"", (folder / "missing.ccmap").string(), writeFile("text.ccmap", "not json"),
                                 writeFile("array.ccmap", "[1,2]"), writeFile("empty.ccmap", ""),
                                 writeFile("deep.ccmap", "{\"cc_map\":" + std::string(100000, '[') + "1" +
                                                             std::string(100000, ']') + "}")};
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        // The capture spans just the load: an empty path fails silently, and each other path
        // writes one line.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(controller.loadControlChangeMap(path, "Palvio"));
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), path.empty() ? 0 : 1) << message;
        EXPECT_EQ(entries(), (Map{{5, 1}, {224, 2}}));
    }
}

TEST_F(ControlChangeMapTest, RestoringAStateReplacesOnlyTheSectionsItHolds) {
    struct Case {
        const char* what;
        const char* state;
        Map expected;
    };
    // A section that is present replaces the old one as a whole: CC 5 is gone after a state that
    // holds just CC 7. For pitch bend, null clears the assignment while a missing key keeps it.
    const Case cases[] = {
        {"neither section", "{}", Map{{5, 1}, {224, 2}}},
        {"not an object", "[]", Map{{5, 1}, {224, 2}}},
        {"controllers only", R"({"cc_map":{"7":3}})", Map{{7, 3}, {224, 2}}},
        {"pitch bend only", R"({"pitch_bend":4})", Map{{5, 1}, {224, 4}}},
        {"pitch bend cleared", R"({"pitch_bend":null})", Map{{5, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setMap({{5, 1}, {224, 2}});
        controller.controlChangeMap().restore(nlohmann::json::parse(c.state));
        EXPECT_EQ(entries(), c.expected);
    }
}

TEST_F(ControlChangeMapTest, StateFormRoundTripsThroughHostStateAndMapFile) {
    setMap({{0, 1}, {64, 2}, {127, 3}, {224, 4}});
    nlohmann::json state = nlohmann::json::object();
    controller.controlChangeMap().store(state);
    const std::string text = fnd::writeJson(state);
    // The keys are strings and sort as text, so 127 comes before 64.
    EXPECT_EQ(text, R"({"cc_map":{"0":1,"127":3,"64":2},"pitch_bend":4})");

    ControlChangeMap restored;
    restored.set(9, 9);
    restored.restore(nlohmann::json::parse(text));
    EXPECT_EQ(restored.entries(), (Map{{0, 1}, {64, 2}, {127, 3}, {224, 4}}));

    setMap({{7, 7}});
    ASSERT_TRUE(controller.loadControlChangeMap(writeFile("Palvio.ccmap", text), "Palvio"));
    EXPECT_EQ(entries(), (Map{{0, 1}, {64, 2}, {127, 3}, {224, 4}}));

    // Without pitch bend the state says null, and reading it back assigns none.
    setMap({{3, 0}});
    state = nlohmann::json::object();
    controller.controlChangeMap().store(state);
    EXPECT_EQ(fnd::writeJson(state), R"({"cc_map":{"3":0},"pitch_bend":null})");
    restored.restore(state);
    EXPECT_EQ(restored.entries(), (Map{{3, 0}}));
}

TEST_F(ControlChangeMapTest, LearnWithoutModeOrTargetOrChangeDoesNothing) {
    struct Case {
        const char* what;
        bool mode;
        int32_t target;
        int cc;
    };
    // The map has CC 7 on parameter 3 and CC 10 on 5. Learning 7 for 3 changes nothing, parameter
    // 4 has no CC to clear, and 128 is one past the last controller.
    const Case cases[] = {
        {"learn mode off", false, 3, 10},          {"no target", true, -1, 10},
        {"CC already the target's", true, 3, 7},   {"clearing a parameter without CC", true, 4, -1},
        {"not a controller number", true, 3, 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setMap({{7, 3}, {10, 5}});
        const int updates = listener.updates;
        controller.setLearnMode(c.mode);
        controller.setLearnTarget(c.target);
        controller.learnControlChange(c.cc);
        EXPECT_EQ(entries(), (Map{{7, 3}, {10, 5}}));
        EXPECT_EQ(listener.updates, updates);
    }
}

TEST_F(ControlChangeMapTest, LearnMovesTheControlChangeToTheTarget) {
    setMap({{7, 3}, {10, 5}, {224, 8}});
    controller.setLearnMode(true);
    controller.setLearnTarget(3);
    // CC 10 leaves parameter 5 and replaces CC 7 on parameter 3, so 5 is left without a key. Pitch
    // bend is untouched.
    controller.learnControlChange(10);
    // The render side uses the learned CC at once; the main side sees it next.
    EXPECT_EQ(controller.ccToParameter(10), 3u);
    EXPECT_FALSE(controller.isConvertableFromCcToParameter(7));
    EXPECT_EQ(listener.updates, 1);
    EXPECT_EQ(entries(), (Map{{10, 3}, {224, 8}}));
    EXPECT_EQ(controller.controlChangeMap().keyForParameter(5), -1);

    // The target stays selected: a later control change replaces the assignment.
    controller.learnControlChange(11);
    EXPECT_EQ(entries(), (Map{{11, 3}, {224, 8}}));

    // Clearing takes away only the lowest of two keys that drive a parameter.
    setMap({{20, 6}, {21, 6}});
    controller.setLearnTarget(6);
    // -1 clears the target's key instead of learning one.
    controller.learnControlChange(-1);
    EXPECT_EQ(entries(), (Map{{21, 6}}));
    EXPECT_EQ(controller.ccToParameter(20), kNone);
    // One notification for each of the three learn calls; setMap() adds none.
    EXPECT_EQ(listener.updates, 3);
}

// A render thread learns while the main thread edits the map: every learned
// assignment stays visible to the render side, and both sides end equal.
TEST_F(ControlChangeMapTest, LearnAndMainEditsOnTwoThreadsAgree) {
    ControlChangeMap map;
    std::atomic<bool> editing{true};
    std::atomic<int> lost{0};
    std::thread render([&] {
        for (int i = 0; editing.load(); ++i) {
            // The render thread uses keys 0 to 99 and parameters 0 to 6, the main thread keys 100
            // to 119 and parameters 100 to 149. With no overlap, a main edit has no reason to
            // displace a learned assignment.
            const uint8_t cc = uint8_t(i % 100);
            const uint64_t parameter = uint64_t(i % 7);
            if (map.learnOnRender(cc, parameter) && map.parameter(cc) != parameter)
                ++lost;
        }
    });
    for (int j = 0; j < 5000; ++j) {
        map.set(uint8_t(100 + j % 20), uint64_t(100 + j % 50));
        // Removes the key that was set 13 rounds earlier, since 20 - 7 = 13, so keys keep coming
        // and going.
        map.remove(uint8_t(100 + (j + 7) % 20));
        (void)map.entries();
    }
    editing.store(false);
    // Both sides are compared after the join, when no other thread can change the map any more.
    render.join();
    EXPECT_EQ(lost.load(), 0);
    const Map final = map.entries();
    for (int key = 0; key < 256; ++key) {
        const auto found = final.find(uint8_t(key));
        EXPECT_EQ(map.parameter(uint8_t(key)),
                  found == final.end() ? ControlChangeMap::kUnassigned : found->second);
    }
}

TEST_F(ControlChangeMapTest, NativeModeMapReadsOnlyNativeModelsAndTheirControllerIds) {
    using midi_controller::getDeviceName;
    // Model 0 is left out though it is well formed, and so are the unknown device and the entry
    // that is not an object. In model 2 id 39 is kept and 40 is not; in model 9, 14 is kept and 15
    // is not. 2.5 becomes 3, while -1 and the text are dropped. Model 11 has no assignments but
    // still gets an empty entry.
    const std::string file = R"({"native_mode_map":{
        ")" + getDeviceName(0) +
                             R"(":{"Type":"Drum","0":1},
        ")" + getDeviceName(2) +
                             R"(":{"Type":"Vossel","0":3,"39":4,"40":5,"5":-1,"6":"7","7":2.5},
        ")" + getDeviceName(9) +
                             R"(":{"Type":5,"14":8,"15":9},
        ")" + getDeviceName(10) +
                             R"(":"not an object",
        ")" + getDeviceName(11) +
                             R"(":{"Type":"DrumObrim"},
        "Unknown Device":{"0":1}}})";
    ASSERT_TRUE(controller.loadNativeModeMap(writeFile("Palvio.native_mode_map", file)));
    const auto& models = controller.nativeModeMap().models();
    using Assignments = midi_controller::MacroNativeModeMap::Assignments;
    EXPECT_EQ(models, (std::map<int, Assignments>{{2, {{0, 3}, {7, 3}, {39, 4}}}, {9, {{14, 8}}}, {11, {}}}));
    // The last model with a "Type" string decides the layout.
    EXPECT_EQ(controller.nativeModeMap().type(), 5);
    EXPECT_EQ(getDeviceName(12), "Unknown Device");

    // Synth, which has no number of its own, gives 0.
    const std::pair<const char*, int> types[] = {{"Drum", 1},         {"DrumXandel", 2}, {"Vossel", 3},
                                                 {"SynthPelmora", 4}, {"DrumObrim", 5},  {"Synth", 0}};
    for (const auto& [text, number] : types) {
        midi_controller::MacroNativeModeMap map;
        // Nested braces of string and value pairs build a JSON object, here without the outer
        // native_mode_map key.
        map.setMap({{getDeviceName(9), {{"Type", text}}}});
        EXPECT_EQ(map.type(), number) << text;
    }

    EXPECT_FALSE(controller.loadNativeModeMap(writeFile("broken.native_mode_map", "{")));
    // The failed load keeps the three models read before.
    EXPECT_EQ(controller.nativeModeMap().models().size(), 3u);
}

} // namespace
