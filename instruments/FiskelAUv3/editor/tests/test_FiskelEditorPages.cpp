// The Fiskel editor on the built extension with the run loop's virtual clock: the
// play-position timer of the SAMPLE page, and the tooltips and parameter writes of the
// ARP and EFFECT pages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ExtensionEditorFixture.h"
#include "FiskelAUv3ViewController.h"
#include "FiskelDescriptor.h"
#include "effects/SXCadrixFxLibrary.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "padengine/CorvoPlugin.h"
#include "plugin/CParameter.h"
#include "ui/TooltipSubView.h"

namespace {

using Editor = FiskelAUv3ViewController;

class FiskelEditorPages : public ExtensionEditorFixture<Editor> {
protected:
    FiskelEditorPages() : ExtensionEditorFixture(fiskel_extension::makeDescriptor, FISKEL_BUNDLE_DIR) {}

    velmar::sorvik::plugin::corvo::CorvoPlugin& engine() {
        return dynamic_cast<velmar::sorvik::plugin::corvo::CorvoPlugin&>(
            *kernel().getPlugin()->getProcessor()->getGenerator());
    }
    std::string bubbleText() {
        const auto bubble = editor->tooltip() ? editor->tooltip()->currentView() : nullptr;
        return bubble ? bubble->valueStr() : std::string();
    }
    cg::Rect bubbleFrame() {
        const auto bubble = editor->tooltip() ? editor->tooltip()->currentView() : nullptr;
        return bubble ? bubble->frame() : cg::Rect();
    }
    void showPage(Editor::Page page) {
        editor->pageButtons()[size_t(page)]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
        window->layoutIfNeeded();
        settle();
    }
};

TEST_F(FiskelEditorPages, PlayPositionFollowsTheSoundingPartEverySixtiethOfASecond) {
    ASSERT_GE(editor->currentSampleFrames(), 2u) << "the factory kit has a sample";
    engine().engine().waitForSamples();
    const auto& indicator = editor->playIndicators().at(0);
    const auto& address = editor->regionEditor()->addressViews().at(0);
    EXPECT_EQ(indicator->alpha(), 0.0);

    editor->padButtons()[0]->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    render(4);
    const float early = engine().getStatus(0);
    ASSERT_GE(early, 0.0f);
    // Nothing moves between ticks; within one sixtieth of a second the timer shows the part.
    EXPECT_EQ(indicator->alpha(), 0.0);
    fnd::RunLoop::main().runFor(1.0 / 60.0);
    EXPECT_EQ(indicator->alpha(), 1.0);
    EXPECT_FALSE(indicator->isHidden());
    EXPECT_FALSE(address->isHidden());
    const cg::Rect area = editor->regionEditor()->bounds();
    EXPECT_NEAR(address->frame().minX(), area.width() * early, 0.5);

    // The line follows the play position from tick to tick.
    render(8);
    const float later = engine().getStatus(0);
    ASSERT_GT(later, early);
    EXPECT_NEAR(address->frame().minX(), area.width() * early, 0.5) << "not before the next tick";
    fnd::RunLoop::main().runFor(1.0 / 60.0);
    EXPECT_NEAR(address->frame().minX(), area.width() * later, 0.5);

    // Silent again: the indicator fades out and the line goes.
    editor->padButtons()[0]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    for (int i = 0; i < 400 && engine().getStatus(0) >= 0.0f; ++i)
        render();
    ASSERT_LT(engine().getStatus(0), 0.0f);
    fnd::RunLoop::main().runFor(1.0 / 60.0);
    EXPECT_TRUE(address->isHidden());
    fnd::RunLoop::main().runFor(0.5);
    EXPECT_EQ(indicator->alpha(), 0.0);

    // Off screen the timer stops: a sounding part lights nothing.
    window->setRootViewController(nullptr);
    editor->padButtons()[0]->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    render(4);
    ASSERT_GE(engine().getStatus(0), 0.0f);
    fnd::RunLoop::main().runFor(0.2);
    EXPECT_EQ(indicator->alpha(), 0.0);
}

TEST_F(FiskelEditorPages, ArpButtonsWriteEveryPushAndShowTheirTooltipOverTheirGroup) {
    showPage(Editor::kArpPage);
    struct Case {
        const std::vector<std::shared_ptr<ui::Button>>& buttons;
        int index;
        int steps;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {editor->arpModeButtons(), Editor::kArpMode, 4, {"Up", "Down", "Up/Down", "As Played"}},
        {editor->arpRateButtons(),
         Editor::kArpRate,
         12,
         {"1/1", "1/2", "1/2T", "1/4", "1/4T", "1/8", "1/8T", "1/16", "1/16T", "1/32", "1/32T", "1/64"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ASSERT_EQ(c.buttons.size(), c.texts.size());
        cg::Rect group = editor->tooltip()->convertFrame(*c.buttons.front());
        for (const auto& button : c.buttons)
            group = group.unionWith(editor->tooltip()->convertFrame(*button));
        for (size_t i = 0; i < c.buttons.size(); ++i) {
            c.buttons[i]->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
            settle();
            EXPECT_EQ(stepOf(c.index, c.steps), int(i));
            EXPECT_EQ(bubbleText(), c.texts[i]);
            EXPECT_TRUE(c.buttons[i]->isSelected());
        }
        // The tooltip sits over the whole group, whichever button was pushed.
        EXPECT_TRUE(bubbleFrame().intersects(group));
        // Pushing the selected button again sends its value again.
        size_t sent = 0;
        const auto id = fnd::NotificationCenter::defaultCenter().addObserver(
            "SVEventMacroParameterUpdated", nullptr, [&](const fnd::Notification&) { ++sent; });
        editor->setMacroParameter(c.index, 0.0f); // behind the editor's back: the engine moves away
        settle();
        sent = 0;
        c.buttons.back()->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
        settle();
        fnd::NotificationCenter::defaultCenter().removeObserver(id);
        EXPECT_EQ(stepOf(c.index, c.steps), int(c.buttons.size()) - 1);
        EXPECT_GE(sent, 1u);
    }
}

TEST_F(FiskelEditorPages, ArpSwitchesFollowEachOtherAndShowTheirState) {
    showPage(Editor::kArpPage);
    setStep(Editor::kArpSwitch, 0, 2);
    EXPECT_EQ(editor->arpSwitchLabel()->text(), "OFF");
    editor->headerArpSwitch()->setValue(1.0f);
    editor->headerArpSwitch()->sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    settle();
    EXPECT_EQ(stepOf(Editor::kArpSwitch, 2), 1);
    EXPECT_EQ(editor->arpSwitch()->value(), 1.0f);
    EXPECT_EQ(editor->arpSwitchLabel()->text(), "ON");
    EXPECT_EQ(bubbleText(), "On");
    editor->arpSwitch()->setValue(0.0f);
    editor->arpSwitch()->sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    settle();
    EXPECT_EQ(editor->headerArpSwitch()->value(), 0.0f);
    EXPECT_EQ(editor->arpSwitchLabel()->text(), "OFF");
    EXPECT_EQ(bubbleText(), "Off");
}

TEST_F(FiskelEditorPages, EffectPageNamesTheTypeAndTheWarpPadShowsItsPairs) {
    showPage(Editor::kEffectPage);
    const int steps = editor->stepCount(Editor::kFxType);
    ASSERT_GT(steps, 3);
    // The type's tooltip text is its name; choosing a row selects it in the list.
    editor->didSelectRowAtIndexPath(*editor->fxTypeTable(), ui::IndexPath::forRow(3, 0));
    settle();
    EXPECT_EQ(editor->getTooltipText(Editor::kFxType), SXCadrixFxLibrary::getEffectName(3));
    EXPECT_EQ(editor->fxTypeTable()->indexPathForSelectedRow(), ui::IndexPath::forRow(3, 0));
    const std::string caption1 = editor->effectEditLabel1()->text();
    const std::string caption2 = editor->effectEditLabel2()->text();
    ASSERT_FALSE(caption1.empty());
    ASSERT_FALSE(caption2.empty());
    // The second caption reads upwards along the inside of the pad's left edge.
    const cg::Rect side = editor->effectEditLabel2()->frame();
    EXPECT_NEAR(side.minX(), 320, 1e-6);
    EXPECT_NEAR(side.minY(), 136, 1e-6);
    EXPECT_NEAR(side.width(), 14, 1e-6);
    EXPECT_NEAR(side.height(), 186, 1e-6);

    // The pad's top-right corner sends 1.0 for both edits, and while touched the pad
    // shows "caption=value" for both.
    auto pad = editor->xyPad();
    const cg::Rect frame = pad->convertRectToView(pad->bounds(), nullptr);
    auto touch = window->touchDown(frame.center());
    settle();
    window->touchMove(touch, {frame.maxX() - 1, frame.minY() + 1});
    settle();
    EXPECT_EQ(editor->getMacroParameter(Editor::kFxEdit1), 1.0f);
    EXPECT_EQ(editor->getMacroParameter(Editor::kFxEdit2), 1.0f);
    EXPECT_EQ(bubbleText(), caption1 + "=" + editor->getTooltipText(Editor::kFxEdit1) + ", " + caption2 +
                                "=" + editor->getTooltipText(Editor::kFxEdit2));
    window->touchUp(touch, {frame.maxX() - 1, frame.minY() + 1});
    settle();

    // Bypass has no edit captions: the pad's text is empty.
    editor->didSelectRowAtIndexPath(*editor->fxTypeTable(), ui::IndexPath::forRow(0, 0));
    settle();
    EXPECT_EQ(editor->padTooltipText(), "");

    // The volume slider shows its value when touched.
    editor->volumeSlider()->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    settle();
    EXPECT_EQ(bubbleText(), editor->getTooltipText(Editor::kVolume));
}

TEST_F(FiskelEditorPages, AFastSwipeSkipsTheSlidersItJumpsAndGoesOnEditingWhereItLands) {
    const int steps = 481;
    for (int part = 0; part < 8; ++part)
        editor->setMacroParameter(Editor::calcParamIndex(0, part),
                                  CParameter::RegulateFromInt(240, steps, 0));
    settle();
    auto pitchStep = [&](int part) { return stepOf(Editor::calcParamIndex(0, part), steps); };
    auto at = [&](int part, double fraction) {
        const auto& slider = editor->partSliders()[size_t(part)];
        const cg::Rect r = slider->convertRectToView(slider->bounds(), nullptr);
        return cg::Point{r.midX(), r.maxY() - 3 - (r.height() - 6) * fraction};
    };
    // Landing only highlights.
    auto touch = window->touchDown(at(2, 0.5));
    settle();
    EXPECT_TRUE(editor->highlightedFlags()[2]);
    EXPECT_EQ(pitchStep(2), 240);
    // Moving on the slider sets it from the finger's height.
    window->touchMove(touch, at(2, 0.9));
    settle();
    EXPECT_GT(pitchStep(2), 350);
    // One move jumps from slider 2 to slider 6: the sliders in between and the landing
    // slider keep their values, and the landing slider takes over the highlight.
    window->touchMove(touch, at(6, 0.1));
    settle();
    for (int part : {3, 4, 5, 6})
        EXPECT_EQ(pitchStep(part), 240) << part;
    EXPECT_FALSE(editor->highlightedFlags()[2]);
    EXPECT_TRUE(editor->highlightedFlags()[6]);
    // The swipe goes on: moving on slider 6 edits it.
    window->touchMove(touch, at(6, 0.05));
    settle();
    EXPECT_LT(pitchStep(6), 60);
    EXPECT_EQ(pitchStep(5), 240);
    window->touchUp(touch, at(6, 0.05));
    settle();
    EXPECT_FALSE(editor->highlightedFlags()[6]);
}

} // namespace
