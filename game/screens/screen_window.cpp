/*
 * Drives one window through opening and closing. attach() pairs the window with its screen, binds
 * it and leaves the root hidden; open() makes it interactive, adds a back-key entry and subscribes
 * to the player notices. close() drops the subscriptions at once but hides or unloads only after
 * the last child animation has reported to outDone(). The counter closings_ ties these reports to
 * the close that started them.
 */
#include "game/screens/screen_window.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_error.h"
#include "game/data/game_bean.h"
#include "game/screens/window_animation.h"
#include "game/shell/framework_init.h"
#include "game/shell/load_scene.h"

namespace game {

namespace {

// The root's group: it stops the window's controls while it closes.
eng::CanvasGroup& rootGroup(eng::Object& root) {
    eng::CanvasGroup* group = root.getComponent<eng::CanvasGroup>();
    return group ? *group : *root.addComponent<eng::CanvasGroup>();
}

} // namespace

void ScreenWindow::attach(const eng::BuiltLayout& built, Screen& screen) {
    eng::Object& root = *built.root;
    auto* window = root.addComponent<ScreenWindow>();
    window->screen_ = &screen;
    try {
        screen.bind(eng::LayoutBinder(built));
    } catch (...) {
        // Binding can throw when the layout lacks a widget; the root is given up before the error
        // goes on, so the caller is not left with a half-bound window.
        root.engine().destroy(&root);
        throw;
    }
    root.setActive(false);
}

void ScreenWindow::buildScene(const std::string& sceneName, const std::function<Screen&()>& make) {
    try {
        ScreenWindow* window = make().window();
        // Set before opening, so that a later close unloads the scene instead of hiding the root.
        window->sceneName_ = sceneName;
        window->open();
    } catch (const eng::LayoutError& e) {
        eng::Engine::current().error(e.what());
        LoadScene::unLoadSceneAsync(sceneName);
    }
}

void ScreenWindow::open() {
    if (open_) return;
    open_ = true;
    ++closings_; // an unfinished close stays unfinished
    rootGroup(object()).interactable = true;
    if (object().activeSelf()) {
        // Reopened while it was shrinking away: pop in again.
        std::vector<WindowAnimation*> animations;
        object().getComponentsInChildren(animations);
        for (WindowAnimation* a : animations) a->playIn();
    }
    object().setActive(true);
    FrameworkInit::closeList.emplace_back(&object(), [window = eng::Ref<ScreenWindow>(this)] {
        if (Screen* screen = window ? window->screen() : nullptr) screen->backKey();
    });
    GameBean::updateHUD.subscribe(this, &ScreenWindow::refresh);
    GameBean::updateText.subscribe(this, &ScreenWindow::refreshText);
    refresh();
}

void ScreenWindow::close() {
    if (!open_) return;
    open_ = false;
    unsubscribe();
    rootGroup(object()).interactable = false;
    std::vector<WindowAnimation*> animations;
    object().getComponentsInChildren(animations);
    // Both counters are set before the first playOut(), so a callback arriving during the loop
    // already finds the full count.
    const int closing = ++closings_;
    playingOut_ = animations.size();
    if (animations.empty()) {
        finishClosing();
        return;
    }
    for (WindowAnimation* a : animations) {
        a->playOut([window = eng::Ref<ScreenWindow>(this), closing] {
            if (ScreenWindow* w = window.get()) w->outDone(closing);
        });
    }
}

void ScreenWindow::outDone(int closing) {
    // After a first open and close closings_ is 2; reopening makes it 3, so late reports carrying
    // 2 are dropped and cannot hide the reopened window.
    if (closing != closings_ || playingOut_ == 0) return;
    if (--playingOut_ == 0) finishClosing();
}

void ScreenWindow::finishClosing() {
    if (sceneName_.empty()) object().setActive(false);
    else LoadScene::unLoadSceneAsync(sceneName_);
}

void ScreenWindow::refresh() {
    if (Screen* s = screen_.get()) s->refresh();
}

void ScreenWindow::refreshText() {
    if (Screen* s = screen_.get()) s->refreshText();
}

void ScreenWindow::unsubscribe() {
    GameBean::updateHUD.unsubscribe(this, &ScreenWindow::refresh);
    GameBean::updateText.unsubscribe(this, &ScreenWindow::refreshText);
}

// Covers a window destroyed while still open, for which close() never ran.
void ScreenWindow::onDestroyed() { unsubscribe(); }

} // namespace game
