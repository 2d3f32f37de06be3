/*
 * Builds, combines and applies 2-D affine transforms. The scaled, translated and rotated methods
 * all make an elementary transform and put it in front of the current one through concat, so the
 * new step acts on points first. Rectangles are mapped corner by corner through apply.
 */
#include "graphics/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace cg {

AffineTransform AffineTransform::makeScale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

AffineTransform AffineTransform::makeTranslation(double x, double y) { return {1, 0, 0, 1, x, y}; }

// The cosine of a quarter turn computes to about 6e-17, not 0. Snapping it gives exactly {0, 1,
// -1, 0, 0, 0}.
AffineTransform AffineTransform::makeRotation(double radians)
{
    double s = std::sin(radians), c = std::cos(radians);
    // Snap the values of quarter turns so that rounding noise does not leak into frames.
    auto snap = [](double v) {
        if (std::fabs(v) < 1e-12)
            return 0.0;
        if (std::fabs(v - 1.0) < 1e-12)
            return 1.0;
        if (std::fabs(v + 1.0) < 1e-12)
            return -1.0;
        return v;
    };
    s = snap(s);
    c = snap(c);
    return {c, s, -s, c, 0, 0};
}

// Order matters: points pass through this transform and then n, so this translation is itself
// mapped by n's linear part.
AffineTransform AffineTransform::concat(const AffineTransform& n) const
{
    return {a * n.a + b * n.c,           a * n.b + b * n.d,           c * n.a + d * n.c,
            c * n.b + d * n.d,           tx * n.a + ty * n.c + n.tx, tx * n.b + ty * n.d + n.ty};
}

// The scale comes first: with a translation of 10, scaled(2, 2) sends x = 3 to 16, not 26.
AffineTransform AffineTransform::scaled(double sx, double sy) const
{
    return makeScale(sx, sy).concat(*this);
}

AffineTransform AffineTransform::translated(double x, double y) const
{
    return makeTranslation(x, y).concat(*this);
}

AffineTransform AffineTransform::rotated(double radians) const
{
    return makeRotation(radians).concat(*this);
}

// Inverts the linear part, then maps the negated translation through it. Scale 2 with tx 10 gives
// scale 0.5 with tx -5, which takes 16 back to 3.
AffineTransform AffineTransform::inverted() const
{
    const double det = a * d - b * c;
    if (det == 0.0)
        return *this;
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(tx * ia + ty * ic), -(tx * ib + ty * id)};
}

Point AffineTransform::apply(Point p) const
{
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

Size AffineTransform::applyToSize(Size s) const
{
    // The translation is left out, and a rotation or flip can make either component negative.
    return {a * s.width + c * s.height, b * s.width + d * s.height};
}

Rect AffineTransform::applyToRect(const Rect& r) const
{
    // All four corners are needed because rotation can make any of them the extreme. A 4 by 2
    // rectangle at the origin turned by a quarter becomes {-2, 0, 2, 4}.
    const Rect s = r.standardized();
    const Point pts[4] = {apply({s.minX(), s.minY()}), apply({s.maxX(), s.minY()}),
                          apply({s.minX(), s.maxY()}), apply({s.maxX(), s.maxY()})};
    double x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const Point& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace cg
