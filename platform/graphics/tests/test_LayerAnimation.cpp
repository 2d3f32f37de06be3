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
        auto layer = ca::Layer::layer();
        ca::Animation a;
        a.duration = 0.1;
        a.completion = [&](bool f) { finished = f; };
        layer->addAnimation(a, "x");
    }
    fnd::RunLoop::main().runFor(0.2);
    EXPECT_TRUE(finished);
}
