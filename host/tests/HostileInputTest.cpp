// Runs the built sorvik-host on inputs made to hurt it: state files nested far too deep,
// damaged or empty kernel data, MIDI files that ask for endless or overflowing renders,
// and a render killed half-way. Each is refused with one line, or leaves nothing behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "HostRun.h"
#include "MidiBytes.h"
#include "TemporaryFolder.h"
#include "foundation/Data.h"

// Each test writes crafted inputs to a temporary folder, runs the host on them and checks the exit
// status, the number of output lines and the files left over. States are built in two layers, a
// JSON file whose kernel data is base64 of further JSON, so damage can be put in either layer.
// Where a valid state is needed, the host first saves one, and the test edits a copy of it. The
// killed render is spawned directly with this environment, since the test must signal the process
// while it runs.
extern char** environ;

namespace {

using host::test::MidiTrack;
using host::test::TemporaryFolder;

using host::test::HostRun;
using host::test::runHost;
using host::test::lines;
using host::test::readText;
using host::test::writeText;
using host::test::shortSong;
using sorvik::testing::quoted;

// A state file whose kernel data holds `text`.
std::string stateWithKernelText(const std::string& text) {
    // The text is encoded as it stands and never checked, so broken JSON can sit inside a file
    // that itself parses. The file then has the form {"kernelData":{"$data":"<base64>"}}.
    return nlohmann::json{{"kernelData", {{"$data", fnd::Data::fromString(text).base64()}}}}.dump();
}

// Files other than the inputs and the log: outputs and temporary files.
std::vector<std::string> leftovers(const TemporaryFolder& folder, const std::vector<std::string>& inputs) {
    // Everything not named in `inputs` counts, dot files and folders too. log.txt is left out
    // because runHost writes the host's output there.
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        if (name != "log.txt" && std::find(inputs.begin(), inputs.end(), name) == inputs.end())
            found.push_back(name);
    }
    return found;
}

TEST(HostileInput, DeepOrDamagedStatesAreRefusedWithOneLine) {
    TemporaryFolder folder;
    host::test::writeFile(folder.file("song.mid"), shortSong());
    // The brackets are never closed, so a parser has to go all the way down before it can find
    // that the text is incomplete.
    const std::string deep(100000, '[');
    struct Case {
        const char* what;
        std::string state;
    };
    // The first and third cases are wrong in the outer file. The others have a sound wrapper, so
    // they get past the outer parse and fail only once the kernel data is decoded.
    const Case cases[] = {
        {"state nested 100,000 deep", "{\"kernelData\":" + deep},
        {"kernel data nested 100,000 deep", stateWithKernelText("{\"param\":" + deep)},
        {"kernel data that is no data", R"({"kernelData":{}})"},
        {"kernel data that is no JSON", stateWithKernelText("{\"param\":")},
        {"kernel data that is a list", stateWithKernelText("[1,2]")},
    };
    for (const Case& c : cases) {
        writeText(folder.file("state.json"), c.state);
        const HostRun run = runHost(folder, "render TestSynth --midi " + quoted(folder.file("song.mid")) +
                                                " --out " + quoted(folder.file("out.wav")) + " --state " +
                                                quoted(folder.file("state.json")));
        EXPECT_EQ(run.status, 1) << c.what << ": " << run.output;
        EXPECT_EQ(lines(run.output), 1u) << c.what << ": " << run.output;
        // The check runs inside the loop, so a stray output or temporary file is reported under
        // the case that left it.
        EXPECT_TRUE(leftovers(folder, {"song.mid", "state.json"}).empty()) << c.what;
    }
}

// An empty object is valid kernel data, unlike the damaged data above, so the render must succeed
// and save the same map as a run that was given no state.
TEST(HostileInput, KernelDataWithoutAMapKeepsTheControlChangeMap) {
    TemporaryFolder folder;
    host::test::writeFile(folder.file("song.mid"), shortSong());
    const std::string render = "render TestSynth --midi " + quoted(folder.file("song.mid")) + " --out " +
                               quoted(folder.file("out.wav"));
    // Undoes both layers, from file to JSON to base64 to the kernel's JSON, and keeps just the two
    // members to compare. The lookups are on const values and need their keys to exist, so pass it
    // only files the host has saved.
    auto savedMap = [&](const std::string& file) {
        const auto state = nlohmann::json::parse(readText(folder.file(file)));
        const auto kernelData = fnd::Data::fromBase64(state["kernelData"]["$data"].get<std::string>());
        const auto kernel = nlohmann::json::parse(kernelData->toString());
        return nlohmann::json{{"cc_map", kernel["cc_map"]}, {"pitch_bend", kernel["pitch_bend"]}};
    };

    ASSERT_EQ(runHost(folder, render + " --save-state " + quoted(folder.file("before.json"))).status, 0);
    const nlohmann::json before = savedMap("before.json");
    // Without these two checks the comparison at the end would also pass if the map were missing
    // both before and after.
    ASSERT_FALSE(before["cc_map"].empty());
    ASSERT_FALSE(before["pitch_bend"].is_null());

    writeText(folder.file("empty.json"), stateWithKernelText("{}"));
    const HostRun run = runHost(folder, render + " --state " + quoted(folder.file("empty.json")) +
                                            " --save-state " + quoted(folder.file("after.json")));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(savedMap("after.json"), before);
}

TEST(HostileInput, EndlessAndOverflowingRendersAreRefusedBeforeTheyStart) {
    TemporaryFolder folder;
    // 44 bytes: the slowest tempo, one tick a quarter and one delta of 0x0FFFFFFF ticks ask
    // for 4.5e9 seconds.
    const std::vector<uint8_t> endless = host::test::midiFile(
        0, 1,
        {MidiTrack().tempo(0, 0xFFFFFF).event(0x0FFFFFFF, {0x90, 60, 100}).event(0, {0x80, 60, 0}).end()});
    // Pins the file to its smallest form: 14 bytes of header, 8 of track header, then 7 for the
    // tempo, 7 for the note on with its four-byte delta, 4 for the note off and 4 for the end of
    // track.
    ASSERT_EQ(endless.size(), 44u);
    host::test::writeFile(folder.file("endless.mid"), endless);
    // 6,000 maximal deltas: more frames at 384 kHz than a 64-bit count holds.
    MidiTrack overflowing;
    // The note on sets the running status that the two-byte events in the loop rely on.
    overflowing.tempo(0, 0xFFFFFF).event(0, {0x90, 60, 100});
    // Each delta lasts about 4.5e9 s, so 6,000 of them make about 2.7e13 s. At 384,000 frames a
    // second that is about 1.04e19 frames, above the signed 64-bit maximum of about 9.22e18.
    for (int i = 0; i < 6000; ++i)
        overflowing.event(0x0FFFFFFF, {60, 100});
    host::test::writeFile(folder.file("overflow.mid"), host::test::midiFile(0, 1, {overflowing.end()}));
    host::test::writeFile(folder.file("song.mid"), shortSong()); // 0.1 s

    struct Case {
        const char* what;
        std::string arguments;
        int status;
    };
    // The song lasts 0.1 s, so with a tail of 2 s it needs 2.1 s: over a limit of 2 and under one
    // of 2.5. The limit of 604800 s is a week, still far below what the endless file asks for.
    const Case cases[] = {
        {"endless", "--midi " + quoted(folder.file("endless.mid")), 1},
        {"endless with the largest limit",
         "--midi " + quoted(folder.file("endless.mid")) + " --max-seconds 604800", 1},
        {"overflowing",
         "--midi " + quoted(folder.file("overflow.mid")) + " --rate 384000 --max-seconds 604800", 1},
        {"past a lower limit", "--midi " + quoted(folder.file("song.mid")) + " --tail 2 --max-seconds 2", 1},
        {"within a lower limit", "--midi " + quoted(folder.file("song.mid")) + " --tail 2 --max-seconds 2.5",
         0},
        // A tail until silence stops at the limit.
        {"tail until silence", "--midi " + quoted(folder.file("song.mid")) + " --max-seconds 0.2", 0},
    };
    for (const Case& c : cases) {
        // An accepted case leaves its render behind, which the leftover check of a later refused
        // case would count. Removing a file that is not there is no error.
        std::filesystem::remove(folder.file("out.wav"));
        const HostRun run =
            runHost(folder, "render TestSynth " + c.arguments + " --out " + quoted(folder.file("out.wav")));
        EXPECT_EQ(run.status, c.status) << c.what << ": " << run.output;
        // Accepted renders may print other lines and do leave out.wav, so the checks below hold
        // for refusals only.
        if (c.status == 0)
            continue;
        EXPECT_EQ(lines(run.output), 1u) << c.what << ": " << run.output;
        // The line has to name the option even in the first case, which did not pass it, so that
        // the user learns which limit was met.
        EXPECT_NE(run.output.find("--max-seconds"), std::string::npos) << c.what << ": " << run.output;
        EXPECT_TRUE(leftovers(folder, {"endless.mid", "overflow.mid", "song.mid"}).empty()) << c.what;
    }
}

// Both outputs' temporary files exist while the render runs; neither is left behind.
TEST(HostileInput, AKilledRenderLeavesNoTemporaryFile) {
    TemporaryFolder folder;
    // Fifty minutes of one held note: far longer than the test waits.
    host::test::writeFile(
        folder.file("long.mid"),
        host::test::midiFile(
            0, 1000,
            {MidiTrack().tempo(0, 1000000).event(0, {0x90, 60, 100}).event(3000000, {0x80, 60, 0}).end()}));
    // Both rounds use the same folder, so the second also starts from whatever the first left. The
    // trace adds the signal's number to any failure.
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const int watch = inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        // The watch is set before the host starts, as a file created earlier would raise no event.
        // It is new in each round, so an event from the first signal's run cannot stand in for one
        // from the second.
        ASSERT_GE(inotify_add_watch(watch, folder.path().c_str(), IN_CREATE), 0);

        const std::vector<std::string> arguments = {SORVIK_HOST_PROGRAM,
                                                    "render",
                                                    "TestSynth",
                                                    "--midi",
                                                    folder.file("long.mid"),
                                                    "--out",
                                                    folder.file("out.wav"),
                                                    "--save-state",
                                                    folder.file("state.json"),
                                                    "--extensions",
                                                    TESTSYNTH_EXTENSIONS_DIR};
        std::vector<char*> argv;
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        pid_t child = 0;
        // With no shell between, the child's id is the host's own and the signal reaches it
        // directly.
        ASSERT_EQ(posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ), 0);

        // The temporary output appears once the render starts writing.
        pollfd ready{watch, POLLIN, 0};
        // Waits up to two minutes for a first new file. The result is only stored here: asserting
        // at once would leave the test with a fifty-minute render still running, so the child is
        // killed and reaped first.
        const bool created = poll(&ready, 1, 120000) == 1;
        kill(child, signal);
        int status = 0;
        // Once this returns the host is gone, so the folder listed below can no longer change.
        waitpid(child, &status, 0);
        close(watch);
        ASSERT_TRUE(created);
        // The host must end by the signal itself. An exit with a code of its own, even after a
        // clean-up, would not pass, since the parent could not tell that it was interrupted.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        const auto left = leftovers(folder, {"long.mid"});
        // The message is built only when the check fails, so front() is never called on an empty
        // list.
        EXPECT_TRUE(left.empty()) << left.front();
    }
}

} // namespace

// A render list that is no file of renders is refused by name, without waiting on a FIFO or
// reading an endless device, and a list with no render in it is a failure, not a silent 0.
TEST(HostileInput, ARenderListThatIsNoListIsRefusedByName) {
    TemporaryFolder folder;
    std::filesystem::create_directory(folder.file("folder"));
    // With no writer on the FIFO, a plain blocking open for reading would never return, so a hang
    // here means that the type was not checked first.
    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder.file("zero"));
    writeText(folder.file("empty"), "");
    writeText(folder.file("blank"), "\n\n");
    // "missing" is never created. "empty" has no bytes and "blank" only two line ends, so both are
    // regular files that can be read but name no render.
    for (const char* name : {"folder", "fifo", "zero", "empty", "blank", "missing"}) {
        const HostRun run = runHost(folder, "render-list " + quoted(folder.file(name)));
        EXPECT_EQ(run.status, 1) << name << ": " << run.output;
        EXPECT_EQ(lines(run.output), 1u) << name << ": " << run.output;
        EXPECT_NE(run.output.find(folder.file(name)), std::string::npos) << name << ": " << run.output;
    }
}

// A state this version cannot have written (another version, a member of another kind) is
// refused naming the file and the member, and nothing is rendered; members the kernel clamps
// or passes over are each named on a line that names the file too, and the render goes on
// with the rest.
TEST(HostileInput, StatesOfAnotherVersionAreRefusedAndOddMembersAreNamed) {
    TemporaryFolder folder;
    host::test::writeFile(folder.file("song.mid"), shortSong());
    const std::string render = "render TestSynth --midi " + quoted(folder.file("song.mid")) + " --out " +
                               quoted(folder.file("out.wav"));
    // A state saved by the host under test is the base for all that follows. Each copy is changed
    // in chosen places, so a refusal or a message can be traced to that change.
    ASSERT_EQ(runHost(folder, render + " --save-state " + quoted(folder.file("saved.json"))).status, 0);
    nlohmann::json saved = nlohmann::json::parse(readText(folder.file("saved.json")));

    nlohmann::json future = saved;
    future["version"] = 99;
    writeText(folder.file("future.json"), future.dump());
    HostRun run = runHost(folder, render + " --state " + quoted(folder.file("future.json")));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(lines(run.output), 1u) << run.output;
    EXPECT_NE(run.output.find(folder.file("future.json")), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("version"), std::string::npos) << run.output;

    const auto kernelData = fnd::Data::fromBase64(saved["kernelData"]["$data"].get<std::string>());
    // `field` is the dotted name expected in the message and `at` is the JSON pointer to the same
    // member, so "param.1" goes with "/param/1".
    const struct {
        const char* field;
        const char* at;
        nlohmann::json value;
    } wrongKinds[] = {
        {"param.1", "/param/1", "loud"},
        {"program_param.number", "/program_param/number", "x"},
        {"cc_map.x", "/cc_map/x", 1},
    };
    for (const auto& c : wrongKinds) {
        // Parsed afresh for each case, so one wrong member does not carry over into the next.
        nlohmann::json kernel = nlohmann::json::parse(kernelData->toString());
        kernel[nlohmann::json::json_pointer(c.at)] = c.value;
        writeText(folder.file("wrong.json"), stateWithKernelText(kernel.dump()));
        // The run that saved the state also wrote this file. It has to go first, or the check that
        // nothing was rendered would find the old one.
        std::filesystem::remove(folder.file("out.wav"));
        run = runHost(folder, render + " --state " + quoted(folder.file("wrong.json")));
        EXPECT_EQ(run.status, 1) << c.field << ": " << run.output;
        EXPECT_EQ(lines(run.output), 1u) << run.output;
        EXPECT_NE(run.output.find(folder.file("wrong.json")), std::string::npos) << run.output;
        // The quotes are part of the search, so "param.1" is not satisfied by a longer name such
        // as "param.10".
        EXPECT_NE(run.output.find(std::string("\"") + c.field + "\""), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(folder.file("out.wav"))) << c.field;
    }

    // Four odd members go into one state, to show that the host goes on past the first and names
    // each. 1e308 is a valid finite double but far too large for a float, and 999 is beyond the
    // 128 controllers of MIDI.
    nlohmann::json kernel = nlohmann::json::parse(kernelData->toString());
    kernel["param"]["0"] = 1e308;
    kernel["program_param"]["number"] = -5;
    kernel["cc_map"]["999"] = 1;
    kernel["cc_map"]["7"] = 99999;
    writeText(folder.file("odd.json"), stateWithKernelText(kernel.dump()));
    run = runHost(folder, render + " --state " + quoted(folder.file("odd.json")));
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* field : {"param.0", "program_param.number", "cc_map.999", "cc_map.7"}) {
        const size_t at = run.output.find(std::string("\"") + field + "\"");
        ASSERT_NE(at, std::string::npos) << field << ": " << run.output;
        // Finds the start of the line that names the member. On the first line rfind gives npos,
        // and adding 1 wraps it to 0, which is the right start. The 12 compared below is the
        // length of "state file '", quote included.
        const size_t lineStart = run.output.rfind('\n', at) + 1;
        EXPECT_EQ(run.output.compare(lineStart, 12, "state file '"), 0) << field << ": " << run.output;
    }

    // A program past the banks is taken as the last one, in one line naming the member.
    nlohmann::json far = nlohmann::json::parse(kernelData->toString());
    // The same member was set below its range above, so the upper side needs a state and a run of
    // its own.
    far["program_param"]["number"] = 99999;
    writeText(folder.file("far.json"), stateWithKernelText(far.dump()));
    run = runHost(folder, render + " --state " + quoted(folder.file("far.json")));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(
        run.output.find("state file '" + folder.file("far.json") +
                        "': kernel : program state member \"program_param.number\" (99999) is out of range"),
        std::string::npos)
        << run.output;

    // Another instrument's program state (other parameters) in this one's wrapper is refused.
    nlohmann::json other = nlohmann::json::parse(kernelData->toString());
    // An unknown number under "param" refuses the whole state, whereas the unknown number under
    // "cc_map" above is only named and passed over.
    other["param"]["999"] = 0.5;
    writeText(folder.file("other.json"), stateWithKernelText(other.dump()));
    run = runHost(folder, render + " --state " + quoted(folder.file("other.json")));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(lines(run.output), 1u) << run.output;
    EXPECT_NE(run.output.find(folder.file("other.json")), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("another instrument's data"), std::string::npos) << run.output;
}
