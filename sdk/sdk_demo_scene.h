// "Desktop SDK": a living demo of the desktop SDK. One button per kind of call (videos,
// an interstitial, purchases, checkPay, the cloud, rating, contact, analytics) and the
// last lines of the SDK's journal, so every flow and fault mode can be tried by hand.
// "Desktop SDK N" presses the N-th button as it starts, so a screenshot can show what
// that call puts on screen:
//
//   ./build/game --scene "Desktop SDK 1" --frames 60 --screenshot /tmp/video.png
#pragma once

#include "engine/core/scene.h"

namespace sdk {

inline constexpr const char* kSdkDemoScene = "Desktop SDK";

void registerSdkDemoScene(eng::SceneManager& scenes);

} // namespace sdk
