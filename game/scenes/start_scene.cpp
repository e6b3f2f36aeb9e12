#include "game/scenes/start_scene.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "game/chain/map_error.h"
#include "game/level_ui/guide_manange.h"
#include "game/platform/platform_objects.h"
#include "game/scenes/level_maps.h"
#include "game/shell/audio_player.h"
#include "game/shell/framework_init.h"
#include "game/shell/kept_shell_objects.h"
#include "game/shell/load_scene.h"

namespace game {

namespace {

void build(eng::Scene& scene, int) {
    eng::Object* camera = scene.createObject("Main Camera");
    camera->localPosition = {0.f, 0.f, -10.f};
    camera->addComponent<eng::Camera>()->background = eng::kBlack;

    // The keeper reads the tutorial step once the player state exists: it comes second.
    eng::Object* keeper = scene.createObject("FrameworkInit");
    keeper->addComponent<FrameworkInit>();
    keeper->addComponent<GuideManange>();
    eng::Engine& engine = eng::Engine::current();
    ensureAudioPlayer(engine);
    createPlatformObjects(engine);
    createKeptShellObjects(engine);
}

} // namespace

void registerStartScene(eng::SceneManager& scenes) {
    scenes.registerBuilder(std::string(sceneNameText(SceneName::StartHUD)), build);
}

bool openStartScene(eng::Engine& engine, const std::string& firstScene) {
    FrameworkInit::firstScene = firstScene;
    engine.scenes().loadNow(sceneNameText(SceneName::StartHUD));
    if (!FrameworkInit::startError.empty()) return false;
    try {
        // A level whose map is missing or of the wrong kind is a packaging fault: found now,
        // not when a player reaches it.
        LevelMaps::checkShippedTables();
    } catch (const MapError& e) {
        FrameworkInit::startError = e.what();
        return false;
    }
    if (!firstScene.empty()) {
        LoadScene::sceneName = firstScene;
        engine.scenes().loadNow(firstScene);
    }
    return true;
}

} // namespace game
