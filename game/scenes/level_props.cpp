/*
 * Chooses the buffs a level may offer and builds the two hidden objects that show them: the marker
 * with its animated ring, and the coin. Results go into BonuseCenter and the HUD. If no buff is
 * unlocked or the art fails to load, stopCreate is set and the level carries on without buffs.
 */
#include "game/scenes/level_props.h"

#include <string>

#include "engine/anim/skeleton_data.h"
#include "engine/anim/skeleton_player.h"
#include "engine/anim/skeleton_renderer.h"
#include "engine/assets/asset_error.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/sprite_renderer.h"
#include "game/data/game_bean.h"
#include "game/data/game_data.h"
#include "game/level_ui/game_hud_control.h"
#include "game/scenes/level_art.h"
#include "game/scenes/level_layers.h"
#include "game/turret/bonuse_center.h"

namespace game {

namespace {

constexpr float kMarkerIconSize = 0.42f; // world units: the icon sits inside the ball
constexpr float kMarkerRingSize = 0.9f;  // the ring circles the ball
constexpr float kRingArtUnits = 100.f;   // the ring attachment's size in skeleton units
constexpr float kCoinSize = 0.6f;

} // namespace

// Keeps table order. At level 5 a row unlocked at 5 is in and one at 6 is out; endless ignores the
// unlock level. Ids outside the range are dropped because an id is also an index into the buff
// pictures.
std::vector<int> unlockedBuffs(const std::vector<BuffData>& table, int levelNumber, bool endless) {
    std::vector<int> out;
    for (const BuffData& row : table) {
        if (row.id < 0 || row.id >= BonuseCenter::kBuffKinds) continue;
        if (endless || row.unlockLevel <= levelNumber) out.push_back(row.id);
    }
    return out;
}

void buildLevelProps(eng::Scene& scene, BonuseCenter& props, GameHUDControl& hud, int levelNumber) {
    // This setting has its own numbering: endless is 1 here but 2 in a level record's gameMode.
    const bool endless = GameBean::selectGameMode == 1;
    props.availableBuffs = unlockedBuffs(GameData::instance().buffData, levelNumber, endless);
    if (props.availableBuffs.empty()) props.stopCreate = true;
    try {
        eng::Object* marker = scene.createObject("Bonuse");
        auto* icon = marker->addComponent<eng::SpriteRenderer>();
        for (int k = 0; k < BonuseCenter::kBuffKinds; ++k) {
            // The number in the picture's name is the buff id, so every id below kBuffKinds needs
            // its file, even for buffs still locked.
            props.SpritesOfBonuse[size_t(k)] = LevelArt::sized("art/level/buff_" + std::to_string(k), kMarkerIconSize);
        }
        icon->sprite = props.SpritesOfBonuse[0];
        props.ObjectBonuse = icon;
        eng::Object* ring = scene.createObject("Bonuse Ring", marker);
        auto* player = ring->addComponent<eng::SkeletonPlayer>(eng::SkeletonData::load("anim/buff_marker"));
        player->tracks().setAnimation(0, "xuanzhuan", true);
        // 0.9 / 100 = 0.009 world units per skeleton unit, which makes the 100-unit ring 0.9
        // across.
        ring->addComponent<eng::SkeletonRenderer>()->unitsPerSkeletonUnit = kMarkerRingSize / kRingArtUnits;
        props.spien_bonuse = player;
        marker->setActive(false);

        eng::Object* coin = scene.createObject("Coin View");
        auto* coinLook = coin->addComponent<eng::SpriteRenderer>(LevelArt::sized("art/ui/coin", kCoinSize));
        coinLook->sortingOrder = LevelLayers::kScoreOrder;
        coin->setActive(false);
        // Assigned last, so failed art never leaves the HUD holding a half-made coin.
        hud.coinView = coin;
    } catch (const eng::AssetError& e) {
        eng::Engine::current().error(std::string("buff marker art: ") + e.what());
        props.stopCreate = true;
    }
}

} // namespace game
