/*
 * Turns string attributes into the text attributes the context draws with, then draws an optional
 * shadow and the glyphs over it. Both passes build their attributes through textAttributes with a
 * different colour, so the shadow has the same font, alignment and line breaks as the text.
 */
#include "ui/StringDrawing.h"

#include <cmath>

namespace ui {

namespace {

// The colour is a parameter because the shadow passes its own in place of attributes.color.
cg::TextAttributes textAttributes(const StringAttributes& attributes, const Color& color) {
    cg::TextAttributes text = attributes.font.textAttributes();
    text.color = color;
    text.alignment = attributes.paragraph.alignment;
    switch (attributes.paragraph.lineBreakMode) {
    case LineBreakMode::WordWrapping:
        text.wraps = true;
        break;
    case LineBreakMode::CharWrapping:
        text.wraps = true;
        text.wrapsCharacters = true;
        break;
    case LineBreakMode::Clipping:
        text.wraps = false;
        break;
    case LineBreakMode::TruncatingTail:
        text.wraps = true;
        text.maximumLines = 1;
        break;
    }
    return text;
}

// The blur is spread as rings of faint copies around the offset glyphs, so that the
// copies together reach the shadow colour's opacity near the glyphs.
void drawShadow(cg::Context& context, const std::string& text, const cg::Rect& rect,
                const StringAttributes& attributes, const Shadow& shadow) {
    // The whole rectangle moves, keeping its width, so the shadow's lines break where the text's
    // do.
    const cg::Rect at = rect.offsetBy(shadow.offset.width, shadow.offset.height);
    if (shadow.blurRadius <= 0) {
        context.drawText(text, at, textAttributes(attributes, shadow.color));
        return;
    }
    constexpr int kDirections = 8;
    // A blur radius of 3 gives rings at 1, 2 and 3 points, 24 copies in all, each with a sixth of
    // the shadow's alpha.
    const double radii[] = {shadow.blurRadius / 3, 2 * shadow.blurRadius / 3, shadow.blurRadius};
    const Color faint = shadow.color.colorWithAlphaComponent(shadow.color.alpha() / 6.0);
    const cg::TextAttributes copy = textAttributes(attributes, faint);
    context.beginTransparencyLayer(1.0);
    for (const double radius : radii)
        for (int i = 0; i < kDirections; ++i) {
            const double angle = 2 * M_PI * i / kDirections;
            context.drawText(text, at.offsetBy(radius * std::cos(angle), radius * std::sin(angle)), copy);
        }
    context.endTransparencyLayer();
}

} // namespace

void drawString(cg::Context& context, const std::string& text, const cg::Rect& rect,
                const StringAttributes& attributes) {
    if (text.empty() || rect.isEmpty())
        return;
    const bool clips = attributes.paragraph.lineBreakMode == LineBreakMode::Clipping;
    context.saveGState();
    // Set before the shadow is drawn, so the clip cuts the shadow as well; restoreGState lifts it
    // again.
    if (clips)
        context.clipToRect(rect);
    if (attributes.shadow)
        drawShadow(context, text, rect, attributes, *attributes.shadow);
    context.drawText(text, rect, textAttributes(attributes, attributes.color));
    context.restoreGState();
}

} // namespace ui
