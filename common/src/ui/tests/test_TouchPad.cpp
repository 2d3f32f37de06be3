/*
 * Puts one or two fingers on a 128 by 128 pad and checks the positions it reports, from 0 to 127
 * on both axes, and the light that marks the touch. The fixture connects window, pad, delegate and
 * light, and the recorder turns the delegate's calls into short strings so that a whole gesture
 * can be compared at once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/SVTouchPadControl.h"
#include "ui/Window.h"

namespace {

class TouchPadRecorder : public SVTouchPadControlDelegate {
public:
    void tarnexXYPadStartSingleTriggerTracking(SVTouchPadControl&, cg::Point p) override { add("start", p); }
    void tarnexXYPadSingleTriggerMoved(SVTouchPadControl&, cg::Point p) override { add("move", p); }
    void tarnexXYPadEndSingleTriggerTracking(SVTouchPadControl&, cg::Point p) override { add("end", p); }
    void add(const char* what, cg::Point p)
    {
        log.push_back(std::string(what) + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }
    std::vector<std::string> log;
};

struct TouchPadFixture {
    TouchPadFixture()
    {
        window->addSubview(pad);
        pad->setDelegate(recorder);
        // The picture is drawn empty because only its 10 by 10 size matters for placing the light.
        auto light = std::make_shared<ui::ImageView>(ui::Image::imageWithSize({10, 10}, 1.0, false, [](cg::Context&) {}));
        pad->setTouchImageView(light);
    }
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(cg::Rect(0, 0, 300, 300));
    std::shared_ptr<SVTouchPadControl> pad = std::make_shared<SVTouchPadControl>(cg::Rect(0, 0, 128, 128));
    std::shared_ptr<TouchPadRecorder> recorder = std::make_shared<TouchPadRecorder>();
};

} // namespace

TEST(TouchPad, PositionTruncatesAndClampsToTheRange)
{
    TouchPadFixture f;
    // The figures agree with x * 127 / 128 cut to a whole number: 127.9 gives 126.9 and so 126,
    // and only the far edge reaches 127.
    const struct { double x; int value; } cases[] = {{127.9, 126}, {128, 127}, {200, 127}, {-5, 0}, {64, 63}};
    for (const auto& c : cases)
        EXPECT_EQ(f.pad->calcXValueFrom({c.x, 0}), c.value) << c.x;
    // The vertical axis runs upwards: the bottom edge is 0 and the top edge 127.
    EXPECT_EQ(f.pad->calcYValueFrom({0, 128}), 0);
    EXPECT_EQ(f.pad->calcYValueFrom({0, 0}), 127);
}

TEST(TouchPad, NewestFingerDrivesAndTheTriggerEndsWithTheLast)
{
    TouchPadFixture f;
    auto first = f.window->touchDown({10, 118}, 1.0);
    auto second = f.window->touchDown({100, 28}, 1.1);
    f.window->touchMove(first, {20, 118}, 1.2); // older finger: ignored until it takes over
    f.window->touchUp(second, {100, 28}, 1.3);
    f.window->touchUp(first, {10, 118}, 1.4);
    // The second finger takes over at 99,99. When it lifts, the first resumes from its latest
    // place, x = 20, which reads 19. Its own release at x = 10 does not update the position, so
    // the end still says 19,9.
    const std::vector<std::string> expected{"start 9,9", "move 99,99", "move 19,9", "end 19,9"};
    EXPECT_EQ(f.recorder->log, expected);
}

TEST(TouchPad, FingerOutsideNeverStartsATrigger)
{
    TouchPadFixture f;
    auto touch = f.window->touchDown({200, 200}, 1.0);
    f.window->touchUp(touch, {200, 200}, 1.1);
    EXPECT_TRUE(f.recorder->log.empty());
    EXPECT_FALSE(f.pad->isTracking());
}

TEST(TouchPad, LightStaysWithHoldAndHidesWithout)
{
    for (bool hold : {true, false}) {
        TouchPadFixture f;
        f.pad->setHold(hold);
        auto touch = f.window->touchDown({64, 64}, 1.0);
        // This puts the centre of the light at (63, 64).
        EXPECT_EQ(f.pad->touchImageView()->frame(), cg::Rect(58, 59, 10, 10));
        f.window->touchUp(touch, {64, 64}, 1.1);
        EXPECT_EQ(f.pad->touchImageView()->isHidden(), !hold);
    }
}

TEST(TouchPad, SingleValueAxisKeepsTheLightCentred)
{
    TouchPadFixture f;
    f.pad->setXMaximum(0);
    f.window->touchDown({100, 64}, 1.0);
    EXPECT_EQ(f.pad->xPosition(), 0);
    // With one possible value there is nothing to spread over the width, so the light sits in the
    // middle: 128 / 2 - 5 = 59, wherever the finger is.
    EXPECT_EQ(f.pad->touchImageView()->frame().origin.x, 59);
}
