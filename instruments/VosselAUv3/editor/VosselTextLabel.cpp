#include "VosselTextLabel.h"

VosselTextLabel::VosselTextLabel(const cg::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clearColor());
    setUserInteractionEnabled(false);
}

void VosselTextLabel::setImage(std::shared_ptr<ui::Image> image) {
    if (image == image_)
        return;
    image_ = std::move(image);
    setNeedsDisplay();
}

void VosselTextLabel::setText(const std::string& text) {
    if (text == text_)
        return;
    text_ = text;
    setNeedsDisplay();
}

void VosselTextLabel::setColor(uint32_t color) {
    if (color == color_)
        return;
    color_ = color;
    setNeedsDisplay();
}

void VosselTextLabel::setTextScale(double scale) {
    if (scale == textScale_)
        return;
    textScale_ = scale;
    setNeedsDisplay();
}

void VosselTextLabel::drawText(cg::Context& context, const cg::Rect& rect) const {
    if (!image_ || !image_->cgImage() || text_.empty())
        return;
    const cg::Size sheet = image_->size();
    const double cellW = textScale_ * sheet.width / 32.0;
    const double cellH = textScale_ * sheet.height / 32.0;
    // Source cells in pixels of the sheet.
    const double pixelW = double(image_->cgImage()->width()) / 32.0;
    const double pixelH = double(image_->cgImage()->height()) / 32.0;
    for (size_t i = 0; i < text_.size(); ++i) {
        const auto c = static_cast<unsigned char>(text_[i]);
        const double column = double(c & 31);
        const double row = double(((c >> 5) & 3) + 4 * color_);
        const cg::Rect cell{rect.origin.x + double(i) * cellW, rect.origin.y, cellW, cellH};
        context.drawImagePart(cell, *image_->cgImage(), {column * pixelW, row * pixelH, pixelW, pixelH},
                              cg::Context::ImageFilter::Nearest);
    }
}

void VosselTextLabel::drawRect(cg::Context& context, const cg::Rect& rect) {
    ui::View::drawRect(context, rect);
    drawText(context, bounds());
}
