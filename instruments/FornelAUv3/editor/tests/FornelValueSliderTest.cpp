// The block slider under a finger: taps change nothing, quick swipes step by one (ten on
// wide vertical ranges), held drags follow the finger across the width, and every value
// stays a step of the resolution.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FornelValueSlider.h"
#include "ui/Window.h"

namespace {

// A 135 by 30 slider at the window's origin, so window points and slider points are the same
// numbers. Its listeners record what the slider sends: the touch events go into one string in
// order, and value changes are counted apart, so a test can check the order of the touches however
// many changes came between them.
struct SliderOnWindow {
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(cg::Rect(0, 0, 400, 200));
    std::shared_ptr<FornelValueSlider> slider = std::make_shared<FornelValueSlider>(cg::Rect(0, 0, 135, 30));
    std::string events;
    int changes = 0;

    SliderOnWindow() {
        window->addSubview(slider);
        slider->addTarget([this](ui::Control&) { events += "down "; }, ui::ControlEvents::TouchDown);
        slider->addTarget([this](ui::Control&) { ++changes; }, ui::ControlEvents::ValueChanged);
        slider->addTarget([this](ui::Control&) { events += "up-in"; }, ui::ControlEvents::TouchUpInside);
        slider->addTarget([this](ui::Control&) { events += "up-out"; }, ui::ControlEvents::TouchUpOutside);
    }
    // A touch from `from` to `to` lasting `seconds`, moving once half way.
    void gesture(cg::Point from, cg::Point to, double seconds) {
        // Times are handed to the window rather than read from a clock, so a gesture lasts exactly
        // as long as the case says.
        const double t0 = 5.0;
        auto touch = window->touchDown(from, t0);
        window->touchMove(touch, {(from.x + to.x) / 2, (from.y + to.y) / 2}, t0 + seconds / 2);
        // The finger is already at its end point at nine tenths of the time, so the release adds
        // no distance.
        window->touchMove(touch, to, t0 + seconds * 0.9);
        window->touchUp(touch, to, t0 + seconds);
    }
};

// One quick gesture: the range, the starting value, the path, and the step out of 0 to 127 and
// number of ValueChanged events that must follow.
struct Flick {
    const char* name;
    float minimum, maximum, start;
    cg::Point from, to;
    int expectedStep;
    int changes;
};

class FornelSliderFlicks : public ::testing::TestWithParam<Flick> {};

TEST_P(FornelSliderFlicks, QuickSwipesStepAndTapsChangeNothing) {
    const Flick& f = GetParam();
    SliderOnWindow s;
    s.slider->setMinimum(f.minimum);
    s.slider->setMaximum(f.maximum);
    s.slider->setValue(f.start);
    s.gesture(f.from, f.to, 0.08);
    EXPECT_EQ(s.slider->intValue(), f.expectedStep);
    // The value stays a fraction of 0 to 1 whatever the minimum and maximum are: the range of 0 to
    // 200 ends at 74/127, not at a number on its own scale.
    EXPECT_FLOAT_EQ(s.slider->value(), float(f.expectedStep) / 127.0f);
    EXPECT_EQ(s.changes, f.changes);
    EXPECT_EQ(s.events, "down up-in");
    EXPECT_FALSE(s.slider->isTracking());
}

// From 0.5 the slider stands at step 64 (0.5 * 127 = 63.5, rounded up). Ten points of travel still
// count as a tap, so a swipe has to be longer. Swiping down lowers the value although y grows
// downwards. At either end the step is held and no change is sent.
INSTANTIATE_TEST_SUITE_P(Gestures, FornelSliderFlicks,
                         testing::Values(Flick{"Tap", 0, 1, 0.5f, {60, 15}, {64, 17}, 64, 0},
                                         Flick{"SwipeRight", 0, 1, 0.5f, {30, 15}, {60, 15}, 65, 1},
                                         Flick{"SwipeLeft", 0, 1, 0.5f, {60, 15}, {30, 15}, 63, 1},
                                         Flick{"SwipeDown", 0, 1, 0.5f, {60, 1}, {60, 29}, 63, 1},
                                         Flick{"SwipeUp", 0, 1, 0.5f, {60, 29}, {60, 1}, 65, 1},
                                         Flick{"ExactlyTenPoints", 0, 1, 0.5f, {30, 15}, {40, 15}, 64, 0},
                                         Flick{"WideRangeStepsTen", 0, 200, 0.5f, {60, 29}, {60, 1}, 74, 1},
                                         Flick{"PastTheTop", 0, 1, 1.0f, {30, 15}, {60, 15}, 127, 0},
                                         Flick{"PastTheBottom", 0, 1, 0.0f, {60, 1}, {60, 29}, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The drag counts from where the finger went down, not from the slider's left edge: 77.5 - 10 =
// 67.5 points is half of the 135 wide slider, and 0.5 * 127 rounds to step 64.
TEST(FornelValueSlider, HeldDragFollowsTheFingerAcrossTheWidth) {
    SliderOnWindow s;
    s.slider->setValue(0);
    const double t0 = 1.0;
    auto touch = s.window->touchDown({10, 15}, t0);
    // Within the flick interval nothing moves.
    s.window->touchMove(touch, {40, 15}, t0 + 0.05);
    EXPECT_EQ(s.slider->intValue(), 0);
    s.window->touchMove(touch, {77.5, 15}, t0 + 0.3);
    EXPECT_EQ(s.slider->intValue(), 64);
    EXPECT_FLOAT_EQ(s.slider->value(), 64.0f / 127.0f);
    EXPECT_EQ(s.changes, 1);
    // A move that stays in the same step sends nothing.
    s.window->touchMove(touch, {77.6, 15}, t0 + 0.4);
    EXPECT_EQ(s.changes, 1);
    s.window->touchUp(touch, {77.6, 15}, t0 + 0.5);
    EXPECT_EQ(s.events, "down up-in");
}

// Thirteen steps run from 0 to 12, so 0.52 * 12 = 6.24 falls back to step 6, and -3 and 7 land on
// the ends. Setting from code stays silent, so showing a value does not report it back as the
// user's change.
TEST(FornelValueSlider, SetValueQuantisesClampsAndSendsNothing) {
    SliderOnWindow s;
    s.slider->setResolution(13);
    for (const auto& [in, step] : {std::pair{-3.0f, 0}, {7.0f, 12}, {0.5f, 6}, {0.52f, 6}}) {
        s.slider->setValue(in);
        EXPECT_EQ(s.slider->intValue(), step) << in;
        EXPECT_FLOAT_EQ(s.slider->value(), float(step) / 12.0f) << in;
    }
    EXPECT_EQ(s.changes, 0);
}

TEST(FornelValueSlider, BlocksLightFromTheLeftOrOutOfTheCentre) {
    SliderOnWindow s;
    // Writes the blocks as text in their stored order, one character each, '#' for lit.
    auto lit = [&] {
        std::string out;
        for (const auto& block : s.slider->valueBlocks())
            out += block->backgroundColor() == FornelValueSlider::blockOnColor() ? '#' : '.';
        return out;
    };
    // With five steps 0.75 is a step of its own. Seven of ten blocks light for 7.5, as a part
    // block is dropped; from the centre 0.25 of the width gives two of 2.5, and the centre value
    // lights none.
    s.slider->setResolution(5);
    s.slider->setValue(0.75f);
    EXPECT_EQ(lit(), "#######...");
    s.slider->setBaseLine(1);
    EXPECT_EQ(lit(), ".....##...");
    s.slider->setValue(0);
    EXPECT_EQ(lit(), "#####.....");
    s.slider->setValue(0.5f);
    EXPECT_EQ(lit(), "..........");
    s.slider->setValue(1);
    EXPECT_EQ(lit(), ".....#####");
    // Square blocks one point apart, centred in the height.
    s.window->layoutIfNeeded();
    // Ten blocks with nine gaps of one point fill the width: (135 - 9) / 10 = 12.6, and the second
    // starts at 12.6 + 1.
    const cg::Rect second = s.slider->valueBlocks()[1]->frame();
    EXPECT_DOUBLE_EQ(second.width(), 12.6);
    EXPECT_DOUBLE_EQ(second.minX(), 13.6);
    EXPECT_DOUBLE_EQ(second.minY(), (30 - 12.6) / 2);
}

} // namespace
