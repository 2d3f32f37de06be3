/*
 * Draws a filled ellipse over its whole bounds, light or dark by one flag, on a clear view that
 * lets touches through.
 */
#include "ui/SVScaleKeyMarkView.h"

SVScaleKeyMarkView::SVScaleKeyMarkView() : SVScaleKeyMarkView(cg::Rect()) {}

SVScaleKeyMarkView::SVScaleKeyMarkView(const cg::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clearColor());
    setOpaque(false);
    setUserInteractionEnabled(false);
}

void SVScaleKeyMarkView::setBlack(bool black) {
    if (black == black_)
        return;
    black_ = black;
    setNeedsDisplay();
}

void SVScaleKeyMarkView::drawRect(cg::Context& context, const cg::Rect& rect) {
    // The view is not opaque, so old pixels are wiped before the ellipse is filled.
    context.clearRect(rect);
    context.setFillColor(ui::Color::colorWithWhite(black_ ? 0.8 : 0.2, 1.0));
    context.fillEllipseInRect(bounds());
}
