/*
 * Writes an instrument folder to disk, has readSetupManifest load it, and checks what reaches the
 * processor, its macro controller, the recording engine and the settings controller. The fixture
 * shares one temporary bundle across the suite, but empties the folder and builds a new component
 * for each test. A test first writes the chunk and map files it needs; apply() then stores the
 * manifest as readme.json and reads it. Besides a full manifest, the cases feed in odd entries,
 * damaged files and unreadable manifests, and check that state loaded earlier survives them.
 */
#include "plugin/SetupManifest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "PluginTestFixtures.h"
#include "foundation/Bundle.h"
#include "foundation/Containers.h"
#include "plugin/MacroNativeModeMap.h"
#include "plugin/SVMockController.h"

using namespace plugin_test;
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

using Processor = PluginMacroControllable<Generator<float>>;
using Component = PluginComponent<Processor, EditInterface, SVController>;

// Serves as the folder name under Resources, the processor's name and the stem of the .ccmap and
// .native_mode_map files, so these have to stay equal for the maps to be found.
constexpr char kInstrument[] = "Tester";

std::vector<uint8_t> words(std::initializer_list<uint32_t> values) {
    ByteWriter w;
    for (uint32_t v : values)
        w.writeU32(v);
    return w.take();
}

// Builds the version word, four tag bytes and then one word per flag. Exactly four bytes are taken
// from tag, so it must hold at least four characters. The number of flags is not matched to the
// version, which lets tests build chunks that are too short.
std::vector<uint8_t> miscChunk(uint32_t version, const char* tag, std::initializer_list<uint32_t> flags) {
    ByteWriter w;
    w.writeU32(version);
    w.writeBytes(tag, 4);
    for (uint32_t f : flags)
        w.writeU32(f);
    return w.take();
}

// One bundle for the whole program: the registry of well-known paths keeps the
// directories it has found for the life of the process.
class SetupManifestTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // mkdtemp replaces the X's in place, so it needs a writable string, and pattern holds the
        // real directory name only after the call.
        std::string pattern = (fs::temp_directory_path() / "sorvik-manifest-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fnd::Containers::setRoot(root_ + "/home");
        fnd::Bundle::setMain(root_ + "/TesterAUv3.bundle");
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }

    // The tests share one folder path, so it is emptied first; a map or chunk left by an earlier
    // test would otherwise be loaded by the next one. Draining events lets tests compare the event
    // list exactly.
    void SetUp() override {
        folder = root_ + "/TesterAUv3.bundle/Resources/" + kInstrument;
        fs::remove_all(folder);
        fs::create_directories(folder);
        drainRealtimeEvents();
        component = makeComponent();
    }
    // The component goes first, so that events posted while it is destroyed are drained as well.
    void TearDown() override {
        component.reset();
        drainRealtimeEvents();
    }

    // Keeps a raw pointer to the engine before ownership moves into the processor. The pointer
    // follows the newest component: after another call it refers to the new engine, and the old
    // one dies when the fixture's component is reassigned.
    std::unique_ptr<Component> makeComponent() {
        auto owned = std::make_unique<RecordingGenerator>(16);
        generator = owned.get();
        auto processor = std::make_unique<Processor>(kInstrument, std::move(owned));
        processor->setPublisher(&queue);
        return std::make_unique<Component>(std::move(processor), nullptr,
                                           std::make_unique<SVMockController>());
    }

    // Creates parent directories so that names such as patches/more.bin work. The stream is a
    // temporary that closes at the end of the statement, so the bytes are on disk before the
    // manifest is read.
    void write(const std::string& name, const std::vector<uint8_t>& bytes) {
        fs::create_directories(fs::path(folder + "/" + name).parent_path());
        std::ofstream(folder + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void write(const std::string& name, const std::string& text) {
        write(name, std::vector<uint8_t>(text.begin(), text.end()));
    }
    bool apply(const json& manifest) {
        write("readme.json", manifest.dump());
        return readSetupManifest(*component, folder, true, true);
    }

    Processor& processor() { return *component->getProcessor(); }
    MacroController<Generator<float>>& controller() { return *processor().getController(); }
    // The index takes the program first and the bank second.
    std::vector<std::string> bankNames(unsigned long bank) {
        std::vector<std::string> names;
        for (unsigned long i = 0; i < controller().numPrograms(bank); ++i)
            names.push_back(controller().getProgramName({i, bank}));
        return names;
    }

    // Three macro parameters: 0 drives engine 3, 1 drives engine 4 on a squared
    // curve, 2 drives engine 7 inverted; two programs.
    void writeStandardFiles() {
        write("engine.bin", std::vector<uint8_t>{1, 2, 3, 4, 5});
        // The stored values equal those of program Init. Each curve acts between them and the
        // engine: 0.25 stays 0.25, 0.5 squared gives 0.25, and 1.0 inverted gives 0.
        write("macro.bin", macroChunk(0x500,
                                      {controlChunk({{MacroSetType::Linear, 3, 0, 1}}),
                                       controlChunk({{MacroSetType::Squared, 4, 0, 1}}),
                                       controlChunk({{MacroSetType::LinearFlipped, 7, 0, 1}})},
                                      programChunk(3, {{"Init", {0.25f, 0.5f, 1.0f}}, {"Lead", {1, 1, 1}}}),
                                      {0.25f, 0.5f, 1.0f}, "Init"));
        write("patches/more.bin",
              macroChunk(0x300, {}, programChunk(3, {{"Pad", {0, 0, 0}}, {"Bass", {1, 0, 1}}}), {0, 0, 0}));
        write("misc.bin", miscChunk(0x200, "csim", {0, 1}));
        // Only the first entry can take effect: there is no parameter 12 among the three, and the
        // last entry has no value.
        write("defaults.json", R"({"parameters": [[1, 0, 0.75], [12, 0, 0.25], [0, 0]]})");
        write(std::string(kInstrument) + ".ccmap", R"({"cc_map": {"1": 0, "74": 2.5}, "pitch_bend": 1})");
        write(std::string(kInstrument) + ".native_mode_map",
              json{{"native_mode_map", {{midi_controller::getDeviceName(2), {{"Type", "Drum"}, {"0", 2}}}}}}
                  .dump());
    }

    json standardManifest() {
        // Odd entries sit beside good ones to show how each is read or skipped. The inner
        // json::array calls are needed because nlohmann::json turns a braced list of pairs that
        // start with strings into an object, so Off/On and A/B would become keys and values.
        return json{{"processor",
                     {{"plugin_chunk", "engine.bin"},
                      {"macro_chunk", "macro.bin"},
                      {"parameter_expressions",
                       {{"indice", {0.5, 2}},
                        {"parameters", json::array({json::array({"Off", "On"}), json::array({"A", "B"})})}}},
                      {"automation", {{"blacklist", {2.5, 7, -1, "x"}}}},
                      {"cc_map", ""},
                      {"native_mode_map", "yes"},
                      {"parameter_description", "defaults.json"},
                      {"misc_chunk", "misc.bin"},
                      {"patches", {"patches/more.bin", "", 5}}}},
                    {"controller", {{"oct_range", "3"}, {"oct_position", 2}, {"scale_mode", " 7x"}}}};
    }

    static inline std::string root_;
    std::string folder;
    // The processor holds this queue's address, so it is declared before component and is
    // therefore destroyed after it.
    MessageQueue queue;
    RecordingGenerator* generator = nullptr;
    std::unique_ptr<Component> component;
};

} // namespace

TEST_F(SetupManifestTest, ManifestConfiguresProcessorAndControllerModel) {
    writeStandardFiles();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(apply(standardManifest()));
    testing::internal::GetCapturedStderr();

    EXPECT_EQ(generator->chunk, (std::vector<uint8_t>{1, 2, 3, 4, 5}));

    // Macro parameters with their curves: the engine starts in the chunk's state.
    ASSERT_EQ(controller().numParameters(), 3u);
    // Engine parameters 3, 4 and 7 receive the macro values 0.25, 0.5 and 1.0 after their curves,
    // without a block having been processed.
    EXPECT_FLOAT_EQ(generator->values[3], 0.25f);
    EXPECT_FLOAT_EQ(generator->values[4], 0.25f);
    EXPECT_FLOAT_EQ(generator->values[7], 0.0f);

    // The label lists belong to indices 0.5 and 2. The first rounds up to 1, so control 1 shows
    // Off/On and control 2 shows A/B.
    EXPECT_EQ(controller().getControl(1)->getParameterDisplay(1.0f), "On");
    EXPECT_EQ(controller().getControl(2)->getParameterDisplay(0.0f), "A");
    // From 2.5, 7, -1 and "x", the fraction rounds up to 3, 7 stays although there are only three
    // parameters, and the negative number and the text are dropped.
    EXPECT_EQ(controller().getExcludedParameters(), (std::vector<uint64_t>{3, 7}));
    EXPECT_FLOAT_EQ(controller().getDefaultParameter(1), 0.75f);
    // Controller 74 was given 2.5, which is stored as 3. Pitch bend shares the map under key 224,
    // which is 0xE0, the MIDI pitch bend status and beyond the controller numbers 0 to 127.
    EXPECT_EQ(controller().controlChangeMap().entries(),
              (std::map<uint8_t, uint64_t>{{1, 0}, {74, 3}, {224, 1}}));
    EXPECT_EQ(controller().nativeModeMap().models().at(2).at(0), 2);

    // Version 0x200 carries two flags, here 0 and 1: the first turns processing off, the second
    // sets the misc flag.
    EXPECT_FALSE(processor().isProcessing());
    EXPECT_TRUE(processor().getMiscFlag());
    EXPECT_EQ(bankNames(0), (std::vector<std::string>{"Init", "Lead", "Pad", "Bass"}));

    auto* settings = component->getController();
    // Controller settings are taken from text only: "3" gives 3, " 7x" gives 7 because reading
    // skips the blank and stops at the x, and the plain number 2 for oct_position is left out.
    EXPECT_EQ(settings->getParameter("oct_range").get<int>(), 3);
    EXPECT_EQ(settings->getParameter("scale_mode").get<int>(), 7);
    EXPECT_FALSE(settings->hasParameter("oct_position"));

    const auto events = drainRealtimeEvents();
    ASSERT_FALSE(events.empty());
    // The notice comes last, after any events that loading itself has posted.
    EXPECT_EQ(events.back(), (Event{0x10000, 0, 0}));

    // A program appended from a patches file plays through the curves; the misc chunk
    // made the processor pass through, so the block stays silent.
    MidiMessage change = MidiMessage::programChange(1, 0, 3);
    // Index 3 counts through the two programs of macro.bin and then the two of the patches file,
    // which makes it Bass. The request waits in the queue until process() takes it.
    processor().getMidiRequests().push(change);
    Block block(32);
    processor().process(block.data, 0, 0, 1.0f);
    EXPECT_EQ(generator->suspends, 1);
    EXPECT_EQ(block.left, std::vector<float>(32, 0.0f));
    EXPECT_EQ(controller().getCurrentProgramName(), "Bass");
}

// With no chunk to load the processor keeps its defaults, yet exactly one event is posted, the
// same one that ends a full load.
TEST_F(SetupManifestTest, EmptyChunkNamesLoadNothingButStillTellEditors) {
    ASSERT_TRUE(apply(json{{"processor", {{"plugin_chunk", ""}, {"macro_chunk", ""}}}}));
    EXPECT_TRUE(generator->chunk.empty());
    EXPECT_EQ(controller().numParameters(), 0u);
    EXPECT_TRUE(processor().isProcessing());
    EXPECT_EQ(drainRealtimeEvents(), (std::vector<Event>{{0x10000, 0, 0}}));
    EXPECT_FALSE(component->getController()->hasParameter("oct_range"));
}

TEST_F(SetupManifestTest, ControlChangeMapLoadsOnlyWhenNamedByAString) {
    write(std::string(kInstrument) + ".ccmap", R"({"cc_map": {"7": 0}})");
    struct Case {
        const char* label;
        json ccMap;
        bool loads;
    };
    const Case cases[] = {{"empty text", "", true},
                          {"any text", "whatever", true},
                          {"number", 5, false},
                          {"absent", nullptr, false}};
    // A new component for each case keeps an entry loaded by one case from counting in the next. A
    // null ccMap means the key is left out of the manifest, not written as null.
    for (const Case& c : cases) {
        component = makeComponent();
        json manifest = {{"processor", {{"plugin_chunk", ""}, {"macro_chunk", ""}}}};
        if (!c.ccMap.is_null())
            manifest["processor"]["cc_map"] = c.ccMap;
        ASSERT_TRUE(apply(manifest));
        EXPECT_EQ(controller().controlChangeMap().entries().count(7), c.loads ? 1u : 0u) << c.label;
    }
}

// Three outcomes are told apart: a good chunk sets both flags, an unknown version or tag is passed
// over without a message, and a chunk that ends early is reported and changes nothing. Version
// 0x100 has a single flag and clears the misc flag; any nonzero word, such as 7, counts as on.
TEST_F(SetupManifestTest, MiscChunkSetsProcessingFlagsOnlyWhenWellFormed) {
    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;
        bool processing, miscFlag, diagnostic;
    };
    // Before each case: processing off, flag on, so "unchanged" is visible.
    const Case cases[] = {
        {"0x100 renders", miscChunk(0x100, "csim", {1}), true, false, false},
        {"0x100 passes through", miscChunk(0x100, "csim", {0}), false, false, false},
        {"0x200 both flags", miscChunk(0x200, "csim", {7, 0}), true, false, false},
        {"other version", miscChunk(0x300, "csim", {1, 0}), false, true, false},
        {"other tag", miscChunk(0x100, "misc", {1}), false, true, false},
        {"0x200 without second flag", miscChunk(0x200, "csim", {1}), false, true, true},
        {"0x100 without flag", miscChunk(0x100, "csim", {}), false, true, true},
        {"cut inside the tag", std::vector<uint8_t>{0, 1, 0, 0, 'c', 's'}, false, true, true},
    };
    for (const Case& c : cases) {
        write("misc.bin", c.bytes);
        // These presets differ from what a good chunk yields in at least one flag. In "0x200
        // without second flag" the first flag is 1, so processing would turn on if it were applied
        // before the second had been read.
        processor().setProcessing(false);
        processor().setMiscFlag(true);
        testing::internal::CaptureStderr();
        readMiscChunk(processor(), folder, json{{"misc_chunk", "misc.bin"}});
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(processor().isProcessing(), c.processing) << c.label;
        EXPECT_EQ(processor().getMiscFlag(), c.miscFlag) << c.label;
        EXPECT_EQ(!err.empty(), c.diagnostic) << c.label << ": " << err;
    }
}

TEST_F(SetupManifestTest, CorruptChunksAreRefusedAndLoadedStateStays) {
    writeStandardFiles();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(apply(standardManifest()));
    testing::internal::GetCapturedStderr();
    // Taken after the good load, so the checks below compare against real content and not against
    // defaults.
    const auto namesBefore = bankNames(0);
    const float valueBefore = controller().getControl(0)->getParameter(false);

    // A second manifest whose files are all damaged, plus one that tries to leave the folder.
    auto macro = macroChunk(0x500, {controlChunk({{MacroSetType::Linear, 1, 0, 1}})},
                            programChunk(1, {{"Other", {0.9f}}}), {0.9f});
    // Cutting the end leaves a valid start, so a loader that applied data while reading would
    // already have replaced three parameters with one.
    macro.resize(macro.size() - 9);
    write("bad-macro.bin", macro);
    write("bad-misc.bin", miscChunk(0x200, "csim", {1}));
    auto patch = macroChunk(0x300, {}, programChunk(3, {{"Cut", {0, 0, 0}}}), {0, 0, 0});
    patch.resize(50);
    write("bad-patch.bin", patch);
    write("bad-desc.json", "[1, 2, 3]");
    write("header-only.bin", words({0x300, 3}));
    // The file outside the folder really exists, so its refusal comes from the path and not from a
    // failed open.
    fs::create_directories(folder + "/../Elsewhere");
    std::ofstream(folder + "/../Elsewhere/macro.bin", std::ios::binary) << "x";

    testing::internal::CaptureStderr();
    ASSERT_TRUE(apply(json{{"processor",
                            {{"plugin_chunk", "../Elsewhere/macro.bin"},
                             {"macro_chunk", "bad-macro.bin"},
                             {"parameter_description", "bad-desc.json"},
                             {"misc_chunk", "bad-misc.bin"},
                             {"patches", {"bad-patch.bin", "header-only.bin", "missing.bin"}}}}}));
    const std::string err = testing::internal::GetCapturedStderr();

    // Had the outside file been loaded, the engine would hold the single byte "x".
    EXPECT_EQ(generator->chunk, (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(controller().numParameters(), 3u);
    EXPECT_FLOAT_EQ(controller().getControl(0)->getParameter(false), valueBefore);
    EXPECT_FLOAT_EQ(controller().getDefaultParameter(1), 0.75f);
    EXPECT_FALSE(processor().isProcessing());
    EXPECT_EQ(bankNames(0), namesBefore);
    // Each of these must be named in the diagnostics; the outside file is recognised by its
    // directory.
    for (const char* name :
         {"Elsewhere", "bad-misc.bin", "bad-patch.bin", "header-only.bin", "bad-desc.json"})
        EXPECT_NE(err.find(name), std::string::npos) << name << " not reported in:\n" << err;
    EXPECT_EQ(err.find("missing.bin"), std::string::npos) << "a missing file is skipped quietly";
}

TEST_F(SetupManifestTest, UnreadableManifestChangesNothing) {
    struct Case {
        const char* label;
        const char* text; // null: no manifest at all
    };
    const Case cases[] = {
        {"missing", nullptr}, {"not JSON", "{\"processor\": "}, {"not an object", "[1, 2]"}};
    for (const Case& c : cases) {
        // Starts from default state and an empty event list, so any trace of a failed read shows
        // up.
        component = makeComponent();
        drainRealtimeEvents();
        fs::remove(folder + "/readme.json");
        if (c.text)
            write("readme.json", std::string(c.text));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(readSetupManifest(*component, folder, true, true)) << c.label;
        EXPECT_NE(testing::internal::GetCapturedStderr(), "") << c.label;
        EXPECT_TRUE(drainRealtimeEvents().empty()) << c.label;
        EXPECT_TRUE(processor().isProcessing()) << c.label;
    }

    // A "processor" that is not an object leaves the processor alone but still fills the controller model.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(apply(json{{"processor", "engine.bin"}, {"controller", {{"oct_range", "2"}}}}));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(component->getController()->getParameter("oct_range").get<int>(), 2);
}
