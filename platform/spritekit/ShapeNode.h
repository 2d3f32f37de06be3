// A rectangle drawn as a shape: filled with its fill colour, then outlined with its stroke
// colour at its line width (the line centred on the edge).
#pragma once

#include <memory>

#include "graphics/Color.h"
#include "spritekit/Node.h"

namespace sk {

class ShapeNode : public Node {
public:
    explicit ShapeNode(const cg::Rect& rect) : rect_(rect) {}

    static std::shared_ptr<ShapeNode> shapeNodeWithRect(const cg::Rect& rect) {
        return std::make_shared<ShapeNode>(rect);
    }

    cg::Rect rect() const { return rect_; }
    cg::Color strokeColor() const { return strokeColor_; }
    void setStrokeColor(const cg::Color& color) { strokeColor_ = color; }
    cg::Color fillColor() const { return fillColor_; }
    void setFillColor(const cg::Color& color) { fillColor_ = color; }
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width) { lineWidth_ = width; }

protected:
    void drawSelf(cg::Context& context) const override;

private:
    cg::Rect rect_;
    cg::Color strokeColor_{1, 1, 1, 1};
    cg::Color fillColor_{0, 0, 0, 0};
    double lineWidth_ = 1.0;
};

} // namespace sk
