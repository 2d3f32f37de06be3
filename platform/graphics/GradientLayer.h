// A layer that fills its bounds with a linear gradient between unit-square points.
#pragma once

#include <vector>

#include "graphics/Layer.h"

namespace ca {

// Holds the colours, their locations and the two end points that drawInContext reads when the
// layer is drawn. The setters only store what they are given.
class GradientLayer : public Layer {
public:
    static std::shared_ptr<GradientLayer> layer() { return std::make_shared<GradientLayer>(); }

    const std::vector<cg::Color>& colors() const { return colors_; }
    void setColors(std::vector<cg::Color> colors) { colors_ = std::move(colors); }
    const std::vector<double>& locations() const { return locations_; }
    void setLocations(std::vector<double> locations) { locations_ = std::move(locations); }
    cg::Point startPoint() const { return startPoint_; }
    void setStartPoint(cg::Point p) { startPoint_ = p; }
    cg::Point endPoint() const { return endPoint_; }
    void setEndPoint(cg::Point p) { endPoint_ = p; }

protected:
    void drawInContext(cg::Context& context) override;

private:
    std::vector<cg::Color> colors_;
    std::vector<double> locations_;
    // Both points are fractions of the bounds, so the default gradient runs down the middle from
    // the minimum y edge to the maximum one, whatever the size.
    cg::Point startPoint_{0.5, 0.0};
    cg::Point endPoint_{0.5, 1.0};
};

} // namespace ca
