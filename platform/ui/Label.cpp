/*
 * Measures and draws one string with attributes built afresh from the label's fields for each
 * call. The setters store a value and ask for a redraw; attributes_ turns the fields into drawing
 * attributes, and both sizeThatFits and drawRect start from it. Only drawRect passes a real width,
 * so shrinking to fit affects the drawing and not the reported size.
 */
#include "ui/Label.h"

#include <algorithm>

namespace ui {

Label::Label()
{
    setUserInteractionEnabled(false);
    setOpaque(false);
}

Label::Label(const cg::Rect& frame) : View(frame)
{
    setUserInteractionEnabled(false);
    setOpaque(false);
}

void Label::setText(std::string text)
{
    if (text_ == text)
        return;
    text_ = std::move(text);
    setNeedsDisplay();
}

void Label::setFont(const Font& font)
{
    font_ = font;
    setNeedsDisplay();
}

void Label::setTextColor(const Color& color)
{
    textColor_ = color;
    setNeedsDisplay();
}

void Label::setHighlightedTextColor(std::optional<Color> color)
{
    highlightedTextColor_ = color;
    setNeedsDisplay();
}

void Label::setHighlighted(bool highlighted)
{
    if (highlighted_ == highlighted)
        return;
    highlighted_ = highlighted;
    setNeedsDisplay();
}

void Label::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment)
{
    alignment_ = alignment;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines)
{
    // A negative count becomes 0, which means no limit.
    numberOfLines_ = std::max(0, lines);
    setNeedsDisplay();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts)
{
    adjustsFontSize_ = adjusts;
    setNeedsDisplay();
}

void Label::setMinimumScaleFactor(double factor)
{
    minimumScaleFactor_ = std::clamp(factor, 0.0, 1.0);
    setNeedsDisplay();
}

void Label::setKern(double kern)
{
    kern_ = kern;
    setNeedsDisplay();
}

void Label::setAttributedText(const AttributedString& text)
{
    setText(text.string);
    setKern(text.kern);
}

cg::TextAttributes Label::attributes_(double width) const
{
    cg::TextAttributes a = font_.textAttributes();
    a.kern = kern_;
    a.alignment = alignment_;
    a.maximumLines = numberOfLines_;
    a.wraps = numberOfLines_ != 1;
    Color color = highlighted_ && highlightedTextColor_ ? *highlightedTextColor_ : textColor_;
    // Disabling fades whichever colour was chosen: an alpha of 0.5 becomes 0.22.
    if (!enabled_)
        color = color.colorWithAlphaComponent(color.alpha() * 0.44);
    a.color = color.cgColor();
    if (adjustsFontSize_ && numberOfLines_ == 1 && width > 0) {
        // Step the size down until the line fits or the smallest allowed size is reached.
        const double smallest = std::max(1.0, font_.pointSize() * minimumScaleFactor_);
        cg::TextAttributes probe = a;
        // The probe has no line limit or wrapping, so the loop compares the width of the unwrapped
        // text.
        probe.maximumLines = 0;
        probe.wraps = false;
        // From size 17 with a floor of 15.3 the sizes are 17, 16.5, 16, 15.5 and 15.3; the floor
        // is taken even if the text is still too wide.
        while (probe.size > smallest && cg::Context::measureText(text_, probe).width > width)
            probe.size = std::max(smallest, probe.size - 0.5);
        a.size = probe.size;
    }
    return a;
}

cg::Size Label::sizeThatFits(cg::Size size) const
{
    cg::TextAttributes a = attributes_(0);
    // For a single line the offered width plays no part in the result.
    const double width = numberOfLines_ == 1 ? 0 : size.width;
    return cg::Context::measureText(text_, a, width);
}

void Label::drawRect(cg::Context& context, const cg::Rect&)
{
    if (text_.empty())
        return;
    const cg::Rect b = bounds();
    const cg::TextAttributes a = attributes_(b.width());
    const cg::Size used = cg::Context::measureText(text_, a, b.width());
    // Text taller than the bounds starts at the top edge instead of above it; 20 points of text in
    // a height of 44 start 12 down.
    const double top = b.minY() + std::max(0.0, (b.height() - used.height) / 2.0);
    context.saveGState();
    context.clipToRect(b);
    context.drawText(text_, {b.minX(), top, b.width(), b.height()}, a);
    context.restoreGState();
}

} // namespace ui
