/*
 * Covers text field editing, alerts and the document picker, each seen through its delegate or
 * handler. The alert and picker tests share a fixture that puts a root controller in a window and
 * the main run loop on a virtual clock. They present a controller, run the loop until it is idle,
 * and then read the result, because handlers and picker answers arrive from the loop and not from
 * the presenting call. The picker gets its path from a provider that is static state, so the
 * fixture clears it after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "foundation/Clock.h"
#include "foundation/Containers.h"
#include "foundation/RunLoop.h"
#include "ui/AlertController.h"
#include "ui/DocumentPicker.h"
#include "ui/TextField.h"
#include "ui/Window.h"

namespace {

class FieldLog : public ui::TextFieldDelegate {
public:
    // While false, the return key is reported to the delegate but editing goes on.
    bool allowReturn = false;
    std::vector<std::string> log;
    bool textFieldShouldReturn(ui::TextField& f) override
    {
        log.push_back("return " + f.text());
        return allowReturn;
    }
    void textFieldDidBeginEditing(ui::TextField&) override { log.push_back("begin"); }
    void textFieldDidEndEditing(ui::TextField& f) override { log.push_back("end " + f.text()); }
};

class PickLog : public ui::DocumentPickerDelegate {
public:
    // One entry for each callback, holding the paths of that call, so the outer size counts the
    // calls.
    std::vector<std::vector<std::string>> picked;
    int cancelled = 0;
    void documentPickerDidPickDocumentsAtURLs(ui::DocumentPicker&, const std::vector<std::string>& paths) override
    {
        picked.push_back(paths);
    }
    void documentPickerWasCancelled(ui::DocumentPicker&) override { ++cancelled; }
};

class Presenting : public ::testing::Test {
protected:
    void SetUp() override
    {
        fnd::RunLoop::main().reset();
        fnd::RunLoop::main().setClock(std::make_shared<fnd::VirtualClock>());
        // With the root in a window, the controllers it presents get their views into that window
        // too.
        window->setRootViewController(root);
    }
    void TearDown() override
    {
        // The providers set by the tests capture local variables by reference, so none may stay
        // installed once a test has ended.
        ui::DocumentPicker::setPathProvider(nullptr);
        fnd::RunLoop::main().reset();
    }

    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(cg::Rect(0, 0, 320, 480));
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
};

} // namespace

TEST(TextFieldEntry, TypingAndTheReturnKeyReachTheDelegate)
{
    ui::TextField field(cg::Rect(0, 0, 200, 30));
    ui::TextField other(cg::Rect(0, 40, 200, 30));
    FieldLog delegate;
    field.setDelegate(&delegate);
    field.insertText("ignored"); // not editing yet
    EXPECT_FALSE(field.pressReturnKey());

    ASSERT_TRUE(field.becomeFirstResponder());
    field.insertText("Lead é");
    field.deleteBackward(); // removes the whole two-byte letter
    field.insertText("X");
    // In UTF-8 "Lead é" has 7 bytes. Deleting the letter leaves the 5 bytes of "Lead " and the X
    // completes the text; removing a single byte would have left half a character.
    EXPECT_EQ(field.text(), "Lead X");
    EXPECT_FALSE(field.pressReturnKey());
    EXPECT_TRUE(field.isEditing());

    delegate.allowReturn = true;
    int exits = 0;
    // Counts the times editing ends through the return key; the refused press above came before
    // this target and did not end editing.
    field.addTarget([&](ui::Control&) { ++exits; }, ui::ControlEvents::EditingDidEndOnExit);
    EXPECT_TRUE(field.pressReturnKey());
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(field.isEditing());
    // The press before editing began left no entry. The two returns are the refused one and the
    // accepted one, and "end" follows the accepted one.
    EXPECT_EQ(delegate.log, (std::vector<std::string>{"begin", "return Lead X", "return Lead X", "end Lead X"}));

    // Only one field edits at a time.
    field.becomeFirstResponder();
    // Taking over is enough to end editing in the first field; nobody resigns it explicitly.
    other.becomeFirstResponder();
    EXPECT_FALSE(field.isEditing());
    EXPECT_EQ(ui::TextField::currentFirstResponder(), &other);
}

TEST_F(Presenting, AnAlertActionDismissesTheAlertAndThenRunsItsHandler)
{
    auto alert = ui::AlertController::alertControllerWithTitle("Delete?", "It cannot be undone.",
                                                               ui::AlertControllerStyle::Alert);
    std::vector<std::string> ran;
    alert->addAction(ui::AlertAction::actionWithTitle("Cancel", ui::AlertActionStyle::Cancel,
                                                      [&](ui::AlertAction& a) { ran.push_back(a.title()); }));
    alert->addAction(ui::AlertAction::actionWithTitle("Delete", ui::AlertActionStyle::Destructive,
                                                      [&](ui::AlertAction& a) { ran.push_back(a.title()); }));
    root->presentViewController(alert, true);
    EXPECT_EQ(root->presentedViewController(), alert);
    EXPECT_EQ(alert->view()->window(), window.get());
    // The button frames compared below, and the point tapped, need this layout pass.
    window->layoutIfNeeded();
    // The cancel button sits below the other.
    EXPECT_GT(alert->buttonForAction(0)->frame().minY(), alert->buttonForAction(1)->frame().minY());

    // Indexes follow the order of adding, so 1 is Delete even though it is drawn above Cancel.
    const auto button = alert->buttonForAction(1);
    // Worked out while the alert is still in the window, since the tap takes it away.
    const cg::Point p = button->convertPointToView(button->bounds().center(), nullptr);
    auto t = window->touchDown(p);
    window->touchUp(t, p);
    EXPECT_FALSE(alert->triggerAction(0)); // only the first tap counts
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(alert->view()->window(), nullptr);
    // The alert is already gone but its handler still waits for the run loop, so a handler runs
    // when nothing is presented any more.
    EXPECT_TRUE(ran.empty());
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(ran, (std::vector<std::string>{"Delete"}));
}

TEST_F(Presenting, DocumentPickerTakesItsPathFromTheProviderOrCancels)
{
    TempDir dir;
    // Set before any import, since the copies are expected below Containers::temporary().
    fnd::Containers::setRoot(dir / "home");
    const std::string source = dir / "Palette_User.progs";
    // The unnamed stream is destroyed at the end of the statement, which writes and closes the
    // file before a picker reads it.
    std::ofstream(source) << "bank";
    std::filesystem::create_directory(dir / "out");

    struct Case {
        const char* name;
        bool provider;
        // What the provider returns; null means that it declines.
        std::optional<std::string> answer;
        bool exporting;
        std::optional<std::string> expected; // null: cancelled
    };
    // An answer that names an existing folder gets the source's file name appended, so "out"
    // becomes "out/Palette_User.progs", while another path is used as given. A missing parent
    // folder is not created, and the export ends as cancelled.
    const std::vector<Case> cases = {
        {"export into a folder", true, dir / "out", true, dir / "out/Palette_User.progs"},
        {"export to a file path", true, dir / "copy.progs", true, dir / "copy.progs"},
        {"export to a missing folder", true, dir / "none/x.progs", true, std::nullopt},
        {"import an existing file", true, source, false, source},
        {"import a missing file", true, dir / "absent", false, std::nullopt},
        {"provider declines", true, std::nullopt, false, std::nullopt},
        {"no provider", false, std::nullopt, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The provider holds this by reference, so each pass installs its own provider or none
        // before it presents a picker.
        std::vector<std::pair<ui::DocumentPickerMode, std::string>> asked;
        if (c.provider)
            ui::DocumentPicker::setPathProvider([&](ui::DocumentPickerMode mode, const std::string& suggested) {
                asked.emplace_back(mode, suggested);
                return c.answer;
            });
        else
            ui::DocumentPicker::setPathProvider(nullptr);
        auto picker = c.exporting
                          ? ui::DocumentPicker::documentPickerWithURLs({source}, ui::DocumentPickerMode::ExportToService)
                          : ui::DocumentPicker::documentPickerWithDocumentTypes({"public.data"}, ui::DocumentPickerMode::Import);
        // The picker is given the address of this local, so the loop has to be drained within the
        // same pass.
        PickLog log;
        picker->setDelegate(&log);
        root->presentViewController(picker, true);
        EXPECT_TRUE(log.picked.empty() && log.cancelled == 0); // it answers from the run loop
        fnd::RunLoop::main().runUntilIdle();
        EXPECT_EQ(root->presentedViewController(), nullptr);
        if (c.provider) {
            ASSERT_EQ(asked.size(), 1u);
            // An export suggests the bare file name without its folder; an import has nothing to
            // suggest.
            EXPECT_EQ(asked[0].second, c.exporting ? "Palette_User.progs" : "");
        }
        if (c.expected) {
            ASSERT_EQ(log.picked.size(), 1u);
            ASSERT_EQ(log.picked[0].size(), 1u);
            const std::filesystem::path got = log.picked[0][0];
            if (c.exporting) {
                EXPECT_EQ(got, *c.expected);
            } else {
                // An import hands over a copy in the temporary folder, under the same name.
                EXPECT_EQ(got.filename(), std::filesystem::path(*c.expected).filename());
                // Two steps up, because each copy lies in a folder of its own: temporary, then
                // that folder, then the file.
                EXPECT_EQ(got.parent_path().parent_path(), fnd::Containers::temporary());
            }
            std::ifstream in(got);
            std::string content;
            in >> content;
            EXPECT_EQ(content, "bank");
        } else {
            // A decline, a missing file, a missing folder and a missing provider all end in
            // exactly one cancel call and no pick.
            EXPECT_EQ(log.cancelled, 1);
            EXPECT_TRUE(log.picked.empty());
        }
    }
    EXPECT_TRUE(std::filesystem::exists(source)); // an export copies
}

TEST_F(Presenting, AnImportedCopyIsTheReceiversToTakeAndTheOriginalStays)
{
    TempDir dir;
    fnd::Containers::setRoot(dir / "home");
    const std::string original = dir / "kick.wav";
    std::ofstream(original) << "RIFF";
    ui::DocumentPicker::setPathProvider([&](ui::DocumentPickerMode, const std::string&) { return original; });
    std::vector<std::string> copies;
    // The same file is imported twice, to show that the second copy does not reuse the path of the
    // first.
    for (int i = 0; i < 2; ++i) {
        auto picker = ui::DocumentPicker::documentPickerWithDocumentTypes({"public.data"}, ui::DocumentPickerMode::Import);
        PickLog log;
        picker->setDelegate(&log);
        root->presentViewController(picker, true);
        fnd::RunLoop::main().runUntilIdle();
        ASSERT_EQ(log.picked.size(), 1u);
        copies.push_back(log.picked[0].at(0));
        // The receiver moves the copy away, as the file browser's import does.
        std::filesystem::rename(copies.back(), dir / ("taken" + std::to_string(i)));
    }
    // The paths differ although both copies carry the same file name, because their folders
    // differ.
    EXPECT_NE(copies[0], copies[1]);
    EXPECT_TRUE(std::filesystem::exists(original));
    // The emptied folder of the first import is gone.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(copies[0]).parent_path()));
    // Open hands over the file itself.
    auto open = ui::DocumentPicker::documentPickerWithDocumentTypes({"public.data"}, ui::DocumentPickerMode::Open);
    PickLog log;
    open->setDelegate(&log);
    root->presentViewController(open, true);
    fnd::RunLoop::main().runUntilIdle();
    ASSERT_EQ(log.picked.size(), 1u);
    // Compares the whole path, not just the file name as for an import, since no copy is made.
    EXPECT_EQ(log.picked[0], std::vector<std::string>{original});
}
