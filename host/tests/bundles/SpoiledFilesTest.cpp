// Runs the built sorvik-host on built extensions whose files were spoiled: a multisound
// file of the bundle missing, empty, cut short or replaced by a FIFO; a pad's user sample
// that is a FIFO, damaged or missing; a factory sample of the bundle unlike its digest; a
// container folder replaced by a file; a state saved
// by another instrument, a bank of another instrument as the user bank. Each render fails with the line that
// names what is wrong, instead of hanging or rendering silence with exit status 0.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <sys/wait.h>

#include "MidiBytes.h"
#include "TempDir.h"
#include "foundation/Data.h"
#include "samples/ListItem.h"

namespace {

namespace fs = std::filesystem;
using host::test::MidiTrack;

struct HostRun {
    int status = -1;
    std::string output;
};

std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A sandbox: its own home (so its own containers) and extensions folder.
class Sandbox {
public:
    Sandbox() {
        fs::create_directories(home());
        fs::create_directories(extensions());
        ::setenv("HOME", home().c_str(), 1);
        host::test::writeFile(folder_.file("song.mid"), host::test::midiFile(0, 480,
                                                                             {MidiTrack()
                                                                                  .event(0, {0x90, 60, 100})
                                                                                  .event(0, {0x90, 36, 100})
                                                                                  .event(240, {0x80, 60, 0})
                                                                                  .event(0, {0x80, 36, 0})
                                                                                  .end()}));
    }

    std::string file(const std::string& name) const { return folder_.file(name); }
    std::string home() const { return folder_.file("home"); }
    std::string extensions() const { return folder_.file("extensions"); }
    std::string containers() const { return home() + "/.local/share/sorvik"; }

    // The built bundle of `name`, its files linked one by one, so any one can be spoiled.
    std::string linkBundle(const std::string& name) const {
        const fs::path from = fs::path(SORVIK_EXTENSIONS_DIR) / (name + "AUv3");
        const fs::path to = fs::path(extensions()) / (name + "AUv3");
        fs::create_directories(to / "Resources");
        for (const auto& entry : fs::directory_iterator(from))
            if (entry.path().filename() != "Resources")
                fs::create_symlink(entry.path(), to / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(from / "Resources"))
            fs::create_symlink(entry.path(), to / "Resources" / entry.path().filename());
        return (to / "Resources").string();
    }

    // linkBundle, with the folders along `path` (below Resources) made of links one by one,
    // so the file there can be replaced; returns its path.
    std::string linkBundleDownTo(const std::string& name, const fs::path& path) const {
        const fs::path resources = linkBundle(name);
        fs::path at = resources;
        for (const fs::path& part : path.parent_path()) {
            at /= part;
            const fs::path target = fs::read_symlink(at);
            fs::remove(at);
            fs::create_directory(at);
            for (const auto& entry : fs::directory_iterator(target))
                fs::create_symlink(entry.path(), at / entry.path().filename());
        }
        return (at / path.filename()).string();
    }

    // The host, stopped if it takes more than a minute: a hang fails the test instead of
    // stopping the run.
    HostRun render(const std::string& name, const std::string& options = {}) const {
        const std::string log = file("log.txt");
        const std::string command = "timeout 60 " + quoted(SORVIK_HOST_PROGRAM) + " render " + name +
                                    " --midi " + quoted(file("song.mid")) + " --out " +
                                    quoted(file("out.wav")) + " --tail 0.2 --extensions " +
                                    quoted(extensions()) + " " + options + " >" + quoted(log) + " 2>&1";
        HostRun run;
        const int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.output = readText(log);
        return run;
    }

private:
    TempDir folder_;
};

// The host's own closing line.
std::string hostLine(const std::string& output) {
    const size_t at = output.find("sorvik-host: ");
    return at == std::string::npos ? std::string() : output.substr(at, output.find('\n', at) - at);
}

enum class Spoil { Missing, Empty, Short, Fifo };

void spoil(const std::string& path, Spoil how) {
    const std::string original = fs::read_symlink(path).string();
    fs::remove(path);
    switch (how) {
    case Spoil::Missing:
        break;
    case Spoil::Empty:
        std::ofstream(path, std::ios::binary).flush();
        break;
    case Spoil::Short: {
        // Half the file and a byte: some whole records, and part of one more.
        const std::string bytes = readText(original);
        std::ofstream(path, std::ios::binary) << bytes.substr(0, bytes.size() / 2 + 1);
        break;
    }
    case Spoil::Fifo:
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        break;
    }
}

class SpoiledMultisoundFile : public ::testing::TestWithParam<const char*> {};

TEST_P(SpoiledMultisoundFile, FailsTheRenderWithALineNamingTheFile) {
    const std::string name = GetParam();
    {
        Sandbox sandbox;
        sandbox.linkBundle(name);
        const HostRun intact = sandbox.render(name);
        ASSERT_EQ(intact.status, 0) << intact.output;
    }
    struct Case {
        const char* what;
        Spoil how;
    };
    const Case cases[] = {{"missing", Spoil::Missing},
                          {"empty", Spoil::Empty},
                          {"cut short", Spoil::Short},
                          {"a FIFO", Spoil::Fifo}};
    for (const char* file : {"_mspara.bin.mod", "_smplpara.bin.mod", "_smpldata.bin.mod"}) {
        for (const Case& c : cases) {
            // A synthesizer's multisounds are shared by the instruments built on it, so
            // only those that ship them need them; Palvio's are optional.
            if (name == "Palvio" && c.how == Spoil::Missing)
                continue;
            Sandbox sandbox;
            spoil(sandbox.linkBundle(name) + "/" + name + file, c.how);
            const HostRun run = sandbox.render(name);
            EXPECT_EQ(run.status, 1) << name + file << " " << c.what << ": " << run.output;
            const std::string line = hostLine(run.output);
            EXPECT_NE(line.find("cannot sound as asked"), std::string::npos) << name + file << " " << c.what;
            EXPECT_NE(line.find(name + file), std::string::npos) << c.what << ": " << line;
            EXPECT_FALSE(fs::exists(sandbox.file("out.wav"))) << name + file << " " << c.what;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Instruments, SpoiledMultisoundFile,
                         ::testing::Values("Dallow", "Yorvin", "Glenth", "Palvio"),
                         [](const auto& info) { return std::string(info.param); });

// A factory sample file of the bundle replaced by other bytes of its size (noise): it does not
// match the digest its generator wrote, so it is never installed and the render fails naming
// it instead of playing the noise.
TEST(SpoiledFactorySamples, ABundleFileUnlikeItsDigestFailsTheRenderWithItsLine) {
    const struct {
        const char* instrument;
        const char* file;
    } cases[] = {{"Fornel", "factory samples/Fornel/MultiSound/FornelPCM000.bin"},
                 {"Brenik", "factory samples/Brenik/GuitarPCM/Samples00.img"}};
    for (const auto& c : cases) {
        Sandbox sandbox;
        const std::string path = sandbox.linkBundleDownTo(c.instrument, c.file);
        std::string noise = readText(fs::read_symlink(path).string());
        uint32_t seed = 7;
        for (char& byte : noise) {
            seed = seed * 1664525u + 1013904223u;
            byte = char(seed >> 24);
        }
        fs::remove(path);
        std::ofstream(path, std::ios::binary) << noise;
        const HostRun run = sandbox.render(c.instrument);
        EXPECT_EQ(run.status, 1) << c.file << ": " << run.output;
        const std::string line = hostLine(run.output);
        EXPECT_NE(line.find("cannot sound as asked"), std::string::npos) << line;
        EXPECT_NE(line.find(path + " is damaged"), std::string::npos) << line;
        EXPECT_FALSE(fs::exists(sandbox.file("out.wav"))) << c.file;
    }
}

// Fiskel's full state with its first pad's sample replaced by the user sample `name`.
std::string padStateNaming(const Sandbox& sandbox, const std::string& name) {
    const std::string saved = sandbox.file("fiskel.json");
    if (!fs::exists(saved)) {
        const HostRun run = sandbox.render("Fiskel", "--save-state " + quoted(saved));
        EXPECT_EQ(run.status, 0) << run.output;
    }
    nlohmann::json state = nlohmann::json::parse(readText(saved));
    const auto data = fnd::Data::fromBase64(state["kernelData"]["$data"].get<std::string>());
    EXPECT_TRUE(data);
    nlohmann::json kernel = nlohmann::json::parse(data->bytes().begin(), data->bytes().end());
    const uint64_t identifier =
        velmar::pelk::ListItem::identifierFor(velmar::pelk::ListItem::kDomainUser, name);
    kernel["id_param"]["0"] = std::to_string(identifier);
    state["kernelData"]["$data"] = fnd::Data::fromString(kernel.dump()).base64();
    const std::string path = sandbox.file(name + ".json");
    std::ofstream(path) << state.dump();
    return path;
}

TEST(SpoiledUserFiles, APadSampleThatCannotBeReadFailsTheRenderWithItsLine) {
    struct Case {
        const char* what;
        const char* sample;
        Spoil how;
        const char* named; // in the host's line
    };
    const Case cases[] = {
        {"a FIFO", "fifo.wav", Spoil::Fifo, "fifo.wav"},
        {"damaged", "damaged.wav", Spoil::Short, "damaged.wav"},
        {"missing", "missing.wav", Spoil::Missing, "is in no sample folder"},
    };
    for (const Case& c : cases) {
        Sandbox sandbox;
        sandbox.linkBundle("Fiskel");
        const std::string state = padStateNaming(sandbox, c.sample);
        const std::string sample = sandbox.containers() + "/Documents/" + c.sample;
        if (c.how == Spoil::Fifo) {
            ASSERT_EQ(::mkfifo(sample.c_str(), 0600), 0);
        }
        if (c.how == Spoil::Short)
            std::ofstream(sample) << "RIFF, but nothing a decoder can read";
        const HostRun run = sandbox.render("Fiskel", "--state " + quoted(state));
        EXPECT_EQ(run.status, 1) << c.what << ": " << run.output;
        EXPECT_NE(hostLine(run.output).find(c.named), std::string::npos) << c.what << ": " << run.output;
    }
}

TEST(SpoiledUserFiles, AContainerFolderThatIsAFileFailsTheRenderWithItsLine) {
    struct Case {
        const char* what;
        std::string replaced; // below the containers' root; empty: the root itself
    };
    const Case cases[] = {
        {"the containers' root", ""},
        {"the app group's folder", "/Shared/AppGroup/group.com.sorvik.shared"},
    };
    for (const Case& c : cases) {
        Sandbox sandbox;
        sandbox.linkBundle("Fiskel");
        fs::create_directories(fs::path(sandbox.containers() + c.replaced).parent_path());
        std::ofstream(sandbox.containers() + c.replaced) << "not a folder";
        const HostRun run = sandbox.render("Fiskel");
        EXPECT_EQ(run.status, 1) << c.what << ": " << run.output;
        EXPECT_NE(hostLine(run.output).find("is not a folder"), std::string::npos)
            << c.what << ": " << run.output;
    }
}

TEST(ForeignState, AFiskelStateIsRefusedWithOneLine) {
    Sandbox sandbox;
    for (const char* name : {"Fiskel", "Dallow", "Yorvin", "Glenth", "Palvio"})
        sandbox.linkBundle(name);
    const HostRun saved = sandbox.render("Fiskel", "--save-state " + quoted(sandbox.file("fiskel.json")));
    ASSERT_EQ(saved.status, 0) << saved.output;
    for (const char* name : {"Dallow", "Yorvin", "Glenth", "Palvio"}) {
        const HostRun run = sandbox.render(name, "--state " + quoted(sandbox.file("fiskel.json")) +
                                                     " --save-state " + quoted(sandbox.file("after.json")));
        EXPECT_EQ(run.status, 1) << name << ": " << run.output;
        EXPECT_NE(hostLine(run.output).find("another component (subtype 'Fisk'"), std::string::npos)
            << name << ": " << run.output;
        EXPECT_FALSE(fs::exists(sandbox.file("after.json"))) << name;
    }
}

// The factory programs of `name`'s macro chunk as a user bank file (version 0x400, the
// parameter count, the chunk's size, 4, 0, then the program database chunk), as the
// program browser saves it.
std::vector<uint8_t> bankFileOf(const std::string& name) {
    const std::string macro = readText(std::string(SORVIK_EXTENSIONS_DIR) + "/" + name + "AUv3/Resources/" +
                                       name + "/" + name + ".macro");
    const auto word = [&](size_t at) {
        uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = value << 8 | uint8_t(macro.at(at + size_t(i)));
        return value;
    };
    const uint32_t count = word(4), controlsSize = word(8), programsSize = word(12);
    const size_t programsAt = 48 + size_t(controlsSize); // after the 0x500 header and the controls
    std::vector<uint8_t> file;
    for (const uint32_t value : {0x400u, count, programsSize, 4u, 0u})
        for (int i = 0; i < 4; ++i)
            file.push_back(uint8_t(value >> (8 * i)));
    file.insert(file.end(), macro.begin() + long(programsAt),
                macro.begin() + long(programsAt + programsSize));
    return file;
}

TEST(ForeignBank, AFiskelBankAsASynthesizersUserBankIsRefusedWithOneLineAndItsOwnLoads) {
    for (const std::string name : {"Palvio", "Dallow", "Fiskel"}) {
        SCOPED_TRACE(name);
        Sandbox sandbox;
        sandbox.linkBundle(name);
        const std::string folder = sandbox.containers() + "/Library/User Programs";
        fs::create_directories(folder);
        std::string lower = name;
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        const std::string bank = folder + "/" + name + "_User." + lower + "_programs";
        const std::string list = "timeout 60 " + quoted(SORVIK_HOST_PROGRAM) + " programs " + name +
                                 " --extensions " + quoted(sandbox.extensions()) + " 2>&1";
        const auto run = [&] {
            std::string output;
            FILE* pipe = ::popen(list.c_str(), "r");
            char buffer[4096];
            for (size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
                output.append(buffer, n);
            if (pipe)
                ::pclose(pipe);
            return output;
        };

        host::test::writeFile(bank, bankFileOf(name));
        const std::string own = run();
        EXPECT_NE(own.find("\n2:0\t"), std::string::npos) << "its own bank is listed: " << own;
        if (name == "Fiskel")
            continue;

        const std::vector<uint8_t> foreign = bankFileOf("Fiskel");
        host::test::writeFile(bank, foreign);
        const std::string refused = run();
        EXPECT_EQ(refused.find("\n2:"), std::string::npos) << "no user program is listed: " << refused;
        const size_t line = refused.find("another instrument's programs");
        EXPECT_NE(line, std::string::npos) << refused;
        EXPECT_EQ(refused.find("another instrument's programs", line + 1), std::string::npos) << refused;
        EXPECT_TRUE(readText(bank) == std::string(foreign.begin(), foreign.end())) << "the file is kept";
    }
}

} // namespace
