#include "game/data/my_spine_language_extension.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/data/game_bean.h"

namespace game {

void MySpineLanguageExtension::onStarted() {
    spineSG = object().getComponent<eng::SkeletonPlayer>();
    if (!spineSG) {
        engine().destroy(this);
        return;
    }
    // Cleared first, so a language skin missing from the data shows no skin at all
    // rather than the one the skeleton was made with.
    spineSG->setSkin("");
    updateUI();
}

void MySpineLanguageExtension::updateUI() {
    eng::SkeletonPlayer* player = spineSG.get();
    if (!player) return;
    const bool chinese = GameBean::gameLanguage == static_cast<int>(Language::chinese);
    player->setSkin(chinese ? skin_cn : skin_en);
    player->tracks().setAnimation(0, "animation", true);
    player->refreshPose(); // set-up pose with the new skin, the animation's first frame over it
}

} // namespace game
