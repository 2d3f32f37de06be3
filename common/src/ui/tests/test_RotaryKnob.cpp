/*
 * Drives a rotary knob with timed touches in a window and checks the whole value it settles on,
 * the events it sends and the image frame it shows. A fixture puts a 100 by 100 knob at the
 * window's origin, so touch points can be read as knob coordinates with the centre at {50, 50},
 * and counts the value events. The time passed with each touch decides whether it acts as a flick
 * or a drag. The drag mode comes from a shared preference, which the rotary test switches and has
 * to restore.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ui/SMKnobPreference.h"
#include "ui/SVRotaryKnob.h"
#include "ui/Window.h"

namespace {

constexpr double kRotaryTick = 1.0 / 60.0;

// The knob's target captures this object, so a fixture must stay where it was built and not be
// copied.
struct Fixture {
    Fixture(int minimum = 0, int maximum = 127)
    {
        knob->setMinimumValue(minimum);
        knob->setMaximumValue(maximum);
        window->addSubview(knob);
        knob->addTarget([this](ui::Control&) { ++valueEvents; }, ui::ControlEvents::ValueChanged);
    }
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(cg::Rect(0, 0, 300, 300));
    std::shared_ptr<SVRotaryKnob> knob = std::make_shared<SVRotaryKnob>(cg::Rect(0, 0, 100, 100));
    int valueEvents = 0;
};

} // namespace

TEST(RotaryKnob, RatioMapsOntoWholeValues)
{
    Fixture f;
    // Half of 127 is 63.5, which rounds to 64. The ratio read back comes from that whole value, so
    // it is 64/127 and not the 0.5 that was set.
    f.knob->setFloatValue(0.5f);
    EXPECT_EQ(f.knob->intValue(), 64);
    EXPECT_FLOAT_EQ(f.knob->floatValue(), 64.0f / 127.0f);
    Fixture g(10, 20);
    g.knob->setFloatValue(1.0f);
    EXPECT_EQ(g.knob->intValue(), 20);
    EXPECT_FLOAT_EQ(g.knob->floatValue(), 1.0f);
    EXPECT_EQ(f.valueEvents + g.valueEvents, 0);
}

TEST(RotaryKnob, FlicksStepByOneOrSnapToTens)
{
    // Negative y is upward. On the range to 999 a vertical flick goes from 437 to 450 or 430,
    // while a sideways one moves by one; on the range to 127 both move by one. A touch of 0.2
    // seconds or a path of 9 points is no flick and leaves the value alone.
    const struct { int maximum; int start; double seconds; cg::Point offset; int expected; } cases[] = {
        {127, 40, 0.05, {0, -15}, 41}, {999, 437, 0.05, {0, -15}, 450}, {999, 437, 0.05, {0, 15}, 430},
        {127, 40, 0.05, {15, 0}, 41},  {999, 437, 0.05, {15, 0}, 438},  {127, 40, 0.2, {0, -40}, 40},
        {127, 40, 0.05, {0, -9}, 40},
    };
    for (const auto& c : cases) {
        Fixture f(0, c.maximum);
        f.knob->setIntValue(c.start);
        auto touch = f.window->touchDown({50, 50}, 1.0);
        f.window->touchUp(touch, {50 + c.offset.x, 50 + c.offset.y}, 1.0 + c.seconds);
        EXPECT_EQ(f.knob->intValue(), c.expected) << c.maximum << " " << c.offset.x << "," << c.offset.y;
    }
}

TEST(RotaryKnob, UpwardFlickAtTheMaximumStillReports)
{
    Fixture f;
    f.knob->setIntValue(127);
    auto touch = f.window->touchDown({50, 50}, 1.0);
    f.window->touchUp(touch, {50, 30}, 1.05);
    EXPECT_EQ(f.knob->intValue(), 127);
    // The value can't rise any further, yet the event is sent, so a target can't take an event as
    // proof of a change.
    EXPECT_EQ(f.valueEvents, 1);
}

TEST(RotaryKnob, LinearDragDropsSubStepMoves)
{
    const struct { double pointsPerTick; int gain; } cases[] = {{2, 0}, {4, 2}};
    for (const auto& c : cases) {
        Fixture f;
        f.knob->setIntValue(50);
        auto touch = f.window->touchDown({50, 50}, 1.0);
        // Holding still for 0.2 seconds rules out a flick and gives the next move a recent time to
        // measure its speed from. One tick later, 2 points are too little for a whole step, while
        // 4 points give two.
        f.window->touchMove(touch, {50, 50}, 1.2);
        f.window->touchMove(touch, {50, 50 - c.pointsPerTick}, 1.2 + kRotaryTick);
        EXPECT_EQ(f.knob->intValue(), 50 + c.gain) << c.pointsPerTick;
        // The same instant again: no speed, no jump.
        f.window->touchMove(touch, {50, 0}, 1.2 + kRotaryTick);
        EXPECT_EQ(f.knob->intValue(), 50 + c.gain);
    }
}

TEST(RotaryKnob, RotaryTurnStartsHalfWayAndPinsAcrossTheGap)
{
    // The preference is set before the knob is built and put back at the end, since it is shared
    // by the whole process and the other tests expect linear drags.
    SMKnobPreference::sharedInstance().setDefaultKnobMode(UIKnobModeRotary);
    Fixture f;
    f.knob->setIntValue(100);
    auto touch = f.window->touchDown({50, 5}, 1.0);
    f.window->touchMove(touch, {50, 5}, 1.2);
    f.window->touchMove(touch, {50, 5}, 1.3); // straight up is 63.5 -> 64; half way from 100
    // The first turn goes to the middle of old value and touched angle, (100 + 64) / 2 = 82, which
    // softens the jump when the finger lands far from the current position.
    EXPECT_EQ(f.knob->intValue(), 82);
    f.window->touchMove(touch, {5, 55}, 1.4);
    f.window->touchMove(touch, {30, 98}, 1.5);
    EXPECT_EQ(f.knob->intValue(), 0);
    f.window->touchMove(touch, {80, 90}, 1.6); // lower left straight to lower right
    EXPECT_EQ(f.knob->intValue(), 0);
    f.window->touchMove(touch, {95, 55}, 1.7);
    // Coming in from the lower right the knob stays pinned at 0, even though the finger is back on
    // the dial's right side. Crossing the gap must not throw the value to the other end.
    EXPECT_EQ(f.knob->intValue(), 0);
    SMKnobPreference::sharedInstance().setDefaultKnobMode(UIKnobModeLinear);
}

TEST(RotaryKnob, StripOfSquareFramesShowsTheValuesFrame)
{
    Fixture f;
    f.knob->setImages(ui::Image::imageWithSize({50, 5000}, 1.0, false, [](cg::Context&) {}));
    // The strip is 50 wide and 5000 high, which makes 100 square frames numbered 0 to 99. Value 64
    // gives 64 x 99 / 127 = 49.9, cut down to 49.
    const struct { int value; int64_t frame; } cases[] = {{127, 99}, {0, 0}, {64, 49}};
    for (const auto& c : cases) {
        f.knob->setIntValue(c.value);
        EXPECT_EQ(f.knob->calculateImageIndex(c.value), c.frame);
        // The frame shown is updated when the knob draws, so imageIndex is read after the pending
        // display has run.
        f.knob->displayIfNeeded();
        EXPECT_EQ(f.knob->imageIndex(), c.frame);
    }
    EXPECT_EQ(f.knob->imageView()->image()->cgImage()->width(), 50);
}
