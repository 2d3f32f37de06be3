// The Lurvik editor driven headless on the built extension's resources: touches on a
// window, the engine rendered by the test, timers on the run loop's virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "EditorSoundChecks.h"
#include "ExtensionEditorFixture.h"
#include "LurvikAUv3ViewController.h"
#include "LurvikDescriptor.h"
#include "LurvikTooltipProvider.h"
#include "SoundCompare.h"
#include "audiounit/AudioBufferList.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "plugin/SVController.h"
#include "plugin/SorvikAUv3.h"
#include "ui/SMKnobPreference.h"
#include "ui/SVBarSlider.h"
#include "ui/SVToggleLeds.h"
#include "ui/Window.h"

using namespace editor_sound;
using namespace sound_compare;

namespace {

using Editor = LurvikAUv3ViewController;

// The LED of a row that is lit; -1 when none or several are.
int litLed(const std::vector<std::shared_ptr<ui::Control>>& leds) {
    int lit = -1;
    for (size_t i = 0; i < leds.size(); ++i) {
        if (!leds[i]->isSelected())
            continue;
        if (lit >= 0)
            return -1;
        lit = int(i);
    }
    return lit;
}

class LurvikEditorFixture : public ExtensionEditorFixture<Editor> {
protected:
    static constexpr cg::Size kPanel{768, 470};

    LurvikEditorFixture()
        : ExtensionEditorFixture(lurvik_extension::makeDescriptor, LURVIK_BUNDLE_DIR, UIKnobModeLinear,
                                 kPanel) {}

    // A new editor in a new window, in place of the one shown.
    void showEditor() {
        window.reset();
        editor.reset();
        editor = std::make_shared<Editor>(unit);
        window = std::make_shared<ui::Window>(cg::Rect({0, 0}, kPanel));
        window->setRootViewController(editor);
        window->layoutIfNeeded();
        settle();
    }

    std::shared_ptr<ui::View> control(int index) { return editor->uiControls().at(size_t(index)); }
    // A vertical drag past the knobs' flick window, in four quick moves of dy each.
    // The control takes the engine's value, as a notification would make it.
    void updateFromEngine(int index) { editor->updateControlValue(*control(index)); }
    std::string bubbleText() const {
        const auto view = editor->tooltip()->currentView();
        return view ? view->valueStr() : std::string();
    }
};

TEST_F(LurvikEditorFixture, BuildsThePanelWithControlsAtTheirFramesAndTags) {
    const ui::View* base = editor->baseView().get();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->frame(), editor->view()->bounds());
    EXPECT_NE(editor->baseView()->image(), nullptr);
    EXPECT_EQ(editor->uiControls().size(), size_t(editor->getNumberOfMacroParameters()));
    ASSERT_EQ(Editor::paramRecords().size(), 17u);
    std::vector<bool> bound(editor->uiControls().size(), false);
    for (const auto& row : Editor::paramRecords()) {
        SCOPED_TRACE(row.name);
        const auto& view = control(row.tag);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->tag(), row.tag);
        bound[size_t(row.tag)] = true;
        switch (row.kind) {
        case Editor::kLedSelector: {
            // The selector stays outside the view tree; its button and LEDs are on the panel.
            auto& selector = dynamic_cast<SVToggleLeds&>(*view);
            EXPECT_EQ(selector.superview(), nullptr);
            EXPECT_EQ(selector.button()->superview(), base);
            EXPECT_EQ(selector.button()->frame(), row.frame);
            const auto frames = Editor::ledFrames(row.tag);
            ASSERT_EQ(selector.leds().size(), frames.size());
            for (size_t i = 0; i < frames.size(); ++i) {
                EXPECT_EQ(selector.leds()[i]->frame(), frames[i]);
                EXPECT_EQ(selector.leds()[i]->superview(), base);
                EXPECT_FALSE(selector.leds()[i]->isUserInteractionEnabled());
            }
            break;
        }
        case Editor::kBarSlider: {
            auto& slider = dynamic_cast<SVBarSlider&>(*view);
            EXPECT_EQ(slider.superview(), base);
            EXPECT_EQ(slider.frame(), row.frame);
            EXPECT_EQ(slider.style(), 1);
            break;
        }
        case Editor::kKnob: {
            auto& knob = dynamic_cast<SVLurvikKnob&>(*view);
            EXPECT_EQ(knob.superview(), base);
            EXPECT_EQ(knob.frame(), row.frame);
            EXPECT_EQ(uint64_t(knob.knobResolution()), editor->getMacroParameterResolution(row.tag));
            EXPECT_DOUBLE_EQ(knob.holeRadius(), 22.0);
            break;
        }
        default:
            ADD_FAILURE() << "kind " << row.kind;
        }
    }
    // The seventeen controls take tags 0..16; no other macro parameter has one.
    for (size_t i = 0; i < bound.size(); ++i)
        EXPECT_EQ(bound[i], i < 17) << "macro parameter " << i;
    // The modulator's pitch knob stops at its semitones.
    EXPECT_EQ(dynamic_cast<SVLurvikKnob&>(*control(12)).knobResolution(), 49);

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
        {editor->progDecButton(), {218, 20, 31, 34}},
        {editor->progIncButton(), {254, 20, 31, 34}},
    };
    for (const auto& f : fixed) {
        ASSERT_NE(f.button, nullptr);
        EXPECT_EQ(f.button->frame(), f.frame);
        EXPECT_TRUE(f.button->isEnabled());
        EXPECT_EQ(f.button->superview(), base);
    }
    EXPECT_EQ(editor->programDisplay()->frame(), Editor::progDisplayFrame());
    EXPECT_EQ(editor->programDisplay()->text(), editor->getProgramName());
    // Outside chord mode the keyboard shows and the chord pad hides.
    ASSERT_NE(editor->leadKeyboard(), nullptr);
    ASSERT_NE(editor->chordKeyboard(), nullptr);
    EXPECT_EQ(editor->leadKeyboard()->frame(), Editor::keyboardFrame());
    EXPECT_EQ(editor->chordKeyboard()->frame(), Editor::keyboardFrame());
    EXPECT_FALSE(editor->leadKeyboard()->isHidden());
    EXPECT_TRUE(editor->chordKeyboard()->isHidden());
}

TEST_F(LurvikEditorFixture, ChordModeAtAppearanceShowsTheChordPad) {
    editor->getController()->setParameter(SVPlugin_Parameter_ScaleMode,
                                          velmar::ostin::core::boxed(int32_t(1)));
    showEditor();
    EXPECT_TRUE(editor->leadKeyboard()->isHidden());
    EXPECT_FALSE(editor->chordKeyboard()->isHidden());
    EXPECT_TRUE(editor->chordKeyboard()->isUserInteractionEnabled());
}

TEST_F(LurvikEditorFixture, SelectorsStepThroughTheirLedsWithTheirTexts) {
    struct Step {
        int tag;
        int led;
        const char* text;
    };
    // Each push lights the next LED from the top and wraps; the bubble reads the choice.
    const Step steps[] = {
        {0, 1, "Saw"}, {0, 2, "Square"}, {0, 0, "Triangle"}, {5, 1, "LPF24"},
        {5, 2, "BPF"}, {5, 3, "HPF"},    {5, 0, "LPF12"},
    };
    setFromHost(0, 0.0f);
    setFromHost(5, 0.0f);
    for (const auto& s : steps) {
        SCOPED_TRACE(s.text);
        auto& selector = dynamic_cast<SVToggleLeds&>(*control(s.tag));
        tap(*selector.button());
        EXPECT_EQ(litLed(selector.leds()), s.led);
        // The macro parameter lands on the choice the LED names and reads back to that LED.
        updateFromEngine(s.tag);
        EXPECT_EQ(litLed(selector.leds()), s.led);
        EXPECT_EQ(editor->getTooltipText(s.tag), s.text);
        EXPECT_EQ(bubbleText(), s.text);
        EXPECT_TRUE(editor->tooltip()->currentView()->frame().intersects(
            editor->tooltip()->convertFrame(*selector.button())));
    }
    // The LEDs' rows run downwards from state 0.
    for (int tag : {0, 5}) {
        const auto frames = Editor::ledFrames(tag);
        for (size_t i = 1; i < frames.size(); ++i)
            EXPECT_GT(frames[i].minY(), frames[i - 1].minY());
    }
}

TEST_F(LurvikEditorFixture, SlidersAndKnobsWriteTheirMacroParameters) {
    for (int tag : {1, 6, 11, 12, 13, 16}) {
        SCOPED_TRACE(tag);
        auto& c = dynamic_cast<VIControl&>(*control(tag));
        const float before = editor->getMacroParameter(tag);
        drag(c, before > 0.5f ? 20 : -20);
        EXPECT_NE(editor->getMacroParameter(tag), before);
        EXPECT_EQ(before > 0.5f, editor->getMacroParameter(tag) < before);
        EXPECT_NEAR(editor->getMacroParameter(tag), c.value(), 1.0f / 127.0f);
    }
}

TEST_F(LurvikEditorFixture, ParameterChangesMoveTheirControls) {
    setFromHost(9, 0.75f);
    EXPECT_NEAR(dynamic_cast<VIControl&>(*control(9)).value(), 0.75f, 0.01f);
    setFromHost(14, 1.0f);
    EXPECT_EQ(dynamic_cast<SVLurvikKnob&>(*control(14)).intValue(), 127);
    setFromHost(5, 1.0f);
    EXPECT_EQ(litLed(dynamic_cast<SVToggleLeds&>(*control(5)).leds()), 3);

    // Pitch bend and damper have texts but no control: their changes leave the panel alone.
    std::vector<float> before;
    for (const auto& row : Editor::paramRecords())
        before.push_back(dynamic_cast<VIControl&>(*control(row.tag)).value());
    setFromHost(17, 0.9f);
    setFromHost(18, 1.0f);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(dynamic_cast<VIControl&>(*control(Editor::paramRecords()[i].tag)).value(), before[i]);

    // While a finger holds a knob or a slider, a change from outside shows its tooltip and
    // leaves the control where the finger put it.
    for (int tag : {15, 7}) {
        SCOPED_TRACE(tag);
        auto& held = dynamic_cast<VIControl&>(*control(tag));
        const float value = held.value();
        auto touch = window->touchDown(centreOf(held), clock->now());
        ASSERT_TRUE(held.isTracking());
        setFromHost(tag, value > 0.5f ? 0.1f : 0.9f);
        EXPECT_FLOAT_EQ(held.value(), value);
        EXPECT_EQ(bubbleText(), editor->getTooltipText(tag));
        window->touchUp(touch, centreOf(held), clock->now());
        settle();
    }
}

TEST_F(LurvikEditorFixture, TooltipsComeFromTheLurvikProvider) {
    struct Case {
        int index;
        float value;
        const char* text;
    };
    const Case cases[] = {
        {6, 1.0f, "10.00"}, {6, 0.0f, "0.00"}, {17, 0.0f, "-2.00"}, {17, 1.0f, "+2.00"},
        {18, 0.0f, "Off"},  {18, 1.0f, "On"},  {16, 1.0f, "127"},   {1, 0.0f, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        setFromHost(c.index, c.value);
        LurvikTooltipProvider provider;
        provider.setParameter(static_cast<unsigned long>(c.index), editor->getMacroParameter(c.index));
        EXPECT_EQ(editor->getTooltipText(c.index), provider.getTooltip(static_cast<unsigned long>(c.index)));
        EXPECT_EQ(editor->getTooltipText(c.index), c.text);
    }
    // Captions are the macro parameters' names.
    EXPECT_EQ(editor->getTooltipCaption(13), editor->getMacroParameterName(13));

    // A touched knob shows its text after the tooltip's delay, over the knob.
    auto touch = window->touchDown(centreOf(*control(13)), clock->now());
    EXPECT_EQ(editor->tooltip()->currentView(), nullptr);
    fnd::RunLoop::main().runFor(0.2);
    ASSERT_NE(editor->tooltip()->currentView(), nullptr);
    EXPECT_EQ(bubbleText(), editor->getTooltipText(13));
    window->touchUp(touch, centreOf(*control(13)), clock->now());
}

// ---- every control moves the sound

class LurvikSoundFixture : public LurvikEditorFixture {
protected:
    // The left channel of `phrase` played by a fresh instrument whose macro parameters are set first.
    std::vector<float> play(const SoundCase& c, float value) {
        return playSoundCase<Editor>(makeUnit(), c, value);
    }
};

TEST_F(LurvikSoundFixture, EveryControlMovesTheSound) {
    // One carrier alone, through an open filter with the effects off.
    const std::vector<std::pair<const char*, float>> low = {{"Low", 1.0f},      {"High", 0.0f},
                                                            {"Higher", 0.0f},   {"Noise", 0.0f},
                                                            {"FX1 Type", 0.0f}, {"FX2 Type", 0.0f}};
    auto with = [&](std::vector<std::pair<const char*, float>> more) {
        auto all = low;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    const float third = 1.0f / 3.0f;
    const SoundCase cases[] = {
        // The waveform and filter-type LED positions, each against the next.
        {0, 0.0f, 0.5f, low, note(48)},
        {0, 0.5f, 1.0f, low, note(48)},
        {1, 0.2f, 1.0f, low, note(48)},
        {2, 0.0f, 1.0f, low, note(48)},
        {3, 0.0f, 1.0f, low, note(48)},
        {4, 0.0f, 1.0f, low, note(48)},
        {5, 0.0f, third, with({{"Cutoff", 0.45f}, {"Resonance", 0.5f}}), note(48)},
        {5, third, 2 * third, with({{"Cutoff", 0.45f}, {"Resonance", 0.5f}}), note(48)},
        {5, 2 * third, 1.0f, with({{"Cutoff", 0.45f}, {"Resonance", 0.5f}}), note(48)},
        {6, 0.2f, 0.8f, low, note(48)},
        {7, 0.0f, 0.9f, with({{"Cutoff", 0.4f}}), note(48)},
        {8, 0.0f, 0.7f, low, note(48)},
        {9, 0.1f, 0.8f, with({{"Sustain", 0.0f}}), note(48)},
        {10, 0.0f, 1.0f, with({{"Decay", 0.3f}}), note(48)},
        {11, 0.0f, 0.8f, low, note(48, 0.3, 1.0)},
        {12, 0.3f, 0.8f, with({{"X-Mod Depth", 0.8f}}), note(48)},
        {13, 0.0f, 0.9f, low, note(48)},
        {14, 0.5f, 1.0f, with({{"Cutoff", 0.2f}, {"Filter Decay", 0.5f}}), note(48)},
        {15, 0.1f, 0.8f,
         with({{"Cutoff", 0.1f}, {"Filter EG Int", 0.8f}, {"Filter Sustain", 0.0f}, {"Filter Attack", 0.0f}}),
         note(48)},
        {16, 0.3f, 1.0f, low, note(48)},
    };
    // A fresh instrument plays the same phrase the same way, so any difference is the control's.
    const auto once = play(cases[2], 0.5f);
    ASSERT_FALSE(once.empty());
    EXPECT_GT(rms(once), 1e-3);
    EXPECT_LT(difference(once, play(cases[2], 0.5f)), 1e-12);
    for (const auto& c : cases) {
        const auto x = play(c, c.a), y = play(c, c.b);
        const double d = difference(x, y);
        std::printf("macro %2d %-15s %.2f -> %.2f: rms %.4f -> %.4f, difference %.3g\n", c.parameter,
                    editor->getMacroParameterName(c.parameter).c_str(), c.a, c.b, rms(x), rms(y), d);
        EXPECT_GT(d, 1e-4) << "macro parameter " << c.parameter << " leaves the sound as it was";
    }
}

} // namespace
