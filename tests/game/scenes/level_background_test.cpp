#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/screen_layout.h"
#include "engine/render/sprite_renderer.h"
#include "game/scenes/level_scene.h"

namespace game {
namespace {

// Each realm's landscape covers the widest screen a window gives the game, so no edge
// of the window shows past the picture (a 750 x 1334 picture fitted by height alone was
// a fraction of a pixel short at 9:16, and two pixels short in a 451 x 800 window).
TEST(LevelBackgroundTest, EveryRealmsLandscapeCoversTheWidestScreen) {
    for (int level : {1, 41, 81, 121, 161, 201, 241}) {
        SCOPED_TRACE("Level " + std::to_string(level));
        eng::Engine engine;
        registerLevelScenes(engine.scenes());
        engine.scenes().loadNow("Level " + std::to_string(level));
        eng::Object* background = engine.find("Background");
        eng::Object* cameraObject = engine.find("Main Camera");
        ASSERT_NE(background, nullptr);
        ASSERT_NE(cameraObject, nullptr);
        const auto* camera = cameraObject->getComponent<eng::Camera>();
        const eng::Rect art = background->getComponent<eng::SpriteRenderer>()->worldBounds();
        const float halfHeight = camera->orthographicSize;
        const float halfWidth = halfHeight * eng::ScreenLayout::kWidestAspect;
        const eng::Vec3 at = cameraObject->position();
        EXPECT_LE(art.x, at.x - halfWidth);
        EXPECT_GE(art.xMax(), at.x + halfWidth);
        EXPECT_LE(art.y, at.y - halfHeight);
        EXPECT_GE(art.yMax(), at.y + halfHeight);
    }
}

} // namespace
} // namespace game
