/*
 * Checks how a touch position becomes a ratio, how the ratio is snapped to steps, and in which
 * order a switch tells its listeners about it. A touch moves the tracking view's ratio, the switch
 * turns that ratio into a state, and the change goes to both a delegate and a control target. The
 * two listeners write into one log, lower case for the delegate and upper case for the target, so
 * their relative order can be compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/SVSwitchBase.h"
#include "ui/Window.h"

namespace {

class SwitchRecorder : public SMControlDelegate {
public:
    void controlValueChanged(SMControl&) override { log.push_back("value"); }
    void onControlMouseDown(SMControl&) override { log.push_back("down"); }
    void onControlMouseUp(SMControl&) override { log.push_back("up"); }
    void onControlMouseUpInside(SMControl&) override { log.push_back("upInside"); }
    void onControlMouseUpOutside(SMControl&) override { log.push_back("upOutside"); }
    std::vector<std::string> log;
};

// A three-state switch over the X ratio.
class ThreeWay : public SVSwitchBase {
public:
    using SVSwitchBase::SVSwitchBase;
    uint64_t numberOfStates() const override { return 3; }
    void onCurrentRatioChanged() override
    {
        // Adding 0.5 before truncating picks the nearest of the states 0, 1 and 2: a ratio of 0.89
        // gives 2.28 and so state 2.
        setCurrentState(static_cast<int64_t>(currentRatioX() * 2 + 0.5f));
        raiseControlValueChanged();
    }
};

} // namespace

TEST(Tracking2D, QuantisesAQuarterStepEarly)
{
    // A count of 0 passes the ratio through unclamped, and a count of 1 always gives 0. Otherwise
    // a step is taken from a quarter of the way on, not from halfway: with 5 positions, 0.32 * 4 =
    // 1.28 is past 1.25 and moves up to 2, which is 0.5.
    const struct { float x; int64_t n; float expected; } cases[] = {
        {1.4f, 0, 1.4f}, {-0.2f, 0, -0.2f}, {0.7f, 1, 0.0f}, {0.2f, 2, 0.0f},
        {0.26f, 2, 1.0f}, {0.32f, 5, 0.5f}, {1.4f, 5, 1.0f}, {-0.3f, 5, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(SVTracking2DView::quantizeRatio(c.x, c.n), c.expected) << c.x << "/" << c.n;
}

TEST(Tracking2D, YGrowsUpwards)
{
    auto view = std::make_shared<SVTracking2DView>(cg::Rect(0, 0, 100, 50));
    // View coordinates grow downwards, so the bottom edge at y = 50 has to give ratio 0 and the
    // top edge 1.
    view->handleAbsoluteTracking({25, 50});
    EXPECT_FLOAT_EQ(view->currentRatioX(), 0.25f);
    EXPECT_FLOAT_EQ(view->currentRatioY(), 0.0f);
    view->handleAbsoluteTracking({25, 0});
    EXPECT_FLOAT_EQ(view->currentRatioY(), 1.0f);
}

TEST(SwitchBase, ValueReportPrecedesTouchDownAndReleaseEndsWithMouseUp)
{
    auto window = std::make_shared<ui::Window>(cg::Rect(0, 0, 300, 300));
    auto sw = SVSwitchBase::createWithFrame<ThreeWay>(cg::Rect(0, 0, 90, 30));
    window->addSubview(sw);
    auto recorder = std::make_shared<SwitchRecorder>();
    sw->setDelegate(recorder);
    sw->addTarget([&](ui::Control& c) { recorder->log.push_back(c.currentEvent() == ui::ControlEvents::ValueChanged ? "VALUE"
                                                                : c.currentEvent() == ui::ControlEvents::TouchDown ? "DOWN"
                                                                : c.currentEvent() == ui::ControlEvents::TouchUpInside ? "UPIN"
                                                                                                                         : "UPOUT"); },
                  ui::ControlEvents::AllEvents);
    auto touch = window->touchDown({80, 15}, 1.0);
    // Lifts at x = 200, beyond the 90-point switch, to get the outside variant. The plain mouse-up
    // follows it and closes the sequence.
    window->touchUp(touch, {200, 15}, 1.2);
    const std::vector<std::string> expected{"value", "VALUE", "down", "DOWN", "upOutside", "UPOUT", "up"};
    EXPECT_EQ(recorder->log, expected);
    EXPECT_EQ(sw->currentState(), 2);

    recorder->log.clear();
    // Changes made from code must stay silent. Had the ratio setter called
    // onCurrentRatioChanged(), the switch would have reported a value.
    sw->setCurrentState(0);
    sw->trackingView()->setCurrentRatioX(0.0f);
    EXPECT_TRUE(recorder->log.empty());
}
