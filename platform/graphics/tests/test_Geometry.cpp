/*
 * Checks rectangle arithmetic, affine transforms and layer geometry, from plain values up to
 * points converted through a layer tree. The layer tests depend on the order of calls: a frame set
 * after a transform sizes the bounds back through it, while a transform set after the frame leaves
 * the bounds alone and changes the frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/AffineTransform.h"
#include "graphics/Layer.h"

using cg::AffineTransform;
using cg::Point;
using cg::Rect;

TEST(Geometry, RectangleArithmetic)
{
    const Rect r(10, 20, 30, 40);
    // r spans x 10..40 and y 20..60, so the overlap is x 25..40 and y 30..35.
    EXPECT_EQ(r.intersection(Rect(25, 30, 100, 5)), Rect(25, 30, 15, 5));
    EXPECT_TRUE(r.intersection(Rect(40, 20, 5, 5)).isEmpty()); // touching edges do not overlap
    EXPECT_EQ(r.unionWith(Rect(0, 0, 5, 5)), Rect(0, 0, 40, 60));
    EXPECT_EQ(Rect(10, 10, -4, -6).standardized(), Rect(6, 4, 4, 6));
    // The insets run top, left, bottom, right: x grows by 2, y by 1, the width loses 2 + 4 and the
    // height 1 + 3.
    EXPECT_EQ(r.inset({1, 2, 3, 4}), Rect(12, 21, 24, 36));
    EXPECT_EQ(Rect(0.5, 0.25, 1.0, 1.0).integral(), Rect(0, 0, 2, 2));
    EXPECT_TRUE(r.contains({10, 20}));
    // The near edges belong to the rectangle and the far ones do not, so x = 10 is inside and x =
    // 40 outside.
    EXPECT_FALSE(r.contains({40, 20}));
}

TEST(Geometry, TransformsComposeAndInvert)
{
    const AffineTransform t =
        AffineTransform::makeScale(2, 3).concat(AffineTransform::makeRotation(M_PI / 2)).translated(5, 7);
    const Point p{1.5, -2.0};
    const Point back = t.inverted().apply(t.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-12);
    EXPECT_NEAR(back.y, p.y, 1e-12);
    // A quarter turn is exact and turns clockwise on screen: +x goes to +y.
    EXPECT_EQ(AffineTransform::makeRotation(M_PI / 2).apply({1, 0}), (Point{0, 1}));
}

struct FrameCase {
    const char* name;
    AffineTransform transform;
    Rect frame;
    cg::Size expectedBounds;
};

TEST(Geometry, FrameUnderScaleAndQuarterTurnSizesTheBounds)
{
    const FrameCase cases[] = {
        {"identity", {}, Rect(10, 10, 80, 40), {80, 40}},
        {"uniform scale", AffineTransform::makeScale(2, 2), Rect(0, 0, 160, 80), {80, 40}},
        {"quarter turn", AffineTransform::makeRotation(-M_PI / 2), Rect(0, 0, 40, 80), {80, 40}},
        {"scaled turn", AffineTransform::makeScale(0.5, 0.5).rotated(M_PI / 2), Rect(5, 5, 20, 40), {80, 40}},
    };
    for (const auto& c : cases) {
        ca::Layer layer;
        // The transform must be set before the frame. In the scaled turn, 20 x 40 divided by 0.5
        // is 40 x 80, and undoing the quarter turn gives bounds of 80 x 40.
        layer.setAffineTransform(c.transform);
        layer.setFrame(c.frame);
        EXPECT_NEAR(layer.bounds().size.width, c.expectedBounds.width, 1e-9) << c.name;
        EXPECT_NEAR(layer.bounds().size.height, c.expectedBounds.height, 1e-9) << c.name;
        EXPECT_EQ(layer.position(), c.frame.center()) << c.name;
        const Rect f = layer.frame();
        EXPECT_NEAR(f.minX(), c.frame.minX(), 1e-9) << c.name;
        EXPECT_NEAR(f.width(), c.frame.width(), 1e-9) << c.name;
    }
}

TEST(Geometry, LayerPointConversionFollowsTransformsAndBoundsOrigin)
{
    auto root = ca::Layer::layer();
    root->setFrame({0, 0, 400, 400});
    auto child = ca::Layer::layer();
    child->setFrame({100, 100, 100, 50});
    child->setAffineTransform(AffineTransform::makeRotation(M_PI / 2)); // now 50 wide, 100 high
    root->addSublayer(child);
    // The child's top-left corner (0, 0) lies top-right after a clockwise quarter turn.
    const Point corner = child->convertPointToLayer({0, 0}, root.get());
    // The child's centre is (150, 125); its corner lies (-50, -25) from there, which the turn
    // makes (25, -50).
    EXPECT_NEAR(corner.x, 175, 1e-9);
    EXPECT_NEAR(corner.y, 75, 1e-9);
    const Point back = child->convertPointFromLayer(corner, root.get());
    EXPECT_NEAR(back.x, 0, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);

    // Scrolling a layer's bounds origin moves its sublayers the other way on screen.
    auto screen = ca::Layer::layer();
    // A shift of root's bounds shows only from above root, hence the extra layer; 75 - 50 gives
    // 25.
    screen->addSublayer(root);
    root->setBounds({0, 50, 400, 400});
    EXPECT_NEAR(child->convertPointToLayer({0, 0}, screen.get()).y, 25, 1e-9);
}
