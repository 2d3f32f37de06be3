// The Palvio editor driven headless on the built extension's resources: touches with
// time stamps on a window, the engine rendered by the test, the notifier's timer on the
// run loop's virtual clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ExtensionEditorFixture.h"
#include "PalvioAUv3/PalvioAUv3ViewController.h"
#include "PalvioAUv3/PalvioModMatrix.h"
#include "PalvioDescriptor.h"
#include "audiounit/ParameterTree.h"
#include "effects/CommonFxLibrary.h"
#include "foundation/RunLoop.h"
#include "plugin/SVEventNotifier.h"
#include "ui/AUv3ParamListViewController.h"
#include "ui/NavigationController.h"
#include "ui/SMKnobPreference.h"
#include "ui/SVOptSliderButton.h"
#include "ui/SVPalvioEffectKnob.h"
#include "ui/ToggleButton.h"
#include "ui/VISegmentedControl.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Adds shortcuts to the shared fixture: panel controls by macro parameter number, taps through the
// window, the tooltip's text and a snapshot of the engine's parameters. Tests act on the editor or
// kernel, let the change travel with settle() or render(), then compare both ends.
class PalvioEditor : public ExtensionEditorFixture<PalvioAUv3ViewController> {
protected:
    PalvioEditor() : ExtensionEditorFixture(palvio_extension::makeDescriptor, PALVIO_BUNDLE_DIR, UIKnobModeLinear) {}

    // The index is the position in the layout's control table, which is also the macro parameter
    // number; at() throws on an index past the end.
    std::shared_ptr<ui::View> control(int index) { return editor->layout()->uiControls().at(size_t(index)); }
    // Presses and releases at the view's centre through the window, so the view must be visible
    // and on the current page to receive the touch.
    void tap(const ui::View& view) {
        const cg::Point p = centreOf(view);
        window->touchUp(window->touchDown(p), p);
    }
    // Returns an empty string when no tooltip is showing, which lets a test check for its absence
    // by comparing with "".
    std::string tooltipText() {
        const auto view = editor->tooltip() ? editor->tooltip()->currentView() : nullptr;
        return view ? view->valueStr() : std::string();
    }
    // Reads the generator directly rather than through the editor, so a difference between two
    // snapshots proves that a change reached the engine.
    std::vector<float> engineValues() {
        auto* generator = kernel().getProcessor()->getGenerator();
        std::vector<float> values;
        for (int i = 0; i < generator->numParameters(); ++i)
            values.push_back(generator->getParameter(i));
        return values;
    }
};

TEST_F(PalvioEditor, BindsEveryPanelControlToItsMacroParameter) {
    const auto& table = editor->layout()->uiControls();
    ASSERT_GE(table.size(), 52u);
    // Tags 0 to 49 must equal the table positions, since the other tests look controls up by that
    // number. Entries 50 and 51 exist but hold no control.
    for (int i = 0; i < 50; ++i) {
        ASSERT_NE(table[size_t(i)], nullptr) << i;
        EXPECT_EQ(table[size_t(i)]->tag(), i);
    }
    EXPECT_EQ(table[50], nullptr);
    EXPECT_EQ(table[51], nullptr);
    EXPECT_NE(dynamic_cast<VISegmentedControl*>(table[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<ToggleButton*>(table[27].get()), nullptr);
    EXPECT_NE(dynamic_cast<SVPalvioEffectKnob*>(table[45].get()), nullptr);
    auto* small = dynamic_cast<SVOptSliderButton*>(table[16].get());
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->imageName(), "Palvio_KnobSmall");
    EXPECT_EQ(dynamic_cast<SVOptSliderButton&>(*table[1]).imageName(), "Palvio_KnobLarge");
    EXPECT_EQ(small->knobResolution(), int64_t(editor->getMacroParameterResolution(16)));

    // The fifth waveform button sits after four images and four gaps.
    const auto& waves = dynamic_cast<VISegmentedControl&>(*table[0]).buttons();
    ASSERT_EQ(waves.size(), 5u);
    // The expected position starts at the left margin of 18 and adds each width cut to a whole
    // number plus a gap of 4. With widths of 30, for example, the fifth button would start at 18 +
    // 4 * 34 = 154.
    double x = 18;
    for (int i = 0; i < 4; ++i)
        x += double(int64_t(waves[size_t(i)]->frame().width())) + 4;
    EXPECT_EQ(waves[4]->frame().minX(), x);
    EXPECT_NE(editor->leadKeyboard(), nullptr);
    EXPECT_NE(editor->chordKeyboard(), nullptr);
}

TEST_F(PalvioEditor, ATurnedKnobWritesItsMacroParameterAndTheEngine) {
    const auto knob = std::dynamic_pointer_cast<SVOptSliderButton>(control(9));
    ASSERT_NE(knob, nullptr);
    const float before = editor->getMacroParameter(9);
    // The whole parameter set is kept, so the test need not know which engine parameters macro 9
    // drives.
    const std::vector<float> engineBefore = engineValues();
    const cg::Point p = centreOf(*knob);
    const double t = clock->now();
    // Drags 30 points to the right within 0.05 s. The fixture selects the linear knob mode, where
    // this movement raises the value.
    window->touchUp(window->touchDown(p, t), {p.x + 30, p.y}, t + 0.05);
    // A published parameter reads back after the next render block.
    settle();
    EXPECT_GT(editor->getMacroParameter(9), before);
    EXPECT_NEAR(editor->getMacroParameter(9), knob->value(), 1e-6f);
    EXPECT_NE(engineValues(), engineBefore);
    EXPECT_FLOAT_EQ(knob->value(), editor->getMacroParameter(9));
    // A touched knob shows its tooltip; the text is the parameter's.
    EXPECT_EQ(tooltipText(), editor->getTooltipText(9));
    EXPECT_FALSE(tooltipText().empty());
}

TEST_F(PalvioEditor, AutomationMovesTheControlOrOnlyTheTooltipWhileTouched) {
    const auto knob = std::dynamic_pointer_cast<SVOptSliderButton>(control(13));
    ASSERT_NE(knob, nullptr);
    auto parameter = unit->parameterTree()->parameterWithAddress(13);
    ASSERT_NE(parameter, nullptr);
    // The fraction is scaled to the parameter's own range, while the knob reports 0 to 1. The 0.01
    // tolerance leaves room for rounding to a step of 1/127, about 0.008.
    parameter->setValue(parameter->minValue() + 0.75f * (parameter->maxValue() - parameter->minValue()));
    settle();
    EXPECT_NEAR(knob->value(), 0.75f, 0.01f);

    // While a finger holds the knob, the report shows in the tooltip and the knob stays.
    const cg::Point p = centreOf(*knob);
    auto touch = window->touchDown(p, clock->now());
    // Lets the touch take effect before the held value is read, so that any later movement can
    // come only from the automation.
    fnd::RunLoop::main().runFor(0.2);
    const float held = knob->value();
    parameter->setValue(parameter->minValue() + 0.25f * (parameter->maxValue() - parameter->minValue()));
    settle();
    EXPECT_FLOAT_EQ(knob->value(), held);
    EXPECT_EQ(tooltipText(), editor->getTooltipText(13));
    // The value is rounded to a step first: 0.25 * 127 = 31.75 goes to 32, and 32 / 127 = 0.25197
    // reads 2.52 on a scale of ten. An unrounded quarter would read 2.50.
    EXPECT_EQ(tooltipText(), "2.52"); // 0.25 on the parameter's 128 steps
    window->touchUp(touch, p, clock->now());
}

TEST_F(PalvioEditor, AProgramChangeRefreshesEveryControlAndTheDisplay) {
    kernel().loadProgram({1, 1});
    settle();
    auto* controller = kernel().getProcessor()->getController();
    // The display counts programs from one, so index 1 appears as "02".
    EXPECT_EQ(editor->programDisplay()->text(), "02: " + controller->getCurrentProgramName());
    // Knobs show the nearest of their steps.
    for (int i : {1, 9, 13, 16, 25})
        EXPECT_NEAR(dynamic_cast<VIControl&>(*control(i)).value(), editor->getMacroParameter(i), 0.5f / 127) << i;
}

TEST_F(PalvioEditor, AFingerOnTheKeyboardPlaysThroughTheKernelToTheMidiOutput) {
    const auto& keyboard = editor->leadKeyboard();
    ASSERT_NE(keyboard, nullptr);
    // The window point of the visible key of `note`.
    auto keyPoint = [&](int64_t note) {
        for (const auto& key : keyboard->keyViews())
            if (key && !key->isHidden() && key->noteNumber() == note)
                return key->convertPointToView(key->bounds().center(), nullptr);
        ADD_FAILURE() << "no key for " << note;
        return cg::Point{};
    };
    // Chromatic from octave position 3 over two octaves: keys 36 to 60.
    auto touch = window->touchDown(keyPoint(60), clock->now());
    // Notes pass through the kernel, so the MIDI output is filled only by a render; each check
    // therefore follows one.
    render();
    EXPECT_EQ(midiOut, (std::vector<Bytes>{{0x90, 60, 100}}));
    EXPECT_EQ(editor->stackNotes()[60], 1);

    midiOut.clear();
    clock->advance(0.01);
    window->touchMove(touch, keyPoint(59), clock->now());
    render();
    // Sliding to a neighbouring key starts the new note before ending the old one, and the order
    // of the two messages is part of the check.
    EXPECT_EQ(midiOut, (std::vector<Bytes>{{0x90, 59, 100}, {0x80, 60, 0}}));

    midiOut.clear();
    clock->advance(0.01);
    window->touchUp(touch, keyPoint(59), clock->now());
    render();
    // The second render would bring out a repeated note-off if one were still queued.
    render();
    EXPECT_EQ(midiOut, (std::vector<Bytes>{{0x80, 59, 0}})) << "one note-off, none repeated";
    EXPECT_EQ(editor->stackNotes()[59], 0);
    EXPECT_FALSE(keyboard->isTracking());
}

TEST_F(PalvioEditor, NoteInputSendsOneNoteOnPerHeldNoteWithinMidiRanges) {
    struct Case {
        int note, velocity;
        std::vector<Bytes> sent;
    };
    // Velocity is held within 1 to 127: 0 becomes 1, because MIDI reads a note-on with velocity 0
    // as a note-off, and 200 becomes 127. Notes 128 and -1 lie outside 0 to 127 and send nothing.
    const Case cases[] = {
        {60, 0, {{0x90, 60, 1}, {0x80, 60, 0}}},
        {61, 200, {{0x90, 61, 127}, {0x80, 61, 0}}},
        {128, 100, {}},
        {-1, 100, {}},
    };
    for (const Case& c : cases) {
        midiOut.clear();
        // Two note-ons, one note-off and a final allNoteOff must together give exactly one on and
        // one off.
        editor->noteOnLead(c.note, c.velocity, 0);
        editor->noteOnLead(c.note, c.velocity, 0);
        editor->noteOffLead(c.note, 0);
        editor->allNoteOff();
        render();
        EXPECT_EQ(midiOut, c.sent) << c.note;
    }
}

TEST_F(PalvioEditor, ChordModeSwapsTheSurfacesAndReleasesHeldNotes) {
    editor->noteOnLead(64, 100, 0);
    render();
    midiOut.clear();
    // The mode is stored before the notification is posted, so a listener that reads it finds the
    // new value.
    kernel().getPlugin()->getController()->setParameter(SVPlugin_Parameter_ScaleMode,
                                                        velmar::ostin::core::boxed(int32_t(1)));
    fnd::NotificationCenter::defaultCenter().post(SVEventScaleChordModeChanged);
    render();
    EXPECT_TRUE(editor->leadKeyboard()->isHidden());
    EXPECT_FALSE(editor->chordKeyboard()->isHidden());
    // The note held when the surface is swapped must be released, or it would go on sounding with
    // no key left to end it.
    EXPECT_EQ(midiOut, (std::vector<Bytes>{{0x80, 64, 0}}));
}

TEST_F(PalvioEditor, OctaveButtonsStopAtTheEnds) {
    scale::ScaleHost* host = editor->getScale();
    ASSERT_NE(host, nullptr);
    host->SetOctavePosition(7);
    // The -1 is a marker no octave button would write. It survives the tap at the top position 7,
    // which shows that a refused step writes nothing; the step down then replaces it with 6.
    editor->getController()->setParameter(SVPlugin_Parameter_OctPosition, velmar::ostin::core::boxed(int32_t(-1)));
    tap(*editor->octaveUpButton());
    EXPECT_EQ(host->octavePosition, 7);
    EXPECT_EQ(editor->getController()->getParameter(SVPlugin_Parameter_OctPosition).get<int32_t>(), -1);
    tap(*editor->octaveDownButton());
    EXPECT_EQ(host->octavePosition, 6);
    EXPECT_EQ(editor->getController()->getParameter(SVPlugin_Parameter_OctPosition).get<int32_t>(), 6);
}

TEST_F(PalvioEditor, SelectorsWriteTheirChoiceAndSwitchesShowNoTooltip) {
    auto& waves = dynamic_cast<VISegmentedControl&>(*control(0));
    tap(*waves.buttons()[1]);
    settle();
    // Five choices spread evenly over 0 to 1, so the second one is 1 / (5 - 1) = 0.25.
    EXPECT_NEAR(editor->getMacroParameter(0), 0.25f, 1e-6f);
    EXPECT_EQ(waves.current(), 1);
    EXPECT_EQ(tooltipText(), "");

    auto& bpm = dynamic_cast<ToggleButton&>(*control(27));
    // The second tab is opened first so that the tap on the switch finds it on the visible page.
    editor->layout()->tabControl()->buttons()[1]->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    tap(bpm);
    settle();
    EXPECT_FLOAT_EQ(editor->getMacroParameter(27), 1.0f);
    EXPECT_EQ(tooltipText(), "");
}

TEST_F(PalvioEditor, TheModTabShowsTheSecondPageAndKeepsTheEffectSection) {
    const auto& pages = editor->layout()->pages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_FALSE(pages[0]->isHidden());
    EXPECT_TRUE(pages[1]->isHidden());
    // Kept from the first page, because the glare image is expected to change along with the page.
    const auto synthGlare = editor->layout()->glareView()->image();
    tap(*editor->layout()->tabControl()->buttons()[1]);
    EXPECT_EQ(editor->layout()->currentPageNumber(), 1u);
    EXPECT_TRUE(pages[0]->isHidden());
    EXPECT_FALSE(pages[1]->isHidden());
    EXPECT_NE(pages[1]->image(), nullptr);
    EXPECT_NE(editor->layout()->glareView()->image(), synthGlare);
    // The effect controls 44 and 45 must stay visible on either page.
    EXPECT_FALSE(control(44)->isHidden());
    EXPECT_FALSE(control(45)->isHidden());
}

TEST_F(PalvioEditor, AnEffectTypePickedInItsListRetitlesTheButtonOnceTheEngineReports) {
    auto button = std::dynamic_pointer_cast<ui::Button>(control(44));
    ASSERT_NE(button, nullptr);
    tap(*button);
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(editor->presentedViewController());
    ASSERT_NE(navigation, nullptr);
    auto picker = std::dynamic_pointer_cast<AUv3ParamListViewController>(navigation->viewControllers().front());
    ASSERT_NE(picker, nullptr);
    velmar::pelk::CommonFxLibrary effects;
    const int n = effects.numberOfSamples();
    // Calls the row selection directly instead of tapping, so the row need not be scrolled into
    // view.
    picker->didSelectRowAtIndexPath(*picker->tableView(), picker->sampleIndexPath(3));
    settle();
    // The list index is spread over 0 to 1: with 31 entries, for instance, index 3 would be stored
    // as 3 / 30 = 0.1.
    EXPECT_NEAR(editor->getMacroParameter(44), 3.0f / float(n - 1), 1e-6f);
    std::string name = effects.getSampleName(3);
    // The button shows the name in capitals. The cast to unsigned char is needed because toupper
    // is undefined for negative values other than EOF.
    for (char& ch : name)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(button->titleForState(ui::ControlState::Normal), name);
    const std::string caption = effects.getSampleInfo(3, 0);
    // A type with no caption for its first edit value falls back to the plain label "EDIT 1".
    EXPECT_EQ(editor->layout()->effect1EditLabel1()->text(), caption.empty() ? "EDIT 1" : caption);

}

TEST_F(PalvioEditor, MatrixDestinationTooltipsNameThePickersEntries) {
    velmar::pelk::PalvioModMatrix destinations(velmar::pelk::PalvioModMatrix::kDest);
    const int n = destinations.numberOfSamples();
    for (int k : {8, 12}) {
        // Entry k is written as k / (n - 1), the same even spacing the effect list uses, so the
        // last entry lands on 1.
        editor->setMacroParameter(33, float(k) / float(n - 1));
        settle();
        EXPECT_EQ(editor->getTooltipText(33), destinations.getShortSampleName(k));
        // The tooltip keeps the short name's own case, while the button carries it in capitals,
        // hence the conversion before comparing.
        EXPECT_EQ(std::dynamic_pointer_cast<ui::Button>(control(33))->titleForState(ui::ControlState::Normal),
                  [&] {
                      std::string s = destinations.getShortSampleName(k);
                      for (char& ch : s)
                          ch = char(std::toupper(static_cast<unsigned char>(ch)));
                      return s;
                  }());
    }
}

TEST_F(PalvioEditor, LeavingTheEditorReleasesNotesAndStopsListening) {
    editor->noteOnLead(70, 90, 0);
    render();
    midiOut.clear();
    // The first false means the view is going away and the second that the change is not animated;
    // the matching end call completes the disappearance.
    editor->beginAppearanceTransition(false, false);
    editor->endAppearanceTransition();
    render();
    EXPECT_EQ(midiOut, (std::vector<Bytes>{{0x80, 70, 0}}));
    // The notifier is shared by the whole process, so one left running would carry over into later
    // tests.
    EXPECT_FALSE(SVEventNotifier::sharedInstance().isRunning());
}

} // namespace
