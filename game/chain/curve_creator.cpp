#include "game/chain/curve_creator.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/chain/ball_control.h"
#include "game/chain/main_start.h"
#include "game/level_ui/game_hud_control.h"
#include "game/turret/control_of_pl.h"

namespace game {

using eng::Vec2;
using eng::Vec3;

namespace {

Vec2 planar(Vec3 p) { return {p.x, p.y}; }

Vec2 cubic(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
    float u = 1.f - t;
    return p0 * (u * u * u) + p1 * (3.f * u * u * t) + p2 * (3.f * u * t * t) + p3 * (t * t * t);
}

Vec3 lerp3(Vec3 a, Vec3 b, float f) { return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f}; }

Vec3 mapPoint(const eng::Affine2& tr, Vec3 p) { return {tr.apply({p.x, p.y}), p.z}; }

constexpr float kWholeFloats = 16777216.f; // 2^24: every whole number below is a float

} // namespace

void CurveCreator::visitRefs(eng::RefRemap& remap) { remap(SendTo); }

// Our tracks lie in the x-y plane (the camera looks along z), so the plane of the
// authoring views is x-y.
std::vector<Vec2> CurveCreator::Points() const {
    std::vector<Vec2> out;
    out.reserve(EvoPoint.size());
    for (const Vec3& p : EvoPoint) out.push_back(planar(p));
    return out;
}

std::vector<Vec2> CurveCreator::GetPointsInSegment(int i) const {
    return {planar(GetPoint(i * 3)), planar(GetPoint(i * 3 + 1)), planar(GetPoint(i * 3 + 2)),
            planar(GetPoint(LoopIndex(i * 3 + 3)))};
}

int CurveCreator::LoopIndex(int v) const {
    int n = EvoPointCount();
    return n == 0 ? v : (v + n) % n;
}

void CurveCreator::AddToCurve() {
    // Two points are the least a new segment can be continued from.
    if (EvoPoint.size() < 2) return;
    const Vec3 A = EvoPoint.back();
    const Vec3 H = EvoPoint[EvoPoint.size() - 2];
    EvoPoint.push_back(A * 2.f - H);
    EvoPoint.push_back({H.x + 1.f, 2.f * A.y - H.y, 2.f * A.z - H.z});
    EvoPoint.push_back({A.x + 1.f, A.y, A.z});
}

void CurveCreator::Delete() {
    size_t n = std::min<size_t>(3, EvoPoint.size());
    EvoPoint.resize(EvoPoint.size() - n);
}

void CurveCreator::SetPoint(int index, Vec3 currPoint) {
    const int count = EvoPointCount();
    if (index < 0 || index >= count) return;
    const Vec3 delta = currPoint - EvoPoint[size_t(index)];
    if (index % 3 == 0) {
        if (index > 0) EvoPoint[size_t(index - 1)] += delta;
        if (index + 1 < count) EvoPoint[size_t(index + 1)] += delta;
    } else if (index > 1 && index + 2 < count) {
        int mirror = (index + 1) % 3 != 0 ? index - 2 : index + 2;
        EvoPoint[size_t(mirror)] += delta * -1.f;
    }
    EvoPoint[size_t(index)] = currPoint;
}

Vec3 CurveCreator::GetBezier(Vec3 P0, Vec3 P1, Vec3 P2, Vec3 P3, float t) {
    float u = 1.f - t;
    return P0 * (u * u * u) + P1 * (3.f * u * u * t) + P2 * (3.f * u * t * t) + P3 * (t * t * t);
}

void CurveCreator::CalculateLength(float bakeInterval, const eng::Affine2& PointTr) {
    const int count = EvoPointCount();
    auto segment = [this](int i, float u) { return GetBezier(EvoPoint[size_t(i)], EvoPoint[size_t(i + 1)],
                                                             EvoPoint[size_t(i + 2)], EvoPoint[size_t(i + 3)], u); };

    LengthOfBezier = 0.f;
    if (count - 3 > 0) {
        for (int i = 0; i + 3 < count; i += 3) {
            float u = 0.f, length = 0.f;
            do {
                Vec3 p = segment(i, u);
                u += 0.05f;
                Vec3 q = segment(i, u);
                length += (p - q).length();
            } while (u < 1.f);
            LengthOfBezier += length;
        }
    }
    if (bakeInterval < kMinInterval) return;

    SetOfPoints.clear();
    if (count == 0) return;
    SetOfPoints.push_back(mapPoint(PointTr, EvoPoint.front()));
    Vec3 last = EvoPoint.front();
    if (count - 3 < 1) return;
    const float lo = 0.98f * bakeInterval, hi = 1.02f * bakeInterval, overshoot = 1.01f * bakeInterval;
    for (int i = 0; i + 3 < count; i += 3) {
        float u = 0.f;
        // A segment too long for the spacing backs up past the window every time; the
        // walk gives up on it after this many steps rather than for ever.
        for (int step = 0; u < 1.f && step < kMaxBakeSteps; ++step) {
            u += 0.0001f;
            Vec3 p = segment(i, u);
            float d = (p - last).length();
            if (d > lo && d < hi) {
                SetOfPoints.push_back(mapPoint(PointTr, p));
                last = p;
            } else if (d > overshoot) {
                u -= 0.00021f; // stepped past the window: back up and close in again
            }
        }
    }
}

std::vector<Vec2> CurveCreator::CalculateEvenlySpacedPoints(float spacing, float resolution) const {
    std::vector<Vec2> result;
    // A spacing below a thousandth of a unit would put millions of points on a track.
    if (EvoPoint.empty() || !(spacing >= kMinSpacing)) return result;
    result.push_back(planar(EvoPoint.front()));
    Vec2 prev = result.back();
    float carried = 0.f;
    for (int s = 0; s < NumSegments(); ++s) {
        std::vector<Vec2> p = GetPointsInSegment(s);
        float net = eng::distance(p[0], p[1]) + eng::distance(p[1], p[2]) + eng::distance(p[2], p[3]);
        float divisions = std::ceil((net / 2.f + eng::distance(p[0], p[3])) * resolution * 10.f);
        // Beyond this the step 1/divisions no longer moves u; below 1 there is no step.
        divisions = std::clamp(divisions, 1.f, kMaxDivisions);
        float u = 0.f;
        while (u <= 1.f) {
            u += 1.f / divisions;
            Vec2 point = cubic(p[0], p[1], p[2], p[3], u);
            carried += eng::distance(prev, point);
            while (carried >= spacing) {
                carried -= spacing;
                Vec2 n = point + (prev - point).normalized() * carried;
                result.push_back(n);
                prev = n;
            }
            prev = point;
        }
    }
    return result;
}

Vec3 CurveCreator::GetNewVector(BallControl& fobject, int speed, int t, float c, float for_direction) {
    const bool live = t == 0;
    const int N = static_cast<int>(SetOfPoints.size());
    float a = c + for_direction;
    int index = speed;

    if (c > 0.f) {
        if (a >= 1.f) {
            // The whole samples crossed, counted at once (exact for a float) and no further
            // than just past the hole: a huge step ends there instead of stalling.
            const float whole = std::floor(a);
            const float room = float(std::max(N + 1 - index, 1));
            a = std::isfinite(a) ? a - whole : 0.f;
            index += static_cast<int>(std::min(whole, room));
            if (live && index < N) fobject.c = index;
        }
        if (live && index > N - 2) endOfTrack(fobject);
        Vec3 result = kOffTrack;
        if (index >= 0 && index <= N - 2) {
            result = lerp3(SetOfPoints[size_t(index)], SetOfPoints[size_t(index + 1)], eng::clamp01(a));
        }
        if (live) fobject.t = a;
        return result;
    }
    if (c < 0.f) {
        Vec3 result = kOffTrack;
        bool onTrack = true;
        if (a <= 0.f) {
            // As forward: counted at once, and no further than just off the start. Past
            // the float's whole numbers the fraction is lost; the ball rests at 1 then.
            const float steps = std::floor(-a) + 1.f;
            const float room = float(std::max(index, 0) + 1);
            a = steps < kWholeFloats ? a + steps : 1.f;
            index -= static_cast<int>(std::min(steps, room));
            if (index < 1) {
                if (live) fobject.c = 0;
                onTrack = false;
            } else if (live) {
                fobject.c = index;
            }
        } else if (index < 1) {
            onTrack = false;
        }
        if (onTrack && index < N - 1) {
            result = lerp3(SetOfPoints[size_t(index)], SetOfPoints[size_t(index + 1)], eng::clamp01(a));
        }
        if (live) fobject.t = a;
        return result;
    }
    if (live) fobject.t = a;
    return fobject.object().position();
}

void CurveCreator::endOfTrack(BallControl& fobject) {
    MainStart* line = SendTo.get();
    if (!line) return;
    ControlOfPl* turret = line->GetOnce.get();
    if (!turret) return;
    if (turret->Player_off == -1) {
        line->dropBall(fobject);
        fobject.object().engine().destroy(&fobject.object());
    } else if (turret->Player_off == 0) {
        if (GameHUDControl* hud = GameHUDControl::instance) hud->showReborn();
    }
}

} // namespace game
