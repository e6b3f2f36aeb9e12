// The ball colours. A ball's colour index is one of these for the ordinary colours; the
// negative indexes below mark special balls, and `white` stands for the multicolour ball.
#pragma once

namespace game {

enum class BallColor { white = -1, blue = 0, green = 1, yellow = 2, red = 3, orange = 4, purple = 5, violet = 6 };

inline constexpr int kOrdinaryColorCount = 7;

// Colour indexes of balls that are no ordinary colour.
inline constexpr int kMultiColorIndex = -1;
inline constexpr int kDestroyBallIndex = -2;
inline constexpr int kPenetratingBallIndex = -3;
inline constexpr int kBombBallIndex = -4;
inline constexpr int kEndBallIndex = -10;

} // namespace game
