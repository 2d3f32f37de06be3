// The Dallow editor driven headless on the built extension's resources: touches on a
// window, the engine rendered by the test, timers and animations on the run loop's
// virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DallowAUv3ViewController.h"
#include "DallowDescriptor.h"
#include "DallowTooltipProvider.h"
#include "EditorSoundChecks.h"
#include "ExtensionEditorFixture.h"
#include "SoundCompare.h"
#include "audiounit/AudioBufferList.h"
#include "audiounit/ParameterTree.h"
#include "effects/SXCadrixFxLibrary.h"
#include "foundation/RunLoop.h"
#include "plugin/SorvikAUv3.h"
#include "ui/AUv3MixBrowserTableViewController.h"
#include "ui/AUv3ParamListViewController.h"
#include "ui/NavigationController.h"
#include "ui/SMKnobPreference.h"
#include "ui/SVBarSlider.h"
#include "ui/SVChooseScaleViewController.h"
#include "ui/SVOptSliderButton.h"

using namespace editor_sound;
using namespace sound_compare;

namespace {

using Editor = DallowAUv3ViewController;

class DallowEditorFixture : public ExtensionEditorFixture<Editor> {
protected:
    DallowEditorFixture()
        : ExtensionEditorFixture(dallow_extension::makeDescriptor, DALLOW_BUNDLE_DIR, UIKnobModeLinear) {}

    std::shared_ptr<ui::View> control(int index) { return editor->layout()->uiControls.at(size_t(index)); }
    void tap(const ui::View& view) {
        const cg::Point p = centreOf(view);
        window->touchUp(window->touchDown(p, clock->now()), p, clock->now());
    }
    void showPage(int64_t page) {
        if (editor->currentPageNumber() != page)
            tap(*editor->tabButton()->button());
        ASSERT_EQ(editor->currentPageNumber(), page);
    }
    // Indices of the lit LEDs of a row.
    static std::vector<int64_t> lit(const Editor::LedRow& row) {
        std::vector<int64_t> on;
        for (const auto& led : row)
            if (led->isHighlighted())
                on.push_back(led->tag());
        return on;
    }
    template <typename T> std::shared_ptr<T> presented() {
        auto navigation =
            std::dynamic_pointer_cast<ui::NavigationController>(editor->presentedViewController());
        return navigation ? std::dynamic_pointer_cast<T>(navigation->topViewController()) : nullptr;
    }
};

TEST_F(DallowEditorFixture, BuildsBothPagesWithControlsAtTheirFramesAndTags) {
    const auto* layout = editor->layout();
    ASSERT_EQ(layout->pages.size(), 2u);
    ASSERT_GE(layout->uiControls.size(), 35u);
    for (int page = 0; page < 2; ++page) {
        const ui::View* pageView = layout->pages[size_t(page)].get();
        EXPECT_EQ(pageView->frame(), Editor::pageFrame());
        for (const auto& row : Editor::pageRecords(page)) {
            SCOPED_TRACE(row.tag);
            const auto& view = layout->uiControls.at(size_t(row.tag));
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->tag(), row.tag);
            switch (row.kind) {
            case Editor::kKnob: {
                auto& knob = dynamic_cast<SVOptSliderButton&>(*view);
                EXPECT_EQ(knob.frame(), row.frame);
                EXPECT_EQ(knob.superview(), pageView);
                EXPECT_EQ(uint64_t(knob.knobResolution()), editor->getMacroParameterResolution(row.tag));
                EXPECT_EQ(knob.imageName(), "Dallow_Knob");
                break;
            }
            case Editor::kBarSlider: {
                auto& slider = dynamic_cast<SVBarSlider&>(*view);
                EXPECT_EQ(slider.frame(), row.frame);
                EXPECT_EQ(slider.superview(), pageView);
                EXPECT_EQ(slider.style(), 1);
                EXPECT_EQ(slider.sliderColor()->alpha(), 0.0);
                break;
            }
            case Editor::kLedSelector: {
                // The selector stays outside the view tree; its button and three LEDs are on the page.
                auto& selector = dynamic_cast<SVToggleLeds&>(*view);
                EXPECT_EQ(selector.superview(), nullptr);
                EXPECT_EQ(selector.button()->frame(), row.frame);
                EXPECT_EQ(selector.button()->superview(), pageView);
                ASSERT_EQ(selector.leds().size(), 3u);
                for (int i = 0; i < 3; ++i) {
                    EXPECT_EQ(selector.leds()[size_t(i)]->frame(), Editor::filterLedFrame(i));
                    EXPECT_FALSE(selector.leds()[size_t(i)]->isUserInteractionEnabled());
                }
                break;
            }
            case Editor::kLcdButton: {
                auto& button = dynamic_cast<ui::Button&>(*view);
                EXPECT_EQ(dynamic_cast<VIControl*>(view.get()), nullptr);
                EXPECT_EQ(button.frame(), row.frame);
                EXPECT_EQ(button.superview(), pageView);
                EXPECT_TRUE(button.titleLabel()->isHidden());
                break;
            }
            default:
                ADD_FAILURE() << "kind " << row.kind;
            }
        }
    }
    // The pads drive 11/12 and 18/19 and have no slot of their own.
    for (int index : {11, 12, 18, 19})
        EXPECT_EQ(layout->uiControls[size_t(index)], nullptr) << index;
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(Editor::isWaveParameter(i), i == 0 || i == 2 || i == 5 || i == 8) << i;

    // The pads: the XY pad's 128 steps a side, the filter pad's thousand.
    const struct {
        SVTouchPadControl* pad;
        int x, y, maximum;
    } pads[] = {{editor->xyPad().get(), 11, 12, 127}, {editor->filterPad().get(), 18, 19, 999}};
    for (const auto& p : pads) {
        ASSERT_NE(p.pad, nullptr);
        EXPECT_EQ(p.pad->frame(), Editor::padFrame());
        EXPECT_EQ(p.pad->superview(), editor->baseView().get());
        EXPECT_EQ(p.pad->xParameterIndex(), p.x);
        EXPECT_EQ(p.pad->yParameterIndex(), p.y);
        EXPECT_EQ(p.pad->xMaximum(), p.maximum);
        EXPECT_EQ(p.pad->yMaximum(), p.maximum);
        ASSERT_NE(p.pad->touchImageView(), nullptr);
        EXPECT_NE(p.pad->touchImageView()->image(), nullptr);
    }
    // The LED rows: LED 0 at the right end of a row and at the top of a column.
    const struct {
        const Editor::LedRow& row;
        cg::Rect first, last;
    } rows[] = {{editor->lowerPadABLeds(), {460.5, 325.5, 15, 15}, {262.5, 325.5, 15, 15}},
                {editor->upperPadABLeds(), {460.5, 84.5, 15, 15}, {262.5, 84.5, 15, 15}},
                {editor->lowerPadCDLeds(), {243, 106.5, 15, 15}, {243, 304.5, 15, 15}},
                {editor->upperPadCDLeds(), {484, 106.5, 15, 15}, {484, 304.5, 15, 15}}};
    for (const auto& r : rows) {
        ASSERT_EQ(r.row.size(), 10u);
        EXPECT_EQ(r.row.front()->frame(), r.first);
        EXPECT_EQ(r.row.back()->frame(), r.last);
        EXPECT_EQ(r.row.back()->tag(), 9);
        EXPECT_FALSE(r.row.front()->isUserInteractionEnabled());
    }
    EXPECT_EQ(editor->depthAB()->frame(), Editor::depthABFrame());
    EXPECT_EQ(editor->depthCD()->frame(), Editor::depthCDFrame());

    // Keyboard, tab and program sections.
    ASSERT_NE(editor->leadKeyboard(), nullptr);
    ASSERT_NE(editor->chordKeyboard(), nullptr);
    EXPECT_EQ(editor->leadKeyboard()->frame(), Editor::keyboardFrame());
    EXPECT_NE(editor->leadKeyboard()->isHidden(), editor->chordKeyboard()->isHidden());
    EXPECT_TRUE(editor->octaveUpButton()->isEnabled());
    EXPECT_EQ(editor->scaleButton()->frame(), Editor::scaleButtonFrame());
    EXPECT_EQ(editor->tabButton()->button()->frame(), Editor::tabButtonFrame());
    ASSERT_EQ(editor->tabButton()->leds().size(), 2u);
    EXPECT_EQ(editor->tabButton()->leds()[1]->frame(), Editor::tabLedFrame(1));
    // The program steppers reach 4 points above and below their pictures.
    EXPECT_EQ(editor->progDecButton()->frame(), cg::Rect(166, 8, 37, 46));
    EXPECT_EQ(editor->progIncButton()->frame(), cg::Rect(201, 8, 37, 46));
    EXPECT_EQ(editor->progButton()->frame(), Editor::progButtonFrame());
    EXPECT_EQ(editor->programDisplay()->frame(), Editor::programDisplayFrame());
    EXPECT_EQ(editor->programDisplay()->text().substr(0, 4), "01: ");
}

TEST_F(DallowEditorFixture, ThePageSwitchShowsEachPageWithItsPadAndItsLeds) {
    const auto* layout = editor->layout();
    EXPECT_FALSE(layout->pages[0]->isHidden());
    EXPECT_TRUE(layout->pages[1]->isHidden());
    EXPECT_NE(layout->pages[0]->image(), nullptr);
    EXPECT_EQ(layout->pages[1]->image(), nullptr); // loaded when first shown
    EXPECT_FALSE(editor->xyPad()->isHidden());
    EXPECT_FALSE(editor->depthAB()->isHidden());
    EXPECT_TRUE(editor->filterPad()->isHidden());

    showPage(1);
    EXPECT_TRUE(layout->pages[0]->isHidden());
    EXPECT_FALSE(layout->pages[1]->isHidden());
    EXPECT_NE(layout->pages[1]->image(), nullptr);
    EXPECT_TRUE(editor->xyPad()->isHidden());
    EXPECT_TRUE(editor->depthAB()->isHidden());
    EXPECT_TRUE(editor->depthCD()->isHidden());
    EXPECT_FALSE(editor->filterPad()->isHidden());
    EXPECT_TRUE(dynamic_cast<ui::Button&>(*editor->tabButton()->leds()[1]).isSelected());

    // On page 1 the pad LEDs follow the filter pad: 1 lights LED 0, 0 lights LED 9 (not 10).
    const struct {
        float x, y;
        int64_t row, column;
    } cases[] = {{1.0f, 0.0f, 0, 9}, {0.0f, 1.0f, 9, 0}, {0.55f, 0.25f, 4, 7}};
    for (const auto& c : cases) {
        setFromHost(18, c.x);
        setFromHost(19, c.y);
        EXPECT_EQ(lit(editor->upperPadABLeds()), std::vector<int64_t>{c.row}) << c.x;
        EXPECT_EQ(lit(editor->lowerPadABLeds()), std::vector<int64_t>{c.row}) << c.x;
        EXPECT_EQ(lit(editor->upperPadCDLeds()), std::vector<int64_t>{c.column}) << c.y;
        EXPECT_EQ(lit(editor->lowerPadCDLeds()), std::vector<int64_t>{c.column}) << c.y;
    }
    showPage(0);
    EXPECT_FALSE(editor->xyPad()->isHidden());
    EXPECT_TRUE(editor->filterPad()->isHidden());
}

// On page 0 the pad LEDs follow the two LFOs: the row lights the position of LFO 1's
// state, spread over 12 positions when its rate is above half (so no LED lights near the
// top of its swing), and the columns LFO 2's.
TEST_F(DallowEditorFixture, OnTheOscillatorPageThePadLedsFollowTheLfos) {
    for (const float rate : {0.3f, 0.8f}) {
        SCOPED_TRACE(rate);
        setFromHost(15, rate);
        setFromHost(16, 0.4f);
        std::vector<int64_t> seen;
        bool darkAtTop = false;
        for (int tick = 0; tick < 120; ++tick) {
            render();
            fnd::RunLoop::main().runFor(1.0 / 60.0);
            const float s1 = editor->getStatus(0), s2 = editor->getStatus(1);
            const int p1 = int(s1 * (rate > 0.5f ? 12.0f : 10.0f)), p2 = int(s2 * 10.0f);
            const auto row = lit(editor->upperPadABLeds());
            EXPECT_EQ(row, lit(editor->lowerPadABLeds()));
            if (p1 < 10) {
                EXPECT_EQ(row, std::vector<int64_t>{p1});
            } else {
                EXPECT_TRUE(row.empty());
                darkAtTop = true;
            }
            EXPECT_EQ(lit(editor->upperPadCDLeds()), std::vector<int64_t>{std::min(p2, 9)});
            if (!row.empty() && (seen.empty() || seen.back() != row[0]))
                seen.push_back(row[0]);
        }
        // The light moves as the LFO turns.
        EXPECT_GE(seen.size(), 4u);
        EXPECT_EQ(darkAtTop, rate > 0.5f);
    }
}

TEST_F(DallowEditorFixture, TheTimerAndThePadBlinkRunOnlyWhileThePanelIsOnScreen) {
    ASSERT_NE(editor->timer(), nullptr);
    ASSERT_NE(editor->timer()->timer(), nullptr);
    EXPECT_TRUE(editor->viewAppeared());
    for (const auto& pad : {editor->xyPad(), editor->filterPad()}) {
        const auto blink = pad->touchImageView()->layer()->animationForKey("blink");
        ASSERT_NE(blink, nullptr);
        EXPECT_EQ(blink->keyPath, "opacity");
        ASSERT_EQ(blink->values.size(), 3u);
        EXPECT_EQ(std::get<double>(blink->values[1]), 0.0);
        EXPECT_DOUBLE_EQ(blink->duration, 1.0);
        EXPECT_TRUE(std::isinf(blink->repeatCount));
    }

    editor->beginAppearanceTransition(false, false);
    editor->endAppearanceTransition();
    EXPECT_FALSE(editor->viewAppeared());
    EXPECT_EQ(editor->timer()->timer(), nullptr);
    EXPECT_EQ(editor->xyPad()->touchImageView()->layer()->animationForKey("blink"), nullptr);
    // Off screen the LEDs stand still whatever the filter pad does.
    showPage(1);
    const auto before = lit(editor->upperPadABLeds());
    editor->setMacroParameter(18, 0.0f);
    settle();
    EXPECT_EQ(lit(editor->upperPadABLeds()), before);

    editor->beginAppearanceTransition(true, false);
    editor->endAppearanceTransition();
    EXPECT_NE(editor->timer()->timer(), nullptr);
    fnd::RunLoop::main().runFor(0.05);
    EXPECT_EQ(lit(editor->upperPadABLeds()), std::vector<int64_t>{9});

    // A released editor leaves no timer behind.
    const std::weak_ptr<fnd::Timer> timer = editor->timer()->timer();
    window->setRootViewController(nullptr);
    editor.reset();
    if (const auto left = timer.lock()) {
        EXPECT_FALSE(left->isValid());
    }
    fnd::RunLoop::main().runFor(0.1);
}

TEST_F(DallowEditorFixture, ControlsWriteTheirMacroParameters) {
    // A knob and the invisible depth slider follow a drag; the depth meter shows the depth.
    for (int index : {3, 13}) {
        SCOPED_TRACE(index);
        const auto view = control(index);
        const float before = editor->getMacroParameter(index);
        const cg::Point p = centreOf(*view);
        const double t = clock->now();
        const double travel = before > 0.5f ? 60 : -60;
        auto touch = window->touchDown(p, t);
        window->touchMove(touch, {p.x, p.y + travel}, t + 0.05);
        window->touchUp(touch, {p.x, p.y + travel}, t + 0.1);
        settle();
        EXPECT_NE(editor->getMacroParameter(index), before);
        EXPECT_NEAR(editor->getMacroParameter(index), dynamic_cast<VIControl&>(*view).value(), 1e-6f);
    }
    EXPECT_EQ(editor->depthAB()->integerValue(), int(10.0f * editor->getMacroParameter(13)));

    // The XY pad sends its corners as exactly 0 and 1.
    const auto& pad = *editor->xyPad();
    const cg::Rect area = pad.convertRectToView(pad.bounds(), nullptr);
    const struct {
        cg::Point at;
        float x, y;
    } corners[] = {{{area.maxX() + 5, area.minY() - 5}, 1.0f, 1.0f},
                   {{area.minX() - 5, area.maxY() + 5}, 0.0f, 0.0f}};
    for (const auto& c : corners) {
        auto touch = window->touchDown(centreOf(pad), clock->now());
        window->touchMove(touch, c.at, clock->now() + 0.02);
        window->touchUp(touch, c.at, clock->now() + 0.04);
        settle();
        EXPECT_FLOAT_EQ(editor->getMacroParameter(11), c.x);
        EXPECT_FLOAT_EQ(editor->getMacroParameter(12), c.y);
    }

    // The filter-type button steps LPF, HPF, BPF and round again, lighting its LED; its
    // halfway lands on the macro's HPF step, 3 of 0..5.
    showPage(1);
    auto& type = dynamic_cast<SVToggleLeds&>(*control(17));
    for (const auto& [expected, state] :
         {std::pair{0.6f, int64_t(1)}, {1.0f, int64_t(2)}, {0.0f, int64_t(0)}}) {
        tap(*type.button());
        settle();
        EXPECT_FLOAT_EQ(editor->getMacroParameter(17), expected);
        for (const auto& led : type.leds())
            EXPECT_EQ(dynamic_cast<ui::Button&>(*led).isSelected(), led->tag() == state);
    }

    // The effect LCD opens the effect list on macro 29; choosing a row names it.
    const auto& effect = dynamic_cast<ui::Button&>(*control(29));
    tap(effect);
    const auto list = presented<AUv3ParamListViewController>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->targetParameterIndex(), 29);
    EXPECT_EQ(list->title(), "Effect");
    EXPECT_EQ(list->datasource(), editor->fxLibrary().get());
    list->didSelectRowAtIndexPath(*list->tableView(), {0, 9});
    settle();
    EXPECT_EQ(effect.titleForState(ui::ControlState::Normal), SXCadrixFxLibrary::getEffectName(9));
    EXPECT_NE(effect.imageForState(ui::ControlState::Normal), nullptr);

    // A wave LCD opens the browser on its column, closing the effect list first; a pick
    // there sets the oscillator's wave.
    auto& waveC = dynamic_cast<ui::Button&>(*control(5));
    editor->waveButtonPushed(waveC);
    EXPECT_EQ(list->presentingViewController(), nullptr);
    const auto browser = presented<AUv3MixBrowserTableViewController>();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->targetColumn(), 2);
    EXPECT_EQ(browser->targetIndexes(), (std::vector<int>{0, 2, 5, 8}));
    EXPECT_EQ(browser->targetIndexNames(), (std::vector<std::string>{"A", "B", "C", "D"}));
    auto* library = browser->datasource();
    ASSERT_NE(library, nullptr);
    // The multisounds, then the analog waveforms.
    ASSERT_EQ(library->numberOfSamples(), 24);
    EXPECT_EQ(library->getSampleName(0), "Piano");
    EXPECT_EQ(library->getSampleName(21), "Saw");
    browser->mixTableCellPartButtonPushed(2, 3);
    settle();
    EXPECT_EQ(waveC.titleForState(ui::ControlState::Normal), library->getSampleName(3));
    EXPECT_EQ(editor->retrieveWaveName(5), library->getSampleName(3));
}

TEST_F(DallowEditorFixture, ParameterNotificationsMoveTheirControls) {
    // A knob, the depth slider with its meter, the filter-type LEDs.
    setFromHost(25, 0.75f);
    EXPECT_NEAR(dynamic_cast<VIControl&>(*control(25)).value(), 0.75f, 0.01f);
    setFromHost(14, 0.999f);
    EXPECT_NEAR(dynamic_cast<VIControl&>(*control(14)).value(), 0.999f, 0.01f);
    EXPECT_EQ(editor->depthCD()->integerValue(), int(10.0f * editor->getMacroParameter(14)));
    setFromHost(14, 1.0f);
    EXPECT_EQ(editor->depthCD()->integerValue(), 10);
    setFromHost(17, 1.0f);
    EXPECT_EQ(dynamic_cast<SVToggleLeds&>(*control(17)).current(), 2);

    // The pads take the position their parameters give.
    setFromHost(11, 1.0f);
    setFromHost(12, 0.0f);
    EXPECT_EQ(editor->xyPad()->xPosition(), 127);
    EXPECT_EQ(editor->xyPad()->yPosition(), 0);
    setFromHost(12, 0.5f);
    EXPECT_NEAR(editor->xyPad()->yPosition(), 63.5, 1.0);
    setFromHost(19, 1.0f);
    EXPECT_EQ(editor->filterPad()->yPosition(), 999);

    // A wave LCD names the multisound; the same name again neither redraws nor blinks it.
    auto& waveA = dynamic_cast<ui::Button&>(*control(0));
    editor->setMacroParameter(0, 2.0f / 23.0f);
    render();
    fnd::RunLoop::main().runFor(0.02);
    EXPECT_EQ(waveA.titleForState(ui::ControlState::Normal), "Organ");
    EXPECT_FALSE(waveA.layer()->animationKeys().empty()); // the blink back to full
    fnd::RunLoop::main().runFor(0.5);
    EXPECT_TRUE(waveA.layer()->animationKeys().empty());
    EXPECT_EQ(waveA.alpha(), 1.0);
    const auto picture = waveA.imageForState(ui::ControlState::Normal);
    ASSERT_NE(picture, nullptr);
    editor->updateOscLCD(0);
    EXPECT_EQ(waveA.imageForState(ui::ControlState::Normal), picture);
    EXPECT_TRUE(waveA.layer()->animationKeys().empty());
    setFromHost(0, 1.0f);
    EXPECT_EQ(waveA.titleForState(ui::ControlState::Normal), "Pulse");

    // While a finger holds a knob, a change from outside shows its tooltip and leaves the knob.
    auto& knob = dynamic_cast<SVOptSliderButton&>(*control(1));
    const float held = knob.value();
    auto touch = window->touchDown(centreOf(knob), clock->now());
    ASSERT_TRUE(knob.isTracking());
    setFromHost(1, held > 0.5f ? 0.1f : 0.9f);
    EXPECT_FLOAT_EQ(knob.value(), held);
    ASSERT_NE(editor->tooltip()->currentView(), nullptr);
    EXPECT_EQ(editor->tooltip()->currentView()->valueStr(), editor->getTooltipText(1));
    window->touchUp(touch, centreOf(knob), clock->now());

    // While a finger holds the pad, a change from outside shows both of its values.
    auto padTouch = window->touchDown(centreOf(*editor->xyPad()), clock->now());
    setFromHost(12, 0.25f);
    ASSERT_NE(editor->tooltip()->currentView(), nullptr);
    EXPECT_EQ(editor->tooltip()->currentView()->valueStr(),
              "(" + editor->getTooltipText(11) + ", " + editor->getTooltipText(12) + ")");
    window->touchUp(padTouch, centreOf(*editor->xyPad()), clock->now());
}

TEST_F(DallowEditorFixture, TooltipsComeFromTheDallowProvider) {
    const struct {
        int index;
        float value;
        const char* text;
    } cases[] = {{1, 0.5f, "0"},          {3, 1.0f, "+24"},    {4, 0.0f, "-100"}, {7, 1.0f, "+100"},
                 {20, 1.0f, "+100"},      {17, 0.5f, "HPF"},   {18, 1.0f, "999"}, {19, 0.0f, "0"},
                 {33, 0.0f, "-2.00"},     {33, 1.0f, "+2.00"}, {34, 1.0f, "On"},  {25, 1.0f, "127"},
                 {29, 9.0f / 25, nullptr}};
    for (const auto& c : cases) {
        setFromHost(c.index, c.value);
        SCOPED_TRACE(c.index);
        DallowTooltipProvider provider;
        provider.setParameter(static_cast<unsigned long>(c.index), editor->getMacroParameter(c.index));
        EXPECT_EQ(editor->getTooltipText(c.index), provider.getTooltip(static_cast<unsigned long>(c.index)));
        if (c.text) {
            EXPECT_EQ(editor->getTooltipText(c.index), c.text);
        }
    }
    EXPECT_EQ(editor->getTooltipText(29), SXCadrixFxLibrary::getEffectName(9));

    // Captions: the macro's name, but the effect's own names for the edit knobs ("----"
    // where the effect has no such parameter).
    EXPECT_EQ(editor->getTooltipCaption(25), editor->getMacroParameterName(25));
    EXPECT_EQ(editor->getTooltipCaption(30), SXCadrixFxLibrary::getEffectParameterName(9, 0));
    setFromHost(29, 8.0f / 25); // Tube Drive: one edit parameter
    EXPECT_EQ(editor->getTooltipCaption(30), "TUBE GAIN");
    EXPECT_EQ(editor->getTooltipCaption(31), "----");

    // A touched knob shows its text and caption beside it after the tooltip's delay.
    showPage(1);
    const auto edit = control(31);
    auto touch = window->touchDown(centreOf(*edit), clock->now());
    fnd::RunLoop::main().runFor(0.05);
    EXPECT_EQ(editor->tooltip()->currentView(), nullptr);
    fnd::RunLoop::main().runFor(0.1);
    ASSERT_NE(editor->tooltip()->currentView(), nullptr);
    EXPECT_EQ(editor->tooltip()->currentView()->valueStr(), editor->getTooltipText(31));
    EXPECT_EQ(editor->tooltip()->currentView()->descStr(), "----");
    window->touchUp(touch, centreOf(*edit), clock->now());

    // The filter-type selector lies outside the view tree: its tooltip sits over its button.
    auto& type = dynamic_cast<SVToggleLeds&>(*control(17));
    editor->showTooltip(type);
    fnd::RunLoop::main().runFor(0.2);
    const auto view = editor->tooltip()->currentView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->valueStr(), editor->getTooltipText(17));
    EXPECT_EQ(view->sender().get(), &type);
}

TEST_F(DallowEditorFixture, TheScaleButtonClosesAnOpenPopoverBeforeOpeningTheChooser) {
    showPage(1);
    tap(*control(29));
    ASSERT_NE(presented<AUv3ParamListViewController>(), nullptr);
    editor->scaleButtonPushed(*editor->scaleButton());
    const auto chooser = presented<SVChooseScaleViewController>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->polyphonic());
    const auto& passthrough = editor->presentedViewController()->popoverPresentation().passthroughViews;
    EXPECT_EQ(passthrough.size(), 2u);
}

// ---- every control moves the sound

class DallowSoundFixture : public DallowEditorFixture {
protected:
    // The left channel of `phrase` played by a fresh instrument whose macro parameters are set first.
    std::vector<float> play(const SoundCase& c, float value) {
        return playSoundCase<Editor>(makeUnit(), c, value);
    }
};

TEST_F(DallowSoundFixture, EveryPanelControlMovesTheSound) {
    using Context = std::vector<std::pair<const char*, float>>;
    const Context oscB = {{"A-B Mix", 1.0f}}, oscD = {{"C-D Mix", 1.0f}};
    const Context filterEg = {{"Cutoff", 0.3f}, {"EG Int", 1.0f}, {"Filter Sustain", 0.0f}};
    const float distortion = 9.0f / 25.0f;
    const SoundCase cases[] = {
        // Page 0: the oscillators (A and C sound in Init; the pad brings in B and D).
        {0, 0.0f, 1.0f, {}, note(60)},
        {1, 0.5f, 0.75f, {}, note(60)},
        {2, 0.0f, 0.5f, oscB, note(60)},
        {3, 0.5f, 0.75f, oscB, note(60)},
        {4, 0.5f, 1.0f, oscB, note(60)},
        {5, 0.0f, 0.5f, {}, note(60)},
        {6, 0.5f, 0.75f, {}, note(60)},
        {7, 0.5f, 1.0f, {}, note(60)},
        {8, 0.0f, 0.5f, oscD, note(60)},
        {9, 0.5f, 0.75f, oscD, note(60)},
        {10, 0.5f, 1.0f, oscD, note(60)},
        // The pad and its LFO motion.
        {11, 0.0f, 1.0f, {}, note(60)},
        {12, 0.0f, 1.0f, {}, note(60)},
        {13, 0.0f, 1.0f, {{"A-B Mix", 0.5f}, {"LFO1 Speed", 0.6f}}, note(60)},
        {14, 0.0f, 1.0f, {{"C-D Mix", 0.5f}, {"LFO2 Speed", 0.6f}}, note(60)},
        {15, 0.2f, 0.8f, {{"A-B Mix", 0.5f}, {"A-B Depth", 1.0f}}, note(60)},
        {16, 0.2f, 0.8f, {{"C-D Mix", 0.5f}, {"C-D Depth", 1.0f}}, note(60)},
        // Page 1: filter, envelopes, effect and output.
        {17, 0.0f, 0.5f, {{"Cutoff", 0.5f}}, note(60)},
        {18, 0.3f, 1.0f, {}, note(60)},
        {19, 0.0f, 1.0f, {{"Cutoff", 0.5f}}, note(60)},
        {20, 0.5f, 1.0f, {{"Cutoff", 0.3f}, {"Filter Sustain", 0.0f}}, note(60)},
        {21, 0.0f, 0.8f, filterEg, note(60)},
        {22, 0.1f, 0.8f, filterEg, note(60)},
        {23, 0.0f, 1.0f, {{"Cutoff", 0.2f}, {"EG Int", 1.0f}, {"Filter Decay", 0.05f}}, note(60)},
        {24, 0.0f, 0.8f, {{"Cutoff", 0.3f}, {"EG Int", 1.0f}, {"Amp Release", 0.7f}}, note(60, 0.3)},
        {25, 0.0f, 0.8f, {}, note(60)},
        {26, 0.2f, 0.8f, {{"Amp Sustain", 0.0f}}, note(60)},
        {27, 0.2f, 1.0f, {{"Amp Decay", 0.3f}}, note(60)},
        {28, 0.0f, 0.8f, {}, note(60, 0.3)},
        {29, 0.0f, distortion, {}, note(60)},
        {30, 0.0f, 1.0f, {{"FX1 Type", distortion}}, note(60)},
        {31, 0.0f, 1.0f, {{"FX1 Type", distortion}}, note(60)},
        {32, 0.5f, 1.0f, {}, note(60)},
        // Beyond the panel among the first macros: key tracking and the arpeggiator.
        {33, 0.0f, 1.0f, {{"Cutoff", 0.3f}}, note(72)},
        {34, 0.0f, 1.0f, {}, chord(1.0)},
    };
    // A fresh instrument plays the same phrase the same way, so any difference is the control's.
    const auto once = play(cases[18], 0.5f);
    ASSERT_FALSE(once.empty());
    EXPECT_GT(rms(once), 1e-3);
    EXPECT_LT(difference(once, play(cases[18], 0.5f)), 1e-12);
    for (const auto& c : cases) {
        const auto x = play(c, c.a), y = play(c, c.b);
        const double d = difference(x, y);
        std::printf("macro %2d %-15s %.2f -> %.2f: rms %.4f -> %.4f, difference %.3g\n", c.parameter,
                    editor->getMacroParameterName(c.parameter).c_str(), c.a, c.b, rms(x), rms(y), d);
        EXPECT_GT(d, 1e-4) << "macro parameter " << c.parameter << " leaves the sound as it was";
    }
}

// The engine's filter types in its own order, as the filter-type macro names them.
const char* const kEngineFilterTypes[] = {"LPF12", "LPF24", "HPF", "BPF", "SR4", "VQ40"};
constexpr int kFilterTypeMacro = 17, kFilterTypeRow = 101;

int engineFilterType(SorvikAUv3& unit) {
    const float v = unit.getKernel()->getProcessor()->getGenerator()->getParameter(kFilterTypeRow);
    return int(std::lround(v * 5.0f));
}

TEST_F(DallowSoundFixture, EveryFilterTypeIsReachableFromTheHostAndSoundsWhileThePanelLandsOnItsThree) {
    // A host steps the macro through its six values: each sets a different engine type,
    // named by the macro's text, and a note through it sounds.
    auto parameter = unit->parameterTree()->parameterWithAddress(uint64_t(kFilterTypeMacro));
    ASSERT_NE(parameter, nullptr);
    std::vector<int> reached;
    std::vector<std::vector<float>> sounds;
    for (int step = 0; step < 6; ++step) {
        const float value = float(step) / 5.0f;
        setFromHost(kFilterTypeMacro, value);
        const int type = engineFilterType(*unit);
        ASSERT_GE(type, 0);
        ASSERT_LT(type, 6);
        EXPECT_EQ(parameter->stringFromValue(), kEngineFilterTypes[type]) << "step " << step;
        reached.push_back(type);
        sounds.push_back(play({kFilterTypeMacro, value, value, {{"Cutoff", 0.5f}}, note(60)}, value));
        std::printf("filter step %d: %-5s rms %.4f\n", step, kEngineFilterTypes[type], rms(sounds.back()));
        EXPECT_GT(rms(sounds.back()), 1e-3) << kEngineFilterTypes[type] << " is silent";
    }
    std::sort(reached.begin(), reached.end());
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    for (size_t a = 0; a < sounds.size(); ++a)
        for (size_t b = a + 1; b < sounds.size(); ++b)
            EXPECT_GT(difference(sounds[a], sounds[b]), 1e-4) << "steps " << a << " and " << b;

    // The panel's button lands on LPF24, HPF and BPF only, and lights the LED of the one it set.
    showPage(1);
    setFromHost(kFilterTypeMacro, 0.0f);
    auto& button = dynamic_cast<SVToggleLeds&>(*control(kFilterTypeMacro));
    for (const auto& [state, name] : {std::pair{1, "HPF"}, {2, "BPF"}, {0, "LPF24"}}) {
        tap(*button.button());
        settle();
        EXPECT_STREQ(kEngineFilterTypes[engineFilterType(*unit)], name);
        EXPECT_EQ(button.current(), state) << name;
    }
}

} // namespace
