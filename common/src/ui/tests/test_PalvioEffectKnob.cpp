/*
 * Drives a stepped knob with timed touches and checks its steps, its events, its number and its
 * drawing. Timing decides what a touch does: a quick release flicks the knob by a fixed amount,
 * moves shortly after touch-down are ignored, and a later move sets the reference for a drag. The
 * drag then follows speed or angle, depending on the knob mode held in a shared preference. That
 * mode outlives a test, so a scope object puts it back to linear.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ControlEventRecorder.h"
#include "ui/Rendering.h"
#include "ui/SMKnobPreference.h"
#include "ui/SVPalvioEffectKnob.h"
#include "ui/Window.h"

namespace {

// A 100-point knob at the window's origin, centred on (50, 50).
struct EffectKnobFixture {
    // The recorder attaches to the knob here, so knob must stay declared before events: members
    // are initialised in the order of their declaration.
    EffectKnobFixture() : events(*knob) { window->addSubview(knob); }

    // A point 40 points from the centre at `degrees` clockwise on screen from the right.
    static cg::Point at(double degrees)
    {
        // Screen y grows downwards, so angles run clockwise: 0 is right, 90 is the bottom, 180 is
        // left and 270 is the top.
        const double r = degrees * M_PI / 180.0;
        return {50 + 40 * std::cos(r), 50 + 40 * std::sin(r)};
    }

    // Touches down at `from`, waits out the quiet window and sets the reference there,
    // then moves through `path`, a move every 50 ms; the steps after each move.
    std::vector<int64_t> drag(cg::Point from, const std::vector<cg::Point>& path)
    {
        // The move at 0.13 s lies past the quiet window and changes no step itself; it fixes the
        // point that the path is measured from. The finger is not lifted, so no release can add a
        // flick.
        touch = window->touchDown(from, 10.0);
        window->touchMove(touch, from, 10.13);
        std::vector<int64_t> steps;
        double t = 10.13;
        for (cg::Point p : path) {
            t += 0.05;
            window->touchMove(touch, p, t);
            steps.push_back(knob->intValue());
        }
        return steps;
    }

    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(cg::Rect(0, 0, 300, 300));
    std::shared_ptr<SVPalvioEffectKnob> knob = std::make_shared<SVPalvioEffectKnob>(cg::Rect(0, 0, 100, 100));
    ControlEventRecorder events;
    std::shared_ptr<ui::Touch> touch;
};

// Sets the shared knob mode for one block. The destructor also runs when an ASSERT leaves the test
// early; it restores linear mode rather than the mode found before.
struct EffectKnobModeScope {
    explicit EffectKnobModeScope(int mode) { SMKnobPreference::sharedInstance().setDefaultKnobMode(mode); }
    ~EffectKnobModeScope() { SMKnobPreference::sharedInstance().setDefaultKnobMode(UIKnobModeLinear); }
};

} // namespace

TEST(PalvioEffectKnob, ResolutionSetsTheStepSize)
{
    const struct {
        int64_t asked;
        // The step is the range divided by resolution - 1, so a resolution of 1 would divide by
        // zero. Lower requests are raised to 2, which leaves just the two ends.
        int64_t resolution;
    } cases[] = {{1, 2}, {-5, 2}, {3, 3}, {300, 300}};
    for (const auto& c : cases) {
        SVPalvioEffectKnob knob({0, 0, 49, 49});
        knob.setKnobResolution(c.asked);
        EXPECT_EQ(knob.knobResolution(), c.resolution) << c.asked;
        EXPECT_FLOAT_EQ(knob.knobStepSize(), 1.0f / float(c.resolution - 1)) << c.asked;
    }
    SVPalvioEffectKnob knob({0, 0, 49, 49});
    // The knob starts with 128 steps, hence 127 intervals across the range.
    knob.setMaximum(128.0f);
    EXPECT_FLOAT_EQ(knob.knobStepSize(), 128.0f / 127.0f);
}

TEST(PalvioEffectKnob, ValueLandsOnAStepAndShowsItsNumber)
{
    EffectKnobFixture f;
    EXPECT_EQ(f.knob->valueDisplay(), "128");
    f.knob->setValue(0.5f);
    // 0.5 x 127 = 63.5 rounds up to step 64, and the value then reads back as 64/127 instead of
    // the 0.5 that was set.
    EXPECT_EQ(f.knob->intValue(), 64);
    EXPECT_EQ(f.knob->valueDisplay(), "64");
    EXPECT_FLOAT_EQ(f.knob->value(), 64.0f / 127.0f);

    EXPECT_TRUE(f.knob->changeValue(200));
    EXPECT_EQ(f.knob->intValue(), 127);
    EXPECT_EQ(f.knob->valueDisplay(), "127");
    // The request is clamped to 127, where the knob already stands, so the call reports no change
    // and sends no event. setValue above sends none either, which leaves two events in the log.
    EXPECT_FALSE(f.knob->changeValue(200));
    EXPECT_TRUE(f.knob->changeValue(-3));
    EXPECT_EQ(f.knob->intValue(), 0);
    EXPECT_EQ(f.events.events, (std::vector<std::string>{"value", "value"}));
}

TEST(PalvioEffectKnob, QuickReleaseFlicksTheStep)
{
    const struct {
        const char* name;
        float maximum;
        cg::Point end;
        double after;
        int64_t step;
    } cases[] = {
        {"right", 1.0f, {80, 50}, 0.1, 41},
        {"left", 1.0f, {20, 50}, 0.1, 39},
        {"up", 1.0f, {50, 20}, 0.1, 41},
        {"down", 1.0f, {50, 80}, 0.1, 39},
        {"up on a wide range", 1000.0f, {50, 20}, 0.1, 50},
        {"down on a wide range", 1000.0f, {50, 80}, 0.1, 30},
        {"too short", 1.0f, {58, 56}, 0.1, 40},
        {"too slow", 1.0f, {80, 50}, 0.12, 40},
    };
    for (const auto& c : cases) {
        EffectKnobFixture f;
        f.knob->setMaximum(c.maximum);
        f.knob->changeValue(40);
        // changeValue has just sent a "value" event of its own, which must not count towards the
        // gesture.
        f.events.events.clear();
        auto touch = f.window->touchDown({50, 50}, 5.0);
        f.window->touchMove(touch, c.end, 5.0 + c.after / 2);
        f.window->touchUp(touch, c.end, 5.0 + c.after);
        EXPECT_EQ(f.knob->intValue(), c.step) << c.name;
        // changeValue wrote "40" into the display, but a flick changes the step alone and leaves
        // the text to whoever handles the event.
        EXPECT_EQ(f.knob->valueDisplay(), "40") << c.name << ": the owner shows the new value";
        const std::vector<std::string> expected =
            c.step == 40 ? std::vector<std::string>{"down", "upIn"} : std::vector<std::string>{"down", "value", "upIn"};
        EXPECT_EQ(f.events.events, expected) << c.name;
        EXPECT_FALSE(f.knob->isTracking());
    }
}

TEST(PalvioEffectKnob, LinearDragGrowsWithTheSquareOfTheSpeed)
{
    EffectKnobModeScope linear(UIKnobModeLinear);
    EffectKnobFixture f;
    f.knob->setValue(0.5f);
    // 20 points up in 0.1 s: (20 / 14)^2 / 127 of the range, about two steps.
    auto touch = f.window->touchDown({50, 60}, 1.0);
    // This move falls inside the quiet window and is dropped. The one at 1.13 becomes the
    // reference, so the speed is taken over the 0.1 s from there and not from touch-down.
    f.window->touchMove(touch, {50, 60}, 1.05);
    EXPECT_EQ(f.knob->intValue(), 64) << "quiet after touch-down";
    f.window->touchMove(touch, {50, 60}, 1.13);
    f.window->touchMove(touch, {50, 40}, 1.23);
    EXPECT_EQ(f.knob->intValue(), 66);
    EXPECT_TRUE(f.knob->isTracking());
    // Half the distance downwards twice as slowly moves a sixteenth as far, less than a step.
    f.window->touchMove(touch, {50, 50}, 1.43);
    EXPECT_EQ(f.knob->intValue(), 66);
    // Released 0.5 s after touch-down, far too late for a flick, so the step stays at 66.
    f.window->touchUp(touch, {50, 50}, 1.5);
    EXPECT_EQ(f.events.events, (std::vector<std::string>{"down", "value", "upIn"}));
}

TEST(PalvioEffectKnob, LinearMoveAtTheSameInstantWaitsForTheNextMove)
{
    EffectKnobModeScope linear(UIKnobModeLinear);
    EffectKnobFixture f;
    f.knob->setValue(0.5f);
    auto touch = f.window->touchDown({50, 60}, 1.0);
    f.window->touchMove(touch, {50, 60}, 1.13);
    // No time has passed since the reference, so a speed would mean dividing by zero. The move
    // must leave the reference point at y = 60 too, or the next one would measure 10 points
    // instead of 20.
    f.window->touchMove(touch, {50, 50}, 1.13);
    EXPECT_EQ(f.knob->intValue(), 64);
    EXPECT_TRUE(std::isfinite(f.knob->storedValue()));
    // The next move measures the whole 20 points over its 0.1 s.
    f.window->touchMove(touch, {50, 40}, 1.23);
    EXPECT_EQ(f.knob->intValue(), 66);
}

TEST(PalvioEffectKnob, RotaryDragFollowsTheFingersAngle)
{
    EffectKnobModeScope rotary(UIKnobModeRotary);
    EffectKnobFixture f;
    // Sweep from the lower left (125 degrees) over the top past the lower right end (55 degrees).
    const auto steps = f.drag(EffectKnobFixture::at(125), {EffectKnobFixture::at(125), EffectKnobFixture::at(270),
                                                          EffectKnobFixture::at(0), EffectKnobFixture::at(60),
                                                          EffectKnobFixture::at(190), {52, 49}});
    // The first step is halfway from the current one; the centre is a dead band.
    EXPECT_EQ(steps, (std::vector<int64_t>{0, 63, 102, 127, 28, 28}));
}

TEST(PalvioEffectKnob, FirstRotaryStepMovesHalfway)
{
    EffectKnobModeScope rotary(UIKnobModeRotary);
    EffectKnobFixture f;
    f.knob->changeValue(10);
    // 240 degrees is step 50.
    const auto steps = f.drag(EffectKnobFixture::at(240), {EffectKnobFixture::at(240), EffectKnobFixture::at(240)});
    // The first step is (10 + 50) / 2 = 30, which softens the jump to a finger put down far from
    // the current value. The second move at the same angle arrives at 50.
    EXPECT_EQ(steps, (std::vector<int64_t>{30, 50}));
}

TEST(PalvioEffectKnob, CrossingTheGapPinsTheKnobToTheEndItCameFrom)
{
    EffectKnobModeScope rotary(UIKnobModeRotary);
    const struct {
        double from, to;
        int64_t pinned;
    } cases[] = {{120, 60, 0}, {60, 120, 127}};
    // Both angles lie in the gap at the bottom, on either side of 90 degrees. Going from 120 to 60
    // would jump from the low end to the high one if the angle alone counted. Pinned at 0, the
    // knob later moves to (0 + 63) / 2 = 31; pinned at 127, to 95.
    for (const auto& c : cases) {
        EffectKnobFixture f;
        f.knob->changeValue(40);
        const auto steps =
            f.drag(EffectKnobFixture::at(c.from), {EffectKnobFixture::at(c.to), EffectKnobFixture::at((c.to + 90) / 2),
                                                   EffectKnobFixture::at(270), EffectKnobFixture::at(270)});
        // Pinned until the finger enters the upper half, whose first step moves halfway.
        EXPECT_EQ(steps, (std::vector<int64_t>{c.pinned, c.pinned, (c.pinned + 63) / 2, 63})) << c.from;
    }
}

TEST(PalvioEffectKnob, CancelledTouchEndsTracking)
{
    EffectKnobFixture f;
    auto touch = f.window->touchDown({50, 50}, 1.0);
    EXPECT_TRUE(f.knob->isTracking());
    f.window->touchCancel(touch, 1.2);
    EXPECT_FALSE(f.knob->isTracking());
    EXPECT_EQ(f.events.events, (std::vector<std::string>{"down", "cancel"}));
}

TEST(PalvioEffectKnob, HelpersFollowTheKnobsGeometry)
{
    SVPalvioEffectKnob knob({0, 0, 100, 100});
    const struct {
        cg::Point p;
        int region;
        // Region 2 is the upper half including the middle line, 0 the lower left and 1 the lower
        // right including the centre column. The dead band is the middle square from 25 to 75, so
        // (50, 76) is just outside it.
        bool dead;
    } points[] = {{{50, 50}, 2, true}, {{30, 51}, 0, true}, {{50, 76}, 1, false}, {{10, 90}, 0, false},
                  {{90, 10}, 2, false}};
    for (const auto& c : points) {
        EXPECT_EQ(knob.fingerPosition(c.p), c.region) << c.p.x << "," << c.p.y;
        EXPECT_EQ(knob.inKnobsDeadBand(c.p), c.dead) << c.p.x << "," << c.p.y;
    }
    EXPECT_EQ(knob.deadbandRect(), cg::Rect(25, 25, 50, 50));
    knob.setKnobResolution(512);
    EXPECT_FLOAT_EQ(knob.calcLinearSens(), 2.0f);
    knob.setMinimum(3.0f);
    const struct {
        int64_t v, rounded;
    } rounding[] = {{17, 13}, {18, 23}, {8, 13}, {7, 3}, {-2, -7}, {-3, -7}};
    // Values snap to tens counted from the minimum: 3, 13, 23 and so on. Halves go away from zero:
    // 18 is 1.5 tens above 3 and becomes 23, while -2 is half a ten below and becomes -7.
    for (const auto& c : rounding)
        EXPECT_EQ(knob.calcRoundedValue(c.v), c.rounded) << c.v;
}

TEST(PalvioEffectKnob, DrawsTrackValueSectorAndHoleOverWhatLiesBelow)
{
    const uint32_t kKnobColor = 0xFFCADAE0u;
    const uint32_t kBlue = 0xFF0000FFu;
    auto panel = std::make_shared<ui::View>(cg::Rect(0, 0, 60, 60));
    panel->setBackgroundColor(ui::Color::blueColor());
    auto knob = std::make_shared<SVPalvioEffectKnob>(cg::Rect(0, 0, 60, 60));
    panel->addSubview(knob);
    const auto draw = [&](int64_t step) {
        knob->changeValue(step);
        // changeValue has just set the number as the text; it is emptied afterwards so that no
        // digit covers the hole's middle pixel.
        knob->setValueDisplay("");
        return ui::renderToImage(*panel);
    };
    auto full = draw(127);
    ASSERT_TRUE(full && full->cgImage());
    EXPECT_EQ(full->cgImage()->pixel(30, 8), kKnobColor) << "top";
    EXPECT_EQ(full->cgImage()->pixel(52, 30), kKnobColor) << "right";
    EXPECT_EQ(full->cgImage()->pixel(30, 52), kBlue) << "the gap at the bottom shows the panel";
    EXPECT_EQ(full->cgImage()->pixel(1, 1), kBlue) << "outside the disc";
    EXPECT_EQ(full->cgImage()->pixel(30, 30), 0xFF000000u) << "hole";

    auto half = draw(64);
    // Step 64 fills the dial from the lower left to about the top, so the left pixel is covered
    // and the right one shows the bare track.
    EXPECT_EQ(half->cgImage()->pixel(8, 30), kKnobColor) << "left";
    const uint32_t track = half->cgImage()->pixel(52, 30);
    EXPECT_NE(track, kKnobColor);
    EXPECT_NE(track, kBlue) << "the faint track lightens the panel";
    // Blue stays at full strength through the track, so the panel beneath shows through.
    EXPECT_EQ(track & 0xFFu, 0xFFu);

    knob->setValueDisplay("88");
    auto text = ui::renderToImage(*panel);
    // Glyph shapes depend on the font, so the test asks for some pure white within the hole's area
    // instead of comparing exact pixels.
    int white = 0;
    for (int y = 20; y < 45; ++y)
        for (int x = 15; x < 45; ++x)
            white += text->cgImage()->pixel(x, y) == 0xFFFFFFFFu;
    EXPECT_GT(white, 0) << "the number is drawn in white across the hole";
}
