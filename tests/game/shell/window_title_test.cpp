// The window's title follows the main scene in play: the level that Next or Replay opened,
// or the lobby, and stays when nothing new was asked for.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/shell/load_scene.h"
#include "game/shell/window_title.h"

namespace game {
namespace {

class WindowTitleTest : public testing::Test {};

TEST_F(WindowTitleTest, TheTitleFollowsTheSceneInPlay) {
    struct Step {
        const char* scene; // the main scene asked for last ("" before any load)
        std::optional<std::string> title;
    };
    const Step steps[] = {
        {"", std::nullopt}, // the title the window opened with stands
        {"Level 1", "Marble Journey - Level 1"},
        {"Level 1", std::nullopt},
        {"Level 2", "Marble Journey - Level 2"}, // Next
        {"Level", "Marble Journey - Level"},     // Quit to the lobby
    };
    WindowTitle title;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.scene);
        LoadScene::sceneName = step.scene;
        EXPECT_EQ(title.update(), step.title);
    }
}

TEST_F(WindowTitleTest, WithoutASceneTheTitleIsTheGamesName) {
    EXPECT_EQ(WindowTitle::forScene(""), "Marble Journey");
    EXPECT_EQ(WindowTitle::forScene("Level 7"), "Marble Journey - Level 7");
}

} // namespace
} // namespace game
