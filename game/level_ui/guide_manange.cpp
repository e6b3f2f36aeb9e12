/*
 * Restores the tutorial step from the engine's store on creation and writes back the adjusted
 * value, which other classes read through static fields.
 */
#include "game/level_ui/guide_manange.h"

#include "engine/core/engine.h"
#include "game/data/save_keeper.h"
#include "game/shell/framework_init.h"

namespace game {

void GuideManange::onCreated() {
    instance = this;
    readGuideSave();
}

void GuideManange::onDestroyed() {
    // A newer object may have taken over the pointer, so only its current owner clears it.
    if (instance == this) instance = nullptr;
}

void GuideManange::readGuideSave() {
    guideIndex = eng::Engine::current().store().getInt("guideIndex", 0);
    if (!FrameworkInit::isShowGuide) guideIndex = kGuideDone;
    // Someone who left in the middle has seen enough of it.
    if (guideIndex > 1) guideIndex = kGuideDone;
    saveGuideData();
}

void GuideManange::saveGuideData() {
    eng::Engine& engine = eng::Engine::current();
    engine.log().info("Guide Save !!");
    SaveKeeper::commit({{"guideIndex", guideIndex}});
}

void GuideManange::resetStatics() {
    instance = nullptr;
    guideIndex = 0;
    isDoGuide = false;
}

} // namespace game
