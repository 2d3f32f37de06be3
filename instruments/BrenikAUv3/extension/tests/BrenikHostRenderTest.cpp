// Plays the built wave-sequence extension as a musician would: through sorvik-host every
// factory program sounds distinctly and renders the same from its saved state, the host lists
// them, the default program plays note 69 at 440 Hz and answers the bender, the master volume
// and the damper, velocity changes Init and a clean program, and the mod wheel changes Init
// and every factory program. In process: the bundle's PCM bank is installed where the
// processor reads it, and a user program saved to the user bank keeps every value when the
// instance is made again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BrenikDescriptor.h"
#include "FamilyHostRenderChecks.h"
#include "SorvikBrenikWrapper.h"
#include "engine/BrenikTG.h"
#include "foundation/Bundle.h"
#include "foundation/Containers.h"
#include "foundation/RunLoop.h"
#include "host/BrenikHost.h"
#include "host/MidiFile.h"
#include "host/Renderer.h"
#include "plugin/PluginMacroControllable.h"
#include "plugin/SorvikAUv3.h"
#include "plugin/SorvikPath.h"
#include "ui/AUv3ProgramFile.h"
#include "ui/SorvikAUv3ExtensionPages.h"

namespace {

using namespace sorvik::testing;

// Init is bank 0; the factory programs are the factory file, bank 1.
const FamilyExtension kBrenik{SORVIK_HOST_PROGRAM, BRENIK_EXTENSIONS_DIR, "Brenik", 48000, true};

TEST(BrenikHostRender, EveryFactoryProgramSoundsDistinctly) {
    EXPECT_GE(kBrenik.factoryPrograms(), 32);
    checkEveryFactoryProgram(kBrenik, [](int, const std::vector<float>&) {});
}

// A state saved after a render, restored into a fresh instance, renders the same samples
// from its first frame: Init, which the instance starts on, chosen or not, and programs of
// each group chosen before the render, with notes from frame 0.
TEST(BrenikHostRender, AStateSavedAfterARenderRendersTheSameSamplesAgain) {
    TempDir folder;
    host::test::MidiTrack track;
    track.tempo(0, 1000000).event(0, {0x90, 60, 110}).event(0, {0x90, 64, 90}).event(300, {0x90, 69, 100});
    track.event(700, {0x80, 60, 0}).event(0, {0x80, 64, 0}).event(200, {0x80, 69, 0}).end(300);
    const std::string midi = folder / "start.mid";
    host::test::writeFile(midi, host::test::midiFile(0, 1000, {track}));
    const std::vector<std::string> selections = {"",
                                                 "--program 0:0",
                                                 "--program 1:0",
                                                 "--program 1:6",
                                                 "--program 1:14",
                                                 "--program 1:18",
                                                 "--program 1:22",
                                                 "--program 1:27",
                                                 "--program 1:33"};
    std::vector<float> differences(selections.size(), -1.0f);
    forEachInParallel(int(selections.size()), kParallelHostRuns, [&](int n) {
        const std::string tag = std::to_string(n), state = folder / ("state" + tag + ".json");
        const std::vector<float> played =
            renderLeft(kBrenik, folder, midi, selections[size_t(n)] + " --save-state " + quoted(state),
                       ("played" + tag + ".wav").c_str());
        const std::vector<float> again =
            renderLeft(kBrenik, folder, midi, "--state " + quoted(state), ("again" + tag + ".wav").c_str());
        if (played.size() != again.size() || rmsOf(played, 0, played.size()) < 0.001)
            return;
        float difference = 0.0f;
        for (size_t i = 0; i < played.size(); ++i)
            difference = std::max(difference, std::fabs(played[i] - again[i]));
        differences[size_t(n)] = difference;
    });
    for (size_t n = 0; n < selections.size(); ++n)
        EXPECT_EQ(differences[n], 0.0f) << "'" << selections[n] << "' (-1: silent or of another length)";
}

TEST(BrenikHostRender, TheHostListsInitAndTheFactoryPrograms) {
    TempDir folder;
    std::string output;
    ASSERT_EQ(kBrenik.run(folder, "programs Brenik", output), 0) << output;
    EXPECT_NE(output.find("Init Program"), std::string::npos) << output;
    for (const char* name : {"Clean Glass", "Crunch Grand", "Lead Metal", "Funk Wah", "Wash Ocean", "Motion Keys"})
        EXPECT_NE(output.find(name), std::string::npos) << name << "\n" << output;
}

// Standard output carries only the command's answer: "programs" one program a line
// (BANK:N, a tab, the name), "list" the extensions; the bank reader's messages go to
// standard error.
TEST(BrenikHostRender, ListAndProgramsPrintOnlyTheirAnswerOnStandardOutput) {
    TempDir folder;
    const auto run = [&](const std::string& command, std::string& out, std::string& err) {
        const std::string outPath = folder / "out.txt", errPath = folder / "err.txt";
        const int raw =
            std::system((quoted(kBrenik.host) + " " + command + " --extensions " +
                         quoted(kBrenik.extensions) + " >" + quoted(outPath) + " 2>" + quoted(errPath))
                            .c_str());
        const auto text = [](const std::string& path) {
            std::ifstream in(path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        };
        out = text(outPath);
        err = text(errPath);
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    std::string out, err;
    ASSERT_EQ(run("programs Brenik", out, err), 0) << err;
    std::istringstream lines(out);
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "0:0\tInit Program");
    int count = 1;
    for (; std::getline(lines, line); ++count) {
        const size_t colon = line.find(':'), tab = line.find('\t');
        EXPECT_TRUE(colon != std::string::npos && tab != std::string::npos && colon < tab &&
                    line.find_first_not_of("0123456789") == colon && tab + 1 < line.size())
            << line;
    }
    EXPECT_EQ(count, 1 + kBrenik.factoryPrograms());
    EXPECT_NE(err.find("Reading bank data from"), std::string::npos) << err;

    ASSERT_EQ(run("list", out, err), 0) << err;
    EXPECT_EQ(out.find("Reading bank data"), std::string::npos) << out.substr(0, 400);
    EXPECT_NE(out.find("Brenik"), std::string::npos);
}

TEST(BrenikHostRender, DefaultProgramPlaysA4At440AndAnswersItsControllers) {
    TempDir folder;
    auto note = [&](std::vector<std::vector<uint8_t>> before, const std::string& name,
                    const std::string& program = "--program 0:0") {
        return renderNoteAfter(kBrenik, folder, before, program, name);
    };
    const size_t from = kBrenik.frameOf(kNoteOnMs + 200), to = kBrenik.frameOf(kNoteOffMs);
    const std::vector<float> plain = note({}, "plain");
    EXPECT_EQ(note({}, "default", ""), plain);
    const double level = rmsOf(plain, from, to);
    EXPECT_GT(level, 0.01);
    // The strongest partial of the note, refined by its phase advance; the cards' steps are
    // tuned a few cents apart.
    const auto pitch = [&](const std::vector<float>& x, double near) {
        return frequencyNear(x, from, near, kBrenik.rate, 8192);
    };
    EXPECT_NEAR(pitch(plain, 440.0), 440.0, 3.0);
    // The bender moves the note by the bend range, two semitones.
    const double up = 440.0 * std::exp2(2.0 / 12.0), down = 440.0 * std::exp2(-2.0 / 12.0);
    EXPECT_NEAR(pitch(note({{0xE0, 0x7F, 0x7F}}, "up"), up), up, 3.5);
    EXPECT_NEAR(pitch(note({{0xE0, 0x00, 0x00}}, "down"), down), down, 3.0);
    // CC 7 turns the master down.
    EXPECT_LT(rmsOf(note({{0xB0, 7, 20}}, "quiet"), from, to), 0.5 * level);
    // The damper holds the note past its note-off, where the plain note dies away.
    const std::vector<float> held = note({{0xB0, 64, 127}}, "held");
    const size_t after = kBrenik.frameOf(kNoteOffMs + 2000);
    EXPECT_GT(rmsOf(held, after, after + 4800), 2.0 * rmsOf(plain, after, after + 4800));
}

// Velocity shapes each step's level before the amp: on Init and on a clean program the
// pattern struck at velocity 127 sounds more than 6 dB over the same pattern at velocity 30.
TEST(BrenikHostRender, VelocitySetsThePatternsLevelBeforeACleanAmp) {
    for (const char* program : {"0:0", "1:0"}) { // Init, Clean Glass
        SCOPED_TRACE(program);
        TempDir folder;
        const std::vector<float> x = renderProgram(
            kBrenik, folder, program,
            {{100, {0x90, 69, 30}}, {350, {0x80, 69, 0}}, {1600, {0x90, 69, 127}}, {1850, {0x80, 69, 0}}},
            2400, "velocity");
        const double soft = rmsOf(x, kBrenik.frameOf(100), kBrenik.frameOf(400));
        EXPECT_GT(soft, 1e-4);
        EXPECT_GT(rmsOf(x, kBrenik.frameOf(1600), kBrenik.frameOf(1900)), 2.0 * soft);
    }
}

// The mod wheel is heard on Init and on every factory program: CC 1 at its top before the
// note changes the held note by more than a twentieth of its level (the difference of the
// two renders against the plain one, as the factory program sweep measures it).
// CC 74 turns the amp's treble: Init, with the amp bypassed, says it has nothing to reach;
// every program with an amp keeps it, and every program the wheel.
TEST(BrenikHostRender, InitSaysCc74HasNoTrebleToReach) {
    EXPECT_EQ(programsNotHearing(kBrenik, 74), std::set<std::string>{"Init Program"});
    EXPECT_TRUE(programsNotHearing(kBrenik, 1).empty());
}

TEST(BrenikHostRender, TheModWheelChangesInitAndEveryFactoryProgram) {
    TempDir folder;
    const int programs = kBrenik.factoryPrograms();
    ASSERT_GE(programs, 32);
    const size_t from = kBrenik.frameOf(kNoteOnMs + 200), to = kBrenik.frameOf(kNoteOffMs);
    std::vector<double> changes(size_t(programs) + 1, 0.0);
    forEachInParallel(programs + 1, kParallelHostRuns, [&](int n) {
        const std::string selection = "--program " + (n == 0 ? std::string("0:0") : kBrenik.factorySelection(n - 1));
        const std::string tag = std::to_string(n);
        const std::vector<float> plain = renderNoteAfter(kBrenik, folder, {}, selection, "plain" + tag);
        const std::vector<float> wheel = renderNoteAfter(kBrenik, folder, {{0xB0, 1, 127}}, selection, "wheel" + tag);
        double signal = 0.0, difference = 0.0;
        for (size_t i = from; i < to && i < plain.size(); ++i) {
            const double d = double(plain[i]) - (i < wheel.size() ? double(wheel[i]) : 0.0);
            signal += double(plain[i]) * plain[i];
            difference += d * d;
        }
        changes[size_t(n)] = signal > 0.0 ? std::sqrt(difference / signal) : 0.0;
    });
    for (int n = 0; n <= programs; ++n)
        EXPECT_GT(changes[size_t(n)], 0.05) << (n == 0 ? "Init" : "factory program " + std::to_string(n - 1));
}

class BrenikInProcess : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::RunLoop::main().reset();
        fnd::Containers::setRoot(home.path());
        fnd::Bundle::setMain(BRENIK_BUNDLE_DIR);
    }
    void TearDown() override { fnd::RunLoop::main().reset(); }

    std::shared_ptr<SorvikAUv3> makeUnit() {
        auto unit = std::make_shared<SorvikAUv3>(
            std::make_shared<const velmar::pelk::ExtensionDescriptor>(brenik_extension::makeDescriptor()));
        EXPECT_TRUE(unit->init({}, nullptr));
        fnd::RunLoop::main().runUntilIdle();
        return unit;
    }

    TempDir home;
};

TEST_F(BrenikInProcess, TheBundledPCMBankIsWhereTheProcessorReadsIt) {
    const std::shared_ptr<SorvikAUv3> unit = makeUnit();
    const std::string folder = SorvikPath::Utility::Join(
        SorvikPath::GetDirectoryForKey("kSorvikDirectory_FactorySample"), "Brenik/GuitarPCM");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "BankMetaData.img")) << folder;
    EXPECT_TRUE(BrenikTG::BankReader().isLoaded());
    EXPECT_GE(BrenikTG::GetFELDANEWaveNum(), 48);
    EXPECT_TRUE(velmar::brenik::SorvikBrenikWrapper::DspActivity.load());
}

TEST_F(BrenikInProcess, AUserProgramKeepsEveryValueWhenTheInstanceIsMadeAgain) {
    std::vector<float> saved;
    std::string file;
    {
        const std::shared_ptr<SorvikAUv3> unit = makeUnit();
        auto* processor = unit->getKernel()->getProcessor();
        auto* controller = processor->getController();
        const unsigned long n = controller->numParameters();
        ASSERT_GT(n, 23u);
        for (unsigned long i = 0; i < n; ++i) {
            const float v = float((i * 37) % 101) / 100.0f;
            controller->getControl(i)->setParameter(v);
            saved.push_back(controller->getControl(i)->getParameter(false));
        }
        controller->setProgramName("Mine");
        ASSERT_TRUE(controller->addProgramWithCurrentState(2));
        file = unit->getKernel()->getUserProgramFilePath();
        ASSERT_TRUE(saveUserBankFile(processor, file, 2));
    }
    const std::shared_ptr<SorvikAUv3> again = makeUnit();
    auto* controller = again->getKernel()->getProcessor()->getController();
    ASSERT_EQ(controller->numPrograms(2), 1u);
    EXPECT_EQ(controller->getProgramName({0, 2}), "Mine");
    again->getKernel()->loadProgram({0, 2});
    // A program change takes effect in the next render.
    host::test::MidiTrack track;
    track.tempo(0, 1000000);
    track.end(100);
    std::string error;
    const auto midi = host::MidiFile::parse(host::test::midiFile(0, 1000, {track}), error);
    ASSERT_TRUE(midi) << error;
    host::Renderer renderer(again);
    ASSERT_TRUE(renderer.allocate(48000, 256, error)) << error;
    ASSERT_TRUE(renderer.render(*midi, {}, 0.0, [](std::span<const float* const>, uint32_t) { return true; }, {},
                                error))
        << error;
    for (unsigned long i = 0; i < saved.size(); ++i)
        EXPECT_FLOAT_EQ(controller->getControl(i)->getParameter(false), saved[i]) << i;
}

// The entry counts voices as the tone generator does: Init's patch has two oscillators, so
// each held note sounds two, and nothing sounds once the release has ended.
TEST_F(BrenikInProcess, TheEntryCountsEveryOscillatorOfAHeldNoteAsAVoice) {
    const std::shared_ptr<SorvikAUv3> unit = makeUnit();
    const auto descriptor = brenik_extension::makeDescriptor();
    std::string error;
    const auto play = [&](const host::test::MidiTrack& track, int beats) {
        const auto midi = host::MidiFile::parse(host::test::midiFile(0, 480, {track}), error);
        ASSERT_TRUE(midi) << error;
        host::Renderer renderer(unit);
        ASSERT_TRUE(renderer.allocate(48000, 256, error)) << error;
        ASSERT_TRUE(renderer.render(
            *midi, {}, 0.0, [](std::span<const float* const>, uint32_t) { return true; }, {}, error))
            << error << " after " << beats << " beats";
    };
    host::test::MidiTrack held;
    held.tempo(0, 500000)
        .event(0, {0x90, 48, 100})
        .event(0, {0x90, 52, 100})
        .event(0, {0x90, 55, 100})
        .end(480);
    play(held, 1);
    EXPECT_EQ(SorvikAUv3ExtensionPages::soundingVoices(unit.get(), descriptor), 6);
    host::test::MidiTrack released;
    released.tempo(0, 500000).event(0, {0x80, 48, 0}).event(0, {0x80, 52, 0}).event(0, {0x80, 55, 0});
    released.end(480 * 16);
    play(released, 16);
    EXPECT_EQ(SorvikAUv3ExtensionPages::soundingVoices(unit.get(), descriptor), 0);
}

// A state saved from one instance restores into a fresh one: its edit buffer comes back byte
// for byte (an edit past its program included), the bend rests where it rested (a program's
// stored bend is the bend at rest, not its bottom), and Init and a factory program render
// the same samples.
TEST_F(BrenikInProcess, AStateRestoredIntoAFreshInstanceRendersAsItWasSaved) {
    std::string error;
    host::test::MidiTrack quiet;
    quiet.tempo(0, 500000).end(480);
    host::test::MidiTrack phrase;
    phrase.tempo(0, 500000).event(0, {0x90, 69, 100}).event(960, {0x80, 69, 0});
    phrase.event(96, {0x90, 60, 110})
        .event(0, {0x90, 64, 90})
        .event(960, {0x80, 60, 0})
        .event(0, {0x80, 64, 0});
    phrase.end(480);
    const auto silence = host::MidiFile::parse(host::test::midiFile(0, 480, {quiet}), error);
    const auto song = host::MidiFile::parse(host::test::midiFile(0, 480, {phrase}), error);
    ASSERT_TRUE(silence && song) << error;
    const auto render = [&](host::Renderer& renderer, const host::MidiFile& midi) {
        std::vector<float> left;
        EXPECT_TRUE(renderer.render(
            midi, {}, 0.5,
            [&](std::span<const float* const> channels, uint32_t frames) {
                left.insert(left.end(), channels[0], channels[0] + frames);
                return true;
            },
            {}, error))
            << error;
        return left;
    };
    const auto bendOf = [](SorvikAUv3& unit) {
        auto* wrapper = dynamic_cast<velmar::brenik::SorvikBrenikWrapper*>(
            unit.getKernel()->getProcessor()->getGenerator());
        return wrapper ? wrapper->core()->Host().TG().PitchBend() : -1000;
    };
    for (const bool factory : {true, false}) {
        SCOPED_TRACE(factory ? "factory program" : "Init");
        const std::shared_ptr<SorvikAUv3> source = makeUnit();
        host::Renderer played(source);
        ASSERT_TRUE(played.allocate(48000, 256, error)) << error;
        if (factory)
            source->getKernel()->loadProgram({3, 1});
        render(played, *silence);
        EXPECT_EQ(bendOf(*source), 0);
        if (factory) {
            // The first mix point of part 0 moved off the centre the load gave it.
            auto* wrapper = dynamic_cast<velmar::brenik::SorvikBrenikWrapper*>(
                source->getKernel()->getProcessor()->getGenerator());
            ASSERT_TRUE(wrapper);
            wrapper->core()->Host().setPatchParameter(0, 4, 0x40);
            ASSERT_EQ(wrapper->core()->Host().getPatchParameter(0, 4), 0x40);
        }
        const fnd::Value state = source->fullState();
        ASSERT_TRUE(state.contains("processorChunk"));
        const std::vector<float> heard = render(played, *song);

        const std::shared_ptr<SorvikAUv3> fresh = makeUnit();
        ASSERT_TRUE(fresh->restoreFullState(state, error)) << error;
        host::Renderer again(fresh);
        ASSERT_TRUE(again.allocate(48000, 256, error)) << error;
        render(again, *silence);
        EXPECT_EQ(bendOf(*fresh), 0);
        EXPECT_EQ(fresh->fullState()["processorChunk"].asData().bytes(),
                  state["processorChunk"].asData().bytes());
        const std::vector<float> restored = render(again, *song);
        ASSERT_EQ(restored.size(), heard.size());
        double energy = 0.0, restoredEnergy = 0.0;
        float difference = 0.0f;
        for (size_t i = 0; i < heard.size(); ++i) {
            energy += double(heard[i]) * heard[i];
            restoredEnergy += double(restored[i]) * restored[i];
            difference = std::max(difference, std::fabs(heard[i] - restored[i]));
        }
        ASSERT_GT(energy, 0.0);
        EXPECT_NEAR(10.0 * std::log10(restoredEnergy / energy), 0.0, 0.1);
        EXPECT_EQ(difference, 0.0f);
    }
}

} // namespace

namespace {

// A bundle whose sample bank holds a damaged file (metadata all 0xFF or all zeros, samples of
// noise; the rest linked from the built one): the file does not match the digest its
// generator wrote, so it is not installed, and the render fails naming it instead of playing
// silence or noise, and writes nothing.
TEST(BrenikHostRender, ADamagedSampleBankFailsTheRenderByName) {
    namespace fs = std::filesystem;
    const struct {
        const char* file;
        char fill; // 'r': random bytes
    } cases[] = {{"BankMetaData.img", '\xff'}, {"BankMetaData.img", '\0'}, {"Samples00.img", 'r'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir folder;
        const fs::path built = fs::path(BRENIK_EXTENSIONS_DIR) / "BrenikAUv3";
        const fs::path bundle = folder / "extensions/BrenikAUv3";
        const fs::path bank = "Resources/factory samples/Brenik/GuitarPCM";
        // Links to everything built, except along the path to the damaged file.
        const auto linkAll = [](const fs::path& from, const fs::path& to, const fs::path& except) {
            fs::create_directories(to);
            for (const auto& entry : fs::directory_iterator(from))
                if (entry.path().filename() != except)
                    fs::create_symlink(entry.path(), to / entry.path().filename());
        };
        fs::path at;
        for (const fs::path& part : bank / c.file) {
            linkAll(built / at, bundle / at, part);
            at /= part;
        }
        std::string bytes(fs::file_size(built / at), c.fill);
        if (c.fill == 'r') {
            uint32_t seed = 12345;
            for (char& b : bytes) {
                seed = seed * 1664525u + 1013904223u;
                b = char(seed >> 24);
            }
        }
        std::ofstream(bundle / at, std::ios::binary) << bytes;
        host::test::MidiTrack phrase;
        phrase.tempo(0, 500000).event(0, {0x90, 69, 100}).event(480, {0x80, 69, 0}).end(0);
        const auto midi = host::test::midiFile(0, 480, {phrase});
        std::ofstream(folder / "in.mid", std::ios::binary)
            .write(reinterpret_cast<const char*>(midi.data()), std::streamsize(midi.size()));
        const std::string command =
            "HOME=" + quoted(folder / "home") + " " + quoted(SORVIK_HOST_PROGRAM) + " render Brenik --midi " +
            quoted(folder / "in.mid") + " --out " + quoted(folder / "out.wav") + " --extensions " +
            quoted(folder / "extensions") + " > " + quoted(folder / "log.txt") + " 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(folder / "log.txt");
        const std::string output{std::istreambuf_iterator<char>(in), {}};
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << output;
        EXPECT_NE(output.find("cannot sound as asked: Brenik: the factory sample " + (bundle / at).string() +
                              " is damaged"),
                  std::string::npos)
            << output;
        EXPECT_FALSE(fs::exists(folder / "out.wav"));
    }
}

} // namespace
