/*
 * Builds 4 x 4 matrices, chains them and maps points between a layer's flat content and the
 * screen. The make functions start from the identity and fill in a few cells; rotated, scaled and
 * translated build such a matrix and put it ahead of the current one with concat. Under
 * perspective project divides by a w that varies with the point. unproject inverts that mapping,
 * then asks project whether the point it found can be seen.
 */
#include "graphics/Transform3D.h"

#include <cmath>

namespace ca {

namespace {

// Points at or behind the eye (w not above this) have no image on the screen.
constexpr double kMinimumW = 1.0e-9;

} // namespace

Transform3D Transform3D::makeRotation(double radians, double x, double y, double z) {
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length == 0.0)
        return {};
    // The formulas below need an axis of unit length: (0, 0, 2) becomes (0, 0, 1), so a quarter
    // turn gives m12 = 1 and takes +x to +y.
    x /= length, y /= length, z /= length;
    const double c = std::cos(radians), s = std::sin(radians), t = 1.0 - c;
    Transform3D r;
    r.m11 = c + x * x * t, r.m12 = x * y * t + z * s, r.m13 = x * z * t - y * s;
    r.m21 = x * y * t - z * s, r.m22 = c + y * y * t, r.m23 = y * z * t + x * s;
    r.m31 = x * z * t + y * s, r.m32 = y * z * t - x * s, r.m33 = c + z * z * t;
    return r;
}

Transform3D Transform3D::makeScale(double sx, double sy, double sz) {
    Transform3D r;
    r.m11 = sx, r.m22 = sy, r.m33 = sz;
    return r;
}

Transform3D Transform3D::makeTranslation(double tx, double ty, double tz) {
    Transform3D r;
    r.m41 = tx, r.m42 = ty, r.m43 = tz;
    return r;
}

Transform3D Transform3D::makeAffine(const cg::AffineTransform& t) {
    Transform3D r;
    r.m11 = t.a, r.m12 = t.b, r.m21 = t.c, r.m22 = t.d, r.m41 = t.tx, r.m42 = t.ty;
    return r;
}

Transform3D Transform3D::concat(const Transform3D& n) const {
    const double a[4][4] = {
        {m11, m12, m13, m14}, {m21, m22, m23, m24}, {m31, m32, m33, m34}, {m41, m42, m43, m44}};
    const double b[4][4] = {{n.m11, n.m12, n.m13, n.m14},
                            {n.m21, n.m22, n.m23, n.m24},
                            {n.m31, n.m32, n.m33, n.m34},
                            {n.m41, n.m42, n.m43, n.m44}};
    double p[4][4] = {};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                p[i][j] += a[i][k] * b[k][j];
    // The values fill the fields in their declared order, so m11 to m44 must stay row by row in
    // the struct.
    return {p[0][0], p[0][1], p[0][2], p[0][3], p[1][0], p[1][1], p[1][2], p[1][3],
            p[2][0], p[2][1], p[2][2], p[2][3], p[3][0], p[3][1], p[3][2], p[3][3]};
}

Transform3D Transform3D::rotated(double radians, double x, double y, double z) const {
    return makeRotation(radians, x, y, z).concat(*this);
}

Transform3D Transform3D::scaled(double sx, double sy, double sz) const {
    return makeScale(sx, sy, sz).concat(*this);
}

Transform3D Transform3D::translated(double tx, double ty, double tz) const {
    return makeTranslation(tx, ty, tz).concat(*this);
}

cg::AffineTransform Transform3D::affine() const {
    // A zero m44 is replaced by 1 to keep the divisions below finite; m14 and m24 play no part.
    const double w = m44 != 0.0 ? m44 : 1.0;
    return {m11 / w, m12 / w, m21 / w, m22 / w, m41 / w, m42 / w};
}

bool Transform3D::project(cg::Point p, cg::Point& out) const {
    // With m14 = 0.001, m24 = 0 and m44 = 1, x = 100 gives w = 1.1, and both mapped coordinates
    // are divided by it.
    const double w = p.x * m14 + p.y * m24 + m44;
    if (w <= kMinimumW)
        return false;
    out = {(p.x * m11 + p.y * m21 + m41) / w, (p.x * m12 + p.y * m22 + m42) / w};
    return true;
}

bool Transform3D::unproject(cg::Point p, cg::Point& out) const {
    // The inverse of the 3 x 3 plane mapping [x y 1] H = [X' Y' W], by its adjugate.
    const double a = m11, b = m12, c = m14;
    const double d = m21, e = m22, f = m24;
    const double g = m41, h = m42, i = m44;
    const double A = e * i - f * h, B = c * h - b * i, C = b * f - c * e;
    const double D = f * g - d * i, E = a * i - c * g, F = c * d - a * f;
    const double G = d * h - e * g, H = b * g - a * h, I = a * e - b * d;
    const double det = a * A + b * D + c * G;
    // The plane is squashed to a line or a point, as by makeScale(0, 1, 1), so there is no
    // inverse.
    if (det == 0.0)
        return false;
    // The adjugate is not divided by det, because that factor cancels in x / w and y / w.
    const double x = p.x * A + p.y * D + G;
    const double y = p.x * B + p.y * E + H;
    const double w = p.x * C + p.y * F + I;
    if (w == 0.0)
        return false;
    out = {x / w, y / w};
    // Only points of the plane in front of the eye map to the screen.
    cg::Point back;
    // out is already written here, so it counts only when the result is true.
    return project(out, back);
}

} // namespace ca
