// Test helper: the level HUD on "GameHUD" beside what a level gives it, the turret with its
// props on "Main Camera" and chain lines that do not start, on a fresh player state.
//
//   makeTurret(); addLine(); makeBuiltHud(); frames(1);   // as a level builds its HUD
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/headless_runner.h"
#include "engine/core/object.h"
#include "game/chain/main_start.h"
#include "game/data/game_data.h"
#include "game/level_ui/game_hud_control.h"
#include "game/scenes/level_hud.h"
#include "game/shell/music_control.h"
#include "game/shell/sound_play.h"
#include "game/turret/bonuse_center.h"
#include "game/turret/control_of_pl.h"
#include "tests/game/data/data_test_support.h"

namespace game::test {

class LevelHudFixture : public PlayerStateFixture {
protected:
    // "Main Camera" with the turret and its props.
    ControlOfPl& makeTurret() {
        camera = engine_.createObject("Main Camera");
        turret = camera->addComponent<ControlOfPl>();
        props = camera->addComponent<BonuseCenter>();
        props->currentCop = turret;
        return *turret;
    }
    // A chain line of the turret that does not start: tests set its speeds.
    MainStart& addLine() {
        MainStart* line = camera->addComponent<MainStart>();
        line->Active = false;
        turret->SetOfLines.push_back(line);
        return *line;
    }
    // The HUD built from its layout files, as a level builds it.
    GameHUDControl& makeBuiltHud() {
        hud = engine_.createObject("GameHUD")->addComponent<GameHUDControl>();
        buildLevelHud(*hud);
        return *hud;
    }
    // The HUD with its panels still to be given by the test, on the first level's record
    // and the turret's props (when there is a turret).
    GameHUDControl& makeBareHud() {
        hud = engine_.createObject("GameHUD")->addComponent<GameHUDControl>();
        hud->currentBonuseCenter = props;
        hud->levelData = GameData::instance().levelData.front();
        return *hud;
    }
    eng::Object* hidden(const std::string& name) {
        eng::Object* o = engine_.createObject(name);
        o->setActive(false);
        return o;
    }
    void frames(int n) { eng::HeadlessRunner(engine_).runFrames(n); }
    // An audio player whose click is a ten-second clip, so every click played stays
    // countable by clicksPlaying() for a while.
    void listenForClicks() {
        eng::Object* audio = engine_.createObject("Audio Player");
        auto* player = audio->addComponent<MusicControl>();
        clickPool = audio->addComponent<SoundPlay>();
        player->sPlay = clickPool;
        clickSound = std::make_shared<eng::AudioClip>();
        clickSound->sampleRate = 8000;
        clickSound->channels = 1;
        clickSound->frames = 8000 * 10;
        player->ui_click = clickSound;
        frames(1);
    }
    long clicksPlaying() const {
        return std::count_if(clickPool->SoundSourceList.begin(), clickPool->SoundSourceList.end(),
                             [this](const auto& source) { return source->clip == clickSound && source->isPlaying(); });
    }

    eng::Object* camera = nullptr;
    ControlOfPl* turret = nullptr;
    BonuseCenter* props = nullptr;
    GameHUDControl* hud = nullptr;
    SoundPlay* clickPool = nullptr;
    std::shared_ptr<eng::AudioClip> clickSound;
};

} // namespace game::test
