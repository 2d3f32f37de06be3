/*
 * Checks which tracking hooks and control events a control produces, and in what order, when a
 * window receives synthetic touches. The probe writes its hook names and the fixture's target
 * writes event names into the same log, so one list shows how the two interleave. A table covers
 * taps, drags, lifts and cancels with a new fixture for each case. The remaining tests cover a
 * control that refuses to track, a disabled control and the removal of a target for part of its
 * events.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/Control.h"
#include "ui/Window.h"

using cg::Point;
using ui::ControlEvents;

namespace {

// Expects a single event. A combined mask or an event not listed gives "?", which then shows up as
// a mismatch in the log.
const char* nameOf(ControlEvents e)
{
    switch (e) {
    case ControlEvents::TouchDown: return "down";
    case ControlEvents::TouchDownRepeat: return "repeat";
    case ControlEvents::TouchDragInside: return "dragIn";
    case ControlEvents::TouchDragOutside: return "dragOut";
    case ControlEvents::TouchDragEnter: return "enter";
    case ControlEvents::TouchDragExit: return "exit";
    case ControlEvents::TouchUpInside: return "upIn";
    case ControlEvents::TouchUpOutside: return "upOut";
    case ControlEvents::TouchCancel: return "cancel";
    case ControlEvents::ValueChanged: return "value";
    default: return "?";
    }
}

// A control that logs its tracking hooks; it can refuse to track.
class Probe : public ui::Control {
public:
    using Control::Control;
    bool beginTrackingWithTouch(const ui::Touch& t, const ui::Event* e) override
    {
        log.push_back("begin");
        // The base result is dropped, so tracks alone decides whether tracking goes on.
        Control::beginTrackingWithTouch(t, e);
        return tracks;
    }
    bool continueTrackingWithTouch(const ui::Touch&, const ui::Event*) override
    {
        log.push_back("continue");
        return true;
    }
    void endTrackingWithTouch(const ui::Touch*, const ui::Event*) override { log.push_back("end"); }
    void cancelTrackingWithEvent(const ui::Event*) override { log.push_back("cancelTracking"); }
    std::vector<std::string> log;
    // When false, begin is still called and logged, but the continue and end hooks are not.
    bool tracks = true;
};

struct Fixture {
    Fixture()
    {
        window->addSubview(control);
        // The target captures this, so a Fixture must stay where it was built and not be copied or
        // moved.
        control->addTarget([this](ui::Control& c) { control->log.push_back(nameOf(c.currentEvent())); },
                           ControlEvents::AllEvents);
    }
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(cg::Rect(0, 0, 500, 500));
    // Covers 200 to 240 on both axes, so the touches at (220, 220) land in its centre.
    std::shared_ptr<Probe> control = std::make_shared<Probe>(cg::Rect(200, 200, 40, 40));
};

enum class Step { Move, Up, Cancel };
struct Action {
    Step step;
    // In window coordinates; not read for Cancel.
    Point at;
};

} // namespace

TEST(ControlTracking, SyntheticTouchesProduceThePlatformEventSequence)
{
    struct Case {
        const char* name;
        std::vector<Action> actions;
        std::vector<std::string> expected;
    };
    // The control ends at x = 240. A lift at 300 is 60 points out and still within the slack,
    // while 400 is 160 out and counts as outside. On crossing the edge the drag event comes before
    // the matching exit or enter.
    const Case cases[] = {
        {"tap", {{Step::Up, {220, 220}}}, {"begin", "down", "end", "upIn"}},
        {"drag inside",
         {{Step::Move, {230, 230}}, {Step::Up, {230, 230}}},
         {"begin", "down", "continue", "dragIn", "end", "upIn"}},
        // 70 points of slack around the bounds still count as inside.
        {"slack", {{Step::Up, {300, 220}}}, {"begin", "down", "end", "upIn"}},
        {"leave and return",
         {{Step::Move, {400, 220}}, {Step::Move, {230, 220}}, {Step::Up, {230, 220}}},
         {"begin", "down", "continue", "dragOut", "exit", "continue", "dragIn", "enter", "end", "upIn"}},
        {"lift outside", {{Step::Move, {400, 400}}, {Step::Up, {400, 400}}},
         {"begin", "down", "continue", "dragOut", "exit", "end", "upOut"}},
        {"cancel", {{Step::Cancel, {}}}, {"begin", "down", "cancelTracking", "cancel"}},
    };
    for (const auto& c : cases) {
        // A new window and control for each case, so the log starts empty and no state carries
        // over.
        Fixture f;
        auto touch = f.window->touchDown({220, 220}, 1.0);
        EXPECT_TRUE(f.control->isHighlighted()) << c.name;
        EXPECT_TRUE(f.control->isTracking()) << c.name;
        double t = 1.0;
        for (const auto& a : c.actions) {
            // Keeps the timestamps rising: the touch goes down at 1.0 and the steps follow at
            // 1.01, 1.02 and so on.
            t += 0.01;
            if (a.step == Step::Move)
                f.window->touchMove(touch, a.at, t);
            else if (a.step == Step::Up)
                f.window->touchUp(touch, a.at, t);
            else
                f.window->touchCancel(touch, t);
        }
        EXPECT_EQ(f.control->log, c.expected) << c.name;
        EXPECT_FALSE(f.control->isHighlighted()) << c.name;
        EXPECT_FALSE(f.control->isTracking()) << c.name;
    }
}

TEST(ControlTracking, RefusedTrackingStillReportsTouchEventsButSkipsTheHooks)
{
    Fixture f;
    f.control->tracks = false;
    // The last argument is a tap count of 2, which adds "repeat" right after "down" in the
    // expected log.
    auto touch = f.window->touchDown({220, 220}, 0.0, 2);
    f.window->touchMove(touch, {225, 225}, 0.1);
    f.window->touchUp(touch, {225, 225}, 0.2);
    EXPECT_EQ(f.control->log, (std::vector<std::string>{"begin", "down", "repeat", "dragIn", "upIn"}));
}

TEST(ControlTracking, DisabledControlsSendNothingAndTargetsCanBeRemoved)
{
    Fixture f;
    f.control->setEnabled(false);
    EXPECT_TRUE(ui::contains(f.control->state(), ui::ControlState::Disabled));
    auto touch = f.window->touchDown({220, 220});
    f.window->touchUp(touch, {220, 220});
    // Neither events nor hooks were logged: a disabled control does not even reach begin.
    EXPECT_TRUE(f.control->log.empty());

    f.control->setEnabled(true);
    int values = 0, downs = 0;
    // One target registered for two events is called once for each of them.
    auto id = f.control->addTarget([&](ui::Control&) { ++values; }, ControlEvents::ValueChanged | ControlEvents::TouchDown);
    f.control->addTarget([&](ui::Control&) { ++downs; }, ControlEvents::TouchDown);
    f.control->sendActionsForControlEvents(ControlEvents::ValueChanged | ControlEvents::TouchDown);
    // Takes away only the TouchDown half; the same target still hears ValueChanged.
    f.control->removeTarget(id, ControlEvents::TouchDown);
    f.control->sendActionsForControlEvents(ControlEvents::ValueChanged | ControlEvents::TouchDown);
    // The first send adds 2 to values and 1 to downs. After the removal the second adds 1 to each,
    // which gives 3 and 2.
    EXPECT_EQ(values, 3);
    EXPECT_EQ(downs, 2);
}
