// The editor command end to end: the TestSynth extension's editor and program browser
// drawn through its entry, in process and through the built sorvik-host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>

#include "TemporaryFolder.h"
#include "audiounit/ExtensionEntry.h"
#include "host/CommandLine.h"
#include "host/EditorRenderer.h"
#include "host/ExtensionLoader.h"

namespace {

using host::CommandLine;
using host::EditorImage;
using host::EditorPage;
using host::EditorRenderer;
using host::test::TemporaryFolder;

// Exercises the parser alone; no extension is loaded. An option that belongs to another command is
// refused rather than ignored, so --size on render and --midi on editor are both errors.
TEST(EditorCommand, ReadsItsOptionsAndRefusesMistakes) {
    std::string error;
    auto line = CommandLine::parse({"editor", "TestSynth", "--out", "e.png", "--size", "1024x768"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->command, CommandLine::Command::Editor);
    EXPECT_EQ(line->outPath, "e.png");
    EXPECT_EQ(line->editorWidth, 1024u);
    EXPECT_EQ(line->editorHeight, 768u);
    line = CommandLine::parse({"editor", "TestSynth", "--out", "e.png"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->editorWidth, 802u);
    EXPECT_EQ(line->editorHeight, 468u);
    EXPECT_EQ(line->editorPage, EditorPage::Editor);
    EXPECT_TRUE(line->documentPath.empty());
    line = CommandLine::parse(
        {"editor", "TestSynth", "--out", "b.png", "--page", "browser", "--document-path", "out/x.prog"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->editorPage, EditorPage::Browser);
    EXPECT_EQ(line->documentPath, "out/x.prog");
    for (const auto& [name, page] : std::vector<std::pair<std::string, EditorPage>>{
             {"mod", EditorPage::Mod}, {"page2", EditorPage::Second}, {"info", EditorPage::Info},
             {"page3", EditorPage::Third}, {"page8", EditorPage::Eighth}, {"keyboard", EditorPage::Keyboard},
             {"patterns", EditorPage::Patterns}, {"amps", EditorPage::Amps}, {"sounds", EditorPage::Sounds}}) {
        line = CommandLine::parse({"editor", "TestSynth", "--out", "m.png", "--page", name}, error);
        ASSERT_TRUE(line) << error;
        EXPECT_EQ(line->editorPage, page) << name;
    }

    // The three bad sizes fail for different reasons: 800 has no height, 8x600 is too narrow and
    // 99999 is too tall.
    const std::vector<std::pair<std::vector<std::string>, const char*>> mistakes = {
        {{"editor"}, "editor needs an extension name"},
        {{"editor", "TestSynth"}, "editor needs --out"},
        {{"editor", "TestSynth", "--out", "e.png", "--size", "800"}, "invalid --size '800'"},
        {{"editor", "TestSynth", "--out", "e.png", "--size", "8x600"}, "invalid --size"},
        {{"editor", "TestSynth", "--out", "e.png", "--size", "800x99999"}, "invalid --size"},
        {{"editor", "TestSynth", "--out", "e.png", "--midi", "a.mid"}, "applies to 'render' only"},
        {{"render", "TestSynth", "--midi", "a", "--out", "b", "--size", "9x9"}, "applies to 'editor' only"},
        {{"list", "--out", "x"}, "applies to 'render' and 'editor' only"},
        {{"render", "TestSynth", "--midi", "a", "--out", "b", "--page", "browser"}, "applies to 'editor' only"},
        {{"render", "TestSynth", "--midi", "a", "--out", "b", "--document-path", "p"}, "applies to 'editor' only"},
    };
    // Which pages there are is the extension's to say: the editor command answers a name
    // of none the host knows once it has loaded the extension.
    line = CommandLine::parse({"editor", "TestSynth", "--out", "m.png", "--page", "mixer"}, error);
    // A page name the host does not know still parses; the name is kept in unknownPage so that the
    // command can answer later with the extension's own list.
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->unknownPage, "mixer");
    for (const auto& [args, reason] : mistakes) {
        EXPECT_FALSE(CommandLine::parse(args, error)) << reason;
        EXPECT_NE(error.find(reason), std::string::npos) << "expected '" << reason << "', got '" << error << "'";
    }
}

// Loads TestSynth anew for each test, so parameter changes made in one test do not reach the next
// through the extension member. The HOME folder is static instead: the first SetUp creates it and
// it lasts until the process ends. HOME is set before the load, so code run by loading already
// sees it.
class EditorPicture : public ::testing::Test {
protected:
    void SetUp() override {
        // The browser reads the user's programs, which the extension keeps under HOME.
        static TemporaryFolder home;
        ::setenv("HOME", home.path().c_str(), 1);
        std::string error;
        extension = loader.load("TestSynth", error);
        ASSERT_NE(extension, nullptr) << error;
    }

    // Uses EXPECT because the ASSERT macros cannot return from a function with a result. A failed
    // render therefore marks the test and hands back an empty image.
    EditorImage draw(uint32_t width = 802, uint32_t height = 468) {
        std::string error;
        auto image = EditorRenderer::render(*extension, width, height, error);
        EXPECT_TRUE(image) << error;
        return image ? *image : EditorImage{};
    }

    // Pixels that differ inside a rectangle of the picture.
    static int changed(const EditorImage& a, const EditorImage& b, int x0, int y0, int x1, int y1) {
        // The right and bottom bounds are excluded, so neighbouring rectangles share no pixel and
        // 0, 0, 802, 468 covers a whole default picture.
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                count += a.pixel(uint32_t(x), uint32_t(y)) != b.pixel(uint32_t(x), uint32_t(y));
        return count;
    }

    // Declared ahead of the extension, so it is destroyed after it.
    const host::ExtensionLoader loader{TESTSYNTH_EXTENSIONS_DIR};
    std::unique_ptr<host::Extension> extension;
};

TEST_F(EditorPicture, DrawingTwiceGivesTheSamePixels) {
    const EditorImage first = draw();
    const EditorImage second = draw();
    // Without this size check two empty pictures from failed renders would compare as equal.
    ASSERT_EQ(first.pixels.size(), size_t(802) * 468);
    EXPECT_EQ(first.pixels, second.pixels);
}

TEST_F(EditorPicture, EveryControlShowsItsParametersValue) {
    const EditorImage before = draw();
    // The controls sit in columns of 140 points from x = 68 (34 for the learn strip,
    // 34 inside the editor), between y = 130 and 300.
    auto tree = extension->audioUnit()->parameterTree();
    // The loop below indexes five parameters and maps each to a column; the last one spans x = 628
    // to 768, still inside the 802-point width.
    ASSERT_EQ(tree->allParameters().size(), 5u);
    EditorImage previous = before;
    for (int parameter = 0; parameter < 5; ++parameter) {
        SCOPED_TRACE(parameter);
        const auto& p = tree->allParameters()[size_t(parameter)];
        // Jumps to the far end of the range, so the value moves by at least 0.5 whatever it was:
        // 0.5 goes to 1 and 0.6 goes to 0. A smaller step might not change enough pixels to count.
        p->setValue(p->value() > 0.5f ? 0.0f : 1.0f);
        const EditorImage after = draw();
        const int left = 68 + 140 * parameter;
        EXPECT_GT(changed(previous, after, left, 130, left + 140, 320), 50);
        // Nothing outside that control's column moved.
        EXPECT_EQ(changed(previous, after, 0, 0, left, 468) + changed(previous, after, left + 140, 0, 802, 468), 0);
        // Parameters stay flipped, so each picture must be compared with the one just before it.
        // Comparing with the first picture would also show the earlier columns as changed.
        previous = after;
    }
}

// Draws editor, browser, browser, editor on one extension, in that order, to show that the page is
// chosen per render and leaves nothing behind. The left area compared below holds 367 x 468 =
// 171756 pixels, so the 50000 demanded is a little under a third of it.
TEST_F(EditorPicture, TheBrowserPageShowsTheBrowserOverTheEditor) {
    std::string error;
    const auto editor = EditorRenderer::render(*extension, 802, 468, error);
    const auto browser = EditorRenderer::render(*extension, 802, 468, error, EditorPage::Browser);
    ASSERT_TRUE(editor && browser) << error;
    const auto again = EditorRenderer::render(*extension, 802, 468, error, EditorPage::Browser);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->pixels, browser->pixels);
    // The popover covers a good part of the editor's left half and nothing of its right edge.
    EXPECT_GT(changed(*editor, *browser, 34, 0, 401, 468), 50000);
    EXPECT_EQ(changed(*editor, *browser, 700, 0, 802, 468), 0);
    // Drawing the editor closes the browser again.
    const auto closed = EditorRenderer::render(*extension, 802, 468, error);
    ASSERT_TRUE(closed) << error;
    EXPECT_EQ(closed->pixels, editor->pixels);
}

TEST_F(EditorPicture, ScalesIntoTheHostViewAndRefusesSillySizes) {
    const EditorImage large = draw(1604, 936);
    const EditorImage normal = draw();
    // At scale 2 the title's first pixels lie at twice their place.
    int differing = 0;
    // Samples every third pixel in both directions and compares only the top byte of each, at
    // doubled coordinates: (300, 150) in the normal picture against (600, 300) in the large one.
    // The last sample, (801, 465), maps to (1602, 930), which still lies inside 1604 x 936.
    for (uint32_t y = 0; y < 468; y += 3)
        for (uint32_t x = 0; x < 802; x += 3)
            differing += (large.pixel(2 * x, 2 * y) >> 24) != (normal.pixel(x, y) >> 24);
    EXPECT_EQ(differing, 0);
    std::string error;
    EXPECT_FALSE(EditorRenderer::render(*extension, 4, 4, error));
    EXPECT_NE(error.find("out of range"), std::string::npos);
}

// Each version of the entry table is read only as far as it goes: the browser and the
// document path need version 3, and fields past a table's end are never called.
TEST(EditorEntryVersions, OlderTablesDrawTheEditorOnlyAndTakeNoDocumentPath) {
    // These are static so that the lambdas below can use them without a capture; only a lambda
    // without captures converts to the plain function pointer the table holds.
    static int called = 0;
    static uint32_t lastPage = 99;
    auto drawEditor = +[](au::ViewController*, uint32_t, uint32_t, uint32_t*) { return ++called, true; };
    auto drawPage = +[](au::ViewController*, uint32_t page, uint32_t, uint32_t, uint32_t*) {
        lastPage = page;
        return ++called, true;
    };
    auto setDocumentPath = +[](const char*) { ++called; };
    for (uint32_t version : {1u, 2u, 3u}) {
        SCOPED_TRACE(version);
        // Older tables are given every field, as if memory beyond their end held pointers.
        const SorvikExtensionInterface table{version, nullptr, nullptr, drawEditor, drawPage, setDocumentPath};
        // The table lives on the stack and is passed by address, so it is declared before the
        // extension and outlives it.
        const host::Extension extension("Old", "", &table, std::make_shared<au::ViewController>(), nullptr);
        std::string error;
        for (EditorPage page : {EditorPage::Editor, EditorPage::Browser}) {
            called = 0;
            // The value 99 marks that drawPage has not run in this pass; drawEditor leaves it
            // alone.
            lastPage = 99;
            // Version 1 draws nothing, version 2 draws the editor page only and version 3 draws
            // both pages.
            const bool drawable = version == 3 || (version == 2 && page == EditorPage::Editor);
            EXPECT_EQ(EditorRenderer::render(extension, 16, 16, error, page).has_value(), drawable);
            EXPECT_EQ(called, drawable ? 1 : 0);
            // With version 3 even the plain editor goes through drawPage: one call was counted and
            // lastPage was overwritten, which drawEditor would not do.
            if (version == 3) {
                EXPECT_EQ(lastPage, page == EditorPage::Browser ? kSorvikExtensionPageBrowser
                                                                : kSorvikExtensionPageEditor);
            }
            if (!drawable) {
                EXPECT_NE(error.find("interface version " + std::to_string(version)), std::string::npos) << error;
            }
        }
        called = 0;
        EXPECT_EQ(extension.setDocumentPath("/x"), version == 3);
        EXPECT_EQ(called, version == 3 ? 1 : 0);
    }
}

// A file that cannot be opened reads as an empty string.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EditorCommandLine, WritesAPngOfTheEditorOrOfTheBrowser) {
    TemporaryFolder folder;
    const std::string log = folder.file("log.txt");
    // The extension keeps its user files under HOME, here the test's folder.
    auto run = [&](const std::string& arguments) {
        // Single quotes keep paths with spaces whole in the shell. Both output streams go to the
        // log, which each run truncates, so it holds the output of the latest run only.
        const std::string command = "HOME='" + folder.path() + "' '" + SORVIK_HOST_PROGRAM + "' " + arguments +
                                    " --extensions '" + TESTSYNTH_EXTENSIONS_DIR + "' >'" + log + "' 2>&1";
        // std::system returns a wait status, not an exit code. The -1 for an abnormal end matches
        // neither the 0 nor the 1 expected below.
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    const std::string editor = folder.file("editor.png");
    const std::string browser = folder.file("browser.png");
    ASSERT_EQ(run("editor TestSynth --out '" + editor + "'"), 0) << readAll(log);
    // Creates an empty regular file, which is enough for the document path to be accepted.
    std::ofstream(folder.file("shared")) << "";
    ASSERT_EQ(run("editor TestSynth --page browser --document-path '" + folder.file("shared") + "' --out '" +
                  browser + "'"),
              0)
        << readAll(log);
    // A PNG file starts with one non-ASCII byte followed by the letters PNG, hence the offset of
    // 1.
    EXPECT_EQ(readAll(editor).substr(1, 3), "PNG");
    EXPECT_EQ(readAll(browser).substr(1, 3), "PNG");
    EXPECT_NE(readAll(editor), readAll(browser));

    EXPECT_NE(run("editor NoSuchSynth --out '" + editor + "'"), 0);

    // A document path that names no file, a folder or a FIFO is refused by name, and no
    // picture is drawn.
    std::filesystem::create_directory(folder.file("folder"));
    // Opening a FIFO for reading normally blocks until a writer appears, so a program that tried
    // it here would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);
    for (const char* name : {"missing", "folder", "fifo"}) {
        // The successful run above left this picture, and the check that no file exists would
        // otherwise find it.
        std::filesystem::remove(browser);
        EXPECT_EQ(run("editor TestSynth --page browser --document-path '" + folder.file(name) + "' --out '" +
                      browser + "'"),
                  1)
            << name;
        const std::string output = readAll(log);
        EXPECT_NE(output.find(folder.file(name)), std::string::npos) << output;
        // The refusal must be exactly one line across both output streams.
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
        EXPECT_FALSE(std::filesystem::exists(browser)) << name;
    }
}

TEST(EditorCommandLine, APageTheExtensionLacksIsAnsweredWithThePagesItDraws) {
    TemporaryFolder folder;
    const std::string log = folder.file("log.txt");
    auto run = [&](const std::string& page) {
        const std::string command = "HOME='" + folder.path() + "' '" + SORVIK_HOST_PROGRAM + "' editor TestSynth --page " +
                                    page + " --out '" + folder.file("p.png") + "' --extensions '" +
                                    TESTSYNTH_EXTENSIONS_DIR + "' >'" + log + "' 2>&1";
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    // The two cases take different routes: nosuchpage is a name the host does not know, while mod
    // is one it knows but this extension lacks, so the answer calls it the modulation page.
    const struct {
        const char* page;
        const char* answer;
    } cases[] = {
        {"nosuchpage", "sorvik-host: extension 'TestSynth' has no page 'nosuchpage'; its pages: editor, browser\n"},
        {"mod", "sorvik-host: extension 'TestSynth' has no modulation page; its pages: editor, browser\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.page), 1) << c.page;
        const std::string said = readAll(log);
        EXPECT_NE(said.find(c.answer), std::string::npos) << said;
        EXPECT_EQ(said.find("page2 to page8"), std::string::npos) << "only the extension's own pages: " << said;
    }
    // Checked once after both runs, since they share the output path and neither may create it.
    EXPECT_FALSE(std::filesystem::exists(folder.file("p.png")));
}

} // namespace
