// The editor command end to end: the TestSynth extension's editor drawn through its
// entry, in process and through the built sorvik-host.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "TemporaryFolder.h"
#include "host/CommandLine.h"
#include "host/EditorRenderer.h"
#include "host/ExtensionLoader.h"

// Fontconfig, loaded with the extension's text drawing, keeps its configuration until exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

namespace {

using host::CommandLine;
using host::EditorImage;
using host::EditorRenderer;
using host::test::TemporaryFolder;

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

    const std::vector<std::pair<std::vector<std::string>, const char*>> mistakes = {
        {{"editor"}, "editor needs an extension name"},
        {{"editor", "TestSynth"}, "editor needs --out"},
        {{"editor", "TestSynth", "--out", "e.png", "--size", "800"}, "invalid --size '800'"},
        {{"editor", "TestSynth", "--out", "e.png", "--size", "8x600"}, "invalid --size"},
        {{"editor", "TestSynth", "--out", "e.png", "--size", "800x99999"}, "invalid --size"},
        {{"editor", "TestSynth", "--out", "e.png", "--midi", "a.mid"}, "applies to 'render' only"},
        {{"render", "TestSynth", "--midi", "a", "--out", "b", "--size", "9x9"}, "applies to 'editor' only"},
        {{"list", "--out", "x"}, "applies to 'render' and 'editor' only"},
    };
    for (const auto& [args, reason] : mistakes) {
        EXPECT_FALSE(CommandLine::parse(args, error)) << reason;
        EXPECT_NE(error.find(reason), std::string::npos) << "expected '" << reason << "', got '" << error << "'";
    }
}

class EditorPicture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        extension = loader.load("TestSynth", error);
        ASSERT_NE(extension, nullptr) << error;
    }

    EditorImage draw(uint32_t width = 802, uint32_t height = 468) {
        std::string error;
        auto image = EditorRenderer::render(*extension, width, height, error);
        EXPECT_TRUE(image) << error;
        return image ? *image : EditorImage{};
    }

    // Pixels that differ inside a rectangle of the picture.
    static int changed(const EditorImage& a, const EditorImage& b, int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                count += a.pixel(uint32_t(x), uint32_t(y)) != b.pixel(uint32_t(x), uint32_t(y));
        return count;
    }

    const host::ExtensionLoader loader{TESTSYNTH_EXTENSIONS_DIR};
    std::unique_ptr<host::Extension> extension;
};

TEST_F(EditorPicture, DrawingTwiceGivesTheSamePixels) {
    const EditorImage first = draw();
    const EditorImage second = draw();
    ASSERT_EQ(first.pixels.size(), size_t(802) * 468);
    EXPECT_EQ(first.pixels, second.pixels);
}

TEST_F(EditorPicture, EveryControlShowsItsParametersValue) {
    const EditorImage before = draw();
    // The controls sit in columns of 140 points from x = 68 (34 for the learn strip,
    // 34 inside the editor), between y = 130 and 300.
    auto tree = extension->audioUnit()->parameterTree();
    ASSERT_EQ(tree->allParameters().size(), 5u);
    EditorImage previous = before;
    for (int parameter = 0; parameter < 5; ++parameter) {
        SCOPED_TRACE(parameter);
        const auto& p = tree->allParameters()[size_t(parameter)];
        p->setValue(p->value() > 0.5f ? 0.0f : 1.0f);
        const EditorImage after = draw();
        const int left = 68 + 140 * parameter;
        EXPECT_GT(changed(previous, after, left, 130, left + 140, 320), 50);
        // Nothing outside that control's column moved.
        EXPECT_EQ(changed(previous, after, 0, 0, left, 468) + changed(previous, after, left + 140, 0, 802, 468), 0);
        previous = after;
    }
}

TEST_F(EditorPicture, ScalesIntoTheHostViewAndRefusesSillySizes) {
    const EditorImage large = draw(1604, 936);
    const EditorImage normal = draw();
    // At scale 2 the title's first pixels lie at twice their place.
    int differing = 0;
    for (uint32_t y = 0; y < 468; y += 3)
        for (uint32_t x = 0; x < 802; x += 3)
            differing += (large.pixel(2 * x, 2 * y) >> 24) != (normal.pixel(x, y) >> 24);
    EXPECT_EQ(differing, 0);
    std::string error;
    EXPECT_FALSE(EditorRenderer::render(*extension, 4, 4, error));
    EXPECT_NE(error.find("out of range"), std::string::npos);
}

TEST(EditorCommandLine, WritesAPngOfTheEditor) {
    TemporaryFolder folder;
    const std::string out = folder.file("editor.png");
    const std::string log = folder.file("log.txt");
    const std::string command = std::string("'") + SORVIK_HOST_PROGRAM + "' editor TestSynth --out '" + out +
                                "' --extensions '" + TESTSYNTH_EXTENSIONS_DIR + "' >'" + log + "' 2>&1";
    const int raw = std::system(command.c_str());
    std::ifstream logFile(log);
    const std::string output((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << output;
    std::ifstream png(out, std::ios::binary);
    char magic[8] = {};
    png.read(magic, sizeof magic);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");

    const std::string missing = std::string("'") + SORVIK_HOST_PROGRAM + "' editor NoSuchSynth --out '" + out +
                                "' --extensions '" + TESTSYNTH_EXTENSIONS_DIR + "' >'" + log + "' 2>&1";
    const int failed = std::system(missing.c_str());
    EXPECT_TRUE(WIFEXITED(failed) && WEXITSTATUS(failed) != 0);
}

} // namespace
