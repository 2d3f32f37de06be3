/*
 * Feeds argument lists to CommandLine::parse and checks both of its results: the filled line on
 * success and the error text on refusal. One test reads a full render command and then a minimal
 * one to pin the defaults. The other walks a table of faulty commands and looks for a fragment of
 * the expected reason in each error. Paths such as /x/ext are only compared as text.
 */
#include <gtest/gtest.h>

#include "host/CommandLine.h"

namespace host {
namespace {

// Options may stand before the command and take their value as the next argument or after an
// equals sign: --extensions precedes render here, and --out=out.wav and --block=64 sit beside
// --rate 44100. The value 2:17 splits at the colon into bank 2 and program 17.
TEST(CommandLine, ReadsEveryRenderOption) {
    std::string error;
    const auto line = CommandLine::parse({"--extensions", "/x/ext", "render", "Palvio", "--midi", "in.mid",
                                          "--out=out.wav", "--rate", "44100", "--block=64", "--program",
                                          "2:17", "--state", "in.json", "--save-state", "out.json"},
                                         error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->command, CommandLine::Command::Render);
    EXPECT_EQ(line->extensionName, "Palvio");
    EXPECT_EQ(line->midiPath, "in.mid");
    EXPECT_EQ(line->outPath, "out.wav");
    EXPECT_EQ(line->sampleRate, 44100);
    EXPECT_EQ(line->blockSize, 64u);
    ASSERT_TRUE(line->program);
    EXPECT_EQ(line->program->bank, 2u);
    EXPECT_EQ(line->program->program, 17u);
    EXPECT_EQ(line->statePath, "in.json");
    EXPECT_EQ(line->saveStatePath, "out.json");
    EXPECT_EQ(line->extensionsDirectory, "/x/ext");

    const auto defaults =
        CommandLine::parse({"render", "Palvio", "--midi", "a.mid", "--out", "b.wav"}, error);
    ASSERT_TRUE(defaults) << error;
    EXPECT_EQ(defaults->sampleRate, 48000);
    EXPECT_EQ(defaults->blockSize, 512u);
    EXPECT_FALSE(defaults->program);
}

TEST(CommandLine, RefusesMistakesWithOneClearReason) {
    const std::vector<std::string> render = {"render", "Palvio", "--midi", "a.mid", "--out", "b.wav"};
    // Copies the valid render command and appends to the copy, so the added arguments are the sole
    // cause of a refusal and the cases stay independent.
    auto with = [&](std::vector<std::string> extra) {
        auto args = render;
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {{}, "no command"},
        {{"play"}, "unknown command 'play'"},
        {{"list", "extra"}, "unexpected argument 'extra'"},
        {{"render"}, "needs an extension name"},
        {{"render", "../evil", "--midi", "a", "--out", "b"}, "invalid extension name"},
        {{"render", "Palvio", "--out", "b.wav"}, "--midi"},
        {{"render", "Palvio", "--midi", "a.mid"}, "--out"},
        {with({"--rate", "fast"}), "invalid --rate 'fast'"},
        {with({"--rate", "1000"}), "invalid --rate"},
        {with({"--rate", "48000.5"}), "invalid --rate"},
        {with({"--block", "0"}), "invalid --block"},
        {with({"--block", "-5"}), "invalid --block"},
        {with({"--block", "100000"}), "invalid --block"},
        {with({"--program", "5"}), "invalid --program '5'"},
        {with({"--program", "a:1"}), "invalid --program"},
        {with({"--program", "1:"}), "invalid --program"},
        {with({"--volume", "3"}), "unknown option '--volume'"},
        {with({"-v"}), "unknown option '-v'"},
        {with({"--state"}), "--state needs a value"},
        {with({"--state="}), "--state needs a value"},
        {{"list", "--midi", "a.mid"}, "applies to 'render' only"},
    };
    for (const auto& c : cases) {
        // A fresh string for each case keeps the text of an earlier refusal from satisfying the
        // search below.
        std::string error;
        EXPECT_FALSE(CommandLine::parse(c.args, error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos)
            << "expected '" << c.reason << "', got '" << error << "'";
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

} // namespace
} // namespace host
