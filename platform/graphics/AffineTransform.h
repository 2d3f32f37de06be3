// A 2-D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
#pragma once

#include "graphics/Geometry.h"

namespace cg {

struct AffineTransform {
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, tx = 0.0, ty = 0.0;

    static AffineTransform identity() { return {}; }
    static AffineTransform makeScale(double sx, double sy);
    static AffineTransform makeTranslation(double x, double y);
    // Positive angles turn clockwise on screen (y grows downwards). Whole quarter
    // turns are exact, so rotated views keep integral geometry.
    static AffineTransform makeRotation(double radians);

    bool isIdentity() const { return *this == AffineTransform{}; }
    bool isInvertible() const { return a * d - b * c != 0.0; }
    // This transform followed by `next`.
    AffineTransform concat(const AffineTransform& next) const;
    AffineTransform scaled(double sx, double sy) const;
    AffineTransform translated(double x, double y) const;
    AffineTransform rotated(double radians) const;
    AffineTransform inverted() const; // itself when not invertible

    Point apply(Point p) const;
    Size applyToSize(Size s) const; // linear part only
    Rect applyToRect(const Rect& r) const; // bounding box of the transformed corners

    bool operator==(const AffineTransform&) const = default;
};

} // namespace cg
