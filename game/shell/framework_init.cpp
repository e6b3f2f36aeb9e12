#include "game/shell/framework_init.h"

#include <exception>
#include <string>

#include "engine/core/engine.h"
#include "engine/device/screen_sleep.h"
#include "engine/render/camera.h"
#include "game/data/save_keeper.h"
#include "game/data/game_bean.h"
#include "game/data/game_data.h"
#include "game/data/language_mananger.h"
#include "game/level_ui/guide_manange.h"
#include "game/platform/ad_platform.h"
#include "game/platform/vorn_platform.h"
#include "game/screens/tips_control.h"
#include "game/shell/load_scene.h"
#include "game/shell/loading_hud_control.h"

namespace game {

namespace {
constexpr int kFrameRate = 60;
constexpr const char* kTutorialLevel = "Level 0";
} // namespace

void FrameworkInit::onCreated() {
    instance = this;
    eng::Engine& e = engine();
    e.log().setEnabled(isDebug);
    GameBean::links.isOpenAllLevel = [] { return isOpenAllLevel; };
    GameBean::links.getGuideIndex = [] { return GuideManange::guideIndex; };
    GameBean::links.setGuideIndex = [](int index) { GuideManange::guideIndex = index; };
    GameBean::links.trackLogin3Days = [] {
        VornPlatform::AdjustTrackEvent(ADPlatform::Adjust_Login3days_Event, ADPlatform::FireBase_Login3days_Event);
        VornPlatform::AdjustTrackEvent(ADPlatform::Adjust_Login3days_User, ADPlatform::FireBase_Login3days_User);
    };
    try {
        GameData::instance();
        LanguageMananger::loadTable();
        GameBean::instance();
    } catch (const std::exception& error) {
        startError = error.what();
        // No tutorial keeper, no decision, no back key: the app stops with the message.
        object().setActive(false);
        return;
    }
    e.keepAcrossLoads(&object());
}

void FrameworkInit::onStarted() {
    eng::Engine& e = engine();
    e.time().targetFrameRate = kFrameRate;
    if (eng::Camera* camera = eng::Camera::main(e)) {
        camera->clearBackground = true;
        camera->background = eng::kBlack;
    }
    init();
}

void FrameworkInit::init() {
    eng::Engine& e = engine();
    e.input().multiTouchEnabled = false;
    if (!firstScene.empty()) {
        // The command line has opened its scene already.
    } else if (GuideManange::guideIndex != 0) {
        LoadScene::loadNewScene(startScene);
    } else {
        LoadScene::loadSceneLoadingHUD(kTutorialLevel);
    }
    if (isDebug) e.time().timeScale = timeScale;
    eng::ScreenSleep::of(e).setKeepAwake(true);
    VornPlatform::AdjustTrackEvent(ADPlatform::Adjust_Launch_Event, ADPlatform::FireBase_Launch_Event);
    VornPlatform::AdjustTrackEvent(ADPlatform::Adjust_Launch_User, ADPlatform::FireBase_Launch_User);
}

void FrameworkInit::update() {
    SaveKeeper::retryWhenDue(engine().time().unscaledTime);
    const eng::Input& input = engine().input();
    if (!input.keyDown(eng::Key::Escape) && !input.keyDown(eng::Key::Backspace)) return;
    backKey();
}

void FrameworkInit::backKey() {
    if (GuideManange::isDoGuide || LoadingHUDControl::instance) return;
    if (TipsControl* tips = TipsControl::instance; tips && tips->isGetResShown()) return;

    // Windows closed by their own buttons, or gone with their scene, leave stale entries.
    for (size_t i = closeList.size(); i-- > 0;) {
        eng::Object* window = closeList[i].obj.get();
        if (!window || !window->activeInHierarchy()) closeList.erase(closeList.begin() + static_cast<long>(i));
    }
    if (closeList.empty()) {
        if (LoadScene::sceneName == sceneNameText(SceneName::Level)) {
            if (TipsControl* tips = TipsControl::instance) tips->showQuit();
        }
        return;
    }
    while (!closeList.empty()) {
        // Off the stack before it closes: the close may open or register other windows.
        CloseFunc top = std::move(closeList.back());
        closeList.pop_back();
        eng::Object* window = top.obj.get();
        if (window && window->activeInHierarchy()) {
            top.closeWindow();
            return;
        }
    }
}

void FrameworkInit::onAppFocus(bool hasFocus) {
    if (!hasFocus) storeLogOutTime();
}

void FrameworkInit::onDestroyed() {
    // The start never got as far as the player's state: nothing to store or send.
    if (GameBean::exists()) {
        storeLogOutTime();
        // Sent while this is still the keeper: the bridge only talks while it exists.
        VornPlatform::FirebaseTrackResEvent(ADPlatform::FireBase_GetGoldALL, std::to_string(GameBean::playerGolds));
    }
    if (instance == this) instance = nullptr;
}

void FrameworkInit::storeLogOutTime() {
    // Refused, it waits with the rest of the unsaved progress for the next try.
    SaveKeeper::commit({{"logOutTime", eng::Engine::current().clock().now().toTickText()}});
}

void FrameworkInit::resetStatics() {
    instance = nullptr;
    closeList.clear();
    startScene = kDesktopBuild.startScene;
    isGoogleVersion = kDesktopBuild.isGoogleVersion;
    isDebug = kDesktopBuild.isDebug;
    isUseSdk = kDesktopBuild.isUseSdk;
    isPaySuccess = kDesktopBuild.isPaySuccess;
    isShowGuide = kDesktopBuild.isShowGuide;
    isOpenAllLevel = kDesktopBuild.isOpenAllLevel;
    isShowRate = kDesktopBuild.isShowRate;
    isVideoShowMode = kDesktopBuild.isVideoShowMode;
    timeScale = kDesktopBuild.timeScale;
    firstScene.clear();
    startError.clear();
}

} // namespace game
