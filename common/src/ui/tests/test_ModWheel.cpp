/*
 * Drives a wheel control with touches sent through a window and checks its value, the events it
 * sends and the picture frame it shows. A vertical drag changes the value, the value picks a frame
 * number, and displaying cuts that frame out of a strip and puts it in the image layer. The strips
 * are drawn so that a pixel's grey level tells which frame was cut. Limits, resolution and strip
 * have to be set before the value or frame that depends on them is read.
 */
#include <gtest/gtest.h>

#include "ControlEventRecorder.h"
#include "ui/ModWheelControl.h"

using Strings = std::vector<std::string>;

namespace {

// A strip of `frames` frames, each `w` x `h` pixels, whose frame i is filled with grey level i.
std::shared_ptr<ui::Image> strip(int frames, int w, int h, bool sideBySide)
{
    // At scale 1 a point is a pixel, so the frames meet exactly on pixel borders and a cut frame
    // holds a single grey.
    const cg::Size size = sideBySide ? cg::Size{double(w * frames), double(h)} : cg::Size{double(w), double(h * frames)};
    return ui::Image::imageWithSize(size, 1.0, true, [&](cg::Context& c) {
        for (int i = 0; i < frames; ++i) {
            c.setFillColor(cg::Color::white(i / 255.0));
            c.fillRect(sideBySide ? cg::Rect(w * i, 0, w, h) : cg::Rect(0, h * i, w, h));
        }
    });
}

} // namespace

TEST(ModWheelControl, DragFollowsHeightFromTouchDownAndClamps)
{
    ControlInWindow<ModWheelControl> f(std::make_shared<ModWheelControl>(cg::Rect(300, 300, 40, 160)));
    auto& wheel = *f.control;
    wheel.setMaximum(127);
    ControlEventRecorder log(wheel);
    const auto touch = f.window->touchDown({320, 400}, 1);
    f.window->touchMove(touch, {320, 320}, 1.1);
    // 80 points up on a wheel 160 high is half of the range: 127 / 2 = 63.5, cut to 63. The
    // repeated move after it changes nothing and so adds no event.
    EXPECT_EQ(wheel.value(), 63.0f);
    f.window->touchMove(touch, {320, 320}, 1.2);
    f.window->touchMove(touch, {320, 150}, 1.3);
    EXPECT_EQ(wheel.value(), 127.0f);
    // Far to the side the finger is ignored; back within 200 points it counts again.
    f.window->touchMove(touch, {590, 400}, 1.4);
    EXPECT_EQ(wheel.value(), 127.0f);
    // The distance counts from the wheel's right edge at 340: 590 is 250 away, 530 is 190. The
    // finger is back at its touch-down height, which gives the starting value 0.
    f.window->touchMove(touch, {530, 400}, 1.5);
    EXPECT_EQ(wheel.value(), 0.0f);
    f.window->touchUp(touch, {530, 400}, 1.6);
    EXPECT_EQ(wheel.value(), 0.0f) << "a modulation wheel stays where it is left";
    EXPECT_EQ(log.events, (Strings{"down", "value", "value", "value", "upIn"}));
    EXPECT_FALSE(wheel.isTracking());

    log.events.clear();
    // These calls skip the window and so start no tracking; the plain touch handlers must not
    // change the value or send events on their own.
    wheel.touchesBegan({std::make_shared<ui::Touch>(9, cg::Point{10, 10}, 2.0)}, nullptr);
    wheel.touchesMoved({std::make_shared<ui::Touch>(9, cg::Point{10, 0}, 2.1)}, nullptr);
    EXPECT_TRUE(log.events.empty());
}

TEST(ModWheelControl, PitchWheelSpringsBackToCentre)
{
    struct Case {
        double lift; // points up from touch-down where the finger is lifted
        bool cancel;
        Strings events;
    };
    // 50.8 / 160 x 126 = 40.005, cut to 40 above the centre. The second "value" is the jump back
    // to 0, sent before the closing event. A finger that never moved leaves nothing to revert, so
    // no "value" appears.
    const Case cases[] = {
        {50.8, false, {"down", "value", "value", "upIn"}},
        {0, false, {"down", "upIn"}},
        {50.8, true, {"down", "value", "value", "cancel"}},
    };
    for (const auto& c : cases) {
        ControlInWindow<ModWheelControl> f(std::make_shared<ModWheelControl>(cg::Rect(0, 0, 40, 160)));
        auto& wheel = *f.control;
        wheel.setMinimum(-63);
        wheel.setMaximum(63);
        wheel.setRevertValueWhenTouchEnded(true);
        ControlEventRecorder log(wheel);
        const auto touch = f.window->touchDown({20, 100}, 1);
        f.window->touchMove(touch, {20, 100 - c.lift}, 1.1);
        EXPECT_EQ(wheel.value(), c.lift > 0 ? 40.0f : 0.0f);
        if (c.cancel)
            f.window->touchCancel(touch, 1.2);
        else
            f.window->touchUp(touch, {20, 100 - c.lift}, 1.2);
        EXPECT_EQ(wheel.value(), 0.0f);
        EXPECT_EQ(log.events, c.events);
    }
}

TEST(ModWheelControl, HighestValueShowsTheFirstFrame)
{
    ModWheelControl wheel(cg::Rect(0, 0, 40, 160));
    wheel.setImageResolution(80);
    struct Case {
        float minimum, maximum, value;
        int64_t frame;
    };
    // With 80 frames the result is 79 minus the whole part of the value's share of 79. For 64 of
    // 127 that share is 39.8, so 79 - 39 = 40. A range as narrow as 0.5 gives frame 0 even at its
    // minimum.
    const Case cases[] = {
        {0, 127, 127, 0}, {0, 127, 0, 79}, {0, 127, 64, 40}, {-63, 63, 0, 40}, {0, 0.5f, 0, 0},
    };
    for (const auto& c : cases) {
        wheel.setMinimum(c.minimum);
        wheel.setMaximum(c.maximum);
        wheel.setValue(c.value);
        EXPECT_EQ(wheel.calcImageValue(), c.frame) << c.minimum << ".." << c.maximum << " at " << c.value;
    }
}

TEST(ModWheelControl, FramesAreCutFromEitherLayoutAndOnlyWhenTheyChange)
{
    ModWheelControl wheel(cg::Rect(0, 0, 100, 100));
    wheel.setImageResolution(80);
    wheel.setWheelImage(strip(80, 100, 100, false));
    struct Case {
        bool sideBySide, reverse;
        cg::Size size;
        uint32_t grey; // of frame 3
    };
    // In reverse order frame 3 is taken from place 79 - 3 = 76, whichever way the strip is laid
    // out.
    const Case cases[] = {{false, false, {100, 100}, 3}, {false, true, {100, 100}, 76}, {true, false, {100, 100}, 3},
                          {true, true, {100, 100}, 76}};
    for (const auto& c : cases) {
        wheel.setWheelImage(strip(80, 100, 100, c.sideBySide));
        wheel.setImageSorting(c.sideBySide ? 1 : 0);
        wheel.setReverseImageOrder(c.reverse);
        const auto frame = wheel.cropImage(3);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->size(), c.size);
        EXPECT_EQ(frame->cgImage()->pixel(50, 50) & 0xFF, c.grey) << c.sideBySide << c.reverse;
    }

    wheel.setMaximum(127);
    wheel.setValue(0);
    wheel.displayIfNeeded();
    EXPECT_EQ(wheel.imageIndex(), 79);
    const auto shown = wheel.imageLayer()->contents();
    ASSERT_TRUE(shown);
    // 1/127 of 79 is 0.6, whose whole part is still 0, so the frame stays 79 and the layer must
    // keep the very same image object.
    wheel.setValue(1);
    wheel.displayIfNeeded();
    EXPECT_EQ(wheel.imageLayer()->contents(), shown) << "same frame, nothing cut";
    wheel.setValue(127);
    wheel.displayIfNeeded();
    EXPECT_EQ(wheel.imageIndex(), 0);

    ModWheelControl empty(cg::Rect(0, 0, 40, 160));
    empty.setMaximum(127);
    empty.displayIfNeeded();
    // Without a strip the index stays at -1, which marks that no frame has been shown.
    EXPECT_EQ(empty.imageIndex(), -1);
    EXPECT_FALSE(empty.imageLayer()->contents());
}
