// The HUD's props: the pre-level props spent as the level starts, the three in-level
// prop buttons with their counts, effect animations and completions, and the purchase
// panel a button opens when its prop has run out (a pack of three for gold).
#include <string>

#include "engine/anim/skeleton_data.h"
#include "engine/anim/skeleton_player.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "game/data/game_bean.h"
#include "game/data/language_mananger.h"
#include "game/level_ui/game_hud_control.h"
#include "game/level_ui/guide_manange.h"
#include "game/platform/ad_platform.h"
#include "game/platform/vorn_platform.h"
#include "game/screens/tips_control.h"
#include "game/shell/framework_init.h"
#include "game/shell/music_control.h"
#include "game/shell/sound_center.h"
#include "game/turret/bonuse_center.h"
#include "game/turret/control_of_pl.h"

namespace game {

namespace {

// One row per prop button, numbered 0 to 2. That number also picks the player in propEffect and
// the count in propCount, so the rows must keep the same order as those two.
struct PropButton {
    const char* animation; // the effect animation, its end applies the prop
    std::string_view useEvent;
    std::string_view costEvent;
    std::string_view purchaseEvent;
    // A BonuseCenter method, called by propEffectDone on the level's current center once the
    // animation has ended.
    void (BonuseCenter::*effect)();
};

const std::array<PropButton, GameHUDControl::kPropButtons> kButtons{{
    {"UI_daoju_daotui", ADPlatform::FireBase_UseItem_4, ADPlatform::FireBase_CostGoldItem_4,
     ADPlatform::FireBase_PurchaselItem_4, &BonuseCenter::prop_moveBack},
    {"UI_daoju_fanwei", ADPlatform::FireBase_UseItem_5, ADPlatform::FireBase_CostGoldItem_5,
     ADPlatform::FireBase_PurchaselItem_5, &BonuseCenter::prop_bomb},
    {"UI_daoju_qusan", ADPlatform::FireBase_UseItem_6, ADPlatform::FireBase_CostGoldItem_6,
     ADPlatform::FireBase_PurchaselItem_6, &BonuseCenter::prop_destroySameColorBall},
}};

// Indexed like prop_select and the first entries of playerProp, so entry i belongs to pre-level
// prop i.
constexpr std::array<std::string_view, 3> kPreLevelUseEvents{ADPlatform::FireBase_UseItem_1, ADPlatform::FireBase_UseItem_2,
                                                            ADPlatform::FireBase_UseItem_3};

// Hands back a reference, so clickProp can lower the stored count in place. Button 0 is the entry
// at kFirstButtonProp, after the pre-level props. The index isn't checked here.
int& propCount(int button) { return GameBean::playerProp[size_t(GameHUDControl::kFirstButtonProp + button)]; }

} // namespace

// The selection itself is left as it was; showWin clears it after a win.
void GameHUDControl::spendPreLevelProps() {
    bool spent = false;
    for (size_t i = 0; i < prop_select.size(); ++i) {
        if (!prop_select[i]) continue;
        VornPlatform::FirebaseTrackEvent(kPreLevelUseEvents[i]);
        // A prop taken for free (in the tutorial) leaves the count at 0, never below.
        GameBean::playerProp[i] = std::max(0, GameBean::playerProp[i] - 1);
        spent = true;
    }
    // One save covers all the props spent, and a start without props writes nothing.
    if (spent) GameBean::savePlayerData();
}

// Redraws the buttons from the stored counts, so it has to run after each change to them, as
// clickProp and buyProp do. At a count of 0 the add mark shows beside "0"; from 1 up it is hidden.
void GameHUDControl::initSkill() {
    for (int b = 0; b < kPropButtons; ++b) {
        const int count = propCount(b);
        if (eng::Object* add = i_addProp[size_t(b)].get()) add->setActive(count < 1);
        if (eng::Text* num = t_propNum[size_t(b)].get()) num->text = std::to_string(count);
        if (eng::Text* price = t_propPackPrice[size_t(b)].get()) price->text = std::to_string(kPropPackGold[size_t(b)]);
    }
}

// May be null when the layout has no such player; startPropEffect then applies the prop without an
// animation.
eng::SkeletonPlayer* GameHUDControl::propEffect(int button) const {
    switch (button) {
    case 0: return spine_propEffTimeBack.get();
    case 1: return spine_propEffBomb.get();
    default: return spine_propEffDestroySameColorBall.get();
    }
}

// Routes the end of each player's animation to its completion method. The callback holds a plain
// this, so the HUD must still exist whenever an animation completes. The players stay hidden until
// startPropEffect shows one.
void GameHUDControl::subscribePropEffects() {
    for (int b = 0; b < kPropButtons; ++b) {
        eng::SkeletonPlayer* effect = propEffect(b);
        if (!effect) continue;
        effect->object().setActive(true);
        effect->tracks().onComplete = [this, b](int, const eng::SkeletonClip& entry) {
            switch (b) {
            case 0: _TimeBackComplete(entry); break;
            case 1: _BombComplete(entry); break;
            default: _DestroySameColorBallComplete(entry); break;
            }
        };
        effect->object().setActive(false);
    }
}

void GameHUDControl::click_timeBack() { clickProp(0); }
void GameHUDControl::click_Bomb() { clickProp(1); }
void GameHUDControl::click_DestroySameColorBall() { clickProp(2); }

// The shared path of the three buttons. A click is ignored while Player_off is -1, before the
// tutorial reaches the buttons' step, or while another prop's animation runs. After that it either
// starts the prop or, with none left, opens the purchase panel.
void GameHUDControl::clickProp(int button) {
    BonuseCenter* props = currentBonuseCenter.get();
    ControlOfPl* turret = props ? props->currentCop.get() : nullptr;
    if ((turret && turret->Player_off == -1) || GuideManange::guideIndex < kPropButtonsGuideStep || isPlayAnimation) return;
    // A prop whose effect is still in force is not spent again: here the move back is under way,
    // below the turret already has its bomb ball.
    if (button == 0 && props && props->Back_move) return;
    if (button == 1 && turret && turret->isHaveBoomBall()) return;
    if (GuideManange::isDoGuide) {
        startPropEffect(button); // the tutorial's prop is free
        return;
    }
    if (propCount(button) <= 0) {
        MusicControl::sound(SoundName::ui_click);
        showBuyProp(kFirstButtonProp + button);
        return;
    }
    // The count drops and is saved at the click, not when the animation ends, so leaving the level
    // midway doesn't return the prop. With a count of 1, initSkill then shows 0 and the add mark.
    startPropEffect(button);
    propCount(button) -= 1;
    VornPlatform::FirebaseTrackEvent(kButtons[size_t(button)].useEvent);
    initSkill();
    GameBean::savePlayerData();
}

// Holds the balls and locks the buttons until propEffectDone releases both.
void GameHUDControl::startPropEffect(int button) {
    startRoutine(pauseBall());
    SoundCenter::play(engine(), "SC 9", &SoundCenter::Skill_use);
    // Must be set before the branch below: without a player propEffectDone runs at once and clears
    // it, and setting it afterwards would leave the buttons locked.
    isPlayAnimation = true;
    if (eng::SkeletonPlayer* effect = propEffect(button)) {
        effect->object().setActive(true);
        effect->tracks().setAnimation(0, kButtons[size_t(button)].animation, false);
    } else {
        propEffectDone(button, {}); // no animation to wait for: the prop acts at once
    }
}

void GameHUDControl::_TimeBackComplete(const eng::SkeletonClip& entry) { propEffectDone(0, entry); }
void GameHUDControl::_BombComplete(const eng::SkeletonClip& entry) { propEffectDone(1, entry); }
void GameHUDControl::_DestroySameColorBallComplete(const eng::SkeletonClip& entry) { propEffectDone(2, entry); }

// The second half of a prop's use, reached from the player's callback or straight from
// startPropEffect.
void GameHUDControl::propEffectDone(int button, const eng::SkeletonClip& entry) {
    eng::SkeletonPlayer* effect = propEffect(button);
    // The end of a different animation on the same player must not apply the prop. Without a
    // player the name isn't compared, which is why an empty entry will do.
    if (effect && entry.name != kButtons[size_t(button)].animation) return;
    startRoutine(continueBall());
    if (BonuseCenter* props = currentBonuseCenter.get()) (props->*kButtons[size_t(button)].effect)();
    if (effect) effect->object().setActive(false);
    isPlayAnimation = false;
}

// ---- the purchase panel ----

void GameHUDControl::buyPropPause() { startRoutine(pauseBall()); }
void GameHUDControl::buyPropContinue() { startRoutine(continueBall()); }

// Takes an index into playerProp, not a button number; an id outside the three button props opens
// nothing.
void GameHUDControl::showBuyProp(int id) {
    const int button = id - kFirstButtonProp;
    if (button < 0 || button >= kPropButtons) return;
    eng::Object* panel = p_buyProp.get();
    if (!panel) return;
    // Remembers what buyProp will sell; -1 stands for no purchase in progress.
    tempPropID = id;
    buyPropPause();
    for (int b = 0; b < kPropButtons; ++b) {
        if (eng::Object* icon = i_buyPropIcon[size_t(b)].get()) icon->setActive(b == button);
    }
    // The language keys count from 1, so id 3 reads "key_propName_4".
    if (eng::Text* name = t_buyPropName.get()) {
        try {
            name->text = LanguageMananger::getText("key_propName_" + std::to_string(id + 1));
        } catch (const std::exception&) {
            // A missing key keeps the layout's text.
        }
    }
    if (eng::Text* price = t_buyPropPrice.get()) price->text = std::to_string(kPropPackGold[size_t(button)]);
    panel->setActive(true);
    // The back key closes it like its close button; a closed panel's entry goes stale.
    FrameworkInit::closeList.emplace_back(panel, [hud = eng::Ref<GameHUDControl>(this)] {
        if (hud) hud->click_closeBuyProp();
    });
}

// Once a purchase or a close has set tempPropID to -1, the button number is negative and a further
// press buys nothing.
void GameHUDControl::buyProp() {
    const int button = tempPropID - kFirstButtonProp;
    if (button < 0 || button >= kPropButtons) return;
    const int price = kPropPackGold[size_t(button)];
    // Gold equal to the price is enough.
    if (GameBean::playerGolds < price) {
        if (TipsControl* tips = TipsControl::instance) tips->showNoGoldTips();
        return; // the panel stays open; nothing is taken
    }
    GameBean::playerProp[size_t(tempPropID)] =
        GameBean::addCount(GameBean::playerProp[size_t(tempPropID)], kPropPackCount, GameBean::kCountRange);
    GameBean::playerGolds = GameBean::addCount(GameBean::playerGolds, -price, GameBean::kGoldRange);
    GameBean::savePlayerData(); // the gold and the props together, or neither
    GameBean::FuncUpdateHUD();
    VornPlatform::FirebaseTrackResEvent(kButtons[size_t(button)].costEvent, std::to_string(price));
    VornPlatform::FirebaseTrackEvent(kButtons[size_t(button)].purchaseEvent);
    initSkill();
    startRoutine(closeBuyPropLater());
}

// The panel goes at once, but the balls wait kBuyPropCloseSeconds more before they move.
eng::Routine GameHUDControl::closeBuyPropLater() {
    if (eng::Object* panel = p_buyProp.get()) panel->setActive(false);
    tempPropID = -1;
    co_await eng::seconds(kBuyPropCloseSeconds);
    buyPropContinue();
}

// Leaves without buying, from the close button or the back key, and lets the balls go on without
// the delay that follows a purchase.
void GameHUDControl::click_closeBuyProp() {
    MusicControl::sound(SoundName::ui_click);
    if (eng::Object* panel = p_buyProp.get()) panel->setActive(false);
    tempPropID = -1;
    buyPropContinue();
}

} // namespace game
