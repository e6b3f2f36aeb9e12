#include "game/shell/window_title.h"

#include "game/shell/load_scene.h"

namespace game {

std::string WindowTitle::forScene(std::string_view sceneName) {
    if (sceneName.empty()) return "Marble Journey";
    return "Marble Journey - " + std::string(sceneName);
}

std::optional<std::string> WindowTitle::update() {
    // Before any load the title the window opened with stands.
    if (LoadScene::sceneName.empty() || LoadScene::sceneName == shownScene_) return std::nullopt;
    shownScene_ = LoadScene::sceneName;
    return forScene(shownScene_);
}

} // namespace game
