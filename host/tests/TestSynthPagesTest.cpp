// The TestSynth entry table used in process, with the same platform layer as the test,
// so the test can reach the browser that drawPage opened: the document path handed to
// the table is where the browser's export goes and where its import comes from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "audiounit/ExtensionEntry.h"
#include "foundation/Clock.h"
#include "foundation/Containers.h"
#include "foundation/RunLoop.h"
#include "plugin/SorvikAUv3.h"
#include "ui/AUv3ProgramTabViewController.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/SorvikAUv3SynthViewController.h"
#include "ui/SorvikAUv3ViewController.h"
#include "ui/TableViewCell.h"

// Declared by hand so the test can call the entry function directly.
SORVIK_EXTENSION_EXPORT const SorvikExtensionInterface* SorvikExtensionEntry();

namespace {

// A file that cannot be opened gives an empty vector, so a missing export fails the size check in
// the test.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test its own view controller and audio unit, made through the entry table as a host
// would make them.
class TestSynthEntry : public ::testing::Test {
protected:
    void SetUp() override {
        // The loop, its clock and the containers root are set before the entry table creates
        // anything that could use them.
        fnd::RunLoop::main().reset();
        fnd::RunLoop::main().setClock(std::make_shared<fnd::VirtualClock>());
        fnd::Containers::setRoot(home().path());
        entry = SorvikExtensionEntry();
        ASSERT_EQ(entry->version, 8u);
        // The cast is not checked at run time. The shared_ptr takes ownership and deletes the
        // controller itself, with no call back into the table.
        principal.reset(static_cast<SorvikAUv3ViewController*>(entry->createViewController(TESTSYNTH_BUNDLE_DIR)));
        std::string error;
        // A failed creation and a unit of another type both end as null here. The assertion then
        // skips the test body, but TearDown still runs.
        unit = std::dynamic_pointer_cast<SorvikAUv3>(
            principal->createAudioUnitWithComponentDescription(au::ComponentDescription{}, &error));
        ASSERT_TRUE(unit) << error;
    }

    void TearDown() override {
        // The path is held behind the table, not in the fixture, so it is cleared here to keep one
        // test's file out of the next.
        entry->setDocumentPath(nullptr);
        fnd::RunLoop::main().reset();
    }

    // One 32-bit word per pixel, 375336 in all. EXPECT is used because the ASSERT macros cannot
    // appear in a function that returns a value.
    std::vector<uint32_t> draw(uint32_t page) {
        std::vector<uint32_t> pixels(size_t(802) * 468);
        EXPECT_TRUE(entry->drawPage(principal.get(), page, 802, 468, pixels.data()));
        return pixels;
    }

    // The browser the last drawing of the browser page left open.
    std::shared_ptr<AUv3ProgramTabViewController> openBrowser() {
        const auto& editor = principal->editorVc()->editor();
        auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(editor->presentedViewController());
        // Null here means that nothing is presented over the editor, or something other than a
        // navigation controller.
        if (!navigation)
            return nullptr;
        // The front of the stack is its root, so the browser is found even with other controllers
        // pushed above it.
        return std::dynamic_pointer_cast<AUv3ProgramTabViewController>(navigation->viewControllers().front());
    }

    static void push(AUv3ProgramTabViewController& browser, const std::string& title) {
        for (const auto& item : browser.navigationItem().rightBarButtonItems())
            if (item->title() == title) {
                // The loop runs until idle so that work the action queued is done when push
                // returns. Returning at once also avoids iterating on over items the action may
                // have replaced.
                item->performAction();
                fnd::RunLoop::main().runUntilIdle();
                return;
            }
        ADD_FAILURE() << "no button " << title;
    }

    // One for the whole run: the runtime keeps the folders it found for the process.
    static TempDir& home() {
        // Created on the first call and kept until the process ends, so files one test leaves are
        // still there for the next.
        static TempDir folder;
        return folder;
    }

    const SorvikExtensionInterface* entry = nullptr;
    // Members are destroyed in reverse order, so the unit reference is released before the
    // controller that created it.
    std::shared_ptr<SorvikAUv3ViewController> principal;
    std::shared_ptr<SorvikAUv3> unit;
};

TEST_F(TestSynthEntry, TheBrowserPageOpensTheBrowserOverTheEditorAndTheEditorPageClosesIt) {
    const auto editor = draw(kSorvikExtensionPageEditor);
    EXPECT_EQ(openBrowser(), nullptr);
    const auto browser = draw(kSorvikExtensionPageBrowser);
    const auto opened = openBrowser();
    ASSERT_NE(opened, nullptr);
    // It shows the current program's bank, numbered, with the current row selected.
    auto list = std::dynamic_pointer_cast<AUv3ProgramListViewController>(
        opened->tabBarController()->selectedViewController());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->bankName(), "Factory");
    const auto* controller = unit->getKernel()->getProcessor()->getController();
    // Row 0 is labelled 001: the numbers shown count from one, the indices from zero.
    EXPECT_EQ(list->cellForRowAtIndexPath(list->tableView(), ui::IndexPath::forRow(0, 0))->textLabel()->text(),
              "001 : " + controller->getProgramName({0, 0}));
    EXPECT_EQ(list->tableView().indexPathForSelectedRow(), ui::IndexPath::forRow(0, 0));
    // Without this difference the two comparisons below would prove nothing. They require that
    // redrawing an open browser changes no pixel and that closing it restores the editor exactly.
    EXPECT_NE(browser, editor);
    EXPECT_EQ(draw(kSorvikExtensionPageBrowser), browser);
    EXPECT_EQ(draw(kSorvikExtensionPageEditor), editor);
    EXPECT_EQ(openBrowser(), nullptr);

    std::vector<uint32_t> pixels(16 * 16);
    // An unknown page number must be refused, not drawn as some default page.
    EXPECT_FALSE(entry->drawPage(principal.get(), 7, 16, 16, pixels.data()));
}

TEST_F(TestSynthEntry, TheBrowserExportsToAndImportsFromTheDocumentPath) {
    const std::string exported = home().file("shared.testsynth_programs");
    entry->setDocumentPath(exported.c_str());
    draw(kSorvikExtensionPageBrowser);
    auto browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(browser->saveProgramAs("Mine"));
    fnd::RunLoop::main().runUntilIdle();
    auto* controller = unit->getKernel()->getProcessor()->getController();
    // Saving puts the program in bank 2, which was empty before, so the import checks below count
    // from one.
    ASSERT_EQ(controller->numPrograms(2), 1u);

    push(*browser, "Export");
    const std::vector<uint8_t> bytes = readFile(exported);
    // Guards the reads that follow: four leading bytes, then a name from byte 4 up to its zero
    // terminator.
    ASSERT_GT(bytes.size(), 84u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{0, 1, 0, 0}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[4])), "TestSynth");

    // Importing the same file appends its program; with no path the picker cancels.
    push(*browser, "Import");
    EXPECT_EQ(controller->numPrograms(2), 2u);
    entry->setDocumentPath(nullptr);
    push(*browser, "Import");
    EXPECT_EQ(controller->numPrograms(2), 2u);
}

} // namespace
