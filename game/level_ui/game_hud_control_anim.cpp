// The result panels' animations: the stars of a win or an endless result pop in one
// after another, each with its note, and the loss's broken star drops in; the win's and
// the loss's details follow their animation.
#include <string>
#include <vector>

#include "engine/anim/skeleton_player.h"
#include "engine/core/object.h"
#include "game/level_ui/game_hud_control.h"
#include "game/shell/music_control.h"

namespace game {

void GameHUDControl::subscribeResultAnimations() {
    const eng::Ref<GameHUDControl> hud(this);
    if (eng::SkeletonPlayer* win = spine_win.get()) {
        win->tracks().onEvent = [hud](int, const eng::SkeletonClip& entry, const eng::EventKey& e) {
            if (hud) hud->win_starSound_Event(entry, e);
        };
        win->tracks().onComplete = [hud](int, const eng::SkeletonClip& entry) {
            if (hud) hud->win_starSound_Complete(entry);
        };
    }
    if (eng::SkeletonPlayer* endless = spine_winEndless.get()) {
        endless->tracks().onEvent = [hud](int, const eng::SkeletonClip& entry, const eng::EventKey& e) {
            if (hud) hud->win_starSound_Event(entry, e);
        };
    }
    if (eng::SkeletonPlayer* lose = spine_lose.get()) {
        lose->tracks().onComplete = [hud](int, const eng::SkeletonClip& entry) {
            if (hud) hud->lose_Complete(entry);
        };
    }
}

bool GameHUDControl::playResult(const eng::Ref<eng::SkeletonPlayer>& player, const std::string& animation) {
    eng::SkeletonPlayer* p = player.get();
    if (!p || !p->skeleton().data().findAnimation(animation)) return false;
    // The panel plays at its own pace, whatever the level's time does.
    p->unscaledTime = true;
    p->object().setActive(true);
    p->tracks().setAnimation(0, animation, false);
    return true;
}

void GameHUDControl::win_starSound_Event(const eng::SkeletonClip& trackEntry, const eng::EventKey& e) {
    const std::string& name = e.name;
    if (name.size() != 5 || name.compare(0, 4, "star") != 0 || name[4] < '1' || name[4] > '5') return;
    const int star = name[4] - '0';
    // The endless result's animations light its own row of stars.
    std::vector<eng::Ref<eng::Object>>& stars = trackEntry.name.rfind("UI_wujin_", 0) == 0 ? endlessStars : winStars;
    if (static_cast<size_t>(star) <= stars.size()) {
        if (eng::Object* lit = stars[size_t(star - 1)].get()) lit->setActive(true);
    }
    MusicControl* music = MusicControl::instance;
    if (!music) return;
    music->playSound(star == 1 ? SoundName::star_1 : star == 2 ? SoundName::star_2 : SoundName::star_3);
}

void GameHUDControl::win_starSound_Complete(const eng::SkeletonClip& trackEntry) {
    const std::string& name = trackEntry.name;
    if (name == "UI_shengli_1xingtan" || name == "UI_shengli_2xingtan" || name == "UI_shengli_3xingtan") {
        if (eng::Object* details = view_win_infor.get()) details->setActive(true);
    }
}

void GameHUDControl::lose_Complete(const eng::SkeletonClip& trackEntry) {
    if (trackEntry.name != "UI_shibai_tanchu") return;
    if (eng::Object* details = view_lose_infor.get()) details->setActive(true);
}

} // namespace game
