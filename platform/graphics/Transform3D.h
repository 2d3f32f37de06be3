// A layer's 3-D transform: a 4 x 4 matrix that a point (x, y, z, 1) multiplies from the
// left, so `a.concat(b)` applies a first. A non-zero m34 gives perspective. A layer's
// content is flat (z = 0), so what reaches the screen is the plane mapping
//   X = (x m11 + y m21 + m41) / w,  Y = (x m12 + y m22 + m42) / w,  w = x m14 + y m24 + m44.
#pragma once

#include "graphics/AffineTransform.h"
#include "graphics/Geometry.h"

namespace ca {

struct Transform3D {
    double m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    double m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    double m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    double m41 = 0, m42 = 0, m43 = 0, m44 = 1;

    static Transform3D identity() { return {}; }
    // Turns by `radians` about the axis (x, y, z); the null axis gives the identity.
    static Transform3D makeRotation(double radians, double x, double y, double z);
    static Transform3D makeScale(double sx, double sy, double sz);
    static Transform3D makeTranslation(double tx, double ty, double tz);
    static Transform3D makeAffine(const cg::AffineTransform& t);

    // This transform followed by `next`.
    Transform3D concat(const Transform3D& next) const;
    // A turn, a scale or a shift applied before this transform.
    Transform3D rotated(double radians, double x, double y, double z) const;
    Transform3D scaled(double sx, double sy, double sz) const;
    Transform3D translated(double tx, double ty, double tz) const;

    bool isIdentity() const { return *this == Transform3D{}; }
    // True when the plane mapping divides by something that depends on the point.
    bool hasPerspective() const { return m14 != 0.0 || m24 != 0.0; }
    // The plane mapping without the division (exact when there is no perspective).
    cg::AffineTransform affine() const;
    // The plane mapping of a point, and its inverse; false where it has no answer (a
    // point on or behind the horizon).
    bool project(cg::Point p, cg::Point& out) const;
    bool unproject(cg::Point p, cg::Point& out) const;

    bool operator==(const Transform3D&) const = default;
};

} // namespace ca
