/*
 * Runs the pop-ups laid over a scene: short notices cloned from templates, the reward sequence,
 * the offline earnings offer, and the rate and quit panels. create() builds the layout and
 * attachTo() binds it; onStarted() hides the panels before calling GameBean::showOffLine(). A
 * claimed offer, plain or after a video, goes through getOfflineEarnings(), which closes the
 * offer, saves the gold and starts the reward sequence. showGetRes() stores the rewards in datas
 * and restarts the routine, which sets the pace and ends by hiding its panel.
 */
#include "game/data/my_tools.h"
#include "game/screens/tips_control.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/anim/tween_system.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_binder.h"
#include "engine/ui/layout_error.h"
#include "engine/ui/text.h"
#include "game/data/game_bean.h"
#include "game/data/language_mananger.h"
#include "game/data/save_keeper.h"
#include "game/platform/ad_platform.h"
#include "game/platform/rewarded_video.h"
#include "game/platform/vorn_platform.h"
#include "game/screens/game_layouts.h"
#include "game/screens/reward_row.h"
#include "game/shell/framework_init.h"
#include "game/shell/music_control.h"

namespace game {

namespace {

void clickSound() {
    MusicControl::sound(SoundName::ui_click);
}

// The text of `key` in the player's language; empty (the template's text stays) when the
// table lacks it.
std::string text(eng::Engine& engine, std::string_view key) {
    try {
        return LanguageMananger::getText(key);
    } catch (const LanguageKeyError& e) {
        engine.log().warning(e.what());
        return {};
    }
}

void hide(const eng::Ref<eng::Object>& panel) {
    if (eng::Object* o = panel.get()) o->setActive(false);
}


} // namespace

TipsControl& TipsControl::create(eng::Engine& engine) {
    // Declared outside the try so the handler can reach a root that was built before binding
    // failed.
    eng::BuiltLayout built;
    try {
        built = GameLayouts::build("tips", nullptr);
        return attachTo(built);
    } catch (const eng::LayoutError& e) {
        engine.error(e.what());
        if (eng::Object* root = built.root.get()) {
            root->setActive(false); // half-bound: it must not come to life
            engine.destroy(root);
        }
        // The caller gets a TipsControl in this case too; its widget refs are empty, and the
        // methods skip widgets they do not find.
        return *engine.createObject("Tips")->addComponent<TipsControl>();
    }
}

TipsControl& TipsControl::attachTo(const eng::BuiltLayout& built) {
    auto* tips = built.root->addComponent<TipsControl>();
    const eng::LayoutBinder b(built);
    b.bind("i_tips", tips->i_tips);
    b.bind("i_saveTips", tips->i_saveTips);
    b.bind("p_getRes", tips->p_getRes);
    b.bind("p_getRes", tips->cg);
    eng::Ref<RewardRow> row;
    b.bind("RewardRow", row);
    // The row's own refs are copied, so the sequence can drive single lines by resource id while
    // the RewardRow still places them.
    tips->obj_itemList = row->obj_item;
    tips->t_getResValue = row->t_num;
    b.bind("p_offlineEarnings", tips->p_offlineEarnings);
    b.bind("b_ads", tips->b_ads);
    b.bind("t_offLineTime", tips->t_offLineTime);
    b.bind("t_offLineEarnings", tips->t_offLineEarnings);
    b.click("b_getOffline", tips, &TipsControl::click_getOfflineEarnings);
    b.click("b_ads", tips, &TipsControl::click_getAdsOfflineEarnings);
    b.bind("p_rate", tips->p_rate);
    b.click("b_rate", tips, &TipsControl::click_rate);
    b.click("b_clanceRate", tips, &TipsControl::click_clanceRate);
    b.click("b_closeRate", tips, &TipsControl::click_closeRate);
    b.bind("p_out", tips->p_out);
    b.click("b_yesQuit", tips, &TipsControl::click_yesQuit);
    b.click("b_cancelQuit", tips, &TipsControl::click_cancelQuit);
    return *tips;
}

void TipsControl::visitRefs(eng::RefRemap& remap) {
    remap(i_tips);
    remap(i_saveTips);
    remap(saveNotice_);
    remap(p_getRes);
    remap(p_out);
    remap(p_offlineEarnings);
    remap(b_ads);
    remap(t_offLineTime);
    remap(t_offLineEarnings);
    remap(p_rate);
    remap(cg);
    for (auto& line : obj_itemList) remap(line);
    for (auto& value : t_getResValue) remap(value);
}

void TipsControl::onCreated() {
    instance = this;
    SaveKeeper::saveFailed.subscribe(this, &TipsControl::showSaveFailed);
    SaveKeeper::saveRecovered.subscribe(this, &TipsControl::showSaveRecovered);
}

void TipsControl::onStarted() {
    // These come before showOffLine(): hiding the panels after it would close an offer it had
    // opened.
    hide(p_rate);
    hide(p_getRes);
    hide(p_offlineEarnings);
    hide(p_out);
    // Progress still waiting for the disk is told again in every new scene.
    if (SaveKeeper::hasUnsaved()) showSaveFailed();
    GameBean::showOffLine();
}

void TipsControl::onDestroyed() {
    SaveKeeper::saveFailed.unsubscribeAll(this);
    SaveKeeper::saveRecovered.unsubscribeAll(this);
    // A newer instance may already have taken over the pointer by then; only the current holder
    // clears it.
    if (instance == this) instance = nullptr;
}

void TipsControl::showGetRes(std::vector<std::pair<int, int>> resData) {
    // A second reward cuts the first short: its routine and tweens stop, and the alpha a fade may
    // have left low is reset before the panel is shown.
    stopRoutine(getRes_);
    for (eng::Tween& tween : getResTweens_) tween.kill();
    getResTweens_.clear();
    if (eng::CanvasGroup* group = cg.get()) group->alpha = 1.f;
    if (eng::Object* panel = p_getRes.get()) panel->setActive(true);
    // The row places the listed lines side by side; the sequence brings them out in turn.
    if (eng::Object* panel = p_getRes.get()) {
        if (RewardRow* row = panel->getComponentInChildren<RewardRow>(true)) row->show(resData);
    }
    for (auto& line : obj_itemList) hide(line);
    datas = std::move(resData);
    getRes_ = startRoutine(playGetRes());
}

// Real time: a reward may come while the level stands paused.
eng::Routine TipsControl::playGetRes() {
    co_await eng::endOfFrame();
    MusicControl::sound(SoundName::ui_getreward);
    eng::TweenSystem& tweens = eng::TweenSystem::of(engine());
    // The loop keeps its place in datas across the waits, so datas may be replaced only after the
    // routine is stopped, as showGetRes() does.
    for (const auto& [id, amount] : datas) {
        if (id < 0 || id >= kResourceIds) continue; // no line to show it on
        eng::Object* line = obj_itemList[size_t(id)].get();
        if (line) {
            line->setActive(true);
            getResTweens_.push_back(
                tweens.scale(*line, 1.f, kLineGrowSeconds).from(0.f).ease(eng::Ease::ExpoOut).unscaledTime());
        }
        co_await eng::realSeconds(kLineGapSeconds);
        eng::Text* value = t_getResValue[size_t(id)].get();
        if (line && value) {
            // Overwrites the full amount that show() wrote, so the count starts from zero; for 10
            // gold the label runs from "x 0" to "x 10".
            value->text = "x 0";
            getResTweens_.push_back(tweens
                                        .countInt(*line, 0, amount, kCountSeconds,
                                                  [value = eng::Ref<eng::Text>(value)](int64_t v) {
                                                      if (eng::Text* t = value.get()) t->text = "x " + std::to_string(v);
                                                  })
                                        .ease(eng::Ease::ExpoOut)
                                        .unscaledTime());
        }
        co_await eng::realSeconds(kLineGapSeconds);
    }
    co_await eng::realSeconds(kHoldSeconds);
    GameBean::FuncUpdateHUD();
    eng::CanvasGroup* group = cg.get();
    if (group) {
        eng::Tween fade = tweens.fade(*group, 0.f, kFadeSeconds).unscaledTime();
        getResTweens_.push_back(fade);
        // Hiding waits for the tween to report itself inactive; without a CanvasGroup the panel is
        // hidden right after the hold.
        co_await eng::until([fade] { return !fade.active(); });
    }
    for (eng::Tween& tween : getResTweens_) tween.kill(true); // every amount shown whole
    getResTweens_.clear();
    hide(p_getRes);
}

void TipsControl::showNoAdsTips() { showTips("key_noads"); }

void TipsControl::showNoGoldTips() { showTips("key_noGold"); }

void TipsControl::showComingSoonTips() { showTips("key_comingSoon"); }

void TipsControl::showCloudTips(std::string_view key) { showTips(key); }

void TipsControl::showTips(std::string_view key) { showNotice(i_tips.get(), text(engine(), key), kTipsSeconds); }

void TipsControl::showSaveFailed() {
    // One save notice at a time: the previous one goes before the next is shown, while one already
    // being destroyed is left alone.
    if (saveNotice_.get() && !saveNotice_->isDestroying()) engine().destroy(saveNotice_.get());
    const std::string reason = SaveKeeper::lastReason();
    saveNotice_ = showNotice(i_saveTips.get(), text(engine(), "key_saveFailed") + "\n" + reason, kSaveFailedSeconds);
}

void TipsControl::showSaveRecovered() {
    if (saveNotice_.get() && !saveNotice_->isDestroying()) engine().destroy(saveNotice_.get());
    saveNotice_ = showNotice(i_saveTips.get(), text(engine(), "key_saveRecovered"), kSaveRecoveredSeconds);
}

// The template keeps its own text: a clone under the same parent gets the message on its first
// child's Text and is handed to the engine for destruction after the given seconds. The returned
// pointer is therefore short-lived, and a caller that keeps it needs a Ref, as with saveNotice_.
// Without a template the result is null.
eng::Object* TipsControl::showNotice(eng::Object* templ, const std::string& message, double seconds) {
    if (!templ) return nullptr;
    eng::Object* notice = engine().instantiate(*templ, templ->parent());
    if (!notice->children().empty()) {
        if (auto* label = notice->children().front()->getComponent<eng::Text>()) {
            if (!message.empty()) label->text = message; // else the template's text stays
        }
    }
    notice->setActive(true);
    engine().destroy(notice, seconds);
    return notice;
}

void TipsControl::showOffline(int _offLineMinutes, std::chrono::seconds _offLineTime) {
    // The claims later pay from this field, not from the label; 30 minutes at a rate of 2 would
    // store 60.
    offlineEarnings = _offLineMinutes * minutesEarnings;
    offLineTime = _offLineTime;
    if (eng::Text* gold = t_offLineEarnings.get()) gold->text = std::to_string(offlineEarnings);
    if (eng::Text* away = t_offLineTime.get()) away->text = offlineTimeText(_offLineTime);
    if (eng::Object* panel = p_offlineEarnings.get()) panel->setActive(true);
}

std::string TipsControl::offlineTimeText(std::chrono::seconds away) {
    const long long hours = std::chrono::duration_cast<std::chrono::hours>(away).count();
    const std::string start = LanguageMananger::getText("key_offlineInfor");
    // At the cap the minutes are fixed at 00, so a longer absence reads the same as one of exactly
    // kAwayHoursShown hours.
    if (hours >= kAwayHoursShown) {
        return start + " " + std::to_string(kAwayHoursShown) + LanguageMananger::getText("key_hours") + "00" +
               LanguageMananger::getText("key_minutes");
    }
    // Only the part past the full hours is wanted: 7500 seconds are 125 minutes, and 125 % 60
    // leaves 5 beside the 2 hours.
    const long long minutes = std::chrono::duration_cast<std::chrono::minutes>(away).count() % 60;
    // A negative absence, such as from a clock set back, is held at zero in both places.
    return start + " " + MyTools::twoDigits(std::max(0LL, hours)) + LanguageMananger::getText("key_hours") +
           MyTools::twoDigits(std::max(0LL, minutes)) + LanguageMananger::getText("key_minutes");
}

void TipsControl::click_getOfflineEarnings() {
    clickSound();
    // Tracked before the claim, because getOfflineEarnings() sets offlineEarnings to zero when it
    // pays.
    VornPlatform::FirebaseTrackResEvent(ADPlatform::FireBase_GetGoldOFFline, std::to_string(offlineEarnings));
    getOfflineEarnings(1);
}

void TipsControl::click_getAdsOfflineEarnings() {
    VornPlatform::FirebaseTrackEvent(ADPlatform::FireBase_ClickOfflineAD);
    // Nothing is paid here: getAdsOffLine() is handed over as the callback that claims the reward,
    // and the event below is sent only when show() returns true.
    if (RewardedVideo::show(ADPlatform::PAGE_FREE, this, &TipsControl::getAdsOffLine)) {
        VornPlatform::AdjustTrackEvent(ADPlatform::Adjust_TotalRewardAds_Event, ADPlatform::FireBase_TotalRewardAds_Event);
    }
}

void TipsControl::getAdsOffLine() {
    VornPlatform::FirebaseTrackEvent(ADPlatform::FireBase_FinishOfflineAD);
    VornPlatform::FirebaseTrackResEvent(ADPlatform::FireBase_GetGoldOFFlineAD, std::to_string(2 * offlineEarnings));
    VornPlatform::AdjustTrackEvent(ADPlatform::Adjust_OfflineAds_Event, ADPlatform::FireBase_OfflineAds_Event);
    VornPlatform::AdjustTrackEvent(ADPlatform::Adjust_OfflineAds_User, ADPlatform::FireBase_OfflineAds_User);
    getOfflineEarnings(2);
}

void TipsControl::getOfflineEarnings(int times) {
    // Only an open offer pays: a second press, or a video answered after the plain claim,
    // must not pay the absence again.
    eng::Object* panel = p_offlineEarnings.get();
    if (!panel || !panel->activeSelf() || offlineEarnings <= 0) return;
    // Closing the panel and zeroing the amount come before the payout; either alone is enough to
    // turn a repeated call away.
    panel->setActive(false);
    // With 120 on offer the plain claim gives 120 and the video claim 240.
    const int gold = times * offlineEarnings;
    offlineEarnings = 0;
    // The next offer counts from now; the gold and that time are stored together.
    GameBean::logOutTime = engine().clock().now();
    GameBean::SaveBatch save;
    GameBean::addPlayerGolds(gold, true, save);
    save.logOutTime().commit();
    showGetRes({{kGoldId, gold}});
    GameBean::FuncUpdateHUD();
}

void TipsControl::showRate() {
    eng::Object* panel = p_rate.get();
    // click_rate() sets isRateGame to 1, and while it is 1 the panel is not offered.
    if (!panel || !FrameworkInit::isShowRate || GameBean::isRateGame == 1) return;
    panel->setActive(true);
    // The back key leaves through the same handler as the close button, so rate_playLevelCount is
    // drawn again there too; the Ref covers a controller that is gone by then.
    FrameworkInit::closeList.emplace_back(panel, [tips = eng::Ref<TipsControl>(this)] {
        if (TipsControl* t = tips.get()) t->click_closeRate();
    });
}

void TipsControl::click_rate() {
    clickSound();
    VornPlatform::ShowRate();
    GameBean::isRateGame = 1;
    GameBean::saveRateData();
    hide(p_rate);
}

void TipsControl::click_clanceRate() { click_closeRate(); }

void TipsControl::click_closeRate() {
    clickSound();
    // Leaving without rating draws a new rate_playLevelCount from the range between the two
    // bounds, whereas click_rate() sets isRateGame instead.
    GameBean::rate_playLevelCount = engine().random().range(GameBean::rate_playerLevelMin, GameBean::rate_playerLevelMax);
    hide(p_rate);
}

void TipsControl::showQuit() {
    eng::Object* panel = p_out.get();
    if (!panel) return;
    clickSound();
    panel->setActive(true);
    FrameworkInit::closeList.emplace_back(panel, [tips = eng::Ref<TipsControl>(this)] {
        if (TipsControl* t = tips.get()) t->click_cancelQuit();
    });
}

void TipsControl::click_yesQuit() {
    clickSound();
    engine().requestQuit();
}

void TipsControl::click_cancelQuit() {
    clickSound();
    hide(p_out);
}

namespace {

// Uses activeInHierarchy() rather than activeSelf(), so a panel under a hidden parent does not
// count as shown.
bool shown(const eng::Ref<eng::Object>& panel) { return panel.get() && panel.get()->activeInHierarchy(); }

} // namespace

bool TipsControl::isGetResShown() const { return shown(p_getRes); }

bool TipsControl::isOfflineShown() const { return shown(p_offlineEarnings); }

// Returns raw pointers, so the result is for use at once and not for keeping across frames.
std::vector<const eng::Object*> TipsControl::openPanels() const {
    std::vector<const eng::Object*> open;
    // The result follows this fixed order, not the order in which the panels were opened.
    for (const eng::Ref<eng::Object>* panel : {&p_getRes, &p_out, &p_offlineEarnings, &p_rate}) {
        if (shown(*panel)) open.push_back(panel->get());
    }
    return open;
}

} // namespace game
