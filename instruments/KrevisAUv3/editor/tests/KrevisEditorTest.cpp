// The Krevis editor driven headless on the built extension's resources: touches with time
// stamps on a window, the engine rendered by the test, the notifier's timer and the tooltip
// delay on the run loop's virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "EditorSoundChecks.h"
#include "ExtensionEditorFixture.h"
#include "KrevisAUv3ViewController.h"
#include "KrevisDescriptor.h"
#include "SoundCompare.h"
#include "foundation/RunLoop.h"
#include "plugin/CParameter.h"
#include "ui/AUv3ParamListViewController.h"
#include "ui/NavigationController.h"
#include "ui/SMKnobPreference.h"
#include "ui/SVOptSliderButton.h"
#include "ui/ToggleButton.h"
#include "ui/TooltipSubView.h"

using namespace editor_sound;
using namespace sound_compare;

namespace {

using Editor = KrevisAUv3ViewController;

// Common ground for the tests below: it finds controls through the editor's layout and works them
// with touches, so a test exercises the same path from view to macro parameter as a player does.
class KrevisEditor : public ExtensionEditorFixture<Editor> {
protected:
    // The linear knob mode lets a straight drag turn a knob, which the tests that call drag()
    // count on.
    KrevisEditor()
        : ExtensionEditorFixture(krevis_extension::makeDescriptor, KREVIS_BUNDLE_DIR, UIKnobModeLinear) {}

    KrevisUILayout& layout() { return *editor->layout(); }
    // at() throws for an index beyond the table, but an index that has no table control (0, 9 and
    // 13) yields a null pointer, so callers may dereference the result only for bound tags.
    std::shared_ptr<ui::View> control(int index) { return layout().uiControls.at(size_t(index)); }
    // The layout pass is forced at once because the callers read frames and hidden flags right
    // after the tap.
    void toggleLayout() {
        tap(*layout().keyboardButton);
        window->layoutIfNeeded();
    }
    // Null when no popover shows, when it is not a navigation controller or when another kind of
    // controller is on top; the casts pass a null pointer through.
    std::shared_ptr<AUv3ParamListViewController> picker() {
        auto navigation =
            std::dynamic_pointer_cast<ui::NavigationController>(editor->currentPopoverViewController());
        return navigation
                   ? std::dynamic_pointer_cast<AUv3ParamListViewController>(navigation->topViewController())
                   : nullptr;
    }
    // Opens the label's picker with a tap and chooses `row` in it.
    void pick(const ui::View& label, int row) {
        tap(label);
        auto list = picker();
        // A fatal assertion in a helper leaves only the helper: with no picker open the failure is
        // recorded and the calling test carries on.
        ASSERT_NE(list, nullptr);
        list->didSelectRowAtIndexPath(*list->tableView(), list->sampleIndexPath(row));
        editor->dismissPopover(false);
        settle();
    }
    // Reads as the empty text when there is no tooltip object or it shows no view, so a missing
    // tooltip fails a comparison instead of dereferencing null.
    std::string tooltipText() {
        const auto view = editor->tooltip() ? editor->tooltip()->currentView() : nullptr;
        return view ? view->valueStr() : std::string();
    }
    std::string tooltipCaption() {
        const auto view = editor->tooltip() ? editor->tooltip()->currentView() : nullptr;
        return view ? view->descStr() : std::string();
    }
    int macroIndex(const std::string& name) { return macroIndexOf(*editor, name); }
    velmar::pelk::MacroControllerBase& programs() { return *kernel().getProcessor()->getController(); }
};

TEST_F(KrevisEditor, BuildsThePanelWithItsControlsAtTheirFramesAndTags) {
    const auto& table = layout().uiControls;
    // Indices up to 41 must exist, the highest one the tooltip provider treats specially.
    ASSERT_GE(table.size(), 42u);
    // The voice assign and the type labels are not table controls.
    for (int tag : {0, 9, 13})
        EXPECT_EQ(table[size_t(tag)], nullptr) << tag;
    for (const auto& row : Editor::knobRecords()) {
        SCOPED_TRACE(row.tag);
        auto knob = std::dynamic_pointer_cast<SVOptSliderButton>(table.at(size_t(row.tag)));
        // Stops here when the table slot is empty or holds another class, since the cast gives
        // null in both cases and the lines below dereference it.
        ASSERT_NE(knob, nullptr);
        EXPECT_EQ(knob->tag(), row.tag);
        EXPECT_EQ(knob->imageName(), row.strip);
        // The number of pictures is independent of the number of value steps checked next: the amp
        // type has one picture for each of its six names, the other strips have 128.
        EXPECT_EQ(knob->imageResolution(), row.tag == Editor::kAmpType ? 6 : 128);
        EXPECT_EQ(knob->knobResolution(), int64_t(editor->getMacroParameterResolution(row.tag)));
        // Knobs of 48 points or less take touches 10 points around (the effect gain 16);
        // the picture keeps its frame.
        const double margin = row.frame.width() > 48 ? 0 : row.tag == Editor::kFxGain ? 16 : 10;
        // A negative inset grows the frame on all four sides: a 48 by 48 picture with a margin of
        // 10 becomes a 68 by 68 control, and the edge insets push the picture back to its own
        // place.
        EXPECT_EQ(knob->frame(), row.frame.insetBy(-margin, -margin));
        EXPECT_EQ(knob->imageEdgeInsets().left, margin);
        EXPECT_EQ(knob->imageEdgeInsets().bottom, margin);
    }
    // Literal frames, because the loop above takes its expectation from the same records the
    // editor builds from and would follow a wrong record. The master's width of 81 can only be a
    // picture without margin, as 48 plus twice 10 gives at most 68.
    EXPECT_EQ(control(Editor::kEqBass)->frame(), (cg::Rect{65, 311.5, 68, 68}));
    EXPECT_EQ(control(Editor::kFxGain)->frame(), (cg::Rect{345, 120, 79, 78}));
    EXPECT_EQ(control(Editor::kMaster)->frame(), (cg::Rect{506.5, 43.5, 81, 81}));
    for (int tag : {Editor::kFx1Position, Editor::kFx2Position}) {
        auto button = std::dynamic_pointer_cast<ToggleButton>(control(tag));
        ASSERT_NE(button, nullptr) << tag;
        EXPECT_EQ(button->frame(), Editor::fxPositionFrame(tag == Editor::kFx1Position ? 0 : 1));
        EXPECT_EQ(button->minimum(), 0.0f);
        EXPECT_EQ(button->maximum(), 1.0f);
    }
    EXPECT_EQ(layout().soundKnob->frame(), Editor::soundKnobFrame());
    EXPECT_EQ(layout().voiceAssignButton->frame(), Editor::voiceAssignFrame());
    EXPECT_EQ(layout().keyboardButton->frame(), Editor::drawerButtonFrame());
    ASSERT_EQ(layout().pages.size(), 2u);
    EXPECT_EQ(layout().pages[0]->frame(), Editor::pageFrame());
    EXPECT_FALSE(layout().pages[0]->isHidden());
    EXPECT_TRUE(layout().pages[1]->isHidden());

    // The type labels and the program display: the display face at 17 points in the lit
    // cyan with its glow, the labels spaced out.
    for (ui::Label* label :
         {static_cast<ui::Label*>(layout().fx1TypeLabel.get()),
          static_cast<ui::Label*>(layout().fx2TypeLabel.get()), editor->programDisplay().get()}) {
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->font().fontName(), "Digital-7Mono");
        EXPECT_EQ(label->font().pointSize(), 17);
        EXPECT_NEAR(label->textColor().cgColor().green, 215 / 255.0, 1e-6);
        EXPECT_EQ(label->textAlignment(), ui::TextAlignment::Left);
        // With a zero offset the shadow spreads evenly around the glyphs, which makes it a glow
        // and not a drop shadow.
        EXPECT_DOUBLE_EQ(label->layer()->shadowOpacity(), 0.6);
        EXPECT_DOUBLE_EQ(label->layer()->shadowRadius(), 6);
        EXPECT_EQ(label->layer()->shadowOffset().width, 0);
        EXPECT_EQ(label->layer()->shadowOffset().height, 0);
    }
    EXPECT_DOUBLE_EQ(layout().fx1TypeLabel->kern(), 2.25);
    EXPECT_EQ(layout().fx1TypeLabel->frame(), Editor::fxTypeLabelFrame(0));
    EXPECT_EQ(layout().fx2TypeLabel->frame(), Editor::fxTypeLabelFrame(1));
    // The display sits 6 points inside its frame on either side.
    EXPECT_EQ(editor->programDisplay()->frame(), (cg::Rect{317, 71, 140, 26}));
    EXPECT_EQ(editor->programDisplay()->text(), editor->getProgramName());
}

TEST_F(KrevisEditor, TheSoundKnobStepsThroughTheFactoryThenTheUserPrograms) {
    // 64 factory programs (the factory file, bank 1) and 10 user programs, user program 3
    // current; Init (bank 0) is not on the knob.
    while (programs().numPrograms(1) < 64)
        ASSERT_TRUE(programs().addProgramWithCurrentState(1));
    // The positions below assume exactly 64 programs in bank 1. A larger bank would shift the user
    // programs along the knob, so the test is skipped then.
    if (programs().numPrograms(1) > 64)
        GTEST_SKIP() << "the factory bank holds more than 64 programs";
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(programs().addProgramWithCurrentState(2));
    // The program number comes first and the bank second, as the two assertions below confirm.
    kernel().loadProgram({3, 2});
    settle();
    ASSERT_EQ(programs().getProgram().bank, 2u);
    ASSERT_EQ(programs().getProgram().program, 3u);
    auto& knob = *layout().soundKnob;
    // 64 factory programs plus 10 user programs; this holds only when bank 2 was empty before the
    // loop above filled it.
    EXPECT_EQ(knob.knobResolution(), 74);
    // User programs follow the factory ones, so user program 3 sits at 64 + 3 = 67.
    EXPECT_EQ(CParameter::QuantizeToInt(knob.value(), 74, 0), 67);
    EXPECT_TRUE(knob.isUserInteractionEnabled());

    // Turning it to position 63 loads factory program 63; a drag moves it by its steps.
    knob.setValue(CParameter::RegulateFromInt(63, 74, 0));
    // The value is set in code here, so the test sends the change event itself to make the editor
    // act on it.
    knob.sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    settle();
    EXPECT_EQ(programs().getProgram().bank, 1u);
    EXPECT_EQ(programs().getProgram().program, 63u);
    EXPECT_EQ(CParameter::QuantizeToInt(knob.value(), 74, 0), 63);
    // A negative drag raises the value. Position 63 is the last factory program, so a single step
    // upwards already lands at 64, the first user program.
    drag(knob, -30);
    EXPECT_EQ(programs().getProgram().bank, 2u) << "past the factory programs come the user programs";
    EXPECT_EQ(editor->programDisplay()->text(), editor->getProgramName());
}

TEST_F(KrevisEditor, TheDrawerSwitchesBetweenTheNormalAndTheLongKeyboard) {
    // Normal: the lower knobs shown, the voice assign hidden, the scale button a zero frame.
    EXPECT_FALSE(editor->isLongKeyboard());
    EXPECT_EQ(editor->leadKeyboard()->frame(), (cg::Rect{112, 379, 606, 80}));
    EXPECT_TRUE(layout().voiceAssignButton->isHidden());
    // The scale button is checked by its empty frame, since scaleButtonFrame() gives it no area in
    // the normal layout.
    EXPECT_EQ(editor->scaleButton()->frame(), cg::Rect{});
    for (const auto& view : layout().lowerViews)
        EXPECT_FALSE(view->isHidden());
    // The same number of knobs that controlsOf() below offers with the short keyboard alone: three
    // EQ, three envelope and four effect edit knobs and the amp type.
    EXPECT_EQ(layout().lowerViews.size(), 11u);

    toggleLayout();
    EXPECT_TRUE(editor->isLongKeyboard());
    EXPECT_TRUE(editor->velocityControl());
    EXPECT_TRUE(layout().keyboardButton->on());
    for (const auto& view : layout().lowerViews)
        EXPECT_TRUE(view->isHidden());
    // The voice-assign button is let through here because its visibility runs the other way round:
    // hidden in the normal layout and shown in the long one, as checked below.
    for (const auto& view : layout().upperViews)
        EXPECT_TRUE(view == layout().voiceAssignButton || !view->isHidden());
    // The keyboard grows upwards: its bottom edge stays at 459 (379 + 80 and 239 + 220) while the
    // top rises by 140 points into the room the lower knobs leave.
    EXPECT_EQ(editor->leadKeyboard()->frame(), (cg::Rect{112, 239, 606, 220}));
    EXPECT_EQ(editor->scaleButton()->frame(), (cg::Rect{18, 322, 85, 41}));
    EXPECT_FALSE(editor->scaleButton()->isHidden());
    EXPECT_FALSE(layout().voiceAssignButton->isHidden());
    // Paths are compared, not image objects, so the check does not depend on loadImage() returning
    // the same object twice.
    EXPECT_EQ(editor->baseView()->image()->path(), editor->loadImage("Krevis_Arp_background")->path());
    EXPECT_EQ(editor->leadKeyboard()->keyImages().at(0)->path(),
              editor->loadImage("Krevis_Arp_Key_White_Off")->path());

    // The way back has to undo each change on its own: a picture or frame set only when going long
    // would show up here.
    toggleLayout();
    EXPECT_FALSE(editor->isLongKeyboard());
    EXPECT_TRUE(layout().voiceAssignButton->isHidden());
    EXPECT_EQ(editor->scaleButton()->frame(), cg::Rect{});
    EXPECT_EQ(editor->baseView()->image()->path(), editor->loadImage("Krevis_background")->path());
    EXPECT_EQ(editor->leadKeyboard()->keyImages().at(0)->path(),
              editor->loadImage("Krevis_Key_White_Off")->path());
}

TEST_F(KrevisEditor, TheVoiceAssignButtonWritesAndFollowsMacroZero) {
    // The button is hidden in the normal layout, so the long one must be up before it can be
    // tapped.
    toggleLayout();
    auto& button = *layout().voiceAssignButton;
    const bool before = button.on();
    tap(button);
    EXPECT_NE(button.on(), before);
    EXPECT_EQ(stepOf(Editor::kVoiceAssign, 2), button.on() ? 1 : 0);
    // The tap has flipped the button, so writing the earlier state back is a real change and the
    // button has to follow the parameter without being touched.
    setFromHost(Editor::kVoiceAssign, before ? 1.0f : 0.0f);
    EXPECT_EQ(button.on(), before);
}

TEST_F(KrevisEditor, TheTypeLabelsOpenTheEffectPickerOnTheirMacroParameters) {
    for (const auto& [label, index] :
         {std::pair{layout().fx1TypeLabel, 9}, std::pair{layout().fx2TypeLabel, 13}}) {
        SCOPED_TRACE(index);
        tap(*label);
        auto navigation =
            std::dynamic_pointer_cast<ui::NavigationController>(editor->currentPopoverViewController());
        ASSERT_NE(navigation, nullptr);
        EXPECT_TRUE(navigation->isNavigationBarHidden());
        EXPECT_EQ(navigation->preferredContentSize(), (cg::Size{140, 320}));
        auto list = picker();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->title(), "Effect");
        EXPECT_EQ(list->targetParameterIndex(), index);
        // The picker works on the editor's own library object, so the rows it lists and the names
        // on the labels come from one source.
        EXPECT_EQ(list->datasource(), editor->fxLibrary());

        // A label's tap while the picker shows opens nothing more.
        editor->fx1ButtonPushed(*layout().fx1TypeLabel);
        // The handlers are called directly because a touch on a label would close the open picker
        // first, as the end of this test shows. With both called, the slot that does not own the
        // picker gets its chance to replace it or change its target.
        editor->fx2ButtonPushed(*layout().fx2TypeLabel);
        EXPECT_EQ(editor->currentPopoverViewController(), navigation);
        EXPECT_EQ(picker()->targetParameterIndex(), index);

        list->didSelectRowAtIndexPath(*list->tableView(), list->sampleIndexPath(18));
        settle();
        // Entry 18 is the last of the 19, so this also covers the upper end of the parameter's
        // range.
        EXPECT_EQ(stepOf(index, 19), 18);
        EXPECT_EQ(label->text(), "Hall Reverb");
        editor->dismissPopover(false);
        settle();
    }
    // A finger on a label while a picker shows only closes the picker.
    tap(*layout().fx1TypeLabel);
    ASSERT_NE(editor->currentPopoverViewController(), nullptr);
    tap(*layout().fx2TypeLabel);
    EXPECT_EQ(editor->currentPopoverViewController(), nullptr);
    // Checked besides the popover, so that a picker presented for the second label would be
    // noticed too.
    EXPECT_EQ(editor->presentedViewController(), nullptr);
}

TEST_F(KrevisEditor, ATypeOutsideThePickerIsNamedAsItPlays) {
    // The full selector has no tag on the panel, so it is found by its name; a negative index
    // means there is none and ends the test.
    const int full = macroIndex("Fx1 Any Type");
    ASSERT_GE(full, 0);
    const uint64_t steps = editor->getMacroParameterResolution(full);
    // The picker covers 19 types, so with distinct names a longer selector must hold at least one
    // it does not list.
    ASSERT_GT(steps, 19u);
    // The full selector's entries in order; find one the picker does not list.
    int outside = -1;
    std::string name;
    for (int step = 0; step < int(steps) && outside < 0; ++step) {
        // Both sides of the comparison below are display texts of the macro layer, so one type
        // reads alike in both lists; the panel's own names may be worded differently.
        const std::string text =
            editor->getMacroParameterDisplay(full, CParameter::RegulateFromInt(step, int(steps), 0));
        bool listed = false;
        for (int entry = 0; entry < 19; ++entry)
            listed = listed ||
                     editor->getMacroParameterDisplay(9, CParameter::RegulateFromInt(entry, 19, 0)) == text;
        if (!listed) {
            outside = step;
            name = text;
        }
    }
    // Still -1 when each step matched a picker entry, and then there is no outside type to test
    // with.
    ASSERT_GE(outside, 0);
    setFromHost(full, CParameter::RegulateFromInt(outside, int(steps), 0));
    EXPECT_EQ(layout().fx1TypeLabel->text(), name);
    // Macro 9 still quantizes to some picker entry while an outside type plays; the label must not
    // fall back to that entry's name.
    EXPECT_NE(layout().fx1TypeLabel->text(), editor->fxLibrary()->getSampleName(stepOf(9, 19)));
    // Choosing from the picker names the picker's entry again.
    pick(*layout().fx1TypeLabel, 9);
    EXPECT_EQ(layout().fx1TypeLabel->text(), "Chorus/Flanger");
    // A picker type chosen through the full selector reads as the picker names it.
    for (int step = 0; step < int(steps); ++step)
        if (editor->getMacroParameterDisplay(full, CParameter::RegulateFromInt(step, int(steps), 0)) ==
            editor->getMacroParameterDisplay(9, CParameter::RegulateFromInt(2, 19, 0)))
            setFromHost(full, CParameter::RegulateFromInt(step, int(steps), 0));
    // "Red Comp" is entry 2 of the effect list, so a type set through the full selector has been
    // traced back to its picker entry.
    EXPECT_EQ(layout().fx1TypeLabel->text(), "Red Comp");
}

TEST_F(KrevisEditor, TooltipsComeFromTheProviderTheMacroLayerAndTheEffectList) {
    struct Case {
        int index;
        float value;
        const char* text;
    };
    // 0.4 and 0.6 lie on either side of the switch from "Pre" to "Post"; the amp type is tried at
    // both ends of its six names.
    const Case cases[] = {
        {10, 0.4f, "Pre"}, {10, 0.6f, "Post"}, {14, 0.0f, "Pre"}, {1, 1.0f, "Gold"}, {1, 0.0f, "Clean"}};
    for (const Case& c : cases) {
        setFromHost(c.index, c.value);
        // getTooltipText() takes no value and reads the current one, hence the write from the host
        // before it.
        EXPECT_EQ(editor->getTooltipText(c.index), c.text) << c.index << " at " << c.value;
    }
    // The host's value strings come from the kernel's provider.
    EXPECT_EQ(kernel().getAUParameterExpression(9, 1.0f), "Hall Reverb");
    // Parameter 40 runs from -2 to 2, so 0.5 is its middle: -2 + 0.5 * 4 = 0, written with two
    // decimals.
    EXPECT_EQ(kernel().getAUParameterExpression(40, 0.5f), "0.00");
    // Other knobs read as the macro layer shows them.
    EXPECT_EQ(editor->getTooltipText(17),
              editor->getMacroParameterDisplay(17, editor->getMacroParameter(17)));
    // The edit knobs are captioned with their slot's effect parameters.
    pick(*layout().fx1TypeLabel, 8);  // TS Ensemble
    pick(*layout().fx2TypeLabel, 16); // Room Reverb
    // The slots hold different effects with different knob names, so a caption taken from the
    // wrong slot would not pass.
    EXPECT_EQ(editor->getTooltipCaption(11), "Spread");
    EXPECT_EQ(editor->getTooltipCaption(12), "Depth");
    EXPECT_EQ(editor->getTooltipCaption(15), "Time");
    EXPECT_EQ(editor->getTooltipCaption(16), "Dry/Wet");
    EXPECT_EQ(editor->getTooltipCaption(17), editor->getMacroParameterName(17));

    // A touched knob shows its value and caption after the delay.
    auto touch = window->touchDown(centreOf(*control(12)), clock->now());
    // This advances the virtual clock beyond the tooltip delay while the finger is still down; the
    // touch is lifted only after the checks.
    fnd::RunLoop::main().runFor(0.2);
    EXPECT_EQ(tooltipCaption(), "Depth");
    EXPECT_EQ(tooltipText(), editor->getTooltipText(12));
    window->touchUp(touch, centreOf(*control(12)), clock->now());
}

TEST_F(KrevisEditor, APrePostButtonShowsItsTooltipOnlyAfterItsValueChanged) {
    auto& button = dynamic_cast<ToggleButton&>(*control(Editor::kFx1Position));
    // Through the tooltip of a touched control: nothing.
    editor->showTooltip(button);
    // Waiting as long as a tooltip needs to appear shows that it was held back and is not merely
    // late.
    fnd::RunLoop::main().runFor(0.2);
    EXPECT_EQ(editor->tooltip()->currentView(), nullptr);
    // A tap changes the position and shows it.
    const int before = stepOf(Editor::kFx1Position, 2);
    tap(button);
    EXPECT_NE(stepOf(Editor::kFx1Position, 2), before);
    // The text belongs to the new position: a button that was at 1 has moved to 0, which reads
    // "Pre".
    EXPECT_EQ(tooltipText(), before ? "Pre" : "Post");
}

// ---- every control moves its macro parameter and the sound

class KrevisSound : public KrevisEditor {
protected:
    // Each rendering gets a unit of its own, so the sound follows from the case and the value
    // alone and not from what the editor's unit went through earlier.
    std::vector<float> play(const SoundCase& c, float value) {
        return playSoundCase<Editor>(makeUnit(), c, value);
    }

    // Works `view` as a player would and returns the macro value before and after.
    std::pair<float, float> work(int index, const ui::View& view) {
        const float before = editor->getMacroParameter(index);
        // Drags towards the half with more room: above 0.5 the knob goes down, otherwise up, so a
        // knob resting at an end still moves. For a type label the pick avoids the current entry:
        // 11 unless 11 is already selected, then 15.
        if (dynamic_cast<const SVOptSliderButton*>(&view))
            drag(view, before > 0.5f ? 30 : -30);
        else if (dynamic_cast<const KrevisTypeLabel*>(&view))
            pick(view, stepOf(index, 19) == 11 ? 15 : 11); // Tremolo or Tape Echo
        else
            tap(view);
        return {before, editor->getMacroParameter(index)};
    }
};

TEST_F(KrevisSound, EveryControlOfBothLayoutsMovesItsMacroParameterAndTheSound) {
    const Phrase held = note(60, 0.7, 1.0), chord = editor_sound::chord(1.0);
    const Phrase released = note(60, 0.25, 1.0);
    // Effects set first where a control needs one to be heard: the slot switched on (Init
    // leaves the amp slot off and every program its mix dry) and, where the knob edits it,
    // an effect of that slot.
    using Context = std::vector<std::pair<const char*, float>>;
    const Context amp = {{"Fx3 Switch", 1.0f}, {"Amp P2", 1.0f}};
    // Nineteen entries span eighteen steps, so 11/18 selects entry 11, the tremolo, whose second
    // knob is its depth.
    const Context tremolo1 = {{"Fx1 Switch", 1.0f}, {"Fx1 Type", 11.0f / 18.0f}, {"Fx1 Edit2", 0.9f}};
    const Context tremolo2 = {{"Fx2 Switch", 1.0f}, {"Fx2 Type", 11.0f / 18.0f}, {"Fx2 Edit2", 0.9f}};
    // No type is set here, because the type is the very value these cases vary.
    const Context type1 = {{"Fx1 Switch", 1.0f}, {"Fx1 Edit2", 0.9f}};
    const Context type2 = {{"Fx2 Switch", 1.0f}, {"Fx2 Edit2", 0.9f}};
    // A ring modulator before or after the amp's tone stack sounds different.
    const Context ring1 = {{"Fx3 Switch", 1.0f}, {"Amp P2", 1.0f},           {"EQ Treble", 1.0f},
                           {"Fx1 Switch", 1.0f}, {"Fx1 Type", 6.0f / 18.0f}, {"Fx1 Edit2", 0.5f}};
    const Context ring2 = {{"Fx3 Switch", 1.0f}, {"Amp P2", 1.0f},           {"EQ Treble", 1.0f},
                           {"Fx2 Switch", 1.0f}, {"Fx2 Type", 6.0f / 18.0f}, {"Fx2 Edit2", 0.5f}};
    struct Control {
        int index;
        std::shared_ptr<ui::View> view;
        Context context;
        Phrase phrase;
    };
    // Called once per layout: the first six controls are visible in both, the remaining ones
    // depend on which keyboard shows.
    auto controlsOf = [&](bool longKeyboard) {
        std::vector<Control> list = {
            {Editor::kFxGain, control(Editor::kFxGain), amp, held},
            {Editor::kMaster, control(Editor::kMaster), {}, held},
            {Editor::kFx1Type, layout().fx1TypeLabel, type1, held},
            {Editor::kFx2Type, layout().fx2TypeLabel, type2, held},
            {Editor::kFx1Position, control(Editor::kFx1Position), ring1, held},
            {Editor::kFx2Position, control(Editor::kFx2Position), ring2, held},
        };
        if (longKeyboard) {
            // Played with a chord, because how voices are assigned is heard when several notes
            // sound together.
            list.push_back({Editor::kVoiceAssign, layout().voiceAssignButton, {}, chord});
            return list;
        }
        for (int tag : {Editor::kEqBass, Editor::kEqMiddle, Editor::kEqTreble, Editor::kAmpType})
            list.push_back({tag, control(tag), amp, held});
        list.push_back({Editor::kEnvAttack, control(Editor::kEnvAttack), {}, held});
        list.push_back({Editor::kEnvDecay, control(Editor::kEnvDecay), {{"Env Release", 0.0f}}, held});
        list.push_back({Editor::kEnvRelease, control(Editor::kEnvRelease), {}, released});
        list.push_back({Editor::kFx1Edit1, control(Editor::kFx1Edit1), tremolo1, held});
        list.push_back({Editor::kFx1Edit2, control(Editor::kFx1Edit2), tremolo1, held});
        list.push_back({Editor::kFx2Edit1, control(Editor::kFx2Edit1), tremolo2, held});
        list.push_back({Editor::kFx2Edit2, control(Editor::kFx2Edit2), tremolo2, held});
        return list;
    };
    const auto once = play({Editor::kMaster, 0, 0, {}, held}, 0.8f);
    ASSERT_FALSE(once.empty());
    // Two silent renderings would agree perfectly as well, so the level is checked before the
    // repeatability.
    EXPECT_GT(rms(once), 1e-3);
    // Rendering the same case twice must give the same samples; otherwise the differences measured
    // below could come from chance and not from the control.
    EXPECT_LT(difference(once, play({Editor::kMaster, 0, 0, {}, held}, 0.8f)), 1e-12);

    std::vector<int> moved;
    // The normal layout comes first and the editor is kept, so controls present in both layouts
    // are worked a second time from where the first pass left them. A type label that went to 11
    // in the first pass goes to 15 in the second.
    for (bool longKeyboard : {false, true}) {
        if (longKeyboard)
            toggleLayout();
        for (const Control& c : controlsOf(longKeyboard)) {
            SCOPED_TRACE(testing::Message()
                         << "macro " << c.index << (longKeyboard ? " (long keyboard)" : ""));
            // A hidden view cannot be worked by touch, so the test stops here and does not report
            // a parameter that failed to move.
            ASSERT_FALSE(c.view->isHidden());
            const auto [before, after] = work(c.index, *c.view);
            EXPECT_NE(before, after) << "the control leaves its macro parameter";
            const SoundCase sound{c.index, before, after, c.context, c.phrase};
            // The two renderings differ only in this macro's value, so whatever separates them is
            // this control's doing.
            const auto x = play(sound, before), y = play(sound, after);
            const double d = difference(x, y);
            std::printf("macro %2d %-14s %.3f -> %.3f: rms %.4f -> %.4f, difference %.3g\n", c.index,
                        editor->getMacroParameterName(c.index).c_str(), before, after, rms(x), rms(y), d);
            EXPECT_GT(d, 1e-4) << "the sound stays as it was";
            moved.push_back(c.index);
        }
    }
    // Every macro parameter of the panel was reached.
    std::sort(moved.begin(), moved.end());
    // unique() drops only neighbouring duplicates, hence the sort before it. The passes add 17 and
    // 7 entries; six indices occur twice, which leaves the 18 tags 0..17.
    moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
    EXPECT_EQ(moved.size(), 18u);

    // The sound knob changes the program, and so the sound.
    const auto program = programs().getProgram();
    // Kept for the end because it loads another program, which would replace the macro values the
    // loop above starts from.
    drag(*layout().soundKnob, -30);
    EXPECT_NE(programs().getProgram().program, program.program);
}

} // namespace
