// The Jaspin editor driven headless on the built extension's resources: touches on a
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
#include "JaspinAUv3ViewController.h"
#include "JaspinDescriptor.h"
#include "JaspinTooltipProvider.h"
#include "SoundCompare.h"
#include "audiounit/AudioBufferList.h"
#include "effects/SXCadrixFxLibrary.h"
#include "foundation/RunLoop.h"
#include "plugin/SorvikAUv3.h"
#include "ui/SMKnobPreference.h"
#include "ui/SVOptSliderButton.h"
#include "ui/SVToggleLeds.h"
#include "ui/SVToggleSwitch.h"
#include "ui/SVToggleSwitchLeds.h"
#include "ui/Window.h"

using namespace editor_sound;
using namespace sound_compare;

namespace {

using Editor = JaspinAUv3ViewController;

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

class JaspinEditorFixture : public ExtensionEditorFixture<Editor> {
protected:
    JaspinEditorFixture()
        : ExtensionEditorFixture(jaspin_extension::makeDescriptor, JASPIN_BUNDLE_DIR, UIKnobModeLinear) {}

    std::shared_ptr<ui::View> control(int index) { return editor->layout()->uiControls.at(size_t(index)); }
    // A vertical drag past the knobs' flick window, in four quick moves of dy each.
};

TEST_F(JaspinEditorFixture, BuildsThePanelWithControlsAtTheirFramesAndTags) {
    const auto* layout = editor->layout();
    ASSERT_EQ(layout->pages.size(), 1u);
    const ui::View* page = layout->pages[0].get();
    EXPECT_EQ(page->frame(), Editor::pageFrame());
    EXPECT_EQ(layout->uiControls.size(), size_t(editor->getNumberOfMacroParameters()));
    ASSERT_EQ(Editor::paramRecords().size(), 20u);
    std::vector<bool> bound(layout->uiControls.size(), false);
    for (const auto& row : Editor::paramRecords()) {
        SCOPED_TRACE(row.label);
        const auto& view = layout->uiControls.at(size_t(row.tag));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->tag(), row.tag);
        bound[size_t(row.tag)] = true;
        switch (row.kind) {
        case Editor::kKnob: {
            auto& knob = dynamic_cast<SVOptSliderButton&>(*view);
            EXPECT_EQ(knob.superview(), page);
            EXPECT_EQ(knob.frame(), row.frame);
            EXPECT_EQ(uint64_t(knob.knobResolution()), editor->getMacroParameterResolution(row.tag));
            EXPECT_EQ(knob.imageName(), Editor::knobImageName(row.image));
            EXPECT_EQ(knob.imageResolution(), 128);
            const bool fxType = row.tag == 17;
            EXPECT_EQ(knob.imageBoundMin(), fxType ? 5 : 0);
            EXPECT_EQ(knob.imageBoundMax(), fxType ? 122 : 127);
            if (fxType) {
                EXPECT_FLOAT_EQ(knob.angle(), 330.0f);
            }
            break;
        }
        case Editor::kLedButton: {
            // The selector stays outside the view tree; its button and LED are on the page.
            auto& selector = dynamic_cast<SVToggleLeds&>(*view);
            EXPECT_EQ(selector.superview(), nullptr);
            EXPECT_EQ(selector.button()->superview(), page);
            EXPECT_EQ(selector.button()->frame(), row.frame);
            ASSERT_EQ(selector.leds().size(), 1u);
            EXPECT_EQ(selector.leds()[0]->frame(), Editor::arpLedFrame());
            EXPECT_FALSE(selector.leds()[0]->isUserInteractionEnabled());
            break;
        }
        case Editor::kSwitch: {
            auto& selector = dynamic_cast<SVToggleSwitchLeds&>(*view);
            EXPECT_EQ(selector.superview(), nullptr);
            EXPECT_EQ(selector.button()->superview(), page);
            EXPECT_EQ(selector.button()->frame(), row.frame);
            EXPECT_EQ(selector.numberOfStates(), row.image);
            const auto frames = Editor::switchLedFrames(row.tag);
            ASSERT_EQ(selector.leds().size(), frames.size());
            for (size_t i = 0; i < frames.size(); ++i) {
                EXPECT_EQ(selector.leds()[i]->frame(), frames[i]);
                EXPECT_EQ(selector.leds()[i]->superview(), page);
                EXPECT_FALSE(selector.leds()[i]->isUserInteractionEnabled());
            }
            break;
        }
        default:
            ADD_FAILURE() << "kind " << row.kind;
        }
    }
    // The twenty controls take tags 0..19; no other macro parameter has one.
    for (size_t i = 0; i < bound.size(); ++i)
        EXPECT_EQ(bound[i], i < 20) << "macro parameter " << i;
    // The stepped knobs stop at their selectors' positions.
    EXPECT_EQ(dynamic_cast<SVOptSliderButton&>(*control(17)).knobResolution(), 12);
    EXPECT_EQ(dynamic_cast<SVOptSliderButton&>(*control(16)).knobResolution(), 10);
    EXPECT_EQ(dynamic_cast<SVOptSliderButton&>(*control(0)).knobResolution(), 127);

    // The fixed views.
    ASSERT_NE(layout->tube, nullptr);
    EXPECT_EQ(layout->tube->frame(), Editor::tubeFrame());
    EXPECT_EQ(layout->tube->knobResolution(), 17);
    EXPECT_EQ(layout->tube->imageResolution(), 17);
    EXPECT_FALSE(layout->tube->isUserInteractionEnabled());
    EXPECT_EQ(editor->baseView()->frame(), editor->view()->bounds());
    EXPECT_NE(editor->baseView()->image(), nullptr);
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
        {editor->progDecButton(), {143, 22, 34, 41}},
        {editor->progIncButton(), {180, 22, 34, 41}},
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

TEST_F(JaspinEditorFixture, ControlsWriteTheirMacroParameters) {
    // Knobs: a drag up turns them up, a drag down turns them down; the macro parameter
    // takes the knob's value.
    for (int tag : {2, 17, 0}) {
        SCOPED_TRACE(tag);
        auto& knob = dynamic_cast<SVOptSliderButton&>(*control(tag));
        const float before = editor->getMacroParameter(tag);
        drag(knob, before > 0.5f ? 40 : -40);
        EXPECT_NE(editor->getMacroParameter(tag), before);
        EXPECT_NEAR(editor->getMacroParameter(tag), knob.value(), 1e-6f);
    }

    // The arpeggiator button toggles between 0 and 1, its LED lit for 1.
    auto& arp = dynamic_cast<SVToggleLeds&>(*control(13));
    ASSERT_FLOAT_EQ(editor->getMacroParameter(13), 0.0f);
    for (float expected : {1.0f, 0.0f}) {
        tap(*arp.button());
        EXPECT_FLOAT_EQ(editor->getMacroParameter(13), expected);
        EXPECT_EQ(arp.leds()[0]->isSelected(), expected == 1.0f);
    }

    // Each touch moves a lever to its next position, lighting that position's LED: the gate
    // switch's first LED is the upper one, the range and mode switches' the lowest.
    struct Step {
        int tag;
        float value;
        int led;
    };
    const Step steps[] = {
        {11, 1.0f, 1}, {11, 0.0f, 0},                // Env (upper LED), Gate
        {15, 0.5f, 1}, {15, 1.0f, 2}, {15, 0.0f, 0}, // 1 Oct, 2 Octs, Full
        {14, 0.5f, 1}, {14, 1.0f, 2}, {14, 0.0f, 0}, // Down, Up, Up/Down
    };
    setFromHost(11, 0.0f);
    setFromHost(14, 0.0f);
    setFromHost(15, 0.0f);
    for (const auto& s : steps) {
        SCOPED_TRACE(s.tag);
        auto& selector = dynamic_cast<SVToggleSwitchLeds&>(*control(s.tag));
        tap(*selector.button());
        EXPECT_FLOAT_EQ(editor->getMacroParameter(s.tag), s.value);
        EXPECT_EQ(litLed(selector.leds()), s.led);
    }
    const auto upper = Editor::switchLedFrames(11)[0], lowest = Editor::switchLedFrames(15)[0];
    EXPECT_LT(upper.minY(), Editor::switchLedFrames(11)[1].minY());
    EXPECT_GT(lowest.minY(), Editor::switchLedFrames(15)[2].minY());
}

TEST_F(JaspinEditorFixture, ParameterChangesMoveTheirControlsAndTheTube) {
    // A knob, a lever and the LED button take the host's value.
    setFromHost(9, 0.75f);
    EXPECT_NEAR(dynamic_cast<VIControl&>(*control(9)).value(), 0.75f, 0.01f);
    setFromHost(15, 1.0f);
    auto& range = dynamic_cast<SVToggleSwitchLeds&>(*control(15));
    EXPECT_FLOAT_EQ(range.value(), 1.0f);
    EXPECT_EQ(litLed(range.leds()), 2);
    setFromHost(13, 1.0f);
    EXPECT_TRUE(dynamic_cast<SVToggleLeds&>(*control(13)).leds()[0]->isSelected());

    // The tube follows "BITE" over its 17 frames.
    auto& tube = *editor->layout()->tube;
    const std::pair<float, int64_t> tubeFrames[] = {{0.0f, 0}, {0.5f, 8}, {1.0f, 16}};
    for (const auto& [value, frame] : tubeFrames) {
        setFromHost(Editor::kBiteParameter, value);
        EXPECT_EQ(tube.calculateImageValue(), frame) << value;
    }
    // Touching the tube moves nothing.
    tap(tube);
    EXPECT_FLOAT_EQ(editor->getMacroParameter(Editor::kBiteParameter), 1.0f);

    // While a finger holds a knob, a change from outside shows its tooltip and leaves the knob.
    auto& level = dynamic_cast<SVOptSliderButton&>(*control(12));
    const float held = level.value();
    auto touch = window->touchDown(centreOf(level), clock->now());
    ASSERT_TRUE(level.isTracking());
    setFromHost(12, held > 0.5f ? 0.1f : 0.9f);
    EXPECT_FLOAT_EQ(level.value(), held);
    ASSERT_NE(editor->tooltip()->currentView(), nullptr);
    EXPECT_EQ(editor->tooltip()->currentView()->valueStr(), editor->getTooltipText(12));
    window->touchUp(touch, centreOf(level), clock->now());
}

TEST_F(JaspinEditorFixture, TooltipsComeFromTheJaspinProvider) {
    struct Case {
        int index;
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0, 0.0f, "-63"},          {0, 1.0f, "+63"},     {2, 1.0f, "10.00"}, {4, 0.0f, "-5.00"},
        {11, 0.0f, "Env"},         {11, 1.0f, "Gate"},   {13, 1.0f, "On"},   {14, 0.5f, "Up"},
        {15, 0.0f, "1 Oct"},       {15, 0.5f, "2 Octs"}, {16, 1.0f, "1/32"}, {16, 0.0f, "1/2"},
        {17, 1.0f, "Gate Reverb"}, {17, 0.0f, "Off"},    {12, 1.0f, "127"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        setFromHost(c.index, c.value);
        JaspinTooltipProvider provider;
        provider.setParameter(static_cast<unsigned long>(c.index), editor->getMacroParameter(c.index));
        EXPECT_EQ(editor->getTooltipText(c.index), provider.getTooltip(static_cast<unsigned long>(c.index)));
        EXPECT_EQ(editor->getTooltipText(c.index), c.text);
    }
    // The effect edit knobs are captioned by the effect type; other knobs by their macro
    // parameter's name.
    EXPECT_EQ(editor->getTooltipCaption(18), "----");
    setFromHost(17, 7.0f / 11.0f); // "Phaser"
    const std::string phaser = SXCadrixFxLibrary::getEffectParameterName(15, 0);
    EXPECT_EQ(editor->getTooltipCaption(18), phaser.empty() ? "----" : phaser);
    EXPECT_EQ(editor->getTooltipCaption(2), editor->getMacroParameterName(2));

    // A touched knob shows its text after the tooltip's delay; the arpeggiator button's
    // tooltip sits at its button.
    auto touch = window->touchDown(centreOf(*control(2)), clock->now());
    fnd::RunLoop::main().runFor(0.2);
    ASSERT_NE(editor->tooltip()->currentView(), nullptr);
    EXPECT_EQ(editor->tooltip()->currentView()->valueStr(), editor->getTooltipText(2));
    window->touchUp(touch, centreOf(*control(2)), clock->now());
    auto& arp = dynamic_cast<SVToggleLeds&>(*control(13));
    tap(*arp.button());
    ASSERT_NE(editor->tooltip()->currentView(), nullptr);
    EXPECT_EQ(editor->tooltip()->currentView()->valueStr(), editor->getTooltipText(13));
    EXPECT_TRUE(
        editor->tooltip()->currentView()->frame().intersects(editor->tooltip()->convertFrame(*arp.button())));
}

TEST_F(JaspinEditorFixture, EffectEditCaptionsFollowTheProgramFromTheStart) {
    // A program with an effect, chosen before the panel is made: the edit knobs name that
    // effect's parameters at once.
    window.reset();
    editor.reset();
    setFromHost(17, 7.0f / 11.0f); // "Phaser"
    editor = std::make_shared<Editor>(unit);
    window = std::make_shared<ui::Window>(cg::Rect(0, 0, 768, 468));
    window->setRootViewController(editor);
    window->layoutIfNeeded();
    settle();
    const std::string name = SXCadrixFxLibrary::getEffectParameterName(15, 1);
    EXPECT_EQ(editor->getTooltipCaption(19), name.empty() ? "----" : name);
}

// ---- every control moves the sound

class JaspinSoundFixture : public JaspinEditorFixture {
protected:
    // The left channel of `phrase` played by a fresh instrument whose macro parameters are set first.
    std::vector<float> play(const SoundCase& c, float value) {
        return playSoundCase<Editor>(makeUnit(), c, value);
    }
};

TEST_F(JaspinSoundFixture, EveryControlMovesTheSound) {
    const std::vector<std::pair<const char*, float>> arp = {{"Arp", 1.0f}};
    // A short delay: its time is heard only with some depth (feedback).
    const std::vector<std::pair<const char*, float>> delay = {{"FX1 Type", 8.0f / 11.0f},
                                                              {"FX1 Edit2", 0.7f}};
    const std::vector<std::pair<const char*, float>> edits = {{"FX1 Edit1", 0.5f}, {"FX1 Edit2", 0.8f}};
    const SoundCase cases[] = {
        {0, 0.3f, 0.8f, {}, note(60)},
        // Glide between two overlapping notes of one voice.
        {1,
         0.0f,
         0.8f,
         {{"Key Assign", 1.0f / 3.0f}},
         {{{0.0, {0x90, 48, 100}}, {0.2, {0x90, 72, 100}}, {0.25, {0x80, 48, 0}}, {0.55, {0x80, 72, 0}}},
          0.6}},
        {2, 0.3f, 1.0f, {}, note(60)},
        {3, 0.0f, 0.8f, {{"Cutoff", 0.4f}}, note(60)},
        {4, 0.5f, 1.0f, {{"Cutoff", 0.2f}, {"Sustain", 0.0f}, {"Decay", 0.5f}}, note(60)},
        {5, 0.0f, 1.0f, {}, note(60)},
        {6, 0.0f, 1.0f, {}, note(60)},
        {7, 0.0f, 0.6f, {}, note(60)},
        {8, 0.1f, 0.8f, {{"Sustain", 0.0f}}, note(60)},
        {9, 0.2f, 0.8f, {}, note(60)},
        {10, 0.0f, 0.8f, {}, note(60, 0.3)},
        {11, 0.0f, 1.0f, {{"Attack", 0.6f}}, note(60)},
        {12, 0.5f, 1.0f, {}, note(60)},
        {13, 0.0f, 1.0f, {}, chord()},
        {14, 0.0f, 0.5f, arp, chord()},
        {15, 0.0f, 0.5f, arp, chord()},
        {16, 0.0f, 1.0f, arp, chord()},
        {17, 0.0f, 1.0f, edits, note(60, 0.3)},
        {18, 0.0f, 1.0f, delay, note(60, 0.3)},
        {19, 0.0f, 1.0f, {{"FX1 Type", 8.0f / 11.0f}}, note(60, 0.3)},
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

// The speed knob's texts are note lengths at the tempo: a held key restarts at each
// arpeggiator step, free-running (whose rate matches the length at 120 BPM) or synced to
// the tempo (120 BPM without a host clock).
TEST_F(JaspinSoundFixture, ArpSpeedStepsAtTheNoteLengthItShows) {
    const int speed = 16;
    const float steps = 9.0f; // ten texts
    struct Case {
        float value;
        const char* text;
        double seconds; // a step at 120 BPM
    };
    const Case cases[] = {{3 / steps, "1/4", 0.5}, {6 / steps, "1/8", 0.25}, {8 / steps, "1/16", 0.125}};
    for (float synced : {0.0f, 1.0f}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.text << (synced > 0 ? " synced" : " free"));
            const SoundCase sound{speed,
                                  c.value,
                                  c.value,
                                  {{"Arp", 1.0f},
                                   {"MG2 BPM Sync", synced},
                                   {"Attack", 0.0f},
                                   {"Decay", 0.08f},
                                   {"Sustain", 0.0f},
                                   {"Release", 0.0f},
                                   {"FX1 Type", 0.0f}},
                                  {{{0.0, {0x90, 60, 100}}, {1.9, {0x80, 60, 0}}}, 2.0}};
            setFromHost(speed, c.value);
            EXPECT_EQ(editor->getTooltipText(speed), c.text);
            const auto left = play(sound, c.value);
            // Onsets: where the level over 5 ms windows, quiet (below a tenth of its peak)
            // since the last onset, rises through a third of its peak.
            const double rate = unit->outputBusses()->at(0)->format().sampleRate();
            const size_t window = size_t(rate / 200);
            std::vector<double> level;
            for (size_t i = 0; i + window <= left.size(); i += window) {
                double e = 0;
                for (size_t j = i; j < i + window; ++j)
                    e += double(left[j]) * left[j];
                level.push_back(std::sqrt(e / double(window)));
            }
            const double peak = *std::max_element(level.begin(), level.end());
            std::vector<double> onsets;
            bool quiet = true;
            for (size_t i = 0; i < level.size(); ++i) {
                if (quiet && level[i] >= peak / 3) {
                    onsets.push_back(double(i * window) / rate);
                    quiet = false;
                } else if (level[i] < peak / 10) {
                    quiet = true;
                }
            }
            ASSERT_GE(onsets.size(), 3u);
            const double spacing = (onsets.back() - onsets[1]) / double(onsets.size() - 2);
            EXPECT_NEAR(spacing, c.seconds, 0.02 * c.seconds + 0.006);
        }
    }
}

} // namespace
