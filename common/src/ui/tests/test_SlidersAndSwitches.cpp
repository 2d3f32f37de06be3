/*
 * Drives the slider, bar slider, switch and segmented control with simulated touches and checks
 * their values, the order of their events and some of their drawing. ControlInWindow puts a
 * control into a window that delivers touches at given times, and ControlEventRecorder logs the
 * events the control sends. The sliders keep their value as whole steps of 1/127, so the expected
 * numbers are rounded steps. Where the order of events matters, the recorder is attached before
 * the first touch.
 */
#include <gtest/gtest.h>

#include "ControlEventRecorder.h"
#include "ui/Rendering.h"
#include "ui/SVBarSlider.h"
#include "ui/SVSlider.h"
#include "ui/SVSwitch.h"
#include "ui/VISegmentedControl.h"

using Strings = std::vector<std::string>;

TEST(SVSlider, SetValueClampsAndStoresWholeSteps)
{
    SVSlider slider(cg::Rect(0, 0, 232, 40));
    struct Case {
        float in;
        int64_t step;
    };
    // A value is rounded to the nearest of 127 steps and read back from that step: 0.5 * 127 =
    // 63.5 becomes 64, so value() returns 64 / 127, about 0.504. Input outside 0 to 1 is clamped
    // first or last with the same result, 0 or 127.
    const Case cases[] = {{0.5f, 64}, {0.501f, 64}, {2.0f, 127}, {-1.0f, 0}};
    for (const auto& c : cases) {
        slider.setValue(c.in);
        EXPECT_EQ(slider.intValue(), c.step) << c.in;
        EXPECT_FLOAT_EQ(slider.value(), c.step / 127.0f) << c.in;
    }
    slider.setValue(1.0f);
    // The 200-point track starts 16 points in from the left, so its right end is at 16 + 200 =
    // 216.
    EXPECT_DOUBLE_EQ(slider.knob()->center().x, 216.0) << "the knob sits at the right end of the track";
}

TEST(SVSlider, DragMovesByFingerTravelTimesGearRatio)
{
    struct Case {
        int64_t style;
        double gear;
        cg::Point down, to;
        int64_t step;
    };
    // 232 wide gives a 200-point track; upright, the long axis runs from bottom to top.
    const Case cases[] = {
        {0, 1.0, {110, 120}, {160, 120}, 32},
        {0, 0.5, {110, 120}, {160, 120}, 16},
        {1, 1.0, {400, 300}, {400, 250}, 32},
    };
    for (const auto& c : cases) {
        ControlInWindow<SVSlider> f(std::make_shared<SVSlider>(cg::Rect(0, 100, 232, 40)));
        auto& slider = *f.control;
        if (c.style == 1)
            slider.setFrame(cg::Rect(380, 184, 40, 232));
        slider.setStyle(c.style);
        if (c.style == 1)
            slider.setCenter({400, 300});
        // The centre is set once more after the style, so the touch at (400, 300) is sure to land
        // in the middle of the upright slider.
        slider.setGearRatio(c.gear);
        ControlEventRecorder log(slider);
        const auto touch = f.window->touchDown(c.down, 1);
        f.window->touchMove(touch, c.to, 1.1);
        // A second move to the same point adds no travel: the value must stay put, yet the move is
        // still reported.
        f.window->touchMove(touch, c.to, 1.2);
        f.window->touchUp(touch, c.to, 1.3);
        EXPECT_EQ(slider.intValue(), c.step) << "style " << c.style << " gear " << c.gear;
        EXPECT_EQ(log.withoutDrags(), (Strings{"down", "value", "value", "upIn"})) << "every move reports";
        if (c.style == 1) {
            EXPECT_EQ(slider.knob()->transform(), cg::AffineTransform::makeRotation(M_PI / 2));
        }
    }
}

// Three states map to 0, 0.5 and 1, and the step after the last returns to 0. The 60-point drag in
// each touch must not add a step of its own.
TEST(SVSwitch, EachTouchMovesOnePositionAndWraps)
{
    ControlInWindow<SVSwitch> f(std::make_shared<SVSwitch>(cg::Rect(0, 0, 84, 30)));
    auto& sw = *f.control;
    sw.setNumberOfState(3);
    ControlEventRecorder log(sw);
    const float expected[] = {0.5f, 1.0f, 0.0f};
    double t = 1;
    for (float value : expected) {
        const auto touch = f.window->touchDown({10, 15}, t);
        f.window->touchMove(touch, {70, 15}, t + 0.1);
        f.window->touchUp(touch, {70, 15}, t + 0.2);
        t += 1;
        EXPECT_EQ(sw.value(), value);
        EXPECT_DOUBLE_EQ(sw.knob()->center().x, 2 + 80 * value);
    }
    // The new value is reported before the touch-down event, so a listener for touch-down already
    // sees the new position.
    EXPECT_EQ(log.withoutDrags(), (Strings{"value", "down", "upIn", "value", "down", "upIn", "value", "down", "upIn"}));
}

TEST(SVBarSlider, VerticalDragUpRaisesAndClampsAtTheBottom)
{
    ControlInWindow<SVBarSlider> f(std::make_shared<SVBarSlider>(cg::Rect(0, 0, 20, 100)));
    auto& bar = *f.control;
    bar.setStyle(1);
    bar.setValue(64 / 127.0f);
    ASSERT_EQ(bar.intValue(), 64);
    ControlEventRecorder log(bar);
    auto touch = f.window->touchDown({10, 50}, 1);
    f.window->touchMove(touch, {10, 40}, 1.1);
    // Ten of 100 points add 0.1 to 64 / 127, giving about 0.604, and 0.604 * 127 = 76.7 rounds to
    // 77.
    EXPECT_EQ(bar.intValue(), 77);
    EXPECT_EQ(bar.valueRect().height(), static_cast<float>(bar.value() * 100.0f));
    f.window->touchMove(touch, {10, 400}, 1.2);
    f.window->touchUp(touch, {10, 400}, 1.3);
    EXPECT_EQ(bar.intValue(), 0);
    EXPECT_EQ(log.withoutDrags(), (Strings{"down", "value", "value", "upOut"}));
}

TEST(SVBarSlider, DrawsBackgroundValueAndInnerOutline)
{
    auto bar = std::make_shared<SVBarSlider>(cg::Rect(0, 0, 100, 20));
    bar->setSliderBackgroundColor(ui::Color::blackColor());
    bar->setFrameColor(ui::Color::whiteColor());
    bar->setFrameWidth(2);
    bar->setValue(0.5f);
    const auto image = ui::renderToImage(*bar);
    ASSERT_TRUE(image);
    const auto& px = *image->cgImage();
    // The 2-point frame is drawn inside the bar's edge. The samples at 25 and 75 lie on either
    // side of the value's end at about 50 and both show the background.
    EXPECT_EQ(px.pixel(1, 10), 0xFFFFFFFFu) << "outline inside the value part";
    EXPECT_EQ(px.pixel(25, 10), 0xFF000000u) << "the horizontal bar has no fill of its own";
    EXPECT_EQ(px.pixel(75, 10), 0xFF000000u);

    bar->setImageEdgeInsets({5, 5, 5, 5});
    EXPECT_EQ(bar->sliderRect(), cg::Rect(5, 5, 90, 10));
}

TEST(VISegmentedControl, SelectsOneButtonAndReportsOnlyChanges)
{
    ControlInWindow<ui::Control> f(std::make_shared<ui::Control>(cg::Rect(0, 0, 300, 40)));
    std::vector<std::shared_ptr<ui::Control>> buttons;
    for (int i = 0; i < 3; ++i) {
        buttons.push_back(std::make_shared<ui::Control>(cg::Rect(100.0 * i, 0, 100, 40)));
        f.control->addSubview(buttons.back());
    }
    auto segments = std::make_shared<VISegmentedControl>(cg::Rect(0, 0, 300, 40));
    segments->setButtons(buttons);
    ControlEventRecorder log(*segments);

    // An index past the end selects the last button. The value is the index spread over 0 to 1, so
    // index 2 of three buttons gives 1. Setting it from code reports no event.
    segments->setIndex(5);
    EXPECT_EQ(segments->value(), 1.0f);
    EXPECT_EQ(segments->current(), 2);
    EXPECT_TRUE(buttons[2]->isSelected());
    EXPECT_FALSE(buttons[0]->isSelected());

    // Taps the button that is already selected, which must stay silent.
    f.window->touchUp(f.window->touchDown({250, 20}, 1), {250, 20}, 1.1);
    EXPECT_TRUE(log.events.empty());
    const auto touch = f.window->touchDown({50, 20}, 2);
    EXPECT_TRUE(segments->isTracking());
    f.window->touchUp(touch, {50, 20}, 2.1);
    EXPECT_EQ(log.events, (Strings{"value"}));
    EXPECT_EQ(segments->value(), 0.0f);
    EXPECT_TRUE(buttons[0]->isSelected());

    segments.reset();
    // The buttons live in the window and outlast the segmented control, so a tap on one of them
    // must still run through after the control has gone.
    f.window->touchUp(f.window->touchDown({150, 20}, 3), {150, 20}, 3.1);
}
