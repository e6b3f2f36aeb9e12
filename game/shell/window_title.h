// The desktop window's title: the game's name and the main scene in play, following the
// scene as Next, Replay or Quit load another (a panel loaded on top changes nothing).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

class WindowTitle {
public:
    static std::string forScene(std::string_view sceneName);
    // The title to show when the main scene asked for has changed since the last call.
    std::optional<std::string> update();

private:
    std::string shownScene_;
};

} // namespace game
