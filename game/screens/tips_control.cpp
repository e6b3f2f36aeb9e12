#include "game/screens/tips_control.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "game/data/game_bean.h"
#include "game/data/language_mananger.h"
#include "game/shell/framework_init.h"
#include "game/shell/music_control.h"

namespace game {

namespace {

void clickSound() {
    if (MusicControl* music = MusicControl::instance) music->playSound(SoundName::ui_click);
}

void hide(const eng::Ref<eng::Object>& panel) {
    if (eng::Object* o = panel.get()) o->setActive(false);
}

} // namespace

void TipsControl::visitRefs(eng::RefRemap& remap) {
    remap(i_tips);
    remap(p_getRes);
    remap(p_out);
    remap(p_offlineEarnings);
}

void TipsControl::onCreated() { instance = this; }

void TipsControl::onStarted() {
    hide(p_getRes);
    hide(p_offlineEarnings);
    hide(p_out);
    GameBean::showOffLine();
}

void TipsControl::onDestroyed() {
    if (instance == this) instance = nullptr;
}

void TipsControl::showNoAdsTips() { showTips("key_noads"); }

void TipsControl::showCloudTips(std::string_view key) { showTips(key); }

void TipsControl::showTips(std::string_view key) {
    eng::Object* tips = i_tips.get();
    if (!tips) return;
    eng::Object* notice = engine().instantiate(*tips, tips->parent());
    if (!notice->children().empty()) {
        if (auto* text = notice->children().front()->getComponent<eng::Text>()) {
            try {
                text->text = LanguageMananger::getText(key);
            } catch (const LanguageKeyError& e) {
                engine().log().warning(e.what()); // the notice keeps the template's text
            }
        }
    }
    notice->setActive(true);
    engine().destroy(notice, kTipsSeconds);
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
