/*
 * Exercises a knob that turns its value into a whole step, the step into a frame of an image
 * strip, and touches into step changes. Touches go through a window with explicit timestamps, so
 * speed and duration are set by the test and no clock is involved. A quick release is a flick,
 * while a touch held longer first anchors and then drags, in linear or rotary fashion depending on
 * a shared preference. Because that preference outlives a test, the rotary tests change it through
 * a scope object that puts linear mode back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "TempDir.h"
#include "foundation/Bundle.h"
#include "ui/SMKnobPreference.h"
#include "ui/SVOptSliderButton.h"
#include "ui/Window.h"

namespace {

// Spacing between moves in the drag tests, in seconds. The expected steps depend on it, since
// linear drags are measured by speed.
constexpr double kTick = 1.0 / 60.0;

struct KnobFixture {
    // The handler captures this, so a fixture has to stay where it was built. A copy's knob would
    // still count into the original.
    KnobFixture()
    {
        window->addSubview(knob);
        knob->addTarget([this](ui::Control&) { ++valueEvents; }, ui::ControlEvents::ValueChanged);
    }
    // A point at `degrees` clockwise from straight down, 40 points from the centre.
    static cg::Point around(double degrees)
    {
        // With y growing downwards, 0 degrees is (50, 90), 90 is (10, 50) on the left and 180 is
        // (50, 10) at the top. The knob sits at the window's origin, so these points hold for
        // both.
        const double r = degrees * M_PI / 180.0;
        return {50 - 40 * std::sin(r), 50 + 40 * std::cos(r)};
    }
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(cg::Rect(0, 0, 300, 300));
    std::shared_ptr<SVOptSliderButton> knob = std::make_shared<SVOptSliderButton>(cg::Rect(0, 0, 100, 100));
    int valueEvents = 0;
};

// Sets the shared knob mode for one test and restores linear tracking afterwards.
struct KnobModeScope {
    explicit KnobModeScope(int mode) { SMKnobPreference::sharedInstance().setDefaultKnobMode(mode); }
    ~KnobModeScope() { SMKnobPreference::sharedInstance().setDefaultKnobMode(UIKnobModeLinear); }
};

// Scale 1.0 makes points and pixels the same, so the frame positions can be given in pixel rows.
std::shared_ptr<ui::Image> stripWithRedFrame(int width, int height, int frameTop, int frameHeight)
{
    return ui::Image::imageWithSize({double(width), double(height)}, 1.0, false, [&](cg::Context& c) {
        c.setFillColor({1, 0, 0, 1});
        c.fillRect(cg::Rect(0, frameTop, width, frameHeight));
    });
}

} // namespace

// A mode other than linear or rotary is ignored and the previous one stays. A knob's own mode 2 is
// returned as it is, while 0 falls back to the shared default.
TEST(KnobPreference, AcceptsOnlyLinearOrRotaryAndResolvesOwnModesFirst)
{
    auto& preference = SMKnobPreference::sharedInstance();
    EXPECT_EQ(preference.defaultKnobMode(), UIKnobModeLinear);
    preference.setDefaultKnobMode(3);
    EXPECT_EQ(preference.defaultKnobMode(), UIKnobModeLinear);
    EXPECT_EQ(SMKnobPreference::knobModeFor(2), 2);
    EXPECT_EQ(SMKnobPreference::knobModeFor(0), UIKnobModeLinear);
}

TEST(FilmstripKnob, ValueIsThePositionOfTheQuantisedStep)
{
    KnobFixture f;
    // The default range has steps 0 to 127. 0.5 * 127 is 63.5, which rounds up to 64, so value()
    // reads back 64/127 and not 0.5. Setting it from code sends no ValueChanged event.
    f.knob->setValue(0.5f);
    EXPECT_EQ(f.knob->intValue(), 64);
    EXPECT_FLOAT_EQ(f.knob->value(), 64.0f / 127.0f);
    EXPECT_EQ(f.valueEvents, 0);
}

TEST(FilmstripKnob, StepsAreSpreadOverTheFrames)
{
    KnobFixture f;
    f.knob->setAnimatingImagesName("knob", 64);
    // The frame is step * 63 / 127 rounded down: step 64 gives 31.7 and so frame 31, and only the
    // last step reaches frame 63.
    const struct { int step; int frame; } cases[] = {{127, 63}, {64, 31}, {1, 0}, {0, 0}};
    for (const auto& c : cases) {
        f.knob->changeValue(c.step);
        EXPECT_EQ(f.knob->calculateImageValue(), c.frame) << "step " << c.step;
    }
}

TEST(FilmstripKnob, SlicesFrameOutOfTheStrip)
{
    KnobFixture f;
    f.knob->setAnimatingImagesName("knob", 128);
    // 12800 rows over 128 frames make 100 rows a frame, so frame 5 covers rows 500 to 599, exactly
    // the red band.
    auto strip = stripWithRedFrame(100, 12800, 500, 100);
    auto frame5 = f.knob->slice(5, strip);
    ASSERT_TRUE(frame5);
    EXPECT_EQ(frame5->cgImage()->width(), 100);
    EXPECT_EQ(frame5->cgImage()->height(), 100);
    EXPECT_EQ(frame5->cgImage()->pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(frame5->cgImage()->pixel(99, 99), 0xFFFF0000u);
    // The last row of frame 4 is row 499, just above the band. Red there would mean the cut is off
    // by a row.
    EXPECT_NE(f.knob->slice(4, strip)->cgImage()->pixel(0, 99), 0xFFFF0000u);
}

TEST(FilmstripKnob, SingleFrameImagesTakePrecedenceOverTheStrip)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "Resources/knob");
    // Each picture has its own width, so the width of a result tells its source: 10 for the strip,
    // 7 for the subfolder and 9 for the file beside the strip.
    stripWithRedFrame(10, 1280, 0, 10)->writePNG(dir / "Resources/knob.png");
    stripWithRedFrame(7, 7, 0, 7)->writePNG(dir / "Resources/knob/knob_5.png");
    stripWithRedFrame(9, 9, 0, 9)->writePNG(dir / "Resources/knob_6.png");
    ui::Image::clearCache();
    fnd::Bundle bundle(dir.path());

    // Declared after the bundle, so the knob that was given a pointer to it is destroyed first.
    KnobFixture f;
    f.knob->setAnimatingImagesName("knob", 128, &bundle);
    EXPECT_EQ(f.knob->cropImage(5)->cgImage()->width(), 7);
    EXPECT_EQ(f.knob->cropImage(6)->cgImage()->width(), 9);
    EXPECT_FALSE(f.knob->allImages());

    f.knob->changeValue(7);
    f.knob->displayIfNeeded();
    EXPECT_EQ(f.knob->imageIndex(), 7);
    // The strip is loaded only once a step without a picture of its own has to be shown.
    ASSERT_TRUE(f.knob->allImages());
    EXPECT_EQ(f.knob->imageLayer()->contents()->width(), 10);
    // Keeps this bundle's "knob" pictures from being found in the cache by a later test.
    ui::Image::clearCache();
}

TEST(FilmstripKnob, QuickReleaseFlicksByOneStepOrTenOnWideRanges)
{
    // Up and right raise the value, left and down lower it. Eight points are too short for a flick
    // and 0.2 s is too slow, even over 30 points. With a maximum of 255 one flick moves ten steps,
    // from 40 to 50 or 30.
    const struct {
        double seconds;
        cg::Point offset;
        float maximum;
        int start;
        int expected;
    } cases[] = {
        {0.05, {0, -15}, 1, 40, 41},  {0.05, {15, 0}, 1, 40, 41},  {0.05, {-15, 0}, 1, 40, 39},
        {0.05, {0, 8}, 1, 40, 40},    {0.2, {0, -30}, 1, 40, 40},  {0.05, {0, -15}, 255, 40, 50},
        {0.05, {0, 15}, 255, 40, 30},
    };
    for (const auto& c : cases) {
        KnobFixture f;
        f.knob->setMaximum(c.maximum);
        if (c.maximum > 1)
            f.knob->setKnobResolution(256);
        f.knob->changeValue(c.start);
        auto touch = f.window->touchDown({50, 50}, 10.0);
        f.window->touchUp(touch, {50 + c.offset.x, 50 + c.offset.y}, 10.0 + c.seconds);
        EXPECT_EQ(f.knob->intValue(), c.expected) << c.seconds << " " << c.offset.x << "," << c.offset.y;
    }
}

TEST(FilmstripKnob, LinearDragFollowsTheSquareOfItsSpeed)
{
    KnobFixture f;
    auto touch = f.window->touchDown({50, 50}, 1.0);
    f.window->touchMove(touch, {50, 50}, 1.1); // inside the flick window: ignored
    f.window->touchMove(touch, {50, 50}, 1.2); // first move after it: anchors only
    EXPECT_EQ(f.knob->intValue(), 0);
    // Four points up within one tick make three steps. This is the reference for the slower moves
    // below.
    f.window->touchMove(touch, {50, 46}, 1.2 + kTick);
    EXPECT_EQ(f.knob->intValue(), 3);
    EXPECT_NEAR(f.knob->storedValue(), 3.0f / 127.0f, 1e-6);

    // Slow moves of a fraction of a step each still add up.
    for (int i = 2; i < 14; ++i)
        f.window->touchMove(touch, {50, 46.0 - (i - 1)}, 1.2 + i * kTick);
    // One point a tick is a quarter of the speed, so by the square law about 3/16 of a step.
    // Rounding each move to whole steps would leave the knob at 3.
    EXPECT_GT(f.knob->intValue(), 3);
    f.window->touchUp(touch, {50, 30}, 2.0);
}

TEST(FilmstripKnob, MovesAtTheSameInstantAreMeasuredWithTheNextOne)
{
    KnobFixture f;
    auto touch = f.window->touchDown({50, 50}, 1.0);
    f.window->touchMove(touch, {50, 50}, 1.2);
    // No time has passed since the anchor, so a speed cannot be worked out. The distance is kept,
    // and the next move counts the full four points from 50 to 46, giving three steps as in a
    // single move.
    f.window->touchMove(touch, {50, 48}, 1.2);
    EXPECT_EQ(f.knob->intValue(), 0);
    f.window->touchMove(touch, {50, 46}, 1.2 + kTick);
    EXPECT_EQ(f.knob->intValue(), 3);
}

TEST(FilmstripKnob, RotaryModeFollowsTheFingerAroundTheCentre)
{
    KnobModeScope rotary(UIKnobModeRotary);
    KnobFixture f;
    auto touch = f.window->touchDown(KnobFixture::around(180), 1.0);
    f.window->touchMove(touch, KnobFixture::around(180), 1.2);
    // The sweep runs from 30 to 330 degrees and rounds down: 90 degrees is 60/300 * 127 = 25.4,
    // step 25, and -90 is 270 degrees, step 101. Jumping from 30 to -30 crosses the gap at the
    // bottom, so the knob stays at 0 until the finger comes back round. Reached from -90 instead,
    // -30 is the upper end, 127.
    const struct { double degrees; int step; } path[] = {
        {180, 63}, {90, 25}, {30, 0}, {-30, 0}, // straight into the lower right: pinned low
        {-60, 0},  {180, 63}, {-90, 101}, {-30, 127}};
    double t = 1.2;
    for (const auto& p : path) {
        f.window->touchMove(touch, KnobFixture::around(p.degrees), t += kTick);
        EXPECT_EQ(f.knob->intValue(), p.step) << p.degrees;
    }
    f.window->touchUp(touch, KnobFixture::around(-30), t + 1);
}

TEST(FilmstripKnob, FourStepKnobSweepsNinetyDegrees)
{
    KnobModeScope rotary(UIKnobModeRotary);
    KnobFixture f;
    f.knob->setKnobResolution(4);
    auto touch = f.window->touchDown(KnobFixture::around(180), 1.0);
    f.window->touchMove(touch, KnobFixture::around(180), 1.2);
    // The 90 degrees are centred on the top, from 135 to 225. 170 degrees is 35/90 * 3 = 1.17,
    // step 1, and angles beyond either end hold at 0 or 3.
    const struct { double degrees; int step; } path[] = {{100, 0}, {136, 0}, {170, 1}, {225, 3}, {260, 3}};
    double t = 1.2;
    for (const auto& p : path) {
        f.window->touchMove(touch, KnobFixture::around(p.degrees), t += kTick);
        EXPECT_EQ(f.knob->intValue(), p.step) << p.degrees;
    }
}
