// Scene switching: straight loads, loads through the loading screen, panels on top, and
// the name of the current main scene (panels loaded on top do not change it).
//
//   LoadScene::loadSceneLoadingHUD("Level 12");   // the loading screen, then the level
//   LoadScene::loadSceneAdd(sceneNameText(SceneName::Setting)); // a panel on top
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/scene.h"

namespace game {

enum class SceneName {
    StartHUD, LoadingHUD, Logo, Shop, CG, Cover, Lobby, Game, GameHUD, Pause, Win, Fail, Market, Menu,
    LevelInfor, LevelSelect, Setting, Sign, Level, Awheel, Endless, YangCheng,
};

// The scene of a value is loaded by the text of its name: SceneName::Level -> "Level".
std::string_view sceneNameText(SceneName name);
// The value named by a text ("Level" -> SceneName::Level); nothing for any other text.
std::optional<SceneName> sceneNameOf(std::string_view text);

// Every load names a scene the build contains; any other name is reported as an error
// and nothing loads.
class LoadScene {
public:
    static inline std::string sceneName;    // the last main scene asked for
    static inline std::string addSceneName; // loaded on top of the next scene the loading screen brings

    // Replaces every scene (kept objects stay) with `name`.
    static void loadNewScene(const std::string& name);
    // Loads sceneName again; without one, logs "Err SceneName is Null!".
    static void loadNewScene();
    // The loading screen on top, which then brings `name` in.
    static void loadSceneLoadingHUD(const std::string& name, const std::string& addName = "");
    static void loadSceneAdd(const std::string& name);
    // `name` in the background as the replacement of every scene; the loading screen holds
    // its activation. Null for a name the build has no scene for.
    static std::shared_ptr<eng::SceneLoad> loadSceneAsync(const std::string& name);
    static void unLoadSceneAsync(const std::string& name);

    static void resetStatics() {
        sceneName.clear();
        addSceneName.clear();
    }
};

} // namespace game
