// Start-up: the first scene's keeper. Makes the tables and the player state, decides
// between the tutorial level and the start scene, lives across every scene change,
// stores when the player leaves, and turns the back key into closing the topmost
// window (or, in the lobby, the quit question). It carries the build switches that the
// rest of the game reads; their desktop build values are the defaults below.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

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

class FrameworkInit : public eng::Component {
public:
    static inline FrameworkInit* instance = nullptr;
    static inline std::vector<CloseFunc> closeList; // the back-key stack, top last

    // ---- build switches (the desktop build's values; --switch NAME=VALUE overrides) ----
    static inline std::string startScene = "Level";  // loaded once the tutorial is done
    static inline bool isGoogleVersion = false; // Google Play build: bridge shapes, product ids
    static inline bool isDebug = true;          // log output, timeScale, the instant-win button
    static inline bool isUseSdk = true;         // the native services are used
    static inline bool isPaySuccess = false;    // test: purchases fulfilled without the store
    static inline bool isShowGuide = false;     // the tutorial is enabled
    static inline bool isOpenAllLevel = false;  // test: every level counts as won with one star
    static inline bool isShowRate = false;      // the rating prompt may be shown
    // Fixed colour sequences and ball counts for recording footage.
    static inline bool isVideoShowMode = false;
    static inline int timeScale = 1;            // global time scale at start, when isDebug

    // Tests: every static back to its value before start-up.
    static void resetStatics();
};

} // namespace game
