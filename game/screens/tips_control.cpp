#include "game/screens/tips_control.h"

#include "game/data/game_bean.h"

namespace game {

void TipsControl::onCreated() { instance = this; }

void TipsControl::onStarted() {
    if (eng::Object* panel = p_offlineEarnings.get()) panel->setActive(false);
    GameBean::showOffLine();
}

void TipsControl::onDestroyed() {
    if (instance == this) instance = nullptr;
}

void TipsControl::showOffline(int _offLineMinutes, std::chrono::seconds _offLineTime) {
    offlineEarnings = _offLineMinutes * minutesEarnings;
    offLineTime = _offLineTime;
    if (eng::Object* panel = p_offlineEarnings.get()) panel->setActive(true);
}

} // namespace game
