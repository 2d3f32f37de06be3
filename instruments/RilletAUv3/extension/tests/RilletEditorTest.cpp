// The Rillet editor driven headless on the built extension's resources: touches on a
// window, the engine rendered by the test, timers on the run loop's virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EditorSoundChecks.h"
#include "ExtensionEditorFixture.h"
#include "RilletAUv3ViewController.h"
#include "RilletDescriptor.h"
#include "RilletTooltipProvider.h"
#include "SoundCompare.h"
#include "audiounit/AudioBufferList.h"
#include "foundation/RunLoop.h"
#include "plugin/SorvikAUv3.h"
#include "ui/SMKnobPreference.h"
#include "ui/SVOptSliderButton.h"
#include "ui/SVToggleSwitch.h"
#include "ui/VISegmentedControl.h"

using namespace editor_sound;
using namespace sound_compare;

namespace {

using Editor = RilletAUv3ViewController;

class RilletEditorFixture : public ExtensionEditorFixture<Editor> {
protected:
    RilletEditorFixture()
        : ExtensionEditorFixture(rillet_extension::makeDescriptor, RILLET_BUNDLE_DIR, UIKnobModeLinear) {}

    std::shared_ptr<ui::View> control(int index) { return editor->layout()->uiControls.at(size_t(index)); }
    void tap(const ui::View& view) {
        const cg::Point p = centreOf(view);
        window->touchUp(window->touchDown(p, clock->now()), p, clock->now() + 0.05);
        settle();
    }
    // A drag past the knobs' flick window, in four quick moves of (dx, dy) each, from the
    // control's centre or from `from` in its own coordinates.
    void drag(const ui::View& view, double dx, double dy, std::optional<cg::Point> from = std::nullopt) {
        const double t = clock->now();
        cg::Point at = from ? view.convertPointToView(*from, nullptr) : centreOf(view);
        auto touch = window->touchDown(at, t);
        window->touchMove(touch, at, t + 0.2);
        for (int i = 1; i <= 4; ++i) {
            at.x += dx;
            at.y += dy;
            window->touchMove(touch, at, t + 0.2 + 0.05 * i);
        }
        window->touchUp(touch, at, t + 0.45);
        settle();
    }
};

TEST_F(RilletEditorFixture, BuildsThePanelWithControlsAtTheirFramesAndTags) {
    const auto* layout = editor->layout();
    ASSERT_EQ(layout->pages.size(), 1u);
    const ui::View* page = layout->pages[0].get();
    EXPECT_EQ(page->frame(), Editor::pageFrame());
    EXPECT_FALSE(page->isHidden());
    EXPECT_EQ(layout->uiControls.size(), size_t(editor->getNumberOfMacroParameters()));
    std::vector<bool> bound(layout->uiControls.size(), false);
    ASSERT_EQ(Editor::paramRecords().size(), 14u);
    for (const auto& row : Editor::paramRecords()) {
        SCOPED_TRACE(row.tag);
        const auto& view = layout->uiControls.at(size_t(row.tag));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->tag(), row.tag);
        EXPECT_EQ(view->frame(), row.frame);
        EXPECT_EQ(view->superview(), page);
        bound[size_t(row.tag)] = true;
        if (row.kind == Editor::kKnob) {
            auto& knob = dynamic_cast<SVOptSliderButton&>(*view);
            EXPECT_EQ(uint64_t(knob.knobResolution()), editor->getMacroParameterResolution(row.tag));
            EXPECT_EQ(knob.imageName(), Editor::knobImageName(row.image));
            EXPECT_EQ(knob.imageResolution(), 128);
        } else {
            auto& toggle = dynamic_cast<SVToggleSwitch&>(*view);
            EXPECT_EQ(toggle.numberOfStates(), int64_t(row.toggle.size()));
            for (const auto& image : toggle.toggleImages())
                EXPECT_NE(image, nullptr);
        }
    }
    EXPECT_EQ(dynamic_cast<SVToggleSwitch&>(*control(0)).numberOfStates(), 3);
    EXPECT_EQ(dynamic_cast<SVToggleSwitch&>(*control(6)).numberOfStates(), 4);
    EXPECT_EQ(dynamic_cast<SVOptSliderButton&>(*control(12)).imageName(), "Rillet_Wobble_Knob");
    // The stepped knobs stop at their values: pitch in semitones, tune B in hundredths.
    EXPECT_EQ(dynamic_cast<SVOptSliderButton&>(*control(3)).knobResolution(), 25);
    EXPECT_EQ(dynamic_cast<SVOptSliderButton&>(*control(7)).knobResolution(), 1001);

    // The wobble's button groups: outside the view tree, their buttons on the page.
    for (const auto& group : Editor::groupRecords()) {
        SCOPED_TRACE(group.tag);
        auto& segmented = dynamic_cast<VISegmentedControl&>(*control(group.tag));
        bound[size_t(group.tag)] = true;
        EXPECT_EQ(segmented.tag(), group.tag);
        EXPECT_EQ(segmented.frame(), group.frame);
        EXPECT_EQ(segmented.superview(), nullptr);
        ASSERT_EQ(segmented.buttons().size(), group.buttons.size());
        for (size_t i = 0; i < group.buttons.size(); ++i) {
            const auto& button = dynamic_cast<ui::Button&>(*segmented.buttons()[i]);
            EXPECT_EQ(button.frame(), group.buttons[i].first);
            EXPECT_EQ(button.superview(), page);
            EXPECT_NE(button.imageForState(ui::ControlState::Normal), nullptr);
            EXPECT_NE(button.imageForState(ui::ControlState::Selected),
                      button.imageForState(ui::ControlState::Normal));
        }
    }
    EXPECT_EQ(dynamic_cast<VISegmentedControl&>(*control(13)).numberOfStates(), 8);
    // Tags 0..15 have controls; the bender, the damper and the rest keep their placeholders.
    for (size_t i = 0; i < bound.size(); ++i) {
        EXPECT_EQ(bound[i], i < 16) << "macro parameter " << i;
        EXPECT_EQ(layout->uiControls[i] != nullptr, i < 16) << "macro parameter " << i;
    }

    ASSERT_NE(editor->leadKeyboard(), nullptr);
    EXPECT_EQ(editor->leadKeyboard()->frame(), Editor::keyboardFrame());
    EXPECT_EQ(editor->chordKeyboard(), nullptr);
    struct Fixed {
        std::shared_ptr<ui::Button> button;
        cg::Rect frame;
    };
    const Fixed fixed[] = {
        {editor->octaveDownButton(), Editor::octaveDownFrame()},
        {editor->octaveUpButton(), Editor::octaveUpFrame()},
        {editor->scaleButton(), Editor::scaleButtonFrame()},
        {editor->progButton(), Editor::progButtonFrame()},
        // The program steps reach beyond their pictures by their insets.
        {editor->progDecButton(), {682, 10, 38, 42}},
        {editor->progIncButton(), {722, 10, 38, 42}},
    };
    for (const auto& f : fixed) {
        ASSERT_NE(f.button, nullptr);
        EXPECT_EQ(f.button->frame(), f.frame);
        EXPECT_TRUE(f.button->isEnabled());
        EXPECT_EQ(f.button->superview(), editor->baseView().get());
    }
    EXPECT_EQ(editor->programDisplay()->frame(), Editor::progDisplayFrame());
    EXPECT_EQ(editor->programDisplay()->text(), editor->getProgramName());
}

TEST_F(RilletEditorFixture, ControlsWriteTheirMacroParameters) {
    // Knobs: a drag up turns them up, a drag down turns them down. The rings around the
    // waveform toggles are taken at their rim.
    for (int tag : {9, 12, 3, 8}) {
        SCOPED_TRACE(tag);
        auto& knob = dynamic_cast<SVOptSliderButton&>(*control(tag));
        const float before = editor->getMacroParameter(tag);
        const bool ring = tag == 3 || tag == 8;
        drag(knob, 0, before > 0.5f ? 40 : -40,
             ring ? std::optional<cg::Point>(cg::Point{8, knob.bounds().midY()}) : std::nullopt);
        EXPECT_NE(editor->getMacroParameter(tag), before);
        EXPECT_NEAR(editor->getMacroParameter(tag), knob.value(), 1e-6f);
    }

    // Each touch on a waveform toggle moves it to its next picture; each button of a
    // group selects its value. The macro parameter lands on the text the button shows.
    struct Step {
        int tag;
        int button; // -1: the toggle itself
        int state;  // the picture or button shown afterwards
        const char* text;
    };
    setFromHost(0, 0.0f);
    setFromHost(6, 0.0f);
    const Step steps[] = {
        {0, -1, 1, "Saw"},    {0, -1, 2, "Square"}, {0, -1, 0, "Triangle"}, {6, -1, 1, "Saw"},
        {6, -1, 2, "Square"}, {6, -1, 3, "Pulse"},  {11, 2, 2, "UpSaw"},    {11, 1, 1, "DownSaw"},
        {11, 3, 3, "Square"}, {13, 7, 7, "1/24"},   {13, 4, 4, "1/3"},      {13, 0, 0, "1/2"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.text);
        if (s.button < 0)
            tap(*control(s.tag));
        else
            tap(*dynamic_cast<VISegmentedControl&>(*control(s.tag)).buttons().at(size_t(s.button)));
        // The macro parameter lands on the step the control names: the panel's tooltip and
        // the manifest's own text agree, and the control stays where it was put.
        const float value = editor->getMacroParameter(s.tag);
        EXPECT_EQ(editor->getTooltipText(s.tag), s.text);
        EXPECT_EQ(editor->getMacroParameterDisplay(s.tag, value), s.text);
        if (s.button < 0)
            EXPECT_EQ(dynamic_cast<SVToggleSwitch&>(*control(s.tag)).currentState(), s.state);
        else
            EXPECT_EQ(dynamic_cast<VISegmentedControl&>(*control(s.tag)).current(), s.state);
    }
}

TEST_F(RilletEditorFixture, ParameterChangesMoveTheirControls) {
    setFromHost(10, 0.75f);
    EXPECT_NEAR(dynamic_cast<VIControl&>(*control(10)).value(), 0.75f, 0.01f);
    setFromHost(6, 1 / 3.0f);
    EXPECT_EQ(dynamic_cast<SVToggleSwitch&>(*control(6)).currentState(), 1);
    setFromHost(13, 4 / 7.0f);
    auto& rate = dynamic_cast<VISegmentedControl&>(*control(13));
    EXPECT_EQ(rate.current(), 4);
    for (size_t i = 0; i < rate.buttons().size(); ++i)
        EXPECT_EQ(rate.buttons()[i]->isSelected(), i == 4) << i;

    // While a finger holds a knob, a change from outside shows its tooltip and leaves the knob.
    auto& cutoff = dynamic_cast<SVOptSliderButton&>(*control(9));
    const float held = cutoff.value();
    auto touch = window->touchDown(centreOf(cutoff), clock->now());
    ASSERT_TRUE(cutoff.isTracking());
    setFromHost(9, held > 0.5f ? 0.1f : 0.9f);
    EXPECT_FLOAT_EQ(cutoff.value(), held);
    ASSERT_NE(editor->tooltip()->currentView(), nullptr);
    EXPECT_EQ(editor->tooltip()->currentView()->valueStr(), editor->getTooltipText(9));
    window->touchUp(touch, centreOf(cutoff), clock->now());

    // A program change reaches the controls and the program display.
    unit->getKernel()->loadProgram({1, 0});
    settle();
    EXPECT_EQ(editor->programDisplay()->text().substr(0, 4), "02: ");
    for (int i : {0, 3, 9, 11, 13})
        EXPECT_NEAR(dynamic_cast<VIControl&>(*control(i)).value(), editor->getMacroParameter(i), 0.2f) << i;
}

TEST_F(RilletEditorFixture, TooltipsComeFromTheRilletProvider) {
    struct Case {
        int index;
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0, 0.0f, "Triangle"}, {3, 0.0f, "-12"},       {3, 0.5f, "0"},     {3, 1.0f, "+12"},
        {6, 1.0f, "Pulse"},    {7, 0.0f, "-5.00"},     {7, 1.0f, "+5.00"}, {8, 1.0f, "10.00"},
        {9, 0.0f, "0.00"},     {11, 0.0f, "Triangle"}, {13, 1.0f, "1/24"}, {16, 0.0f, "-2.00"},
        {17, 1.0f, "On"},      {12, 1.0f, "127"},      {15, 0.0f, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        setFromHost(c.index, c.value);
        RilletTooltipProvider provider;
        provider.setParameter(static_cast<unsigned long>(c.index), editor->getMacroParameter(c.index));
        EXPECT_EQ(editor->getTooltipText(c.index), provider.getTooltip(static_cast<unsigned long>(c.index)));
        EXPECT_EQ(editor->getTooltipText(c.index), c.text);
        EXPECT_EQ(unit->getKernel()->getAUParameterExpression(uint64_t(c.index), c.value), c.text);
        EXPECT_EQ(editor->getTooltipCaption(c.index), editor->getMacroParameterName(c.index));
    }
    // Beyond the panel's parameters the host keeps each parameter's own texts.
    const float v = editor->getMacroParameter(18);
    EXPECT_EQ(unit->getKernel()->getAUParameterExpression(18, v), editor->getMacroParameterDisplay(18, v));

    // A group's tooltip stands at its first button ("1/2"), not over the whole group.
    auto& rate = dynamic_cast<VISegmentedControl&>(*control(13));
    tap(*rate.buttons().at(6));
    ASSERT_NE(editor->tooltip()->currentView(), nullptr);
    EXPECT_EQ(editor->tooltip()->currentView()->valueStr(), "1/12");
    EXPECT_EQ(editor->tooltip()->currentView()->frame(),
              editor->tooltip()->convertFrame(*rate.buttons().front()).integral());
    // A touched knob shows its text after the tooltip's delay.
    auto touch = window->touchDown(centreOf(*control(9)), clock->now());
    fnd::RunLoop::main().runFor(0.2);
    ASSERT_NE(editor->tooltip()->currentView(), nullptr);
    EXPECT_EQ(editor->tooltip()->currentView()->valueStr(), editor->getTooltipText(9));
    EXPECT_EQ(editor->tooltip()->currentView()->frame(),
              editor->tooltip()->convertFrame(*control(9)).integral());
    window->touchUp(touch, centreOf(*control(9)), clock->now());
}

// ---- every control moves the sound

class RilletSoundFixture : public RilletEditorFixture {
protected:
    // The left channel of `phrase` played by a fresh instrument whose macro parameters are set first.
    std::vector<float> play(const SoundCase& c, float value) {
        return playSoundCase<Editor>(makeUnit(), c, value);
    }
};

TEST_F(RilletSoundFixture, EveryControlMovesTheSound) {
    const std::vector<std::pair<const char*, float>> wobble = {{"Wobble", 0.8f}, {"Cutoff", 0.5f}};
    const Phrase held = note(48, 1.1, 1.2);
    const SoundCase cases[] = {
        {0, 0.0f, 1.0f, {}, note(60)},
        {1, 0.2f, 0.9f, {}, note(60)},
        {2, 0.0f, 0.9f, {}, note(60)},
        {3, 0.5f, 0.8f, {}, note(60)},
        // Glide between two overlapping notes.
        {4,
         0.0f,
         0.8f,
         {},
         {{{0.0, {0x90, 48, 100}}, {0.2, {0x90, 72, 100}}, {0.25, {0x80, 48, 0}}, {0.55, {0x80, 72, 0}}},
          0.6}},
        {5, 0.2f, 0.9f, {}, note(60)},
        {6, 0.0f, 1.0f, {}, note(60)},
        {7, 0.5f, 0.7f, {}, note(60)},
        {8, 0.0f, 0.8f, {}, note(60)},
        {9, 0.3f, 1.0f, {}, note(60)},
        {10, 0.0f, 1.0f, {}, note(60)},
        {11, 0.0f, 1.0f, wobble, held},
        {12, 0.0f, 0.8f, {{"Cutoff", 0.5f}}, held},
        {13, 0.0f, 1.0f, wobble, held},
        {14, 0.5f, 1.0f, {}, note(60)},
        {15, 0.0f, 1.0f, {{"Unison Voices", 0.5f}}, note(60)},
    };
    // A fresh instrument plays the same phrase the same way, so any difference is the control's.
    const auto once = play(cases[14], 0.5f);
    ASSERT_FALSE(once.empty());
    EXPECT_GT(rms(once), 1e-3);
    EXPECT_LT(difference(once, play(cases[14], 0.5f)), 1e-12);
    for (const auto& c : cases) {
        const auto x = play(c, c.a), y = play(c, c.b);
        const double d = difference(x, y);
        std::printf("macro %2d %-15s %.2f -> %.2f: rms %.4f -> %.4f, difference %.3g\n", c.parameter,
                    editor->getMacroParameterName(c.parameter).c_str(), c.a, c.b, rms(x), rms(y), d);
        EXPECT_GT(d, 1e-4) << "macro parameter " << c.parameter << " leaves the sound as it was";
    }
}

} // namespace
