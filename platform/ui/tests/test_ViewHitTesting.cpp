#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "graphics/Transform3D.h"
#include "ui/Rendering.h"
#include "ui/View.h"
#include "ui/Window.h"

using cg::AffineTransform;
using cg::Point;
using cg::Rect;
using ui::View;

namespace {

// Remembers where its touches landed, in its own coordinates.
class Recorder : public View {
public:
    using View::View;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event*) override
    {
        began = touches.front()->locationInView(this);
    }
    void touchesMoved(const ui::TouchSet& touches, const ui::Event*) override
    {
        moved = touches.front()->locationInView(this);
    }
    Point began{-1, -1};
    Point moved{-1, -1};
};

void expectNear(Point a, Point b)
{
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
}

} // namespace

TEST(ViewGeometry, TouchesArriveInTheViewsOwnCoordinatesUnderScaleAndRotation)
{
    auto window = std::make_shared<ui::Window>(Rect(0, 0, 1000, 1000));
    auto glue = std::make_shared<View>();
    glue->setTransform(AffineTransform::makeScale(2, 2));
    glue->setFrame({100, 100, 400, 200}); // bounds 200 x 100 drawn twice as large
    window->addSubview(glue);
    EXPECT_EQ(glue->bounds().size, (cg::Size{200, 100}));

    auto knob = std::make_shared<Recorder>(Rect(0, 0, 100, 50));
    knob->setTransform(AffineTransform::makeRotation(-M_PI / 2)); // a vertical slider: 50 wide, 100 high
    knob->setCenter({100, 50});
    glue->addSubview(knob);

    // The knob's right end points up after the counter-clockwise turn.
    const Point top = knob->convertPointToView({90, 25}, nullptr);
    expectNear(top, {300, 120});
    auto touch = window->touchDown(top);
    EXPECT_EQ(touch->view(), knob);
    expectNear(knob->began, {90, 25});
    window->touchMove(touch, knob->convertPointToView({10, 25}, nullptr));
    expectNear(knob->moved, {10, 25});
    expectNear(touch->previousLocationInView(knob.get()), {90, 25});
    window->touchUp(touch, {0, 0});
    EXPECT_TRUE(window->activeTouches().empty());
}

TEST(ViewGeometry, HitTestingSkipsViewsThatCannotTakeTouches)
{
    auto root = std::make_shared<View>(Rect(0, 0, 200, 200));
    auto back = std::make_shared<View>(Rect(0, 0, 100, 100));
    auto front = std::make_shared<View>(Rect(50, 50, 100, 100));
    auto outside = std::make_shared<View>(Rect(150, 150, 200, 200)); // reaches past its parent
    auto grandchild = std::make_shared<View>(Rect(60, 60, 20, 20));
    root->addSubview(back);
    root->addSubview(front);
    root->addSubview(outside);
    outside->addSubview(grandchild); // at (210, 210) on the root: outside the root

    EXPECT_EQ(root->hitTest({75, 75}, nullptr), front);
    EXPECT_EQ(root->hitTest({25, 25}, nullptr), back);
    EXPECT_EQ(root->hitTest({175, 175}, nullptr), outside);
    EXPECT_EQ(root->hitTest({215, 215}, nullptr), nullptr);

    struct Case {
        const char* name;
        void (*apply)(View&);
    };
    const Case cases[] = {
        {"hidden", [](View& v) { v.setHidden(true); }},
        {"transparent", [](View& v) { v.setAlpha(0.0); }},
        {"no interaction", [](View& v) { v.setUserInteractionEnabled(false); }},
    };
    for (const auto& c : cases) {
        auto probe = std::make_shared<View>(Rect(50, 50, 100, 100));
        root->addSubview(probe);
        c.apply(*probe);
        EXPECT_EQ(root->hitTest({75, 75}, nullptr), front) << c.name;
        probe->removeFromSuperview();
    }
    root->bringSubviewToFront(back.get());
    EXPECT_EQ(root->hitTest({75, 75}, nullptr), back);
    EXPECT_EQ(root->layer()->sublayers().back(), back->layer());
}

TEST(ViewGeometry, ViewsTakingOneTouchIgnoreASecondFinger)
{
    auto window = std::make_shared<ui::Window>(Rect(0, 0, 100, 100));
    auto pad = std::make_shared<Recorder>(Rect(0, 0, 100, 100));
    window->addSubview(pad);
    auto first = window->touchDown({10, 10});
    auto second = window->touchDown({20, 20});
    EXPECT_EQ(first->view(), pad);
    EXPECT_EQ(second->view(), nullptr);
    window->touchUp(first, {10, 10});
    pad->setMultipleTouchEnabled(true);
    auto a = window->touchDown({10, 10});
    auto b = window->touchDown({20, 20});
    EXPECT_EQ(b->view(), pad);
    EXPECT_NE(a->identifier(), b->identifier());
}

TEST(ViewGeometry, DisplayIfNeededDrawsOnlyMarkedViews)
{
    struct Counting : View {
        using View::View;
        void drawRect(cg::Context&, const Rect&) override { ++draws; }
        int draws = 0;
    };
    auto parent = std::make_shared<Counting>(Rect(0, 0, 10, 10));
    auto child = std::make_shared<Counting>(Rect(0, 0, 5, 5));
    parent->addSubview(child);
    parent->displayIfNeeded(); // nothing marked yet
    child->setNeedsDisplay();
    parent->displayIfNeeded();
    parent->displayIfNeeded();
    EXPECT_EQ(parent->draws, 0);
    EXPECT_EQ(child->draws, 1);
    EXPECT_FALSE(child->needsDisplay());
}

// A panel leaning back under perspective (the top edge further away): its picture is a
// trapezoid, touches land where its content shows, and rectangles convert to the box of
// their projected corners.
TEST(ViewGeometry, APerspectiveTiltDrawsAndHitTestsWhereTheContentShows)
{
    auto window = std::make_shared<ui::Window>(Rect(0, 0, 400, 300));
    window->setBackgroundColor(ui::Color::blackColor());
    auto panel = std::make_shared<View>(Rect(50, 50, 300, 200));
    panel->setBackgroundColor(ui::Color::whiteColor());
    window->addSubview(panel);
    ca::Transform3D tilt;
    tilt.m34 = -1.0 / 380.0;
    tilt = tilt.rotated(M_PI / 10, 1, 0, 0);
    panel->layer()->setTransform(tilt);
    ASSERT_TRUE(panel->layer()->hasPerspective());
    auto corner = std::make_shared<Recorder>(Rect(0, 0, 40, 40));
    panel->addSubview(corner);

    // Points go up and come back exactly; the top edge is narrower than the bottom one.
    const Point topLeft = panel->convertPointToView({0, 0}, nullptr);
    const Point bottomLeft = panel->convertPointToView({0, 200}, nullptr);
    EXPECT_GT(topLeft.x, bottomLeft.x + 5);
    expectNear(panel->convertPointFromView(topLeft, nullptr), {0, 0});
    const Rect box = panel->convertRectToView(panel->bounds(), nullptr);
    EXPECT_NEAR(box.minX(), bottomLeft.x, 1e-9);
    EXPECT_NEAR(box.minY(), topLeft.y, 1e-9);
    EXPECT_EQ(panel->frame(), box);

    // A touch where the corner view shows reaches it, at the point of its own it shows there.
    auto touch = window->touchDown(corner->convertPointToView({30, 10}, nullptr));
    EXPECT_EQ(touch->view(), corner);
    expectNear(corner->began, {30, 10});
    window->touchUp(touch, corner->convertPointToView({30, 10}, nullptr));
    // Just beside the receding top edge the touch misses the panel.
    EXPECT_NE(window->touchDown({topLeft.x - 3, topLeft.y + 3})->view(), corner);

    // The drawing: white inside the trapezoid, black outside its narrowed top corners.
    const auto image = ui::renderToImage(*window, 1.0);
    ASSERT_TRUE(image && image->cgImage());
    const auto& pixels = *image->cgImage();
    EXPECT_EQ(pixels.pixel(int(topLeft.x) + 4, int(topLeft.y) + 4) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(pixels.pixel(int(topLeft.x) - 4, int(topLeft.y) + 2) & 0xFFFFFF, 0u);
    EXPECT_EQ(pixels.pixel(int(bottomLeft.x) + 3, int(bottomLeft.y) - 3) & 0xFFFFFF, 0xFFFFFFu);

    // A transform without perspective is the affine one.
    panel->layer()->setTransform(ca::Transform3D::makeScale(2, 2, 1));
    EXPECT_FALSE(panel->layer()->hasPerspective());
    EXPECT_EQ(panel->transform(), AffineTransform::makeScale(2, 2));
}
