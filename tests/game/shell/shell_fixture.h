// Test helper for the application shell: the player-state fixture with the start-up
// scene and small stand-ins for the scenes around it: "LoadingHUD" (the loading control
// with its percentage text, fill and slider), "Level" (a lobby holding the pop-up
// service, here also the start scene, so a start lands in it straight), and "Level N" (a
// level holding the service too). Every shell static starts fresh.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/level_ui/guide_manange.h"
#include "game/scenes/start_scene.h"
#include "game/screens/tips_control.h"
#include "game/shell/framework_init.h"
#include "game/shell/load_scene.h"
#include "game/shell/loading_hud_control.h"
#include "tests/game/data/data_test_support.h"

namespace game::test {

class ShellFixture : public PlayerStateFixture {
protected:
    static constexpr const char* kLobby = "Level";

    ShellFixture() {
        FrameworkInit::startScene = kLobby;
        registerStartScene(engine_.scenes());
        engine_.scenes().registerBuilder("LoadingHUD", [](eng::Scene& scene, int) {
            eng::Object* root = scene.createObject("LoadingHUD");
            auto* loading = root->addComponent<LoadingHUDControl>();
            loading->t_progress = scene.createObject("t_progress", root)->addComponent<eng::Text>();
            loading->i_progress = scene.createObject("i_progress", root)->addComponent<eng::Image>();
            loading->s_progress = scene.createObject("s_progress", root)->addComponent<eng::Slider>();
            loading->t_loading = scene.createObject("t_loading", root);
        });
        engine_.scenes().registerBuilder("Level", [](eng::Scene& scene, int) { buildTips(scene); });
        engine_.scenes().registerNumbered("Level ", [this](eng::Scene& scene, int number) {
            builtLevels.push_back(number);
            buildTips(scene);
        });
    }
    ~ShellFixture() override {
        engine_.shutdown();
    }

    static void resetShell() {
        FrameworkInit::resetStatics();
        FrameworkInit::startScene = kLobby;
        GuideManange::resetStatics();
        LoadScene::resetStatics();
    }

    // The pop-up service with its notice template, reward pop-up and quit question.
    static void buildTips(eng::Scene& scene) {
        eng::Object* root = scene.createObject("Tips");
        auto* tips = root->addComponent<TipsControl>();
        tips->p_out = scene.createObject("p_out", root);
        tips->p_getRes = scene.createObject("p_getRes", root);
        eng::Object* notice = scene.createObject("i_tips", root);
        scene.createObject("text", notice)->addComponent<eng::Text>("notice");
        notice->setActive(false);
        tips->i_tips = notice;
    }

    // A start of the game: the player state loads with the start-up object, the first
    // frame takes its decision, and the second starts the scene it chose.
    void startGame(const std::string& firstScene = "") {
        ASSERT_TRUE(openStartScene(engine_, firstScene)) << FrameworkInit::startError;
        frames(2);
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) engine_.runFrame(1.0 / 60.0);
    }
    void pressBack(eng::Key key = eng::Key::Escape) {
        engine_.input().queueKey(key);
        frames(1);
    }

    // A window of the active scene, open, on the back-key stack; its close hides it.
    eng::Object* openWindow(const std::string& name) {
        eng::Object* window = engine_.scenes().activeScene()->createObject(name);
        FrameworkInit::closeList.emplace_back(window, [this, window] {
            closed.push_back(window->name);
            window->setActive(false);
        });
        return window;
    }

    const std::string& activeScene() { return engine_.scenes().activeSceneName(); }
    bool quitShown() const {
        return TipsControl::instance && TipsControl::instance->p_out && TipsControl::instance->p_out->activeSelf();
    }

    std::vector<int> builtLevels;
    std::vector<std::string> closed;
};

} // namespace game::test
