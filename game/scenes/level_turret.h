// The level's turret content: the movable base "Player_base" with the three cannon skins,
// the turning body "Player" with its slots and held-ball template, "Will Create" for fired
// balls, the special shot-ball templates on the HUD, the base spots and the shooting area.
//
//   buildLevelTurret(scene, *turret, *hud, map);   // once the turret's SimpleBall and frames are set
#pragma once

#include "engine/core/scene.h"

namespace game {

class ControlOfPl;
class GameHUDControl;
struct TrackMap;

// Skins under "Player_base", in skin index order; the first is active until the HUD picks.
inline constexpr const char* kTurretSkins[] = {"brass", "jade", "orb"};

// Builds the turret at the map's turret base and wires it into the turret and the HUD.
void buildLevelTurret(eng::Scene& scene, ControlOfPl& turret, GameHUDControl& hud, const TrackMap& map);

} // namespace game
