/*
 * Evaluates a cubic Bezier segment as a polynomial in t, recomputing the cached coefficients
 * whenever a point differs from the copy they came from.
 */
#include "game/chain/my_bezier.h"

namespace game {

MyBezier::MyBezier(eng::Vec3 startAnchor, eng::Vec3 startHandleOffset, eng::Vec3 endHandleOffset,
                   eng::Vec3 endAnchor)
    : p0(startAnchor), p1(startHandleOffset), p2(endHandleOffset), p3(endAnchor) {}

void MyBezier::computeCoefficients() {
    eng::Vec3 C = p1 * 3.f;
    // The sums are the handles' own positions, since handles are stored as offsets from their
    // anchors.
    eng::Vec3 B = ((p3 + p2) - (p0 + p1)) * 3.f - C;
    eng::Vec3 A = p3 - p0 - C - B;
    Ax = A.x, Ay = A.y, Az = A.z;
    Bx = B.x, By = B.y, Bz = B.z;
    Cx = C.x, Cy = C.y, Cz = C.z;
    b0 = p0, b1 = p1, b2 = p2, b3 = p3;
    computed_ = true;
}

eng::Vec3 MyBezier::GetPointAtTime(float t) {
    if (!computed_ || p0 != b0 || p1 != b1 || p2 != b2 || p3 != b3) computeCoefficients();
    float t2 = t * t, t3 = t2 * t;
    return {p0.x + Ax * t3 + Bx * t2 + Cx * t, p0.y + Ay * t3 + By * t2 + Cy * t, kPointDepth};
}

} // namespace game
