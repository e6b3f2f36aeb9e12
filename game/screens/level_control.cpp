/*
 * Builds the lobby window from its layout, ties its widgets and buttons to one LevelControl, and
 * shows the gold, keys and tickets held in GameBean. create builds the layout and passes it to
 * attachTo, which fills the Ref fields that onStarted and the update methods read later. The two
 * GameBean events subscribed here call back into updateHUD and updateText until onDestroyed lets
 * them go. Buttons for other screens run through openPanel, which loads the scene on top of the
 * lobby or falls back to a notice.
 */
#include "game/data/my_tools.h"
#include "game/screens/level_control.h"

#include <charconv>
#include <cstdio>
#include <string>

#include "engine/anim/clip_player.h"
#include "engine/anim/skeleton_player.h"
#include "engine/anim/tween_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_binder.h"
#include "engine/ui/layout_error.h"
#include "engine/ui/text.h"
#include "game/data/game_bean.h"
#include "game/data/language_mananger.h"
#include "game/platform/ad_platform.h"
#include "game/platform/vorn_platform.h"
#include "game/screens/carousel_chapters.h"
#include "game/screens/coin_view.h"
#include "game/screens/game_layouts.h"
#include "game/screens/tips_control.h"
#include "game/shell/framework_init.h"
#include "game/shell/music_control.h"
#include "game/shell/ui_material.h"

namespace game {

namespace {

// The chest panel's two clips: the reward pops in over the opened chest, and the close
// puts it back out of sight for the next opening.
std::shared_ptr<const eng::AnimationClip> openBoxClip() {
    // Made on the first call and then shared: a later lobby gets the same clip, which is const
    // because more than one player may hold it.
    static const std::shared_ptr<const eng::AnimationClip> clip = [] {
        auto made = std::make_shared<eng::AnimationClip>(LevelControl::kOpenBoxClip);
        // Each key is a time in seconds and a value. The reward grows from 0 past its size to 1.15
        // at 0.2 s and settles at 1 by 0.3 s. The second Alpha key of 0 holds the tap text
        // invisible until 0.4 s, so it only fades in once the reward has come to rest.
        made->key("view_boxReward", eng::ClipProperty::ScaleX, 0.f, 0.f)
            .key("view_boxReward", eng::ClipProperty::ScaleX, 0.2f, 1.15f)
            .key("view_boxReward", eng::ClipProperty::ScaleX, 0.3f, 1.f)
            .key("view_boxReward", eng::ClipProperty::ScaleY, 0.f, 0.f)
            .key("view_boxReward", eng::ClipProperty::ScaleY, 0.2f, 1.15f)
            .key("view_boxReward", eng::ClipProperty::ScaleY, 0.3f, 1.f)
            .key("t_tapToContinue", eng::ClipProperty::Alpha, 0.f, 0.f)
            .key("t_tapToContinue", eng::ClipProperty::Alpha, 0.4f, 0.f)
            .key("t_tapToContinue", eng::ClipProperty::Alpha, 0.7f, 1.f);
        return made;
    }();
    return clip;
}

std::shared_ptr<const eng::AnimationClip> closeBoxClip() {
    static const std::shared_ptr<const eng::AnimationClip> clip = [] {
        auto made = std::make_shared<eng::AnimationClip>(LevelControl::kCloseBoxClip);
        // One key per property, all at time 0, so nothing moves: the values jump to those the
        // opening clip starts from.
        made->key("view_boxReward", eng::ClipProperty::ScaleX, 0.f, 0.f)
            .key("view_boxReward", eng::ClipProperty::ScaleY, 0.f, 0.f)
            .key("t_tapToContinue", eng::ClipProperty::Alpha, 0.f, 0.f);
        return made;
    }();
    return clip;
}


} // namespace

LevelControl& LevelControl::create(eng::Engine& engine) {
    const eng::BuiltLayout built = GameLayouts::build("lobby", nullptr);
    try {
        // attachTo works on the same built tree, so a failure halfway leaves an object with some
        // fields filled and others empty; the handler below removes it.
        return attachTo(built);
    } catch (const eng::LayoutError&) {
        built.root->setActive(false); // half-bound: it must not come to life
        engine.destroy(built.root.get());
        // Passed on because the function returns a reference and has no other way to say that
        // there is no lobby.
        throw;
    }
}

LevelControl& LevelControl::attachTo(const eng::BuiltLayout& built) {
    auto* lobby = built.root->addComponent<LevelControl>();
    const eng::LayoutBinder b(built);
    // The strings must match the object names in the layout; a name that cannot be bound ends as
    // the LayoutError that create handles.
    b.bind("t_playerGold", lobby->t_playerGold);
    b.bind("b_sign", lobby->b_sign);
    b.bind("p_getBoxRes", lobby->p_getBoxRes);
    b.bind("b_freeBox", lobby->b_freeBox);
    b.bind("b_keyBox", lobby->b_keyBox);
    b.bind("t_boxFreeCdTime", lobby->t_boxFreeCdTime);
    b.bind("t_keyNum", lobby->t_keyNum);
    b.bind("spine_box", lobby->spine_box);
    b.bind("spine_boxButton", lobby->spine_boxButton);
    b.bind("i_getBoxPropIcon", lobby->i_getBoxPropIcon);
    b.bind("obj_boxGold", lobby->obj_boxGold);
    // Needs obj_boxGold bound just before. The component sits on the template, so that the copies
    // payBox instantiates from it carry it too.
    CoinView::attach(*lobby->obj_boxGold); // each copy rises, fades and goes
    b.bind("t_adsCd", lobby->t_adsCd);
    b.bind("b_video", lobby->b_video);
    b.bind("i_pointAds", lobby->i_pointAds);
    b.bind("b_adsFlyButton", lobby->b_adsFlyButton);
    b.bind("leftPoint", lobby->leftPoint);
    b.bind("rightPoint", lobby->rightPoint);
    b.bind("p_flyAds", lobby->p_flyAds);
    b.bind("i_FlyPoint", lobby->i_FlyPoint);
    b.bind("t_endlessTicket", lobby->t_endlessTicket);

    // The player is added in code, not bound by name. Both clips have to be registered before
    // payBox and click_tapContuine play them by their names.
    auto* clips = lobby->p_getBoxRes->addComponent<eng::ClipPlayer>();
    clips->addClip(openBoxClip());
    clips->addClip(closeBoxClip());
    lobby->anim_getBoxRes = clips;
    // The chest's event callback keeps a Ref, not a bare pointer: should an event come after the
    // lobby has gone, get() gives null and the event is dropped.
    eng::Ref<LevelControl> alive(lobby);
    lobby->spine_box->tracks().onEvent = [alive](int, const eng::SkeletonClip&, const eng::EventKey& e) {
        if (LevelControl* l = alive.get()) l->BoxAnimationState_Event(e);
    };
    // Sprite i belongs to prop i: "ui/prop_0" to "ui/prop_5". showBaoxiang picks one index for the
    // icon and payBox uses the same one for GameBean::playerProp, so the two orders must agree.
    for (int i = 0; i < kPropCount; ++i) {
        lobby->propIcons[size_t(i)] = GameLayouts::builder().sprite("ui/prop_" + std::to_string(i));
    }

    b.click("b_sign", lobby, &LevelControl::click_openSign);
    b.click("b_showShop", lobby, &LevelControl::click_showShop);
    b.click("b_showSetting", lobby, &LevelControl::click_showSetting);
    b.click("b_openAwheel", lobby, &LevelControl::click_openAwheel);
    b.click("b_openEndless", lobby, &LevelControl::click_openEndless);
    b.click("b_showYangcheng", lobby, &LevelControl::click_showYangcheng);
    // Both chest buttons share one handler; the flag says whether a video or keys pay for the
    // opening.
    b.click("b_freeBox", lobby, [lobby] { lobby->click_getBaoxiang(true); });
    b.click("b_keyBox", lobby, [lobby] { lobby->click_getBaoxiang(false); });
    b.click("b_tapContuine", lobby, &LevelControl::click_tapContuine);
    b.click("b_getAdsReward", lobby, &LevelControl::click_getAdsReward);
    b.click("b_adsFlyButton", lobby, &LevelControl::click_showFlyPanel);
    b.click("b_closeFlyPanel", lobby, &LevelControl::click_closeFlyPanel);
    b.click("b_getAdsFlyReward", lobby, &LevelControl::click_getAdsFlyReward);
    CarouselChapters::attachTo(built); // the chapter cards in view_chapters
    return *lobby;
}

// Hands over each eng::Ref field of the class. A new Ref field needs its line here as well, or the
// remap passes it by.
void LevelControl::visitRefs(eng::RefRemap& remap) {
    remap(t_playerGold);
    remap(b_sign);
    remap(p_getBoxRes);
    remap(b_freeBox);
    remap(b_keyBox);
    remap(t_boxFreeCdTime);
    remap(t_keyNum);
    remap(spine_box);
    remap(spine_boxButton);
    remap(anim_getBoxRes);
    remap(i_getBoxPropIcon);
    remap(obj_boxGold);
    remap(t_adsCd);
    remap(b_video);
    remap(i_pointAds);
    remap(b_adsFlyButton);
    remap(leftPoint);
    remap(rightPoint);
    remap(p_flyAds);
    remap(i_FlyPoint);
    remap(t_endlessTicket);
}

void LevelControl::onCreated() {
    // The latest lobby created takes the pointer over, even if an earlier one has not been
    // destroyed yet.
    instance = this;
    GameBean::updateText.subscribe(this, &LevelControl::updateText);
}

void LevelControl::onStarted() {
    if (eng::Object* panel = p_getBoxRes.get()) panel->setActive(false);
    if (eng::Object* panel = p_flyAds.get()) panel->setActive(false);
    if (MusicControl* music = MusicControl::instance) music->playMusic(MusicName::bg_lobby);
    if (eng::Object* video = b_video.get()) video->setActive(VornPlatform::HasVideo(ADPlatform::PAGE_FREE));
    // Started even when the cool-down is long over, because the end of the routine is what brings
    // up the free button. The handle is kept so that showBaoxiang can stop and restart it.
    freeBoxCd_ = startRoutine(adsFreeBoxCdCutDown());
    initAds();
    // Written before updateHUD, which counts from the number on the label. With 120 gold the count
    // then runs from 120 to 120 instead of climbing from whatever the layout holds.
    if (eng::Text* gold = t_playerGold.get()) gold->text = std::to_string(GameBean::playerGolds);
    updateHUD();
    updateEndlessTicket();
    // Subscribed last, so that no HUD event counts the gold before the label has its first true
    // value.
    GameBean::updateHUD.subscribe(this, &LevelControl::updateHUD);
    actionButtonFly();
}

void LevelControl::onDestroyed() {
    // Both events were given this object's address; left subscribed, they would call into a
    // destroyed lobby.
    GameBean::updateHUD.unsubscribe(this, &LevelControl::updateHUD);
    GameBean::updateText.unsubscribe(this, &LevelControl::updateText);
    goldCount_.kill();
    // The flight's completion callback captures this, so it must not outlive the lobby.
    fly_.kill();
    // Cleared only if it is still ours: a newer lobby may already have put itself there.
    if (instance == this) instance = nullptr;
}

void LevelControl::keyBoxLook() {
    const bool canOpen = GameBean::playerKeyNum >= kKeysPerBox;
    // A default UiMaterial stands for the normal look. It is also used when there is no
    // FrameworkInit to supply the grey one.
    const UiMaterial look = canOpen || !FrameworkInit::instance ? UiMaterial{} : FrameworkInit::instance->mat_grey;
    if (eng::Object* box = b_keyBox.get()) {
        if (auto* image = box->getComponent<eng::Graphic>()) look.applyTo(*image);
    }
    if (eng::SkeletonPlayer* chest = spine_boxButton.get()) {
        // With 5 keys or more "kekai" loops, with 4 or fewer "jingzhi". adsFreeBoxCdCutDown sets
        // the same track, so the later call decides what is seen.
        chest->tracks().setAnimation(0, canOpen ? "kekai" : "jingzhi", true);
        if (auto* drawn = chest->object().getComponent<eng::Graphic>()) look.applyTo(*drawn);
    }
    if (eng::Text* keys = t_keyNum.get()) keys->text = std::to_string(GameBean::playerKeyNum) + "/" + std::to_string(kKeysPerBox);
}

void LevelControl::updateHUD() {
    keyBoxLook();
    if (eng::Text* gold = t_playerGold.get()) {
        // A number the counter cannot read (never written yet) counts from nothing.
        long long shown = 0;
        const std::string& now = gold->text;
        std::from_chars(now.data(), now.data() + now.size(), shown);
        // The running count is stopped first, or two would write to one label. Its last written
        // number is the new start: stopped at 105 on its way to 110, with 120 gold now owned, the
        // count goes on from 105 to 120.
        goldCount_.kill();
        eng::Ref<eng::Text> target = gold;
        goldCount_ = eng::TweenSystem::of(engine())
                         .countInt(gold->object(), shown, GameBean::playerGolds, kGoldCountSeconds,
                                   [target](int64_t value) {
                                       if (eng::Text* t = target.get()) t->text = std::to_string(value);
                                   })
                         .ease(eng::Ease::ExpoOut);
    }
    if (eng::Object* sign = b_sign.get()) sign->setActive(GameBean::isSignToDay == 0);
}

void LevelControl::updateText() {
    // While the cool-down runs nothing is written here, since adsCdCutDown rewrites t_adsCd every
    // second and its digits need no translation.
    if (secondsUntil(GameBean::adsCdTime) < 0.0) {
        if (eng::Text* cd = t_adsCd.get()) cd->text = LanguageMananger::getText("key_claim");
        if (eng::Object* dot = i_pointAds.get()) dot->setActive(true);
    }
}

void LevelControl::updateEndlessTicket() {
    if (eng::Text* tickets = t_endlessTicket.get()) {
        tickets->text = std::to_string(GameBean::endlessEnterTicket) + "/" + std::to_string(GameBean::endlessEnterTicketMax);
    }
}

void LevelControl::show_getEndlessTicket() {
    // The free-ticket panel belongs to the shop, which is not in the game yet.
    comingSoon();
}

void LevelControl::showFlyPoint(bool isShow) {
    if (eng::Object* point = i_FlyPoint.get()) point->setActive(isShow);
}

// ---- to other screens ----

void LevelControl::openLevelInfor(int chapterId) {
    // Chapters are counted from 1 by the caller and from 0 in GameBean: chapter 2 is stored as 1.
    // It is set before the scene is asked for, so that the new screen can find it.
    GameBean::currentChapterID = chapterId - 1;
    openPanel(SceneName::LevelSelect);
}

void LevelControl::click_openSign() { openPanel(SceneName::Sign); }
void LevelControl::click_showSetting() { openPanel(SceneName::Setting); }
void LevelControl::click_openAwheel() { openPanel(SceneName::Awheel); }
void LevelControl::click_openEndless() { openPanel(SceneName::Endless); }
void LevelControl::click_showYangcheng() { openPanel(SceneName::YangCheng); }

void LevelControl::click_showShop() {
    clickSound();
    // The shop is a panel of the lobby once it is built; until then the notice.
    comingSoon();
}

void LevelControl::openPanel(SceneName name) {
    clickSound();
    const std::string scene(sceneNameText(name));
    // Asked at each press, so a button starts to work as soon as its scene is registered, with no
    // change here.
    if (engine().scenes().hasBuilder(scene)) LoadScene::loadSceneAdd(scene);
    else comingSoon();
}

void LevelControl::comingSoon() {
    if (TipsControl* tips = TipsControl::instance) tips->showComingSoonTips();
}

void LevelControl::clickSound() const {
    MusicControl::sound(SoundName::ui_click);
}

double LevelControl::secondsUntil(const eng::DateTime& time) const {
    // Positive while the time lies ahead, negative once it has passed.
    return eng::secondsBetween(engine().clock().now(), time);
}

std::string LevelControl::hoursText(double seconds) {
    if (seconds < 0.0) return "00:00:00";
    const auto whole = static_cast<long long>(seconds);
    // Fractions are cut off, not rounded: 3725.9 becomes 3725, which gives 1 hour, 2 minutes and 5
    // seconds, "01:02:05".
    return MyTools::twoDigits(whole / 3600 % 24) + ":" + MyTools::twoDigits(whole / 60 % 60) + ":" + MyTools::twoDigits(whole % 60);
}

std::string LevelControl::minutesText(double seconds) {
    // A span already over reads "00:00". 299.9 is cut to 299 and reads "04:59"; minutes wrap at
    // 60, which the cool-downs of 5 and 10 minutes never reach.
    const auto whole = static_cast<long long>(seconds < 0.0 ? 0.0 : seconds);
    return MyTools::twoDigits(whole / 60 % 60) + ":" + MyTools::twoDigits(whole % 60);
}

} // namespace game
