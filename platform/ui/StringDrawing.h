// Drawing a string into a context the way text is drawn into an image: a font, a
// colour, a paragraph style (alignment, how a line that does not fit ends) and an
// optional soft shadow under the glyphs.
#pragma once

#include <optional>
#include <string>

#include "graphics/Context.h"
#include "ui/Color.h"
#include "ui/Font.h"

namespace ui {

enum class LineBreakMode { WordWrapping, CharWrapping, Clipping, TruncatingTail };

struct ParagraphStyle {
    cg::TextAlignment alignment = cg::TextAlignment::Left;
    LineBreakMode lineBreakMode = LineBreakMode::WordWrapping;
};

// A shadow offset from the glyphs and spread over `blurRadius` points.
struct Shadow {
    cg::Size offset{0, 0};
    double blurRadius = 0;
    Color color = Color::colorWithWhite(0, 1.0 / 3.0);
};

struct StringAttributes {
    Font font = Font::systemFontOfSize(12);
    Color color = Color::blackColor();
    ParagraphStyle paragraph;
    std::optional<Shadow> shadow;
};

// Draws `text` from the top of `rect`, within its width; a clipping or truncating style
// keeps one line, clipping also keeps the glyphs inside the rectangle.
void drawString(cg::Context& context, const std::string& text, const cg::Rect& rect,
                const StringAttributes& attributes);

} // namespace ui
