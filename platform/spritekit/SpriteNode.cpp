/*
 * Draws a sprite as a bitmap stretched over its rectangle, or as a plain coloured rectangle when
 * there is no usable texture. Bitmaps go straight to cairo, so this code sets up the mapping and
 * applies the context's alpha itself.
 */
#include "spritekit/SpriteNode.h"

#include <cairo.h>

namespace sk {

SpriteNode::SpriteNode(std::shared_ptr<Texture> texture, const cg::Color& color, cg::Size size)
    : texture_(std::move(texture)), color_(color), size_(size) {}

std::shared_ptr<SpriteNode> SpriteNode::spriteNodeWithTexture(const std::shared_ptr<Texture>& texture) {
    // A null texture gives an empty size, and drawSelf then draws nothing.
    return spriteNodeWithTexture(texture, texture ? texture->size() : cg::Size{});
}

std::shared_ptr<SpriteNode> SpriteNode::spriteNodeWithTexture(const std::shared_ptr<Texture>& texture,
                                                              cg::Size size) {
    return std::make_shared<SpriteNode>(texture, cg::Color{1, 1, 1, 1}, size);
}

std::shared_ptr<SpriteNode> SpriteNode::spriteNodeWithColor(const cg::Color& color, cg::Size size) {
    return std::make_shared<SpriteNode>(nullptr, color, size);
}

void SpriteNode::drawSelf(cg::Context& context) const {
    const double w = size_.width, h = size_.height;
    if (w == 0.0 || h == 0.0)
        return;
    const cg::Rect dest(-anchorPoint_.x * w, -anchorPoint_.y * h, w, h);
    const cg::Rect source = texture_ ? texture_->pixelRect() : cg::Rect();
    if (!texture_ || !texture_->bitmap() || source.isEmpty()) {
        context.setFillColor(color_);
        context.fillRect(dest);
        return;
    }
    // The texture's pixels, top row first, map onto the rectangle upright (y grows upward
    // here): the pattern matrix takes a node point to a bitmap pixel.
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(texture_->bitmap()->surface());
    cairo_matrix_t m;
    const double sx = source.width() / w, sy = source.height() / h;
    // For a 64 x 32 source at (0, 0) and a destination from (-32, -16), both factors are 1 and the
    // offsets 32 and 16. The top left point (-32, 16) then maps to pixel (0, 0).
    cairo_matrix_init(&m, sx, 0, 0, -sy, source.minX() - dest.minX() * sx,
                      source.minY() + (dest.minY() + h) * sy);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_filter(pattern, texture_->filteringMode() == TextureFilteringMode::Nearest
                                          ? CAIRO_FILTER_NEAREST
                                          : CAIRO_FILTER_BILINEAR);
    // Repeats the bitmap's edge pixels, so smoothing does not blend its border with transparency.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pattern);
    cairo_rectangle(cr, dest.minX(), dest.minY(), w, h);
    // The padded pattern has no end, so the clip keeps the paint inside the rectangle.
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, context.alpha());
    // cairo holds its own reference to the source, so this releases only the one created here.
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}

} // namespace sk
