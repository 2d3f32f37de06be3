/*
 * Draws the base layer's content first, then fills all rectangles as one path, so the fill rule
 * settles their overlaps.
 */
#include "graphics/ShapeLayer.h"

namespace ca {

void ShapeLayer::drawInContext(cg::Context& context)
{
    Layer::drawInContext(context);
    if (path_.empty())
        return;
    context.setFillColor(fillColor_);
    context.beginPath();
    for (const cg::Rect& r : path_)
        context.addRect(r);
    if (fillRule_ == FillRule::EvenOdd)
        context.eoFillPath();
    else
        context.fillPath();
}

} // namespace ca
