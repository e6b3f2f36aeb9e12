// The loading screen's component: while the next scene loads in the background it shows
// the percentage (text, fill bar and slider), climbing one point at a time and never
// going back, reaches 100 and only then lets the new scene replace everything, itself
// included. The loading music plays while it is on screen.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/ui/built_layout.h"

namespace eng {
class Image;
class Object;
class Slider;
class Text;
} // namespace eng

namespace game {

class LoadingHUDControl : public eng::Component {
public:
    static constexpr float kReadyProgress = 0.9f; // a held-back load waits here
    static constexpr int kFrameWaitPercent = 80;  // chance of a frame's wait after each point

    static inline LoadingHUDControl* instance = nullptr; // the loading screen while it exists
    static void resetStatics() { instance = nullptr; } // tests: the value before any scene

    std::shared_ptr<eng::SceneLoad> async;
    int toProgress = 0;
    int displayProgress = 0;
    eng::Ref<eng::Text> t_progress;
    eng::Ref<eng::Image> i_progress;
    eng::Ref<eng::Slider> s_progress;
    eng::Ref<eng::Object> t_loading;

    // The control on the root of a built ui/loading_hud.json, its widgets bound. Throws
    // eng::LayoutError naming a widget that is missing.
    static LoadingHUDControl& attachTo(const eng::BuiltLayout& built);

    void visitRefs(eng::RefRemap& remap) override;
    void onCreated() override;
    void onStarted() override; // music, "0%", then startLoading() once the screen is shown
    void onDestroyed() override;

    // Loads LoadScene::sceneName in the background, held back, and runs Loading.
    void startLoading();
    // Lets the loaded scene activate.
    void finishLoading();

private:
    void showProgress(int percent);
    eng::Routine showThenLoad();
    eng::Routine Loading();
};

} // namespace game
