// The level's effect content: the burst template played where a ball is destroyed, the
// floating score template, the trails and hit effect of the shot balls, and the camera
// shaker. Each burst, trail and score takes its colour from the ball colour table. The
// burst, score and hit templates get their pools of copies here, so play allocates none.
//
//   hud->DestroyBall = buildDestroyBurst(scene);
//   hud->scoresText = buildScoreText(scene);
//   dressShotBall(scene, *heldBallTemplate);
//   addCameraShake(*cameraObject);
#pragma once

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace game {

// Inactive template with an EffectForDestroyBall and one child burst per colour index.
eng::Object* buildDestroyBurst(eng::Scene& scene);
// Inactive template with a bold outlined TextRenderer and its ScoreInBall.
eng::Object* buildScoreText(eng::Scene& scene);
// Adds the per-colour trails (children, hidden) and a hit effect template to a shot-ball
// template, and sets its ThrowBall's normalTailList, speedTailList and eff_collider.
void dressShotBall(eng::Scene& scene, eng::Object& ball);
// The camera shaker of the scene on the camera's object.
void addCameraShake(eng::Object& camera);

} // namespace game
