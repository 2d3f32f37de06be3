/*
 * Exercises the knob through simulated touches on a window and through rendered pixels. The
 * fixture plays timed drags and records the step after each move, so the tests can compare rotary
 * and linear tracking with exact step lists. Touch times are passed in by hand, which keeps
 * speed-dependent results repeatable. The rotary test switches a shared preference for its own
 * duration, while the drawing test needs no window.
 */
#include "SVLurvikKnob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ui/Rendering.h"
#include "ui/SMKnobPreference.h"
#include "ui/Window.h"

namespace {

// A 100-point knob at the window's origin, centred on (50, 50).
struct LurvikKnobFixture {
    LurvikKnobFixture()
    {
        window->addSubview(knob);
        knob->addTarget([this](ui::Control&) { ++valueChanges; }, ui::ControlEvents::ValueChanged);
    }

    // Gives the point 40 from the centre at a knob angle. Since y grows downwards, 270 degrees is
    // (50, 10), the top.
    static cg::Point at(double degrees)
    {
        const double r = degrees * M_PI / 180.0;
        return {50 + 40 * std::cos(r), 50 + 40 * std::sin(r)};
    }

    // Touch down, wait out the quiet window, then one move every 50 ms along `path`.
    std::vector<int64_t> drag(cg::Point from, const std::vector<cg::Point>& path)
    {
        auto touch = window->touchDown(from, 10.0);
        window->touchMove(touch, from, 10.13);
        std::vector<int64_t> steps;
        double t = 10.13;
        for (cg::Point p : path) {
            t += 0.05;
            window->touchMove(touch, p, t);
            // Steps are read before the finger lifts, so nothing the release does can alter the
            // list.
            steps.push_back(knob->intValue());
        }
        window->touchUp(touch, path.empty() ? from : path.back(), t + 0.5);
        return steps;
    }

    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(cg::Rect(0, 0, 300, 300));
    std::shared_ptr<SVLurvikKnob> knob = std::make_shared<SVLurvikKnob>(cg::Rect(0, 0, 100, 100));
    int valueChanges = 0;
};

// The mode lives in a shared instance and would leak into later tests. The destructor puts it back
// to linear, whatever it was before, even when a test leaves early.
struct RotaryScope {
    RotaryScope() { SMKnobPreference::sharedInstance().setDefaultKnobMode(UIKnobModeRotary); }
    ~RotaryScope() { SMKnobPreference::sharedInstance().setDefaultKnobMode(UIKnobModeLinear); }
};

TEST(LurvikKnob, CreationDefaultsAndResolution)
{
    SVLurvikKnob knob({0, 0, 50, 50});
    EXPECT_FLOAT_EQ(knob.starAngle(), 135.0f);
    EXPECT_FLOAT_EQ(knob.angle(), 270.0f);
    EXPECT_EQ(knob.knobResolution(), 128);
    EXPECT_FLOAT_EQ(knob.knobStepSize(), 1.0f / 127.0f);
    // Fewer than two steps would make the divisor, resolution minus one, zero or negative, so the
    // setter raises them to 2.
    for (int64_t n : {1, 0, -5}) {
        knob.setKnobResolution(n);
        EXPECT_EQ(knob.knobResolution(), 2) << n;
    }
    knob.setKnobResolution(11);
    EXPECT_FLOAT_EQ(knob.knobStepSize(), 0.1f);
}

TEST(LurvikKnob, RotaryTrackingFollowsTheFingerAndPinsAcrossTheGap)
{
    RotaryScope rotary;
    LurvikKnobFixture f;
    // 135 degrees is step 0, 270 (the top) the middle, 45 and below the top step; the centre is dead.
    const auto steps = f.drag(LurvikKnobFixture::at(135), {LurvikKnobFixture::at(135), LurvikKnobFixture::at(270),
                                                          LurvikKnobFixture::at(50), {51, 49}});
    // The top lies 135 degrees into a sweep of 270, and half of 127 is 63.5, which gives 63. The
    // angle 50 is 275 degrees along, past the end, so it pins to 127. The last point is under 2
    // points from the centre and changes nothing.
    EXPECT_EQ(steps, (std::vector<int64_t>{0, 63, 127, 127}));

    LurvikKnobFixture g;
    g.knob->changeValue(40);
    // The touch and both moves lie in the bottom gap between 45 and 135 degrees. Entering beside
    // the low end pins the knob to 0, and it stays there although 60 and 70 are nearer the high
    // end.
    const auto pinned = g.drag(LurvikKnobFixture::at(120), {LurvikKnobFixture::at(60), LurvikKnobFixture::at(70)});
    EXPECT_EQ(pinned, (std::vector<int64_t>{0, 0}));
}

TEST(LurvikKnob, SlowLinearDragsAccumulateUntilTheyCrossAStep)
{
    LurvikKnobFixture f;
    f.knob->changeValue(64);
    // Setting the start value may count as a change, so the counter restarts to cover the drag
    // alone.
    f.valueChanges = 0;
    const auto steps = f.drag({50, 50}, {{50, 49.5}, {50, 49}});
    EXPECT_EQ(steps, (std::vector<int64_t>{64, 64}));
    // The stored value keeps the fraction that the whole step hides, so small moves add up without
    // a notification until a step is crossed.
    EXPECT_GT(f.knob->storedValue(), 64.0f / 127.0f);
    EXPECT_EQ(f.valueChanges, 0);
    // A fast drag far past the top stops at the maximum.
    f.drag({50, 90}, {{50, -2000}});
    EXPECT_EQ(f.knob->intValue(), 127);
}

TEST(LurvikKnob, AMoveAtTheSameInstantAsTheLastStepIsSkipped)
{
    LurvikKnobFixture f;
    f.knob->changeValue(64);
    auto touch = f.window->touchDown({50, 50}, 10.0);
    f.window->touchMove(touch, {50, 50}, 10.13);
    f.window->touchMove(touch, {50, 45}, 10.18);
    const float stored = f.knob->storedValue();
    const int64_t step = f.knob->intValue();
    // No time has passed: no speed to measure, so nothing moves and nothing becomes infinite.
    f.window->touchMove(touch, {50, 0}, 10.18);
    EXPECT_EQ(f.knob->storedValue(), stored);
    EXPECT_EQ(f.knob->intValue(), step);
    EXPECT_TRUE(std::isfinite(f.knob->storedValue()));
    // The next move measures the whole distance over a real time difference.
    f.window->touchMove(touch, {50, 0}, 10.23);
    EXPECT_GT(f.knob->intValue(), step);
    EXPECT_LE(f.knob->storedValue(), 1.0f);
    f.window->touchUp(touch, {50, 0}, 10.8);
}

// On a 50-point knob the ring spans radii 22 to 24, the wedge reaches 20 and the hole 11. The
// sampled pixels sit inside those bands, and a blue panel behind shows where nothing was drawn.
TEST(LurvikKnob, DrawsRingWedgeAndHole)
{
    auto panel = std::make_shared<ui::View>(cg::Rect(0, 0, 50, 50));
    panel->setBackgroundColor(ui::Color::blueColor());
    auto knob = std::make_shared<SVLurvikKnob>(cg::Rect(0, 0, 50, 50));
    knob->setHoleRadius(22);
    panel->addSubview(knob);
    const uint32_t kBlue = 0xFF0000FFu;
    auto draw = [&](int64_t step) {
        knob->changeValue(step);
        return ui::renderToImage(*panel);
    };
    auto top = draw(127);
    ASSERT_TRUE(top && top->cgImage());
    // This refers into the image that top owns, so top has to outlive the checks below.
    const auto& image = *top->cgImage();
    // The wedge (radius 20) is white at the top and left; the ring at radius 23 is light.
    EXPECT_EQ(image.pixel(25, 8), 0xFFFFFFFFu) << "wedge at the top";
    EXPECT_EQ(image.pixel(8, 25), 0xFFFFFFFFu) << "wedge at the left";
    EXPECT_NE(image.pixel(25, 2), kBlue) << "ring at the top";
    EXPECT_EQ(image.pixel(25, 47), kBlue) << "the ring opens at the bottom";
    EXPECT_EQ(image.pixel(25, 40), kBlue) << "the wedge leaves the bottom quarter";
    const uint32_t hole = image.pixel(25, 25);
    EXPECT_NE(hole, 0xFFFFFFFFu);
    EXPECT_NE(hole, kBlue) << "the hole darkens the panel";

    auto zero = draw(0);
    EXPECT_EQ(zero->cgImage()->pixel(25, 8), kBlue) << "no wedge at step 0";
    EXPECT_NE(zero->cgImage()->pixel(25, 2), kBlue) << "the ring stays";
}

} // namespace
