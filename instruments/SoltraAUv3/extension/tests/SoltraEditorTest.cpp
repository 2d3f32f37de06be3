// The Soltra editor driven headless on the built extension's resources: touches on a
// window, the engine rendered by the test, timers on the run loop's virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "EditorSoundChecks.h"
#include "HostRenderSupport.h"
#include "SoltraAUv3ViewController.h"
#include "SoltraDescriptor.h"
#include "SoltraTooltipProvider.h"
#include "SoundCompare.h"
#include "TempDir.h"
#include "audiounit/AudioBufferList.h"
#include "audiounit/ParameterTree.h"
#include "foundation/Bundle.h"
#include "foundation/Clock.h"
#include "foundation/Containers.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "plugin/SVEventNotifier.h"
#include "plugin/SorvikAUv3.h"
#include "ui/ModWheelControl.h"
#include "ui/SMKnobPreference.h"
#include "ui/SVOptSliderButton.h"
#include "ui/ToggleButton.h"
#include "ui/VISegmentedControl.h"
#include "ui/Window.h"

using namespace editor_sound;
using namespace sound_compare;

namespace {

using Editor = SoltraAUv3ViewController;
using Pictures = SVSoltraImageDistributor;

// Returns null when the unit cannot be initialised or get its render resources, so callers have to
// check. Each call builds its own descriptor and engine, and no two units share state through
// them.
std::shared_ptr<SorvikAUv3> makeUnit() {
    auto unit = std::make_shared<SorvikAUv3>(
        std::make_shared<const velmar::pelk::ExtensionDescriptor>(soltra_extension::makeDescriptor()));
    if (!unit->init({}, nullptr) || !unit->allocateRenderResources())
        return nullptr;
    return unit;
}

// Gives each test a new unit with an editor on screen, and puts the process-wide objects (run
// loop, event notifier, bundle, container root) into a known state before either is built. Tests
// act through touches or host parameters and then call settle(), because results arrive only once
// a block is rendered and the loop has run.
class SoltraEditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::RunLoop::main().reset();
        clock = std::make_shared<fnd::VirtualClock>();
        fnd::RunLoop::main().setClock(clock);
        SVEventNotifier::sharedInstance().resetForTesting();
        fnd::Containers::setRoot(home.path());
        fnd::Bundle::setMain(SOLTRA_BUNDLE_DIR);
        SMKnobPreference::sharedInstance().setDefaultKnobMode(1);
        // Built only after the clock, the container root and the bundle are in place, since the
        // unit and the editor work with all three from their creation on. If the assertion below
        // fails, the test body is skipped but TearDown still runs.
        unit = makeUnit();
        ASSERT_NE(unit, nullptr);
        fnd::RunLoop::main().runUntilIdle();
        editor = show(unit);
        settle();
    }

    void TearDown() override {
        // The windows hold the editors as root view controllers, so they go first; resetting the
        // editor pointer alone would leave it alive. The bundle is set again because a test may
        // have pointed it at a folder that no longer exists.
        windows.clear();
        editor.reset();
        fnd::Bundle::setMain(SOLTRA_BUNDLE_DIR);
        SVEventNotifier::sharedInstance().resetForTesting();
        fnd::RunLoop::main().reset();
    }

    // A new editor on `audioUnit`, on screen in a window of the panel's size.
    std::shared_ptr<Editor> show(const std::shared_ptr<au::AudioUnit>& audioUnit) {
        // The window is appended, and the list keeps it and its editor alive until TearDown. The
        // layout pass runs before returning, so callers can read frames and pictures at once. A
        // null audio unit is allowed and gives a panel without a scale host.
        auto made = std::make_shared<Editor>(audioUnit);
        windows.push_back(std::make_shared<ui::Window>(cg::Rect(0, 0, 768, 468)));
        windows.back()->setRootViewController(made);
        windows.back()->layoutIfNeeded();
        return made;
    }
    // The first window, the one made in SetUp. Touches sent through the helpers land there even
    // after a test has opened further editors with show().
    ui::Window& window() { return *windows.front(); }

    void render() { renderBlock(*unit, buffers, sampleTime); }
    void settle() {
        // The block comes first, so that what the engine does with a change is done before the
        // loop's timers look for it. The 0.2 s of virtual time also outlasts the 0.1 s delay of
        // the tooltips.
        render();
        fnd::RunLoop::main().runFor(0.2);
    }

    // Sets a parameter as the host would, on its macro scale 0..1.
    void setFromHost(int index, float value) {
        // The macro index is the parameter's address. The value is spread over the parameter's own
        // range: with a range of 0..127, for instance, 0.5 would be set as 63.5. The assertion
        // leaves only this helper, and the calling test goes on.
        auto parameter = unit->parameterTree()->parameterWithAddress(uint64_t(index));
        ASSERT_NE(parameter, nullptr) << index;
        parameter->setValue(parameter->minValue() + value * (parameter->maxValue() - parameter->minValue()));
        settle();
    }

    // Null for a macro without a control; an index past the table throws.
    std::shared_ptr<ui::View> control(int index) { return editor->layout()->uiControls.at(size_t(index)); }
    static cg::Point centreOf(const ui::View& view) {
        // A null target view means window coordinates, which is what the window's touch calls
        // take.
        return view.convertPointToView(view.bounds().center(), nullptr);
    }
    void tap(const ui::View& view) {
        const cg::Point p = centreOf(view);
        // The inner call puts the finger down and hands its touch to touchUp, which lifts it at
        // the same point. The 0.02 s exists only in the timestamps; the clock itself moves in
        // settle(). The view has to be on the page shown, or the tap does not reach it.
        window().touchUp(window().touchDown(p, clock->now()), p, clock->now() + 0.02);
        settle();
    }
    // One tap is enough, as there are two pages and the tab button flips between them. Controls on
    // the other page are hidden and take no touches, so tests call this before reaching for them.
    // The assertion returns from this helper alone; callers that must stop wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    void showPage(uint64_t page) {
        if (editor->layout()->currentPageNumber != page)
            tap(*editor->layout()->tabControl);
        ASSERT_EQ(editor->layout()->currentPageNumber, page);
    }

    // Declared first and so destroyed last: the container root outlives the unit, the editor and
    // the windows that may use it.
    TempDir home;
    std::shared_ptr<fnd::VirtualClock> clock;
    std::shared_ptr<SorvikAUv3> unit;
    au::OwnedAudioBufferList buffers{2, 1, 512};
    std::shared_ptr<Editor> editor;
    std::vector<std::shared_ptr<ui::Window>> windows;
    double sampleTime = 0;
};

TEST_F(SoltraEditorFixture, BuildsBothPagesWithControlsAtTheirFramesAndTags) {
    auto* layout = editor->layout();
    ASSERT_EQ(layout->pages.size(), 2u);
    ASSERT_GE(layout->uiControls.size(), size_t(Editor::kPanelParameters));
    // Marks each macro that a page record or a radio group accounts for, so that one missing from
    // both tables is noticed at the end.
    std::vector<bool> bound(Editor::kPanelParameters, false);
    // Indexed by the knob styles 0..2. kWheel is 3 and has to be caught by the wheel branch first,
    // or the index would run past the end.
    const char* const knobImages[] = {"Soltra_Knob_Small", "Soltra_Knob_Medium", "Soltra_Knob_Large"};
    for (int page = 0; page < 2; ++page) {
        const ui::View* pageView = layout->pages[size_t(page)].get();
        EXPECT_EQ(pageView->frame(), Editor::pageFrame());
        for (const auto& row : Editor::pageRecords(page)) {
            SCOPED_TRACE(row.parameter);
            const auto& view = layout->uiControls.at(size_t(row.parameter));
            ASSERT_NE(view, nullptr);
            bound[size_t(row.parameter)] = true;
            EXPECT_EQ(view->tag(), row.parameter);
            EXPECT_EQ(view->frame(), row.frame);
            EXPECT_EQ(view->superview(), pageView);
            if (row.kind == Editor::kToggle) {
                // A cast to a reference throws when the control is of another class, so a record
                // whose kind does not match its control fails the test here instead of going on
                // with a null pointer.
                auto& toggle = dynamic_cast<ToggleButton&>(*view);
                EXPECT_EQ(toggle.minimum(), 0.0f);
                EXPECT_EQ(toggle.maximum(), 1.0f);
                EXPECT_EQ(toggle.offImage(), editor->imageManager().image(Pictures::kButtonOff));
                EXPECT_EQ(toggle.onImage(), editor->imageManager().image(Pictures::kButtonOn));
                EXPECT_NE(toggle.onImage(), nullptr);
            } else if (row.style == Editor::kWheel) {
                // The pitch wheel runs -63..63 and springs back; the modulation wheel 0..127.
                auto& wheel = dynamic_cast<ModWheelControl&>(*view);
                const bool pitch = row.parameter == 22;
                EXPECT_EQ(wheel.minimum(), pitch ? -63.0f : 0.0f);
                EXPECT_EQ(wheel.maximum(), pitch ? 63.0f : 127.0f);
                EXPECT_EQ(wheel.revertValueWhenTouchEnded(), pitch);
                EXPECT_EQ(wheel.imageResolution(), 80);
                EXPECT_NE(wheel.wheelImage(), nullptr);
            } else {
                auto& knob = dynamic_cast<SVOptSliderButton&>(*view);
                EXPECT_EQ(knob.imageName(), knobImages[row.style]);
                EXPECT_EQ(uint64_t(knob.knobResolution()),
                          editor->getMacroParameterResolution(row.parameter));
            }
        }
    }
    // The radio groups stay out of the view tree; their buttons are on the page, in the
    // group's order (the second group from right to left), at the button picture's size.
    const cg::Size buttonSize = editor->imageManager().image(Pictures::kButtonOff)->size();
    EXPECT_EQ(buttonSize, (cg::Size{35, 32}));
    for (const auto& group : Editor::buttonGroups()) {
        SCOPED_TRACE(group.parameter);
        auto& segmented = dynamic_cast<VISegmentedControl&>(*control(group.parameter));
        bound[size_t(group.parameter)] = true;
        EXPECT_EQ(segmented.tag(), group.parameter);
        EXPECT_EQ(segmented.superview(), nullptr);
        ASSERT_EQ(segmented.buttons().size(), group.buttons.size());
        for (size_t i = 0; i < group.buttons.size(); ++i) {
            EXPECT_EQ(segmented.buttons()[i]->frame(), (cg::Rect{group.buttons[i], buttonSize}));
            EXPECT_EQ(segmented.buttons()[i]->superview(), layout->pages[size_t(group.page)].get());
        }
    }
    // The loop above compares the editor with the very table it is built from, so it cannot notice
    // a change of that table. These fixed numbers can: button 0 of macro 4 sits at x 263, to the
    // right of the group's own frame at x 190.
    EXPECT_EQ(control(4)->frame(), (cg::Rect{190, 183, 35, 32}));
    EXPECT_EQ(dynamic_cast<VISegmentedControl&>(*control(4)).buttons()[0]->frame().minX(), 263);
    // Stops at macro 36, because 37 counts towards kPanelParameters but has no control; its entry
    // in the table has to stay null.
    for (int i = 0; i < Editor::kPanelParameters - 1; ++i)
        EXPECT_TRUE(bound[size_t(i)]) << "macro parameter " << i << " has no control";
    EXPECT_EQ(control(37), nullptr);

    // Program section, keyboard section and tab at their frames.
    EXPECT_EQ(layout->tabControl->frame(), Editor::tabFrame());
    EXPECT_EQ(editor->progButton()->frame(), Editor::progButtonFrame());
    EXPECT_EQ(editor->programDisplay()->frame(), Editor::progDisplayFrame());
    // The touch area is the picture's frame grown by the insets of 4 on each side: {614, 17, 27,
    // 38} becomes 614 - 4 = 610, 17 - 4 = 13, 27 + 8 = 35 and 38 + 8 = 46.
    EXPECT_EQ(editor->progDecButton()->frame(), (cg::Rect{610, 13, 35, 46}));
    EXPECT_EQ(editor->progIncButton()->frame(), (cg::Rect{646, 13, 35, 46}));
    EXPECT_EQ(editor->octaveDownButton()->frame(), Editor::octaveDownFrame());
    EXPECT_EQ(editor->octaveUpButton()->frame(), Editor::octaveUpFrame());
    EXPECT_EQ(editor->scaleButton()->frame(), Editor::scaleButtonFrame());
    EXPECT_TRUE(editor->octaveUpButton()->isEnabled());
    ASSERT_NE(editor->leadKeyboard(), nullptr);
    ASSERT_NE(editor->chordKeyboard(), nullptr);
    // Both surfaces occupy the same frame, so exactly one of them may be visible; the two checks
    // on isHidden below hold that rule for the starting mode.
    EXPECT_EQ(editor->leadKeyboard()->frame(), Editor::keyboardFrame());
    EXPECT_EQ(editor->chordKeyboard()->frame(), Editor::keyboardFrame());
    EXPECT_FALSE(editor->leadKeyboard()->isHidden());
    EXPECT_TRUE(editor->chordKeyboard()->isHidden());
    EXPECT_EQ(editor->backgroundImageName(), "Soltra_background");
    EXPECT_NE(editor->baseView()->image(), nullptr);
}

TEST_F(SoltraEditorFixture, TheTabButtonFlipsThePagesAndLoadsEachPictureOnce) {
    auto* layout = editor->layout();
    EXPECT_FALSE(layout->pages[0]->isHidden());
    EXPECT_TRUE(layout->pages[1]->isHidden());
    // Kept for the comparison at the end, which is by pointer: page 0 has to come back with this
    // same image object, and a newly loaded one with equal content would not pass.
    const auto first = layout->pages[0]->image();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(layout->pages[1]->image(), nullptr); // loaded when first shown

    tap(*layout->tabControl);
    EXPECT_EQ(layout->currentPageNumber, 1u);
    EXPECT_TRUE(layout->pages[0]->isHidden());
    EXPECT_FALSE(layout->pages[1]->isHidden());
    EXPECT_NE(layout->pages[1]->image(), nullptr);
    EXPECT_EQ(layout->tabControl->value(), 1.0f);

    tap(*layout->tabControl);
    EXPECT_EQ(layout->currentPageNumber, 0u);
    EXPECT_FALSE(layout->pages[0]->isHidden());
    EXPECT_TRUE(layout->pages[1]->isHidden());
    EXPECT_EQ(layout->pages[0]->image(), first);
}

TEST_F(SoltraEditorFixture, WithoutScaleHostOrKeyPicturesThereIsNoKeyboard) {
    // No audio unit, so no scale host: the octave and scale buttons are disabled.
    const auto bare = show(nullptr);
    EXPECT_FALSE(bare->octaveUpButton()->isEnabled());
    EXPECT_FALSE(bare->octaveDownButton()->isEnabled());
    EXPECT_FALSE(bare->scaleButton()->isEnabled());
    EXPECT_EQ(bare->leadKeyboard(), nullptr);
    EXPECT_EQ(bare->chordKeyboard(), nullptr);

    // A scale host but no key pictures: the buttons work, no surface is made.
    TempDir empty;
    // Has to come before show(), which builds the panel and asks for its pictures while doing so.
    // The fixture's first editor already has its own and is not affected.
    fnd::Bundle::setMain(empty.path());
    const auto blind = show(unit);
    EXPECT_TRUE(blind->octaveUpButton()->isEnabled());
    EXPECT_EQ(blind->leadKeyboard(), nullptr);
    EXPECT_EQ(blind->chordKeyboard(), nullptr);
}

TEST_F(SoltraEditorFixture, ChordModeSwapsTheKeyboardForTheChordPad) {
    // The mode is stored before the notification goes out, so that whoever reads it in response
    // finds the new value. Visibility and touch handling are both checked afterwards, because the
    // surfaces lie on top of each other and a hidden one must not take the touches either.
    editor->getController()->setParameter(SVPlugin_Parameter_ScaleMode,
                                          velmar::ostin::core::boxed(int32_t(1)));
    fnd::NotificationCenter::defaultCenter().post(SVEventScaleChordModeChanged);
    settle();
    EXPECT_TRUE(editor->leadKeyboard()->isHidden());
    EXPECT_FALSE(editor->chordKeyboard()->isHidden());
    EXPECT_TRUE(editor->chordKeyboard()->isUserInteractionEnabled());
    EXPECT_FALSE(editor->leadKeyboard()->isUserInteractionEnabled());
}

TEST_F(SoltraEditorFixture, ControlsWriteTheirMacroParameters) {
    // Knobs: a drag turns them, and the macro parameter takes the knob's value.
    for (int parameter : {8, 2, 12}) {
        SCOPED_TRACE(parameter);
        auto& knob = dynamic_cast<SVOptSliderButton&>(*control(parameter));
        const float before = editor->getMacroParameter(parameter);
        const cg::Point p = centreOf(knob);
        const double t = clock->now();
        // Drags towards the farther end: a knob above 0.5 goes 30 points left, the others go
        // right. A knob already at its maximum could not move further up, and the check for a
        // changed value would fail. There is no touchMove, so the release point alone carries the
        // drag.
        window().touchUp(window().touchDown(p, t), {p.x + (before > 0.5f ? -30 : 30), p.y}, t + 0.05);
        settle();
        EXPECT_NE(editor->getMacroParameter(parameter), before);
        EXPECT_NEAR(editor->getMacroParameter(parameter), knob.value(), 1e-6f);
    }

    // Radio buttons: macro 4's group runs right to left, so its rightmost button is value 0.
    struct Push {
        int parameter;
        size_t button; // in the table's order
        float expected;
    };
    // Button i of n stands for i/(n-1): button 1 gives 0.5 in a group of three and 1/3 in a group
    // of four. Each group is pushed at two different buttons, so at least one push has to change
    // the value, whatever was selected before.
    const Push pushes[] = {{4, 2, 1.0f}, {4, 0, 0.0f},  {0, 2, 1.0f},
                           {0, 1, 0.5f}, {24, 3, 1.0f}, {24, 1, 1.0f / 3}};
    for (const auto& push : pushes) {
        SCOPED_TRACE(testing::Message() << push.parameter << " button " << push.button);
        // Relies on the order of the group table: macro 0 first, then 4, then 24. Inserting a
        // group before one of these means changing this mapping, or the button origins compared
        // below belong to another group.
        const auto& group = Editor::buttonGroups()[push.parameter == 0 ? 0 : push.parameter == 4 ? 1 : 2];
        ASSERT_NO_FATAL_FAILURE(showPage(uint64_t(group.page)));
        auto& segmented = dynamic_cast<VISegmentedControl&>(*control(push.parameter));
        const auto& button = *segmented.buttons()[push.button];
        EXPECT_EQ(button.frame().origin, group.buttons[push.button]);
        const cg::Point p = centreOf(button);
        window().touchUp(window().touchDown(p, clock->now()), p, clock->now());
        settle();
        EXPECT_NEAR(editor->getMacroParameter(push.parameter), push.expected, 1e-6f);
        EXPECT_TRUE(button.isSelected());
    }

    // Toggle buttons flip between their ends.
    for (int parameter : {26, 32}) {
        // No page is chosen here. The last push above left the page of macro 24 showing, and the
        // toggles and both wheels below are touched on it, so ending the pushes with a group of
        // the other page would hide them.
        SCOPED_TRACE(parameter);
        const float before = editor->getMacroParameter(parameter);
        tap(*control(parameter));
        EXPECT_FLOAT_EQ(editor->getMacroParameter(parameter), 1.0f - before);
    }

    // The pitch wheel sends its centre as 0.5 and its ends as 0 and 1, and springs back.
    auto& pitch = dynamic_cast<ModWheelControl&>(*control(22));
    const cg::Point middle = pitch.bounds().center();
    const double t = clock->now();
    auto touch = window().touchDown(pitch.convertPointToView(middle, nullptr), t);
    // y grows downwards, so 200 points less is up, far enough for the wheel to stop at its end of
    // 63. The macro value is (value + 63) / 126, hence 1 at the top, 0 at the bottom and 0.5 at
    // rest. The settle() between moves lets each end reach the parameter while the finger is still
    // down.
    window().touchMove(touch, pitch.convertPointToView({middle.x, middle.y - 200}, nullptr), t + 0.02);
    settle();
    EXPECT_FLOAT_EQ(pitch.value(), 63.0f);
    EXPECT_FLOAT_EQ(editor->getMacroParameter(22), 1.0f);
    window().touchMove(touch, pitch.convertPointToView({middle.x, middle.y + 200}, nullptr), t + 0.04);
    settle();
    EXPECT_FLOAT_EQ(editor->getMacroParameter(22), 0.0f);
    window().touchUp(touch, pitch.convertPointToView({middle.x, middle.y + 200}, nullptr), t + 0.06);
    settle();
    EXPECT_FLOAT_EQ(pitch.value(), 0.0f);
    EXPECT_FLOAT_EQ(editor->getMacroParameter(22), 0.5f);

    // The modulation wheel keeps where it is left: half its height up is 63 of 127.
    auto& wheel = dynamic_cast<ModWheelControl&>(*control(21));
    // The drag counts from where the wheel stands, so the expected figure needs it to start at 0.
    // Half of 127 is 63.5, but the wheel stands on the whole step 63, and the macro reads 63/127,
    // about 0.496, instead of 0.5.
    const cg::Point from = wheel.convertPointToView(wheel.bounds().center(), nullptr);
    touch = window().touchDown(from, clock->now());
    window().touchMove(touch, {from.x, from.y - 75}, clock->now() + 0.02);
    window().touchUp(touch, {from.x, from.y - 75}, clock->now() + 0.04);
    settle();
    EXPECT_FLOAT_EQ(wheel.value(), 63.0f);
    EXPECT_NEAR(editor->getMacroParameter(21), 63.0f / 127.0f, 1e-6f);
}

TEST_F(SoltraEditorFixture, ParameterChangesMoveTheirControls) {
    struct Case {
        int parameter;
        float value;    // macro value set by the host
        float expected; // the control's value
    };
    // The expected column is in the control's own units, which differ from the macro scale only
    // for the wheels: macro 22 at 0.75 gives -63 + 0.75 x 126 = 31.5, and macro 21 at 64/127 gives
    // 64.
    const Case cases[] = {
        {8, 0.75f, 0.75f},        // knob
        {27, 1.0f, 1.0f},         // toggle at its maximum
        {21, 64.0f / 127, 64.0f}, // wheels show min + v x (max - min)
        {22, 0.75f, 31.5f},       //
        {22, 0.0f, -63.0f},       //
        {24, 1.0f / 3, 1.0f / 3}, // radio group
        {4, 0.0f, 0.0f},          //
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parameter << " at " << c.value);
        setFromHost(c.parameter, c.value);
        EXPECT_NEAR(dynamic_cast<VIControl&>(*control(c.parameter)).value(), c.expected, 0.01f);
    }
    // The selected radio button follows: macro 4's first value is its rightmost button.
    EXPECT_TRUE(dynamic_cast<VISegmentedControl&>(*control(4)).buttons()[0]->isSelected());
    // Macro 24 was left at 1/3, which is entry 1 of its four buttons. This check and the one
    // before it read what the loop set last, so a further row for macro 4 or 24 would change them.
    EXPECT_EQ(dynamic_cast<VISegmentedControl&>(*control(24)).current(), 1);

    // While a finger holds a knob, a change from outside shows its tooltip and leaves the knob.
    auto& cutoff = dynamic_cast<SVOptSliderButton&>(*control(8));
    // This is the 0.75 from the first row, well away from the 0.1 set below, so a knob that did
    // follow the host would be noticed. The tracking assertion matters too: without a finger on it
    // the knob is meant to move.
    const float held = cutoff.value();
    auto touch = window().touchDown(centreOf(cutoff), clock->now());
    ASSERT_TRUE(cutoff.isTracking());
    setFromHost(8, 0.1f);
    EXPECT_FLOAT_EQ(cutoff.value(), held);
    ASSERT_NE(editor->tooltip()->currentView(), nullptr);
    EXPECT_EQ(editor->tooltip()->currentView()->valueStr(), editor->getTooltipText(8));
    window().touchUp(touch, centreOf(cutoff), clock->now());
}

TEST_F(SoltraEditorFixture, TooltipsComeFromTheSoltraProvider) {
    struct Case {
        int index;
        float value;
        const char* text; // the panel's figure where the macro's steps land on it exactly
    };
    // Macro 25 is left out of the table because its text also depends on macro 27, and the
    // provider made for each row knows only the row's own value. Worked rows: 28 at 0.75 is -10 +
    // 15 = +5.0 with a zero appended, and 35 at 3/13 is entry 3 of fourteen, 1/16.
    const Case cases[] = {
        {3, 1.0f, "+5.00"}, {0, 1.0f, "Pulse"},        {4, 0.5f, "Saw"},     {1, 0.0f, "-24"},
        {23, 1.0f, "12"},   {24, 1.0f, "Sample&Hold"}, {28, 0.75f, "+5.00"}, {35, 0.0f, "1/64"},
        {35, 1.0f, "1/1"},  {35, 3.0f / 13, "1/16"},   {26, 1.0f, "On"},     {32, 0.0f, "Off"},
        {8, 1.0f, "10.00"}, {22, 0.5f, "0.00"},        {36, 1.0f, "127"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        setFromHost(c.index, c.value);
        SoltraTooltipProvider provider;
        // Fed with what the macro holds after the change, not with the row's value: the parameter
        // may have moved it to the nearest step, and both texts have to be made from the same
        // number.
        provider.setParameter(static_cast<unsigned long>(c.index), editor->getMacroParameter(c.index));
        EXPECT_EQ(editor->getTooltipText(c.index), provider.getTooltip(static_cast<unsigned long>(c.index)));
        EXPECT_EQ(editor->getTooltipText(c.index), c.text);
    }
    // The MG rate reads as a note value once BPM sync is on, also in an editor opened later.
    setFromHost(25, 1.0f);
    // Macro 25 is not written again after this, so the change from 10.00 to 1/32 comes from macro
    // 27 alone. It shows that the editor's provider is told of neighbours; the editor opened later
    // has to learn both values without seeing either change.
    setFromHost(27, 0.0f);
    EXPECT_EQ(editor->getTooltipText(25), "10.00");
    setFromHost(27, 1.0f);
    EXPECT_EQ(editor->getTooltipText(25), "1/32");
    const auto later = show(unit);
    settle();
    EXPECT_EQ(later->getTooltipText(25), "1/32");
    // The caption is the macro parameter's name.
    EXPECT_EQ(editor->getTooltipCaption(35), editor->getMacroParameterName(35));
    EXPECT_FALSE(editor->getTooltipCaption(35).empty());

    // A touched knob shows its text beside it 0.1 s later.
    const auto knob = control(9);
    auto touch = window().touchDown(centreOf(*knob), clock->now());
    // settle() cannot be used here, as its 0.2 s would jump over the delay. After 0.05 s nothing
    // may show; 0.1 s later, at 0.15 s in total, the tooltip has to be there.
    fnd::RunLoop::main().runFor(0.05);
    EXPECT_EQ(editor->tooltip()->currentView(), nullptr);
    fnd::RunLoop::main().runFor(0.1);
    ASSERT_NE(editor->tooltip()->currentView(), nullptr);
    EXPECT_EQ(editor->tooltip()->currentView()->valueStr(), editor->getTooltipText(9));
    window().touchUp(touch, centreOf(*knob), clock->now());
}

TEST_F(SoltraEditorFixture, TheHostDrawsBothPagesAndTheBrowser) {
    TempDir folder;
    std::vector<std::string> pictures;
    for (const char* page : {"editor", "mod", "browser"}) {
        SCOPED_TRACE(page);
        const std::string out = folder / (std::string(page) + ".png");
        std::string output;
        // Runs the host as a separate program on the built extensions, so this goes through the
        // exported entry and its page table, which the other tests bypass. Its output is printed
        // when the exit code is not 0.
        ASSERT_EQ(sorvik::testing::runHost(SORVIK_HOST_PROGRAM, SOLTRA_EXTENSIONS_DIR, folder / "log.txt",
                                           "editor Soltra --page " + std::string(page) + " --out " +
                                               sorvik::testing::quoted(out),
                                           output),
                  0)
            << output;
        const auto image = ui::Image::imageWithContentsOfFile(out);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->size(), (cg::Size{802, 468}));
        std::ifstream in(out, std::ios::binary);
        // The files are compared byte for byte. A host that ignored the page name would write the
        // same picture each time, and the checks after the loop would catch it.
        pictures.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Each page looks different.
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[0], pictures[2]);
}

// ---- every control moves the sound

// Two notes, the second while the first still sounds.
Phrase legato() {
    // Times are in seconds and the bytes are MIDI: 0x90 starts a note, 0x80 ends it. The notes
    // overlap from 0.2 to 0.25 s and lie two octaves apart, so a macro that acts on the step
    // between joined notes has something to change.
    return {{{0.0, {0x90, 48, 100}}, {0.2, {0x90, 72, 100}}, {0.25, {0x80, 48, 0}}, {0.55, {0x80, 72, 0}}},
            0.6};
}
// Two notes apart, each starting its own modulation cycle when key sync is on.
Phrase twoNotes() {
    // The first note ends 0.07 s before the second begins. The case that uses this phrase also
    // sets Release to 0, so the notes do not run into each other.
    return {{{0.0, {0x90, 60, 100}}, {0.33, {0x80, 60, 0}}, {0.4, {0x90, 64, 100}}, {0.7, {0x80, 64, 0}}},
            0.8};
}

class SoltraSoundFixture : public SoltraEditorFixture {
protected:
    // The left channel of `phrase` played by a fresh instrument whose macro parameters are set first.
    std::vector<float> play(const SoundCase& c, float value) {
        // A new unit for each render, so no voice, modulation phase or parameter is carried over
        // from the one before. The sample rate is kept for measuring onsets in seconds.
        const auto fresh = makeUnit();
        if (fresh)
            playedRate = fresh->outputBusses()->at(0)->format().sampleRate();
        return playSoundCase<Editor>(fresh, c, value);
    }

    double playedRate = 44100.0; // of the last render
};

TEST_F(SoltraSoundFixture, EveryControlMovesTheSound) {
    // With the cutoff low and the envelope amount at full, the envelope has room to open the
    // filter; with the cutoff already high, changing its stages could go unheard.
    const std::vector<std::pair<const char*, float>> filterEg = {
        {"Cutoff", 0.3f}, {"Filter EG Int", 1.0f}, {"Filter Sustain", 0.0f}};
    const std::vector<std::pair<const char*, float>> unison = {{"Key Assign", 1.0f / 3},
                                                               {"Unison Voices", 0.3f}};
    const std::vector<std::pair<const char*, float>> mgToPitch = {{"MG1 > Pitch", 0.75f}};
    // Each row is a macro, its two values, the other macros set beforehand and the phrase. Those
    // extra settings make the tested macro audible: the rows for 24 and 25 route MG1 to pitch, and
    // the row for 35 switches Arp on. They go by macro name, so renaming a macro means changing
    // them here. Row i tests macro i, which the use of cases[8] below relies on.
    const SoundCase cases[] = {
        {0, 0.0f, 1.0f, {}, note(60)},
        {1, 0.5f, 0.75f, {}, note(60)},
        {2, 0.5f, 1.0f, {}, note(60)},
        {3, 0.5f, 1.0f, {{"Cutoff", 0.3f}}, note(60)},
        {4, 0.0f, 1.0f, {}, note(60)},
        {5, 0.5f, 0.75f, {}, note(60)},
        {6, 0.0f, 1.0f, {}, note(60)},
        {7, 0.0f, 1.0f, {}, note(60)},
        {8, 0.3f, 1.0f, {}, note(60)},
        {9, 0.0f, 1.0f, {{"Cutoff", 0.5f}}, note(60)},
        {10, 0.0f, 1.0f, {}, note(60)},
        {11, 0.0f, 1.0f, {}, note(60)},
        {12, 0.0f, 0.8f, filterEg, note(60)},
        {13, 0.1f, 0.8f, filterEg, note(60)},
        {14, 0.0f, 1.0f, {{"Cutoff", 0.3f}, {"Filter EG Int", 1.0f}, {"Filter Decay", 0.1f}}, note(60)},
        {15, 0.0f, 0.8f, {{"Cutoff", 0.3f}, {"Filter EG Int", 1.0f}, {"Release", 0.6f}}, note(60, 0.3)},
        {16, 0.0f, 0.8f, {}, note(60)},
        {17, 0.2f, 0.8f, {{"Sustain", 0.0f}}, note(60)},
        {18, 0.2f, 1.0f, {}, note(60)},
        {19, 0.0f, 0.8f, {}, note(60, 0.3)},
        {20, 0.0f, 0.8f, {}, legato()},
        {21, 0.0f, 1.0f, {}, note(60)}, // the wheel's vibrato every program carries
        {22, 0.5f, 1.0f, {}, note(60)},
        {23, 0.0f, 1.0f, {{"Pitch Bend", 1.0f}}, note(60)},
        {24, 0.0f, 1.0f, mgToPitch, note(60)},
        {25, 0.3f, 0.8f, mgToPitch, note(60)},
        {26, 0.0f, 1.0f, {{"MG1 > Pitch", 0.75f}, {"MG1 Rate", 0.4f}, {"Release", 0.0f}}, twoNotes()},
        {27, 0.0f, 1.0f, {{"MG1 > Pitch", 0.75f}, {"MG1 Rate", 0.3f}}, note(60)},
        {28, 0.5f, 1.0f, {}, note(60)},
        {29, 0.5f, 1.0f, {{"Cutoff", 0.5f}}, note(60)},
        {30, 0.5f, 1.0f, {}, note(60)},
        {31, 0.0f, 1.0f, unison, note(60)},
        {32, 0.0f, 1.0f, {}, chord(1.0)},
        {33, 0.0f, 1.0f, unison, note(60)},
        {34, 0.5f, 1.0f, {}, note(60)},
        {35, 3.0f / 13, 8.0f / 13, {{"Arp", 1.0f}}, chord(1.0)},
        {36, 0.0f, 1.0f, {}, note(60)},
    };
    // A fresh instrument plays the same phrase the same way, so any difference is the control's.
    const auto once = play(cases[8], 0.5f);
    ASSERT_FALSE(once.empty());
    // Rules out silence, since two silent renders would agree perfectly and prove nothing. The
    // repeat below must match to 1e-12, far under the 1e-4 asked of every control.
    EXPECT_GT(rms(once), 1e-3);
    EXPECT_LT(difference(once, play(cases[8], 0.5f)), 1e-12);
    std::vector<bool> covered(Editor::kPanelParameters, false);
    for (const auto& c : cases) {
        covered[size_t(c.parameter)] = true;
        const auto x = play(c, c.a), y = play(c, c.b);
        const double d = difference(x, y);
        std::printf("macro %2d %-15s %.2f -> %.2f: rms %.4f -> %.4f, difference %.3g\n", c.parameter,
                    editor->getMacroParameterName(c.parameter).c_str(), c.a, c.b, rms(x), rms(y), d);
        EXPECT_GT(d, 1e-4) << "macro parameter " << c.parameter << " leaves the sound as it was";
    }
    // Every control of the panel is among the cases.
    for (int page = 0; page < 2; ++page)
        for (const auto& row : Editor::pageRecords(page))
            EXPECT_TRUE(covered[size_t(row.parameter)]) << row.parameter;
    for (const auto& group : Editor::buttonGroups())
        EXPECT_TRUE(covered[size_t(group.parameter)]) << group.parameter;
}

// The median time between the onsets of a render: its envelope (the peak over the 8 ms
// before each millisecond, longer than a cycle of the note) rising through half its
// maximum; 0 with fewer than four onsets.
double medianOnsetGap(const std::vector<float>& x, double rate) {
    // Whole samples per millisecond, so 44 at 44100 Hz. An envelope step is then 0.998 ms but is
    // counted as 1 ms: a gap of 0.5 s reads as about 0.501, which the caller's tolerance of 0.008
    // takes in.
    const size_t ms = size_t(rate / 1000);
    std::vector<float> envelope;
    // Starting at 8 ms keeps the look-back from going below index 0, and a shorter render gives an
    // empty envelope. The test for ms > 0 stops a rate under 1000 from looping for ever with a
    // step of 0.
    for (size_t i = 8 * ms; ms > 0 && i <= x.size(); i += ms) {
        float peak = 0;
        for (size_t j = i - 8 * ms; j < i; ++j)
            peak = std::max(peak, std::fabs(x[j]));
        envelope.push_back(peak);
    }
    const float top = envelope.empty() ? 0.0f : *std::max_element(envelope.begin(), envelope.end());
    std::vector<double> onsets;
    // Two thresholds keep ripple from counting twice: after an onset above 0.5 of the top, the
    // level has to fall below 0.35 before the next one counts. Levels 0.6, 0.45, 0.55 are one
    // onset; 0.6, 0.3, 0.55 are two. In silence the top is 0 and nothing exceeds it.
    bool armed = true;
    for (size_t i = 0; i < envelope.size(); ++i) {
        if (armed && envelope[i] > 0.5f * top) {
            onsets.push_back(double(i) / 1000.0);
            armed = false;
        } else if (envelope[i] < 0.35f * top) {
            armed = true;
        }
    }
    if (onsets.size() < 4)
        return 0.0;
    std::vector<double> gaps;
    for (size_t i = 1; i < onsets.size(); ++i)
        gaps.push_back(onsets[i] - onsets[i - 1]);
    // Puts only the middle element in its place, which is all that is needed; with an even count
    // it is the upper of the two middle gaps. One odd gap, for example at the start, hardly moves
    // a median, whereas it would shift a mean.
    std::nth_element(gaps.begin(), gaps.begin() + long(gaps.size() / 2), gaps.end());
    return gaps[gaps.size() / 2];
}

// The tempo-synced rates play the note values their texts name, at the host's 120 BPM:
// the arpeggiator step (plucked notes) and MG 1 with BPM sync (a square tremolo).
TEST_F(SoltraSoundFixture, SyncedRatesPlayTheNoteValuesTheyShow) {
    // No sustain and a short decay make every arpeggiator step a pluck, so the level falls under
    // the re-arming threshold before the next step, even at 1/32.
    const std::vector<std::pair<const char*, float>> arp = {
        {"Arp", 1.0f}, {"Sustain", 0.0f}, {"Decay", 0.1f}};
    // 2/3 picks entry 2 of the four waves, Rect, whose hard edges give clear onsets at full
    // amplitude depth.
    const std::vector<std::pair<const char*, float>> tremolo = {
        {"MG1 BPM Sync", 1.0f}, {"MG1 Wave", 2.0f / 3}, {"MG1 > Amp", 1.0f}};
    struct Rate {
        int parameter;
        int step; // of the 14 note values
        const char* text;
        double seconds; // one step or cycle at 120 BPM
    };
    // At 120 BPM a whole note lasts 2 s, so the seconds are the fraction times two: 3/16 gives
    // 0.375. The two macros list their note values in opposite directions, which is why 3/16 is
    // step 7 for macro 35 but step 8 for macro 25.
    const Rate rates[] = {
        {35, 1, "1/32", 0.0625}, {35, 3, "1/16", 0.125},  {35, 7, "3/16", 0.375}, {35, 8, "1/4", 0.5},
        {35, 9, "1/3", 2.0 / 3}, {25, 5, "1/3", 2.0 / 3}, {25, 6, "1/4", 0.5},    {25, 8, "3/16", 0.375},
    };
    // Long enough for the slowest rate: steps of 2/3 s start about six times in 3.9 s, and
    // medianOnsetGap needs four onsets to give anything but 0.
    const Phrase held{{{0.0, {0x90, 60, 100}}, {3.9, {0x80, 60, 0}}}, 4.0};
    for (const auto& r : rates) {
        SCOPED_TRACE(testing::Message() << "macro " << r.parameter << " at " << r.text);
        const float value = float(r.step) / 13.0f;
        SoltraTooltipProvider provider;
        provider.setParameter(27, 1.0f); // BPM sync, for MG 1
        provider.setParameter(static_cast<unsigned long>(r.parameter), value);
        EXPECT_EQ(provider.getTooltip(static_cast<unsigned long>(r.parameter)), r.text);
        const SoundCase c{r.parameter, value, value, r.parameter == 35 ? arp : tremolo, held};
        const auto x = play(c, value);
        // Allows 3 ms plus one percent, which is 3.6 ms at 1/32 and 9.7 ms at 1/3. The nearest
        // neighbour of 1/32 is 1/24, 21 ms away, so a rate that is off by one entry fails.
        EXPECT_NEAR(medianOnsetGap(x, playedRate), r.seconds, 0.003 + 0.01 * r.seconds);
    }
}

} // namespace
