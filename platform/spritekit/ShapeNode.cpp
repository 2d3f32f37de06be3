/*
 * Fills before stroking, so the inner half of the outline covers the fill, and skips whichever
 * part would be invisible.
 */
#include "spritekit/ShapeNode.h"

namespace sk {

void ShapeNode::drawSelf(cg::Context& context) const {
    if (fillColor_.alpha > 0) {
        context.setFillColor(fillColor_);
        context.fillRect(rect_);
    }
    if (lineWidth_ > 0 && strokeColor_.alpha > 0) {
        context.setStrokeColor(strokeColor_);
        context.setLineWidth(lineWidth_);
        context.strokeRect(rect_);
    }
}

} // namespace sk
