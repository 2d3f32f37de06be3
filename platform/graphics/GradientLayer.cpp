/*
 * Paints the gradient clipped to the bounds, then lets the base class draw, so the delegate's
 * drawing lands on top.
 */
#include "graphics/GradientLayer.h"

namespace ca {

void GradientLayer::drawInContext(cg::Context& context)
{
    if (!colors_.empty()) {
        const cg::Rect b = bounds();
        context.saveGState();
        context.clipToRect(b);
        // In bounds 100 wide starting at x = 20, a unit x of 0.5 becomes 70.
        context.drawLinearGradient(colors_, locations_,
                                   {b.minX() + startPoint_.x * b.width(), b.minY() + startPoint_.y * b.height()},
                                   {b.minX() + endPoint_.x * b.width(), b.minY() + endPoint_.y * b.height()});
        context.restoreGState();
    }
    Layer::drawInContext(context);
}

} // namespace ca
