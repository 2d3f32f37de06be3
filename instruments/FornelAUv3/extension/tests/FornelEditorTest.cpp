// The Fornel editor driven headless on the built extension's resources: touches on a
// window, the engine rendered by the test, timers on the run loop's virtual clock; and the
// tooltip texts of the parameters.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "EditorHostWindow.h"
#include "ExtensionEditorFixture.h"
#include "FornelAUv3/FornelPlugin.h"
#include "FornelAUv3ViewController.h"
#include "FornelDescriptor.h"
#include "FornelTooltipProvider.h"
#include "FornelValueSlider.h"
#include "effects/SXCadrixFxLibrary.h"
#include "foundation/NotificationCenter.h"
#include "plugin/BoxedValue.h"
#include "plugin/SVController.h"
#include "plugin/SVEventNotifier.h"
#include "ui/AUv3ParamListViewController.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Editor = FornelAUv3ViewController;

// One provider serves all the cases, so each value set stays in it for the later ones. A text can
// depend on a second parameter, which the part after the loop checks.
TEST(FornelTooltips, TextsFollowTheControls) {
    FornelTooltipProvider tips;
    const struct {
        unsigned long index;
        float value;
        // The text comes from the parameter's step: 2/3 of index 4 is step 2 of 0 to 3, and
        // counting from -2 gives "0". For the pitch depths 115/230 is the middle, so 116/230 is
        // one step above it and reads "+0.01".
        const char* text;
    } cases[] = {{1, 1.0f, "127"},
                 {4, 0.0f, "-2"},
                 {4, 2.0f / 3.0f, "0"},
                 {5, 1.0f, "+12"},
                 {6, 0.75f, "+0.50"},
                 {8, 0.6f, "On"},
                 {13, 1.0f, "12"},
                 {14, 0.0f, "-12.00"},
                 {16, 0.0f, "-99"},
                 {37, 0.5f, "Square"},
                 {46, 0.7f, "Mono"},
                 {27, 1.0f, "99"},
                 // Pitch depths as the engine plays them, finely near 0; the tune's cents.
                 {14, 116.0f / 230.0f, "+0.01"},
                 {15, 200.0f / 230.0f, "+6.00"},
                 {6, 0.0f, "-0.99"},
                 // Beyond the panel the parameter's own value texts show.
                 {21, 0.5f, ""},
                 {47, 0.5f, ""}};
    for (const auto& c : cases) {
        tips.setParameter(c.index, c.value);
        EXPECT_EQ(tips.getTooltip(c.index), c.text) << c.index;
    }
    // The delay time reads as a note value while its tempo sync is on.
    tips.setParameter(9, 0.0f);
    // The loop left index 8 at 0.6, which reads "On", so it has to be switched off before the
    // plain delay time can show.
    tips.setParameter(8, 0.0f);
    EXPECT_EQ(tips.getTooltip(9), "0");
    tips.setParameter(8, 1.0f);
    EXPECT_EQ(tips.getTooltip(9), "32T");
    // Index 39 is to 40 what 8 is to 9: with it on, 40 reads as a note value.
    tips.setParameter(39, 1.0f);
    tips.setParameter(40, 1.0f);
    EXPECT_EQ(tips.getTooltip(40), "1");
}

// Runs the editor made from the extension's own descriptor and bundle, and adds the steps the
// tests share: finding a tab, pressing a control by touch and reading a button's title.
class FornelEditorFixture : public ExtensionEditorFixture<Editor> {
protected:
    FornelEditorFixture() : ExtensionEditorFixture(fornel_extension::makeDescriptor, FORNEL_BUNDLE_DIR) {}

    ui::Button& tab(size_t i) { return *editor->layout().tabButtons.at(i); }
    // The press goes through the window at the control's centre instead of calling the control, so
    // the control's page has to be showing. Settling afterwards lets the effects of the touch
    // arrive before a test looks at them.
    void push(ui::Control& control) {
        auto touch = window->touchDown(centreOf(control));
        window->touchUp(touch, centreOf(control));
        settle();
    }
    // "(none)" marks a control that is no button, which keeps it apart from a button without a
    // title. An index past the controls throws.
    std::string title(int index) {
        auto* button = dynamic_cast<ui::Button*>(editor->layout().uiControls.at(size_t(index)).get());
        return button ? button->titleForState(ui::ControlState::Normal).value_or("") : "(none)";
    }
    // True only when all three views are hidden, so a false result tells no more than that at
    // least one of them shows.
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
    // The zone tabs leave the screen on an information page, but both information buttons stay, as
    // pressing the shown one again is a way back.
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
    // The point is simply somewhere on the page, away from pressing any button through push.
    auto touch = window->touchDown({150, 150});
    window->touchUp(touch, {150, 150});
    settle();
    EXPECT_EQ(layout.currentPageNumber, 0u);
}

TEST_F(FornelEditorFixture, ButtonsShowTheChoiceOfTheirParameter) {
    // Step 0 of 63 is the first multisound; the value 1 further down is the last, at index 62.
    setStep(0, 0, 63);
    EXPECT_EQ(title(0), "GAME A: PULSE BASS");
    // Kept from before the change, as the check is that the picture differs and not which one it
    // is.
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
        // The width of two pads small numbers inside the sign, so 5 is shown as "+ 5" and 12 as
        // "+12".
        std::snprintf(expected, sizeof expected, "+%2d", step);
        EXPECT_EQ(title(13), expected);
    }
    const char* const octaves[] = {"-2", "-1", "+0", "+1"};
    for (int step = 0; step < 4; ++step) {
        // Four entries lie at 0, 1/3, 2/3 and 1, so the divisor is one less than their number.
        setFromHost(4, float(step) / 3.0f);
        EXPECT_EQ(title(4), octaves[step]);
    }
}

TEST_F(FornelEditorFixture, SlidersAndSwitchesMoveTheirParameters) {
    push(tab(Editor::kAmp));
    auto* slider = dynamic_cast<FornelValueSlider*>(editor->layout().uiControls.at(27).get());
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->resolution(), int(editor->getMacroParameterResolution(27)));
    // Starting at the lowest step makes the result of the swipe plain: one step up is step 1.
    setStep(27, 0, slider->resolution());
    EXPECT_EQ(slider->intValue(), 0);
    // A quick swipe to the right raises the level one step.
    const cg::Point c = centreOf(*slider);
    // Explicit times make this a swipe: 30 points in 0.05 seconds. No move is sent, so the slider
    // has to take the distance from the release alone.
    auto touch = window->touchDown(c, 1.0);
    window->touchUp(touch, {c.x + 30, c.y}, 1.05);
    settle();
    EXPECT_EQ(stepOf(27, slider->resolution()), 1);

    push(tab(Editor::kLfo));
    auto* toggle = dynamic_cast<ui::Control*>(editor->layout().uiControls.at(38).get());
    ASSERT_NE(toggle, nullptr);
    // A switch is a parameter of 0 to 1, read as on above one half. The starting state is left
    // open and the test asks only that it turns over.
    const bool before = editor->getMacroParameter(38) > 0.5f;
    push(*toggle);
    EXPECT_NE(editor->getMacroParameter(38) > 0.5f, before);
}

TEST_F(FornelEditorFixture, OnePickerAtATime) {
    window = sorvik::testing::showEditorBelowHost(editor, {768, 468}, 600);
    // The cast to a reference throws if the control is no button, so the test cannot go on with a
    // wrong one.
    auto& octave = dynamic_cast<ui::Button&>(*editor->layout().uiControls.at(4));
    push(tab(Editor::kPitch));
    octave.sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    const auto first = editor->currentPopoverViewController();
    ASSERT_NE(first, nullptr);
    auto& bend = dynamic_cast<ui::Button&>(*editor->layout().uiControls.at(13));
    // The first picker is still open here. The second button must neither replace it nor open
    // another, so the same controller has to be found afterwards.
    bend.sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    EXPECT_EQ(editor->currentPopoverViewController(), first);
}

TEST_F(FornelEditorFixture, ChordModeSilencesTheLeadKeyboard) {
    ASSERT_TRUE(editor->leadKeyboard());
    ASSERT_TRUE(editor->chordKeyboard());
    EXPECT_TRUE(editor->chordKeyboard()->isHidden());
    const cg::Point key = centreOf(*editor->leadKeyboard());
    // The finger is not lifted, so the key is still held when the mode changes. That is the case
    // under test: a keyboard hidden with a key down must not leave its note sounding.
    window->touchDown(key);
    render();
    ASSERT_FALSE(midiOut.empty());
    // Copied before the output is cleared, because the note number in its second byte is needed to
    // recognise the matching note-off.
    const Bytes on = midiOut.back();
    ASSERT_EQ(on[0], 0x90);
    EXPECT_TRUE(editor->leadKeyboard()->isTracking());
    midiOut.clear();

    // The mode is set before the notification goes out, so whoever answers it by reading the mode
    // finds the new one.
    editor->getController()->setParameter(SVPlugin_Parameter_ScaleMode,
                                          velmar::ostin::core::boxed(int32_t(1)));
    fnd::NotificationCenter::defaultCenter().post(SVEventScaleChordModeChanged, nullptr);
    render();
    // A note-off (0x80) for the same key with velocity 0. It may stand anywhere in the output, as
    // other messages can be sent along with it.
    EXPECT_TRUE(std::find(midiOut.begin(), midiOut.end(), (Bytes{0x80, on[1], 0})) != midiOut.end());
    EXPECT_FALSE(editor->leadKeyboard()->isTracking());
    EXPECT_TRUE(editor->leadKeyboard()->isHidden());
    EXPECT_FALSE(editor->chordKeyboard()->isHidden());
    // No note may remain counted as held, or a later release would be matched against a key that
    // is already up.
    EXPECT_TRUE(
        std::all_of(editor->stackNotes().begin(), editor->stackNotes().end(), [](int n) { return n == 0; }));
}

TEST_F(FornelEditorFixture, ScreenScrollsWhileShownAndStandsInTheBackground) {
    // The picture is split over three layers side by side. Their left edges lie at 0, 210.67 and
    // 421.33 of 632 points, give or take a point, and layer k shows the image from k/3 of its
    // width. The contents widths must add up to 1, so no strip is missing or shown twice.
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
    // Frames are compared as objects and not by their pixels: a new frame is another image, and a
    // screen that stands still keeps handing out the same one.
    auto frame = [&] { return editor->backgroundImageGenerator().getOffscreenImage(); };
    const auto before = frame();
    // Runs the run loop's virtual clock on, so the timer fires without the test waiting half a
    // second.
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

// ---- every control drives what it names

using velmar::sorvik::plugin::fornel::Fornel;
using velmar::sorvik::plugin::fornel::FornelPlugin;

// The instrument parameter each panel control names; the others name their own index.
int namedParameter(int tag) {
    // Parameter 44, effect 1's switch, has no control of its own, so the two edit sliders name the
    // parameters one above their tags.
    switch (tag) {
    case 44:
        return 45; // EFFECT EDIT 1: effect 1's edit 1
    case 45:
        return 46; // EFFECT EDIT 2
    case 46:
        return 52; // VOICE MODE
    default:
        return tag;
    }
}

// The user effect types of the effect list, in list order, as effect slot types.
constexpr int kUserEffectTypes[] = {0, 24, 23, 25, 26, 27, 28, 17, 21, 20, 22, 10, 29,
                                    4, 3,  5,  7,  6,  8,  9,  11, 12, 13, 14, 15, 16};
// The LFO shapes the list's five entries play.
constexpr int kListShapes[] = {0, 3, 5, 6, 15};

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

std::string trimmed(std::string s) {
    // A string of nothing but blanks is emptied here; the next line then erases from 0, as npos +
    // 1 wraps to 0, and does no harm.
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Whether a shown text and the engine's text give the same value: the same words, or the
// same number however it is written ("+ 6" and "+6", "+3.40" and "+3.4").
bool sameValue(const std::string& shown, const std::string& engine) {
    // The order of the arguments matters: blanks inside the number are taken out of the shown text
    // alone, because strtod stops at the blank in "+ 6". The engine's text has to parse as it
    // stands.
    std::string a = trimmed(shown), b = trimmed(engine);
    if (upper(a) == upper(b))
        return true;
    a.erase(std::remove(a.begin(), a.end(), ' '), a.end());
    char* endA = nullptr;
    char* endB = nullptr;
    const double x = std::strtod(a.c_str(), &endA), y = std::strtod(b.c_str(), &endB);
    // Both texts must be numbers to their very end, so a unit after the digits makes them differ
    // unless the words were equal above. The margin of 0.006 covers rounding to two decimals, such
    // as 3.40 against 3.404.
    return !a.empty() && !b.empty() && *endA == 0 && *endB == 0 && std::fabs(x - y) < 0.006;
}

// The name the LFO list gives an engine shape: its family's.
const char* shapeFamily(int shape) {
    // The index must lie in 0 to 20, as nothing checks it. The list's five shapes 0, 3, 5, 6 and
    // 15 give triangle, saw, square, sine and random, while a program may hold another member of a
    // family, such as 13, and still read "SAW".
    static const char* const kFamilies[21] = {
        "TRIANGLE", "TRIANGLE", "TRIANGLE", "SAW",    "SAW",      "SQUARE",   "SINE",
        "SINE",     "TRIANGLE", "SAW",      "SAW",    "TRIANGLE", "TRIANGLE", "SAW",
        "SAW",      "RANDOM",   "RANDOM",   "RANDOM", "RANDOM",   "RANDOM",   "RANDOM"};
    return kFamilies[shape];
}

// Compares three views of the same value: what the panel shows, what a host reads and what the
// engine holds. The walks then work the lists, sliders and switches and compare again after each
// step. The engine's side is read straight from the instrument, so an error in the editor cannot
// hide itself.
class FornelControlWalk : public FornelEditorFixture {
protected:
    void SetUp() override {
        // The base has to run first, since it makes the editor whose timer is stopped next.
        FornelEditorFixture::SetUp();
        // The landscape is not what is walked: the screen stands still.
        editor->stopTimer();
    }
    Fornel& fornel() {
        return dynamic_cast<FornelPlugin&>(*unit->getKernel()->getProcessor()->getGenerator()).Instrument();
    }
    // The engine's step of an instrument parameter; effect 1's type (as a slot type), switch
    // and edits as the effect holds them.
    int engineStep(int parameter) {
        // These four are numbered 0 to 3 within the effect: its type, its switch and two edits.
        // They are read there because the effect's own state is what is heard.
        if (parameter >= 43 && parameter <= 46)
            return int(fornel().Effect(0).getParameterIF()->getParameter(parameter - 43));
        // Turns the stored 0 to 1 value into a whole step, using the number of steps in the
        // parameter's row.
        return CParameter::QuantizeToInt(fornel().GetFloatParameter(parameter),
                                         Fornel::Rows()[size_t(parameter)].steps, 0);
    }
    std::string engineText(int parameter) { return fornel().GetParameterDisplay(parameter); }
    ui::View& control(int tag) { return *editor->layout().uiControls.at(size_t(tag)); }
    void show(uint64_t page) {
        // Calls the editor directly, as the walk is about the controls on the page; tabs under a
        // finger have their own test.
        editor->tabButtonPushed(page);
        settle();
    }
    int programCount() { return int(unit->getKernel()->getProcessor()->getController()->numPrograms(0)); }

    // What the panel shows for a list button, from the engine's value of what it names.
    std::string expectedTitle(int tag) {
        // The step is that of the parameter the button names, which for the voice mode is 52 and
        // not its tag 46.
        const int step = engineStep(namedParameter(tag));
        switch (tag) {
        case 0:
            return FornelSampleLibrary::displayName(editor->fornelSampleLibrary().getSampleName(step));
        case 4:
            return std::vector<std::string>{"-2", "-1", "+0", "+1"}.at(size_t(step));
        case 13: {
            // The list holds only 0 to +12 semitones, while the engine's range starts at the row's
            // minimum. Step -minimum is therefore "+ 0". A value below zero yields a text no title
            // has, so such a program fails the comparison instead of passing unseen.
            const int semitones = step + Fornel::Rows()[13].minimum;
            char text[16];
            std::snprintf(text, sizeof text, "+%2d", semitones);
            return semitones >= 0 && semitones <= 12 ? text : "(out of the list)";
        }
        case 37:
            return shapeFamily(step);
        case 43: {
            // A type beyond the list shows the user type it lies beside.
            constexpr int kKin[][2] = {{18, 7}, {19, 9}, {1, 13}, {2, 15}};
            // The name is looked up by place in the list and not by slot type: type 24 stands
            // second, so its name is that of index 1.
            for (int u = 0; u < int(std::size(kUserEffectTypes)); ++u)
                if (kUserEffectTypes[u] == step)
                    return upper(SXCadrixFxLibrary::getEffectName(unsigned(u)));
            // The second number of a pair is again a place in the list: type 18 takes the name at
            // index 7, where type 17 stands.
            for (const auto& kin : kKin)
                if (kin[0] == step)
                    return upper(SXCadrixFxLibrary::getEffectName(unsigned(kin[1])));
            return "(no such type)";
        }
        case 46:
            return step ? "MONO" : "POLY";
        }
        return {};
    }
    // The value a slider shows against the engine: its step, and its tooltip's text.
    void expectSliderShowsEngine(int tag, const std::string& program) {
        auto& slider = dynamic_cast<FornelValueSlider&>(control(tag));
        const int parameter = namedParameter(tag);
        // The two effect edits have 128 steps whatever the effect, so their number is given here
        // and not taken from the rows.
        const int steps = parameter >= 45 && parameter <= 46 ? 128 : Fornel::Rows()[size_t(parameter)].steps;
        // A failed assertion leaves this function only and the caller goes on, which is why the
        // walks ask for failures themselves.
        ASSERT_EQ(slider.resolution(), steps) << tag;
        EXPECT_EQ(slider.intValue(), engineStep(parameter)) << program << ": slider " << tag;
        // The delay time (9) and the rate (40) each have a sync switch one tag before them. While
        // it is on, the slider also drives the next parameter, a note value.
        const bool synced = (tag == 9 && engineStep(8) == 1) || (tag == 40 && engineStep(39) == 1);
        if (synced) {
            // The same slider position is read twice: in its own steps, checked above, and as one
            // of eight notes. At the far right that is the last note, step 7.
            EXPECT_EQ(CParameter::QuantizeToInt(slider.value(), 8, 0), engineStep(parameter + 1))
                << program << ": slider " << tag << " and the synced note";
        }
        if (parameter >= 45 && parameter <= 46)
            return; // the effect's own value texts
        // While synced the tooltip names the note, so it is held against the note parameter's
        // text.
        const int shownParameter = synced ? parameter + 1 : parameter;
        EXPECT_PRED2(sameValue, editor->getTooltipText(tag), engineText(shownParameter))
            << program << ": slider " << tag;
    }
    void expectPanelShowsEngine(const std::string& program) {
        // Rows that are neither list buttons nor switches are taken to be sliders; a row of a new
        // kind would throw in the slider's cast.
        for (const Editor::ControlRow& row : Editor::controlRows()) {
            const int tag = row.index;
            if (row.kind == Editor::kListButton || row.kind == Editor::kMultisoundButton)
                EXPECT_EQ(title(tag), expectedTitle(tag)) << program << ": " << row.caption;
            else if (row.kind == Editor::kOnOffSwitch)
                EXPECT_EQ(editor->getMacroParameter(tag) > 0.5f, engineStep(tag) == 1)
                    << program << ": " << row.caption;
            else
                expectSliderShowsEngine(tag, program);
        }
        // Type 0 is no effect, so the switch must be off for it and on for any other type. No
        // control shows parameter 44, so it is checked beside the panel.
        EXPECT_EQ(engineStep(44), engineStep(43) != 0 ? 1 : 0)
            << program << ": the effect is heard when chosen";
    }

    // What a host shows of every macro parameter is the value of the parameter it drives.
    void expectHostShowsEngine(const std::string& program) {
        auto tree = unit->parameterTree();
        for (int m = 0; m < int(editor->getNumberOfMacroParameters()); ++m) {
            // Three macros drive parameters outside the panel's numbering; the rest follow the
            // same mapping as the controls.
            const int parameter = m == 10 ? 55 : m == 41 ? 56 : m == 52 ? 57 : namedParameter(m);
            const bool synced = (m == 9 && engineStep(8) == 1) || (m == 40 && engineStep(39) == 1);
            // The effects' edits read in their effect's own terms, the bend as its raw step, and
            // a synced slider as the time or rate it keeps for when the sync is off.
            if (m == 41 || m == 44 || m == 45 || m == 49 || m == 50 || synced)
                continue;
            const std::string shown = tree->parameterWithAddress(uint64_t(m))->stringFromValue();
            // The two sides differ by a factor of 100: a host text of 0.50 semitones has to match
            // 50 cents. Comparing them as they stand would fail.
            if (m == 6) // the tune in semitones, of the engine's cents
                EXPECT_NEAR(std::strtod(shown.c_str(), nullptr) * 100.0,
                            std::strtod(engineText(6).c_str(), nullptr), 0.01)
                    << program << ": macro 6 shows " << shown;
            else if (m == 37 || m == 43)
                EXPECT_EQ(upper(shown), expectedTitle(m)) << program << ": macro " << m;
            else
                EXPECT_PRED2(sameValue, shown, engineText(parameter)) << program << ": macro " << m;
        }
    }

    // Every entry of every list, through the picker the button opens.
    void walkLists(const std::string& program) {
        struct List {
            int tag;
            std::vector<int> steps; // the engine step of each entry
        };
        // Counts up from the first step: range(0, 63) gives 0 to 62.
        auto range = [](int from, int count) {
            std::vector<int> steps;
            for (int k = 0; k < count; ++k)
                steps.push_back(from + k);
            return steps;
        };
        // The entries must stand in the order the pickers show them, since entry k is picked by
        // row and compared with steps[k]. The bend's list starts at the engine step for 0
        // semitones.
        const List lists[] = {{0, range(0, 63)},
                              {4, range(0, 4)},
                              {13, range(-Fornel::Rows()[13].minimum, 13)},
                              {37, {std::begin(kListShapes), std::end(kListShapes)}},
                              {43, {std::begin(kUserEffectTypes), std::end(kUserEffectTypes)}},
                              {46, {0, 1}}};
        for (const List& list : lists) {
            auto& button = dynamic_cast<ui::Button&>(control(list.tag));
            // Opens the picker as the button would. The list sits inside a navigation controller,
            // so it is fetched as that controller's top view.
            editor->selectButtonPushed(button);
            auto navigation =
                std::dynamic_pointer_cast<ui::NavigationController>(editor->currentPopoverViewController());
            ASSERT_NE(navigation, nullptr) << list.tag;
            auto picker =
                std::dynamic_pointer_cast<AUv3ParamListViewController>(navigation->topViewController());
            ASSERT_NE(picker, nullptr) << list.tag;
            for (size_t k = 0; k < list.steps.size(); ++k) {
                // Picks the row as a tap on it would. The picker stays open, so the one object
                // serves all entries of the list.
                picker->didSelectRowAtIndexPath(*picker->tableView(), picker->sampleIndexPath(int(k)));
                settle();
                const int parameter = namedParameter(list.tag);
                EXPECT_EQ(engineStep(parameter), list.steps[k])
                    << program << ": list " << list.tag << " entry " << k;
                EXPECT_EQ(title(list.tag), expectedTitle(list.tag))
                    << program << ": list " << list.tag << " entry " << k;
                // The first entry is type 0 and must switch the effect off; choosing any later one
                // must switch it on as well as set its type.
                if (list.tag == 43) {
                    EXPECT_EQ(engineStep(44), k == 0 ? 0 : 1)
                        << program << ": effect entry " << k << " is heard";
                }
            }
            // The picker has to be gone before the next list, because the editor keeps an open one
            // and ignores the button for another.
            editor->dismissPopover(false);
            settle();
        }
    }

    // Every step of every slider (all sliders of a page move together, a step at a time),
    // each switch off and on again.
    void walkSliders(const std::string& program) {
        // Relies on the zone pages having consecutive numbers from kOsc to kMisc.
        for (uint64_t page = Editor::kOsc; page <= Editor::kMisc; ++page) {
            show(page);
            std::vector<int> tags;
            int most = 0;
            for (const Editor::ControlRow& row : Editor::controlRows())
                if (row.page == page &&
                    (row.kind == Editor::kSlider || row.kind == Editor::kCenteredSlider)) {
                    tags.push_back(row.index);
                    // The slider with the most steps sets how long the page is walked.
                    most = std::max(most, dynamic_cast<FornelValueSlider&>(control(row.index)).resolution());
                }
            for (int step = 0; step < most; ++step) {
                for (int tag : tags) {
                    auto& slider = dynamic_cast<FornelValueSlider&>(control(tag));
                    // A slider with fewer steps waits at its last one: with 13 steps it stays at
                    // 12 from then on, while one with 128 goes on.
                    slider.setValue(CParameter::RegulateFromInt(std::min(step, slider.resolution() - 1),
                                                                slider.resolution(), 0));
                    // Setting a value sends nothing by itself, so the event is sent here as a
                    // finger's drag would send it. Without it the engine would never hear of the
                    // move.
                    slider.sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
                }
                // All sliders are moved before any is checked, so one that disturbs another's
                // parameter is found as well.
                settle();
                for (int tag : tags)
                    expectSliderShowsEngine(tag, program + " step " + std::to_string(step));
                // Stops at the first bad step instead of repeating the same failure for those that
                // follow. It also answers to failures from before this walk, as the test's whole
                // result is asked.
                if (::testing::Test::HasFailure())
                    return;
            }
            for (const Editor::ControlRow& row : Editor::controlRows())
                if (row.page == page && row.kind == Editor::kOnOffSwitch)
                    for (int twice = 0; twice < 2; ++twice) {
                        // Two presses bring the switch back to the program's setting, whichever
                        // that was, so a sync switch on one page does not change what a later page
                        // is checked against.
                        const int before = engineStep(row.index);
                        push(dynamic_cast<ui::Control&>(control(row.index)));
                        EXPECT_EQ(engineStep(row.index), 1 - before) << program << ": " << row.caption;
                    }
        }
    }
};

TEST_F(FornelControlWalk, EveryControlAndListEntryDrivesWhatItNamesOnEveryFactoryProgram) {
    const int programs = programCount();
    // A lower bound, so added programs are walked too, while a bank that failed to load cannot
    // pass as an empty loop.
    EXPECT_GE(programs, 33);
    for (int p = 0; p < programs; ++p) {
        unit->getKernel()->loadProgram({uint64_t(p), 0});
        settle();
        const std::string program = editor->getProgramName();
        // The panel and the host are compared first, while the values are still the program's own;
        // the walks overwrite them, and loading the next program sets them anew.
        expectPanelShowsEngine(program);
        expectHostShowsEngine(program);
        walkLists(program);
        walkSliders(program);
        // The first program with a failure ends the test, so its messages are not buried under
        // those of the others.
        if (HasFailure())
            return;
    }
}

TEST(FornelEditorWithoutEngine, BuildsNoKeyboardAndNoControls) {
    // Without an audio unit the editor must still load and lay itself out in a window.
    auto editor = std::make_shared<Editor>(nullptr);
    auto window = std::make_shared<ui::Window>(cg::Rect(0, 0, 768, 468));
    window->setRootViewController(editor);
    window->layoutIfNeeded();
    EXPECT_FALSE(editor->leadKeyboard());
    EXPECT_FALSE(editor->chordKeyboard());
    // The octave and scale buttons are built all the same but disabled, as there is no keyboard
    // for them to act on. The assertion guards the pointer used on the next line.
    ASSERT_TRUE(editor->octaveUpButton());
    EXPECT_FALSE(editor->octaveUpButton()->isEnabled());
    EXPECT_FALSE(editor->scaleButton()->isEnabled());
    EXPECT_TRUE(editor->layout().uiControls.empty());
}

} // namespace
