/*
 * Checks scene names against the build, hands them to the engine's scene service and remembers the
 * main scene in a static. The loading screen works by handoff: loadSceneLoadingHUD() stores the
 * names and loads only that screen, whose control later passes the stored name to
 * loadSceneAsync().
 */
#include "game/shell/load_scene.h"

#include <array>

#include "engine/core/engine.h"

namespace game {

namespace {
// Indexed by the value of SceneName, so the order must match the enumeration: Level is 18 in both.
constexpr std::array<std::string_view, 22> kSceneNames = {
    "StartHUD", "LoadingHUD", "Logo", "Shop", "CG", "Cover", "Lobby", "Game", "GameHUD", "Pause", "Win",
    "Fail", "Market", "Menu", "LevelInfor", "LevelSelect", "Setting", "Sign", "Level", "Awheel", "Endless",
    "YangCheng",
};

eng::Engine& engine() { return eng::Engine::current(); }

// A name the build has no scene for is a fault of the caller: said, and nothing loads.
bool isKnown(const std::string& name) {
    if (engine().scenes().hasBuilder(name)) return true;
    engine().error("there is no scene called \"" + name + "\" in this build");
    return false;
}
} // namespace

std::string_view sceneNameText(SceneName name) { return kSceneNames[static_cast<size_t>(name)]; }

// Compares whole texts, case included, so "Level 12" gives nothing although "Level" is found.
std::optional<SceneName> sceneNameOf(std::string_view text) {
    for (size_t i = 0; i < kSceneNames.size(); ++i) {
        if (kSceneNames[i] == text) return static_cast<SceneName>(i);
    }
    return std::nullopt;
}

void LoadScene::loadNewScene(const std::string& name) {
    if (!isKnown(name)) return;
    sceneName = name;
    engine().scenes().load(name);
}

void LoadScene::loadNewScene() {
    if (sceneName.empty()) {
        engine().log().error("Err SceneName is Null!");
        return;
    }
    engine().scenes().load(sceneName);
}

void LoadScene::loadSceneLoadingHUD(const std::string& name, const std::string& addName) {
    engine().log().info("Load Scene Name: " + name);
    // Both names are checked before either static changes, so a refused call leaves the earlier
    // names in place.
    if (!isKnown(name) || (!addName.empty() && !isKnown(addName))) return;
    sceneName = name;
    // Stored even when empty, which drops a panel left over from an earlier call.
    addSceneName = addName;
    engine().scenes().load(std::string(sceneNameText(SceneName::LoadingHUD)), eng::LoadMode::Additive);
}

void LoadScene::loadSceneAdd(const std::string& name) {
    if (isKnown(name)) engine().scenes().load(name, eng::LoadMode::Additive);
}

std::shared_ptr<eng::SceneLoad> LoadScene::loadSceneAsync(const std::string& name) {
    engine().log().info("Load SceneAsync Name: " + name);
    if (!isKnown(name)) return nullptr;
    sceneName = name;
    return engine().scenes().loadInBackground(name);
}

void LoadScene::unLoadSceneAsync(const std::string& name) { engine().scenes().unload(name); }

} // namespace game
