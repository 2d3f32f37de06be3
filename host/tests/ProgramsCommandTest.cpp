// `sorvik-host programs <Name>`: one line per factory and user program, "BANK:INDEX",
// a tab and the name, so a user can choose --program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "HostRenderSupport.h"
#include "TemporaryFolder.h"
#include "host/CommandLine.h"

namespace {

using sorvik::testing::quoted;

TEST(ProgramsCommand, IsParsedWithItsExtensionNameAndNoRenderOptions) {
    std::string error;
    const auto line = host::CommandLine::parse({"programs", "Palvio", "--extensions", "/x"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->command, host::CommandLine::Command::Programs);
    EXPECT_EQ(line->extensionName, "Palvio");
    EXPECT_EQ(line->extensionsDirectory, "/x");
    EXPECT_FALSE(host::CommandLine::parse({"programs"}, error));
    EXPECT_EQ(error, "programs needs an extension name");
    EXPECT_FALSE(host::CommandLine::parse({"programs", "../Palvio"}, error));
    EXPECT_FALSE(host::CommandLine::parse({"programs", "Palvio", "--rate", "44100"}, error));
    EXPECT_NE(host::CommandLine::usage().find("sorvik-host programs <Name>"), std::string::npos);
}

TEST(ProgramsCommand, ListsEveryProgramOfTheExtensionOneLineEach) {
    const host::test::TemporaryFolder folder;
    const std::string log = folder.file("programs.txt");
    const std::string command = quoted(SORVIK_HOST_PROGRAM) + " programs TestSynth --extensions " +
                                quoted(TESTSYNTH_EXTENSIONS_DIR) + " >" + quoted(log) + " 2>&1";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    std::ifstream in(log);
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(WEXITSTATUS(raw), 0) << output;

    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string text; std::getline(stream, text);)
        lines.push_back(text);
    // BANK:INDEX, a tab, a name.
    auto wellFormed = [](const std::string& text) {
        const size_t colon = text.find(':');
        const size_t tab = text.find('\t');
        auto digits = [&](size_t from, size_t to) {
            return to > from && text.find_first_not_of("0123456789", from) >= to;
        };
        return colon != std::string::npos && tab != std::string::npos && digits(0, colon) &&
               digits(colon + 1, tab) && tab + 1 < text.size();
    };
    for (const std::string& text : lines)
        EXPECT_TRUE(wellFormed(text)) << text;
    // Init in bank 0 and the four factory programs of bank 1, in order.
    EXPECT_EQ(lines, (std::vector<std::string>{"0:0\tInit", "1:0\tSoft Pad", "1:1\tPluck", "1:2\tWide Detune",
                                               "1:3\tSub Octave"}));

    const std::string missing = quoted(SORVIK_HOST_PROGRAM) + " programs Nowhere --extensions " +
                                quoted(TESTSYNTH_EXTENSIONS_DIR) + " >" + quoted(log) + " 2>&1";
    const int failed = std::system(missing.c_str());
    EXPECT_TRUE(WIFEXITED(failed) && WEXITSTATUS(failed) != 0);
}

// `sorvik-host about <Name>`: what the extension says of its playing; an entry that says
// nothing of velocity hears it, and a program that gives a controller nothing to reach is
// named with it (TestSynth's "Sub Octave", at the lowest octave, says so of CC 74).
TEST(ProgramsCommand, AboutSaysWhetherTheExtensionHearsVelocityAndWhichProgramsHearNoController) {
    const host::test::TemporaryFolder folder;
    const std::string log = folder.file("about.txt");
    const std::string command = quoted(SORVIK_HOST_PROGRAM) + " about TestSynth --extensions " +
                                quoted(TESTSYNTH_EXTENSIONS_DIR) + " >" + quoted(log) + " 2>/dev/null";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    std::ifstream in(log);
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    EXPECT_EQ(output, "velocity\theard\nCC 74\tnot heard\t1:3\n");
    const std::string missing = quoted(SORVIK_HOST_PROGRAM) + " about --extensions " +
                                quoted(TESTSYNTH_EXTENSIONS_DIR) + " >" + quoted(log) + " 2>&1";
    const int failed = std::system(missing.c_str());
    EXPECT_TRUE(WIFEXITED(failed) && WEXITSTATUS(failed) == 2);
}

} // namespace
