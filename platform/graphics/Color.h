// An RGBA colour with components from 0 to 1.
#pragma once

namespace cg {

struct Color {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;

    static Color white(double w, double alpha = 1.0) { return {w, w, w, alpha}; }
    Color withAlpha(double a) const { return {red, green, blue, a}; }
    bool operator==(const Color&) const = default;
};

} // namespace cg
