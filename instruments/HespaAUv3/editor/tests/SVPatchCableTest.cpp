#include "PatchPanelCableLayer.h"
#include "SVPatchCable.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/RunLoop.h"
#include "graphics/Image.h"

namespace {

class PatchCable : public testing::Test {
protected:
    void SetUp() override
    {
        clock = std::make_shared<fnd::VirtualClock>();
        fnd::RunLoop::main().setClock(clock);
    }
    void TearDown() override { fnd::RunLoop::main().reset(); }

    static cg::Rect plugAt(double x, double y) { return {x - 17, y - 17, 34, 34}; }

    std::shared_ptr<fnd::VirtualClock> clock;
};

TEST_F(PatchCable, SwingTableRisesOvershootsAndSettles)
{
    const float* r = SVPatchCable::RingingTable();
    EXPECT_FLOAT_EQ(r[0], 0.3f);
    EXPECT_NEAR(r[1], 0.804, 1e-3);
    EXPECT_NEAR(r[5], 2.121, 1e-3);
    EXPECT_NEAR(r[14], 0.355, 1e-3);
    EXPECT_NEAR(r[24], 1.235, 1e-3);
    EXPECT_NEAR(r[33], 0.939, 1e-3);
    EXPECT_NEAR(r[59], 1.0, 1e-6);
    for (int i = 0; i < SVPatchCable::kSwingFrames; ++i)
        EXPECT_LE(r[i], r[5]) << i;
}

TEST_F(PatchCable, SagAndSwingGainFollowTheLength)
{
    SVPatchCable cable(7, 1);
    cable.setRect(plugAt(100, 100), plugAt(100, 100));
    EXPECT_FLOAT_EQ(cable.getBezierControl(), 100.0f);
    EXPECT_FLOAT_EQ(cable.getRingingGain(), 1.0f);

    cable.setRect(plugAt(0, 200), plugAt(600, 200));
    EXPECT_FLOAT_EQ(cable.getBezierControl(), 40.0f);
    EXPECT_FLOAT_EQ(cable.getRingingGain(), 0.5f);
    EXPECT_FLOAT_EQ(cable.ctrlX, 300.0f);
    EXPECT_FLOAT_EQ(cable.ctrlY, 240.0f);

    // From 1000 points on there is no extra sag; from 1200 no swing.
    cable.setRect(plugAt(0, 100), plugAt(1300, 300));
    EXPECT_FLOAT_EQ(cable.getBezierControl(), 0.0f);
    EXPECT_FLOAT_EQ(cable.ctrlY, 300.0f);
    EXPECT_FLOAT_EQ(cable.getRingingGain(), 0.0f);

    // A half-scale geometry caps the sag at 50 points.
    SVPatchCable small(7, 0.5);
    small.setRect(plugAt(10, 10), plugAt(10, 10));
    EXPECT_FLOAT_EQ(small.getBezierControl(), 50.0f);
}

TEST_F(PatchCable, ASwingRunsOnTheClockForOneSecondAtMost)
{
    SVPatchCable cable(7, 1);
    cable.setRect(plugAt(100, 100), plugAt(100, 100)); // gain 1: follows the table fully
    // Frame 0 starts 30 % of the way from the straight line to the resting point.
    cg::Point p = cable.currentControlPoint();
    EXPECT_NEAR(p.y, 100.0 + 0.3 * 100.0, 1e-3);
    EXPECT_TRUE(cable.needToDraw);
    clock->advance(5.0 / 60.0 + 1e-6);
    p = cable.currentControlPoint();
    EXPECT_NEAR(p.y, 100.0 + SVPatchCable::RingingTable()[5] * 100.0, 1e-2);
    clock->advance(1.0);
    p = cable.currentControlPoint();
    EXPECT_FLOAT_EQ(float(p.y), cable.ctrlY);
    EXPECT_FALSE(cable.needToDraw);

    // The same end rectangle does not restart the swing; stopping rests after one drawing.
    cable.setEndRect(plugAt(100, 100));
    cable.currentControlPoint();
    EXPECT_FALSE(cable.needToDraw);
    cable.setEndRect(plugAt(140, 100));
    EXPECT_TRUE(cable.ringingFirst);
    cable.stopRinging();
    EXPECT_TRUE(cable.needToDraw);
    cable.currentControlPoint();
    EXPECT_FALSE(cable.needToDraw);
}

TEST_F(PatchCable, RandomStartFramesStayInTheFirstHalfSecond)
{
    SVPatchCable cable(7, 1);
    for (int r : {0, 1 << 30, 2147483647}) {
        cable.randomizeRinging([r] { return r; });
        EXPECT_GE(cable.ringingCounter, 0);
        EXPECT_LT(cable.ringingCounter, 30);
    }
}

TEST_F(PatchCable, TheLayerDrawsCablesWithOutlineBodyAndHighlight)
{
    auto view = std::make_shared<ui::View>(cg::Rect{0, 0, 400, 300});
    PatchPanelCableLayer layer({0, 0, 400, 300}, view.get());
    ASSERT_EQ(view->layer()->sublayers().size(), 1u);
    auto cable = std::make_shared<SVPatchCable>(7, 1);
    cable->setColor({1.0, 0.0, 0.0, 1.0});
    EXPECT_FLOAT_EQ(float(cable->liteColor.red), 1.0f);
    cable->setRect(plugAt(50, 50), plugAt(350, 50));
    cable->stopRinging();
    layer.attach(cable);
    layer.attach(nullptr);
    EXPECT_EQ(layer.cables().size(), 1u);
    EXPECT_TRUE(layer.needToDraw());

    auto image = cg::Image::create(400, 300);
    cg::Context context(image, 1.0);
    layer.drawLayer(*layer.baseLayer(), context);
    EXPECT_FALSE(layer.needToDraw());
    // The sag puts the cable's middle 70 points below the plugs (resting control point 120,
    // curve half-way between 50 and 120 at t = 1/2); it is drawn in the body colour there.
    const uint32_t middle = image->pixel(200, 85);
    EXPECT_GT((middle >> 16) & 0xff, 150u);
    EXPECT_LT((middle >> 8) & 0xff, 128u);
    // Nothing is drawn far from the cable.
    EXPECT_EQ(image->pixel(200, 250) >> 24, 0u);
    layer.removeFromSuperlayer();
    EXPECT_TRUE(view->layer()->sublayers().empty());
}

} // namespace
