// The Fornel editor driven headless on the built extension's resources: touches on a
// window, the engine rendered by the test, timers on the run loop's virtual clock; and the
// tooltip texts of the parameters.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "EditorHostWindow.h"
#include "ExtensionEditorFixture.h"
#include "FornelAUv3ViewController.h"
#include "FornelDescriptor.h"
#include "FornelTooltipProvider.h"
#include "FornelValueSlider.h"
#include "foundation/NotificationCenter.h"
#include "plugin/BoxedValue.h"
#include "plugin/SVController.h"
#include "plugin/SVEventNotifier.h"
#include "ui/Application.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Editor = FornelAUv3ViewController;

TEST(FornelTooltips, TextsFollowTheControls) {
    FornelTooltipProvider tips;
    const struct {
        unsigned long index;
        float value;
        const char* text;
    } cases[] = {{1, 1.0f, "127"},    {4, 0.0f, "-2"},      {4, 2.0f / 3.0f, "0"}, {5, 1.0f, "+12"},
                 {6, 0.75f, "+0.50"}, {8, 0.6f, "On"},      {13, 1.0f, "12"},      {14, 0.0f, "-12.00"},
                 {16, 0.0f, "-99"},   {37, 0.5f, "Square"}, {46, 0.7f, "Mono"},    {27, 1.0f, "99"}};
    for (const auto& c : cases) {
        tips.setParameter(c.index, c.value);
        EXPECT_EQ(tips.getTooltip(c.index), c.text) << c.index;
    }
    // The delay time reads as a note value while its tempo sync is on.
    tips.setParameter(9, 0.0f);
    tips.setParameter(8, 0.0f);
    EXPECT_EQ(tips.getTooltip(9), "0");
    tips.setParameter(8, 1.0f);
    EXPECT_EQ(tips.getTooltip(9), "32T");
    tips.setParameter(39, 1.0f);
    tips.setParameter(40, 1.0f);
    EXPECT_EQ(tips.getTooltip(40), "1");
}

class FornelEditorFixture : public ExtensionEditorFixture<Editor> {
protected:
    FornelEditorFixture() : ExtensionEditorFixture(fornel_extension::makeDescriptor, FORNEL_BUNDLE_DIR) {}

    ui::Button& tab(size_t i) { return *editor->layout().tabButtons.at(i); }
    void push(ui::Control& control) {
        auto touch = window->touchDown(centreOf(control));
        window->touchUp(touch, centreOf(control));
        settle();
    }
    std::string title(int index) {
        auto* button = dynamic_cast<ui::Button*>(editor->layout().uiControls.at(size_t(index)).get());
        return button ? button->titleForState(ui::ControlState::Normal).value_or("") : "(none)";
    }
    bool zoneViewsHidden() {
        const auto& l = editor->layout();
        return l.zoneMapBackground->isHidden() && l.zoneDisplayBackground->isHidden() &&
               l.zoneNameLabel->isHidden();
    }
};

TEST_F(FornelEditorFixture, TabsAndInfoButtonsSwitchPages) {
    const auto& layout = editor->layout();
    EXPECT_EQ(layout.currentPageNumber, 0u);
    push(tab(3));
    EXPECT_EQ(layout.currentPageNumber, 3u);
    EXPECT_EQ(layout.zoneNameLabel->text(), "FLT");
    EXPECT_FALSE(layout.pages[3]->isHidden());
    EXPECT_TRUE(layout.pages[0]->isHidden());
    push(tab(3));
    EXPECT_EQ(layout.currentPageNumber, 3u) << "a tab already shown changes nothing";

    push(tab(Editor::kGameInfo));
    EXPECT_EQ(layout.currentPageNumber, 6u);
    EXPECT_TRUE(zoneViewsHidden());
    for (size_t i = 0; i < 6; ++i)
        EXPECT_TRUE(tab(i).isHidden()) << i;
    EXPECT_FALSE(tab(6).isHidden());
    EXPECT_FALSE(tab(7).isHidden());
    push(tab(Editor::kGameInfo));
    EXPECT_EQ(layout.currentPageNumber, 0u) << "the info button again returns to the first page";
    EXPECT_FALSE(zoneViewsHidden());

    // A touch anywhere on an info page returns to the first page.
    push(tab(Editor::kOrvalleInfo));
    EXPECT_EQ(layout.currentPageNumber, 7u);
    auto touch = window->touchDown({150, 150});
    window->touchUp(touch, {150, 150});
    settle();
    EXPECT_EQ(layout.currentPageNumber, 0u);
}

TEST_F(FornelEditorFixture, ButtonsShowTheChoiceOfTheirParameter) {
    setStep(0, 0, 63);
    EXPECT_EQ(title(0), "GAME A: PULSE BASS");
    const auto logo0 = editor->layout().gameLogoImage->image();
    setFromHost(0, 1.0f);
    const std::string last =
        FornelSampleLibrary::displayName(editor->fornelSampleLibrary().getSampleName(62));
    EXPECT_EQ(title(0), last);
    EXPECT_NE(editor->layout().gameLogoImage->image(), logo0) << "the logo follows the multisound's title";
    EXPECT_EQ(editor->layout().gameCopyrightLabel->text(), Editor::rightsNotice(2));

    for (int step = 0; step <= 12; ++step) {
        setFromHost(13, float(step) / 12.0f);
        char expected[16];
        std::snprintf(expected, sizeof expected, "+%2d", step);
        EXPECT_EQ(title(13), expected);
    }
    const char* const octaves[] = {"-2", "-1", "+0", "+1"};
    for (int step = 0; step < 4; ++step) {
        setFromHost(4, float(step) / 3.0f);
        EXPECT_EQ(title(4), octaves[step]);
    }
}

TEST_F(FornelEditorFixture, SlidersAndSwitchesMoveTheirParameters) {
    push(tab(Editor::kAmp));
    auto* slider = dynamic_cast<FornelValueSlider*>(editor->layout().uiControls.at(27).get());
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->resolution(), int(editor->getMacroParameterResolution(27)));
    setStep(27, 0, slider->resolution());
    EXPECT_EQ(slider->intValue(), 0);
    // A quick swipe to the right raises the level one step.
    const cg::Point c = centreOf(*slider);
    auto touch = window->touchDown(c, 1.0);
    window->touchUp(touch, {c.x + 30, c.y}, 1.05);
    settle();
    EXPECT_EQ(stepOf(27, slider->resolution()), 1);

    push(tab(Editor::kLfo));
    auto* toggle = dynamic_cast<ui::Control*>(editor->layout().uiControls.at(38).get());
    ASSERT_NE(toggle, nullptr);
    const bool before = editor->getMacroParameter(38) > 0.5f;
    push(*toggle);
    EXPECT_NE(editor->getMacroParameter(38) > 0.5f, before);
}

TEST_F(FornelEditorFixture, OnePickerAtATime) {
    window = sorvik::testing::showEditorBelowHost(editor, {768, 468}, 600);
    auto& octave = dynamic_cast<ui::Button&>(*editor->layout().uiControls.at(4));
    push(tab(Editor::kPitch));
    octave.sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    const auto first = editor->currentPopoverViewController();
    ASSERT_NE(first, nullptr);
    auto& bend = dynamic_cast<ui::Button&>(*editor->layout().uiControls.at(13));
    bend.sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    EXPECT_EQ(editor->currentPopoverViewController(), first);
}

TEST_F(FornelEditorFixture, ChordModeSilencesTheLeadKeyboard) {
    ASSERT_TRUE(editor->leadKeyboard());
    ASSERT_TRUE(editor->chordKeyboard());
    EXPECT_TRUE(editor->chordKeyboard()->isHidden());
    const cg::Point key = centreOf(*editor->leadKeyboard());
    window->touchDown(key);
    render();
    ASSERT_FALSE(midiOut.empty());
    const Bytes on = midiOut.back();
    ASSERT_EQ(on[0], 0x90);
    EXPECT_TRUE(editor->leadKeyboard()->isTracking());
    midiOut.clear();

    editor->getController()->setParameter(SVPlugin_Parameter_ScaleMode,
                                          velmar::ostin::core::boxed(int32_t(1)));
    fnd::NotificationCenter::defaultCenter().post(SVEventScaleChordModeChanged, nullptr);
    render();
    EXPECT_TRUE(std::find(midiOut.begin(), midiOut.end(), (Bytes{0x80, on[1], 0})) != midiOut.end());
    EXPECT_FALSE(editor->leadKeyboard()->isTracking());
    EXPECT_TRUE(editor->leadKeyboard()->isHidden());
    EXPECT_FALSE(editor->chordKeyboard()->isHidden());
    EXPECT_TRUE(
        std::all_of(editor->stackNotes().begin(), editor->stackNotes().end(), [](int n) { return n == 0; }));
}

TEST_F(FornelEditorFixture, ScreenScrollsWhileShownAndStandsInTheBackground) {
    ASSERT_EQ(editor->layout().screenLayers.size(), 3u);
    double covered = 0;
    for (size_t k = 0; k < 3; ++k) {
        const auto& layer = *editor->layout().screenLayers[k];
        EXPECT_NEAR(layer.frame().minX(), 632.0 / 3 * double(k), 1.0);
        EXPECT_GE(layer.frame().minY(), -1.5);
        EXPECT_LE(layer.frame().minY(), 0.5);
        EXPECT_DOUBLE_EQ(layer.contentsRect().minX(), double(k) / 3);
        covered += layer.contentsRect().width();
    }
    EXPECT_DOUBLE_EQ(covered, 1.0) << "the three layers show the whole frame";
    auto frame = [&] { return editor->backgroundImageGenerator().getOffscreenImage(); };
    const auto before = frame();
    fnd::RunLoop::main().runFor(0.5);
    const auto shown = frame();
    EXPECT_NE(shown, before) << "the timer renews the frame";
    EXPECT_EQ(editor->layout().screenLayers[1]->contents(), shown->cgImage());
    fnd::NotificationCenter::defaultCenter().post(ui::ApplicationDidEnterBackgroundNotification, nullptr);
    fnd::RunLoop::main().runFor(0.5);
    EXPECT_EQ(frame(), shown) << "the picture stands still in the background";
    fnd::NotificationCenter::defaultCenter().post(ui::ApplicationWillEnterForegroundNotification, nullptr);
    fnd::RunLoop::main().runFor(0.5);
    EXPECT_NE(frame(), shown);
}

TEST(FornelEditorWithoutEngine, BuildsNoKeyboardAndNoControls) {
    auto editor = std::make_shared<Editor>(nullptr);
    auto window = std::make_shared<ui::Window>(cg::Rect(0, 0, 768, 468));
    window->setRootViewController(editor);
    window->layoutIfNeeded();
    EXPECT_FALSE(editor->leadKeyboard());
    EXPECT_FALSE(editor->chordKeyboard());
    ASSERT_TRUE(editor->octaveUpButton());
    EXPECT_FALSE(editor->octaveUpButton()->isEnabled());
    EXPECT_FALSE(editor->scaleButton()->isEnabled());
    EXPECT_TRUE(editor->layout().uiControls.empty());
}

} // namespace
