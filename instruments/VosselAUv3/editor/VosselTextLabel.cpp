/*
 * Draws bytes as glyphs cut from a font sheet. Setters ignore an equal value and otherwise request
 * a redraw; drawRect then calls drawText, which picks a sheet cell for each byte and gets it from
 * glyph_. Cut glyphs stay cached until the sheet changes. layoutPaintedTexts reports the same cell
 * positions word by word.
 */
#include "VosselTextLabel.h"

#include <algorithm>

VosselTextLabel::VosselTextLabel(const cg::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clearColor());
    setUserInteractionEnabled(false);
}

void VosselTextLabel::setImage(std::shared_ptr<ui::Image> image) {
    if (image == image_)
        return;
    image_ = std::move(image);
    // The cached glyphs were cut from the old sheet and would otherwise still be drawn.
    glyphs_.clear();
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

// Needs image_ and its bitmap to be set, which drawText checks first. The crop is in bitmap
// pixels: on a sheet 256 pixels square, column 1, row 6 is key 193 and the 8 x 8 square at 8, 48.
const std::shared_ptr<ui::Image>& VosselTextLabel::glyph_(int column, int row) const {
    auto& glyph = glyphs_[row * 32 + column];
    if (!glyph) {
        const double pixelW = double(image_->cgImage()->width()) / 32.0;
        const double pixelH = double(image_->cgImage()->height()) / 32.0;
        glyph = image_->imageByCroppingToRect({column * pixelW, row * pixelH, pixelW, pixelH});
    }
    return glyph;
}

void VosselTextLabel::drawText(cg::Context& context, const cg::Rect& rect) const {
    if (!image_ || !image_->cgImage() || text_.empty())
        return;
    const cg::Size sheet = image_->size();
    const double cellW = textScale_ * sheet.width / 32.0;
    const double cellH = textScale_ * sheet.height / 32.0;
    for (size_t i = 0; i < text_.size(); ++i) {
        const auto c = static_cast<unsigned char>(text_[i]);
        // 'A' is 65: column 1, row 2 in colour 0 and row 6 in colour 1. Codes from 128 up fold
        // back onto 0 to 127. Colour 8 starts at row 32 and is skipped, though each byte still
        // takes up its cell.
        const int column = c & 31;
        const int row = int(((c >> 5) & 3) + 4 * color_);
        const auto& glyph = row < 32 ? glyph_(column, row) : nullptr;
        if (!glyph || !glyph->cgImage())
            continue;
        const auto& bitmap = *glyph->cgImage();
        const cg::Rect cell{rect.origin.x + double(i) * cellW, rect.origin.y, cellW, cellH};
        context.drawImagePart(cell, bitmap, {0, 0, double(bitmap.width()), double(bitmap.height())},
                              cg::Context::ImageFilter::Nearest);
    }
}

void VosselTextLabel::drawRect(cg::Context& context, const cg::Rect& rect) {
    ui::View::drawRect(context, rect);
    // The bounds are used rather than rect, so a partial redraw does not shift the text.
    drawText(context, bounds());
}

std::vector<EditorLayoutCheck::PaintedText> VosselTextLabel::layoutPaintedTexts() const {
    std::vector<EditorLayoutCheck::PaintedText> words;
    if (!image_ || text_.empty())
        return words;
    const cg::Size sheet = image_->size();
    const double cellW = textScale_ * sheet.width / 32.0;
    const double cellH = textScale_ * sheet.height / 32.0;
    cg::TextAttributes attributes;
    attributes.family = "DejaVu Sans Mono";
    attributes.weight = 700;
    // Letters just inside the cells they fill (a monospaced advance is about 0.6 of the size).
    attributes.size = cellW / 0.64;
    attributes.alignment = cg::TextAlignment::Center;
    attributes.wraps = false;
    const cg::Rect b = bounds();
    for (size_t start = 0; start < text_.size();) {
        if (text_[start] == ' ') {
            ++start;
            continue;
        }
        // find gives npos for the last word, which min turns into the text's end. With cells 16
        // wide, "AB CD" gives words at 0 and 48, each 32 wide.
        const size_t end = std::min(text_.find(' ', start), text_.size());
        words.push_back({text_.substr(start, end - start),
                         {b.minX() + double(start) * cellW, b.minY(), double(end - start) * cellW, cellH},
                         attributes});
        start = end;
    }
    return words;
}
