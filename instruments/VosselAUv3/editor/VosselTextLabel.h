#pragma once

// Text drawn from the editor's bitmap font: a sheet of 32 x 32 glyph cells in which every
// colour owns four rows of 32 glyphs (codes 0..127), eight colours from the top.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "ui/EditorLayoutCheck.h"
#include "ui/Image.h"
#include "ui/View.h"

class VosselTextLabel : public ui::View, public EditorLayoutPaintedView {
public:
    explicit VosselTextLabel(const cg::Rect& frame = {});

    const std::shared_ptr<ui::Image>& image() const { return image_; }
    void setImage(std::shared_ptr<ui::Image> image);
    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    uint32_t color() const { return color_; }
    void setColor(uint32_t color);
    double textScale() const { return textScale_; }
    void setTextScale(double scale);

    // Draws the text into `rect`, one glyph cell per byte from its left edge; nothing
    // without a font image or text.
    void drawText(cg::Context& context, const cg::Rect& rect) const;
    void drawRect(cg::Context& context, const cg::Rect& rect) override;
    // Each word the label reads, in the cells it takes, measured as a monospaced face whose
    // letters are as wide as a cell.
    std::vector<EditorLayoutCheck::PaintedText> layoutPaintedTexts() const override;

private:
    // The glyph of one sheet cell as an image of its own, so that drawing it scaled never
    // samples the neighbouring cells.
    const std::shared_ptr<ui::Image>& glyph_(int column, int row) const;

    mutable std::unordered_map<int, std::shared_ptr<ui::Image>> glyphs_;
    uint32_t color_ = 0;
    std::shared_ptr<ui::Image> image_;
    std::string text_;
    double textScale_ = 2.0;
};
