// The Pendro editor driven headless on the built extension's resources: touches on a
// window, the engine rendered by the test, timers and animations on the run loop's
// virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "EditorSoundChecks.h"
#include "ExtensionEditorFixture.h"
#include "PendroAUv3ViewController.h"
#include "PendroDescriptor.h"
#include "PendroTooltipProvider.h"
#include "SoundCompare.h"
#include "audiounit/AudioBufferList.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "plugin/SorvikAUv3.h"
#include "ui/Application.h"
#include "ui/SMKnobPreference.h"
#include "ui/SVOptSliderButton.h"

using namespace editor_sound;
using namespace sound_compare;

namespace {

using Editor = PendroAUv3ViewController;

// An angle brought into [0, 2 pi).
double wrapped(double a) {
    const double turn = 2 * M_PI;
    a = std::fmod(a, turn);
    return a < 0 ? a + turn : a;
}
// The distance of two angles on the circle.
double apart(double a, double b) {
    const double d = wrapped(a - b);
    return std::min(d, 2 * M_PI - d);
}

class PendroEditorFixture : public ExtensionEditorFixture<Editor> {
protected:
    PendroEditorFixture()
        : ExtensionEditorFixture(pendro_extension::makeDescriptor, PENDRO_BUNDLE_DIR, UIKnobModeLinear) {}

    std::shared_ptr<ui::View> control(int index) { return editor->layout()->uiControls.at(size_t(index)); }
    // A drag past the knobs' flick window, in four quick moves of (dx, dy) each.
    void drag(const ui::View& view, double dx, double dy) {
        const double t = clock->now();
        cg::Point at = centreOf(view);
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

TEST_F(PendroEditorFixture, BuildsThePanelWithControlsAtTheirFramesAndTags) {
    const auto* layout = editor->layout();
    ASSERT_EQ(layout->pages.size(), 1u);
    const ui::ImageView* page = layout->pages[0].get();
    EXPECT_EQ(page->frame(), Editor::pageFrame());
    EXPECT_NE(page->image(), nullptr); // the controllers' captions over the rings
    EXPECT_EQ(layout->uiControls.size(), size_t(editor->getNumberOfMacroParameters()));

    // The sliders, then the knobs, each at its macro parameter's slot.
    for (int tag : {0, 1}) {
        SCOPED_TRACE(tag);
        auto& slider = dynamic_cast<PendroSlider&>(*control(tag));
        EXPECT_EQ(slider.tag(), tag);
        EXPECT_EQ(slider.frame(), Editor::sliderFrame(tag));
        EXPECT_EQ(slider.superview(), page);
        EXPECT_FALSE(slider.drawSliderBackground());
    }
    EXPECT_LT(Editor::sliderFrame(1).minY(), Editor::sliderFrame(0).minY());
    const std::vector<int> order = {2, 3, 6, 4, 5, 8, 9, 7};
    ASSERT_EQ(Editor::knobRecords().size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        const auto& row = Editor::knobRecords()[i];
        SCOPED_TRACE(row.tag);
        EXPECT_EQ(row.tag, order[i]);
        auto& knob = dynamic_cast<SVOptSliderButton&>(*control(row.tag));
        EXPECT_EQ(knob.tag(), row.tag);
        EXPECT_EQ(knob.frame(), row.frame);
        EXPECT_EQ(knob.superview(), page);
        EXPECT_EQ(uint64_t(knob.knobResolution()), editor->getMacroParameterResolution(row.tag));
        EXPECT_EQ(knob.imageName(), Editor::knobImageName(row.image));
        EXPECT_EQ(knob.imageResolution(), 128);
    }
    EXPECT_EQ(dynamic_cast<SVOptSliderButton&>(*control(6)).imageName(), "Pendro_Knob_Twist");
    EXPECT_EQ(dynamic_cast<SVOptSliderButton&>(*control(7)).frame(), cg::Rect(615, 65, 115, 115));
    // The filter envelope's knob stops at its 201 steps of 0.05.
    EXPECT_EQ(dynamic_cast<SVOptSliderButton&>(*control(6)).knobResolution(), 201);
    // The bender and the damper, and everything further, have no control.
    for (size_t i = 10; i < layout->uiControls.size(); ++i)
        EXPECT_EQ(layout->uiControls[i], nullptr) << i;

    // The rings sit in the edit view under the page, each around its knob.
    ASSERT_NE(editor->editView(), nullptr);
    EXPECT_EQ(editor->editView()->superview(), editor->baseView().get());
    const auto& under = editor->baseView()->subviews();
    EXPECT_LT(std::find(under.begin(), under.end(), editor->editView()) - under.begin(),
              std::find(under.begin(), under.end(), layout->pages[0]) - under.begin());
    ASSERT_EQ(layout->rings.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const auto& row = Editor::ringRecords()[i];
        SCOPED_TRACE(row.image);
        const auto& ring = layout->rings[i];
        EXPECT_EQ(ring->superview(), editor->editView().get());
        EXPECT_EQ(ring->frame(), row.frame);
        EXPECT_NE(ring->image(), nullptr);
        const cg::Point knobCentre = control(row.knob)->frame().center();
        EXPECT_NEAR(ring->frame().midX(), knobCentre.x, 4.0);
        EXPECT_NEAR(ring->frame().midY(), knobCentre.y, 4.0);
    }

    // The keyboard, its buttons and the program section.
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
        {editor->progDecButton(), {137, 27, 32, 40}},
        {editor->progIncButton(), {170, 27, 32, 40}},
    };
    for (const auto& f : fixed) {
        ASSERT_NE(f.button, nullptr);
        EXPECT_EQ(f.button->frame(), f.frame);
        EXPECT_TRUE(f.button->isEnabled());
        EXPECT_EQ(f.button->superview(), editor->baseView().get());
    }
    EXPECT_EQ(editor->programDisplay()->frame(), Editor::progDisplayFrame());
}

TEST_F(PendroEditorFixture, SlidersTakeTouchesBeyondTheirFrames) {
    const auto& slider = *control(0);
    const cg::Rect b = slider.bounds();
    struct Case {
        cg::Point point;
        bool inside;
    };
    const Case cases[] = {
        {{b.minX() - 25, b.midY()}, true},  {{b.maxX() + 25, b.midY()}, true},
        {{b.midX(), b.maxY() + 15}, true},  {{b.midX(), b.minY() - 15}, true},
        {{b.minX() - 35, b.midY()}, false}, {{b.midX(), b.maxY() + 25}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(slider.pointInside(c.point, nullptr), c.inside) << c.point.x << ", " << c.point.y;
    // A touch 25 points left of the spread slider moves it.
    const float before = editor->getMacroParameter(0);
    const cg::Point start = slider.convertPointToView({b.minX() - 25, b.midY()}, nullptr);
    auto touch = window->touchDown(start, clock->now());
    window->touchMove(touch, {start.x + 60, start.y}, clock->now() + 0.1);
    window->touchUp(touch, {start.x + 60, start.y}, clock->now() + 0.2);
    settle();
    EXPECT_GT(editor->getMacroParameter(0), before);
}

TEST_F(PendroEditorFixture, ControlsWriteTheirMacroParameters) {
    // Knobs: a drag up turns them up, a drag down turns them down; sliders follow the
    // finger sideways. The macro parameter takes the control's value.
    struct Case {
        int tag;
        double dx, dy;
    };
    const Case cases[] = {{2, 0, -40}, {6, 0, 40}, {7, 0, 40}, {8, 0, 40}, {0, 15, 0}, {1, -8, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        auto& view = dynamic_cast<VIControl&>(*control(c.tag));
        const float before = editor->getMacroParameter(c.tag);
        drag(view, c.dx, c.dy);
        EXPECT_NE(editor->getMacroParameter(c.tag), before);
        EXPECT_NEAR(editor->getMacroParameter(c.tag), view.value(), 1e-6f);
        EXPECT_EQ(editor->getMacroParameter(c.tag) > before, c.dy < 0 || c.dx > 0);
    }
}

TEST_F(PendroEditorFixture, ParameterChangesMoveTheirControls) {
    for (int tag : {0, 9}) {
        setFromHost(tag, 0.75f);
        EXPECT_NEAR(dynamic_cast<VIControl&>(*control(tag)).value(), 0.75f, 0.01f) << tag;
    }
    // While a finger holds a knob, a change from outside shows its tooltip and leaves the knob.
    auto& volume = dynamic_cast<SVOptSliderButton&>(*control(7));
    const float held = volume.value();
    auto touch = window->touchDown(centreOf(volume), clock->now());
    ASSERT_TRUE(volume.isTracking());
    setFromHost(7, held > 0.5f ? 0.1f : 0.9f);
    EXPECT_FLOAT_EQ(volume.value(), held);
    ASSERT_NE(editor->tooltip()->currentView(), nullptr);
    EXPECT_EQ(editor->tooltip()->currentView()->valueStr(), editor->getTooltipText(7));
    window->touchUp(touch, centreOf(volume), clock->now());

    // A program change reaches the controls and the program display.
    setFromHost(8, 0.1f);
    unit->getKernel()->loadProgram({1, 0});
    settle();
    EXPECT_EQ(editor->programDisplay()->text().substr(0, 4), "02: ");
    EXPECT_EQ(editor->programDisplay()->text(), editor->getProgramName());
    EXPECT_NEAR(dynamic_cast<VIControl&>(*control(8)).value(), editor->getMacroParameter(8), 0.01f);
}

TEST_F(PendroEditorFixture, TooltipsComeFromThePendroProvider) {
    struct Case {
        int index;
        float value;
        const char* text;
    };
    const Case cases[] = {
        {5, 0.0f, "0"},      {5, 1.0f, "1000"},          {6, 0.0f, "-5.00"}, {6, 1.0f, "+5.00"},
        {6, 0.5f, "0.00"},   {6, 101 / 200.0f, "+0.05"}, {7, 1.0f, "127"},   {0, 0.0f, "0"},
        {10, 0.0f, "-2.00"}, {11, 1.0f, "On"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        setFromHost(c.index, c.value);
        PendroTooltipProvider provider;
        provider.setParameter(static_cast<unsigned long>(c.index), editor->getMacroParameter(c.index));
        EXPECT_EQ(editor->getTooltipText(c.index), provider.getTooltip(static_cast<unsigned long>(c.index)));
        EXPECT_EQ(editor->getTooltipText(c.index), c.text);
        // The host's value text is the panel's.
        EXPECT_EQ(unit->getKernel()->getAUParameterExpression(uint64_t(c.index), c.value), c.text);
        // Captions are the macro parameters' names.
        EXPECT_EQ(editor->getTooltipCaption(c.index), editor->getMacroParameterName(c.index));
    }
    // Beyond the panel's parameters the host keeps each parameter's own texts.
    const float saw = editor->getMacroParameter(13);
    EXPECT_EQ(unit->getKernel()->getAUParameterExpression(13, saw),
              editor->getMacroParameterDisplay(13, saw));

    // A touched knob shows its text after the tooltip's delay.
    auto touch = window->touchDown(centreOf(*control(6)), clock->now());
    fnd::RunLoop::main().runFor(0.2);
    ASSERT_NE(editor->tooltip()->currentView(), nullptr);
    EXPECT_EQ(editor->tooltip()->currentView()->valueStr(), editor->getTooltipText(6));
    window->touchUp(touch, centreOf(*control(6)), clock->now());
}

TEST_F(PendroEditorFixture, RingsGrowInOneAfterAnother) {
    // The fixture has run the panel for 0.2 s: each ring is already opaque and at full
    // size in its model, its growth recorded from nothing after its delay.
    const double delays[] = {0.4, 0.6, 0.8, 1.0};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto& ring = editor->layout()->rings[i];
        EXPECT_DOUBLE_EQ(ring->alpha(), 1.0);
        EXPECT_EQ(ring->transform(), cg::AffineTransform::identity());
        const auto grow = ring->layer()->animationForKey("transform");
        ASSERT_NE(grow, nullptr);
        EXPECT_NEAR(grow->delay, delays[i], 1e-6);
        EXPECT_DOUBLE_EQ(grow->duration, 1.0);
        EXPECT_EQ(grow->timingFunction, ca::TimingFunction::EaseOut);
        EXPECT_EQ(std::get<cg::AffineTransform>(grow->fromValue), cg::AffineTransform::makeScale(0, 0));
    }
    // The last ring has grown by 2.0 s after the panel was built.
    fnd::RunLoop::main().runFor(1.81);
    for (const auto& ring : editor->layout()->rings)
        EXPECT_EQ(ring->layer()->animationForKey("transform"), nullptr);
}

TEST_F(PendroEditorFixture, RingsTurnAtTheirPeriodsAndPauseInTheBackground) {
    const double periods[] = {10.0, 16.779999732971191, 17.890000343322754, 12.339999675750732};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(Editor::ringRecords()[i].period, periods[i]) << i;

    // The Twist ring turns against the clock, half a turn in half its period, a whole
    // turn in its period.
    const double start = editor->ringAngle(1);
    fnd::RunLoop::main().runFor(periods[1] / 4);
    EXPECT_NEAR(apart(editor->ringAngle(1), start - M_PI / 2), 0.0, 1e-3);
    fnd::RunLoop::main().runFor(periods[1] / 4);
    EXPECT_NEAR(apart(editor->ringAngle(1), start - M_PI), 0.0, 1e-3);
    fnd::RunLoop::main().runFor(periods[1] / 2);
    EXPECT_NEAR(apart(editor->ringAngle(1), start), 0.0, 1e-3);

    // In the background every ring stands still.
    auto& center = fnd::NotificationCenter::defaultCenter();
    center.post(ui::ApplicationDidEnterBackgroundNotification);
    std::vector<double> held;
    for (size_t i = 0; i < 4; ++i)
        held.push_back(editor->ringAngle(i));
    fnd::RunLoop::main().runFor(7.3);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(editor->ringAngle(i), held[i], 1e-9) << i;
        EXPECT_EQ(editor->layout()->rings[i]->layer()->speed(), 0.0);
    }
    // Back in the foreground each turns again from angle 0 with its own period.
    center.post(ui::ApplicationWillEnterForegroundNotification);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(apart(editor->ringAngle(i), 0.0), 0.0, 1e-9) << i;
    fnd::RunLoop::main().runFor(2.5);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(apart(editor->ringAngle(i), -2 * M_PI * 2.5 / periods[i]), 0.0, 1e-6) << i;

    // Once the panel is gone from the screen, the application's moves leave the rings alone.
    editor->viewWillDisappear(false);
    center.post(ui::ApplicationDidEnterBackgroundNotification);
    EXPECT_EQ(editor->layout()->rings[0]->layer()->speed(), 1.0);
}

// ---- every control moves the sound

class PendroSoundFixture : public PendroEditorFixture {
protected:
    // The left channel of `phrase` played by a fresh instrument whose macro parameters are set first.
    std::vector<float> play(const SoundCase& c, float value) {
        return playSoundCase<Editor>(makeUnit(), c, value);
    }
};

TEST_F(PendroSoundFixture, EveryControlMovesTheSound) {
    const std::vector<std::pair<const char*, float>> unison = {{"Unison Voices", 0.5f}};
    const SoundCase cases[] = {
        {0, 0.0f, 1.0f, unison, note(60)},
        {1, 0.0f, 1.0f, unison, note(60)},
        {2, 0.0f, 0.6f, {}, note(60)},
        // Glide between two overlapping notes.
        {3,
         0.0f,
         0.8f,
         {},
         {{{0.0, {0x90, 48, 100}}, {0.2, {0x90, 72, 100}}, {0.25, {0x80, 48, 0}}, {0.55, {0x80, 72, 0}}},
          0.6}},
        {4, 0.0f, 0.8f, {}, note(60, 0.3)},
        // The motion generator's rate, heard through its pitch modulation.
        {5, 0.1f, 0.9f, {{"Osc1 Wave", 2.0f / 3.0f}, {"PWM Int", 1.0f}}, note(60, 1.0, 1.2)},
        {6, 0.5f, 1.0f, {{"Cutoff", 0.2f}, {"Filter Sustain", 0.0f}, {"Filter Decay", 0.5f}}, note(60)},
        {7, 0.5f, 1.0f, {}, note(60)},
        {8, 0.3f, 1.0f, {}, note(60)},
        {9, 0.0f, 0.8f, {{"Cutoff", 0.4f}}, note(60)},
    };
    // A fresh instrument plays the same phrase the same way, so any difference is the control's.
    const auto once = play(cases[7], 0.5f);
    ASSERT_FALSE(once.empty());
    EXPECT_GT(rms(once), 1e-3);
    EXPECT_LT(difference(once, play(cases[7], 0.5f)), 1e-12);
    for (const auto& c : cases) {
        const auto x = play(c, c.a), y = play(c, c.b);
        const double d = difference(x, y);
        std::printf("macro %2d %-15s %.2f -> %.2f: rms %.4f -> %.4f, difference %.3g\n", c.parameter,
                    editor->getMacroParameterName(c.parameter).c_str(), c.a, c.b, rms(x), rms(y), d);
        EXPECT_GT(d, 1e-4) << "macro parameter " << c.parameter << " leaves the sound as it was";
    }
}

} // namespace
