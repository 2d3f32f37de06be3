// Runs the built sorvik-host with outputs that name more than a plain new file: special
// files, links, an input, each other, a name at the system's length limit, a folder that
// is missing, and a standard error whose reader has gone. Nothing is replaced that should
// not be, and what is refused is refused with one line before anything is rendered.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "HostRenderSupport.h"
#include "HostRun.h"
#include "MidiBytes.h"
#include "TemporaryFolder.h"
#include "host/EditorRenderer.h"

// Each test fills its own temporary folder, runs the host (or, for the PNG, calls the writer
// directly) and then inspects what the folder holds. Exit status and line count tell a refusal
// from a render, while file types, old contents and the search for dot files tell whether anything
// was replaced or left behind. Targets therefore start with known contents or do not exist, so a
// change shows. The last test starts the host itself through posix_spawn, handing it this
// environment, because it needs control of the child's output descriptors.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using host::test::MidiTrack;
using host::test::TemporaryFolder;
using sorvik::testing::quoted;

using host::test::HostRun;
using host::test::runHost;
using host::test::lines;
using host::test::readText;
using host::test::writeText;
using host::test::shortSong;

// Looks at the first four bytes only. A file that cannot be opened reads as an empty string, so a
// missing file gives false rather than an error.
bool isWav(const std::string& path) {
    return readText(path).rfind("RIFF", 0) == 0;
}

// Hidden files the host may have left: its temporary outputs.
std::vector<std::string> hiddenFiles(const TemporaryFolder& folder) {
    // The iterator leaves out "." and "..", so a leading dot here is a real entry. Subfolders are
    // not searched.
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        if (entry.path().filename().string().rfind('.', 0) == 0)
            found.push_back(entry.path().filename().string());
    return found;
}

// All the cases share one folder and run before the checks on it, so a single look at the end
// covers what each of them did.
TEST(HostOutput, SpecialFilesAreRefusedAndLinksAreFollowed) {
    TemporaryFolder folder;
    const std::string midi = folder.file("song.mid");
    host::test::writeFile(midi, shortSong());
    // A node like the null device, made only here; making one needs root.
    const bool haveDevice = ::mknod(folder.file("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    // Nothing ever opens the other end of this FIFO. A host that opened it for writing in the
    // usual blocking way would wait for a reader and hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);
    writeText(folder.file("old.wav"), "old");
    // Link targets are relative, so they resolve against the folder that holds the link. old.wav
    // exists at this point and new.wav does not, which gives one link to a file and one that
    // dangles.
    fs::create_symlink("old.wav", folder.file("link.wav"));
    fs::create_symlink("new.wav", folder.file("dangling.wav"));

    struct Case {
        const char* what;
        std::string arguments;
        bool refused;
    };
    const std::string render = "render TestSynth --tail 0.1 --midi " + quoted(midi) + " ";
    std::vector<Case> cases = {
        {"a FIFO as --out", render + "--out " + quoted(folder.file("fifo")), true},
        {"a FIFO as --save-state",
         render + "--out " + quoted(folder.file("a.wav")) + " --save-state " + quoted(folder.file("fifo")),
         true},
        {"a folder as --out", render + "--out " + quoted(folder.path()), true},
        {"editor --out a FIFO", "editor TestSynth --out " + quoted(folder.file("fifo")), true},
        {"a link to a file", render + "--out " + quoted(folder.file("link.wav")), false},
        {"a link to no file yet", render + "--out " + quoted(folder.file("dangling.wav")), false},
    };
    // Without the right to make a node this case drops out and the others still run.
    if (haveDevice)
        cases.push_back({"a device as --out", render + "--out " + quoted(folder.file("null")), true});
    for (const Case& c : cases) {
        const HostRun run = runHost(folder, c.arguments);
        if (c.refused) {
            EXPECT_EQ(run.status, 1) << c.what << ": " << run.output;
            EXPECT_EQ(lines(run.output), 1u) << c.what << ": " << run.output;
        } else {
            EXPECT_EQ(run.status, 0) << c.what << ": " << run.output;
        }
    }
    // A render moved into place over the FIFO would leave a regular file under this name, so the
    // type is checked and not just that the name exists.
    EXPECT_TRUE(fs::is_fifo(folder.file("fifo")));
    if (haveDevice) {
        EXPECT_TRUE(fs::is_character_file(folder.file("null")));
    }
    EXPECT_FALSE(fs::exists(folder.file("a.wav"))); // refused before the render
    // The links are still links, and their targets hold the renders.
    EXPECT_TRUE(fs::is_symlink(folder.file("link.wav")));
    // The file held "old" before the run, so a RIFF start can only come from a render written
    // through the link.
    EXPECT_TRUE(isWav(folder.file("old.wav")));
    EXPECT_TRUE(fs::is_symlink(folder.file("dangling.wav")));
    EXPECT_TRUE(isWav(folder.file("new.wav")));
    EXPECT_TRUE(hiddenFiles(folder).empty());
}

// The refused cases run first, against files with known contents. The one run that is allowed to
// replace them comes last, after those contents have been compared.
TEST(HostOutput, OutputsThatMeetAnInputOrEachOtherAreRefusedBeforeTheRender) {
    TemporaryFolder folder;
    const std::string midi = folder.file("song.mid");
    host::test::writeFile(midi, shortSong());
    const std::string song = readText(midi);
    // Gives the input a second name, so that comparing the two paths as text would not find the
    // clash.
    fs::create_symlink("song.mid", folder.file("song-link.mid"));
    writeText(folder.file("out.wav"), "the last render");
    writeText(folder.file("state.json"), "{}");

    struct Case {
        const char* what;
        std::string outputs;
    };
    // The pairs differ in how they can be matched: "x" does not exist yet, so there is no file to
    // compare, only a name, while "./out.wav" is another spelling of a file that does exist.
    const Case cases[] = {
        {"--out is --midi", "--out " + quoted(midi)},
        {"--out is --midi through a link", "--out " + quoted(folder.file("song-link.mid"))},
        {"--out is --state",
         "--out " + quoted(folder.file("state.json")) + " --state " + quoted(folder.file("state.json"))},
        {"--save-state is --midi",
         "--out " + quoted(folder.file("out.wav")) + " --save-state " + quoted(midi)},
        {"--out and --save-state are one new file",
         "--out " + quoted(folder.file("x")) + " --save-state " + quoted(folder.file("x"))},
        {"--out and --save-state are one file",
         "--out " + quoted(folder.file("out.wav")) + " --save-state " + quoted(folder.file("./out.wav"))},
        {"--save-state in a missing folder", "--out " + quoted(folder.file("out.wav")) + " --save-state " +
                                                 quoted(folder.file("missing/state.json"))},
    };
    for (const Case& c : cases) {
        const HostRun run =
            runHost(folder, "render TestSynth --tail 0.1 --midi " + quoted(midi) + " " + c.outputs);
        EXPECT_EQ(run.status, 1) << c.what << ": " << run.output;
        EXPECT_EQ(lines(run.output), 1u) << c.what << ": " << run.output;
    }
    // Checked once after the loop: damage by any of the cases would still show here, since no
    // later case restores the files.
    EXPECT_EQ(readText(midi), song);
    EXPECT_EQ(readText(folder.file("out.wav")), "the last render");
    EXPECT_EQ(readText(folder.file("state.json")), "{}");
    EXPECT_FALSE(fs::exists(folder.file("x")));
    EXPECT_TRUE(hiddenFiles(folder).empty());

    // The state saved may replace the state read.
    const HostRun update =
        runHost(folder, "render TestSynth --tail 0.1 --midi " + quoted(midi) + " --out " +
                            quoted(folder.file("out.wav")) + " --state " + quoted(folder.file("state.json")) +
                            " --save-state " + quoted(folder.file("state.json")));
    EXPECT_EQ(update.status, 0) << update.output;
    EXPECT_TRUE(isWav(folder.file("out.wav")));
    // The file held only "{}" before, so finding this member proves that the saved state replaced
    // the one that was read.
    EXPECT_NE(readText(folder.file("state.json")).find("kernelData"), std::string::npos);
}

TEST(HostOutput, NamesUpToTheSystemLimitAreWritten) {
    TemporaryFolder folder;
    const std::string midi = folder.file("song.mid");
    host::test::writeFile(midi, shortSong());
    // 255 bytes is the usual Linux limit for one name, extension included: 251 letters and ".wav",
    // or 250 and ".json". At 248 only seven bytes are left, so a temporary name made by
    // lengthening the output's name could fail even though the output's own name fits.
    for (size_t length : {248u, 255u}) {
        const std::string wav = folder.file(std::string(length - 4, 'w') + ".wav");
        const std::string state = folder.file(std::string(length - 5, 's') + ".json");
        const HostRun run = runHost(folder, "render TestSynth --tail 0.1 --midi " + quoted(midi) + " --out " +
                                                quoted(wav) + " --save-state " + quoted(state));
        EXPECT_EQ(run.status, 0) << length << ": " << run.output;
        EXPECT_TRUE(isWav(wav)) << length;
        EXPECT_TRUE(fs::is_regular_file(state)) << length;
    }
    EXPECT_TRUE(hiddenFiles(folder).empty());
}

// Calls the PNG writer in this process, with no host run, and expects the same treatment of links
// as for the WAV.
TEST(HostOutput, APictureReplacesTheOldOneWholeThroughItsLink) {
    TemporaryFolder folder;
    writeText(folder.file("old.png"), "old picture");
    fs::create_symlink("old.png", folder.file("editor.png"));
    host::EditorImage image;
    image.width = 2;
    image.height = 2;
    // One value for each pixel: 2 x 2 makes 4.
    image.pixels.assign(4, 0xFF336699u);
    std::string error;
    ASSERT_TRUE(host::EditorRenderer::writePNG(image, folder.file("editor.png"), error)) << error;
    EXPECT_TRUE(fs::is_symlink(folder.file("editor.png")));
    // A PNG file starts with one non-text byte followed by the letters "PNG", hence the offset of
    // 1. The old text would give "ld " here.
    EXPECT_EQ(readText(folder.file("old.png")).substr(1, 3), "PNG");
    EXPECT_TRUE(hiddenFiles(folder).empty());
}

// A render that outlives the reader of its standard error (`... 2>&1 | head -1`) still
// completes its file, and leaves no temporary file behind.
TEST(HostOutput, ARenderOutlivesTheReaderOfItsProgress) {
    TemporaryFolder folder;
    // Five seconds at one frame a call: long enough for progress to be shown.
    host::test::writeFile(
        folder.file("long.mid"),
        host::test::midiFile(
            0, 1000,
            {MidiTrack().tempo(0, 1000000).event(0, {0x90, 60, 100}).event(5000, {0x80, 60, 0}).end()}));
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ::close(pipeEnds[0]); // the reader is gone before the first line

    // These strings reach the program with no shell between, so the paths are not quoted. With
    // --tail 0 nothing follows the last event, which lets the length check below be exact: 5 s at
    // 48000 frames a second plus one frame is 240,001.
    const std::vector<std::string> arguments = {SORVIK_HOST_PROGRAM,
                                                "render",
                                                "TestSynth",
                                                "--midi",
                                                folder.file("long.mid"),
                                                "--out",
                                                folder.file("out.wav"),
                                                "--tail",
                                                "0",
                                                "--block",
                                                "1",
                                                "--extensions",
                                                TESTSYNTH_EXTENSIONS_DIR};
    // Holds pointers into the strings of `arguments`, which must stay alive and unchanged until
    // the spawn has returned.
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The read end was closed before the spawn, so the child does not inherit it and the pipe has
    // no reader at all. A write to either stream then raises SIGPIPE or, where that is ignored,
    // fails with EPIPE.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    // posix_spawn returns its error number. It is checked only after the actions and the pipe end
    // are released, because a failed ASSERT leaves the test at once.
    ASSERT_EQ(spawned, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Death by SIGPIPE would make WIFEXITED false, so this asks for a normal exit as well as a
    // zero status.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The last event's frame is rendered too.
    EXPECT_EQ(sorvik::testing::readLeft(folder.file("out.wav")).size(), 5u * 48000u + 1u);
    EXPECT_TRUE(hiddenFiles(folder).empty());
}

} // namespace
