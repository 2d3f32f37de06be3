// The Vossel screen's controls under a finger: taps cycle short lists, flicks step (by tens
// on wide ranges), drags follow the squared speed, a long press restores the default, the
// rotary knob pins at its ends, and buttons tell long presses from short ones.
#include <gtest/gtest.h>

#include <memory>

#include "VosselButtonControl.h"
#include "VosselKnobControl.h"
#include "VosselTextControl.h"
#include "foundation/Clock.h"
#include "foundation/RunLoop.h"
#include "graphics/Context.h"
#include "plugin/CParameter.h"
#include "ui/SMKnobPreference.h"
#include "ui/Window.h"

namespace {

// Places one control in a window, so that touches reach it by way of the window as real ones do,
// and counts its value changes. The target captures this, so the fixture has to stay where it was
// built.
template <class C>
struct OnWindow {
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(cg::Rect(0, 0, 400, 400));
    std::shared_ptr<C> control;
    int changes = 0;

    explicit OnWindow(cg::Rect frame, float steps, int startStep) {
        control = std::make_shared<C>(frame);
        window->addSubview(control);
        // The step count comes first because the next line needs it to turn startStep into a
        // value. The target is added last, so setting the start value is not counted as a change.
        control->setStep(steps);
        control->setValue(CParameter::RegulateFromInt(startStep, control->retrieveStep(), 0));
        control->addTarget([this](ui::Control&) { ++changes; }, ui::ControlEvents::ValueChanged);
    }
    int step() const { return control->float2Int(control->value()); }
};

struct Cycle {
    float steps;
    int start, expectedAfterTap;
};

TEST(VosselTextControl, ShortListsCycleOnEveryTapAndWrap) {
    // Lists of 2, 3 and 4 steps each include a start on the last step, which must wrap to 0.
    for (const Cycle c : {Cycle{2, 0, 1}, Cycle{2, 1, 0}, Cycle{3, 2, 0}, Cycle{3, 0, 1}, Cycle{4, 3, 0}}) {
        OnWindow<VosselTextControl> s({10, 10, 64, 16}, c.steps, c.start);
        auto touch = s.window->touchDown({20, 18}, 1.0);
        // A drag after the tap changes nothing: the tap already ended the drag.
        s.window->touchMove(touch, {20, -80}, 1.3);
        s.window->touchMove(touch, {20, -180}, 1.4);
        s.window->touchUp(touch, {20, -180}, 1.45);
        EXPECT_EQ(s.step(), c.expectedAfterTap) << c.steps << " steps from " << c.start;
        EXPECT_EQ(s.changes, 1);
    }
}

TEST(VosselTextControl, LongPressReturnsToTheDefault) {
    // A virtual clock lets the run loop pass 0.6 s at once, so the long-press timer fires without
    // real waiting.
    fnd::RunLoop::main().setClock(std::make_shared<fnd::VirtualClock>(100.0));
    OnWindow<VosselTextControl> s({10, 10, 64, 16}, 101, 80);
    s.control->setDefaultValue(0.25f);
    int downs = 0;
    s.control->addTarget([&](ui::Control&) { ++downs; }, ui::ControlEvents::TouchDown);
    const double t0 = fnd::RunLoop::main().now();
    auto touch = s.window->touchDown({20, 18}, t0);
    fnd::RunLoop::main().runFor(0.6);
    s.window->touchUp(touch, {20, 18}, t0 + 0.6);
    // 101 steps number 0 to 100, so the default of 0.25 is step 25.
    EXPECT_EQ(s.step(), 25);
    // A press held this long is expected to report TouchDown twice.
    EXPECT_EQ(downs, 2);
    // A short tap does not.
    s.control->setValue(0.8f);
    touch = s.window->touchDown({20, 18}, t0 + 1);
    // 0.2 s is too short for a long press, and with 101 steps a tap does not cycle either, so 0.8
    // stays at step 80.
    fnd::RunLoop::main().runFor(0.2);
    s.window->touchUp(touch, {20, 18}, t0 + 1.2);
    EXPECT_EQ(s.step(), 80);
}

struct FlickCase {
    float steps;
    int start;
    double dy;
    int expected;
};

TEST(VosselTextControl, QuickFlicksStepOrJumpToTens) {
    // Upward movement has a negative dy and raises the value. On the wide range the results are
    // whole tens: 237 counts as 240 and goes to 250 or 230, and 245 counts as 250 and goes to 260.
    // With 101 steps a flick moves by one.
    for (const FlickCase f : {FlickCase{5001, 237, -20, 250}, FlickCase{5001, 240, -20, 250},
                              FlickCase{5001, 245, -20, 260}, FlickCase{5001, 237, 20, 230},
                              FlickCase{101, 50, -20, 51}, FlickCase{101, 50, 20, 49}}) {
        OnWindow<VosselTextControl> s({100, 100, 64, 16}, f.steps, f.start);
        auto touch = s.window->touchDown({120, 108}, 2.0);
        s.window->touchMove(touch, {120, 108 + f.dy / 2}, 2.05);
        s.window->touchUp(touch, {120, 108 + f.dy}, 2.1);
        EXPECT_EQ(s.step(), f.expected) << f.steps << " steps from " << f.start;
    }
    // Too short a movement is no flick.
    OnWindow<VosselTextControl> s({100, 100, 64, 16}, 101, 50);
    // Only 8 points of travel, against 20 in the cases above.
    auto touch = s.window->touchDown({120, 108}, 2.0);
    s.window->touchUp(touch, {120, 100}, 2.05);
    EXPECT_EQ(s.step(), 50);
}

TEST(VosselTextControl, DragsFollowTheSquaredSpeed) {
    struct Drag {
        double pointsPerEvent;
        std::vector<int> expectedSteps; // after each followed move
    };
    // Doubling the travel from 6 to 12 points raises the gain per event from 6 steps to 26, about
    // fourfold. At 1 point a step takes several events, so fractions of a step must carry over
    // between moves.
    for (const Drag& d : {Drag{1, {60, 60, 61, 61, 61, 62}}, Drag{6, {66, 72, 78}}, Drag{12, {86, 112}}}) {
        OnWindow<VosselTextControl> s({100, 100, 64, 16}, 128, 60);
        double t = 3.0, y = 108;
        auto touch = s.window->touchDown({120, y}, t);
        // Moves inside the flick interval are ignored, the first later one sets the reference.
        for (int i = 0; i < 8; ++i) {
            // Eight moves of 1/60 s bring the touch to about 0.13 s with y unchanged, so the value
            // is still 60 when the real drag starts.
            t += 1.0 / 60;
            s.window->touchMove(touch, {120, y}, t);
        }
        std::vector<int> seen;
        for (size_t i = 0; i < d.expectedSteps.size(); ++i) {
            t += 1.0 / 60;
            y -= d.pointsPerEvent;
            s.window->touchMove(touch, {120, y}, t);
            // Read after every move, so the pace is checked and not just the final value.
            seen.push_back(s.step());
        }
        EXPECT_EQ(seen, d.expectedSteps) << d.pointsPerEvent << " points per event";
        s.window->touchUp(touch, {120, y}, t + 0.1);
    }
}

TEST(VosselKnobControl, RotaryIgnoresTheCentreAndPinsAtTheEnds) {
    // The knob mode lives in a shared instance, so the test sets linear mode again at its end to
    // keep rotary mode from reaching later tests.
    SMKnobPreference::sharedInstance().setDefaultKnobMode(UIKnobModeRotary);
    OnWindow<VosselKnobControl> s({0, 0, 100, 100}, 128, 64);
    auto touch = s.window->touchDown({52, 52}, 1.0);
    // The centre is (50, 50), and all three points of this touch lie within 5 points of it, where
    // a tiny movement would swing the angle widely.
    s.window->touchMove(touch, {53, 53}, 1.2);
    s.window->touchMove(touch, {48, 54}, 1.3);
    EXPECT_EQ(s.step(), 64) << "the dead band";
    s.window->touchUp(touch, {48, 54}, 1.5);

    // Lower left across the bottom gap to the lower right: the minimum.
    touch = s.window->touchDown({20, 90}, 2.0);
    // Repeats the starting point 0.2 s later to give the drag its reference; the next move is the
    // first to be evaluated.
    s.window->touchMove(touch, {20, 90}, 2.2);
    s.window->touchMove(touch, {45, 95}, 2.3);
    // Going from x = 45 to x = 60 below the centre crosses the gap between the two ends of the
    // arc. Following the angle alone would jump from the minimum to the maximum.
    s.window->touchMove(touch, {60, 95}, 2.4);
    EXPECT_EQ(s.step(), 0);
    s.window->touchMove(touch, {80, 90}, 2.5);
    EXPECT_EQ(s.step(), 0) << "stays pinned";
    s.window->touchUp(touch, {80, 90}, 2.7);

    // The reverse: the maximum.
    touch = s.window->touchDown({80, 90}, 3.0);
    s.window->touchMove(touch, {80, 90}, 3.2);
    s.window->touchMove(touch, {40, 95}, 3.3);
    EXPECT_EQ(s.step(), 127);
    s.window->touchUp(touch, {40, 95}, 3.5);

    // Straight up is the middle of the arc; the first evaluation goes half way.
    touch = s.window->touchDown({50, 10}, 4.0);
    s.window->touchMove(touch, {50, 10}, 4.2);
    s.window->touchMove(touch, {50, 5}, 4.3);
    // The knob still stands at 127 from the drag before and the middle is 64, so half way is 191 /
    // 2 = 95 in whole steps.
    EXPECT_EQ(s.step(), (127 + 64) / 2);
    // Later evaluations take the finger's angle itself.
    s.window->touchMove(touch, {60, 4}, 4.35);
    // The finger is 10 points right of and 46 above the centre, about 12 degrees past straight up,
    // hence a little over the middle. Halving again from 95 would have given 82.
    EXPECT_EQ(s.step(), 69);
    s.window->touchUp(touch, {60, 4}, 4.5);
    SMKnobPreference::sharedInstance().setDefaultKnobMode(UIKnobModeLinear);
}

TEST(VosselKnobControl, ShowsTheFilmStripFrameOfItsValue) {
    VosselKnobControl knob({0, 0, 70, 67});
    knob.setImageName("Vossel_Knob_Master");
    // The two ends of the range must land on the first and last of 128 frames.
    knob.setValue(1.0f);
    EXPECT_EQ(knob.imageIndex(), 127);
    knob.setValue(0.0f);
    EXPECT_EQ(knob.imageIndex(), 0);
}

TEST(VosselKnobControl, GameModeMovesContinuouslyWithVerticalTravel) {
    SMKnobPreference::sharedInstance().setDefaultKnobMode(UIKnobModeLinear);
    OnWindow<VosselKnobControl> s({0, 0, 100, 100}, 0, 64);
    s.control->setGameMode(true);
    // Sets the start directly, as a step count of 0 offers no steps to start from.
    s.control->setValue(0.5f);
    auto touch = s.window->touchDown({50, 90}, 1.0);
    s.window->touchMove(touch, {50, 90}, 1.2);
    s.window->touchMove(touch, {50, 40}, 1.3);
    // 50 points up adds 0.25, so the full range takes 200 points. The next move adds another 340
    // and must stop at 1.
    EXPECT_NEAR(s.control->value(), 0.75f, 1.0f / 127);
    s.window->touchMove(touch, {50, -300}, 1.4);
    EXPECT_FLOAT_EQ(s.control->value(), 1.0f);
    // No flick at the end in game mode.
    s.window->touchUp(touch, {50, -300}, 1.5);
    EXPECT_FLOAT_EQ(s.control->value(), 1.0f);
}

TEST(VosselButtonControl, TellsALongPressFromAShortOne) {
    // The two durations lie just either side of the limit: 0.34 s is long, 0.33 s is short.
    for (const auto& [held, longPress] : {std::pair{0.34, true}, std::pair{0.33, false}}) {
        auto window = std::make_shared<ui::Window>(cg::Rect(0, 0, 200, 200));
        auto button = std::make_shared<VosselButtonControl>(cg::Rect(10, 10, 60, 60));
        window->addSubview(button);
        std::string events;
        button->addTarget([&](ui::Control&) { events += "down "; }, ui::ControlEvents::TouchDown);
        button->addTarget([&](ui::Control&) { events += "up "; }, ui::ControlEvents::TouchUpInside);
        button->addTarget([&](ui::Control& c) {
            // The flag is read inside the handler, so the button must have settled it before
            // sending the value change, which is expected last.
            events += static_cast<VosselButtonControl&>(c).isLongPress() ? "long" : "short";
        }, ui::ControlEvents::ValueChanged);
        auto touch = window->touchDown({30, 30}, 5.0);
        EXPECT_TRUE(button->touching());
        // The release point lies outside the button, which spans 10 to 70 in both directions, and
        // the up event is still expected.
        window->touchUp(touch, {150, 150}, 5.0 + held);
        EXPECT_EQ(events, longPress ? "down up long" : "down up short");
    }
}

TEST(VosselTextLabel, DrawsNothingWithoutTextOrFont) {
    // A solid white font marks pixels whichever glyph is picked, so the test does not depend on
    // the glyph arrangement.
    auto font = ui::Image::imageWithSize({256, 256}, 1, true, [](cg::Context& c) {
        c.setFillColor({1, 1, 1, 1});
        c.fillRect({0, 0, 256, 256});
    });
    for (const auto& [text, image] : {std::pair{std::string(), font}, std::pair{std::string("A"), std::shared_ptr<ui::Image>()},
                                      std::pair{std::string("A"), font}}) {
        VosselTextLabel label({0, 0, 32, 16});
        label.setImage(image);
        label.setText(text);
        auto picture = ui::Image::imageWithSize({32, 16}, 1, false, [&](cg::Context& c) { label.drawText(c, label.bounds()); });
        const auto png = picture->pngData();
        auto blank = ui::Image::imageWithSize({32, 16}, 1, false, [](cg::Context&) {});
        // Equal bytes mean nothing was drawn. The third case, with both text and font, must
        // differ; without it a label that draws nothing at all would pass.
        EXPECT_EQ(png == blank->pngData(), text.empty() || !image) << "text '" << text << "'";
    }
}

} // namespace
