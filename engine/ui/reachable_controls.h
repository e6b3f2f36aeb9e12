// The interface elements a touch can reach now: active, interactable controls (and
// anything else that takes presses or clicks) whose centre is on the screen and not
// covered by another graphic. Automation lists them and scripted clicks press them by name.
//
//   std::vector<ReachableControl> now = reachableControls(engine); // top window first
//   if (auto hit = findReachable(engine, "b_close")) input.queueTouchDown(0, hit->centre);
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace eng {

struct ReachableControl {
    Object* object = nullptr;
    Vec2 centre; // screen pixel (origin bottom-left)
};

// Top-most canvas first; within a canvas, later siblings (drawn on top) first.
std::vector<ReachableControl> reachableControls(Engine& engine);

// The top-most reachable element of that name, if any.
std::optional<ReachableControl> findReachable(Engine& engine, std::string_view name);

} // namespace eng
