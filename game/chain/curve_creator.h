// One track of a level: the Bezier control points it was authored from, the polyline of
// samples they were baked into, and the path step that moves a ball along those samples.
// While a level runs only the samples are used; the authoring operations serve the baker.
//
//   Vec3 p = track->GetNewVector(ball, ball.c, 0, 0.25f, ball.t);  // live step of 0.25 samples
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace game {

class BallControl;
class MainStart;

class CurveCreator : public eng::Component {
public:
    // Where a ball is put when its step has no segment on the track: out of sight.
    static constexpr eng::Vec3 kOffTrack{-100.f, -100.f, -100.f};
    // Baking needs at least this spacing; below it the samples are left as they were.
    static constexpr float kMinInterval = 0.1f;
    // Bounds of the authoring walks: baking steps per segment (a hundred passes of its
    // 10000 steps), divisions of a segment and the least spacing of evenly spaced points.
    static constexpr int kMaxBakeSteps = 1'000'000;
    static constexpr float kMaxDivisions = 100'000.f;
    static constexpr float kMinSpacing = 0.001f;

    std::vector<eng::Vec3> EvoPoint;   // anchor, handle, handle, anchor, ... (3k+1 points)
    float LengthOfBezier = 2.786111f;  // as last measured by CalculateLength
    std::vector<eng::Vec3> SetOfPoints; // baked samples, world units, `interval` apart
    float interval = 0.1f;             // world units between samples
    eng::Ref<MainStart> SendTo;        // the chain running on this track

    CurveCreator() = default;
    CurveCreator(const CurveCreator&) = default;

    void visitRefs(eng::RefRemap& remap) override;

    // --- authoring ---
    int EvoPointCount() const { return static_cast<int>(EvoPoint.size()); }
    int NumSegments() const { return EvoPointCount() / 3; }
    eng::Vec3 GetPoint(int index) const { return EvoPoint[static_cast<size_t>(index)]; }
    // The control points in the plane the track lies in.
    std::vector<eng::Vec2> Points() const;
    std::vector<eng::Vec2> GetPointsInSegment(int i) const;
    int LoopIndex(int v) const;
    void AddToCurve();
    void Delete();
    void SetPoint(int index, eng::Vec3 currPoint);
    static eng::Vec3 GetBezier(eng::Vec3 P0, eng::Vec3 P1, eng::Vec3 P2, eng::Vec3 P3, float t);
    // Measures LengthOfBezier and bakes SetOfPoints; PointTr maps control points to the world.
    void CalculateLength(float bakeInterval, const eng::Affine2& PointTr);
    std::vector<eng::Vec2> CalculateEvenlySpacedPoints(float spacing, float resolution = 1.f) const;

    // --- run time ---
    // The path step. `speed`: the ball's sample index; `t`: 0 for a live step, anything
    // else looks up without changing the ball; `c`: the signed step in samples;
    // `for_direction`: the ball's sample fraction. (The names are the ones the level
    // code has always used for these roles.)
    eng::Vec3 GetNewVector(BallControl& fobject, int speed, int t, float c, float for_direction);

private:
    // A live forward step ended beyond the second-to-last sample.
    void endOfTrack(BallControl& fobject);
};

} // namespace game
