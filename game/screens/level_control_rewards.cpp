// The lobby's rewards outside play: the treasure chest, the daily ad reward and the
// drifting gift pack.
#include <string>

#include "engine/anim/clip_player.h"
#include "engine/anim/skeleton_player.h"
#include "engine/anim/tween_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/game_bean.h"
#include "game/data/language_mananger.h"
#include "game/platform/ad_platform.h"
#include "game/platform/rewarded_video.h"
#include "game/platform/vorn_platform.h"
#include "game/screens/level_control.h"
#include "game/screens/tips_control.h"
#include "game/shell/framework_init.h"
#include "game/shell/music_control.h"

namespace game {

// ---- the treasure chest ----

eng::Routine LevelControl::adsFreeBoxCdCutDown() {
    // The countdown is shown and hidden through the label's parent. It is kept as a Ref because
    // the routine sleeps between uses and the object may be gone when it wakes.
    const eng::Ref<eng::Object> display(t_boxFreeCdTime ? t_boxFreeCdTime->object().parent() : nullptr);
    if (display) display->setActive(true);
    if (eng::Object* free = b_freeBox.get()) free->setActive(false);
    double remaining = secondsUntil(GameBean::dt_FreeBoxCd);
    // The time left is read from the clock on each pass, not counted down, so late wake-ups do not
    // add up. From 1.4 s the passes show 1, 0 and 0 seconds: the last one reads -0.6, writes
    // "00:00:00" and still waits its second before the loop ends.
    while (remaining > 0.0) {
        remaining = secondsUntil(GameBean::dt_FreeBoxCd);
        if (eng::Text* cd = t_boxFreeCdTime.get()) cd->text = hoursText(remaining);
        co_await eng::seconds(1.0);
    }
    if (remaining < 0.0) {
        if (eng::Text* cd = t_boxFreeCdTime.get()) cd->text = hoursText(-1.0);
        // The free button replaces the countdown when a video is ready or the player has too few
        // keys. With 5 keys and no video the display stays, at zero.
        if (VornPlatform::HasVideo(ADPlatform::PAGE_FREE) || GameBean::playerKeyNum < kKeysPerBox) {
            if (display) display->setActive(false);
            if (eng::Object* free = b_freeBox.get()) free->setActive(true);
            if (eng::SkeletonPlayer* chest = spine_boxButton.get()) chest->tracks().setAnimation(0, "kekai", true);
        }
    }
}

void LevelControl::click_getBaoxiang(bool isVideoOpen) {
    if (isVideoOpen) {
        // The button only shows once the cool-down is over; a press still waiting on it counts for nothing.
        if (secondsUntil(GameBean::dt_FreeBoxCd) > 0.0) return;
        isVideoOpenBox = true;
        // The watched video itself says the chest was opened by video: a video left
        // unwatched must not restart the cool-down at the next opening by keys.
        const bool shown = RewardedVideo::show(ADPlatform::PAGE_FREE, *this, [this] {
            // Raised again because an opening by keys between the request and the end of the video
            // has cleared it, and showBaoxiang reads it next.
            isVideoOpenBox = true;
            showBaoxiang();
        });
        // No video started, so no callback will come to use up the flag.
        if (!shown) {
            isVideoOpenBox = false;
            return;
        }
        // Counts videos that were started; the chest itself is opened by the callback.
        VornPlatform::AdjustTrackEvent(ADPlatform::Adjust_TotalRewardAds_Event, ADPlatform::FireBase_TotalRewardAds_Event);
        return;
    }
    if (GameBean::playerKeyNum >= kKeysPerBox) {
        MusicControl::sound(SoundName::open_box);
        // Paid before the chest opens, and the button is redrawn at once: 7 keys become 2, so it
        // reads "2/5" and turns grey.
        GameBean::playerKeyNum -= kKeysPerBox;
        keyBoxLook();
        isVideoOpenBox = false; // opened by keys, whatever video was started before
        showBaoxiang();
    } else {
        MusicControl::sound(SoundName::unopen_box);
    }
}

void LevelControl::showBaoxiang() {
    payBox(); // a chest still unpaid on the panel is paid before the next one opens
    if (eng::Object* panel = p_getBoxRes.get()) panel->setActive(true);
    if (isVideoOpenBox) {
        // Used up on the spot, so that one video restarts the cool-down once.
        isVideoOpenBox = false;
        // The new end time has to be set before the routine starts, as the routine reads it first
        // thing. The old routine is stopped so that two do not write to the same label.
        GameBean::dt_FreeBoxCd = engine().clock().now().addHours(GameBean::time_freeBoxCd);
        stopRoutine(freeBoxCd_);
        freeBoxCd_ = startRoutine(adsFreeBoxCdCutDown());
        GameBean::saveFreeBoxData();
    }
    // The upper bound is not included: six icons give an index from 0 to 5.
    getBoxPropIndex = engine().random().range(0, static_cast<int>(propIcons.size()));
    if (eng::SkeletonPlayer* chest = spine_box.get()) {
        // The opening plays once, and the looping animation is queued behind it on the same track.
        chest->tracks().setAnimation(0, "baoxiangkai", false);
        chest->tracks().addAnimation(0, "baoxiangxunhuan", true, 0.f);
    }
    // Set only after the payBox call above and the draw of the new prop; earlier, the old chest's
    // payment would clear it. From here the "end" event or a tap pays, whichever comes first.
    boxPending_ = true;
    if (eng::Image* icon = i_getBoxPropIcon.get()) icon->sprite = propIcons[size_t(getBoxPropIndex)];
}

void LevelControl::BoxAnimationState_Event(const eng::EventKey& e) {
    if (e.name == "end") payBox();
}

void LevelControl::payBox() {
    // Called from the chest's event, the tap and the next opening, so the flag lets just the first
    // of them pay.
    if (!boxPending_) return;
    // Lowered before anything is paid, so that a call coming back in during the payment finds
    // nothing left.
    boxPending_ = false;
    MusicControl::sound(SoundName::ui_getreward);
    if (eng::ClipPlayer* clips = anim_getBoxRes.get()) clips->play(kOpenBoxClip);
    GameBean::playerProp[size_t(getBoxPropIndex)] += 1;
    GameBean::addPlayerGolds(kBoxGold, true);
    if (eng::Object* rise = obj_boxGold.get()) {
        // A copy is shown because it removes itself after rising; the template must stay for the
        // next chest.
        eng::Object* copy = engine().instantiate(*rise, rise->parent());
        copy->setActive(true);
    }
    VornPlatform::FirebaseTrackResEvent(ADPlatform::FireBase_GetGoldChest, std::to_string(kBoxGold));
    VornPlatform::AdjustTrackEvent(ADPlatform::Adjust_Openchest_Event, ADPlatform::FireBase_Openchest_Event);
    VornPlatform::AdjustTrackEvent(ADPlatform::Adjust_Openchest_User, ADPlatform::FireBase_Openchest_User);
}

void LevelControl::click_tapContuine() {
    // Closed before the chest's "end": what it holds is paid all the same.
    payBox();
    if (eng::Object* panel = p_getBoxRes.get()) panel->setActive(false);
    // Has to come after payBox, which may have started the opening clip a moment ago.
    if (eng::ClipPlayer* clips = anim_getBoxRes.get()) clips->play(kCloseBoxClip);
    // Takes the chest out of its loop. Should this run reach "end" too, payBox finds nothing
    // pending.
    if (eng::SkeletonPlayer* chest = spine_box.get()) chest->tracks().setAnimation(0, "baoxiangkai", false);
}

// ---- the daily ad reward ----

void LevelControl::initAds() {
    const double remaining = secondsUntil(GameBean::adsCdTime);
    if (eng::Text* cd = t_adsCd.get()) cd->text = minutesText(remaining);
    // Zero counts as due here, and the claim text replaces the "00:00" just written.
    if (remaining <= 0.0) {
        if (eng::Text* cd = t_adsCd.get()) cd->text = LanguageMananger::getText("key_claim");
        if (eng::Object* dot = i_pointAds.get()) dot->setActive(true);
    } else {
        // No handle is kept; getReward ends this routine through stopAllRoutines.
        startRoutine(adsCdCutDown());
    }
}

eng::Routine LevelControl::adsCdCutDown() {
    double remaining = secondsUntil(GameBean::adsCdTime);
    if (eng::Object* dot = i_pointAds.get()) dot->setActive(false);
    // Works like the chest's countdown: the end time is read anew on each pass, and the claim text
    // follows one wait after the last reading.
    while (remaining > 0.0) {
        remaining = secondsUntil(GameBean::adsCdTime);
        if (eng::Text* cd = t_adsCd.get()) cd->text = minutesText(remaining);
        co_await eng::seconds(1.0);
    }
    if (remaining < 0.0) {
        if (eng::Text* cd = t_adsCd.get()) cd->text = LanguageMananger::getText("key_claim");
        if (eng::Object* dot = i_pointAds.get()) dot->setActive(true);
    }
}

void LevelControl::click_getAdsReward() {
    clickSound();
    if (secondsUntil(GameBean::adsCdTime) > 0.0) return;
    // The click is tracked only if a video really started. The gold comes later, in getReward.
    if (!RewardedVideo::show(ADPlatform::PAGE_FREE, this, &LevelControl::getReward)) return;
    VornPlatform::FirebaseTrackEvent(ADPlatform::FireBase_ClickDailyAD);
    VornPlatform::AdjustTrackEvent(ADPlatform::Adjust_UIAds_Event, ADPlatform::FireBase_UIAds_Event);
    VornPlatform::AdjustTrackEvent(ADPlatform::Adjust_UIAds_User, ADPlatform::FireBase_UIAds_User);
    VornPlatform::AdjustTrackEvent(ADPlatform::Adjust_TotalRewardAds_Event, ADPlatform::FireBase_TotalRewardAds_Event);
}

void LevelControl::getReward() {
    // Also ends an adsCdCutDown still in its last wait; otherwise it and the one initAds may start
    // would both write to t_adsCd.
    stopAllRoutines(); // the chest's countdown too: it stands still until the lobby is entered again
    VornPlatform::FirebaseTrackEvent(ADPlatform::FireBase_FinishDailyAD);
    VornPlatform::FirebaseTrackResEvent(ADPlatform::FireBase_GetGoldDailyAD, std::to_string(kAdsGold));
    GameBean::addPlayerGolds(kAdsGold, false);
    if (TipsControl* tips = TipsControl::instance) tips->showGetRes({{TipsControl::kGoldId, kAdsGold}});
    GameBean::adsWatchValues += 1;
    // The count already includes this video: the 11th reward gives 5 minutes, the 12th gives 10.
    const int minutes = GameBean::adsWatchValues < kAdsLateFrom ? kAdsCdMinutes : kAdsCdMinutesLate;
    GameBean::adsCdTime = engine().clock().now().addMinutes(minutes);
    // Reads the adsCdTime set just above, so it cannot come earlier.
    initAds();
    GameBean::saveAdValuesData();
    GameBean::savePlayerData();
}

// ---- the gift pack ----

void LevelControl::actionButtonFly() {
    eng::Object* button = b_adsFlyButton.get();
    if (!button || !leftPoint || !rightPoint) return;
    // Asked anew for each flight, so the pack appears or vanishes as videos come and go.
    button->setActive(VornPlatform::HasVideo(ADPlatform::PAGE_FREE));
    button->setPosition(leftPoint->position());
    // The + 1 is there because the upper bound is left out: the delay is 5 to 9 whole seconds.
    const int delay = engine().random().range(kFlyDelayMin, kFlyDelayMax + 1);
    fly_.kill();
    // The button waits at leftPoint, crosses, and on arrival this method starts the next round;
    // with a delay of 7 and a flyTime of 25 a round takes 32 seconds. Capturing this is sound
    // because onDestroyed kills fly_.
    fly_ = eng::TweenSystem::of(engine())
               .move(*button, rightPoint->position(), flyTime)
               .ease(eng::Ease::Linear)
               .delay(delay)
               .onComplete([this] { actionButtonFly(); });
}

void LevelControl::click_showFlyPanel() {
    clickSound();
    if (eng::Object* panel = p_flyAds.get()) {
        // Registers the same close handler as the button, so that closing through the list resumes
        // the flight too.
        FrameworkInit::closeList.emplace_back(panel, [this] { click_closeFlyPanel(); });
        panel->setActive(true);
    }
    // Held while the offer is open, so the pack neither drifts on nor starts a new round behind
    // the panel.
    fly_.pause();
}

void LevelControl::click_closeFlyPanel() {
    clickSound();
    if (eng::Object* panel = p_flyAds.get()) panel->setActive(false);
    fly_.resume();
}

void LevelControl::click_getAdsFlyReward() {
    clickSound();
    if (!RewardedVideo::show(ADPlatform::PAGE_FREE, this, &LevelControl::getFlyReward)) return;
    VornPlatform::FirebaseTrackEvent(ADPlatform::FireBase_ClickFloatPackAD);
    VornPlatform::AdjustTrackEvent(ADPlatform::Adjust_TotalRewardAds_Event, ADPlatform::FireBase_TotalRewardAds_Event);
}

void LevelControl::getFlyReward() {
    if (eng::Object* panel = p_flyAds.get()) panel->setActive(false);
    VornPlatform::FirebaseTrackEvent(ADPlatform::FireBase_FinishFloatPackAD);
    const int prop = engine().random().range(0, kPropCount);
    GameBean::playerProp[size_t(prop)] += 1;
    if (TipsControl* tips = TipsControl::instance) tips->showGetRes({{prop, 1}});
    GameBean::savePlayerData();
    // The paused flight is dropped, not resumed: the pack has been used up. It stays hidden unless
    // actionButtonFly finds another video and shows it at leftPoint.
    fly_.kill();
    if (eng::Object* button = b_adsFlyButton.get()) button->setActive(false);
    actionButtonFly();
}

} // namespace game
