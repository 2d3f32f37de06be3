/*
 * Paints the lamp as an ellipse filling the given rectangle, over a cleared background, in a
 * colour picked by the on state.
 */
#include "SVLED.h"

#include "ui/Color.h"

SVLED::SVLED(const cg::Rect& frame) : ui::View(frame)
{
    // The member starts as true, so this call counts as a change and requests a redraw.
    setOn(false);
    setBackgroundColor(ui::Color::clearColor());
}

void SVLED::setOn(bool on)
{
    if (on == on_)
        return;
    on_ = on;
    setNeedsDisplay();
}

void SVLED::drawRect(cg::Context& context, const cg::Rect& rect)
{
    context.clearRect(rect);
    drawSliderBackground(context, rect);
}

void SVLED::drawSliderBackground(cg::Context& context, const cg::Rect& rect) const
{
    context.saveGState();
    context.setFillColor(on_ ? cg::Color{0.98f, 0.28f, 0.28f, 1.0f} : cg::Color{0.28f, 0.28f, 0.28f, 1.0f});
    context.fillEllipseInRect(rect);
    context.restoreGState();
}
