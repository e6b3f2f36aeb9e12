#include "game/shell/framework_init.h"

namespace game {

void FrameworkInit::resetStatics() {
    instance = nullptr;
    closeList.clear();
    startScene = "Level";
    isGoogleVersion = false;
    isDebug = true;
    isUseSdk = true;
    isPaySuccess = false;
    isShowGuide = false;
    isOpenAllLevel = false;
    isShowRate = false;
    isVideoShowMode = false;
    timeScale = 1;
}

} // namespace game
