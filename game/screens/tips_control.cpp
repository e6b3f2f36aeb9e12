#include "game/screens/tips_control.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/layout_binder.h"
#include "engine/ui/layout_error.h"
#include "engine/ui/text.h"
#include "game/data/game_bean.h"
#include "game/data/language_mananger.h"
#include "game/screens/game_layouts.h"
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
    b.bind("p_getRes", tips->p_getRes);
    b.bind("p_out", tips->p_out);
    b.click("b_yesQuit", tips, &TipsControl::click_yesQuit);
    b.click("b_cancelQuit", tips, &TipsControl::click_cancelQuit);
    return *tips;
}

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
