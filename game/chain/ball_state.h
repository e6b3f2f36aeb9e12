// The states a ball can be in, carried as its scene object's name; every part of the
// chain compares these exact texts.
#pragma once

#include <string_view>

namespace game::BallState {

inline constexpr std::string_view ball = "ball";                     // a chain ball in the open
inline constexpr std::string_view ballOff = "ball off";              // in a hiding zone
inline constexpr std::string_view ballUnderOff = "ball under off";   // passing under a bridge
inline constexpr std::string_view ballUpOff = "ball up off";         // running over a bridge
inline constexpr std::string_view throwBall = "throw ball";          // held by the turret or flying
inline constexpr std::string_view throwBallOff = "throw ball off";   // flying inside a hiding zone

} // namespace game::BallState
