// A layer with a shadow draws a blurred copy of its shape in the shadow colour beneath it,
// moved by the offset; letter spacing widens laid-out text by the kern between characters.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "graphics/Context.h"
#include "graphics/Image.h"
#include "graphics/Layer.h"

namespace {

// Pixels read as 0xAARRGGBB.
uint32_t alphaOf(uint32_t pixel) {
    return pixel >> 24;
}

std::shared_ptr<cg::Image> drawLayer(ca::Layer& layer, int w, int h) {
    auto target = cg::Image::create(w, h);
    cg::Context c(target, 1);
    layer.render(c);
    return target;
}

std::shared_ptr<ca::Layer> square() {
    auto layer = ca::Layer::layer();
    layer->setFrame({20, 20, 20, 20});
    layer->setBackgroundColor(cg::Color{1, 1, 1, 1});
    return layer;
}

TEST(LayerShadow, GlowsAroundTheShapeOnlyWhileItsOpacityIsAboveZero) {
    auto plain = square();
    auto picture = drawLayer(*plain, 60, 60);
    EXPECT_EQ(alphaOf(picture->pixel(17, 30)), 0u) << "no shadow by default";

    auto glowing = square();
    glowing->setShadowColor({0, 1, 0, 1});
    glowing->setShadowOffset({0, 0});
    glowing->setShadowRadius(6);
    glowing->setShadowOpacity(0.6);
    picture = drawLayer(*glowing, 60, 60);
    // Beside the square the glow fades with the distance; far off there is none.
    const uint32_t near = alphaOf(picture->pixel(18, 30)), farther = alphaOf(picture->pixel(14, 30));
    EXPECT_GT(near, 0u);
    EXPECT_GT(near, farther);
    EXPECT_LT(near, 0.6 * 255 + 1);
    EXPECT_EQ(alphaOf(picture->pixel(2, 30)), 0u);
    // The glow takes the shadow colour; the square itself is drawn over it unchanged.
    EXPECT_EQ((picture->pixel(18, 30) >> 16) & 0xFF, 0u);
    EXPECT_EQ(picture->pixel(30, 30), 0xFFFFFFFFu);

    // An offset moves the shadow: below the square, not above it.
    auto cast = square();
    cast->setShadowOpacity(1);
    cast->setShadowRadius(0);
    cast->setShadowOffset({0, 5});
    picture = drawLayer(*cast, 60, 60);
    EXPECT_EQ(alphaOf(picture->pixel(30, 42)), 255u);
    EXPECT_EQ(alphaOf(picture->pixel(30, 17)), 0u);
}

TEST(TextKern, WidensTheLineByTheSpacingOfEachCharacter) {
    cg::TextAttributes a;
    a.size = 17;
    a.wraps = false;
    const double plain = cg::Context::measureText("Hall Reverb", a).width;
    a.kern = 2.25;
    const double spaced = cg::Context::measureText("Hall Reverb", a).width;
    EXPECT_NEAR(spaced - plain, 11 * 2.25, 2.25);
}

} // namespace
