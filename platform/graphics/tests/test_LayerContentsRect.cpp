// A layer shows the part of its contents its contents rectangle picks, sharp with the
// nearest filter; a rasterized layer shows the same picture through its own bitmap.
#include <gtest/gtest.h>

#include <memory>

#include "graphics/Context.h"
#include "graphics/Image.h"
#include "graphics/Layer.h"

namespace {

// Four columns of 10 pixels: red, green, blue, white.
std::shared_ptr<cg::Image> stripes() {
    auto image = cg::Image::create(40, 10);
    cg::Context c(image, 1);
    const cg::Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        c.setFillColor(colours[i]);
        c.fillRect({10.0 * i, 0, 10, 10});
    }
    return image;
}

std::shared_ptr<cg::Image> draw(ca::Layer& layer, int w, int h) {
    auto target = cg::Image::create(w, h);
    cg::Context c(target, 1);
    layer.render(c);
    return target;
}

TEST(LayerContentsRect, ShowsThePartItPicks) {
    auto layer = ca::Layer::layer();
    layer->setFrame({0, 0, 20, 10});
    layer->setContents(stripes());
    layer->setContentsRect({0.5, 0, 0.5, 1});
    layer->setMagnificationFilter(ca::Filter::Nearest);
    layer->setMinificationFilter(ca::Filter::Nearest);
    const auto picture = draw(*layer, 20, 10);
    EXPECT_EQ(picture->pixel(2, 5), 0xFF0000FFu);
    EXPECT_EQ(picture->pixel(9, 5), 0xFF0000FFu);
    EXPECT_EQ(picture->pixel(10, 5), 0xFFFFFFFFu);
    EXPECT_EQ(picture->pixel(19, 5), 0xFFFFFFFFu);
    // Twice as large and nearest-sampled, the seam stays one sharp step.
    layer->setFrame({0, 0, 40, 20});
    const auto large = draw(*layer, 40, 20);
    EXPECT_EQ(large->pixel(19, 10), 0xFF0000FFu);
    EXPECT_EQ(large->pixel(20, 10), 0xFFFFFFFFu);
}

TEST(LayerContentsRect, RasterizedLayerKeepsItsPictureAndOpacity) {
    auto layer = ca::Layer::layer();
    layer->setFrame({0, 0, 40, 10});
    layer->setContents(stripes());
    layer->setShouldRasterize(true);
    layer->setRasterizationScale(0.5);
    layer->setMagnificationFilter(ca::Filter::Nearest);
    layer->setOpacity(0.5);
    const auto picture = draw(*layer, 40, 10);
    // Half-transparent red at the left, white at the right, drawn through the raster.
    EXPECT_EQ(picture->pixel(3, 5) >> 24, 0x80u);
    EXPECT_EQ(picture->pixel(3, 5) & 0x00FFFFFFu, 0x800000u);
    EXPECT_EQ(picture->pixel(36, 5) & 0x00FFFFFFu, 0x808080u);
}

} // namespace
