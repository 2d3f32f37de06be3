// The Varnel editor driven headless on the built extension's resources: touches on a
// window, the engine rendered by the test, timers on the run loop's virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EditorSoundChecks.h"
#include "ExtensionEditorFixture.h"
#include "SoundCompare.h"
#include "VarnelAUv3ViewController.h"
#include "VarnelDescriptor.h"
#include "VarnelTooltipProvider.h"
#include "audiounit/AudioBufferList.h"
#include "foundation/RunLoop.h"
#include "plugin/SorvikAUv3.h"
#include "ui/ModWheelControl.h"
#include "ui/SMKnobPreference.h"
#include "ui/SVSlider.h"
#include "ui/SVToggleSwitch.h"
#include "ui/SVToggleSwitchLeds.h"

using namespace editor_sound;
using namespace sound_compare;

namespace {

using Editor = VarnelAUv3ViewController;

class VarnelEditorFixture : public ExtensionEditorFixture<Editor> {
protected:
    VarnelEditorFixture()
        : ExtensionEditorFixture(varnel_extension::makeDescriptor, VARNEL_BUNDLE_DIR, UIKnobModeLinear) {}

    std::shared_ptr<ui::View> control(int index) { return editor->layout()->uiControls.at(size_t(index)); }
    void drag(const ui::View& view, cg::Point from, cg::Point to) {
        const double t = clock->now();
        auto touch = window->touchDown(view.convertPointToView(from, nullptr), t);
        window->touchMove(touch, view.convertPointToView(to, nullptr), t + 0.05);
        window->touchUp(touch, view.convertPointToView(to, nullptr), t + 0.1);
    }
};

TEST_F(VarnelEditorFixture, BuildsBothPagesWithControlsAtTheirFramesAndTags) {
    const auto* layout = editor->layout();
    ASSERT_EQ(layout->pages.size(), 2u);
    ASSERT_GT(layout->uiControls.size(), size_t(Editor::kParameterCount));
    std::vector<bool> bound(Editor::kParameterCount, false);
    for (int page = 0; page < 2; ++page) {
        const ui::View* pageView = layout->pages[size_t(page)].get();
        EXPECT_EQ(pageView->frame(), Editor::pageFrame());
        for (const auto& row : Editor::pageRecords(page)) {
            SCOPED_TRACE(row.parameter);
            const auto& view = layout->uiControls.at(size_t(row.parameter));
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->tag(), row.parameter);
            bound[size_t(row.parameter)] = true;
            switch (row.kind) {
            case Editor::kKnob:
            case Editor::kSteppedKnob: {
                // A fader laid out flat in its frame and turned upright about the frame's centre.
                auto& slider = dynamic_cast<SVSlider&>(*view);
                EXPECT_EQ(slider.superview(), pageView);
                EXPECT_EQ(slider.bounds().size, row.frame.size);
                EXPECT_EQ(slider.center(), row.frame.center());
                EXPECT_EQ(slider.style(), 1);
                EXPECT_EQ(uint64_t(slider.resolution()), editor->getMacroParameterResolution(row.parameter));
                EXPECT_DOUBLE_EQ(slider.gearRatio(), row.kind == Editor::kKnob ? 0.8 : 0.6);
                break;
            }
            case Editor::kToggle:
                EXPECT_NE(dynamic_cast<SVToggleSwitch*>(view.get()), nullptr);
                EXPECT_EQ(view->frame(), row.frame);
                EXPECT_EQ(view->superview(), pageView);
                break;
            case Editor::kWheel: {
                auto& wheel = dynamic_cast<ModWheelControl&>(*view);
                EXPECT_EQ(wheel.frame(), row.frame);
                EXPECT_EQ(wheel.minimum(), -63.0f);
                EXPECT_EQ(wheel.maximum(), 63.0f);
                EXPECT_TRUE(wheel.revertValueWhenTouchEnded());
                EXPECT_NE(wheel.wheelImage(), nullptr);
                break;
            }
            case Editor::kToggleWithLed: {
                // The container stays outside the view tree; its switch and LED are on the page.
                auto& leds = dynamic_cast<SVToggleSwitchLeds&>(*view);
                EXPECT_EQ(view->superview(), nullptr);
                EXPECT_EQ(leds.button()->superview(), pageView);
                EXPECT_EQ(leds.button()->frame(), row.frame);
                ASSERT_EQ(leds.leds().size(), 1u);
                EXPECT_EQ(leds.leds()[0]->frame(), Editor::ledFrame(row.parameter));
                EXPECT_FALSE(leds.leds()[0]->isUserInteractionEnabled());
                break;
            }
            default:
                ADD_FAILURE() << "kind " << row.kind;
            }
        }
    }
    for (int i = 0; i < Editor::kParameterCount; ++i)
        EXPECT_TRUE(bound[size_t(i)]) << "macro parameter " << i << " has no control";
    // The stepped faders stop at their selectors' positions.
    EXPECT_EQ(dynamic_cast<SVSlider&>(*control(4)).resolution(), 4);
    EXPECT_EQ(dynamic_cast<SVSlider&>(*control(11)).resolution(), 5);
    EXPECT_EQ(dynamic_cast<SVSlider&>(*control(25)).resolution(), 13);

    EXPECT_NE(editor->leadKeyboard(), nullptr);
    EXPECT_EQ(editor->chordKeyboard(), nullptr);
    EXPECT_EQ(layout->tabSlider->frame(), Editor::tabSliderFrame());
    EXPECT_EQ(layout->tabSlider->resolution(), 2);
    EXPECT_FALSE(layout->pages[0]->isHidden());
    EXPECT_TRUE(layout->pages[1]->isHidden());
    EXPECT_NE(layout->pages[0]->image(), nullptr);
    EXPECT_EQ(layout->pages[1]->image(), nullptr); // loaded when first shown
    EXPECT_TRUE(layout->tabLeds[0]->isHighlighted());
    EXPECT_FALSE(layout->tabLeds[1]->isHighlighted());
}

TEST_F(VarnelEditorFixture, ThePageSliderFlipsPagesFromJustOutsideItsBounds) {
    auto* layout = editor->layout();
    auto& slider = *layout->tabSlider;
    // A finger 8 points above the slider, sliding right, takes the slider to page 1.
    const cg::Point above{slider.bounds().minX() + 16, slider.bounds().minY() - 8};
    drag(slider, above, {above.x + 80, above.y});
    EXPECT_EQ(layout->currentPageNumber, 1u);
    EXPECT_TRUE(layout->pages[0]->isHidden());
    EXPECT_FALSE(layout->pages[1]->isHidden());
    EXPECT_NE(layout->pages[1]->image(), nullptr);
    EXPECT_FALSE(layout->tabLeds[0]->isHighlighted());
    EXPECT_TRUE(layout->tabLeds[1]->isHighlighted());

    // Sliding further right stays on page 1 and changes nothing.
    const auto picture = layout->pages[1]->image();
    drag(slider, {slider.bounds().maxX() - 16, slider.bounds().midY()}, {slider.bounds().maxX() + 20, 11});
    EXPECT_EQ(layout->currentPageNumber, 1u);
    EXPECT_EQ(layout->pages[1]->image(), picture);

    // Back to the left half: page 0.
    drag(slider, {slider.bounds().maxX() - 16, slider.bounds().midY()}, {0, slider.bounds().midY()});
    EXPECT_EQ(layout->currentPageNumber, 0u);
    EXPECT_FALSE(layout->pages[0]->isHidden());
    EXPECT_TRUE(layout->tabLeds[0]->isHighlighted());

    // 12 points away the touch no longer reaches the slider.
    drag(slider, {slider.bounds().minX() + 16, slider.bounds().minY() - 12}, {slider.bounds().maxX(), -12});
    EXPECT_EQ(layout->currentPageNumber, 0u);
}

TEST_F(VarnelEditorFixture, ControlsWriteTheirMacroParameters) {
    // A fader moves by 0.8 of the finger's travel over its 88-point run, a stepped one by 0.6.
    struct Case {
        int parameter;
        double travel; // points along the fader's run, towards its top; 0: away from where it is
        float expected;
    };
    const Case faders[] = {
        {15, 0, -1},      // cutoff, page 1
        {4, 200, 1.0f},   // waveform, to its last position
        {0, 0, -1},       // portamento, the tall fader
        {28, -200, 0.0f}, // volume, to the bottom
    };
    auto* layout = editor->layout();
    for (const auto& c : faders) {
        SCOPED_TRACE(c.parameter);
        const uint64_t page = c.parameter >= 15 ? 1 : 0;
        if (layout->currentPageNumber != page) {
            layout->tabSlider->setValue(float(page));
            layout->tabSlider->sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
        }
        auto& slider = dynamic_cast<SVSlider&>(*control(c.parameter));
        const float before = editor->getMacroParameter(c.parameter);
        const double travel = c.travel != 0 ? c.travel : (before > 0.5f ? -44 : 44);
        const cg::Point middle = slider.bounds().center();
        drag(slider, middle, {middle.x + travel, middle.y});
        settle();
        EXPECT_NE(editor->getMacroParameter(c.parameter), before);
        EXPECT_NEAR(editor->getMacroParameter(c.parameter), slider.value(), 1e-6f);
        if (c.expected >= 0) {
            EXPECT_FLOAT_EQ(editor->getMacroParameter(c.parameter), c.expected);
        }
    }
    layout->tabSlider->setValue(0);
    layout->tabSlider->sendActionsForControlEvents(ui::ControlEvents::ValueChanged);

    // Switches advance one state per touch; the LED of a switch with LED follows it.
    for (int parameter : {8, 14}) {
        SCOPED_TRACE(parameter);
        auto& view = *control(parameter);
        auto* leds = dynamic_cast<SVToggleSwitchLeds*>(&view);
        const ui::View& target = leds ? static_cast<const ui::View&>(*leds->button()) : view;
        const float before = editor->getMacroParameter(parameter);
        const cg::Point p = centreOf(target);
        window->touchUp(window->touchDown(p), p);
        settle();
        EXPECT_FLOAT_EQ(editor->getMacroParameter(parameter), 1.0f - before);
        if (leds) {
            auto* led = dynamic_cast<ui::Button*>(leds->leds()[0].get());
            ASSERT_NE(led, nullptr);
            EXPECT_EQ(led->isSelected(), editor->getMacroParameter(parameter) >= 0.5f);
        }
    }

    // The wheel sends its centre as 0.5, its ends as 0 and 1, and springs back on release.
    auto& wheel = dynamic_cast<ModWheelControl&>(*control(1));
    const cg::Point middle = wheel.bounds().center();
    const double t = clock->now();
    auto touch = window->touchDown(wheel.convertPointToView(middle, nullptr), t);
    window->touchMove(touch, wheel.convertPointToView({middle.x, middle.y - 200}, nullptr), t + 0.02);
    settle();
    EXPECT_FLOAT_EQ(wheel.value(), 63.0f);
    EXPECT_FLOAT_EQ(editor->getMacroParameter(1), 1.0f);
    window->touchMove(touch, wheel.convertPointToView({middle.x, middle.y + 200}, nullptr), t + 0.04);
    settle();
    EXPECT_FLOAT_EQ(wheel.value(), -63.0f);
    EXPECT_FLOAT_EQ(editor->getMacroParameter(1), 0.0f);
    window->touchUp(touch, wheel.convertPointToView({middle.x, middle.y + 200}, nullptr), t + 0.06);
    settle();
    EXPECT_FLOAT_EQ(wheel.value(), 0.0f);
    EXPECT_FLOAT_EQ(editor->getMacroParameter(1), 0.5f);
}

TEST_F(VarnelEditorFixture, ParameterChangesMoveTheirControls) {
    // A fader, a stepped fader and a switch with LED take the host's value.
    setFromHost(22, 0.75f);
    EXPECT_NEAR(dynamic_cast<VIControl&>(*control(22)).value(), 0.75f, 0.01f);
    setFromHost(11, 0.75f);
    EXPECT_FLOAT_EQ(dynamic_cast<VIControl&>(*control(11)).value(), 0.75f);
    setFromHost(27, 1.0f);
    auto& hold = dynamic_cast<SVToggleSwitchLeds&>(*control(27));
    EXPECT_FLOAT_EQ(hold.value(), 1.0f);
    EXPECT_TRUE(dynamic_cast<ui::Button&>(*hold.leds()[0]).isSelected());

    // The wheel shows the value across its range, -63..63: 0.75 is a quarter turn up.
    setFromHost(1, 0.75f);
    EXPECT_NEAR(dynamic_cast<ModWheelControl&>(*control(1)).value(), 31.5f, 0.6f);
    setFromHost(1, 0.0f);
    EXPECT_FLOAT_EQ(dynamic_cast<ModWheelControl&>(*control(1)).value(), -63.0f);

    // While a finger holds a fader, a change from outside shows its tooltip and leaves the fader.
    auto& release = dynamic_cast<SVSlider&>(*control(23));
    editor->layout()->tabSlider->setValue(1);
    editor->layout()->tabSlider->sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    const float held = release.value();
    auto touch = window->touchDown(centreOf(release), clock->now());
    ASSERT_TRUE(release.isTracking());
    setFromHost(23, held > 0.5f ? 0.1f : 0.9f);
    EXPECT_FLOAT_EQ(release.value(), held);
    ASSERT_NE(editor->tooltip()->currentView(), nullptr);
    EXPECT_EQ(editor->tooltip()->currentView()->valueStr(), editor->getTooltipText(23));
    window->touchUp(touch, centreOf(release), clock->now());
}

TEST_F(VarnelEditorFixture, TooltipsComeFromTheVarnelProvider) {
    // Texts follow the provider for the stored values, including the rate's tempo switch.
    struct Case {
        int index;
        float value;
    };
    const Case cases[] = {{3, 0.5f},  {3, 1.0f},  {4, 1.0f},  {8, 1.0f},  {14, 1.0f},
                          {12, 1.0f}, {19, 0.0f}, {25, 0.0f}, {25, 1.0f}, {28, 0.5f}};
    for (const auto& c : cases)
        setFromHost(c.index, c.value);
    VarnelTooltipProvider provider;
    for (const auto& c : cases)
        provider.setParameter(static_cast<unsigned long>(c.index), editor->getMacroParameter(c.index));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(editor->getTooltipText(c.index), provider.getTooltip(static_cast<unsigned long>(c.index)));
    }
    EXPECT_EQ(editor->getTooltipText(12), "1/32"); // MG rate at its top with the tempo switch on
    EXPECT_EQ(editor->getTooltipText(25), "1/1");
    EXPECT_EQ(editor->getTooltipText(3), "+24.0");
    // The caption is the macro parameter's name.
    EXPECT_EQ(editor->getTooltipCaption(25), editor->getMacroParameterName(25));

    // A touched fader shows that text beside it after the tooltip's delay.
    const auto fader = control(2);
    auto touch = window->touchDown(centreOf(*fader), clock->now());
    fnd::RunLoop::main().runFor(0.2);
    ASSERT_NE(editor->tooltip()->currentView(), nullptr);
    EXPECT_EQ(editor->tooltip()->currentView()->valueStr(), editor->getTooltipText(2));
    window->touchUp(touch, centreOf(*fader), clock->now());
}

// A host reads the parameters' texts from the Varnel provider, not their raw steps.
TEST_F(VarnelEditorFixture, HostReadsTheProviderTexts) {
    const auto tree = unit->parameterTree();
    ASSERT_TRUE(tree);
    VarnelTooltipProvider provider;
    const auto* controller = kernel().getProcessor()->getController();
    ASSERT_GT(tree->allParameters().size(), VarnelTooltipProvider::kPanelParameters);
    for (const auto& parameter : tree->allParameters()) {
        SCOPED_TRACE(parameter->name());
        const float value = parameter->maxValue();
        const auto address = static_cast<unsigned long>(parameter->address());
        provider.setParameter(address, value);
        // The panel's parameters read as the editor shows them, the others by their own texts.
        const std::string expected = address < VarnelTooltipProvider::kPanelParameters
                                         ? provider.getTooltip(address)
                                         : controller->getControl(address)->getParameterDisplay(value);
        EXPECT_EQ(parameter->stringFromValue(&value), expected);
    }
    auto named = [&](const std::string& name) -> std::string {
        for (const auto& parameter : tree->allParameters())
            if (parameter->name() == name) {
                const float top = parameter->maxValue();
                return parameter->stringFromValue(&top);
            }
        return "missing";
    };
    EXPECT_EQ(named("Osc2 Pitch"), "+24.0");
    EXPECT_EQ(named("Pitch Bend"), "+2.00");
}

// ---- every control moves the sound

class VarnelSoundFixture : public VarnelEditorFixture {
protected:
    // The left channel of `phrase` played by a fresh instrument whose macro parameters are set first.
    std::vector<float> play(const SoundCase& c, float value) {
        return playSoundCase<Editor>(makeUnit(), c, value);
    }
};

TEST_F(VarnelSoundFixture, EveryControlMovesTheSound) {
    const float xmod = 0.0f, on = 1.0f;
    const std::vector<std::pair<const char*, float>> vibrato = {{"Vibrato", 1.0f}, {"MG1 Rate", 0.6f}};
    const std::vector<std::pair<const char*, float>> filterEg = {
        {"Cutoff", 0.3f}, {"Filter EG Int", 1.0f}, {"Filter Sustain", 0.0f}};
    const SoundCase cases[] = {
        {0, 0.0f, 0.8f, {}, {{{0.0, {0x90, 48, 100}}, {0.2, {0x90, 72, 100}}, {0.25, {0x80, 48, 0}}}, 0.6}},
        {1, 0.5f, 1.0f, {}, note(60)},
        {2, 0.0f, 1.0f, {{"MG1 Rate", 0.6f}}, note(60)},
        {3, 0.5f, 0.75f, {{"Osc2 Level", 1.0f}}, note(60)},
        {4, 0.0f, 1.0f, {}, note(60)},
        {5,
         0.0f,
         1.0f,
         {{"Osc Mod", on}, {"Osc Mod Type", xmod}, {"Osc Mod Mode", 0.0f}, {"Osc2 Level", 1.0f}},
         note(60)},
        {6, 0.0f, 1.0f, {}, note(60)},
        {7, 0.0f, 1.0f, {{"Osc Mod", on}, {"MG1 Rate", 0.6f}}, note(60)},
        {8, 0.0f, 1.0f, {{"Osc Mod", on}, {"FM Int", 1.0f}, {"MG1 Rate", 0.6f}}, note(60)},
        {9, 0.0f, 0.8f, filterEg, note(60)},
        {10, 0.1f, 0.8f, filterEg, note(60)},
        {11, 0.0f, 1.0f, vibrato, note(60)},
        {12, 0.3f, 0.8f, {{"Vibrato", 1.0f}}, note(60)},
        // With key sync the second note's vibrato starts its cycle again; without, it runs on.
        {13,
         0.0f,
         1.0f,
         {{"Vibrato", 1.0f}, {"MG1 Rate", 0.5f}, {"Release", 0.0f}},
         {{{0.0, {0x90, 60, 100}}, {0.33, {0x80, 60, 0}}, {0.4, {0x90, 64, 100}}, {0.7, {0x80, 64, 0}}},
          0.8}},
        {14, 0.0f, 1.0f, vibrato, note(60)},
        {15, 0.3f, 1.0f, {}, note(60)},
        {16, 0.0f, 1.0f, {{"Cutoff", 0.5f}}, note(60)},
        {17, 0.5f, 1.0f, {{"Cutoff", 0.3f}, {"Filter Sustain", 0.0f}, {"Filter Decay", 0.5f}}, note(60)},
        {18, 0.0f, 1.0f, {{"Cutoff", 0.5f}, {"MG1 Rate", 0.6f}}, note(60)},
        {19, 0.5f, 1.0f, {{"Cutoff", 0.4f}}, note(72)},
        {20, 0.0f, 0.7f, {}, note(60)},
        {21, 0.2f, 0.8f, {{"Sustain", 0.0f}}, note(60)},
        {22, 0.2f, 1.0f, {}, note(60)},
        {23, 0.0f, 0.8f, {}, note(60, 0.3)},
        {24, 0.0f, 1.0f, {}, chord(1.0)},
        {25, 0.3f, 1.0f, {{"Arp", on}}, chord(1.0)},
        {26, 0.0f, 1.0f, {{"Key Assign", 1.0f / 3.0f}, {"Unison Voices", 0.3f}}, note(60)},
        {27, 0.0f, 1.0f, {}, note(60, 0.2)},
        {28, 0.5f, 1.0f, {}, note(60)},
    };
    // A fresh instrument plays the same phrase the same way, so any difference is the control's.
    const auto once = play(cases[15], 0.5f);
    ASSERT_FALSE(once.empty());
    EXPECT_GT(rms(once), 1e-3);
    EXPECT_LT(difference(once, play(cases[15], 0.5f)), 1e-12);
    for (const auto& c : cases) {
        const auto x = play(c, c.a), y = play(c, c.b);
        const double d = difference(x, y);
        std::printf("macro %2d %-15s %.2f -> %.2f: rms %.4f -> %.4f, difference %.3g\n", c.parameter,
                    editor->getMacroParameterName(c.parameter).c_str(), c.a, c.b, rms(x), rms(y), d);
        EXPECT_GT(d, 1e-4) << "macro parameter " << c.parameter << " leaves the sound as it was";
    }
}

} // namespace
