/*
 * Table-driven tests cover the path string helpers, and fixture-based tests cover the touch
 * ripples and the repeating timer object. The timed tests share the process-wide main run loop,
 * which the base fixture puts on a virtual clock, so animations and timers advance when a test
 * calls runFor and not with real time. A test therefore triggers something, runs the loop for a
 * chosen span and then looks at the views or the recorded ticks. The ripple fixture adds an editor
 * view with a pad inside it on top of that set-up.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "foundation/Clock.h"
#include "foundation/RunLoop.h"
#include "ui/AUv3RippleAnimationController.h"
#include "ui/AUv3TimerObject.h"
#include "ui/NSStringVelmarUtil.h"

namespace {

TEST(NSStringVelmarUtil, ReplacesEveryIllegalCharacterAndAlwaysFinishes) {
    struct Case {
        std::string text, replacement, expected;
    };
    const Case cases[] = {
        {"a/b:c", "_", "a_b_c"},
        {"abc", "_", "abc"},
        {"\"\\/<>?:*|", "-", "---------"},
        {"a?b", "", "ab"},
        {"Pad: Lead/Bass", " ", "Pad  Lead Bass"},
        {"Größe/Maß", "_", "Größe_Maß"},
        // A replacement holding illegal characters itself must neither loop nor leave them in.
        {"a/b", "/", "ab"},
        {"a:b", "x:y", "axyb"},
        {"", "_", ""},
    };
    // Illegal characters are dropped from the replacement itself: "x:y" acts as "xy", so "a:b"
    // gives "axyb", and "/" acts as an empty string, so "a/b" gives "ab".
    for (const auto& c : cases)
        EXPECT_EQ(NSStringVelmarUtil::stringByReplacingIllegalPathCharactersWithString(c.text, c.replacement),
                  c.expected)
            << c.text << " with '" << c.replacement << "'";
}

// The number handed back is the next one to try, not the one found: "Song - 9" yields 10. Only the
// last " - N" is split off, a name without one yields 1, and a number too large for int64_t is
// held at INT64_MAX instead of wrapping.
TEST(NSStringVelmarUtil, CoreNameSplitsOffATrailingNumber) {
    struct Case {
        std::string name, core;
        int64_t number;
    };
    const Case cases[] = {
        {"Song - 9", "Song", 10},      {"Song -9", "Song -9", 1},
        {"Song - 9a", "Song - 9a", 1}, {"Song", "Song", 1},
        {"A - 1 - 2", "A - 1", 3},     {" - 0", "", 1},
        {"Song - ", "Song - ", 1},     {"Mix - 99999999999999999999", "Mix", INT64_MAX},
    };
    for (const auto& c : cases) {
        // No case expects -1, so a call that leaves the out parameter untouched fails.
        int64_t number = -1;
        EXPECT_EQ(NSStringVelmarUtil::coreName(c.name, number), c.core) << c.name;
        EXPECT_EQ(number, c.number) << c.name;
    }
}

// Counting starts after the number the name already carries and skips taken names. "Loop.wav"
// tries 1, which exists, and gets 2, while "Loop - 3.wav" goes straight to 4. At the largest
// int64_t there is no next number, so the whole name becomes the core and gets " - 1". The leading
// dot of ".hidden" does not start an extension, so its number goes at the end.
TEST(NSStringVelmarUtil, GoodPathNumbersUntilANameIsFree) {
    TempDir dir;
    for (const char* name : {"Loop.wav", "Loop - 1.wav", "Loop - 3.wav", "Kit", "Kit - 1", ".hidden",
                             "Big - 9223372036854775807.wav"})
        std::ofstream(dir / name) << "x";
    // A folder occupies its name just as a file does.
    std::filesystem::create_directory(dir / "Folder");

    struct Case {
        std::string name, expected;
    };
    const Case cases[] = {
        {"New.wav", "New.wav"},
        {"Loop.wav", "Loop - 2.wav"},
        {"Loop - 3.wav", "Loop - 4.wav"},
        {"Loop - 1.wav", "Loop - 2.wav"},
        {"Kit", "Kit - 2"},
        {"Folder", "Folder - 1"},
        {".hidden", ".hidden - 1"},
        {"Big - 9223372036854775807.wav", "Big - 9223372036854775807 - 1.wav"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NSStringVelmarUtil::getGoodPath(dir / c.name), dir / c.expected) << c.name;
}

// Shared leading components are dropped and each one left in the base becomes "../". From
// "/a/b/x/y" to "/a/b/c/d.txt" that is two steps up, then "c/d.txt". With an empty base, or a
// relative path against an absolute base, the path comes back unchanged.
TEST(NSStringVelmarUtil, RelativePathForBasePath) {
    struct Case {
        std::string path, base, expected;
    };
    const Case cases[] = {
        {"/a/b/c/d.txt", "/a/b/x/y", "../../c/d.txt"},
        {"/a/b/c", "/a/b", "c"},
        {"/a/b", "/a/b", ""},
        {"/a/b", "/a/b/c", "../"},
        {"/a/b/c", "/a/b/", "c"},
        {"/x/y", "", "/x/y"},
        {"a/b", "/a", "a/b"},
        {"Samples/Kick.wav", "Samples", "Kick.wav"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NSStringVelmarUtil::relativePathForBasePath(c.path, c.base), c.expected)
            << c.path << " from " << c.base;
}

class RunLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::RunLoop::main().reset();
        fnd::RunLoop::main().setClock(clock);
    }
    // The enabled switch is static, so a test that stopped early with it off would silence ripples
    // in later tests. TearDown runs even after a failed ASSERT.
    void TearDown() override {
        AUv3RippleAnimationController::setEnabled(true);
        fnd::RunLoop::main().reset();
    }

    // Starting at 10 rather than 0 makes the recorded tick times absolute: a first tick after 0.25
    // s is seen at 10.25.
    std::shared_ptr<fnd::VirtualClock> clock = std::make_shared<fnd::VirtualClock>(10.0);
};

class RippleTest : public RunLoopTest {
protected:
    std::shared_ptr<ui::View> editor = std::make_shared<ui::View>(cg::Rect(0, 0, 600, 400));
    std::shared_ptr<ui::View> pad = std::make_shared<ui::View>(cg::Rect(100, 50, 200, 200));
    // Members are initialised in declaration order, so this has to stay below editor, which it is
    // built from.
    AUv3RippleAnimationController ripples{editor};

    void SetUp() override {
        RunLoopTest::SetUp();
        editor->addSubview(pad);
    }
};

TEST_F(RippleTest, RingGrowsFromAThirdToTwiceTheSizeAndFreesItsViewWhenDone) {
    // The touch is in the pad's coordinates. With the pad at (100, 50) it lands at (160, 80) in
    // the editor, and twice 30 x 60 centred there gives the frame (130, 20, 60, 120) expected
    // below.
    ripples.touchDown(*pad, {60, 30}, {30, 60}, ui::Color::redColor());
    ASSERT_EQ(ripples.rippleViews().size(), 1u);
    const auto ring = ripples.rippleViews().front();
    EXPECT_EQ(ring->superview(), editor.get());
    EXPECT_FALSE(ring->isHidden());
    EXPECT_EQ(ring->tintColor(), ui::Color::redColor());
    ASSERT_TRUE(ring->image());
    EXPECT_EQ(ring->image()->renderingMode(), ui::ImageRenderingMode::AlwaysTemplate);
    EXPECT_EQ(ring->image()->size(), (cg::Size{160, 160}));
    // End state in the editor's coordinates; the start is recorded on the animation.
    EXPECT_EQ(ring->frame(), cg::Rect(130, 20, 60, 120));
    EXPECT_EQ(ring->alpha(), 0.0);
    const auto bounds = ring->layer()->animationForKey("bounds");
    ASSERT_TRUE(bounds);
    EXPECT_EQ(std::get<cg::Rect>(bounds->fromValue).size, (cg::Size{10, 20}));
    EXPECT_EQ(bounds->duration, 0.5);
    EXPECT_EQ(bounds->timingFunction, ca::TimingFunction::Linear);
    EXPECT_EQ(ring->center(), (cg::Point{160, 80})) << "the ring grows around the touch";

    // 0.49 s stops just short of the 0.5 s duration and the next 0.02 s passes it, which pins the
    // clean-up to the end of the animation.
    fnd::RunLoop::main().runFor(0.49);
    EXPECT_FALSE(ring->isHidden());
    fnd::RunLoop::main().runFor(0.02);
    EXPECT_TRUE(ring->isHidden());
    EXPECT_FALSE(ring->image());
}

TEST_F(RippleTest, RapidTouchesUseMoreViewsAndIdleViewsAreReused) {
    ripples.touchDown(*pad, {10, 10}, {40, 40}, ui::Color::blueColor());
    fnd::RunLoop::main().runFor(0.2);
    // The first ring is still running after 0.2 s, so it cannot be taken over and a second view is
    // needed.
    ripples.touchDown(*pad, {90, 90}, {40, 40}, ui::Color::blueColor());
    ASSERT_EQ(ripples.rippleViews().size(), 2u);
    const auto first = ripples.rippleViews()[0];

    fnd::RunLoop::main().runFor(0.6);
    for (const auto& ring : ripples.rippleViews())
        EXPECT_TRUE(ring->isHidden());
    ripples.touchDown(*pad, {50, 50}, {40, 40}, ui::Color::greenColor());
    EXPECT_EQ(ripples.rippleViews().size(), 2u);
    EXPECT_FALSE(first->isHidden());
    EXPECT_EQ(first->tintColor(), ui::Color::greenColor());

    // The green ring is still animating here, so its removal happens with a completion pending.
    ripples.didReceiveMemoryWarning();
    EXPECT_TRUE(ripples.rippleViews().empty());
    EXPECT_EQ(editor->subviews().size(), 1u) << "only the pad is left";
    fnd::RunLoop::main().runFor(1.0); // completions of removed rings find nothing
}

TEST_F(RippleTest, DisabledClassOrMissingTargetDrawsNothing) {
    AUv3RippleAnimationController other(editor);
    AUv3RippleAnimationController::setEnabled(false);
    ripples.touchDown(*pad, {10, 10}, {40, 40}, ui::Color::blueColor());
    other.touchDown(*pad, {10, 10}, {40, 40}, ui::Color::blueColor());
    EXPECT_TRUE(ripples.rippleViews().empty());
    EXPECT_TRUE(other.rippleViews().empty());
    // Switching back on takes effect for a controller that existed while the class was disabled.
    AUv3RippleAnimationController::setEnabled(true);
    other.touchDown(*pad, {10, 10}, {40, 40}, ui::Color::blueColor());
    EXPECT_EQ(other.rippleViews().size(), 1u);

    AUv3RippleAnimationController orphan(nullptr);
    orphan.touchDown(*pad, {10, 10}, {40, 40}, ui::Color::blueColor());
    EXPECT_TRUE(orphan.rippleViews().empty());
}

class TickCounter : public AUv3TimerObjectDelegate {
public:
    void timerFiredFunction(fnd::Timer&, AUv3TimerObject& sender) override {
        ticks.push_back(fnd::RunLoop::main().now());
        lastSender = &sender;
    }
    std::vector<double> ticks;
    AUv3TimerObject* lastSender = nullptr;
};

TEST_F(RunLoopTest, TimerObjectTicksItsDelegateAndRestartsWithANewInterval) {
    auto delegate = std::make_shared<TickCounter>();
    AUv3TimerObject timer;
    timer.setDelegate(delegate);
    timer.startWithInterval(0.05);
    // The second start replaces the first timer. Had the 0.05 s one survived, ticks would begin at
    // 10.05.
    timer.startWithInterval(0.25);
    EXPECT_EQ(fnd::RunLoop::main().timerCount(), 1u);
    fnd::RunLoop::main().runFor(1.0);
    // Multiples of 0.25 are exact in binary, so the doubles can be compared directly. The tick at
    // 11.0 shows that runFor includes its end time.
    EXPECT_EQ(delegate->ticks, (std::vector<double>{10.25, 10.5, 10.75, 11.0}));
    EXPECT_EQ(delegate->lastSender, &timer);

    timer.stop();
    EXPECT_FALSE(timer.timer());
    fnd::RunLoop::main().runFor(1.0);
    EXPECT_EQ(delegate->ticks.size(), 4u);
    timer.stop(); // stopping a stopped timer is harmless
}

TEST_F(RunLoopTest, TicksWithoutDelegateOrAfterReleaseAreDropped) {
    auto delegate = std::make_shared<TickCounter>();
    {
        AUv3TimerObject timer;
        timer.setDelegate(delegate);
        timer.startWithInterval(0.1);
        fnd::RunLoop::main().runFor(0.1);
        EXPECT_EQ(delegate->ticks.size(), 1u);
        // The test gives up its reference while the timer runs. The next tick has no one to go to,
        // yet the timer must stay valid.
        delegate.reset();
        fnd::RunLoop::main().runFor(0.1);
        EXPECT_TRUE(timer.timer()->isValid());
        delegate = std::make_shared<TickCounter>();
        // The fresh delegate outlives the timer object, so a tick arriving after the scope ends
        // would be counted.
        timer.setDelegate(delegate);
    }
    fnd::RunLoop::main().runFor(1.0);
    EXPECT_TRUE(delegate->ticks.empty()) << "a released timer object no longer ticks";
}

} // namespace
