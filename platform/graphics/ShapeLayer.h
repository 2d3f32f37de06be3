// A layer that fills a path in its fill colour: the path is a set of rectangles in the
// layer's coordinates, filled by the non-zero or the even-odd rule. As another layer's
// mask it lets that layer show only inside the filled area.
#pragma once

#include <memory>
#include <vector>

#include "graphics/Layer.h"

namespace ca {

enum class FillRule { NonZero, EvenOdd };

class ShapeLayer : public Layer {
public:
    static std::shared_ptr<ShapeLayer> layer() { return std::make_shared<ShapeLayer>(); }

    const std::vector<cg::Rect>& path() const { return path_; }
    void setPath(std::vector<cg::Rect> path) { path_ = std::move(path); }
    FillRule fillRule() const { return fillRule_; }
    void setFillRule(FillRule rule) { fillRule_ = rule; }
    cg::Color fillColor() const { return fillColor_; }
    void setFillColor(const cg::Color& color) { fillColor_ = color; }

protected:
    void drawInContext(cg::Context& context) override;

private:
    std::vector<cg::Rect> path_;
    FillRule fillRule_ = FillRule::NonZero;
    cg::Color fillColor_{0, 0, 0, 1};
};

} // namespace ca
