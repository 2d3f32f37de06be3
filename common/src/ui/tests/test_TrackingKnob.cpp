/*
 * Checks how finger movement becomes a knob's ratio, from the rounding to steps, through slow
 * drags, quick flicks and rotary turns, to the picture that SVImageKnob shows. Touches carry
 * explicit times, because the same movement counts as a flick or a drag depending on how soon it
 * follows the touch-down. The fixture logs delegate calls in lower case and control events in
 * upper case into one list, which makes their relative order visible.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/CParameterQuantizer.h"
#include "ui/NormalParameterQuantizer.h"
#include "ui/SVImageKnob.h"
#include "ui/Window.h"

namespace {

// Spaces the moves of a slow drag 1/60 s apart, since the time between moves matters as well as
// the distance.
constexpr double kTrackingTick = 1.0 / 60.0;

class TrackingRecorder : public SMControlDelegate {
public:
    void controlValueChanged(SMControl&) override { log.push_back("value"); }
    void onControlMouseDown(SMControl&) override { log.push_back("down"); }
    void onControlMouseUp(SMControl&) override { log.push_back("up"); }
    void onControlMouseUpInside(SMControl&) override { log.push_back("upInside"); }
    void onControlMouseUpOutside(SMControl&) override { log.push_back("upOutside"); }
    std::vector<std::string> log;
};

struct TrackingFixture {
    explicit TrackingFixture(uint64_t resolution = 0)
    {
        window->addSubview(knob);
        knob->setResolution(resolution);
        knob->setDelegate(recorder);
        // The callback captures this, so a fixture must stay where it was built while its knob can
        // still report.
        knob->addTarget([this](ui::Control& c) { recorder->log.push_back(event(c.currentEvent())); },
                        ui::ControlEvents::AllEvents);
    }
    static std::string event(ui::ControlEvents e)
    {
        switch (e) {
        case ui::ControlEvents::TouchDown: return "DOWN";
        case ui::ControlEvents::ValueChanged: return "VALUE";
        case ui::ControlEvents::TouchUpInside: return "UPIN";
        case ui::ControlEvents::TouchUpOutside: return "UPOUT";
        // An event not expected here appears as "?" in the log and so makes an exact comparison
        // fail.
        default: return "?";
        }
    }
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(cg::Rect(0, 0, 300, 300));
    std::shared_ptr<SVKnobBase> knob = SVEditControlBase::createWithFrame<SVKnobBase>(cg::Rect(0, 0, 100, 100));
    std::shared_ptr<TrackingRecorder> recorder = std::make_shared<TrackingRecorder>();
};

} // namespace

TEST(ParameterQuantizer, DefaultRoundsAndNormalSwitchesAQuarterStepEarly)
{
    CParameterQuantizer plain;
    NormalParameterQuantizer early;
    // Plain rounding takes ratio * (steps - 1) to the nearest step: 0.32 * 4 = 1.28 gives 1. The
    // early one moves on once a quarter of a step is passed, so 1.28 already gives 2, and 0.64 *
    // 10 = 6.4 gives 7 instead of 6.
    const struct { float ratio; uint64_t steps; int64_t plainStep; int64_t earlyStep; } cases[] = {
        {0.32f, 5, 1, 2}, {0.1f, 5, 0, 1}, {1.0f, 5, 4, 4}, {0.5f, 1, 0, 0}, {0.7f, 11, 7, 7}, {0.66f, 11, 7, 7},
        {0.64f, 11, 6, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plain.Quantize(c.ratio, c.steps), c.plainStep) << c.ratio << "/" << c.steps;
        EXPECT_EQ(early.Quantize(c.ratio, c.steps), c.earlyStep) << c.ratio << "/" << c.steps;
    }
    EXPECT_FLOAT_EQ(plain.Regulate(2, 5), 0.5f);
    // A single step would mean dividing by steps - 1 = 0; the result is defined as 0.
    EXPECT_FLOAT_EQ(early.Regulate(3, 1), 0.0f);
}

TEST(TrackingKnob, RelativeDragAccumulatesSlowMovesUntilAStep)
{
    TrackingFixture f(11);
    auto touch = f.window->touchDown({50, 50}, 1.0);
    f.window->touchMove(touch, {50, 50}, 1.05); // inside the flick window: ignored
    f.window->touchMove(touch, {50, 50}, 1.2);  // re-anchors
    EXPECT_EQ(f.knob->currentRatio(), 0.0f);
    int events = 0;
    double x = 50;
    // Each move is one point, too little for a step by itself, so the parts must add up. The limit
    // of 40 ends the loop if they never do.
    while (f.knob->currentRatio() == 0.0f && events < 40) {
        ++events;
        f.window->touchMove(touch, {x += 1, 50}, 1.2 + events * kTrackingTick);
    }
    EXPECT_EQ(events, 13);
    // Eleven states lie 1 / 10 apart, so this is exactly one step.
    EXPECT_FLOAT_EQ(f.knob->currentRatio(), 0.1f);
}

TEST(TrackingKnob, ResolutionOneAlwaysGivesZeroAndResolutionZeroNeverFlicks)
{
    for (uint64_t resolution : {1u, 0u}) {
        TrackingFixture f(resolution);
        auto touch = f.window->touchDown({50, 50}, 1.0);
        // A quick upward release, which would step a knob with several states. It does nothing
        // here for either resolution.
        f.window->touchUp(touch, {50, 30}, 1.05);
        EXPECT_EQ(f.knob->currentRatio(), 0.0f);
        touch = f.window->touchDown({10, 50}, 2.0);
        // By now 0.2 s have passed since touch-down, so the next move of 80 points counts as a
        // drag.
        f.window->touchMove(touch, {10, 50}, 2.2);
        f.window->touchMove(touch, {90, 50}, 2.21);
        if (resolution == 1)
            EXPECT_EQ(f.knob->currentRatio(), 0.0f);
        else
            EXPECT_GT(f.knob->currentRatio(), 0.0f);
    }
}

TEST(TrackingKnob, FlickNeedsAVerticalReleaseInsideTheWindow)
{
    // Five states make one step 0.25. Six points are too short, a mostly sideways release does not
    // count, and the downward one starts at 0, where there is no lower step.
    const struct { cg::Point offset; float ratio; } cases[] = {
        {{3, -12}, 0.25f}, {{0, -6}, 0.0f}, {{12, -3}, 0.0f}, {{-3, 12}, 0.0f}};
    for (const auto& c : cases) {
        TrackingFixture f(5);
        auto touch = f.window->touchDown({50, 50}, 1.0);
        f.window->touchUp(touch, {50 + c.offset.x, 50 + c.offset.y}, 1.05);
        EXPECT_FLOAT_EQ(f.knob->currentRatio(), c.ratio) << c.offset.x << "," << c.offset.y;
    }
}

TEST(TrackingKnob, RotaryTurnIgnoresTheGapAndTheHole)
{
    TrackingFixture f;
    f.knob->setKnobMode(2);
    auto touch = f.window->touchDown({30, 90}, 1.0);
    f.window->touchMove(touch, {30, 90}, 1.2);
    // The shortest way between these points crosses the gap at the bottom of the dial. Accepting
    // it would throw the knob from one end to the other.
    f.window->touchMove(touch, {70, 90}, 1.3); // lower left straight to lower right
    EXPECT_EQ(f.knob->currentRatio(), 0.0f);
    f.window->touchMove(touch, {30, 90}, 1.4);
    const float low = f.knob->currentRatio();
    // About 1.4 points from the centre, where a tiny movement would swing the angle widely, so the
    // ratio is kept.
    f.window->touchMove(touch, {51, 51}, 1.5); // inside the hole
    EXPECT_EQ(f.knob->currentRatio(), low);
    // Going round by the upper left and upper right is the permitted way to the top end.
    f.window->touchMove(touch, {10, 10}, 1.6);
    f.window->touchMove(touch, {90, 10}, 1.7);
    f.window->touchMove(touch, {90, 99}, 1.8);
    EXPECT_EQ(f.knob->currentRatio(), 1.0f);
    // Straight up is the middle of the turn, hence 0.5.
    f.window->touchMove(touch, {50, 0}, 1.9);
    EXPECT_FLOAT_EQ(f.knob->currentRatio(), 0.5f);
}

TEST(TrackingKnob, ReportsReachDelegateBeforeControlEvents)
{
    TrackingFixture f(5);
    auto touch = f.window->touchDown({50, 50}, 1.0);
    f.window->touchUp(touch, {50, 30}, 1.05);
    // The delegate hears of each step before the control event for it. The closing "up" has no
    // control event to match.
    const std::vector<std::string> expected{"down", "DOWN", "value", "VALUE", "upInside", "UPIN", "up"};
    EXPECT_EQ(f.recorder->log, expected);
}

TEST(TrackingKnob, OwnerValueIsIgnoredWhileTheFingerIsDown)
{
    TrackingFixture f;
    auto touch = f.window->touchDown({50, 50}, 1.0);
    // Setting the value during a touch has no effect, so the owner cannot pull the knob away from
    // the finger. The same call works after the release.
    f.knob->setCurrentValue(0.7f);
    EXPECT_EQ(f.knob->currentValue(), 0.0f);
    f.window->touchUp(touch, {50, 50}, 2.0);
    f.knob->setCurrentValue(0.7f);
    EXPECT_FLOAT_EQ(f.knob->currentValue(), 0.7f);
}

TEST(TrackingKnob, InvertedRangeReadsFromTheTop)
{
    TrackingFixture f;
    f.knob->setInverted(true);
    f.knob->trackingView()->setCurrentRatio(0.25f);
    // The inverted value is 1 - 0.25 = 0.75, while the tracking view's ratio itself is set as
    // usual.
    EXPECT_FLOAT_EQ(f.knob->currentValue(), 0.75f);
}

TEST(TrackingKnob, WithdrawnTouchStillReportsItsRelease)
{
    TrackingFixture f;
    f.window->touchDown({50, 50}, 1.0);
    // Turning off hit testing in mid-touch ends the edit. The owner still gets its "up", so every
    // "down" in this gesture is matched.
    f.knob->trackingView()->setHitTestEnabled(false);
    EXPECT_FALSE(f.knob->isEditing());
    EXPECT_EQ(f.recorder->log.back(), "up");
}

TEST(ImageKnob, ShowsTheImageOfItsRatioAndKeepsStatesInRange)
{
    auto knob = SVEditControlBase::createWithFrame<SVImageKnob>(cg::Rect(0, 0, 50, 50));
    std::vector<SRVStateImage> images;
    // Each picture is one point wider than the one before, so its width tells which one is on
    // show.
    for (int i = 0; i < 5; ++i)
        images.emplace_back(ui::Image::imageWithSize({double(i + 1), 1}, 1.0, false, [](cg::Context&) {}));
    knob->setStateImages(images);
    knob->setResolution(5);
    knob->setCurrentValue(0.75f);
    // 0.75 * 4 = 3, the fourth picture, which is 4 points wide.
    EXPECT_EQ(knob->imageListView()->currentState(), 3u);
    EXPECT_EQ(knob->imageListView()->imageView()->image()->size().width, 4.0);

    // A state past the end is ignored, not cut to the last one: the result stays 3, not 4. A
    // shorter list does pull the state in, from 3 to 1 with two pictures left.
    knob->imageListView()->setCurrentState(9);
    EXPECT_EQ(knob->imageListView()->currentState(), 3u);
    images.resize(2);
    knob->imageListView()->setStateImages(images);
    EXPECT_EQ(knob->imageListView()->currentState(), 1u);
}
