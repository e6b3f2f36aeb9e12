// Start-up: the first scene's keeper. Makes the tables and the player state, decides
// between the tutorial level and the start scene, lives across every scene change,
// stores when the player leaves, and turns the back key into closing the topmost
// window (or, in the lobby, the quit question). It carries the build switches that the
// rest of the game reads; their desktop build values are the defaults below.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/shell/ui_material.h"

namespace game {

// One entry of the back-key stack: an open window and how to close it (at most once).
struct CloseFunc {
    eng::Ref<eng::Object> obj;
    std::function<void()> closeW;

    CloseFunc(eng::Object* window, std::function<void()> close) : obj(window), closeW(std::move(close)) {}
    void closeWindow() {
        if (closeW) {
            auto close = std::move(closeW);
            closeW = nullptr;
            close();
        }
    }
};

// The values of the build switches in one build.
struct BuildSwitchValues {
    std::string_view startScene;
    bool isGoogleVersion, isDebug, isUseSdk, isPaySuccess, isShowGuide, isOpenAllLevel, isShowRate, isVideoShowMode;
    int timeScale;
};

// The desktop build: the one place its switch values are written.
inline constexpr BuildSwitchValues kDesktopBuild{
    .startScene = "Menu",
    .isGoogleVersion = false,
    .isDebug = true,
    .isUseSdk = true,
    .isPaySuccess = false,
    .isShowGuide = false,
    .isOpenAllLevel = false,
    .isShowRate = false,
    .isVideoShowMode = false,
    .timeScale = 1,
};

class FrameworkInit : public eng::Component {
public:
    // Its first frame chooses the scene before anything else starts.
    static constexpr int startOrder = -1000;

    static inline FrameworkInit* instance = nullptr;
    static inline std::vector<CloseFunc> closeList; // the back-key stack, top last

    // ---- build switches: the desktop build's values (kDesktopBuild); --switch NAME=VALUE overrides ----
    static inline std::string startScene{kDesktopBuild.startScene}; // loaded once the tutorial is done
    static inline bool isGoogleVersion = kDesktopBuild.isGoogleVersion; // Google Play build: bridge shapes, product ids
    static inline bool isDebug = kDesktopBuild.isDebug;       // log output, timeScale, the instant-win button
    static inline bool isUseSdk = kDesktopBuild.isUseSdk;     // the native services are used
    static inline bool isPaySuccess = kDesktopBuild.isPaySuccess; // test: purchases fulfilled without the store
    static inline bool isShowGuide = kDesktopBuild.isShowGuide;   // the tutorial is enabled
    static inline bool isOpenAllLevel = kDesktopBuild.isOpenAllLevel; // test: every level counts as won with one star
    static inline bool isShowRate = kDesktopBuild.isShowRate;     // the rating prompt may be shown
    // Fixed colour sequences and ball counts for recording footage.
    static inline bool isVideoShowMode = kDesktopBuild.isVideoShowMode;
    static inline int timeScale = kDesktopBuild.timeScale;    // global time scale at start, when isDebug

    // A scene the command line opened in place of the tutorial-or-start-scene decision.
    static inline std::string firstScene;
    // Why the start failed (the tables or the save could not be read); empty when it did not.
    static inline std::string startError;

    UiMaterial mat_grey{true}; // screens put it on disabled buttons and locked images

    void onCreated() override;  // the tables, then the player state; survives scene loads
    void onStarted() override;  // the first frame: 60 fps, black, init()
    void update() override;     // the back key
    void onAppFocus(bool hasFocus) override;
    void onDestroyed() override; // the app ends

    // One finger at a time; the tutorial level through the loading screen or the start
    // scene; the debug time scale; the screen kept awake; the launch analytics.
    void init();

    // Tests: every static back to its value before start-up.
    static void resetStatics();

private:
    void backKey();
    static void storeLogOutTime();
};

} // namespace game
