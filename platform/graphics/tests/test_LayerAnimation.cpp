/*
 * Runs layer animations, transactions and layer time conversion against a virtual clock. Adding an
 * animation fixes its begin time, runFor takes the main run loop to chosen moments, and completion
 * callbacks write into locals that the test then checks. The main run loop is shared state, so the
 * fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/Clock.h"
#include "foundation/RunLoop.h"
#include "graphics/Layer.h"
#include "graphics/Transaction.h"

class LayerAnimation : public ::testing::Test {
protected:
    void SetUp() override
    {
        fnd::RunLoop::main().reset();
        fnd::RunLoop::main().setClock(clock);
    }
    void TearDown() override { fnd::RunLoop::main().reset(); }

    // GoogleTest builds a new fixture object for each test, so no test inherits another's clock.
    std::shared_ptr<fnd::VirtualClock> clock = std::make_shared<fnd::VirtualClock>();
};

TEST_F(LayerAnimation, RecordLastsItsDurationThenCompletes)
{
    auto layer = ca::Layer::layer();
    std::vector<bool> finished;
    ca::Animation a;
    a.keyPath = "opacity";
    a.fromValue = 1.0;
    a.toValue = 0.0;
    a.duration = 0.5;
    a.delay = 0.25;
    a.completion = [&](bool f) { finished.push_back(f); };
    layer->addAnimation(a, "fade");

    ASSERT_TRUE(layer->animationForKey("fade"));
    // Added at time 0 with a delay of 0.25, the animation runs from 0.25 to 0.75; the checks at
    // 0.7 and 0.8 lie on either side of its end.
    EXPECT_DOUBLE_EQ(layer->animationForKey("fade")->beginTime, 0.25);
    fnd::RunLoop::main().runFor(0.7);
    EXPECT_TRUE(finished.empty());
    EXPECT_TRUE(layer->animationForKey("fade"));
    fnd::RunLoop::main().runFor(0.1);
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_FALSE(layer->animationForKey("fade"));
}

TEST_F(LayerAnimation, RemovedOrReplacedAnimationsCompleteUnfinishedOnce)
{
    auto layer = ca::Layer::layer();
    std::vector<int> log;
    ca::Animation a;
    a.duration = 1.0;
    a.completion = [&](bool f) { log.push_back(f ? 1 : 0); };
    layer->addAnimation(a, "k");
    layer->addAnimation(a, "k"); // replaces the first
    layer->removeAllAnimations();
    // This goes past the 1.0 both animations would have lasted, so a second call of either
    // completion would show in the log.
    fnd::RunLoop::main().runFor(2.0);
    EXPECT_EQ(log, (std::vector<int>{0, 0}));
}

TEST_F(LayerAnimation, TransactionCompletionWaitsForItsLongestAnimation)
{
    auto layer = ca::Layer::layer();
    bool done = false;
    ca::Transaction::begin();
    ca::Transaction::setCompletionBlock([&] { done = true; });
    ca::Animation a;
    a.duration = 0.3;
    layer->addAnimation(a, "a");
    a.duration = 0.6;
    // The new key lets both animations run; at 0.5 the one of 0.3 is over and only this one holds
    // the block back.
    layer->addAnimation(a, "b");
    ca::Transaction::commit();
    fnd::RunLoop::main().runFor(0.5);
    EXPECT_FALSE(done);
    fnd::RunLoop::main().runFor(0.2);
    EXPECT_TRUE(done);
}

TEST_F(LayerAnimation, ReleasedLayerStillCompletesItsAnimation)
{
    bool finished = false;
    {
        // The inner scope drops the test's own reference to the layer before time moves on.
        auto layer = ca::Layer::layer();
        ca::Animation a;
        a.duration = 0.1;
        a.completion = [&](bool f) { finished = f; };
        layer->addAnimation(a, "x");
    }
    fnd::RunLoop::main().runFor(0.2);
    EXPECT_TRUE(finished);
}

// Local time runs at the layer's speed from its begin time plus its offset, through every
// superlayer; a paused layer (speed 0, offset = the time it paused at) holds still, and a
// resumed one continues from where it paused.
TEST_F(LayerAnimation, LocalTimeFollowsSpeedOffsetAndBeginTimeThroughTheTree)
{
    auto root = ca::Layer::layer();
    auto child = ca::Layer::layer();
    root->addSublayer(child);
    clock->set(10.0);
    EXPECT_DOUBLE_EQ(child->convertTimeFromLayer(ca::currentMediaTime(), nullptr), 10.0);

    root->setSpeed(2.0);
    root->setBeginTime(4.0);
    child->setTimeOffset(1.0);
    // Root gives (10 - 4) * 2 = 12, and child adds its offset of 1 to make 13.
    EXPECT_DOUBLE_EQ(root->convertTimeFromLayer(10.0, nullptr), 12.0);
    EXPECT_DOUBLE_EQ(child->convertTimeFromLayer(10.0, nullptr), 13.0);
    // Back up from the child to the media time.
    EXPECT_DOUBLE_EQ(root->convertTimeFromLayer(13.0, child.get()), 12.0);

    root->setSpeed(1.0);
    root->setBeginTime(0.0);
    child->setTimeOffset(0.0);
    // Pause at 10, wait, resume: the local time goes on from 10.
    const double paused = child->convertTimeFromLayer(ca::currentMediaTime(), nullptr);
    // paused has to be read before the speed drops to 0, because from then on the offset alone
    // decides the local time.
    child->setSpeed(0.0);
    child->setTimeOffset(paused);
    clock->set(25.0);
    EXPECT_DOUBLE_EQ(child->convertTimeFromLayer(ca::currentMediaTime(), nullptr), 10.0);
    child->setSpeed(1.0);
    child->setTimeOffset(0.0);
    // The begin time is cleared first so that the conversion below yields a plain 25. The new
    // begin time is then 25 - 10 = 15, and local time goes on at 25 - 15 = 10.
    child->setBeginTime(0.0);
    child->setBeginTime(child->convertTimeFromLayer(ca::currentMediaTime(), nullptr) - paused);
    EXPECT_DOUBLE_EQ(child->convertTimeFromLayer(ca::currentMediaTime(), nullptr), 10.0);
    clock->set(27.5);
    EXPECT_DOUBLE_EQ(child->convertTimeFromLayer(ca::currentMediaTime(), nullptr), 12.5);
}
