// How the desktop SDK is set up: where it keeps its files, which scene objects its
// answers go to, whether it shows overlays or answers on its own, and its fault modes.
#pragma once

#include <filesystem>
#include <string>

#include "sdk/sdk_faults.h"

namespace sdk {

struct DesktopSdkOptions {
    std::filesystem::path dataFolder; // an existing folder: journal, pending purchases, cloud save
    std::string className = "vorn.common.VornPlatform"; // the one class the game calls
    std::string vornObject = "VornPlatform";            // receives video, purchase, gift and offer answers
    std::string cloudObject = "GooglePlaySaveControl";  // receives cloud answers
    // A window: ads and the store are overlays the player answers. Without one, each
    // is answered on its own `answerDelayFrames` frames after the call (a finished video,
    // a bought product), so scripts and tests can drive every flow.
    bool overlays = false;
    int answerDelayFrames = 30;
    double videoSeconds = 5.0;        // a rewarded video's countdown
    double interstitialSeconds = 3.0; // an interstitial's
    double noticeSeconds = 2.5;       // how long rating and contact notices stay
    SdkFaults faults;
};

} // namespace sdk
