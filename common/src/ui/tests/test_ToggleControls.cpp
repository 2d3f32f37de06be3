/*
 * Drives on/off, multi-state and momentary controls with scripted touches, then checks the value,
 * the picture or LED shown, and the order of the reported events. ControlInWindow pairs a control
 * with a window, touches enter through that window in its coordinates, and a ControlEventRecorder
 * gathers event names as text. The helpers at the top build the pictures and LEDs, which the tests
 * keep hold of so they can see what a control did with them.
 */
#include <gtest/gtest.h>

#include "ControlEventRecorder.h"
#include "ui/MomentarySwitch.h"
#include "ui/SVToggleButton.h"
#include "ui/SVToggleLeds.h"
#include "ui/SVToggleSwitch.h"
#include "ui/SVToggleSwitchLeds.h"
#include "ui/ToggleButton.h"

using Strings = std::vector<std::string>;

namespace {

// Each call makes a new image, and the tests compare shared pointers. Two pictures of the same
// grey are therefore still different pictures to EXPECT_EQ.
std::shared_ptr<ui::Image> solid(double grey)
{
    return ui::Image::imageWithSize({4, 4}, 1.0, true, [&](cg::Context& c) {
        c.setFillColor(cg::Color::white(grey));
        c.fillRect({0, 0, 4, 4});
    });
}

// The greys rise by a tenth, so n = 3 gives 0.0, 0.1 and 0.2. Beyond n = 11 the level would pass
// 1.0.
std::vector<std::shared_ptr<ui::Image>> pictures(int n)
{
    std::vector<std::shared_ptr<ui::Image>> out;
    for (int i = 0; i < n; ++i)
        out.push_back(solid(i / 10.0));
    return out;
}

// LEDs are plain controls 8 points wide, placed every 10 points. The row shares ownership with the
// caller, which is how lit() can see a change the tested control makes.
std::vector<std::shared_ptr<ui::Control>> leds(int n)
{
    std::vector<std::shared_ptr<ui::Control>> out;
    for (int i = 0; i < n; ++i)
        out.push_back(std::make_shared<ui::Control>(cg::Rect(10.0 * i, 0, 8, 8)));
    return out;
}

std::vector<bool> lit(const std::vector<std::shared_ptr<ui::Control>>& row)
{
    std::vector<bool> out;
    for (const auto& led : row)
        out.push_back(led->isSelected());
    return out;
}

} // namespace

TEST(ToggleButton, TwoStateTouchFlipsBetweenMinimumAndMaximum)
{
    ControlInWindow<ToggleButton> f(std::make_shared<ToggleButton>(cg::Rect(100, 100, 40, 40)));
    auto& button = *f.control;
    const auto off = solid(0.1), on = solid(0.9), pressed = solid(0.5);
    button.setOffImage(off);
    button.setOnImage(on);
    button.setHilitedImage(pressed);
    button.setMaximum(1);
    ControlEventRecorder log(button);

    // The value flips on touch-down, not on release. The held picture covers the new state until
    // the finger lifts.
    const auto touch = f.window->touchDown({120, 120}, 1.0);
    EXPECT_EQ(button.value(), 1.0f);
    EXPECT_EQ(button.buttonView()->image(), pressed) << "held";
    // The release is far outside the button's 100 to 140 range, yet the value stays at 1 and the
    // event is still reported as upIn.
    f.window->touchUp(touch, {500, 500}, 1.1);
    EXPECT_EQ(button.buttonView()->image(), on);
    EXPECT_EQ(log.withoutDrags(), (Strings{"down", "value", "upIn"}));

    // The pressed picture for the off state falls back to the on one set first.
    f.window->touchUp(f.window->touchDown({120, 120}, 2.0), {120, 120}, 2.1);
    EXPECT_EQ(button.value(), 0.0f);
    EXPECT_EQ(button.buttonView()->image(), off);

    // A touch that starts outside the bounds does nothing.
    log.events.clear();
    // Passed straight to the button instead of through the window, so it is the button's own
    // bounds check that has to reject the touch.
    button.touchesBegan({std::make_shared<ui::Touch>(9, cg::Point{10, 10}, 3.0)}, nullptr);
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(button.isTracking());
}

TEST(ToggleButton, OnFromHalfWayUpAndMultiStateWrapsWithinTheRange)
{
    ControlInWindow<ToggleButton> f(std::make_shared<ToggleButton>(cg::Rect(0, 0, 40, 40)));
    auto& button = *f.control;
    const auto off = solid(0.1), on = solid(0.9);
    button.setOffImage(off);
    button.setOnImage(on);
    button.setMaximum(127);
    // Half of 127 is 63.5, so 64 is the first whole value in the upper half and shows the on
    // picture. The tap that follows therefore counts as switching off and goes to 0.
    button.setValue(64);
    EXPECT_EQ(button.buttonView()->image(), on);
    f.window->touchUp(f.window->touchDown({20, 20}, 1), {20, 20}, 1.1);
    EXPECT_EQ(button.value(), 0.0f);

    const auto states = pictures(3);
    // Four states but only three pictures: value 3 has no picture of its own. After the tap the
    // value wraps from 3 to 0, and as both states show the first picture, only the value check
    // proves the wrap.
    button.setSwitchResolution(4);
    button.setMaximum(3);
    button.setImagesAr(states);
    button.setValue(3);
    EXPECT_EQ(button.buttonView()->image(), states[0]) << "state without a picture shows the first";
    f.window->touchUp(f.window->touchDown({20, 20}, 2), {20, 20}, 2.1);
    EXPECT_EQ(button.value(), 0.0f);
    EXPECT_EQ(button.buttonView()->image(), states[0]);

    // With the range left at 0 ... 1 a multi-state button never passes state 1.
    button.setMaximum(1);
    for (int i = 0; i < 3; ++i)
        f.window->touchUp(f.window->touchDown({20, 20}, 3 + i), {20, 20}, 3.1 + i);
    EXPECT_EQ(button.value(), 1.0f);
}

TEST(SVToggleSwitch, EachTouchAdvancesOneStateAndWraps)
{
    ControlInWindow<SVToggleSwitch> f(std::make_shared<SVToggleSwitch>(cg::Rect(0, 0, 60, 30)));
    auto& sw = *f.control;
    const auto states = pictures(3);
    sw.setToggleImages(states);
    ControlEventRecorder log(sw);

    // States are spread evenly over 0 to 1 as state / (count - 1). With three pictures that is 1/2
    // = 0.5, then 2/2 = 1.0, and the third tap wraps to 0.
    const std::pair<float, int> expected[] = {{0.5f, 1}, {1.0f, 2}, {0.0f, 0}};
    double t = 1;
    for (const auto& [value, state] : expected) {
        f.window->touchUp(f.window->touchDown({30, 15}, t), {30, 15}, t + 0.1);
        t += 1;
        EXPECT_EQ(sw.value(), value);
        EXPECT_EQ(sw.currentState(), state);
        EXPECT_EQ(sw.imageView()->image(), states[static_cast<size_t>(state)]);
    }
    // This switch reports its new value before the touch-down event, the reverse of ToggleButton.
    // Listeners that rely on the order must not treat the two alike.
    EXPECT_EQ(log.withoutDrags(), (Strings{"value", "down", "upIn", "value", "down", "upIn", "value", "down", "upIn"}));
    // 0.99 * 2 = 1.98 gives state 2, so the value is rounded to the nearest state; cutting off the
    // fraction would give 1.
    sw.setValue(0.99f);
    EXPECT_EQ(sw.currentState(), 2);

    // With no pictures there is no valid state, and -1 says so. The result must be checked before
    // it is used as an index.
    sw.setToggleImages({});
    EXPECT_EQ(sw.currentState(), -1);
}

TEST(SVToggleSwitch, TitlesBecomePicturesOfTheSwitchSize)
{
    SVToggleSwitch sw(cg::Rect(0, 0, 60, 30));
    sw.setToggleStrings({"SAW", "SQR"});
    // An assertion rather than an expectation, because the lines below index both pictures.
    ASSERT_EQ(sw.numberOfStates(), 2);
    EXPECT_EQ(sw.toggleImages()[0]->size(), (cg::Size{60, 30}));
    // Equal sizes alone would also hold for two blank pictures; differing pixels show that the
    // titles were really drawn.
    EXPECT_FALSE(sw.toggleImages()[0]->cgImage()->samePixels(*sw.toggleImages()[1]->cgImage()));
}

TEST(SVToggleLeds, ButtonPushesStepTheLitLed)
{
    auto control = std::make_shared<SVToggleLeds>();
    auto button = std::make_shared<ui::Control>(cg::Rect(0, 0, 30, 30));
    ControlInWindow<ui::Control> f(button);
    control->setButton(button);
    ControlEventRecorder log(*control);

    // A single LED stands for two states, dark and lit, whereas a longer row has one state for
    // each LED.
    auto row = leds(1);
    control->setLeds(row);
    EXPECT_EQ(control->numberOfStates(), 2);
    control->setValue(1.0f);
    EXPECT_EQ(lit(row), (std::vector<bool>{true}));
    // With two states 0.4 rounds down to state 0, so the LED goes dark.
    control->setValue(0.4f);
    EXPECT_EQ(lit(row), (std::vector<bool>{false}));
    control->setValue(1.0f);
    f.window->touchUp(f.window->touchDown({15, 15}, 1), {15, 15}, 1.1);
    EXPECT_EQ(control->value(), 0.0f);
    // The recorder was attached before the three setValue calls, yet it holds one entry: setting
    // the value from code is silent, and only the button push is reported.
    EXPECT_EQ(log.events, (Strings{"value"}));

    row = leds(4);
    control->setLeds(row);
    // Four LEDs give steps of 1/3. 0.5 * 3 = 1.5 rounds up to 2, so the third LED lights; the next
    // push reaches 3/3 = 1.0 and the one after wraps to 0.
    control->setValue(0.5f);
    EXPECT_EQ(control->current(), 2);
    EXPECT_EQ(lit(row), (std::vector<bool>{false, false, true, false}));
    f.window->touchUp(f.window->touchDown({15, 15}, 2), {15, 15}, 2.1);
    EXPECT_EQ(control->value(), 1.0f);
    f.window->touchUp(f.window->touchDown({15, 15}, 3), {15, 15}, 3.1);
    EXPECT_EQ(control->value(), 0.0f);
    EXPECT_EQ(lit(row), (std::vector<bool>{true, false, false, false}));

    // A control that goes away stops listening to the button.
    control.reset();
    // The button is still in the window and still receives the tap. Nothing is asserted
    // afterwards: the point is that the push no longer reaches the released control.
    f.window->touchUp(f.window->touchDown({15, 15}, 4), {15, 15}, 4.1);
}

TEST(SVToggleSwitchLeds, LedsFollowTheSwitch)
{
    auto sw = std::make_shared<SVToggleSwitch>(cg::Rect(0, 0, 60, 30));
    sw->setToggleImages(pictures(3));
    ControlInWindow<SVToggleSwitch> f(sw);
    auto control = std::make_shared<SVToggleSwitchLeds>();
    control->setButton(sw);
    const auto row = leds(3);
    control->setLeds(row);
    ControlEventRecorder log(*control);

    // The tap goes to the switch, not to the LED control, which picks up state 1 of 3 as 0.5 and
    // reports one value change of its own.
    f.window->touchUp(f.window->touchDown({30, 15}, 1), {30, 15}, 1.1);
    EXPECT_EQ(control->value(), 0.5f);
    EXPECT_EQ(lit(row), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(log.events, (Strings{"value"}));
    // The link works both ways: a value set on the LED control also moves the switch, here to 1.0
    // * 2 = state 2.
    control->setValue(1.0f);
    EXPECT_EQ(sw->currentState(), 2);
    EXPECT_EQ(lit(row), (std::vector<bool>{false, false, true}));
}

TEST(MomentarySwitch, HoldsMaximumOnlyWhileTheFingerIsOnIt)
{
    ControlInWindow<MomentarySwitch> f(std::make_shared<MomentarySwitch>(cg::Rect(100, 100, 40, 40)));
    auto& sw = *f.control;
    sw.setMaximum(1);
    sw.setOnImage(solid(1));
    ControlEventRecorder log(sw);

    const auto touch = f.window->touchDown({120, 120}, 1);
    EXPECT_EQ(sw.value(), 1.0f);
    EXPECT_TRUE(sw.imageView()->isHighlighted());
    // x = 300 is outside the 100 to 140 range, so the value drops while the touch is still down.
    // Sliding back to 130 raises it again within the same touch.
    f.window->touchMove(touch, {300, 120}, 1.1);
    EXPECT_EQ(sw.value(), 0.0f);
    f.window->touchMove(touch, {130, 120}, 1.2);
    EXPECT_EQ(sw.value(), 1.0f);
    f.window->touchMove(touch, {300, 120}, 1.3);
    f.window->touchUp(touch, {300, 120}, 1.4);
    EXPECT_EQ(sw.value(), 0.0f);
    EXPECT_FALSE(sw.imageView()->isHighlighted());
    // The four value entries are press, slide out, slide back and slide out. The release adds none
    // because the value is already 0, and it is reported as upIn although the finger is outside.
    EXPECT_EQ(log.events, (Strings{"down", "value", "value", "value", "value", "upIn"}));

    log.events.clear();
    const auto cancelled = f.window->touchDown({120, 120}, 2);
    f.window->touchCancel(cancelled, 2.1);
    EXPECT_EQ(sw.value(), 0.0f);
    // On a cancel the event comes first and the drop to 0 after it.
    EXPECT_EQ(log.events, (Strings{"down", "value", "cancel", "value"}));
}

TEST(SVToggleButton, TogglesLatchesOrHoldsByMode)
{
    struct Case {
        const char* name;
        bool momentary;
        bool ignoreButtonUp;
        bool startOn;
        bool onAfterDown;
        bool onAfterUp;
        Strings events;
    };
    // Starting on is what separates the modes: a toggle goes off, while a latch, which ignores the
    // release, stays on and reports no value change. Momentary reports two changes, one for each
    // edge of the press.
    const Case cases[] = {
        {"toggle on", false, false, false, true, true, {"down", "value", "upIn"}},
        {"toggle off", false, false, true, false, false, {"down", "value", "upIn"}},
        {"latch on", false, true, false, true, true, {"down", "value", "upIn"}},
        {"latch stays", false, true, true, true, true, {"down", "upIn"}},
        {"momentary", true, false, false, true, false, {"down", "value", "value", "upIn"}},
    };
    for (const auto& c : cases) {
        ControlInWindow<SVToggleButton> f(std::make_shared<SVToggleButton>(cg::Rect(0, 0, 50, 30)));
        auto& button = *f.control;
        button.setMomentary(c.momentary);
        button.setIgnoreButtonUp(c.ignoreButtonUp);
        // Set before the recorder is attached, so the starting state cannot appear in the expected
        // events.
        button.setOn(c.startOn);
        ControlEventRecorder log(button);
        const auto touch = f.window->touchDown({25, 15}, 1);
        EXPECT_EQ(button.on(), c.onAfterDown) << c.name;
        f.window->touchUp(touch, {25, 15}, 1.1);
        EXPECT_EQ(button.on(), c.onAfterUp) << c.name;
        EXPECT_EQ(button.imageView()->isHighlighted(), c.onAfterUp) << c.name;
        EXPECT_EQ(log.withoutDrags(), c.events) << c.name;
    }
}

TEST(SVToggleButton, MomentaryButtonIsReleasedWhenItsTouchIsCancelled)
{
    ControlInWindow<SVToggleButton> f(std::make_shared<SVToggleButton>(cg::Rect(0, 0, 50, 30)));
    f.control->setMomentary(true);
    ControlEventRecorder log(*f.control);
    f.window->touchCancel(f.window->touchDown({25, 15}, 1), 1.1);
    EXPECT_FALSE(f.control->on());
    // The value falls before the cancel is reported, the opposite order to MomentarySwitch.
    EXPECT_EQ(log.events, (Strings{"down", "value", "value", "cancel"}));
}

TEST(SVToggleButton, GeneratedPicturesFollowTheSizeUntilTheEditorGivesItsOwn)
{
    SVToggleButton button(cg::Rect(0, 0, 50, 30));
    ASSERT_TRUE(button.offImage() && button.onImage());
    EXPECT_EQ(button.offImage()->size(), (cg::Size{50, 30}));
    // The on picture is the darker one.
    const uint32_t offPixel = button.offImage()->cgImage()->pixel(50, 30);
    const uint32_t onPixel = button.onImage()->cgImage()->pixel(50, 30);
    // The mask keeps the lowest byte of each pixel, so a single channel is compared.
    EXPECT_LT(onPixel & 0xFF, offPixel & 0xFF);

    const auto own = solid(0.5);
    button.setOffImage(own);
    // Resizing redraws only the picture that is still generated: the on picture becomes 80 by 40,
    // while the supplied off picture remains the same object.
    button.setFrame(cg::Rect(0, 0, 80, 40));
    EXPECT_EQ(button.offImage(), own);
    EXPECT_EQ(button.onImage()->size(), (cg::Size{80, 40}));
    // A zero width yields null instead of an empty picture, so callers have to allow for it.
    EXPECT_EQ(SVToggleButton::createButtonImage({0, 40}, true), nullptr);

    SVToggleButton given(solid(0.1), solid(0.9));
    EXPECT_FALSE(given.defaultOnImage());
    EXPECT_EQ(given.label()->text(), "");
    EXPECT_EQ(given.textLabel(), given.label());
}
