// Test helper for the level selection and the level information panel: the shell's
// start-up with its stand-in lobby, loading screen and levels, the two panel scenes as
// the game registers them, a 750 x 1334 screen, an SDK that records every call, and
// helpers to win levels and to open the screens.
#pragma once

#include <memory>
#include <string>

#include "engine/device/native_bridge.h"
#include "engine/render/render_registry.h"
#include "engine/ui/button.h"
#include "game/data/game_bean.h"
#include "game/screens/level_infor_control.h"
#include "game/screens/level_select_control.h"
#include "game/screens/level_select_item_control.h"
#include "tests/game/platform/sdk_test_support.h"
#include "tests/game/shell/shell_fixture.h"

namespace game::test {

class SelectScreensFixture : public ShellFixture {
protected:
    SelectScreensFixture() {
        eng::RenderRegistry::of(engine_).setScreenSize({750.f, 1334.f});
        LevelSelectControl::registerScene(engine_.scenes());
        LevelInforControl::registerScene(engine_.scenes());
        engine_.reportError = [this](const std::string& e) { errors_.push_back(e); };
    }

    // The game started in the lobby, with an SDK that records what it is told.
    void startInLobby() {
        startGame();
        auto backend = std::make_unique<RecordingBackend>();
        sdk = backend.get();
        eng::NativeBridge::of(engine_).setBackend(std::move(backend));
    }
    // Levels 1 to `count` won with `stars` each.
    static void winLevels(int count, int stars = 3) {
        for (int i = 0; i < count; ++i) GameBean::levelBeanList[size_t(i)].levelStar = stars;
    }
    LevelSelectControl* openSelection(int chapter) {
        GameBean::currentChapterID = chapter;
        LoadScene::loadSceneAdd("LevelSelect");
        frames(2);
        return LevelSelectControl::instance;
    }
    LevelInforControl* openInformation(int levelID) {
        GameBean::currentLevelID = levelID;
        LoadScene::loadSceneAdd("LevelInfor");
        frames(2);
        return LevelInforControl::instance;
    }
    bool loaded(const std::string& scene) {
        for (const auto& s : engine_.scenes().loaded()) {
            if (s->name() == scene) return true;
        }
        return false;
    }
    static void press(eng::Object* button) {
        ASSERT_NE(button, nullptr);
        button->getComponent<eng::Button>()->click();
    }
    bool sent(const std::string& method, const std::string& first, const std::string& second) const {
        for (const SdkCall& call : sdk->calls) {
            if (call.method == method && call.args.size() == 2 && call.args[0] == eng::NativeArg(first) &&
                call.args[1] == eng::NativeArg(second))
                return true;
        }
        return false;
    }

    RecordingBackend* sdk = nullptr;
};

} // namespace game::test
