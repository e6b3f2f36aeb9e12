// The part of an image that a fill amount shows, in 0..1 coordinates of its rectangle
// (origin bottom-left): a sub-rectangle for horizontal and vertical fills, a fan around
// the centre for the radial fill, whose angle is measured as if the image were square
// (an eighth reaches a corner whatever the image's shape).
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/rect.h"

namespace eng {

enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };
// Horizontal fills grow from Left or Right, vertical ones from Bottom or Top; the
// radial fill starts at the middle of that side.
enum class FillOrigin : uint8_t { Left, Right, Bottom, Top };

// The shown part of a horizontal or vertical fill.
Rect linearFill(float amount, FillMethod method, FillOrigin origin);

inline constexpr int kMaxRadialPoints = 7;
// The radial fill: the centre, then the rim swept from the origin; triangles (0, i, i+1).
// Returns how many points it wrote (0 when nothing shows).
int radialFill(float amount, FillOrigin origin, bool clockwise, Vec2 (&points)[kMaxRadialPoints]);

} // namespace eng
