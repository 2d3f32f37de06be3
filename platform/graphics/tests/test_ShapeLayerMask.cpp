// A shape layer fills its rectangles by its rule; as another layer's mask it leaves that
// layer (and its sublayers) visible only inside the filled area.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "graphics/Context.h"
#include "graphics/Image.h"
#include "graphics/ShapeLayer.h"

namespace {

uint32_t alphaAt(const cg::Image& image, int x, int y) {
    return image.pixel(x, y) >> 24;
}

std::shared_ptr<cg::Image> draw(ca::Layer& layer, double scale = 1) {
    auto target = cg::Image::create(int(60 * scale), int(40 * scale));
    cg::Context c(target, scale);
    layer.render(c);
    return target;
}

TEST(ShapeLayerMask, TheEvenOddRuleCutsOverlapsOutAndTheMaskShowsOnlyTheFilledArea) {
    // Two overlapping rectangles: x 10..30 and 20..40, the overlap 20..30.
    auto shape = ca::ShapeLayer::layer();
    shape->setFrame({0, 0, 60, 40});
    shape->setPath({{10, 5, 20, 30}, {20, 5, 20, 30}});
    struct Case {
        ca::FillRule rule;
        uint32_t overlap;
    };
    for (const Case c : {Case{ca::FillRule::NonZero, 255u}, Case{ca::FillRule::EvenOdd, 0u}}) {
        shape->setFillRule(c.rule);
        const auto picture = draw(*shape);
        EXPECT_EQ(alphaAt(*picture, 15, 20), 255u);
        EXPECT_EQ(alphaAt(*picture, 35, 20), 255u);
        EXPECT_EQ(alphaAt(*picture, 25, 20), c.overlap);
        EXPECT_EQ(alphaAt(*picture, 5, 20), 0u);
    }

    // A filled layer with a sublayer, masked: only x 10..20 and 30..40 show, at scale 2 too.
    auto layer = ca::Layer::layer();
    layer->setFrame({0, 0, 60, 40});
    layer->setBackgroundColor(cg::Color{1, 0, 0, 1});
    auto sub = ca::Layer::layer();
    sub->setFrame({30, 0, 30, 40});
    sub->setBackgroundColor(cg::Color{0, 0, 1, 1});
    layer->addSublayer(sub);
    layer->setMask(shape);
    for (double scale : {1.0, 2.0}) {
        const auto picture = draw(*layer, scale);
        auto at = [&](double x, double y) { return picture->pixel(int(x * scale), int(y * scale)); };
        EXPECT_EQ(at(15, 20), 0xFFFF0000u) << scale;
        EXPECT_EQ(at(35, 20), 0xFF0000FFu) << "the sublayer shows through the mask too";
        EXPECT_EQ(at(25, 20) >> 24, 0u);
        EXPECT_EQ(at(50, 20) >> 24, 0u);
        EXPECT_EQ(at(15, 2) >> 24, 0u);
    }
    // An empty mask path hides the whole layer.
    shape->setPath({});
    EXPECT_EQ(draw(*layer)->pixel(15, 20) >> 24, 0u);
}

} // namespace
