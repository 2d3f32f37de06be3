// Every factory program of every synthesizer through program-levels' sweep, on the
// extensions of this build: loudness within its band and headroom on the dense chord; and,
// apart, the playing checks (pedal at the first frame, onset bursts, DC, mod wheel, CC 74, the
// note at the first frame after --program and after --state, velocity, song-dense playing).
// The levels case also compares every program's renders at 48 and 44.1 kHz with the
// committed digest list.
// The pad instruments' and drum machines' programs on their keys: loudness, the headroom of a
// drum groove, DC and the silent tail; the drum machines' renders against the digest list.
// The workstation framework's programs, a spread of them: loudness, headroom, DC, whole
// tails and the digest list.
// The faults listed in tools/program_levels/known_faults.txt are reported but pass, so a
// new fault fails at once while the listed ones are being mended.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

const char* const kSynthesizers[] = {"Palvio", "Hespa",  "Varnel", "Jaspin", "Dallow", "Soltra",
                                     "Wenlo",  "Yorvin", "Lurvik", "Pendro", "Rillet", "Glenth",
                                     "Vossel", "Krevis", "Brenik", "Fornel"};

// Runs the sweep; its exit status, with what it printed in `output`.
int sweep(const std::string& name, const std::string& checks, std::string& output) {
    const std::string command = std::string("'") + PROGRAM_LEVELS + "' sweep --host '" + SORVIK_HOST_PROGRAM +
                                "' --source '" + SOURCE_DIR + "' --known '" + SOURCE_DIR +
                                "/tools/program_levels/known_faults.txt' --jobs 4 --faults " + checks + " " +
                                name + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char buffer[1024];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The framework sweep takes every Nth program of the list.
constexpr int kZoltryEvery = 4;

class FactoryProgramSweep : public ::testing::TestWithParam<const char*> {};

// The same renders are checked against tools/program_levels/render_digests.txt: a change
// to an engine that is meant to keep the sound must keep every program bit for bit (see
// docs/synthesizers.md for regenerating the list after a change that is meant to be heard).
TEST_P(FactoryProgramSweep, EveryProgramAtTheReferenceLoudnessWithHeadroomRendersAsListed) {
    std::string output;
    EXPECT_EQ(sweep(GetParam(),
                    std::string("--levels-only --digests '") + SOURCE_DIR +
                        "/tools/program_levels/render_digests.txt'",
                    output),
              0)
        << output;
}

TEST_P(FactoryProgramSweep, EveryProgramPlaysCleanlyAndAnswersTheWheelAndCc74) {
    std::string output;
    // These checks compare a program with itself, so the shorter phrases serve.
    EXPECT_EQ(sweep(GetParam(), "--playing-only --coarse", output), 0) << output;
}

INSTANTIATE_TEST_SUITE_P(Synthesizers, FactoryProgramSweep, ::testing::ValuesIn(kSynthesizers),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// An instrument of pads or lanes, and the keys they answer; whether its renders are listed;
// the keys that start its own patterns, when it has them.
struct DrumMachine {
    const char* name;
    const char* keys;
    bool listed = false;
    const char* patterns = nullptr;
    bool everyKey = false; // every key plays a lane of its own
};

// The pad instruments answer notes 36 to 51, as the validation suite plays them; Xandel's
// ten pads 36 to 45, Tolvar's six 36 to 41. Tolvar's renders are listed too.
const DrumMachine kPadInstruments[] = {
    {"Fiskel", "36-51"}, {"Norrow", "36-51"}, {"Zentor", "36-51"}, {"Obrim", "36-51"}, {"Xandel", "36-45"},
    {"Tolvar", "36-41", true}};

class FactoryKitSweep : public ::testing::TestWithParam<DrumMachine> {};

TEST_P(FactoryKitSweep, EveryProgramAtTheReferenceLoudnessWithTheKitsHeadroomAndNoDc) {
    std::string output;
    std::string checks = std::string("--keys ") + GetParam().keys;
    if (GetParam().listed)
        checks += " --digests '" + std::string(SOURCE_DIR) + "/tools/program_levels/render_digests.txt'";
    EXPECT_EQ(sweep(GetParam().name, checks, output), 0) << output;
}

INSTANTIATE_TEST_SUITE_P(PadInstruments, FactoryKitSweep, ::testing::ValuesIn(kPadInstruments),
                         [](const ::testing::TestParamInfo<DrumMachine>& info) {
                             return std::string(info.param.name);
                         });

// The drum machines answer one note per voice or lane from 36: Ismer 36 to 39, Cadrix 36 to 43,
// Eltrum 36 to 39, each of which sounds on its own; their renders are listed as well. The loop
// player's notes 36 to 51 play the first sixteen slices of its note slot's loop, listed too; its
// loop keys 28 to 35 play its slots' loops, each held in turn below full scale.
const DrumMachine kDrumMachines[] = {{"Ismer", "36-39", false, nullptr, true},
                                     {"Cadrix", "36-43", false, nullptr, true},
                                     {"Eltrum", "36-39", false, nullptr, true},
                                     {"Medrin", "36-51", false, "28-35"}};

class FactoryDrumKitSweep : public ::testing::TestWithParam<DrumMachine> {};

TEST_P(FactoryDrumKitSweep, EveryKitAtTheReferenceLoudnessWithTheGroovesHeadroomNoDcAndAsListed) {
    std::string output;
    std::string checks = std::string("--keys ") + GetParam().keys;
    if (GetParam().patterns != nullptr)
        checks += std::string(" --pattern-keys ") + GetParam().patterns;
    if (GetParam().everyKey)
        checks += " --every-key";
    EXPECT_EQ(sweep(GetParam().name,
                    checks + " --digests '" + SOURCE_DIR + "/tools/program_levels/render_digests.txt'", output),
              0)
        << output;
}

INSTANTIATE_TEST_SUITE_P(DrumMachines, FactoryDrumKitSweep, ::testing::ValuesIn(kDrumMachines),
                         [](const ::testing::TestParamInfo<DrumMachine>& info) {
                             return std::string(info.param.name);
                         });

// The workstation framework's factory programs through render-framework: loudness within
// the band of its level table (tools/zoltry_data/ZoltryProgramLevels.h, calibrated over every
// listed program), headroom on the dense chord, no offset during play or in the tail, a
// render that ends silent, and the renders against the digest list. Every fourth listed
// program is swept (a spread over every slot and kind of sound): the whole list would take
// a quarter of an hour of the sanitizer build.
TEST(FactoryFrameworkSweep, ZoltryPluginProgramsAtTheReferenceLoudnessWithHeadroomNoDcWholeTailsAsListed) {
    std::string output;
    EXPECT_EQ(sweep("ZoltryPlugin",
                    std::string("--levels-only --every ") + std::to_string(kZoltryEvery) + " --digests '" +
                        SOURCE_DIR + "/tools/program_levels/render_digests.txt'",
                    output),
              0)
        << output;
}

} // namespace
