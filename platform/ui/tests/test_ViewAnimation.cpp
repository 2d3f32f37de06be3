/*
 * Checks how block-based view animations set values, record layer animations and report
 * completion. The view takes its end values as soon as the block has run, while the layer keeps an
 * animation for each changed property. Completion comes later through the main run loop, which
 * runs on a virtual clock that runFor moves forward.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/Clock.h"
#include "foundation/RunLoop.h"
#include "ui/View.h"

using ui::View;

class ViewAnimation : public ::testing::Test {
protected:
    void SetUp() override
    {
        fnd::RunLoop::main().reset();
        fnd::RunLoop::main().setClock(clock);
    }
    void TearDown() override { fnd::RunLoop::main().reset(); }

    std::shared_ptr<fnd::VirtualClock> clock = std::make_shared<fnd::VirtualClock>();
    std::shared_ptr<View> view = std::make_shared<View>(cg::Rect(0, 0, 100, 100));
};

TEST_F(ViewAnimation, EndStateAppliesAtOnceAndCompletionWaitsForTheVirtualClock)
{
    std::vector<bool> completions;
    View::animateWithDuration(
        0.5, 0.25, ui::AnimationOptions::CurveLinear,
        [&] {
            view->setFrame({10, 20, 50, 60});
            view->setAlpha(0.0);
        },
        [&](bool finished) { completions.push_back(finished); });

    EXPECT_EQ(view->frame(), cg::Rect(10, 20, 50, 60));
    EXPECT_DOUBLE_EQ(view->alpha(), 0.0);
    auto opacity = view->layer()->animationForKey("opacity");
    ASSERT_TRUE(opacity);
    // The animation starts from the alpha the view had before the block.
    EXPECT_EQ(std::get<double>(opacity->fromValue), 1.0);
    EXPECT_EQ(opacity->timingFunction, ca::TimingFunction::Linear);
    // A frame change is recorded as two parts: the centre moves from (50, 50) to (35, 50) and the
    // size goes from 100 x 100 to 50 x 60.
    EXPECT_TRUE(view->layer()->animationForKey("position"));
    EXPECT_TRUE(view->layer()->animationForKey("bounds"));
    EXPECT_FALSE(view->layer()->animationForKey("transform")); // unchanged: nothing recorded

    fnd::RunLoop::main().runUntilIdle();
    // Delay and duration add up to 0.75 seconds, so 0.7 is just too early and a further 0.1 is
    // enough.
    fnd::RunLoop::main().runFor(0.7);
    EXPECT_TRUE(completions.empty());
    fnd::RunLoop::main().runFor(0.1);
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_TRUE(view->layer()->animationKeys().empty());
}

TEST_F(ViewAnimation, ZeroDurationAndDisabledAnimationsRecordNothingButStillComplete)
{
    int completions = 0;
    View::animateWithDuration(0.0, [&] { view->setAlpha(0.5); }, [&](bool) { ++completions; });
    EXPECT_TRUE(view->layer()->animationKeys().empty());
    EXPECT_EQ(completions, 0); // never synchronously
    // Even without a duration the completion is queued on the run loop and needs a turn of it.
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(completions, 1);

    // The inner call switches recording off although the outer one asks for a full second.
    View::animateWithDuration(1.0, [&] { View::performWithoutAnimation([&] { view->setCenter({5, 5}); }); });
    EXPECT_EQ(view->center(), (cg::Point{5, 5}));
    EXPECT_TRUE(view->layer()->animationKeys().empty());
}

TEST_F(ViewAnimation, RepeatingAnimationsNeverComplete)
{
    bool completed = false;
    View::animateWithDuration(
        0.2, 0.0, ui::AnimationOptions::Repeat | ui::AnimationOptions::Autoreverse,
        [&] { view->setTransform(cg::AffineTransform::makeScale(2, 2)); }, [&](bool) { completed = true; });
    // Twenty-five times the duration passes, and the animation is still on the layer.
    fnd::RunLoop::main().runFor(5.0);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(view->layer()->animationForKey("transform"));
}
