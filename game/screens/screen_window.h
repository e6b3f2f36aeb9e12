// The life of a window: opened as a panel scene loaded on top of the current scenes, or
// as a panel of the current scene; while open it is on the back-key stack and its screen
// refreshes on updateHUD and updateText; it pops in when shown and shrinks away when
// closed, then unloads its scene or hides.
//
//   // A panel scene: "Setting" builds ui/setting.json with its SettingControl and opens it.
//   ScreenWindow::registerScene<SettingControl>(engine.scenes(), "Setting", "setting");
//   LoadScene::loadSceneAdd("Setting");
//   // A panel of the current scene, built hidden, opened when asked for:
//   ShopControl& shop = ScreenWindow::build<ShopControl>("shop");
//   shop.window()->open();
//
// A window closed by its own button leaves its entry on the back-key stack, which the
// back key discards once it finds the window gone or hidden.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/ui/built_layout.h"
#include "game/screens/game_layouts.h"
#include "game/screens/screen.h"

namespace game {

class ScreenWindow : public eng::Component {
public:
    // `layout` built hidden below `parent` (null: a canvas of its own in the current
    // scene) with its screen S, bound. Throws LayoutError, leaving nothing behind.
    template <class S>
    static S& build(std::string_view layout, eng::Object* parent = nullptr) {
        eng::BuiltLayout built = GameLayouts::build(layout, parent);
        S* screen = built.root->addComponent<S>();
        attach(built, *screen);
        return *screen;
    }
    // The panel scene `sceneName`: loading it on top builds `layout` with its screen S and
    // opens it; closing it unloads the scene. A layout at fault is reported and the scene
    // unloaded again.
    template <class S>
    static void registerScene(eng::SceneManager& scenes, std::string sceneName, std::string layout) {
        scenes.registerBuilder(sceneName, [sceneName, layout](eng::Scene&, int) {
            buildScene(sceneName, [&layout]() -> Screen& { return build<S>(layout); });
        });
    }

    ScreenWindow() = default;
    ScreenWindow(const ScreenWindow&) = delete;

    Screen* screen() const { return screen_.get(); }
    bool isOpen() const { return open_; }
    // The panel scene it belongs to; empty for a panel of the current scene.
    const std::string& sceneName() const { return sceneName_; }

    // Shows it, puts it on the back-key stack and refreshes it on the player's notices.
    void open();
    // Stops refreshing, then shrinks it away and unloads its scene or hides it. Closing a
    // window that is not open (or is closing) does nothing.
    void close();

    void onDestroyed() override;

private:
    static void attach(const eng::BuiltLayout& built, Screen& screen);
    static void buildScene(const std::string& sceneName, const std::function<Screen&()>& make);
    void refresh();
    void refreshText();
    void unsubscribe();
    void outDone(int closing);
    void finishClosing();

    eng::Ref<Screen> screen_;
    std::string sceneName_;
    bool open_ = false;
    int closings_ = 0;   // tells a close's animations from an earlier one's
    size_t playingOut_ = 0;
};

} // namespace game
