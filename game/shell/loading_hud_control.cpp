/*
 * Drives the loading screen through two routines run one after the other. onStarted() starts
 * showThenLoad(), which waits for a frame and calls startLoading(); that requests the scene held
 * back and starts Loading(), which moves the counter and finally releases the scene through
 * `async`.
 */
#include "game/shell/loading_hud_control.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_binder.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/shell/load_scene.h"
#include "game/shell/music_control.h"

namespace game {

LoadingHUDControl& LoadingHUDControl::attachTo(const eng::BuiltLayout& built) {
    auto* loading = built.root->addComponent<LoadingHUDControl>();
    const eng::LayoutBinder b(built);
    b.bind("t_progress", loading->t_progress);
    b.bind("i_progress", loading->i_progress);
    b.bind("s_progress", loading->s_progress);
    b.bind("t_loading", loading->t_loading);
    return *loading;
}

void LoadingHUDControl::visitRefs(eng::RefRemap& remap) {
    remap(t_progress);
    remap(i_progress);
    remap(s_progress);
    remap(t_loading);
}

void LoadingHUDControl::onCreated() { instance = this; }

void LoadingHUDControl::onStarted() {
    if (MusicControl* music = MusicControl::instance) music->playMusic(MusicName::loading);
    if (eng::Object* label = t_loading.get()) label->setActive(false);
    showProgress(0);
    startRoutine(showThenLoad());
}

void LoadingHUDControl::onDestroyed() {
    // A newer loading screen may already have registered itself; its pointer must survive the end
    // of this one.
    if (instance == this) instance = nullptr;
    if (MusicControl* music = MusicControl::instance) music->stopMusic();
}

eng::Routine LoadingHUDControl::showThenLoad() {
    co_await eng::endOfFrame(); // the screen has been drawn once
    startLoading();
}

void LoadingHUDControl::startLoading() {
    if (eng::Object* label = t_loading.get()) label->setActive(true);
    async = LoadScene::loadSceneAsync(LoadScene::sceneName);
    if (!async) {
        // Nothing can come: do not leave the player on a screen that ignores the back key.
        LoadScene::unLoadSceneAsync(object().scene()->name());
        return;
    }
    // Set before Loading() starts, so the new scene cannot take over before the counter reaches
    // 100.
    async->allowActivation = false;
    startRoutine(Loading());
}

void LoadingHUDControl::finishLoading() {
    if (async) async->allowActivation = true;
}

void LoadingHUDControl::showProgress(int percent) {
    const float fraction = float(percent) / 100.f;
    if (eng::Text* text = t_progress.get()) text->text = std::to_string(percent) + "%";
    if (eng::Image* fill = i_progress.get()) fill->fillAmount = fraction;
    if (eng::Slider* slider = s_progress.get()) slider->setValueWithoutNotify(fraction);
}

eng::Routine LoadingHUDControl::Loading() {
    co_await eng::endOfFrame();
    // A held-back load stops at kReadyProgress, so waiting for 1.0 here would never end.
    while (async->progress < kReadyProgress) {
        // Cut down to a whole point: 0.456 gives 45. The counter then catches up within the same
        // frame.
        toProgress = static_cast<int>(async->progress * 100.f);
        while (displayProgress < toProgress) showProgress(++displayProgress);
        co_await eng::endOfFrame();
    }
    toProgress = 100;
    eng::Random& random = engine().random();
    // Covers whatever is left at a slower pace. If the counter stands at 45 when the load becomes
    // ready, 55 points remain and take about 44 frames.
    while (displayProgress < toProgress) {
        showProgress(++displayProgress);
        if (random.range(0, 100) < kFrameWaitPercent) co_await eng::endOfFrame();
    }
    co_await eng::endOfFrame();
    // Requested before the release, because finishLoading() lets the main scene replace this
    // screen.
    if (!LoadScene::addSceneName.empty()) LoadScene::loadSceneAdd(LoadScene::addSceneName);
    finishLoading();
}

} // namespace game
