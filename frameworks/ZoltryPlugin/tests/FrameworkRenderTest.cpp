// The framework library through the stand-in host: render-framework and list.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/CQ9Vst.h"
#include "tests/ZoltryHostRun.h"

namespace {

namespace fs = std::filesystem;
using zoltry_test::HostRun;
using zoltry_test::RunHost;
using zoltry_test::WriteMidi;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string Render(const fs::path& midi, const fs::path& out, const std::string& more = "") {
    return "render-framework ZoltryPlugin --midi '" + midi.string() + "' --out '" + out.string() +
           "' --rate 44100 " + more;
}

constexpr const char* kFactoryFiles[] = {"q9ex.dat", "preset_prog.bin", "preset_combi.bin",
                                         "preset_drumkit.bin", "preset_best.cards"};

} // namespace

// A home that has never seen the factory data gets it from the build on the first render,
// and a damaged copy there is restored, as an installation puts it in place.
TEST(ZoltryFrameworkHost, AFreshHomeGetsTheFactoryDataAndPlays) {
    const fs::path home = zoltry_test::TempHome();
    WriteMidi(home / "in.mid");
    const fs::path shared = home / ".local/share/sorvik/Shared/AppGroup/group.org.sorvik.bastel/iQ9";
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            // Damaged copies: one of the right size but other bytes, one cut short, one a FIFO.
            const auto size = fs::file_size(shared / "preset_prog.bin");
            std::ofstream(shared / "preset_prog.bin", std::ios::binary) << std::string(size, '\0');
            fs::resize_file(shared / "q9ex.dat", 100);
            fs::remove(shared / "preset_combi.bin");
            ASSERT_EQ(::mkfifo((shared / "preset_combi.bin").c_str(), 0600), 0);
        }
        const HostRun run = RunHost(Render(home / "in.mid", home / "out.wav"), home);
        ASSERT_EQ(run.status, 0) << run.output;
        // A first install says nothing; each damaged copy is named in one line.
        EXPECT_EQ(zoltry_test::Lines(run.output), round == 0 ? 0u : 3u) << run.output;
        for (const char* name : {"preset_prog.bin", "q9ex.dat", "preset_combi.bin"})
            EXPECT_EQ(run.output.find((shared / name).string()) != std::string::npos, round == 1)
                << run.output;
        const zoltry_test::Wav wav = zoltry_test::ReadWav(home / "out.wav");
        EXPECT_GT(wav.peak(0, wav.frames()), 0.01f) << round;
        for (const char* name : kFactoryFiles)
            EXPECT_TRUE(ReadBytes(shared / name) == ReadBytes(fs::path(ZOLTRY_DATA_DIR) / name)) << name;
    }
    const HostRun programs = RunHost("programs-framework ZoltryPlugin", zoltry_test::TempHome());
    ASSERT_EQ(programs.status, 0) << programs.output;
    EXPECT_EQ(programs.output.rfind("0:0\tGrand Piano\n", 0), 0u) << programs.output.substr(0, 200);
}

// A build whose factory file no longer matches its digest (same size, other bytes) is not
// installed: with an intact copy in the home that copy plays; without one the command fails
// naming the file and writes nothing.
TEST(ZoltryFrameworkHost, DamagedFactoryDataIsRefusedByName) {
    const fs::path home = zoltry_test::TempHome();
    WriteMidi(home / "in.mid");
    const fs::path frameworks = zoltry_test::FrameworksWithoutData();
    const fs::path data = frameworks / "ZoltryPlugin/data";
    fs::create_directories(data);
    for (const auto& entry : fs::directory_iterator(ZOLTRY_DATA_DIR))
        fs::copy_file(entry.path(), data / entry.path().filename());
    const std::string options = " --frameworks '" + frameworks.string() + "'";
    ASSERT_EQ(RunHost(Render(home / "in.mid", home / "out.wav", options), home).status, 0);
    fs::remove(home / "out.wav");

    const fs::path shared = home / ".local/share/sorvik/Shared/AppGroup/group.org.sorvik.bastel/iQ9";
    for (const char* name : {"q9ex.dat", "preset_prog.bin"}) {
        SCOPED_TRACE(name);
        const auto size = fs::file_size(data / name);
        std::ofstream(data / name, std::ios::binary | std::ios::trunc) << std::string(size, '\x55');
        const HostRun kept = RunHost(Render(home / "in.mid", home / "out.wav", options), home);
        EXPECT_EQ(kept.status, 0) << "the home's copy is intact: " << kept.output;
        fs::remove(home / "out.wav");

        fs::resize_file(shared / name, 10);
        const HostRun run = RunHost(Render(home / "in.mid", home / "out.wav", options), home);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(zoltry_test::Lines(run.output), 1u) << run.output;
        EXPECT_NE(run.output.find((data / name).string() + "' is damaged"), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(home / "out.wav"));
        fs::copy_file(fs::path(ZOLTRY_DATA_DIR) / name, data / name, fs::copy_options::overwrite_existing);
    }
}

// Without the factory data (built nowhere, in no home) a render could only be silence: it
// fails with one line and writes nothing, and there are no programs to list.
TEST(ZoltryFrameworkHost, WithoutFactoryDataNothingIsWrittenAndOneLineSaysWhy) {
    const fs::path home = zoltry_test::TempHome();
    WriteMidi(home / "in.mid");
    const std::string frameworks = " --frameworks '" + zoltry_test::FrameworksWithoutData().string() + "'";
    const HostRun run = RunHost(Render(home / "in.mid", home / "out.wav", frameworks), home);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("ZoltryPlugin has no factory data"), std::string::npos) << run.output;
    EXPECT_EQ(zoltry_test::Lines(run.output), 1u) << run.output;
    EXPECT_FALSE(fs::exists(home / "out.wav"));
    const HostRun programs = RunHost("programs-framework ZoltryPlugin" + frameworks, home);
    EXPECT_EQ(programs.status, 1);
    EXPECT_NE(programs.output.find("has no factory data"), std::string::npos) << programs.output;
    EXPECT_EQ(zoltry_test::Lines(programs.output), 1u) << programs.output;
}

// Program mode listens on the global channel (1) and the factory combinations' parts on
// channel 1: a file none of whose notes reaches a part fails with one line and writes
// nothing; notes on channels no part hears are named in one line.
TEST(ZoltryFrameworkHost, NotesThatReachNoPartAreNamed) {
    using zoltry_test::Note;
    const fs::path home = zoltry_test::HomeWithFactoryData();
    struct Case {
        const char* name;
        std::vector<Note> notes;
        const char* selection;
        int status;
        const char* says; // the one line, or null for none
    } cases[] = {
        {"ch2", {{1, 60, 0, 96}}, "", 1, "no note of"},
        {"ch3-combination", {{2, 60, 0, 96}}, "--combination 0:0", 1, "no note of"},
        {"none", {}, "", 1, "has no note"},
        {"ch1-2-10", {{0, 60, 0, 96}, {1, 64, 0, 96}, {9, 36, 0, 96}}, "", 0, "notes on channels 2, 10 of"},
        {"ch1", {{0, 60, 0, 96}}, "--combination 0:0", 0, nullptr},
    };
    for (const Case& c : cases) {
        const fs::path midi = home / (std::string(c.name) + ".mid"),
                       out = home / (std::string(c.name) + ".wav");
        zoltry_test::WriteNotes(midi, c.notes);
        const HostRun run = RunHost(Render(midi, out, c.selection), home, std::string(c.name) + ".log");
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.output;
        EXPECT_EQ(zoltry_test::Lines(run.output), c.says ? 1u : 0u) << c.name << ": " << run.output;
        if (c.says) {
            EXPECT_NE(run.output.find(c.says), std::string::npos) << c.name << ": " << run.output;
        }
        EXPECT_EQ(fs::exists(out), c.status == 0) << c.name;
    }
}

// A combination or a multi whose parts listen on channels 1 to 3 plays each channel of a
// song through its part.
TEST(ZoltryFrameworkHost, CombinationsAndMultisPlayEachChannelThroughItsPart) {
    const fs::path home = zoltry_test::HomeWithFactoryData();
    // Channel c + 1 plays a note from beat 2c for one beat; channel 5 has a part of none.
    zoltry_test::WriteNotes(home / "parts.mid",
                            {{0, 69, 0, 96}, {1, 69, 192, 288}, {2, 69, 384, 480}, {4, 69, 0, 96}});
    for (const int mode : {0, 1}) {
        velmar::q9app::CQ9Vst vst(nullptr);
        ASSERT_TRUE(vst.Initialize());
        velmar::q9app::CQ9Host& host = *vst.GetHost();
        host.SetMode(mode, false);
        for (int part = 0; part < 3; ++part) {
            host.LoadProgram(part, 0, 11, false);               // "Sine"
            host.SetTrackParameter(part, 11, part, 0, nullptr); // MIDI channel part + 1
        }
        std::vector<uint8_t> blob;
        ASSERT_TRUE(host.GetQ9AllData(blob));
        std::ofstream(home / "parts.state", std::ios::binary)
            .write(reinterpret_cast<const char*>(blob.data()), std::streamsize(blob.size()));
        const HostRun run = RunHost(Render(home / "parts.mid", home / "parts.wav",
                                           "--state '" + (home / "parts.state").string() + "'"),
                                    home, "parts.log");
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("notes on channel 5 of"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("its parts listen on channels 1, 2, 3"), std::string::npos) << run.output;
        const zoltry_test::Wav wav = zoltry_test::ReadWav(home / "parts.wav");
        for (int c = 0; c < 3; ++c)
            EXPECT_GT(wav.peak(size_t((c + 0.1) * 44100), size_t((c + 0.4) * 44100)), 0.01f)
                << "mode " << mode << ", channel " << c + 1;
    }
}

// A program or combination outside the factory set is refused before anything is written.
TEST(ZoltryFrameworkHost, ProgramsAndCombinationsOutsideTheSlotsAreRefused) {
    const fs::path home = zoltry_test::HomeWithFactoryData();
    WriteMidi(home / "bad.mid");
    struct Case {
        const char* selection;
        int status;
    } cases[] = {{"--program 99:1", 2},      {"--program 21474837:0", 2}, {"--program 0:100", 2},
                 {"--combination 0:100", 2}, {"--combination 42:0", 2},   {"--program 100", 1},
                 {"--program 27:20", 1},     {"--combination 39:0", 1},   {"--combination 27:23", 1}};
    for (const Case& c : cases) {
        const HostRun run = RunHost(Render(home / "bad.mid", home / "bad.wav", c.selection), home, "bad.log");
        EXPECT_EQ(run.status, c.status) << c.selection << ": " << run.output;
        EXPECT_EQ(zoltry_test::Lines(run.output), 1u) << c.selection << ": " << run.output;
        EXPECT_FALSE(fs::exists(home / "bad.wav")) << c.selection;
    }
}

// A program or combination of a library slot whose library file is there but not whole is
// refused naming the file, instead of playing the initial records the engine keeps; without
// the file the slot is an empty library and plays.
TEST(ZoltryFrameworkHost, ALibraryFileThatIsNotWholeIsRefusedByName) {
    const fs::path home = zoltry_test::TempHome();
    WriteMidi(home / "in.mid");
    const fs::path shared = home / ".local/share/sorvik/Shared/AppGroup/group.org.sorvik.bastel/iQ9";
    ASSERT_EQ(RunHost(Render(home / "in.mid", home / "out.wav", "--program 37:0"), home).status, 0);
    fs::remove(home / "out.wav");
    struct Case {
        const char* file;
        const char* selection;
        int size; // -1: a folder
    } cases[] = {{"library.cards", "--program 37:0", 1000},
                 {"library.cards", "--combination 38:1", 1770261},
                 {"library2.cards", "--program 41:5", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        const fs::path library = shared / c.file;
        if (c.size < 0)
            fs::create_directories(library);
        else
            std::ofstream(library, std::ios::binary) << std::string(size_t(c.size), '\1');
        const HostRun run = RunHost(Render(home / "in.mid", home / "out.wav", c.selection), home);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_EQ(zoltry_test::Lines(run.output), 1u) << run.output;
        EXPECT_NE(run.output.find(library.string()), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(home / "out.wav"));
        fs::remove_all(library);
    }
}

// The tail lasts until the output has stayed below -100 dB for half a second, as render's
// does; --tail fixes its length.
TEST(ZoltryFrameworkHost, TheTailEndsOnceTheOutputIsSilent) {
    const fs::path home = zoltry_test::HomeWithFactoryData();
    WriteMidi(home / "tail.mid"); // a quarter note: the events end one frame after 0.5 s
    auto render = [&](const std::string& more) {
        const HostRun run =
            RunHost(Render(home / "tail.mid", home / "tail.wav", "--program 0:15 " + more), home,
                    "tail.log"); // "Piano Pad": a delayed pad under the piano
        EXPECT_EQ(run.status, 0) << run.output;
        return zoltry_test::ReadWav(home / "tail.wav");
    };
    const zoltry_test::Wav wav = render("");
    const size_t frames = wav.frames(), half = 22050;
    ASSERT_GT(frames, 22051 + half);
    EXPECT_LT(frames, 22051 + 30 * 44100);
    EXPECT_LT(wav.peak(frames - half, frames), 1e-5f);
    EXPECT_GE(wav.peak(frames - half - 1, frames - half), 1e-5f) << "the silence begins where the sound ends";
    // The engine's blocks follow the host's calls, so its sound may move by up to one of
    // them (32 samples at 31,250 Hz).
    EXPECT_NEAR(double(render("--block 3").frames()), double(frames), 46.0);
    EXPECT_EQ(render("--tail 0.25").frames(), size_t(22051 + 11025));
}

// As render does, no output may be an input: the host refuses before it writes anything.
TEST(ZoltryFrameworkHost, OutputsThatAreInputsAreRefused) {
    const fs::path home = zoltry_test::HomeWithFactoryData();
    WriteMidi(home / "own.mid");
    std::ofstream(home / "own.state") << "state";
    const std::string midi = (home / "own.mid").string(), state = (home / "own.state").string();
    const std::vector<uint8_t> song = ReadBytes(midi);
    struct Case {
        const char* framework;
        std::string out, more;
        const char* says;
    } cases[] = {
        {"ZoltryPlugin", midi, "", "is the --midi file"},
        {"ZoltryPlugin", state, "--state '" + state + "'", "is the --state file"},
        {"ZoltryPlugin", (home / "own.wav").string(), "--save-state '" + midi + "'", "is the --midi file"},
        {"ZoltryPlugin", (home / "own.wav").string(), "--save-state '" + (home / "own.wav").string() + "'",
         "are the same file"},
        {"SR4Core", midi, "", "is the --midi file"}};
    for (const Case& c : cases) {
        const HostRun run = RunHost(std::string("render-framework ") + c.framework + " --midi '" + midi +
                                        "' --out '" + c.out + "' " + c.more,
                                    home, "own.log");
        EXPECT_EQ(run.status, 1) << c.out << " " << c.more << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_EQ(zoltry_test::Lines(run.output), 1u) << run.output;
        EXPECT_TRUE(ReadBytes(midi) == song);
        EXPECT_EQ(ReadBytes(state), std::vector<uint8_t>({'s', 't', 'a', 't', 'e'}));
        EXPECT_FALSE(fs::exists(home / "own.wav"));
    }
}

TEST(ZoltryFrameworkHost, BankProgramIsRefusedForTheOtherFrameworks) {
    const fs::path home = zoltry_test::TempHome();
    WriteMidi(home / "in.mid");
    const HostRun run = RunHost("render-framework SR4Core --midi '" + (home / "in.mid").string() +
                                    "' --out '" + (home / "out.wav").string() + "' --program 1:2",
                                home);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("takes --program N"), std::string::npos) << run.output;
}

TEST(ZoltryFrameworkHost, ListShowsTheFrameworkWithItsParameters) {
    const fs::path home = zoltry_test::TempHome();
    const HostRun run = RunHost("list", home);
    const auto at = run.output.find("ZoltryPlugin (framework ");
    ASSERT_NE(at, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("23 parameters", at), std::string::npos);
    EXPECT_NE(run.output.find("0  Card/Program  [0, 1] = 0.39", at), std::string::npos);
    EXPECT_NE(run.output.find("11  Output Level", at), std::string::npos);
}
