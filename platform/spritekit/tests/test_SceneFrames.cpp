// A presented scene is asked for frames at 60 Hz from the main run loop's clock, and no
// longer once its view is hidden or shows another scene or none.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/RunLoop.h"
#include "spritekit/View.h"

namespace {

// Logs the callbacks a view makes on its scene. The view pointers are kept for comparison and are
// never followed, so they may outlast the view.
class RecordingScene : public sk::Scene {
public:
    RecordingScene() : sk::Scene({64, 32}) {}
    void update(double t) override { times.push_back(t); }
    void didMoveToView(sk::View* v) override { movedTo.push_back(v); }
    void willMoveFromView(sk::View* v) override { movedFrom.push_back(v); }
    std::vector<double> times;
    std::vector<sk::View*> movedTo, movedFrom;
};

// The main run loop is shared by all tests in the process, so it is reset before and after each
// one.
class SceneFrames : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::RunLoop::main().reset();
        fnd::RunLoop::main().setClock(clock);
    }
    void TearDown() override { fnd::RunLoop::main().reset(); }
    // Starts at 10 rather than 0, so that a scene given the elapsed time instead of the clock's
    // time would fail the check.
    std::shared_ptr<fnd::VirtualClock> clock = std::make_shared<fnd::VirtualClock>(10.0);
};

TEST_F(SceneFrames, APresentedSceneGetsUpdateSixtyTimesASecondWithTheRunLoopTime) {
    auto scene = std::make_shared<RecordingScene>();
    auto view = std::make_shared<sk::View>(cg::Rect(0, 0, 64, 32));
    view->presentScene(scene);
    EXPECT_EQ(scene->view(), view.get());
    ASSERT_EQ(scene->movedTo, std::vector<sk::View*>{view.get()});
    // Presenting alone gives no frame; the first is due one interval later.
    EXPECT_TRUE(scene->times.empty());

    // 0.505 s lies between the 30th tick at 0.5 s and the 31st at about 0.517 s, so rounding in
    // the summed intervals cannot change the count.
    fnd::RunLoop::main().runFor(0.505);
    ASSERT_EQ(scene->times.size(), 30u);
    // The tick at index 0 comes at 10 + 1/60 and the one at index 29 at 10.5.
    for (size_t i = 0; i < scene->times.size(); ++i)
        EXPECT_NEAR(scene->times[i], 10.0 + (i + 1) / 60.0, 1e-9);
}

TEST_F(SceneFrames, FramesStopWhenTheViewIsHiddenOrShowsAnotherSceneOrNone) {
    auto first = std::make_shared<RecordingScene>();
    auto second = std::make_shared<RecordingScene>();
    auto view = std::make_shared<sk::View>(cg::Rect(0, 0, 64, 32));
    view->presentScene(first);
    fnd::RunLoop::main().runFor(0.1);
    const size_t before = first->times.size();
    EXPECT_GT(before, 0u);

    view->setHidden(true);
    fnd::RunLoop::main().runFor(0.5);
    EXPECT_EQ(first->times.size(), before);
    view->setHidden(false);
    fnd::RunLoop::main().runFor(0.1);
    EXPECT_GT(first->times.size(), before);

    view->presentScene(second);
    EXPECT_EQ(first->movedFrom, std::vector<sk::View*>{view.get()});
    EXPECT_EQ(first->view(), nullptr);
    // From here the first scene's count must stand still while the second's grows, though the view
    // stays visible throughout.
    const size_t firstFrames = first->times.size();
    fnd::RunLoop::main().runFor(0.1);
    EXPECT_EQ(first->times.size(), firstFrames);
    EXPECT_GT(second->times.size(), 0u);

    view->presentScene(nullptr);
    EXPECT_EQ(second->movedFrom, std::vector<sk::View*>{view.get()});
    const size_t secondFrames = second->times.size();
    fnd::RunLoop::main().runFor(0.5);
    EXPECT_EQ(second->times.size(), secondFrames);
    // The timer itself is gone, rather than still ticking without a scene.
    EXPECT_EQ(fnd::RunLoop::main().timerCount(), 0u);

    // A view that goes away takes its frames with it.
    auto third = std::make_shared<RecordingScene>();
    view->presentScene(third);
    // Drops the last reference, so the view's destructor runs here. No time has passed since the
    // scene was presented, so even its first frame would be due after this point.
    view.reset();
    EXPECT_EQ(third->view(), nullptr);
    fnd::RunLoop::main().runFor(0.1);
    EXPECT_TRUE(third->times.empty());
}

} // namespace
