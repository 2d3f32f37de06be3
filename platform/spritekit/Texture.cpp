/*
 * Works in unit coordinates of the whole bitmap. A part shares its parent's bitmap and stores its
 * rectangle already composed with the parent's, so size() and pixelRect() need no chain of
 * parents.
 */
#include "spritekit/Texture.h"

namespace sk {

Texture::Texture(std::shared_ptr<cg::Image> bitmap, double imageScale, const cg::Rect& textureRect)
    : bitmap_(std::move(bitmap)), imageScale_(imageScale > 0 ? imageScale : 1.0), rect_(textureRect) {}

std::shared_ptr<Texture> Texture::textureWithImage(const std::shared_ptr<ui::Image>& image) {
    if (!image || !image->cgImage())
        return nullptr;
    return std::make_shared<Texture>(image->cgImage(), image->scale(), cg::Rect(0, 0, 1, 1));
}

std::shared_ptr<Texture> Texture::textureWithRect(const cg::Rect& rect,
                                                  const std::shared_ptr<Texture>& texture) {
    if (!texture)
        return nullptr;
    const cg::Rect& in = texture->rect_;
    const cg::Rect part(in.minX() + rect.minX() * in.width(), in.minY() + rect.minY() * in.height(),
                        rect.width() * in.width(), rect.height() * in.height());
    // The part starts with Linear filtering whatever the mode of `texture`; a caller that wants
    // Nearest sets it again.
    return std::make_shared<Texture>(texture->bitmap_, texture->imageScale_, part);
}

cg::Size Texture::size() const {
    if (!bitmap_)
        return {0, 0};
    return {bitmap_->width() / imageScale_ * rect_.width(), bitmap_->height() / imageScale_ * rect_.height()};
}

cg::Rect Texture::pixelRect() const {
    if (!bitmap_)
        return {};
    const double w = bitmap_->width(), h = bitmap_->height();
    // Flips the y axis: in a 4 x 4 bitmap the part (0.5, 0.5, 0.5, 0.5) has its top at (1 - 0.5 -
    // 0.5) * 4 = 0, giving pixels (2, 0, 2, 2).
    return {rect_.minX() * w, (1.0 - rect_.minY() - rect_.height()) * h, rect_.width() * w,
            rect_.height() * h};
}

} // namespace sk
