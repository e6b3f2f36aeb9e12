/*
 * Registers the lobby's builder, which creates the level screen and then the pop-up service.
 */
#include "game/scenes/lobby_scene.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/layout_error.h"
#include "game/screens/level_control.h"
#include "game/screens/tips_control.h"
#include "game/shell/load_scene.h"

namespace game {

namespace {

void build(eng::Scene&, int) {
    eng::Engine& engine = eng::Engine::current();
    try {
        LevelControl::create(engine);
    } catch (const eng::LayoutError& e) {
        engine.error(e.what()); // the back key's question still works below
    }
    // Outside the try, so the pop-ups are created whether or not the screen's layout loaded; other
    // exception types still leave the builder.
    TipsControl::create(engine);
}

} // namespace

void registerLobbyScene(eng::SceneManager& scenes) {
    scenes.registerBuilder(std::string(sceneNameText(SceneName::Level)), build);
}

} // namespace game
