// Points, sizes, rectangles and edge insets in points, with the usual rectangle arithmetic.
#pragma once

#include <limits>

namespace cg {

struct Point {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0.0;
    double height = 0.0;
    bool operator==(const Size&) const = default;
};

struct EdgeInsets {
    double top = 0.0;
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    bool operator==(const EdgeInsets&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}
    Rect(Point o, Size s) : origin(o), size(s) {}
    bool operator==(const Rect&) const = default;

    // A rectangle with negative width or height counts from its far edge.
    Rect standardized() const;
    double minX() const;
    double maxX() const;
    double midX() const;
    double minY() const;
    double maxY() const;
    double midY() const;
    double width() const { return size.width < 0 ? -size.width : size.width; }
    double height() const { return size.height < 0 ? -size.height : size.height; }
    Point center() const { return {midX(), midY()}; }

    bool isEmpty() const { return size.width == 0.0 || size.height == 0.0; }
    // The null rectangle: no position at all (origin at infinity, no size).
    static Rect null()
    {
        return {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), 0.0, 0.0};
    }
    bool isNull() const { return origin.x == std::numeric_limits<double>::infinity(); }
    // Half-open: the far edges do not belong to the rectangle.
    bool contains(Point p) const;
    bool intersects(const Rect& other) const;
    Rect intersection(const Rect& other) const; // empty (all zero) when disjoint
    Rect unionWith(const Rect& other) const;
    Rect insetBy(double dx, double dy) const;
    Rect inset(const EdgeInsets& insets) const;
    Rect offsetBy(double dx, double dy) const;
    Rect integral() const;
};

} // namespace cg
