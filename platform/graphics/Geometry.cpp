/*
 * Derives edges, overlaps, unions and adjusted copies of rectangles without changing the original.
 * The edge accessors read a standardized copy, so the operations built on them accept negative
 * sizes. In contrast, inset and offsetBy work on the origin and size as stored.
 */
#include "graphics/Geometry.h"

#include <algorithm>
#include <cmath>

namespace cg {

Rect Rect::standardized() const
{
    Rect r = *this;
    if (r.size.width < 0) {
        r.origin.x += r.size.width;
        r.size.width = -r.size.width;
    }
    if (r.size.height < 0) {
        r.origin.y += r.size.height;
        r.size.height = -r.size.height;
    }
    return r;
}

double Rect::minX() const { return standardized().origin.x; }
double Rect::maxX() const { return standardized().origin.x + width(); }
double Rect::midX() const { return standardized().origin.x + width() / 2.0; }
double Rect::minY() const { return standardized().origin.y; }
double Rect::maxY() const { return standardized().origin.y + height(); }
double Rect::midY() const { return standardized().origin.y + height() / 2.0; }

bool Rect::contains(Point p) const
{
    // The far edges are excluded, so of two rectangles meeting at x = 10 only the right one can
    // contain a point there.
    return !isEmpty() && p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

bool Rect::intersects(const Rect& other) const { return !intersection(other).isEmpty(); }

Rect Rect::intersection(const Rect& other) const
{
    const double x0 = std::max(minX(), other.minX());
    const double y0 = std::max(minY(), other.minY());
    const double x1 = std::min(maxX(), other.maxX());
    const double y1 = std::min(maxY(), other.maxY());
    // Rectangles that merely touch count as disjoint: 0 to 10 and 10 to 20 give x0 = x1 = 10.
    if (x1 <= x0 || y1 <= y0)
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::unionWith(const Rect& other) const
{
    // Empty operands are left out before the edges are compared; the infinite origin of a null
    // rectangle would otherwise make the union infinite.
    if (isEmpty())
        return other.standardized();
    if (other.isEmpty())
        return standardized();
    const double x0 = std::min(minX(), other.minX());
    const double y0 = std::min(minY(), other.minY());
    return {x0, y0, std::max(maxX(), other.maxX()) - x0, std::max(maxY(), other.maxY()) - y0};
}

Rect Rect::insetBy(double dx, double dy) const
{
    Rect r = standardized();
    // Negative amounts grow the rectangle.
    return {r.origin.x + dx, r.origin.y + dy, r.size.width - 2 * dx, r.size.height - 2 * dy};
}

Rect Rect::inset(const EdgeInsets& e) const
{
    return {origin.x + e.left, origin.y + e.top, size.width - e.left - e.right,
            size.height - e.top - e.bottom};
}

Rect Rect::offsetBy(double dx, double dy) const
{
    return {origin.x + dx, origin.y + dy, size.width, size.height};
}

Rect Rect::integral() const
{
    Rect r = standardized();
    // Rounds outward: 0.4 to 1.6 becomes 0 to 2.
    const double x0 = std::floor(r.minX()), y0 = std::floor(r.minY());
    return {x0, y0, std::ceil(r.maxX()) - x0, std::ceil(r.maxY()) - y0};
}

} // namespace cg
