// The bar slider under a finger: quick flicks step the value by one from where the touch
// began; longer touches follow the finger; every touch reports down and up.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ui/SVFiskelVerticalSlider.h"
#include "ui/Window.h"

namespace {

struct Gesture {
    const char* name;
    int start;          // value at touch down
    cg::Point from, to; // in the slider (42 x 160 at the window's origin)
    double seconds;     // from down to up, moving half way and near the end
    int expected;
    int valueChanges;
};

class FiskelSliderTouches : public ::testing::TestWithParam<Gesture> {};

TEST_P(FiskelSliderTouches, FlicksStepByOneAndDragsFollowTheFinger) {
    const Gesture& g = GetParam();
    auto window = std::make_shared<ui::Window>(cg::Rect(0, 0, 200, 400));
    auto slider = std::make_shared<SVFiskelVerticalSlider>(cg::Rect(0, 0, 42, 160));
    window->addSubview(slider);
    slider->setFloatValue(0, 0, 127, false);
    slider->setValue(g.start);
    std::string events;
    int changes = 0;
    slider->addTarget([&](ui::Control&) { events += "down "; }, ui::ControlEvents::TouchDown);
    slider->addTarget([&](ui::Control&) { ++changes; }, ui::ControlEvents::ValueChanged);
    slider->addTarget([&](ui::Control&) { events += "up"; },
                      ui::ControlEvents::TouchUpInside | ui::ControlEvents::TouchUpOutside);

    const double t0 = 10.0;
    auto touch = window->touchDown(g.from, t0);
    EXPECT_TRUE(slider->isTracking());
    const cg::Point middle{(g.from.x + g.to.x) / 2, (g.from.y + g.to.y) / 2};
    window->touchMove(touch, middle, t0 + g.seconds / 2);
    window->touchMove(touch, g.to, t0 + g.seconds * 0.9);
    window->touchUp(touch, g.to, t0 + g.seconds);

    EXPECT_EQ(slider->value(), g.expected);
    EXPECT_EQ(changes, g.valueChanges);
    EXPECT_EQ(events, "down up");
    EXPECT_FALSE(slider->isTracking());
    EXPECT_EQ(slider->thumbRect(), slider->thumbRect(g.expected))
        << "the thumb shows the value after the touch";
}

// Track 3..157 for 0..127: v = round((155 - y) x 127 / 152).
INSTANTIATE_TEST_SUITE_P(Gestures, FiskelSliderTouches,
                         testing::Values(
                             // A flick steps from the value at touch down, whatever the finger's height.
                             Gesture{"UpwardFlick", 40, {20, 150}, {20, 120}, 0.05, 41, 1},
                             Gesture{"DownwardFlick", 40, {20, 20}, {20, 40}, 0.05, 39, 1},
                             Gesture{"TooShort", 40, {20, 100}, {20, 92}, 0.05, 40, 0},
                             Gesture{"MostlySideways", 40, {20, 100}, {5, 92}, 0.05, 40, 0},
                             Gesture{"AtTheMaximum", 127, {20, 100}, {20, 60}, 0.05, 127, 0},
                             Gesture{"TapWithoutMoving", 40, {20, 100}, {20, 100}, 0.05, 40, 0},
                             // Older than the flick interval: the finger's height sets the value, clamped.
                             Gesture{"SlowDrag", 40, {20, 100}, {20, 30}, 0.4, 104, 2},
                             Gesture{"DragBeyondTheTop", 40, {20, 100}, {20, -300}, 0.4, 127, 1}),
                         [](const testing::TestParamInfo<Gesture>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
