/*
 * Draws one of two images, plain or highlighted, into a rectangle worked out from the content
 * mode. The setters store a changed value and ask for a redraw; drawRect and sizeThatFits both go
 * through displayedImage, so the reported size belongs to the image that would be drawn.
 */
#include "ui/ImageView.h"

#include <algorithm>

namespace ui {

cg::Rect contentRectForMode(ContentMode mode, const cg::Rect& b, cg::Size s)
{
    switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw: return b;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        // An image without area has no ratio to scale by, so it takes the whole bounds.
        if (s.width <= 0 || s.height <= 0)
            return b;
        const double sx = b.width() / s.width, sy = b.height() / s.height;
        // For a 100 x 50 image in 200 x 200 bounds at the origin, sx is 2 and sy is 4: fit gives
        // 200 x 100 at (0, 50), fill gives 400 x 200 at (-100, 0).
        const double k = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        return {b.midX() - s.width * k / 2, b.midY() - s.height * k / 2, s.width * k, s.height * k};
    }
    case ContentMode::Center: return {b.midX() - s.width / 2, b.midY() - s.height / 2, s.width, s.height};
    case ContentMode::TopLeft: return {b.minX(), b.minY(), s.width, s.height};
    case ContentMode::Top: return {b.midX() - s.width / 2, b.minY(), s.width, s.height};
    }
    return b;
}

ImageView::ImageView() { setUserInteractionEnabled(false); }

ImageView::ImageView(const cg::Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

ImageView::ImageView(std::shared_ptr<Image> image) : ImageView()
{
    // The size is read before the move below leaves `image` empty.
    if (image)
        setFrame({{0, 0}, image->size()});
    image_ = std::move(image);
}

ImageView::ImageView(std::shared_ptr<Image> image, std::shared_ptr<Image> highlightedImage)
    : ImageView(std::move(image))
{
    highlightedImage_ = std::move(highlightedImage);
}

void ImageView::setImage(std::shared_ptr<Image> image)
{
    if (image_ == image)
        return;
    image_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(std::shared_ptr<Image> image)
{
    if (highlightedImage_ == image)
        return;
    highlightedImage_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted)
{
    if (highlighted_ == highlighted)
        return;
    highlighted_ = highlighted;
    setNeedsDisplay();
}

std::shared_ptr<Image> ImageView::displayedImage() const
{
    // Without a highlighted image the plain one stays in use while highlighted.
    if (highlighted_ && highlightedImage_)
        return highlightedImage_;
    return image_;
}

cg::Size ImageView::sizeThatFits(cg::Size) const
{
    if (auto image = displayedImage())
        return image->size();
    return {0, 0};
}

void ImageView::drawRect(cg::Context& context, const cg::Rect&)
{
    auto image = displayedImage();
    if (!image)
        return;
    const cg::Rect r = contentRectForMode(contentMode(), bounds(), image->size());
    image->drawInRect(context, r, tintColor());
}

} // namespace ui
