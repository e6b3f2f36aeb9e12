#include "game/screens/tips_control.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/layout_binder.h"
#include "engine/ui/layout_error.h"
#include "engine/ui/text.h"
#include "game/data/game_bean.h"
#include "game/data/language_mananger.h"
#include "game/data/save_keeper.h"
#include "game/screens/game_layouts.h"
#include "game/shell/framework_init.h"
#include "game/shell/music_control.h"

namespace game {

namespace {

void clickSound() {
    if (MusicControl* music = MusicControl::instance) music->playSound(SoundName::ui_click);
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
        return *engine.createObject("Tips")->addComponent<TipsControl>();
    }
}

TipsControl& TipsControl::attachTo(const eng::BuiltLayout& built) {
    auto* tips = built.root->addComponent<TipsControl>();
    const eng::LayoutBinder b(built);
    b.bind("i_tips", tips->i_tips);
    b.bind("i_saveTips", tips->i_saveTips);
    b.bind("p_getRes", tips->p_getRes);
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
}

void TipsControl::onCreated() {
    instance = this;
    SaveKeeper::saveFailed.subscribe(this, &TipsControl::showSaveFailed);
    SaveKeeper::saveRecovered.subscribe(this, &TipsControl::showSaveRecovered);
}

void TipsControl::onStarted() {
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
    if (instance == this) instance = nullptr;
}

void TipsControl::showNoAdsTips() { showTips("key_noads"); }

void TipsControl::showNoGoldTips() { showTips("key_noGold"); }

void TipsControl::showCloudTips(std::string_view key) { showTips(key); }

void TipsControl::showTips(std::string_view key) { showNotice(i_tips.get(), text(engine(), key), kTipsSeconds); }

void TipsControl::showSaveFailed() {
    if (saveNotice_.get() && !saveNotice_->isDestroying()) engine().destroy(saveNotice_.get());
    const std::string reason = SaveKeeper::lastReason();
    saveNotice_ = showNotice(i_saveTips.get(), text(engine(), "key_saveFailed") + "\n" + reason, kSaveFailedSeconds);
}

void TipsControl::showSaveRecovered() {
    if (saveNotice_.get() && !saveNotice_->isDestroying()) engine().destroy(saveNotice_.get());
    saveNotice_ = showNotice(i_saveTips.get(), text(engine(), "key_saveRecovered"), kSaveRecoveredSeconds);
}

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
    offlineEarnings = _offLineMinutes * minutesEarnings;
    offLineTime = _offLineTime;
    if (eng::Object* panel = p_offlineEarnings.get()) panel->setActive(true);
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

bool TipsControl::isGetResShown() const {
    const eng::Object* panel = p_getRes.get();
    return panel && panel->activeInHierarchy();
}

} // namespace game
