// The turret's end processes: the chain win, the boss win and the losing end.
#include "game/turret/control_of_pl.h"

#include "engine/core/engine.h"
#include "game/chain/main_start.h"
#include "game/data/game_bean.h"
#include "game/level_ui/game_hud_control.h"
#include "game/shell/sound_center.h"

namespace game {

namespace {
constexpr double kBossWinDelaySeconds = 2.0;
constexpr float kLoseRushSpeed = 2.f; // samples per step: the chain runs into the hole
} // namespace

void ControlOfPl::WinProcess(MainStart& GetScript) {
    GetScript.stopRoutine(GetScript.generateLineRoutine);
    GetScript.stopRoutine(GetScript.onlineSendRoutine);
    GetScript.Active = false;
    for (const eng::Ref<MainStart>& line : SetOfLines) {
        if (line && line->Active) return;
    }
    CanThrow = {1.f, 1.f, 1.f};
    if (GameHUDControl* hud = GameHUDControl::instance) hud->showWin();
}

void ControlOfPl::bossWin() { startRoutine(IE_BossWin()); }

eng::Routine ControlOfPl::IE_BossWin() {
    // The boss's death has already stopped the chain; a second hold would only run twice.
    GameHUDControl* pausing = GameHUDControl::isGamePause ? nullptr : GameHUDControl::instance;
    if (pausing) pausing->startRoutine(pausing->pauseBall());
    // A stun ending now would unlock the won turret.
    stopRoutine(release_);
    CanThrow = {1.f, 1.f, 1.f};
    co_await eng::seconds(kBossWinDelaySeconds);
    if (GameHUDControl* hud = GameHUDControl::instance) hud->showWin();
}

void ControlOfPl::checkLevelEnd() {
    if (Player_off <= 0 || LastBall) return;
    Player_off = -1;
    for (const eng::Ref<MainStart>& line : SetOfLines) {
        if (line) line->EndOfLine = true;
    }
    IsGameOver();
}

void ControlOfPl::IsGameOver() {
    GameHUDControl::isLose = true;
    for (const eng::Ref<MainStart>& line : SetOfLines) {
        if (!line) continue;
        line->BaseSpeed = kLoseRushSpeed;
        line->StartSpeed = kLoseRushSpeed;
        line->NumberOfBalls = 0;
    }
    startRoutine(AwaitForLose());
}

eng::Routine ControlOfPl::AwaitForLose() {
    SoundCenter::play(engine(), "SC 4", &SoundCenter::Lose);
    for (const eng::Ref<MainStart>& ref : SetOfLines) {
        while (true) {
            co_await eng::endOfFrame();
            MainStart* line = ref.get();
            if (!line || line->GeneratedBalls.empty()) break;
            line->BaseSpeed = kLoseRushSpeed;
            line->StartSpeed = kLoseRushSpeed;
        }
    }
    GameHUDControl* hud = GameHUDControl::instance;
    if (!hud) co_return;
    if (GameBean::selectGameMode == 0) {
        hud->showLose();
    } else {
        hud->showWinEndless();
    }
}

} // namespace game
