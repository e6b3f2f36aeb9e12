/*
 * Puts the game's class-level state back to its start values by calling each class's own
 * resetStatics(). The classes decide what their start values are; this code only decides who is
 * asked.
 */
#include "game/shell/game_statics.h"

#include "game/chain/camera_shake_effect.h"
#include "game/data/game_bean.h"
#include "game/data/game_data.h"
#include "game/data/language_mananger.h"
#include "game/data/save_keeper.h"
#include "game/level_ui/game_hud_control.h"
#include "game/level_ui/guide_manange.h"
#include "game/platform/google_play_save_control.h"
#include "game/platform/vorn_platform.h"
#include "game/scenes/level_preparation.h"
#include "game/screens/level_control.h"
#include "game/screens/level_infor_control.h"
#include "game/screens/level_select_control.h"
#include "game/screens/carousel_view.h"
#include "game/screens/tips_control.h"
#include "game/shell/framework_init.h"
#include "game/shell/load_scene.h"
#include "game/shell/loading_hud_control.h"
#include "game/shell/music_control.h"
#include "game/turret/bonuse_center.h"

namespace game {

void resetGameStatics() {
    // GameBean's own reset clears the save queue and the tables too; they stand here as
    // well so that this list is the whole of the game's statics.
    GameBean::resetStatics();
    SaveKeeper::resetStatics();
    GameData::resetStatics();
    LanguageMananger::resetStatics();
    FrameworkInit::resetStatics();
    // Empties both remembered scene names, so loadNewScene() without a name logs an error until
    // another load sets one.
    LoadScene::resetStatics();
    // For this class and MusicControl only the instance pointer is cleared. The components are not
    // destroyed, but lookups through `instance` find nothing until a new one is created.
    LoadingHUDControl::resetStatics();
    MusicControl::resetStatics();
    LevelPreparation::resetStatics();
    GuideManange::resetStatics();
    GameHUDControl::resetStatics();
    TipsControl::resetStatics();
    CarouselView::resetStatics();
    LevelControl::resetStatics();
    LevelSelectControl::resetStatics();
    LevelInforControl::resetStatics();
    CameraShakeEffect::resetStatics();
    BonuseCenter::resetStatics();
    VornPlatform::resetStatics();
    GooglePlaySaveControl::resetStatics();
}

} // namespace game
