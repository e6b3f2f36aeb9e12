/*
 * Registers the builder of the loading screen; when the layout cannot be built or bound, a bare
 * control object takes its place so that loading can go on.
 */
#include "game/scenes/loading_scene.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/layout_error.h"
#include "game/screens/game_layouts.h"
#include "game/shell/load_scene.h"
#include "game/shell/loading_hud_control.h"

namespace game {

namespace {

void build(eng::Scene& scene, int) {
    eng::Engine& engine = eng::Engine::current();
    // Declared outside the try so the handler can still reach a root that was built before
    // attachTo threw; it stays null if the build itself failed.
    eng::BuiltLayout built;
    try {
        built = GameLayouts::build("loading_hud", nullptr);
        LoadingHUDControl::attachTo(built);
    } catch (const eng::LayoutError& e) {
        engine.error(e.what());
        if (eng::Object* root = built.root.get()) {
            root->setActive(false); // half-bound: it must not come to life
            engine.destroy(root);
        }
        scene.createObject("LoadingHUD")->addComponent<LoadingHUDControl>();
    }
}

} // namespace

void registerLoadingScene(eng::SceneManager& scenes) {
    scenes.registerBuilder(std::string(sceneNameText(SceneName::LoadingHUD)), build);
}

} // namespace game
