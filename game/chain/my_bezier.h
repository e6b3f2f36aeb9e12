// One cubic Bezier segment held in the authoring form (handles as offsets from their
// anchors), with its polynomial coefficients cached until a point changes.
//
//   MyBezier seg(start, startHandleOffset, endHandleOffset, end);
//   eng::Vec3 mid = seg.GetPointAtTime(0.5f);
#pragma once

#include "engine/core/math.h"

namespace game {

class MyBezier {
public:
    // z of every point it returns: the depth the authoring tools drew segments at.
    static constexpr float kPointDepth = 89.f;

    eng::Vec3 p0, p1, p2, p3; // start anchor, start handle offset, end handle offset, end anchor
    eng::Vec3 b0, b1, b2, b3; // the points the coefficients were computed from
    float Ax = 0.f, Ay = 0.f, Az = 0.f;
    float Bx = 0.f, By = 0.f, Bz = 0.f;
    float Cx = 0.f, Cy = 0.f, Cz = 0.f;

    MyBezier() = default;
    MyBezier(eng::Vec3 startAnchor, eng::Vec3 startHandleOffset, eng::Vec3 endHandleOffset, eng::Vec3 endAnchor);

    eng::Vec3 GetPointAtTime(float t);

private:
    void computeCoefficients();
    bool computed_ = false;
};

} // namespace game
