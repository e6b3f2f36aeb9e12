#include "game/scenes/title_scene.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/layout_error.h"
#include "game/screens/game_layouts.h"
#include "game/screens/menu_control.h"
#include "game/screens/ui_particle_scale.h"
#include "game/shell/load_scene.h"

namespace game {

namespace {

void build(eng::Scene&, int) {
    eng::Engine& engine = eng::Engine::current();
    eng::BuiltLayout built;
    try {
        built = GameLayouts::build("title", nullptr);
        MenuControl::attachTo(built);
        built.root->addComponent<UIParticleScale>();
    } catch (const eng::LayoutError& e) {
        engine.error(e.what());
        if (eng::Object* root = built.root.get()) {
            root->setActive(false); // half-bound: it must not come to life
            engine.destroy(root);
        }
        // Without its title the game still opens: the lobby comes next.
        LoadScene::loadNewScene(std::string(sceneNameText(SceneName::Level)));
    }
}

} // namespace

void registerTitleScene(eng::SceneManager& scenes) {
    scenes.registerBuilder(std::string(sceneNameText(SceneName::Menu)), build);
}

} // namespace game
