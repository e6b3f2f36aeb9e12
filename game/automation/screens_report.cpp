/*
 * Gathers live game state into a JSON object: the scenes, window names from three sources, the
 * player's counts, the save failures and the controls in reach. addScreensReport does the
 * gathering and writes into the caller's object, with playerReport building the player block and
 * panelOf tracing a covering graphic to its panel. Because the type is ordered_json, new keys keep
 * the order in which they are assigned.
 */
#include "game/automation/screens_report.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/reachable_controls.h"
#include "engine/ui/ui_system.h"
#include "game/data/game_bean.h"
#include "game/data/save_keeper.h"
#include "game/screens/tips_control.h"
#include "game/shell/framework_init.h"

namespace game {

namespace {

nlohmann::ordered_json playerReport(eng::Engine& engine) {
    nlohmann::ordered_json stars = nlohmann::ordered_json::object();
    for (const LevelBean& level : GameBean::levelBeanList) {
        // Only levels with stars get an entry, keyed by id as text: level 12 with 3 stars becomes
        // "12": 3, and a level with none is absent.
        if (level.levelStar > 0) stars[std::to_string(level.levelId)] = level.levelStar;
    }
    // The link is an optional callback; while it is unset the stored value is read, with 0 as its
    // default.
    const int guideIndex =
        GameBean::links.getGuideIndex ? GameBean::links.getGuideIndex() : engine.store().getInt("guideIndex", 0);
    return {{"gold", GameBean::playerGolds},
            {"keys", GameBean::playerKeyNum},
            {"tickets", GameBean::endlessEnterTicket},
            {"props", GameBean::playerProp},
            {"currentLevelID", GameBean::currentLevelID},
            {"guideIndex", guideIndex},
            {"stars", std::move(stars)}};
}

// The panel a covering graphic belongs to: itself or its nearest ancestor named as panels
// are ("p_..."); null for a cover that is no panel's.
const eng::Object* panelOf(const eng::Graphic& cover) {
    // Starts at the cover's own object and climbs, so with nested panels the innermost one is
    // returned.
    for (const eng::Object* o = &cover.object(); o; o = o->parent()) {
        if (o->name.starts_with("p_")) return o;
    }
    return nullptr;
}

} // namespace

void addScreensReport(eng::Engine& engine, nlohmann::ordered_json& report, const ScreenToWindow& toWindow) {
    report["scene"] = engine.scenes().activeSceneName();
    nlohmann::ordered_json scenes = nlohmann::ordered_json::array();
    for (const auto& scene : engine.scenes().loaded()) scenes.push_back(scene->name());
    report["scenes"] = std::move(scenes);

    nlohmann::ordered_json windows = nlohmann::ordered_json::array();
    for (const CloseFunc& entry : FrameworkInit::closeList) {
        const eng::Object* window = entry.obj.get();
        if (window && window->activeInHierarchy()) windows.push_back(window->name);
    }
    // Pop-ups cover the scene as windows do, whether or not the back key closes them.
    if (const TipsControl* tips = TipsControl::instance) {
        for (const eng::Object* panel : tips->openPanels()) {
            // The name is the identity here: a pop-up already listed from the back-key stack is
            // not added again.
            if (std::find(windows.begin(), windows.end(), panel->name) == windows.end()) windows.push_back(panel->name);
        }
    }
    // So do panels the back key does not close (the lobby's box reward): any panel whose
    // dimming takes every touch.
    for (const eng::Graphic* cover : eng::UiSystem::of(engine).screenCovers()) {
        const eng::Object* panel = panelOf(*cover);
        if (panel && std::find(windows.begin(), windows.end(), panel->name) == windows.end()) windows.push_back(panel->name);
    }
    report["windows"] = std::move(windows);
    report["player"] = playerReport(engine);
    nlohmann::ordered_json saveErrors = nlohmann::ordered_json::array();
    for (const SaveKeeper::Failure& failure : SaveKeeper::failures()) {
        saveErrors.push_back({{"reason", failure.reason}, {"attempts", failure.attempts}, {"saved", failure.saved}});
    }
    report["saveErrors"] = std::move(saveErrors);
    report["unsaved"] = SaveKeeper::hasUnsaved();

    nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
    nlohmann::ordered_json centres = nlohmann::ordered_json::array();
    for (const eng::ReachableControl& control : eng::reachableControls(engine)) {
        buttons.push_back(control.object->name);
        // Without a converter only the names are collected, and the centres array stays empty.
        if (!toWindow) continue;
        const eng::Vec2 at = toWindow(control.centre);
        // Rounds to the nearest pixel, halves away from zero: 10.5 becomes 11.
        centres.push_back({{"name", control.object->name}, {"x", std::lround(at.x)}, {"y", std::lround(at.y)}});
    }
    report["buttons"] = std::move(buttons);
    // With no converter the key is left out altogether, not written as an empty array.
    if (toWindow) report["buttonCentres"] = std::move(centres);
}

} // namespace game
