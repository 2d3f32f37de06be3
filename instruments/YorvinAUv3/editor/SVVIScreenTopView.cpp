/*
 * Draws the overlay image, if there is one, inside a saved graphics state so that its alpha and
 * blend mode do not affect later drawing.
 */
#include "SVVIScreenTopView.h"

#include "ui/Color.h"

SVVIScreenTopView::SVVIScreenTopView(const cg::Rect& frame) : ui::View(frame)
{
    setUserInteractionEnabled(false);
    setBackgroundColor(ui::Color::clearColor());
}

void SVVIScreenTopView::drawRect(cg::Context& context, const cg::Rect& rect)
{
    if (!image_ || !image_->cgImage())
        return;
    context.saveGState();
    context.setBlendMode(cg::BlendMode::Normal);
    context.setAlpha(0.2f);
    context.drawImage(rect, *image_->cgImage());
    context.restoreGState();
}
